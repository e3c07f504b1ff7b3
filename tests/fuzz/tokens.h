// Pieces of answers and file records: numbers in the many forms a person or
// an editor may write them, values at the edges of single precision and of
// 32-bit integers, and text that is no number at all.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "fuzz_random.h"

namespace keldrim::fuzz {

// The pieces one after the other.
inline std::string concat(std::initializer_list<std::string_view> pieces)
{
    std::string out;
    for (std::string_view piece : pieces) out.append(piece);
    return out;
}

// An integer written in one of its readable forms ("7", "+7", "007").
std::string integerText(Rng& rng, std::int64_t value);

// A real written in one of its readable forms (1.5, 1.5e0, 15D-1, .15E1, ...).
std::string realText(Rng& rng, double value);

// An integer the reader takes, at the edges: 2147483647, -2147483648, -0, 0005.
std::string edgeIntegerText(Rng& rng);

// A real the reader takes, at the edges of single precision: 1e38, 1e-45,
// 1e-46 (rounds to zero), -0, numbers of thousands of digits.
std::string edgeRealText(Rng& rng);

// Words, overflowing values, inf and nan, hex, stray bytes: no integer.
std::string brokenIntegerText(Rng& rng);
// The same for reals: 1e39, inf, nan, 0x1p3, "1.2.3", ...
std::string brokenRealText(Rng& rng);

// Random bytes, never a line feed; `text` restricts them to printable ASCII.
std::string randomBytes(Rng& rng, std::size_t length, bool text);

// A line that is neither Y nor N nor a number: empty, blanks, words, control
// characters, NUL, 0xFF, a lone CR, thousands of characters.
std::string junkLine(Rng& rng);

}  // namespace keldrim::fuzz
