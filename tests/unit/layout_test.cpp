// Unit tests of the record layout interpreter: texts, nX, slashes, repeat
// groups, the stop at the first data code with no value left, the CR LF line
// ends, and the refusal of malformed layouts (which, for a RecordLayout,
// is a compile error: tests/layout_compile_check.cmake).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "text/layout.h"
#include "text_diff.h"

namespace keldrim {
namespace {

struct LayoutCase {
    const char* layout;
    std::vector<FieldValue> values;
    std::string expected;
};

using testing::visible;

void expectLayouts(const std::vector<LayoutCase>& cases)
{
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(std::string("layout ") + c.layout);
        std::string text;
        appendLayout(text, c.layout, c.values);
        EXPECT_EQ(visible(text), visible(c.expected));
    }
}

TEST(RecordLayoutTest, TextsAndBlanks)
{
    expectLayouts({
        {"('ENTER THE LENGTH')", {}, "ENTER THE LENGTH\r\n"},
        {"('IT''S')", {}, "IT'S\r\n"},
        {"('''')", {}, "'\r\n"},
        {"('A''''B')", {}, "A''B\r\n"},
        {"('''Q''')", {}, "'Q'\r\n"},
        // Commas, slashes and parentheses inside a text are text.
        {"('A,B/C(D)2X')", {}, "A,B/C(D)2X\r\n"},
        // Blanks inside a text are written as they stand, also at its end.
        {"('  A  ')", {}, "  A  \r\n"},
        {"('A\tB')", {}, "A\tB\r\n"},
        {"('A',3X,'B')", {}, "A   B\r\n"},
        {"(3X,'A')", {}, "   A\r\n"},
        {"('A',1X,2X,'B')", {}, "A   B\r\n"},
        {"(10X,'A')", {}, "          A\r\n"},
        {"('A','B')", {}, "AB\r\n"},
        // A trailing nX is not written.
        {"('A',3X)", {}, "A\r\n"},
        {"('A',3X/'B')", {}, "A\r\nB\r\n"},
        {"(5X)", {}, "\r\n"},
    });
}

TEST(RecordLayoutTest, Slashes)
{
    expectLayouts({
        {"('A'/'B')", {}, "A\r\nB\r\n"},
        // k slashes in a row leave k - 1 empty lines.
        {"('A'//'B')", {}, "A\r\n\r\nB\r\n"},
        {"('A'///'B')", {}, "A\r\n\r\n\r\nB\r\n"},
        {"(//)", {}, "\r\n\r\n\r\n"},
        {"(/)", {}, "\r\n\r\n"},
        // A leading slash writes an empty line first.
        {"(/'A')", {}, "\r\nA\r\n"},
        {"(//'A')", {}, "\r\n\r\nA\r\n"},
        // Two slashes after a text: the text, then two empty lines.
        {"('A'//)", {}, "A\r\n\r\n\r\n"},
        {"('A'/)", {}, "A\r\n\r\n"},
        {"(/'   ***SORRY!***'//' THE NUMBER OF MATERIALS MUST BE AT LEAST 1'/)",
         {},
         "\r\n   ***SORRY!***\r\n\r\n THE NUMBER OF MATERIALS MUST BE AT LEAST 1\r\n\r\n"},
    });
}

TEST(RecordLayoutTest, DataCodes)
{
    expectLayouts({
        {"(I3)", {std::int32_t{-5}}, " -5\r\n"},
        {"(I2)", {std::int32_t{100}}, "**\r\n"},
        {"(F7.1)", {-40.0f}, "  -40.0\r\n"},
        {"(F8.2)", {90.0f}, "   90.00\r\n"},
        {"(E12.6)", {-1.0f}, "-.100000E+01\r\n"},
        {"(A1)", {'y'}, "y\r\n"},
        {"('PLY',I3,2X,'ANGLE =',F8.2)", {std::int32_t{7}, -45.0f},
         "PLY  7  ANGLE =  -45.00\r\n"},
        {"(I3,'/',I3)", {std::int32_t{1}, std::int32_t{2}}, "  1/  2\r\n"},
        {"(I3/I3)", {std::int32_t{1}, std::int32_t{2}}, "  1\r\n  2\r\n"},
        {"(E12.6,E12.6)", {1234.5f, -1234.5f}, "0.123450E+04-.123450E+04\r\n"},
        {"(' A=',F5.2,' B=',F5.2)", {0.3f, -0.0f}, " A= 0.30 B=-0.00\r\n"},
    });
}

TEST(RecordLayoutTest, RepeatGroups)
{
    expectLayouts({
        {"(3('AB',1X))", {}, "AB AB AB\r\n"},
        {"(2(I2,'|'))", {std::int32_t{1}, std::int32_t{2}}, " 1| 2|\r\n"},
        {"(2(2('x'),'-'))", {}, "xx-xx-\r\n"},
        {"(2('A'/))", {}, "A\r\nA\r\n\r\n"},
        {"(1X,3(F6.2))", {1.0f, 2.0f, 3.0f}, "   1.00  2.00  3.00\r\n"},
        {"(I2,2(1X,I2,'/',I2))",
         {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}, std::int32_t{4}, std::int32_t{5}},
         " 1  2/ 3  4/ 5\r\n"},
        {"(2(I1),(I1))", {std::int32_t{1}, std::int32_t{2}, std::int32_t{3}}, "123\r\n"},
    });
}

TEST(RecordLayoutTest, OutputStopsAtTheFirstDataCodeWithNoValueLeft)
{
    expectLayouts({
        {"(I3,1X,4(E10.3),1X,F9.6)",
         {std::int32_t{7}, 1.0f, 2.0f, 3.0f},
         "  7  0.100E+01 0.200E+01 0.300E+01\r\n"},
        {"(I3,1X,4(E10.3),1X,F9.6)",
         {std::int32_t{7}, 1.0f, 2.0f, 3.0f, 4.0f, 0.5f},
         "  7  0.100E+01 0.200E+01 0.300E+01 0.400E+01  0.500000\r\n"},
        // Texts before the code that stops are written, those after it are not.
        {"('A=',I3,' B=',I3,' END')", {std::int32_t{1}}, "A=  1 B=\r\n"},
        // Blanks left pending at the stop are trailing blanks: not written.
        {"(I3,2X,I3)", {std::int32_t{1}}, "  1\r\n"},
        // A slash before the stop has already begun a new line, which is ended.
        {"(I3/I3)", {std::int32_t{1}}, "  1\r\n\r\n"},
        {"(I3/'X',I3,'Y')", {std::int32_t{1}}, "  1\r\nX\r\n"},
        {"(3(I2,'|'))", {std::int32_t{1}, std::int32_t{2}}, " 1| 2|\r\n"},
        // A layout with data codes and no values stops at its first data code.
        {"('A',I3,'B')", {}, "A\r\n"},
        {"(I3,'B')", {}, "\r\n"},
        {"('HEAD'/I3,'B')", {}, "HEAD\r\n\r\n"},
    });
}

TEST(RecordLayoutTest, LayoutWithoutDataCodesIsWrittenWhole)
{
    expectLayouts({
        {"(//'                  ***SORRY!!***'//'   THE NUMBER OF SYMMETRIC PLIES MUST BE AT LEAST 1.'/)",
         {},
         "\r\n\r\n                  ***SORRY!!***\r\n\r\n"
         "   THE NUMBER OF SYMMETRIC PLIES MUST BE AT LEAST 1.\r\n\r\n"},
        {"('ONE'/'TWO',2X,'THREE'//'FOUR')", {}, "ONE\r\nTWO  THREE\r\n\r\nFOUR\r\n"},
    });
}

TEST(RecordLayoutTest, EveryLineEndsWithCarriageReturnAndLineFeed)
{
    const char* const layouts[] = {
        "('A')", "(//)", "('A'/'B'//'C')", "(/'A'//)", "(3('X'/))", "(I3/F7.2/E12.6)",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(layout);
        const FieldValue values[] = {std::int32_t{1}, 2.0f, 3.0f};
        std::string text;
        appendLayout(text, layout, values);
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                EXPECT_TRUE(i > 0 && text[i - 1] == '\r') << "bare LF at " << i;
            }
            if (text[i] == '\r') {
                EXPECT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "bare CR at " << i;
            }
        }
    }
}

TEST(RecordLayoutTest, MalformedLayoutsAreRefused)
{
    const char* const layouts[] = {
        "",
        "'A'",
        "I3",
        "(",
        "('A'",
        "('A)",
        "('A''",
        "('A'))",
        "('A')X",
        "(I)",
        "(I0)",
        "(F8)",
        "(F8.)",
        "(F.2)",
        "(E12)",
        "(Q3)",
        "(3)",
        "(3Y)",
        "(2(I3)",
        "(I3))",
        "(-3X)",
        // A group repeated no times is checked all the same.
        "(0(Q3))",
    };
    for (const char* layout : layouts) {
        SCOPED_TRACE(std::string("layout \"") + layout + "\"");
        EXPECT_THROW(layout_detail::check(layout), std::invalid_argument);
    }
}

}  // namespace
}  // namespace keldrim
