#include "text/fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace keldrim {
namespace {

std::string rightJustify(std::string_view text, int width)
{
    if (static_cast<int>(text.size()) >= width) {
        return std::string(text);
    }
    return std::string(static_cast<std::size_t>(width) - text.size(), ' ').append(text);
}

std::string asterisks(int width)
{
    return std::string(static_cast<std::size_t>(width > 0 ? width : 0), '*');
}

std::string fitted(std::string_view text, int width)
{
    return static_cast<int>(text.size()) > width ? asterisks(width) : rightJustify(text, width);
}

// Infinity and not-a-number, shortened to fit where a field is narrow.
std::string nonFinite(int width, float value)
{
    if (std::isnan(value)) {
        return fitted("NaN", width);
    }
    if (value > 0) {
        return fitted(width >= 8 ? "Infinity" : "Inf", width);
    }
    return fitted(width >= 9 ? "-Infinity" : "-Inf", width);
}

// printf rounds the exact binary value to nearest, ties to even.
std::string printed(const char* format, int precision, double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, precision, value);
    return buffer;
}

// Decimal digits and power of ten of |value| rounded to `digits` significant
// digits: |value| = 0.d1d2...dn x 10^exponent, d1 not zero (zero: all digits 0).
struct Mantissa {
    std::string digits;
    int exponent = 0;
};

Mantissa mantissaOf(float value, int digits)
{
    Mantissa result;
    if (value == 0.0f) {
        result.digits.assign(static_cast<std::size_t>(digits), '0');
        return result;
    }
    // "d.ddde+xx" with digits - 1 decimals.
    const std::string text = printed("%.*e", digits - 1, std::fabs(static_cast<double>(value)));
    const std::size_t e = text.find('e');
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] != '.') {
            result.digits.push_back(text[i]);
        }
    }
    result.exponent = std::atoi(text.c_str() + e + 1) + 1;
    return result;
}

}  // namespace

std::string formatInteger(int width, std::int32_t value)
{
    return fitted(std::to_string(value), width);
}

std::string formatFixed(int width, int decimals, float value)
{
    if (!std::isfinite(value)) {
        return nonFinite(width, value);
    }
    std::string magnitude = printed("%.*f", decimals, std::fabs(static_cast<double>(value)));
    if (decimals == 0) {
        magnitude.push_back('.');
    }
    const std::string sign = std::signbit(value) ? "-" : "";
    std::string text = sign + magnitude;
    if (static_cast<int>(text.size()) > width && magnitude.front() == '0') {
        // Below one in magnitude: the integer part's single 0 is left out.
        text = sign + magnitude.substr(1);
    }
    return fitted(text, width);
}

std::string formatExponent(int width, int digits, float value)
{
    if (!std::isfinite(value)) {
        return nonFinite(width, value);
    }
    const Mantissa m = mantissaOf(value, digits);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "E%c%02d", m.exponent < 0 ? '-' : '+',
                  std::abs(m.exponent));
    const std::string sign = std::signbit(value) ? "-" : "";
    std::string text = sign + "0." + m.digits + exponent;
    if (static_cast<int>(text.size()) > width) {
        text = sign + "." + m.digits + exponent;
    }
    return fitted(text, width);
}

std::string formatAlpha(int width, char value)
{
    return rightJustify(std::string_view(&value, 1), width);
}

std::string freeFormInteger(std::int32_t value)
{
    return formatInteger(12, value);
}

std::string freeFormReal(float value)
{
    constexpr int kWidth = 15;
    if (!std::isfinite(value)) {
        return nonFinite(kWidth, value);
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    if (value != 0.0f) {
        // Seven significant digits decide between the fixed and the exponent form.
        const Mantissa m = mantissaOf(value, 7);
        const int power = m.exponent - 1;  // value = d.dddddd x 10^power
        if (power >= -1 && power <= 6) {
            std::string text = printed("%.*f", 6 - power, magnitude);
            if (power == 6) {
                text.push_back('.');
            }
            if (std::signbit(value)) {
                text.insert(0, 1, '-');
            }
            return rightJustify(text, 11) + "    ";
        }
    }
    // Exponent form with the fewest digits, from seven, that read back as the
    // same single-precision value.
    std::string text;
    for (int decimals = 6; decimals <= 8; ++decimals) {
        text = printed("%.*E", decimals, static_cast<double>(value));
        if (std::strtof(text.c_str(), nullptr) == value) {
            break;
        }
    }
    if (static_cast<int>(text.size()) >= kWidth) {
        // A negative value that needs all nine digits would fill the field and
        // run into the value before it, so that the line could not be read
        // back. Without its decimal point the mantissa is one column shorter:
        // -1.06967526E-07 is written -106967526E-15, the same number.
        const Mantissa m = mantissaOf(value, 9);
        char shorter[32];
        std::snprintf(shorter, sizeof shorter, "-%sE%+03d", m.digits.c_str(), m.exponent - 9);
        text = shorter;
    }
    return rightJustify(text, kWidth);
}

}  // namespace keldrim
