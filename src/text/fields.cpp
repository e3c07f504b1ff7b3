#include "text/fields.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <version>

namespace keldrim {
namespace {

// A float's exact decimal value has at most 149 digits after the point (the
// smallest denormal is 2^-149) and at most 112 significant digits: asked for
// more than this many digits, every further one is a 0.
constexpr int kExactDigits = 150;

// The exact decimal text of a magnitude, rounded to nearest, ties to even,
// with `precision` digits after the point, as printf's %.*f and %.*e write
// it: "ddd.ddd" (fixed, no point with no decimals) or "d.ddde+xx"
// (scientific). Written by std::to_chars, or by printf where the library
// has no floating-point to_chars (as on WebAssembly).
struct Decimal {
    Decimal(float magnitude, bool scientific, int precision)
    {
        const int exact = precision < kExactDigits ? precision : kExactDigits;
        zeros = static_cast<std::size_t>(precision - exact);
#if defined(__cpp_lib_to_chars)
        const std::chars_format format = scientific ? std::chars_format::scientific : std::chars_format::fixed;
        size = static_cast<std::size_t>(
            std::to_chars(text, text + sizeof text - 1, double{magnitude}, format, exact).ptr - text);
#else
        size = static_cast<std::size_t>(
            std::snprintf(text, sizeof text, scientific ? "%.*e" : "%.*f", exact, double{magnitude}));
#endif
        text[size] = '\0';
        digitsEnd = size;
        if (scientific) {
            digitsEnd = std::string_view(text, size).find('e');
            std::from_chars(text + digitsEnd + 2, text + size, power);
            power = text[digitsEnd + 1] == '-' ? -power : power;
        }
    }

    // The digits before the exponent, without the decimal point, appended to
    // `out`, and the zeros beyond the exact ones.
    void appendDigits(std::string& out) const
    {
        for (std::size_t i = 0; i < digitsEnd; ++i) {
            if (text[i] != '.') {
                out += text[i];
            }
        }
        out.append(zeros, '0');
    }

    char text[200];             // 39 digits, a point and 150 decimals at the most
    std::size_t size = 0;
    std::size_t digitsEnd = 0;  // where the exponent begins (scientific), else size
    std::size_t zeros = 0;      // 0 digits that follow the digits of the text
    int power = 0;              // scientific: the power of ten of the first digit
};

// Right-justifies the field text that `out` holds from `start` on in
// `width` columns, or fills the field with asterisks where it is too long.
void justify(std::string& out, std::size_t start, int width)
{
    const std::size_t columns = static_cast<std::size_t>(width > 0 ? width : 0);
    const std::size_t size = out.size() - start;
    if (size > columns) {
        out.resize(start);
        out.append(columns, '*');
    } else {
        out.insert(start, columns - size, ' ');
    }
}

// Infinity and not-a-number, shortened to fit where a field is narrow.
void appendNonFinite(std::string& out, int width, float value)
{
    const std::size_t start = out.size();
    if (std::isnan(value)) {
        out += "NaN";
    } else {
        out += value > 0 ? (width >= 8 ? "Infinity" : "Inf") : (width >= 9 ? "-Infinity" : "-Inf");
    }
    justify(out, start, width);
}

// "E+xx" / "E-xx": the letter, the sign and at least two digits.
void appendPower(std::string& out, int power)
{
    out += power < 0 ? "E-" : "E+";
    const int magnitude = power < 0 ? -power : power;
    if (magnitude < 10) {
        out += '0';
    }
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, magnitude).ptr);
}

}  // namespace

void appendInteger(std::string& out, int width, std::int32_t value)
{
    const std::size_t start = out.size();
    char digits[12];
    out.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    justify(out, start, width);
}

void appendFixed(std::string& out, int width, int decimals, float value)
{
    if (!std::isfinite(value)) {
        appendNonFinite(out, width, value);
        return;
    }
    const Decimal magnitude(std::fabs(value), false, decimals);
    const std::size_t start = out.size();
    const bool negative = std::signbit(value);
    const std::size_t size = (negative ? 1 : 0) + magnitude.size + magnitude.zeros + (decimals == 0 ? 1 : 0);
    // Below one in magnitude, the integer part's single 0 is left out where
    // the field has no room for it.
    const bool zeroLeftOut = size > static_cast<std::size_t>(width) && magnitude.text[0] == '0';
    if (negative) {
        out += '-';
    }
    out.append(magnitude.text + (zeroLeftOut ? 1 : 0), magnitude.text + magnitude.size);
    out.append(magnitude.zeros, '0');
    if (decimals == 0) {
        out += '.';
    }
    justify(out, start, width);
}

void appendExponent(std::string& out, int width, int digits, float value)
{
    if (!std::isfinite(value)) {
        appendNonFinite(out, width, value);
        return;
    }
    // 0.d1d2...dn E p: |value| rounded to n significant digits (zero: n zeros
    // and the power 0).
    const std::size_t start = out.size();
    const bool negative = std::signbit(value);
    out += negative ? "-0." : "0.";
    int power = 0;
    if (value == 0.0f) {
        out.append(static_cast<std::size_t>(digits), '0');
    } else {
        const Decimal mantissa(std::fabs(value), true, digits - 1);
        mantissa.appendDigits(out);
        power = mantissa.power + 1;
    }
    appendPower(out, power);
    if (out.size() - start > static_cast<std::size_t>(width)) {
        // The leading 0 is written only where the field has room for it.
        out.erase(start + (negative ? 1 : 0), 1);
    }
    justify(out, start, width);
}

void appendAlpha(std::string& out, int width, char value)
{
    const std::size_t start = out.size();
    out += value;
    justify(out, start, width);
}

void appendFreeFormReal(std::string& out, float value)
{
    constexpr int kWidth = 15;
    if (!std::isfinite(value)) {
        appendNonFinite(out, kWidth, value);
        return;
    }
    const float magnitude = std::fabs(value);
    const std::size_t start = out.size();
    if (std::signbit(value)) {
        out += '-';
    }
    // Seven significant digits decide between the fixed and the exponent form.
    const int power = value == 0.0f ? 0 : Decimal(magnitude, true, 6).power;
    if (value != 0.0f && power >= -1 && power <= 6) {
        const Decimal fixed(magnitude, false, 6 - power);
        out.append(fixed.text, fixed.size);
        if (power == 6) {
            out += '.';
        }
        justify(out, start, 11);
        out.append(4, ' ');
        return;
    }
    // The exponent form with the fewest digits, from seven, that reads back as
    // the same single-precision value.
    int decimals = 6;
    Decimal mantissa(magnitude, true, decimals);
    while (decimals < 8 && std::strtof(mantissa.text, nullptr) != magnitude) {
        mantissa = Decimal(magnitude, true, ++decimals);
    }
    if (out.size() - start + mantissa.size >= static_cast<std::size_t>(kWidth)) {
        // A negative value that needs all nine digits would fill the field and
        // run into the value before it, so that the line could not be read
        // back. Without its decimal point the mantissa is one column shorter:
        // -1.06967526E-07 is written -106967526E-15, the same number.
        mantissa.appendDigits(out);
        appendPower(out, mantissa.power - decimals);
    } else {
        out.append(mantissa.text, mantissa.digitsEnd);
        appendPower(out, mantissa.power);
    }
    justify(out, start, kWidth);
}

}  // namespace keldrim
