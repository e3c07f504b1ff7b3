// The banners of the console and of the report share their title and credit
// lines; the rest of each banner is its own.
#pragma once

#include <cstddef>

namespace keldrim {

// A layout put together from pieces when the program is compiled, so that
// the layout made from it is a constant like one made from a single literal.
template <std::size_t N>
struct JoinedLayout {
    char text[N];
};

// The pieces, string literals, one after the other.
template <std::size_t... N>
consteval JoinedLayout<(N + ...) - sizeof...(N) + 1> joinLayout(const char (&... pieces)[N])
{
    JoinedLayout<(N + ...) - sizeof...(N) + 1> joined{};
    std::size_t at = 0;
    const auto append = [&](const char* piece, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            joined.text[at++] = piece[i];
        }
    };
    (append(pieces, N - 1), ...);
    joined.text[at] = '\0';
    return joined;
}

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
