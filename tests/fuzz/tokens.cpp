/*
 * Makes pieces of text for fuzz runs: numbers in varied but readable spellings, numbers at the
 * edges of their type, text that fails as a number, and junk lines. The functions draw from the
 * caller's Rng and then build a string or pick one from a fixed list; two private helpers print
 * and adjust the reals. Nothing is kept between calls except the state of that Rng, so adding,
 * dropping or reordering a draw changes the text that follows for a given seed.
 */
#include "tokens.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace keldrim::fuzz {

namespace {

std::string printed(const char* format, double value)
{
    // Room for the formats used here, which print fewer than 20 characters; snprintf would cut a
    // result longer than 63.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

// Replaces the exponent letter of a C-printed number.
std::string withExponentLetter(std::string text, char letter)
{
    // Text without an exponent comes back unchanged.
    const std::size_t e = text.find_first_of("eE");
    if (e != std::string::npos) {
        text[e] = letter;
    }
    return text;
}

}  // namespace

std::string integerText(Rng& rng, std::int64_t value)
{
    // The sign is held back until the end so that padding lands behind it: -7 with two zeros
    // becomes -007.
    std::string digits = std::to_string(value < 0 ? -value : value);
    switch (rng.weighted({80, 8, 8, 4})) {
    case 1:
        digits.insert(0, static_cast<std::size_t>(rng.range(1, 3)), '0');
        break;
    case 2:
        // A negative value cannot take a plus and keeps its plain form.
        if (value >= 0) return concat({"+", digits});
        break;
    case 3:
        digits.insert(0, static_cast<std::size_t>(rng.range(20, 60)), '0');
        break;
    default:
        break;
    }
    return concat({value < 0 ? "-" : "", digits});
}

std::string realText(Rng& rng, double value)
{
    std::string text;
    switch (rng.weighted({30, 20, 15, 10, 8, 7, 5, 5})) {
    case 0:
        // Six significant digits only, so 1234567 becomes 1.23457e+06 and the text may stand for a
        // slightly different value.
        text = printed("%g", value);
        break;
    case 1:
        text = printed("%.9g", value);
        break;
    case 2:
        text = printed("%.6e", value);
        break;
    case 3:
        text = printed("%.3E", value);
        break;
    case 4:
        // The e format prints an exponent for every finite value, so there is a letter to replace:
        // 1.5 becomes 1.5000000D+00.
        text = withExponentLetter(printed("%.7e", value), rng.chance(0.5) ? 'D' : 'd');
        break;
    case 5:
        // Fixed point when the value is of moderate size, "5." and ".5" forms.
        if (std::fabs(value) < 1e7 && std::fabs(value) >= 1e-3) {
            // The lower bound of 1e-3 leaves a nonzero digit within four decimals: 0.001 prints as
            // 0.0010 and is cut to .0010, and -0.25 becomes -.2500.
            text = printed("%.4f", value);
            if (text.starts_with("0.")) text.erase(0, 1);
            else if (text.starts_with("-0.")) text.erase(1, 1);
        } else {
            text = printed("%g", value);
        }
        break;
    case 6:
        // Whole numbers only, since printing without decimals would round 2.5 to another value.
        if (std::fabs(value) < 1e9 && value == std::floor(value)) {
            text = printed("%.0f", value);
            if (rng.chance(0.5)) text += ".";
        } else {
            text = printed("%g", value);
        }
        break;
    default:
        text = printed("%.8e", value);
        break;
    }
    if (text[0] != '-' && rng.chance(0.05)) {
        text = concat({"+", text});
    }
    return text;
}

std::string edgeIntegerText(Rng& rng)
{
    return rng.pick({"2147483647", "-2147483648", "-0", "+0", "0000000000000000000000000000005",
                     "00", "-00000000001", "+2147483647"});
}

std::string edgeRealText(Rng& rng)
{
    switch (rng.below(5)) {
    case 4: {
        // Any finite single-precision value, with the nine digits that tell
        // every one apart (so half of them are negative, many need all nine).
        float value = 0;
        // Bit patterns with all exponent bits set are infinities or NaNs, about 1 in 256, and are
        // drawn again.
        do {
            const auto bits = static_cast<std::uint32_t>(rng.bits());
            std::memcpy(&value, &bits, sizeof value);
        } while (!std::isfinite(value));
        return printed("%.9g", static_cast<double>(value));
    }
    case 0:
        // Half the smallest denormal is just above 7e-46, so 7e-46 rounds to zero while 1e-45
        // rounds up to that denormal.
        return rng.pick({"1e38", "-1e38", "3.4028235e38", "-3.4028235E+38", "3.40282347e+38",
                         "1e-45", "-1e-45", "1.4e-45", "1.401298e-45", "1e-46", "-1e-46",
                         "7e-46", "1e-38", "1.1754942e-38", "-1.17549435e-38"});
    case 1:
        return rng.pick({"0", "-0", "-0.0", "+0.", ".0", "0.0e0", "-0E-0", "0D0", "-.0"});
    case 2:
        // 16777217 is 2^24 + 1, which a float cannot hold exactly.
        return rng.pick({"2147483648", "4294967296", "16777217", "1D10", "1d-5", "5.", ".5",
                         "-.5", "00000000000001.5", "123456789012345678901234567890",
                         "0.000000000000000000000000000000000000000000000000001"});
    default: {
        // Thousands of digits that still make a single-precision value.
        const std::size_t n = static_cast<std::size_t>(rng.range(500, 4000));
        // In turn: a value that underflows to zero, one that is exactly 1 because the exponent
        // cancels the n zeros, and 2.5 behind n zeros.
        switch (rng.below(3)) {
        case 0:
            return concat({"0.", std::string(n, '0'), "1"});
        case 1:
            return concat({"1", std::string(n, '0'), "e-", std::to_string(n)});
        default:
            return concat({std::string(n, '0'), "2.5"});
        }
    }
    }
}

std::string brokenIntegerText(Rng& rng)
{
    if (rng.chance(0.1)) {
        // Ten zeros already give 10000000000, beyond 2147483647.
        return concat({"1", std::string(static_cast<std::size_t>(rng.range(10, 3000)), '0')});
    }
    if (rng.chance(0.05)) {
        // The explicit length keeps the NUL; without it the string would be a plain 1, a good
        // integer.
        return std::string("1\0", 2);
    }
    return rng.pick({"3.0", "1e3", "2147483648", "-2147483649", "99999999999", "4294967296",
                     "abc", "0x10", "7a", "+", "-", "1/2", "3*1", "1d0", "five", "\xff", "\x01",
                     "1\r2", "--1", "+-1", "1-", "Y", "inf", "nan", "\xc2\xa0", "1.", ".",
                     "1_0"});
}

std::string brokenRealText(Rng& rng)
{
    if (rng.chance(0.1)) {
        return concat({"1", std::string(static_cast<std::size_t>(rng.range(40, 3000)), '0')});
    }
    // 3.4028236e38 lies just past the point where rounding still gives the largest float.
    return rng.pick({"1e39", "-1e39", "3.5e38", "3.4028236e38", "1e99999", "inf", "-inf",
                     "Infinity", "nan", "NaN", "0x1p3", "0x10", "1e", "e5", ".", "+", "-",
                     "1.2.3", "1e+", "abc", "1.0f", "1_000", "1e5.5", "--1", "1..2", "\xff",
                     "\x7f", "1\r5", "1/2", "3*1.5", "Y", "E", "D5", "1E1E1", "\x1b[A"});
}

std::string randomBytes(Rng& rng, std::size_t length, bool text)
{
    std::string out;
    out.reserve(length);
    while (out.size() < length) {
        const char c = text ? static_cast<char>(rng.range(32, 126))
                            : static_cast<char>(rng.range(0, 255));
        // A dropped line feed is not counted, so the loop draws again and the result has exactly
        // the length asked for.
        if (c != '\n') out.push_back(c);
    }
    return out;
}

std::string junkLine(Rng& rng)
{
    switch (rng.weighted({40, 15, 15, 10, 10, 10})) {
    case 0:
        return rng.pick({"", " ", "   ", "\t", "x", "?", "0", "1", "-", " Y", "\tN", " y",
                         "Oui", "si", "ja", "OK", "#", "\r", "\rY", "\x1b[A", "\x7fY", "\xffN",
                         "\x03", "\x04", "\x1a", "\xef\xbb\xbfY", "\xc3\xbf"});
    case 1:
        // Without the length the string would end at the leading NUL and be empty.
        return std::string("\0Y", 2);
    case 2:
        return randomBytes(rng, static_cast<std::size_t>(rng.range(1, 40)), false);
    case 3:
        return randomBytes(rng, static_cast<std::size_t>(rng.range(1000, 6000)), true);
    case 4:
        return std::string(static_cast<std::size_t>(rng.range(1000, 5000)), ' ');
    default:
        return rng.chance(0.2) ? std::string("Y\0", 2)
                               : rng.pick({"1,2,3", ",", ",,", "1 2", "abc def", "\t\t\t"});
    }
}

}  // namespace keldrim::fuzz
