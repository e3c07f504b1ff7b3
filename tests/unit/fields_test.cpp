// Unit tests of the fixed-column fields Iw, Fw.d and Ew.d.
//
// Every expected text below is worked out by hand from the field rules: the
// exact binary value of the single-precision number is rounded to nearest,
// ties to even; a value whose sign bit is set carries a minus sign; the 0 in
// front of the point is left out when the field has no room for it; a value
// that does not fit fills the field with asterisks; infinities and NaN are
// "Infinity"/"Inf", "-Infinity"/"-Inf" and "NaN", asterisks when too narrow.
//
// Where a comment gives a long decimal, it is the exact value of the float.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "field_texts.h"

namespace keldrim {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Negating this flips its sign bit, which the tables use to show that NaN comes out without a sign
// either way.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();            // 3.40282347E+38
// For a floating type, min() is the smallest positive normal value, not the most negative one;
// that one is -kMax.
constexpr float kMinNormal = std::numeric_limits<float>::min();      // 1.17549435E-38
// This is 2^-149, the smallest float above zero, with a single significant bit.
constexpr float kMinDenormal = std::numeric_limits<float>::denorm_min();  // 1.40129846E-45

// A real field given by its code, "F8.6" or "E12.6".
std::string realField(std::string_view code, float value)
{
    // The first character picks the form and the rest must read as width, point, decimals. An
    // empty code is not allowed, since front() needs a character.
    const char kind = code.front();
    char* end = nullptr;
    // strtol needs a terminated string, which a string_view does not promise, so the rest of the
    // code is copied; end points into this copy and is valid only as long as it lives.
    const std::string text(code.substr(1));
    const long width = std::strtol(text.c_str(), &end, 10);
    // For "F8.6" the first strtol reads 8 and stops at the point; end + 1 steps over it and 6 is
    // read. A code without a point would leave end on the terminator and start this read past it.
    const long decimals = std::strtol(end + 1, nullptr, 10);
    if (kind == 'F') {
        return formatFixed(static_cast<int>(width), static_cast<int>(decimals), value);
    }
    // Every letter other than F lands here. For this form the second number counts the significant
    // digits after the point, so E12.6 of 1234.5 shows 123450.
    return formatExponent(static_cast<int>(width), static_cast<int>(decimals), value);
}

// One table row. The pointers refer to string literals, so nothing is owned, and expected must be
// exactly as long as the width in code, leading blanks included.
struct RealCase {
    const char* code;
    float value;
    const char* expected;
};

std::string describe(const RealCase& c)
{
    char buffer[128];
    // Nine significant digits tell any two finite floats apart, and the bit pattern also shows the
    // sign of a NaN, which the decimal text may not.
    std::snprintf(buffer, sizeof buffer, "%s of %.9g (bits %08x)", c.code,
                  static_cast<double>(c.value), std::bit_cast<std::uint32_t>(c.value));
    return buffer;
}

// Runs each row through realField. It has to return void because ASSERT_EQ leaves the function
// with a plain return.
void expectRealFields(std::initializer_list<RealCase> cases)
{
    for (const RealCase& c : cases) {
        // The trace lasts for one pass of the loop, so a failure names only its own row.
        SCOPED_TRACE(describe(c));
        // Skips the letter and stops at the point: "F12.10" gives 12.
        const int width = std::atoi(c.code + 1);
        // Catches a miscounted blank in the table before it can look like a formatting error. It
        // ends the whole call, so later rows are not run, whereas a mismatch in the EXPECT_EQ
        // below lets them go on.
        ASSERT_EQ(std::string_view(c.expected).size(), static_cast<std::size_t>(width))
            << "the table row itself is wrong";
        EXPECT_EQ(realField(c.code, c.value), c.expected);
    }
}

// ---------------------------------------------------------------- Iw

TEST(FieldFormatTest, IntegerFields)
{
    struct Case {
        int width;
        std::int32_t value;
        const char* expected;
    };
    constexpr std::int32_t kMinInt = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t kMaxInt = std::numeric_limits<std::int32_t>::max();
    // Widths sit on both sides of the limit: 999 fits three columns and 1000 does not, -99 fits
    // and -100 does not. kMinInt needs eleven columns, and its magnitude, 2147483648, has no
    // positive int32 counterpart, so a formatter cannot simply negate the value.
    const Case cases[] = {
        {2, 100, "**"},
        {3, -5, " -5"},
        {3, 0, "  0"},
        {1, 0, "0"},
        {1, 9, "9"},
        {1, 10, "*"},
        {1, -1, "*"},  // the sign needs a column too
        {2, -1, "-1"},
        {3, 999, "999"},
        {3, 1000, "***"},
        {3, -99, "-99"},
        {3, -100, "***"},
        {5, 42, "   42"},
        {12, 2, "           2"},
        {11, kMinInt, "-2147483648"},
        {10, kMinInt, "**********"},
        {12, kMaxInt, "  2147483647"},
        {9, kMaxInt, "*********"},
    };
    for (const Case& c : cases) {
        char trace[64];
        std::snprintf(trace, sizeof trace, "I%d of %d", c.width, static_cast<int>(c.value));
        SCOPED_TRACE(trace);
        // Here the assertion leaves the test body itself, so a malformed row also stops the rows
        // after it.
        ASSERT_EQ(std::string_view(c.expected).size(), static_cast<std::size_t>(c.width))
            << "the table row itself is wrong";
        EXPECT_EQ(formatInteger(c.width, c.value), c.expected);
    }
}

// ---------------------------------------------------------------- Fw.d

TEST(FieldFormatTest, FixedFieldsInTheirUsualWidths)
{
    // With no decimals the point is still written: 12.0 in F4.0 is "12." with one blank before it.
    expectRealFields({
        {"F5.2", 0.3f, " 0.30"},
        {"F7.1", -40.0f, "  -40.0"},
        {"F8.2", 90.0f, "   90.00"},
        {"F8.2", -90.0f, "  -90.00"},
        {"F9.6", 1.5f, " 1.500000"},
        {"F10.3", 1234.5f, "  1234.500"},
        {"F10.3", -1234.5f, " -1234.500"},
        {"F4.0", 12.0f, " 12."},
        {"F4.0", -7.0f, " -7."},
        {"F6.1", -100.0f, "-100.0"},  // fills the field exactly
    });
}

// Most values appear in neighbouring widths, so that both the step that drops the zero and the
// step that gives up are pinned to a column.
TEST(FieldFormatTest, FixedFieldLeavesOutTheZeroOnlyWhenThereIsNoRoom)
{
    // -0.125 with six decimals is "-0.125000", nine columns. F9.6 takes it whole, F8.6 gets
    // "-.125000", and F7.6 is still one column short after the zero is gone, so it fills with
    // asterisks.
    expectRealFields({
        {"F8.6", 0.125f, "0.125000"},
        {"F8.6", -0.125f, "-.125000"},
        {"F9.6", -0.125f, "-0.125000"},
        {"F7.6", 0.125f, ".125000"},
        {"F7.6", -0.125f, "*******"},
        {"F4.2", 0.5f, "0.50"},
        {"F3.2", 0.5f, ".50"},
        {"F4.2", -0.5f, "-.50"},
        {"F5.2", -0.5f, "-0.50"},
        // The decision is taken on the value as rounded: -0.9999999 shows as
        // -1.000000, which has no zero to leave out and needs nine columns.
        {"F8.6", -0.9999999f, "********"},   // -0.99999988079071044921875
        {"F9.6", -0.9999999f, "-1.000000"},
        {"F8.6", 0.9999999f, "1.000000"},
        {"F8.6", -0.9999994f, "-.999999"},    // -0.99999940395355224609375
        {"F8.6", -0.999999f, "-.999999"},     // -0.999998986721038818359375
    });
}

TEST(FieldFormatTest, FixedFieldOverflowFillsWithAsterisks)
{
    // Only a leading zero can be dropped to save a column: -9.5 needs nine columns as "-9.500000"
    // and has none, so F8.6 overflows, while 9.5 fits exactly.
    expectRealFields({
        {"F8.6", 12.5f, "********"},
        {"F8.6", -12.5f, "********"},
        {"F8.6", 9.5f, "9.500000"},
        {"F8.6", -9.5f, "********"},
        {"F4.1", 100.0f, "****"},
        {"F5.1", 100.0f, "100.0"},
        {"F5.1", -100.0f, "*****"},
        {"F1.0", 10.0f, "*"},
        {"F13.2", 1.0e10f, "*************"},
        {"F15.2", 1.0e10f, " 10000000000.00"},
        {"F12.3", kMax, "************"},
    });
}

TEST(FieldFormatTest, FixedFieldRoundsTheExactBinaryValue)
{
    // Scaling in single precision would fail here: 2.675f * 100 rounds to 267.5, a tie that would
    // go to 268, yet the exact value lies below the tie and must give 2.67. The true ties are
    // values such as 0.125, halfway between 0.12 and 0.13, where 12 is even.
    expectRealFields({
        // Exact ties go to the even digit.
        {"F5.2", 0.125f, " 0.12"},
        {"F5.2", 0.375f, " 0.38"},
        {"F5.2", 1.125f, " 1.12"},
        {"F5.2", -1.375f, "-1.38"},
        {"F4.1", 0.125f, " 0.1"},
        {"F4.1", 0.25f, " 0.2"},
        {"F4.1", 0.75f, " 0.8"},
        {"F6.3", 0.0625f, " 0.062"},
        {"F6.3", 0.1875f, " 0.188"},
        {"F3.0", 0.5f, " 0."},
        {"F3.0", 1.5f, " 2."},
        {"F3.0", 2.5f, " 2."},
        {"F3.0", 3.5f, " 4."},
        // Decimal ties that are not ties in binary: the float decides.
        {"F4.1", 0.15f, " 0.2"},    // 0.1500000059604644775390625
        {"F4.1", 0.35f, " 0.3"},    // 0.3499999940395355224609375
        {"F4.1", 0.45f, " 0.4"},    // 0.449999988079071044921875
        {"F4.1", 0.55f, " 0.6"},    // 0.550000011920928955078125
        {"F5.2", 1.005f, " 1.00"},  // 1.00499999523162841796875
        {"F5.2", 2.675f, " 2.67"},  // 2.6749999523162841796875
        {"F5.2", 0.005f, " 0.00"},  // 0.004999999888241291046142578125
        {"F5.2", 0.015f, " 0.01"},  // 0.014999999664723873138427734375
        {"F5.2", 0.025f, " 0.03"},  // 0.02500000037252902984619140625
        {"F6.3", 1.0005f, " 1.000"},  // 1.0004999637603759765625
        {"F12.10", 0.1f, "0.1000000015"},  // 0.100000001490116119384765625
        {"F6.1", 33.3f, "  33.3"},         // 33.299999237060546875
        {"F10.6", 33.3f, " 33.299999"},
        {"F45.0", 1.0e38f, "      99999996802856924650656260769173209088."},
        // A carry into a new digit.
        {"F10.6", 9.9999995f, "  9.999999"},  // 9.99999904632568359375
        {"F9.5", 9.9999995f, " 10.00000"},
        {"F8.5", 9.9999995f, "10.00000"},
        {"F7.5", 9.9999995f, "*******"},  // 9.99999 would fit, 10.00000 does not
        {"F5.2", 99.999f, "*****"},       // 100.00
        {"F6.2", 99.999f, "100.00"},
    });
}

TEST(FieldFormatTest, FixedFieldZeroAndNegativeZero)
{
    // The sign has to come from the sign bit, since -0.0f < 0 is false. It also costs a column:
    // -0.0 with two decimals is "-0.00", shrinks to "-.00" for F4.2, and cannot fit F3.2.
    expectRealFields({
        {"F7.2", 0.0f, "   0.00"},
        {"F7.2", -0.0f, "  -0.00"},
        {"F7.1", -0.04f, "   -0.0"},  // rounds to zero, the sign stays
        {"F7.1", -0.05f, "   -0.1"},  // -0.0500000007450580596923828125
        {"F3.0", -0.4f, "-0."},
        {"F4.2", 0.0f, "0.00"},
        {"F3.2", 0.0f, ".00"},
        {"F4.2", -0.0f, "-.00"},
        {"F3.2", -0.0f, "***"},
        {"F8.6", 1.0e-10f, "0.000000"},
        {"F8.6", -1.0e-10f, "-.000000"},
        {"F10.3", kMinDenormal, "     0.000"},
        {"F10.3", -kMinDenormal, "    -0.000"},
        {"F15.13", 1.0e-10f, "0.0000000001000"},  // 1.00000001335...E-10
    });
}

TEST(FieldFormatTest, FixedFieldPowersOfTen)
{
    // 10^0 .. 10^10 are exact in single precision.
    std::string digits = "1";
    // Repeated multiplication stays exact up to 10^10 because 5^10 = 9765625 is below 2^24. 10^11
    // is no longer a float, so the loop cannot simply be extended.
    float power = 1.0f;
    for (int k = 0; k <= 10; ++k) {
        SCOPED_TRACE("F14.1 of 1e" + std::to_string(k));
        const std::string text = digits + ".0";
        // At k = 10 the text has 13 characters, leaving one blank. Past 14 characters the unsigned
        // subtraction would wrap round.
        EXPECT_EQ(formatFixed(14, 1, power), std::string(14 - text.size(), ' ') + text);
        // The text and the value must grow together, so that digits spells out power on each pass.
        digits += '0';
        power *= 10.0f;
    }
}

// ---------------------------------------------------------------- Ew.d

TEST(FieldFormatTest, ExponentFieldsInTheirUsualWidths)
{
    // The mantissa lies from 0.1 up to but not including 1, so 1234.5 has exponent 4 and 0.1 has
    // exponent 0. In E12.6, -1234.5 would take 13 columns with its zero and therefore starts "-.";
    // E13.6 has room for it.
    expectRealFields({
        {"E12.6", 0.0f, "0.000000E+00"},
        {"E12.6", -1.0f, "-.100000E+01"},
        {"E12.6", 1.0f, "0.100000E+01"},
        {"E12.6", 1234.5f, "0.123450E+04"},
        {"E12.6", -1234.5f, "-.123450E+04"},
        {"E10.3", -1234.5f, "-0.123E+04"},
        {"E10.3", 1234.5f, " 0.123E+04"},
        {"E13.6", -1234.5f, "-0.123450E+04"},
        {"E13.6", 1234.5f, " 0.123450E+04"},
        {"E12.5", -1234.5f, "-0.12345E+04"},
        {"E12.6", 0.1f, "0.100000E+00"},
        {"E12.6", 0.0123f, "0.123000E-01"},
        {"E12.6", -2.5e-7f, "-.250000E-06"},
        {"E12.6", 181.0e9f, "0.181000E+12"},
    });
}

TEST(FieldFormatTest, ExponentFieldRoundsTheExactBinaryValue)
{
    // The exponent is settled after rounding: 9.9999995f to six digits carries to 0.100000E+02,
    // not E+01. The number of digits decides whether a carry happens, as 1.0e38f shows: six digits
    // round up to 0.100000E+39, nine give 0.999999968E+38.
    expectRealFields({
        // Exact ties go to the even digit.
        {"E9.2", 0.125f, " 0.12E+00"},
        {"E9.2", 0.375f, " 0.38E+00"},
        {"E9.2", 1.25f, " 0.12E+01"},
        {"E10.3", 1.125f, " 0.112E+01"},
        {"E10.3", 1.375f, " 0.138E+01"},
        {"E10.3", 0.125f, " 0.125E+00"},
        // Decimal ties that are not ties in binary.
        {"E9.2", 1.15f, " 0.11E+01"},   // 1.14999997615814208984375
        {"E9.2", 1.35f, " 0.14E+01"},   // 1.35000002384185791015625
        {"E9.2", 1.45f, " 0.15E+01"},   // 1.4500000476837158203125
        {"E10.3", 0.1235f, " 0.123E+00"},  // 0.123499996960163116455078125
        {"E10.3", 0.1225f, " 0.123E+00"},  // 0.122500002384185791015625
        {"E10.3", 0.1255f, " 0.125E+00"},  // 0.1254999935626983642578125
        // A carry into the next power of ten.
        {"E12.6", 9.9999995f, "0.100000E+02"},    // 9.99999904632568359375
        {"E12.6", 0.99999994f, "0.100000E+01"},   // 0.999999940395355224609375
        {"E12.6", 0.099999994f, "0.100000E+00"},  // 0.0999999940395355224609375
        {"E9.2", 0.996f, " 0.10E+01"},
        {"E12.6", 1.0e38f, "0.100000E+39"},  // 99999996802856924650656260769173209088
        {"E12.6", 1.0e-5f, "0.100000E-04"},  // 0.00000999999974737875...
        {"E15.9", 1.0e38f, "0.999999968E+38"},
        {"E15.9", 0.1f, "0.100000001E+00"},
    });
}

TEST(FieldFormatTest, ExponentFieldPowersOfTen)
{
    for (int k = -10; k <= 10; ++k) {
        // Negative powers of ten are not exact floats, so each is converted afresh, which avoids
        // errors piling up from multiplication. The nearest float still rounds to 100000 at six
        // digits.
        const float power = std::strtof(("1e" + std::to_string(k)).c_str(), nullptr);
        const int e = k + 1;  // 10^k = 0.1 x 10^(k+1)
        char exponent[8];
        // A zero exponent takes the plus sign: k = -1 gives e = 0 and "E+00", while k = -10 gives
        // "E-09".
        std::snprintf(exponent, sizeof exponent, "E%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
        SCOPED_TRACE("1e" + std::to_string(k));
        EXPECT_EQ(formatExponent(12, 6, power), std::string("0.100000") + exponent);
        // Twelve columns hold the positive value exactly, so the minus sign pushes out the zero.
        // In the ten-column form below, the sign takes the place of the blank instead.
        EXPECT_EQ(formatExponent(12, 6, -power), std::string("-.100000") + exponent);
        EXPECT_EQ(formatExponent(10, 3, power), std::string(" 0.100") + exponent);
        EXPECT_EQ(formatExponent(10, 3, -power), std::string("-0.100") + exponent);
    }
}

TEST(FieldFormatTest, ExponentFieldExtremesOfSinglePrecision)
{
    // Two exponent digits are enough for single precision: they run from E-44 for the smallest
    // denormal to E+39 for the largest value. Denormals are shown with the full number of digits
    // although they hold fewer significant bits, so 1.0e-40f reads 0.999995E-40.
    expectRealFields({
        {"E12.6", kMax, "0.340282E+39"},
        {"E12.6", -kMax, "-.340282E+39"},
        {"E13.6", -kMax, "-0.340282E+39"},
        {"E12.5", -kMax, "-0.34028E+39"},
        {"E12.5", -kMinDenormal, "-0.14013E-44"},
        {"E13.6", -kMinDenormal, "-0.140130E-44"},
        {"E10.3", kMax, " 0.340E+39"},
        {"E10.3", -kMax, "-0.340E+39"},
        {"E12.6", kMinNormal, "0.117549E-37"},
        {"E12.6", 1.1754942e-38f, "0.117549E-37"},  // the largest denormal
        {"E12.6", kMinDenormal, "0.140130E-44"},
        {"E12.6", -kMinDenormal, "-.140130E-44"},
        {"E10.3", kMinDenormal, " 0.140E-44"},
        {"E10.3", -kMinDenormal, "-0.140E-44"},
        {"E12.6", 1.0e-40f, "0.999995E-40"},  // the denormal 9.99994610111476E-41
    });
}

TEST(FieldFormatTest, ExponentFieldZeroAndNegativeZero)
{
    // Zero has no leading nonzero digit to derive an exponent from; it is written with all digits
    // zero and E+00.
    expectRealFields({
        {"E12.6", 0.0f, "0.000000E+00"},
        {"E12.6", -0.0f, "-.000000E+00"},
        {"E13.6", -0.0f, "-0.000000E+00"},
        {"E10.3", 0.0f, " 0.000E+00"},
        {"E10.3", -0.0f, "-0.000E+00"},
        {"E12.5", 0.0f, " 0.00000E+00"},
    });
}

TEST(FieldFormatTest, ExponentFieldOverflowFillsWithAsterisks)
{
    // The digits are never cut to make room. With d digits a positive value needs at least d + 5
    // columns, for the point and the four of the exponent, and a negative one d + 6: E11.6 holds
    // 1.0 but not -1.0.
    expectRealFields({
        {"E11.6", 1.0f, ".100000E+01"},
        {"E11.6", -1.0f, "***********"},
        {"E10.6", 1.0f, "**********"},
        {"E8.3", 1.0f, ".100E+01"},
        {"E8.3", -1.0f, "********"},
        {"E7.3", 1.0f, "*******"},
        {"E9.3", -1.0f, "-.100E+01"},
    });
}

// ---------------------------------------------------------------- Infinity and NaN

TEST(FieldFormatTest, InfinityAndNaNInWideAndNarrowFields)
{
    // The long spelling needs 8 columns, or 9 with the minus sign, so F8.2 shows "Infinity" but
    // falls back to "-Inf" for the negative one. Only the width matters; the decimals and the F or
    // E form change nothing.
    expectRealFields({
        {"F10.3", kInf, "  Infinity"},
        {"F8.2", kInf, "Infinity"},
        {"F7.1", kInf, "    Inf"},
        {"F4.1", kInf, " Inf"},
        {"F3.1", kInf, "Inf"},
        {"F2.0", kInf, "**"},
        {"F10.3", -kInf, " -Infinity"},
        {"F9.2", -kInf, "-Infinity"},
        {"F8.2", -kInf, "    -Inf"},
        {"F4.1", -kInf, "-Inf"},
        {"F3.1", -kInf, "***"},
        {"F8.6", kNaN, "     NaN"},
        {"F8.6", -kNaN, "     NaN"},
        {"F3.1", kNaN, "NaN"},
        {"F2.0", kNaN, "**"},
        {"E12.6", kInf, "    Infinity"},
        {"E12.6", -kInf, "   -Infinity"},
        {"E12.6", kNaN, "         NaN"},
        {"E10.3", -kInf, " -Infinity"},
        {"E8.1", kInf, "Infinity"},
        {"E8.1", -kInf, "    -Inf"},
        {"E7.1", kInf, "    Inf"},
        {"E3.1", -kInf, "***"},
        {"E2.1", kNaN, "**"},
    });
}

}  // namespace
}  // namespace keldrim
