// Unit tests of free-form values: the output statements (12-column integers,
// 15-column reals with seven significant digits, texts, the 80-column wrap)
// and the reader (token forms, separators, lines, errors, end of input, and
// the one-letter answers).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "field_texts.h"
#include "text/free_form.h"
#include "text_diff.h"

namespace keldrim {
namespace {

// Checks the statement writer and the reader by comparing exact texts and exact bit patterns.
// Tables of items go through formatFreeForm and are compared with the whole expected line, while
// reals with no fixed expected text go through freeFormReal and are judged by rules: the rounded
// magnitude picks the form, and the field is then taken apart or parsed back. On the reading side,
// single tokens go to parseInteger and parseReal, and whole statements draw lines from an
// in-memory source whose unread remainder is checked too. That source keeps its position between
// calls, so tests that read several times depend on the order of the reads.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Comparing bit patterns tells -0 from +0, which == treats as equal, and lets a NaN match itself.
std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

std::string hexBits(float x)
{
    char buffer[64];
    // Nine significant digits are enough to tell any two single-precision values apart, so two
    // floats one step apart never print alike in a failure message.
    std::snprintf(buffer, sizeof buffer, "%.9g (bits %08x)", static_cast<double>(x), bits(x));
    return buffer;
}

using testing::visible;

// ================================================================ output

struct OutputCase {
    const char* name;
    std::vector<FreeItem> items;
    std::string expected;
};

void expectStatements(const std::vector<OutputCase>& cases)
{
    for (const OutputCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(visible(formatFreeForm(c.items)), visible(c.expected));
    }
}

// The widest value, -2147483648, takes 11 characters, so a 12-column field still begins with a
// blank and neighbouring integers cannot run together.
TEST(FreeFormOutputTest, Integers)
{
    expectStatements({
        {"2", {std::int32_t{2}}, "           2\r\n"},
        {"-2", {std::int32_t{-2}}, "          -2\r\n"},
        {"0", {std::int32_t{0}}, "           0\r\n"},
        {"min", {std::numeric_limits<std::int32_t>::min()}, " -2147483648\r\n"},
        {"two integers", {std::int32_t{1}, std::int32_t{2}}, "           1           2\r\n"},
    });
}

// The digits before the point decide how many follow it: 123.456 has three, so four decimals are
// written, and 1234567 has seven, so the point ends the number. A zero before the point is not
// counted, which makes 0.3000000 one character longer. 9.9999995f is stored as 9.99999904...,
// whose eighth digit is 0, so it rounds to 9.999999 and not to 10.00000.
TEST(FreeFormOutputTest, RealsInFixedForm)
{
    expectStatements({
        {"1.0", {1.0f}, "   1.000000    \r\n"},
        {"0.3", {0.3f}, "  0.3000000    \r\n"},
        {"123.456", {123.456f}, "   123.4560    \r\n"},
        {"1234567.0", {1234567.0f}, "   1234567.    \r\n"},
        {"9999999.0", {9999999.0f}, "   9999999.    \r\n"},
        {"0.1", {0.1f}, "  0.1000000    \r\n"},
        {"-1.0", {-1.0f}, "  -1.000000    \r\n"},
        {"-0.3", {-0.3f}, " -0.3000000    \r\n"},
        {"-1234567.0", {-1234567.0f}, "  -1234567.    \r\n"},
        {"-9999999.0", {-9999999.0f}, "  -9999999.    \r\n"},
        {"0.6666667", {0.6666667f}, "  0.6666667    \r\n"},     // 0.666666686534881591796875
        {"33.3", {33.3f}, "   33.30000    \r\n"},               // 33.299999237060546875
        {"99999.99", {99999.99f}, "   99999.99    \r\n"},       // 99999.9921875
        {"9.9999995", {9.9999995f}, "   9.999999    \r\n"},     // 9.99999904632568359375
        {"10", {10.0f}, "   10.00000    \r\n"},
        {"100", {100.0f}, "   100.0000    \r\n"},
        {"1000", {1000.0f}, "   1000.000    \r\n"},
        {"10000", {10000.0f}, "   10000.00    \r\n"},
        {"100000", {100000.0f}, "   100000.0    \r\n"},
        {"1000000", {1000000.0f}, "   1000000.    \r\n"},
        {"181e3", {181000.0f}, "   181000.0    \r\n"},
        {"0.28", {0.28f}, "  0.2800000    \r\n"},
    });
}

// Zero lies below 0.1 and therefore takes the exponent form. The exact exponent text is pinned
// only for these two values; the other tests of this form accept any spelling that fits the field
// and reads back.
TEST(FreeFormOutputTest, RealsInExponentFormAsDecided)
{
    expectStatements({
        {"1e-5", {1.0e-5f}, "   1.000000E-05\r\n"},
        {"0", {0.0f}, "   0.000000E+00\r\n"},
    });
}

// A value outside 0.1 <= |x| < 1e7 after rounding to seven significant
// digits: any exponent form, right-justified in 15 columns, that reads back
// as the very same single-precision value.
void expectExponentForm(float x, const std::string& field)
{
    SCOPED_TRACE(hexBits(x) + " written as \"" + field + "\"");
    // This must be fatal because front() and back() below need a non-empty string. A fatal check
    // leaves only this helper, not the test that called it, so the loops over random values ask
    // HasFailure themselves.
    ASSERT_EQ(field.size(), 15u);
    EXPECT_NE(field.back(), ' ') << "not right-justified";
    EXPECT_EQ(field.front(), ' ') << "fills the field: it would run into the value before it";
    const std::size_t first = field.find_first_not_of(' ');
    // An all-blank field would give npos here, and substr would then throw instead of reporting a
    // failure.
    ASSERT_NE(first, std::string::npos);
    const std::string text = field.substr(first);
    EXPECT_EQ(text.find(' '), std::string::npos);
    EXPECT_NE(text.find_first_of("Ee"), std::string::npos) << "not an exponent form";
    char* end = nullptr;
    // strtof rounds the decimal once, straight to single precision; going through double could
    // round twice and land on a neighbouring float. It stops at the first character it cannot use,
    // so the check on end is what catches trailing rubbish.
    const float back = std::strtof(text.c_str(), &end);
    EXPECT_EQ(*end, '\0') << "does not read back whole";
    EXPECT_EQ(bits(back), bits(x)) << "reads back as " << hexBits(back);
}

// |x| rounded to seven significant digits, exactly (printf rounds the exact
// binary value).
double sevenDigits(float x)
{
    char buffer[64];
    // One digit before the point and six after it make seven. For 0.099999994f the text is
    // 9.999999e-02, which stays below 0.1, so that value belongs to the exponent form.
    std::snprintf(buffer, sizeof buffer, "%.6e", std::fabs(static_cast<double>(x)));
    return std::strtod(buffer, nullptr);
}

// A value inside the range: fixed point, seven significant digits,
// right-justified in 11 columns, then four blanks.
void expectFixedForm(float x, const std::string& field)
{
    SCOPED_TRACE(hexBits(x) + " written as \"" + field + "\"");
    ASSERT_EQ(field.size(), 15u);
    EXPECT_EQ(field.substr(11), "    ");
    const std::string head = field.substr(0, 11);
    const std::size_t first = head.find_first_not_of(' ');
    ASSERT_NE(first, std::string::npos);
    const std::string text = head.substr(first);
    // Only a minus sign, digits and the point may appear, so a plus sign, an exponent letter or a
    // blank inside the number fails here.
    EXPECT_EQ(text.find_first_not_of("-0123456789."), std::string::npos);
    EXPECT_EQ(text.front() == '-', std::signbit(x));
    ASSERT_NE(text.find('.'), std::string::npos);
    std::string digits;
    for (const char c : text) {
        // Zeros are skipped only until the first nonzero digit. In 0.3000000 the leading 0 is
        // dropped and 3000000 is kept, which gives seven; zeros after the first significant digit
        // do count.
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) {
            digits += c;
        }
    }
    EXPECT_EQ(digits.size(), 7u) << "not seven significant digits";
    // Exact equality of doubles is right here: when the field shows the correctly rounded seven
    // digits, both sides are conversions of the same decimal number and give the same double.
    EXPECT_EQ(std::fabs(std::strtod(text.c_str(), nullptr)), sevenDigits(x));
}

void expectFreeReal(float x)
{
    const double rounded = sevenDigits(x);
    const std::string field = freeFormReal(x);
    // The choice is made on the rounded magnitude, not on x. The edge 0.1f rounds to 1.000000e-01,
    // which strtod turns into the same double as the literal 0.1, so it counts as inside the
    // range.
    if (rounded >= 0.1 && rounded < 1.0e7) {
        expectFixedForm(x, field);
    } else {
        expectExponentForm(x, field);
    }
}

TEST(FreeFormOutputTest, RealsOutsideTheFixedRangeReadBackExactly)
{
    // The list holds both signed zeros, the largest and smallest magnitudes, denormals and values
    // next to the two edges. 16777217 has no single-precision form and is stored as 16777216,
    // while 12345678 is exact and needs eight digits, more than the fixed form can show.
    const float values[] = {
        0.0f, -0.0f, 1.0e-5f, -1.0e-5f, 1.0e7f, -1.0e7f, 0.01f, 0.099999994f, -0.099999994f,
        1.0e38f, 3.0e38f, std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::denorm_min(), 1.1754942e-38f, 1.0e-40f,
        1.0e-10f, 1.0e10f, 16777217.0f, 12345678.0f, 0.0123456789f, 2.5e-7f, 181.0e9f,
    };
    for (const float x : values) {
        expectExponentForm(x, freeFormReal(x));
    }
    // Through a statement as well: the same field and CR LF.
    EXPECT_EQ(formatFreeForm({-0.0f}), freeFormReal(-0.0f) + "\r\n");
}

// A record written by the program must read back value for value, also when
// a value needs all nine significant digits and a minus sign.
TEST(FreeFormOutputTest, RecordsOfNineDigitNegativesReadBack)
{
    // Written with nine digits and a two-digit exponent, -1.06967525E-07 takes 15 characters, the
    // whole field, and would touch the value before it. The writer has to keep a blank in front
    // even then, otherwise the reader would see two numbers as one token.
    const float values[] = {5.0e9f, -1.06967525e-07f, -1.25608365e+14f, -0.000113067465f,
                            -1.0e-40f, -3.40282347e+38f, -1.17549449e-38f};
    // Seven fields of 15 columns do not fit in 80, so the record breaks after the fifth value, and
    // the read below has to carry on across lines.
    const std::string lines =
        formatFreeForm({values[0], values[1], values[2], values[3], values[4], values[5],
                        values[6]});
    struct Lines : LineSource {
        std::vector<std::string> lines;
        std::size_t next = 0;
        std::optional<std::string> nextLine() override
        {
            if (next == lines.size()) {
                return std::nullopt;
            }
            return lines[next++];
        }
    } source;
    std::size_t start = 0;
    // Each piece is cut without its CR LF, since the source hands out bare lines; end + 2 steps
    // over both characters. Text after the last CR LF would not be passed on.
    for (std::size_t end; (end = lines.find("\r\n", start)) != std::string::npos; start = end + 2) {
        source.lines.push_back(lines.substr(start, end - start));
    }
    float back[7] = {};
    const ReadTarget targets[] = {&back[0], &back[1], &back[2], &back[3],
                                  &back[4], &back[5], &back[6]};
    ASSERT_EQ(readFreeForm(source, targets), ReadOutcome::Done) << visible(lines);
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(bits(back[i]), bits(values[i])) << hexBits(values[i]) << " in " << visible(lines);
    }
}

TEST(FreeFormOutputTest, PowersOfTenChooseTheirForm)
{
    for (int k = -10; k <= 10; ++k) {
        const float power = std::strtof(("1e" + std::to_string(k)).c_str(), nullptr);
        SCOPED_TRACE(k);
        const std::string field = freeFormReal(power);
        // From 0.1 to 1000000 seven digits can hold the number with its point. 1e7 needs eight
        // digits before the point, and 0.01 lies below the range.
        if (k >= -1 && k <= 6) {
            expectFixedForm(power, field);
        } else {
            expectExponentForm(power, field);
        }
        expectFreeReal(-power);
    }
}

TEST(FreeFormOutputTest, RandomRealsTakeTheRightFormAndReadBack)
{
    // The fixed seed makes the generator produce the same sequence on each run, so a failure can
    // be repeated with the same library.
    std::mt19937 random(20240611u);
    // Every bit pattern is as likely: mostly very large and very small values.
    std::uniform_int_distribution<std::uint32_t> anyBits;
    for (int i = 0; i < 100000; ++i) {
        const float x = std::bit_cast<float>(anyBits(random));
        // Patterns with all exponent bits set are infinities and NaNs, about one in 256. They are
        // skipped because they have no digits to check and are covered by a test of their own.
        if (std::isfinite(x)) {
            expectFreeReal(x);
        }
        // Stops at the first bad value; a broken writer would otherwise report up to 100000
        // failures.
        if (HasFailure()) {
            return;
        }
    }
    // Log-uniform around the fixed range and its two edges.
    std::uniform_real_distribution<double> exponent(-2.5, 7.5);
    std::uniform_int_distribution<int> sign(0, 1);
    for (int i = 0; i < 100000; ++i) {
        const float x = static_cast<float>(std::pow(10.0, exponent(random))) *
                        (sign(random) != 0 ? -1.0f : 1.0f);
        expectFreeReal(x);
        if (HasFailure()) {
            return;
        }
    }
}

// These words are right-justified over all 15 columns, without the four trailing blanks of the
// fixed form: seven blanks and Infinity, or twelve blanks and NaN.
TEST(FreeFormOutputTest, InfinityAndNaNTakeTheRealField)
{
    expectStatements({
        {"+inf", {kInf}, "       Infinity\r\n"},
        {"-inf", {-kInf}, "      -Infinity\r\n"},
        {"nan", {kNaN}, "            NaN\r\n"},
        {"nan between", {std::int32_t{1}, kNaN, 1.0f},
         "           1            NaN   1.000000    \r\n"},
    });
}

// A text gets one blank in front when it starts a line or follows a number, but none when it
// follows another text, so A and B give " AB". The blank is written even for an empty text, while
// a statement with no items yields only the CR LF.
TEST(FreeFormOutputTest, Texts)
{
    expectStatements({
        {"two blanks", {std::string_view("  ")}, "   \r\n"},
        {"text alone", {std::string_view("A")}, " A\r\n"},
        {"empty text", {std::string_view("")}, " \r\n"},
        {"empty statement", {}, "\r\n"},
        {"text after integer", {std::int32_t{1}, std::string_view("AB")}, "           1 AB\r\n"},
        {"text after real", {1.0f, std::string_view("AB")}, "   1.000000     AB\r\n"},
        {"texts not separated", {std::string_view("A"), std::string_view("B")}, " AB\r\n"},
        {"number after text", {std::string_view("A"), std::int32_t{1}}, " A           1\r\n"},
        {"text, real, text", {std::string_view(" X="), 1.0f, std::string_view("Y")},
         "  X=   1.000000     Y\r\n"},
        {"text, integer, text, text",
         {std::string_view("N"), std::int32_t{3}, std::string_view("A"), std::string_view("B")},
         " N           3 AB\r\n"},
    });
}

// An item that would pass column 80 moves whole to the next line. Five reals fill 75 columns; ABCD
// with its leading blank ends exactly at 80, while ABCDE would reach 81. A text moved this way
// starts a line and so has a leading blank there, even if it followed another text: 1 + 40 + 40 is
// 81, so the second text goes down with a blank of its own.
TEST(FreeFormOutputTest, LinesWrapAtEightyColumns)
{
    const std::string r1 = "   1.000000    ";
    const std::string r2 = "   2.000000    ";
    const std::string r3 = "   3.000000    ";
    const std::string r4 = "   4.000000    ";
    const std::string r5 = "   5.000000    ";
    const std::string r6 = "   6.000000    ";
    const std::string r7 = "   7.000000    ";
    const std::string i1 = "           1";
    static const std::string x67(67, 'x');
    static const std::string x68(68, 'x');
    static const std::string x79(79, 'x');
    static const std::string a40(40, 'a');
    static const std::string b39(39, 'b');
    static const std::string b40(40, 'b');
    expectStatements({
        {"seven reals: five, then two",
         {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f},
         r1 + r2 + r3 + r4 + r5 + "\r\n" + r6 + r7 + "\r\n"},
        {"seven integers: six, then one",
         {std::int32_t{1}, std::int32_t{1}, std::int32_t{1}, std::int32_t{1}, std::int32_t{1},
          std::int32_t{1}, std::int32_t{1}},
         i1 + i1 + i1 + i1 + i1 + i1 + "\r\n" + i1 + "\r\n"},
        {"five reals and an integer",
         {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, std::int32_t{1}},
         r1 + r2 + r3 + r4 + r5 + "\r\n" + i1 + "\r\n"},
        {"five reals and a text that just fits",
         {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, std::string_view("ABCD")},
         r1 + r2 + r3 + r4 + r5 + " ABCD\r\n"},
        {"five reals and a text one column too long",
         {1.0f, 2.0f, 3.0f, 4.0f, 5.0f, std::string_view("ABCDE")},
         r1 + r2 + r3 + r4 + r5 + "\r\n ABCDE\r\n"},
        {"integer and a text filling 80 columns",
         {std::int32_t{1}, std::string_view(x67)}, i1 + " " + x67 + "\r\n"},
        {"integer and a text of 81 columns",
         {std::int32_t{1}, std::string_view(x68)}, i1 + "\r\n " + x68 + "\r\n"},
        {"a text of 80 columns alone", {std::string_view(x79)}, " " + x79 + "\r\n"},
        {"two texts filling 80 columns",
         {std::string_view(a40), std::string_view(b39)}, " " + a40 + b39 + "\r\n"},
        {"two texts of 81 columns",
         {std::string_view(a40), std::string_view(b40)}, " " + a40 + "\r\n " + b40 + "\r\n"},
    });
}

// ================================================================ reader

class VectorSource : public LineSource {
public:
    explicit VectorSource(std::vector<std::string> lines) : lines_(std::move(lines)) {}

    std::optional<std::string> nextLine() override
    {
        if (next_ >= lines_.size()) {
            return std::nullopt;
        }
        return lines_[next_++];
    }

    // Returns the lines not yet handed out and marks them as consumed, so a second call returns
    // nothing and nextLine then reports the end of input.
    std::vector<std::string> rest()
    {
        std::vector<std::string> out(lines_.begin() + static_cast<std::ptrdiff_t>(next_),
                                     lines_.end());
        next_ = lines_.size();
        return out;
    }

private:
    std::vector<std::string> lines_;
    // Index of the next line to hand out. It never passes lines_.size(), which keeps the iterator
    // arithmetic in rest() valid.
    std::size_t next_ = 0;
};

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines) {
        out += "[" + line + "]";
    }
    return out;
}

// The whole token must be one optional sign followed by digits. The limit applies to the value and
// not to the length, so 42 behind many zeros is read, while 2147483648 is refused although its
// negative is accepted.
TEST(FreeFormReadTest, IntegerTokens)
{
    struct Case {
        const char* token;
        std::optional<std::int32_t> value;
    };
    const Case cases[] = {
        {"5", 5},
        {"+5", 5},
        {"-5", -5},
        {"-0", 0},
        {"+0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"00000000000000000000042", 42},
        {"3.0", std::nullopt},
        {"3.", std::nullopt},
        {"1e3", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {"1-", std::nullopt},
        {"+-1", std::nullopt},
        {"--1", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"A", std::nullopt},
        {"2*5", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("token \"") + c.token + "\"");
        EXPECT_EQ(parseInteger(c.token), c.value);
    }
}

TEST(FreeFormReadTest, RealTokensRead)
{
    struct Case {
        const char* token;
        float value;
    };
    // The exponent letter may be E or D in either case. Through double, the last token would lose
    // its final 1e-28 and become the exact tie 1 + 2^-24, which then rounds to the even neighbour,
    // 1.0.
    const Case cases[] = {
        {"1.5", 1.5f},
        {"-.5", -0.5f},
        {"+.5", 0.5f},
        {"5.", 5.0f},
        {"7", 7.0f},
        {"-7", -7.0f},
        {"1e5", 1.0e5f},
        {"1E5", 1.0e5f},
        {"1.5D-3", 1.5e-3f},
        {"1.5d+3", 1500.0f},
        {"1.5e+3", 1500.0f},
        {"-2.5E-02", -0.025f},
        {".5e1", 5.0f},
        {"5.e1", 50.0f},
        {"0.1", 0.1f},
        {"181.0E9", 181.0e9f},
        {"0022.50", 22.5f},
        {"-0", -0.0f},
        {"3.4028235e38", std::numeric_limits<float>::max()},
        {"-3.4028235E+38", -std::numeric_limits<float>::max()},
        {"1e-45", std::numeric_limits<float>::denorm_min()},
        {"1.1754942e-38", 1.1754942e-38f},
        // Rounded straight to single precision, not through double: the
        // decimal lies just above the tie 1 + 2^-24, so it rounds up.
        {"1.0000000596046447753906250001", 1.00000011920928955078125f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("token \"") + c.token + "\"");
        const std::optional<float> value = parseReal(c.token);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(bits(*value), bits(c.value)) << hexBits(*value) << " instead of " << hexBits(c.value);
    }
}

// A mantissa needs at least one digit, and so does an exponent once its letter is there. Names of
// infinities and NaNs and hexadecimal forms are refused although strtof accepts them, and a value
// too large for single precision is refused instead of becoming infinity.
TEST(FreeFormReadTest, RealTokensRefused)
{
    const char* const tokens[] = {
        ".",
        "-.",
        "e5",
        "E5",
        ".e5",
        "1.5e",
        "1.5e+",
        "1.5E+-3",
        "1.5.2",
        "1..5",
        "1e5.0",
        "1.0+5",
        "1.5q",
        "1.5x3",
        "",
        "+",
        "-",
        "inf",
        "-inf",
        "infinity",
        "Infinity",
        "nan",
        "NaN",
        "0x1p3",
        "0x10",
        "1e39",
        "-1e39",
        "3.4028236e38",  // beyond the largest float by more than half a step
        "1D400",
        "2*1.5",
        "1.5/",
    };
    for (const char* token : tokens) {
        SCOPED_TRACE(std::string("token \"") + token + "\"");
        EXPECT_FALSE(parseReal(token).has_value());
    }
}

// Too small is treated differently from too large: the token is accepted and gives zero or a
// denormal. The comparison with 0.0f uses ==, so -1e-50 may give either signed zero.
TEST(FreeFormReadTest, UnderflowGivesZeroOrADenormal)
{
    for (const char* token : {"1e-50", "1.0D-60", "-1e-50"}) {
        SCOPED_TRACE(token);
        const std::optional<float> value = parseReal(token);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, 0.0f);
    }
    const std::optional<float> denormal = parseReal("1e-40");
    ASSERT_TRUE(denormal.has_value());
    EXPECT_EQ(bits(*denormal), bits(1.0e-40f));
    EXPECT_EQ(std::fpclassify(*denormal), FP_SUBNORMAL);
}

// One read statement: the kinds of its targets ('I' integer, 'R' real), the
// lines on offer, what it reports, the values of the targets afterwards
// (every target starts at 900 + its index) and the lines left unread.
struct ReadCase {
    const char* name;
    std::vector<std::string> lines;
    const char* kinds;
    ReadOutcome outcome;
    // Double holds every 32-bit integer exactly, so one column serves both kinds of target; each
    // entry is cast to the type of its target before the comparison.
    std::vector<double> values;
    std::vector<std::string> rest;
};

void expectReads(const std::vector<ReadCase>& cases)
{
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(std::string(c.name) + ": lines " + joined(c.lines) + " into " + c.kinds);
        const std::string kinds = c.kinds;
        // Both vectors get their full size before pointers to their elements are taken, because
        // growing them later would leave the targets dangling. Each index has a slot in both, and
        // only the one matching its kind is used.
        std::vector<std::int32_t> integers(kinds.size());
        std::vector<float> reals(kinds.size());
        std::vector<ReadTarget> targets;
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            integers[i] = static_cast<std::int32_t>(900 + i);
            reals[i] = static_cast<float>(900 + i);
            if (kinds[i] == 'I') {
                targets.emplace_back(&integers[i]);
            } else {
                targets.emplace_back(&reals[i]);
            }
        }
        VectorSource source(c.lines);
        EXPECT_EQ(readFreeForm(source, targets), c.outcome);
        // Must be fatal, because the loop below indexes c.values by target number.
        ASSERT_EQ(c.values.size(), kinds.size()) << "the table row itself is wrong";
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            if (kinds[i] == 'I') {
                EXPECT_EQ(integers[i], static_cast<std::int32_t>(c.values[i])) << "target " << i;
            } else {
                EXPECT_EQ(reals[i], static_cast<float>(c.values[i])) << "target " << i;
            }
        }
        EXPECT_EQ(joined(source.rest()), joined(c.rest));
    }
}

TEST(FreeFormReadTest, ValuesAcrossSeparatorsAndLines)
{
    using enum ReadOutcome;
    // A read takes whole lines: once the last target is filled, the rest of that line is lost, so
    // 7,8,9 into two targets drops the 9 and the next read starts at 10. A line end and a comma
    // next to each other count as one separator, which is why "1," followed by "2" has no empty
    // value between them.
    expectReads({
        {"comma", {"1.5,2"}, "RR", Done, {1.5, 2.0}, {}},
        {"two lines", {"1.5", "2"}, "RR", Done, {1.5, 2.0}, {}},
        {"rest of the line discarded", {"3 7", "9"}, "I", Done, {3}, {"9"}},
        {"rest after a comma discarded", {"7,8,9", "10"}, "II", Done, {7, 8}, {"10"}},
        {"trailing comma discarded", {"1,2,", "3"}, "II", Done, {1, 2}, {"3"}},
        {"blank lines skipped", {"", "   ", "\t", "4", "5"}, "I", Done, {4}, {"5"}},
        {"tab", {"1\t2"}, "II", Done, {1, 2}, {}},
        {"blanks and tabs around a comma", {" \t 1 \t, \t2 "}, "II", Done, {1, 2}, {}},
        {"comma at the end of a line", {"1,", "2"}, "II", Done, {1, 2}, {}},
        {"blank lines between values", {"1", "", "2"}, "II", Done, {1, 2}, {}},
        {"integer and real", {"3 2.5"}, "IR", Done, {3, 2.5}, {}},
        {"real forms", {"1.5D-3 -.5 5."}, "RRR", Done, {0.0015, -0.5, 5.0}, {}},
        {"integer into a real", {"7"}, "R", Done, {7.0}, {}},
        {"padded", {"   5   "}, "I", Done, {5}, {}},
        {"many lines", {"1", "2", "3", "4"}, "III", Done, {1, 2, 3}, {"4"}},
    });
}

TEST(FreeFormReadTest, UnreadableValuesKeepLaterTargetsAsTheyWere)
{
    using enum ReadOutcome;
    // Targets are stored one at a time, so values before the bad one remain. A slash standing
    // apart comes after the 1 has been stored, but in "1/" it belongs to the token, which is
    // refused whole and leaves even the first target at 900.
    expectReads({
        {"comma before the first value", {",1"}, "II", Error, {900, 901}, {}},
        {"blanks then a comma first", {"  ,1"}, "I", Error, {900}, {}},
        {"empty value", {"1,,2"}, "II", Error, {1, 901}, {}},
        {"empty value with a blank", {"1, ,2"}, "II", Error, {1, 901}, {}},
        {"empty value across lines", {"1,", ",2"}, "II", Error, {1, 901}, {}},
        {"slash", {"1 / 2"}, "II", Error, {1, 901}, {}},
        {"slash after a value", {"1/"}, "II", Error, {900, 901}, {}},
        {"slash alone", {"/"}, "I", Error, {900}, {}},
        {"repeat count", {"2*5"}, "II", Error, {900, 901}, {}},
        {"repeat count later", {"1 2*5"}, "III", Error, {1, 901, 902}, {}},
        {"letter in the middle", {"1 x 3"}, "III", Error, {1, 901, 902}, {}},
        {"real for an integer", {"2.5"}, "I", Error, {900}, {}},
        {"bad real on the second line", {"1.5", "abc"}, "RR", Error, {1.5, 901}, {}},
        {"overflow", {"1 1e39"}, "RR", Error, {1, 901}, {}},
        {"integer overflow", {"2147483648"}, "I", Error, {900}, {}},
    });
}

TEST(FreeFormReadTest, EndOfInputBeforeEveryValue)
{
    using enum ReadOutcome;
    // Running out of lines keeps what was already stored: with 1.5, a blank line and 2.5 for three
    // targets, the first two are set and the third stays at 902.
    expectReads({
        {"no line", {}, "R", EndOfInput, {900}, {}},
        {"blank lines only", {"", "  "}, "R", EndOfInput, {900}, {}},
        {"one of two", {"1"}, "II", EndOfInput, {1, 901}, {}},
        {"two of three", {"1.5", "", "2.5"}, "RRR", EndOfInput, {1.5, 2.5, 902}, {}},
    });
}

TEST(FreeFormReadTest, EachReadBeginsOnTheNextLine)
{
    VectorSource source({"3 7", "1.5 2.5 3.5", "4"});
    std::int32_t i = 0;
    float a = 0.0f;
    const ReadTarget first[] = {&i};
    ASSERT_EQ(readFreeForm(source, first), ReadOutcome::Done);
    EXPECT_EQ(i, 3);
    const ReadTarget second[] = {&a};
    ASSERT_EQ(readFreeForm(source, second), ReadOutcome::Done);
    EXPECT_EQ(a, 1.5f);
    ASSERT_EQ(readFreeForm(source, first), ReadOutcome::Done);
    EXPECT_EQ(i, 4);
    // The failed read leaves i at 4, the value from the read before, so a caller must look at the
    // outcome and not at the variable.
    EXPECT_EQ(readFreeForm(source, first), ReadOutcome::EndOfInput);
    EXPECT_EQ(i, 4);
}

// The answer is the first character of the line as it stands: nothing is trimmed and the case is
// kept, so " y" answers with a blank. An empty line also counts as an answer and gives a blank.
TEST(FreeFormReadTest, OneLetterAnswers)
{
    struct Case {
        const char* line;
        char letter;
    };
    const Case cases[] = {
        {"", ' '}, {"yes", 'y'}, {"Y", 'Y'}, {"n", 'n'}, {"NO", 'N'},
        {" y", ' '}, {"\ty", '\t'}, {"7", '7'}, {"x y z", 'x'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("line \"") + c.line + "\"");
        // The second line shows that exactly one line is taken, even when the first is empty; a
        // value read would skip that empty line.
        VectorSource source({c.line, "next"});
        char letter = '?';
        EXPECT_EQ(readLetter(source, letter), ReadOutcome::Done);
        EXPECT_EQ(letter, c.letter);
        EXPECT_EQ(joined(source.rest()), "[next]");
    }
}

TEST(FreeFormReadTest, OneLetterAnswerAtTheEndOfInput)
{
    VectorSource source({});
    char letter = '?';
    EXPECT_EQ(readLetter(source, letter), ReadOutcome::EndOfInput);
    EXPECT_EQ(letter, '?');
}

TEST(FreeFormReadTest, ValueReadAfterALetter)
{
    // The 12 goes away with the line that held the letter, so the integer comes from the second
    // line.
    VectorSource source({"yes 12", "5"});
    char letter = '?';
    std::int32_t i = 0;
    const ReadTarget targets[] = {&i};
    ASSERT_EQ(readLetter(source, letter), ReadOutcome::Done);
    ASSERT_EQ(readFreeForm(source, targets), ReadOutcome::Done);
    EXPECT_EQ(letter, 'y');
    EXPECT_EQ(i, 5);
}

}  // namespace
}  // namespace keldrim
