// The banners of the console and of the report share their title and credit
// lines; the rest of each banner is its own.
#pragma once

#include <cstddef>

#include "text/layout.h"

namespace keldrim {

// A banner layout: the title line, an empty line, the three credit lines, an
// empty line, then `body` (layout codes beginning with a text).
template <std::size_t N>
consteval auto bannerLayout(const char (&body)[N])
{
    return joinLayout("('                 ***PROGRAM KELDRIM*****'//"
                      "'   KELDRIM: LAMINATED PLATE CALCULATOR'/"
                      "'   CLASSICAL LAMINATION THEORY FOR SYMMETRIC LAMINATES'/"
                      "'   WITH SIMPLY-SUPPORTED EDGES'//",
                      body, ")");
}

}  // namespace keldrim
