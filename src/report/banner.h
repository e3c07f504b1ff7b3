// The banners of the console and of the report share their title and credit
// lines; the rest of each banner is its own.
#pragma once

#include <string>
#include <string_view>

namespace keldrim {

// A banner layout: the title line, an empty line, the three credit lines, an
// empty line, then `body` (layout codes beginning with a text).
inline std::string bannerLayout(std::string_view body)
{
    return std::string(
               "('                 ***PROGRAM KELDRIM*****'//"
               "'   KELDRIM: LAMINATED PLATE CALCULATOR'/"
               "'   CLASSICAL LAMINATION THEORY FOR SYMMETRIC LAMINATES'/"
               "'   WITH SIMPLY-SUPPORTED EDGES'//")
        .append(body)
        .append(")");
}

}  // namespace keldrim
