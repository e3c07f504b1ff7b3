// The fields take their digits from the library's exact conversion
// (std::to_chars, or printf where the library has none). Every field must
// come out byte for byte as the printf family gives it, which rounds the
// exact binary value to nearest, ties to even. The reference below is the
// formatter as it was written on snprintf and strtof, kept here unchanged;
// the fields are compared with it on a table of hard cases (ties at every
// number of decimals, powers of ten and their neighbours, the largest and the
// smallest values, denormals, negative zero, infinities, NaN, fields too
// narrow) and on a few hundred thousand random floats of every kind, for
// every field form the program's layouts use, a spread of other widths and
// decimals, and the 12- and 15-column free-form fields.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "field_texts.h"

namespace keldrim {
namespace {

// --- the reference: the fields as written on snprintf -----------------------

namespace reference {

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

std::string printed(const char* format, int precision, double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, precision, value);
    return buffer;
}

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

std::string freeFormReal(float value)
{
    constexpr int kWidth = 15;
    if (!std::isfinite(value)) {
        return nonFinite(kWidth, value);
    }
    const double magnitude = std::fabs(static_cast<double>(value));
    if (value != 0.0f) {
        const Mantissa m = mantissaOf(value, 7);
        const int power = m.exponent - 1;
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
    std::string text;
    for (int decimals = 6; decimals <= 8; ++decimals) {
        text = printed("%.*E", decimals, static_cast<double>(value));
        if (std::strtof(text.c_str(), nullptr) == value) {
            break;
        }
    }
    if (static_cast<int>(text.size()) >= kWidth) {
        const Mantissa m = mantissaOf(value, 9);
        char shorter[32];
        std::snprintf(shorter, sizeof shorter, "-%sE%+03d", m.digits.c_str(), m.exponent - 9);
        text = shorter;
    }
    return rightJustify(text, kWidth);
}

}  // namespace reference

// --- the values ----------------------------------------------------------------

float fromBits(std::uint32_t bits)
{
    return std::bit_cast<float>(bits);
}

float nextUp(float x)
{
    return std::nextafter(x, std::numeric_limits<float>::infinity());
}

float nextDown(float x)
{
    return std::nextafter(x, -std::numeric_limits<float>::infinity());
}

// Both signs of x and of its neighbours one unit in the last place away.
void addWithNeighbours(std::vector<float>& values, float x)
{
    for (const float v : {x, nextUp(x), nextDown(x)}) {
        values.push_back(v);
        values.push_back(-v);
    }
}

std::vector<float> hardCases()
{
    std::vector<float> values;
    constexpr float kInf = std::numeric_limits<float>::infinity();
    for (const float v : {0.0f, -0.0f, kInf, -kInf, std::numeric_limits<float>::quiet_NaN(),
                          -std::numeric_limits<float>::quiet_NaN(), fromBits(0x7fa00000u),
                          fromBits(0xffc00001u)}) {
        values.push_back(v);
    }
    for (const float v : {std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(), fromBits(0x007fffffu),
                          fromBits(0x00400000u), 1.0f, 0.5f, 0.1f, 0.9999999f, 9.999999f,
                          99999.99f, 9999999.0f, 1.0e7f, 0.099999994f, 0.95f, 0.05f, 0.005f,
                          1.06967526e-07f}) {
        addWithNeighbours(values, v);
    }
    // Powers of ten and of two across the whole range.
    for (int p = -45; p <= 38; ++p) {
        addWithNeighbours(values, std::strtof(("1e" + std::to_string(p)).c_str(), nullptr));
    }
    for (int p = -149; p <= 127; ++p) {
        addWithNeighbours(values, std::ldexp(1.0f, p));
    }
    // Ties of the fixed form with d decimals: odd / 2^(d+1) lies exactly
    // halfway between two values of d decimals.
    for (int d = 0; d <= 10; ++d) {
        for (int odd = 1; odd <= 1001; odd += 2) {
            addWithNeighbours(values, std::ldexp(float(odd), -(d + 1)));
        }
    }
    // Ties of n significant digits: (2k + 1) x 10^e / 2 with k of n digits,
    // where that is a float exactly.
    std::mt19937 random(12);
    for (int n = 1; n <= 9; ++n) {
        const std::int64_t low = n == 1 ? 1 : static_cast<std::int64_t>(std::pow(10.0, n - 1));
        const std::int64_t high = static_cast<std::int64_t>(std::pow(10.0, n)) - 1;
        std::uniform_int_distribution<std::int64_t> digits(low, high);
        for (int e = -12; e <= 30; ++e) {
            for (int i = 0; i < 12; ++i) {
                const double tie = double(2 * digits(random) + 1) * std::pow(10.0, e) / 2.0;
                if (double(float(tie)) == tie) {
                    addWithNeighbours(values, float(tie));
                }
            }
        }
    }
    return values;
}

// Random floats: every bit pattern alike (all exponents, denormals, NaNs),
// magnitudes spread evenly over the range the reports show most, and short
// decimals as users type them.
std::vector<float> randomFloats(std::size_t count)
{
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::uint32_t> bits;
    std::uniform_real_distribution<double> decade(-8.0, 12.0);
    std::uniform_int_distribution<int> typed(-999999, 999999);
    std::uniform_int_distribution<int> places(0, 7);
    std::vector<float> values;
    values.reserve(count);
    while (values.size() < count) {
        switch (values.size() % 3) {
        case 0: values.push_back(fromBits(bits(random))); break;
        case 1: {
            const float v = float(std::pow(10.0, decade(random)));
            values.push_back((bits(random) & 1u) ? -v : v);
            break;
        }
        default: values.push_back(float(typed(random) / std::pow(10.0, places(random)))); break;
        }
    }
    return values;
}

// --- the field forms -----------------------------------------------------------

struct RealForm {
    char kind;  // 'F' or 'E'
    int width;
    int decimals;
};

// The real fields of the program's layouts.
const RealForm kProgramForms[] = {
    {'F', 5, 2}, {'F', 7, 1}, {'F', 7, 2}, {'F', 8, 2}, {'F', 8, 6}, {'F', 9, 6},
    {'E', 10, 3}, {'E', 12, 5}, {'E', 12, 6}, {'E', 13, 6},
};

// Other widths and decimals, narrow to wide, for the hard cases.
std::vector<RealForm> spreadOfForms()
{
    std::vector<RealForm> forms;
    for (const int width : {1, 6, 13, 24}) {
        for (int d = 0; d <= 9; ++d) {
            forms.push_back({'F', width, d});
            if (d >= 1) {
                forms.push_back({'E', width, d});
            }
        }
    }
    // Many digits, and past the 149 decimals and 112 significant digits that
    // a float's exact value has at the most (further digits are zeros).
    for (const int d : {13, 16, 17, 18}) {
        forms.push_back({'F', 40, d});
        forms.push_back({'E', 40, d});
    }
    forms.push_back({'F', 60, 45});
    forms.push_back({'E', 60, 40});
    forms.push_back({'F', 200, 160});
    forms.push_back({'E', 200, 160});
    return forms;
}

std::string describe(float value)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.9g (bits %08x)", static_cast<double>(value),
                  std::bit_cast<std::uint32_t>(value));
    return buffer;
}

// Compares every form on every value; stops at the first few differences.
void expectSameAsReference(const std::vector<RealForm>& forms, const std::vector<float>& values)
{
    int differences = 0;
    for (const RealForm& form : forms) {
        for (const float v : values) {
            const std::string got = form.kind == 'F' ? formatFixed(form.width, form.decimals, v)
                                                     : formatExponent(form.width, form.decimals, v);
            const std::string want = form.kind == 'F'
                                         ? reference::formatFixed(form.width, form.decimals, v)
                                         : reference::formatExponent(form.width, form.decimals, v);
            if (got != want) {
                ADD_FAILURE() << form.kind << form.width << '.' << form.decimals << " of "
                              << describe(v) << ": \"" << got << "\" where printf gives \""
                              << want << '"';
                if (++differences == 10) {
                    return;
                }
            }
        }
    }
}

void expectFreeFormSameAsReference(const std::vector<float>& values)
{
    int differences = 0;
    for (const float v : values) {
        const std::string got = freeFormReal(v);
        const std::string want = reference::freeFormReal(v);
        if (got != want) {
            ADD_FAILURE() << "free-form real of " << describe(v) << ": \"" << got
                          << "\" where printf gives \"" << want << '"';
            if (++differences == 10) {
                return;
            }
        }
    }
}

TEST(FieldsAsPrintfTest, HardCasesInEveryForm)
{
    const std::vector<float> values = hardCases();
    std::vector<RealForm> forms(std::begin(kProgramForms), std::end(kProgramForms));
    const std::vector<RealForm> spread = spreadOfForms();
    forms.insert(forms.end(), spread.begin(), spread.end());
    expectSameAsReference(forms, values);
    expectFreeFormSameAsReference(values);
}

TEST(FieldsAsPrintfTest, RandomFloatsInTheProgramsForms)
{
    const std::vector<float> values = randomFloats(60000);
    expectSameAsReference(std::vector<RealForm>(std::begin(kProgramForms), std::end(kProgramForms)),
                          values);
}

TEST(FieldsAsPrintfTest, RandomFloatsInFreeForm)
{
    expectFreeFormSameAsReference(randomFloats(300000));
}

TEST(FieldsAsPrintfTest, IntegersInEveryWidth)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    std::uniform_int_distribution<std::int32_t> small(-1200, 1200);
    std::vector<std::int32_t> values = {0, -1, 1, 9, 10, -9, -10, 99, 100, 999, 1000, -999, -1000,
                                        std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::int32_t>::max()};
    for (int i = 0; i < 20000; ++i) {
        values.push_back(i % 2 ? any(random) : small(random));
    }
    int differences = 0;
    for (const int width : {0, 1, 2, 3, 4, 5, 12, 13}) {
        for (const std::int32_t v : values) {
            const std::string got = width == 12 ? freeFormInteger(v) : formatInteger(width, v);
            if (got != reference::formatInteger(width, v)) {
                ADD_FAILURE() << "I" << width << " of " << v << ": \"" << got << '"';
                if (++differences == 10) {
                    return;
                }
            }
        }
    }
}

}  // namespace
}  // namespace keldrim
