// The first thing a user sees: the banner, byte for byte, and the first question.

#include <gtest/gtest.h>

#include "run_program.h"

namespace keldrim::testing {
namespace {

// Runs the built program once in an empty temporary directory with no input, so the first question
// meets end of input at once. The output must match exactly, down to the CR LF line ends and the
// blank after ORTHOTROPIC.
TEST(RunStart, BannerThenFirstQuestionAndEndOfInputEndsTheRun)
{
    TempDir dir;
    const RunResult r = runProgram(programPath(), dir.path(), "");
    const std::string expected =
        "                 ***PROGRAM KELDRIM*****\r\n"
        "\r\n"
        "   KELDRIM: LAMINATED PLATE CALCULATOR\r\n"
        "   CLASSICAL LAMINATION THEORY FOR SYMMETRIC LAMINATES\r\n"
        "   WITH SIMPLY-SUPPORTED EDGES\r\n"
        "\r\n"
        "   THE SOLUTIONS FOR SYMMETRIC SPECIALLY-ORTHOTROPIC \r\n"
        "   LAMINATES SUBJECT TO SIMPLY-SUPPORTED BOUNDARY\r\n"
        "   CONDITIONS (DESCRIBED IN CHAPTER 10) ARE IMPLEMENTED\r\n"
        "   IN THIS PROGRAM\r\n"
        "\r\n"
        "\r\n"
        "\r\n"
        "   READ MATERIAL PROPERTIES FROM FILE? (Y/N)\r\n"
        "\r\n";
    EXPECT_EQ(r.out, expected);
    // An ended input counts as a failed run: status 1 with no signal tells this planned exit from
    // a crash, and the message goes to the error stream, apart from the compared output.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.signal, 0);
    EXPECT_NE(r.err.find("keldrim: "), std::string::npos);
    EXPECT_TRUE(filesIn(dir.path()).empty()) << "an ended run leaves no file behind";
}

}  // namespace
}  // namespace keldrim::testing
