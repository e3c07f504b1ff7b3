// Unit tests of the console on its two descriptors: what is printed, the
// plain reads, the reads of questions that are asked again, the one-letter
// answer, the pause, that every question is out on the screen before the
// program waits for its answer, and the failures that end the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "text/console.h"
#include "text/run_ended.h"

namespace keldrim {
namespace {

// A keyboard whose input is `text` and then ends: a temporary file.
class TypedAhead {
public:
    explicit TypedAhead(const std::string& text) : file_(std::tmpfile())
    {
        // The text goes in through stdio but the console reads the bare descriptor, so the buffer
        // has to be flushed to the file first and the shared offset put back to 0; otherwise the
        // console would start at the end and see no input.
        if (file_ == nullptr || std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
            std::fflush(file_) != 0 || ::lseek(fd(), 0, SEEK_SET) != 0) {
            throw std::runtime_error("no temporary file for the keyboard");
        }
    }
    ~TypedAhead() { std::fclose(file_); }
    TypedAhead(const TypedAhead&) = delete;
    TypedAhead& operator=(const TypedAhead&) = delete;
    int fd() const { return ::fileno(file_); }

private:
    std::FILE* file_;
};

// A pipe that collects what is written to it; text() reads what has arrived.
class Screen {
public:
    // Both ends live in this process and only the read end is non-blocking. A test that writes
    // more than the pipe can hold before calling text() would therefore block for good in its own
    // write.
    Screen()
    {
        int ends[2];
        if (::pipe(ends) != 0) {
            throw std::runtime_error("no pipe");
        }
        read_ = ends[0];
        write_ = ends[1];
        ::fcntl(read_, F_SETFL, O_NONBLOCK);
    }
    ~Screen()
    {
        ::close(read_);
        ::close(write_);
    }
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;
    int fd() const { return write_; }
    std::string text()
    {
        char chunk[4096];
        ssize_t n = 0;
        // On an empty pipe the read fails at once with EAGAIN, which ends the loop. What was read
        // is kept in shown_, so each call returns everything since the start and not just the new
        // part.
        while ((n = ::read(read_, chunk, sizeof chunk)) > 0) {
            shown_.append(chunk, static_cast<std::size_t>(n));
        }
        return shown_;
    }

private:
    int read_ = -1;
    int write_ = -1;
    std::string shown_;
};

// A console on a keyboard with the given input and a screen.
struct Terminal {
    explicit Terminal(const std::string& input) : keyboard(input), console(keyboard.fd(), screen.fd()) {}

    // The order of the members matters: the keyboard and the screen must exist before the console
    // is given their descriptors, and they are destroyed after it.
    TypedAhead keyboard;
    Screen screen;
    Console console;
};

// Gives the message of the RunEnded that the action threw, or nullopt when the action returned
// normally. An exception of another type passes through and fails the test.
std::optional<std::string> runEndedBy(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RunEnded& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

// Each way the console reads an answer, as a test drives it.
struct ConsoleRead {
    const char* name;
    std::function<void(Console&)> read;
};

// The reads share one question text, so that a test can expect the same words in the message
// whichever read it drives.
std::vector<ConsoleRead> everyKindOfRead()
{
    return {
        {"plain read",
         [](Console& c) {
             std::int32_t n = 0;
             c.read({&n}, {"the test values"});
         }},
        {"read asked again",
         [](Console& c) {
             float x = 0.0f;
             (void)c.readOrAskAgain({&x}, {"the test values"});
         }},
        {"one-letter answer", [](Console& c) { (void)c.readAnswer({"the test values"}); }},
    };
}

TEST(ConsoleTest, PrintsLayoutsAndFreeFormLines)
{
    Terminal t("");
    // The leading slash of the layout ends an empty line first, hence the line end before
    // MATERIAL. On a free-form line a text gets one blank in front, so two blanks come out as
    // three.
    t.console.print(RecordLayout("(/'   MATERIAL',I3)"), {std::int32_t{2}});
    t.console.printFree({std::string_view("  ")});
    t.console.printFree({std::int32_t{2}, 1.0f});
    t.console.write("AS IT STANDS\r\n");
    // Nothing may reach the descriptor yet; this is what gives the flushes before the reads
    // something to do.
    EXPECT_EQ(t.screen.text(), "") << "written before the flush";
    t.console.flush();
    EXPECT_EQ(t.screen.text(),
              "\r\n   MATERIAL  2\r\n"
              "   \r\n"
              "           2   1.000000    \r\n"
              "AS IT STANDS\r\n");
}

TEST(ConsoleTest, EverythingPrintedIsOnTheScreenBeforeEachRead)
{
    for (const ConsoleRead& c : everyKindOfRead()) {
        SCOPED_TRACE(c.name);
        // The input "1" suits all the reads: it is a whole number, a real and a letter answer
        // alike.
        Terminal t("1\n");
        t.console.print(RecordLayout("(//'   HOW MANY MATERIALS?')"));
        t.console.printFree({std::string_view("(1 TO 5)")});
        // There is no flush here on purpose: the read itself has to push the question out before
        // it takes the answer.
        c.read(t.console);
        EXPECT_EQ(t.screen.text(), "\r\n\r\n   HOW MANY MATERIALS?\r\n (1 TO 5)\r\n");
    }
}

TEST(ConsoleTest, QuestionsAnswersAndThePauseInTurn)
{
    // One line for each step: 5 for the count, Y for the letter, and the empty line for the pause.
    Terminal t("5\nY\n\n");
    t.console.print(RecordLayout("('   HOW MANY?')"));
    std::int32_t n = 0;
    t.console.read({&n}, {"the count"});
    EXPECT_EQ(n, 5);
    EXPECT_EQ(t.screen.text(), "   HOW MANY?\r\n");
    t.console.printFree({"SURE?"});
    EXPECT_EQ(t.console.readAnswer({"the answer"}), 'Y');
    EXPECT_EQ(t.screen.text(), "   HOW MANY?\r\n SURE?\r\n");
    t.console.pause();
    EXPECT_EQ(t.screen.text(), "   HOW MANY?\r\n SURE?\r\n   PRESS ENTER TO CONTINUE\r\n");
    t.console.write("LAST\r\n");
    t.console.flush();
    EXPECT_EQ(t.screen.text(), "   HOW MANY?\r\n SURE?\r\n   PRESS ENTER TO CONTINUE\r\nLAST\r\n");
}

TEST(ConsoleTest, PlainReadEndsTheRunSayingWhatWasAskedAndWhatWasRead)
{
    struct Case {
        const char* name;
        const char* input;
        const char* message;
    };
    // Blank lines are skipped, so too few values always run on to the end of the input. A bad
    // value is quoted alone, but a stray comma quotes its whole line, without the line end.
    // 2147483648 is one more than a 32-bit integer can hold. Of the 45 digits of the long value,
    // 40 are shown and then three dots.
    const Case cases[] = {
        {"no input", "", "the input ended while waiting for A and B of ply 7"},
        {"blank lines, then the end", "\n  \r\n", "the input ended while waiting for A and B of ply 7"},
        {"one value of two", "1\n", "the input ended while waiting for A and B of ply 7"},
        {"letters", "abc\n", "\"abc\" is not a whole number (A and B of ply 7)"},
        {"a real for an integer", "2.5 3\n", "\"2.5\" is not a whole number (A and B of ply 7)"},
        {"too large for 32 bits", "1 2147483648\n",
         "\"2147483648\" is not a whole number (A and B of ply 7)"},
        {"an empty value", "1,,2\n", "\"1,,2\" has a comma with no value before it (A and B of ply 7)"},
        {"a comma first", " ,1 2\r\n",
         "\" ,1 2\" has a comma with no value before it (A and B of ply 7)"},
        {"a slash", "1 /\n", "\"/\" is not a whole number (A and B of ply 7)"},
        {"control characters shown as ?", "1 \x01x\x7f\n",
         "\"?x?\" is not a whole number (A and B of ply 7)"},
        {"a long value cut short", "1 123456789012345678901234567890123456789012345\n",
         "\"1234567890123456789012345678901234567890...\" is not a whole number (A and B of ply "
         "7)"},
        // 39 bytes, then a two-byte character across the 40-byte cut: cut before it.
        {"a long value cut before a character it would split",
         "1 \u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9x\u00e9yz\n",
         "\"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9x...\" is not a whole number (A and B of ply 7)"},
        // 40 bytes that end with a whole two-byte character: all of them kept.
        {"a long value cut after a whole character",
         "1 \u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9yz\n",
         "\"\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9...\" is not a whole number (A and B of ply 7)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(c.input);
        std::int32_t a = 0;
        std::int32_t b = 0;
        // The two parts of the question are joined with a blank, so "A and B of ply" and 7 are
        // reported as "A and B of ply 7".
        EXPECT_EQ(runEndedBy([&] { t.console.read({&a, &b}, {"A and B of ply", 7}); }), c.message);
    }
}

TEST(ConsoleTest, ReadsOfRealsAndLettersNameTheQuestionWithoutANumber)
{
    struct Case {
        const char* name;
        const char* input;
        std::function<void(Console&)> read;
        const char* message;
    };
    const auto readReal = [](Console& c) {
        float x = 0.0f;
        c.read({&x}, {"the plate length a"});
    };
    const auto askReal = [](Console& c) {
        float x = 0.0f;
        (void)c.readOrAskAgain({&x}, {"the plate length a"});
    };
    const auto readLetter = [](Console& c) { (void)c.readAnswer({"the answer to GO? (Y/N)"}); };
    // A number must fill its whole field, so 181GPa is refused rather than read as 181. 1e39 is
    // well formed but beyond the largest float, about 3.4e38. The end of the input ends the run
    // even for a question that is otherwise asked again, as no further answer can come.
    const Case cases[] = {
        {"a unit after the number", "181GPa\n", readReal,
         "\"181GPa\" is not a number (the plate length a)"},
        {"a real that overflows", "1e39\n", readReal, "\"1e39\" is not a number (the plate length a)"},
        {"end of input at a real", "", readReal,
         "the input ended while waiting for the plate length a"},
        {"end of input at a question asked again", "", askReal,
         "the input ended while waiting for the plate length a"},
        {"end of input at a letter", "", readLetter,
         "the input ended while waiting for the answer to GO? (Y/N)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(c.input);
        EXPECT_EQ(runEndedBy([&] { c.read(t.console); }), c.message);
    }
}

TEST(ConsoleTest, PlainReadTakesGoodValues)
{
    struct Case {
        const char* name;
        const char* input;
        std::int32_t a;
        float b;
    };
    // Blanks, tabs, a comma and line ends all separate values, and one read may take its values
    // from several lines. In the last case three blank lines are skipped and -2.5E1 is read as
    // -25.
    const Case cases[] = {
        {"LF", "3 2.5\n", 3, 2.5f},
        {"CR LF", "3,2.5\r\n", 3, 2.5f},
        {"CR LF after the last value", "3\r\n2.5\r\n", 3, 2.5f},
        {"no line end at all", "3 2.5", 3, 2.5f},
        {"blank lines first", "\r\n\n  \r\n-3\t-2.5E1\r\n", -3, -25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(c.input);
        std::int32_t a = 0;
        float b = 0.0f;
        // Asserted, not just expected: after a read that ended the run, the values below would say
        // nothing.
        ASSERT_FALSE(runEndedBy([&] { t.console.read({&a, &b}, {"the test values"}); }));
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
}

TEST(ConsoleTest, ReadAskedAgainSaysWhetherTheAnswerCouldBeUsed)
{
    struct Case {
        const char* name;
        const char* input;
        bool used;
        float a;
        float b;
    };
    // A refused answer is not rolled back: values before the bad one are already stored and the
    // rest stay as they were. With "1.5 x" the first becomes 1.5 and the second keeps its -2.
    const Case cases[] = {
        {"used", "1.5,2\r\n", true, 1.5f, 2.0f},
        {"used, over two lines", "1.5\r\n2\r\n", true, 1.5f, 2.0f},
        {"not a number", "x\r\n", false, -1.0f, -2.0f},
        {"not a number after one value", "1.5 x\r\n", false, 1.5f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(c.input);
        // Starting values that no case types, so that a variable left alone can be told from one
        // that was read.
        float a = -1.0f;
        float b = -2.0f;
        EXPECT_EQ(t.console.readOrAskAgain({&a, &b}, {"the test values"}), c.used);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
}

TEST(ConsoleTest, ReadsGoOnWithTheNextLine)
{
    // Each read drops what is left of its last line: x is refused and gone, "yes 12" gives y and
    // loses the 12, and "4 5" gives 4 and loses the 5. If any rest were kept, the next read would
    // take it for its own answer.
    Terminal t("x\r\nyes 12\r\n4 5\r\n\r\n6\r\n");
    std::int32_t n = 0;
    EXPECT_FALSE(t.console.readOrAskAgain({&n}, {"n"}));
    EXPECT_EQ(t.console.readAnswer({"the test answer"}), 'y');
    EXPECT_TRUE(t.console.readOrAskAgain({&n}, {"n"}));
    EXPECT_EQ(n, 4);
    t.console.pause();  // takes the empty line
    t.console.read({&n}, {"n"});
    EXPECT_EQ(n, 6);
}

TEST(ConsoleTest, OneLetterAnswer)
{
    struct Case {
        const char* input;
        char letter;
    };
    // The first character of the line is the answer, with its case kept and leading blanks not
    // skipped, so " y" gives a blank just as an empty line does. A last line without a line end
    // still counts.
    const Case cases[] = {
        {"yes\n", 'y'}, {"Y\r\n", 'Y'}, {"n\n", 'n'}, {"\n", ' '},
        {"\r\n", ' '},  {"N", 'N'},     {" y\n", ' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
        Terminal t(c.input);
        // No case expects a question mark, so a letter that was never assigned shows up as a
        // failure.
        char letter = '?';
        ASSERT_FALSE(runEndedBy([&] { letter = t.console.readAnswer({"the test answer"}); }));
        EXPECT_EQ(letter, c.letter);
    }
}

TEST(ConsoleTest, PauseEndsNormallyAtTheEndOfInput)
{
    Terminal t("");
    // Unlike the reads, the pause takes the end of the input as good as Enter, and its prompt must
    // still have been shown.
    EXPECT_FALSE(runEndedBy([&] { t.console.pause(); }));
    EXPECT_EQ(t.screen.text(), "   PRESS ENTER TO CONTINUE\r\n");
}

TEST(ConsoleTest, ReadsEveryLineHowEverTheInputArrives)
{
    const std::string longBlank(20000, ' ');  // more than one read takes
    struct Case {
        const char* name;
        std::string input;
        std::vector<std::int32_t> values;  // the values read, one a line, to the end
    };
    const Case cases[] = {
        {"lines ended by LF", "1\n2\n3\n", {1, 2, 3}},
        {"lines ended by CR LF", "1\r\n2\r\n", {1, 2}},
        {"a last line without a line end", "1\n22", {1, 22}},
        {"a line longer than one read", longBlank + "7\n8\n", {7, 8}},
        {"many lines across reads", [] {
             std::string s;
             // The 5000 numbers with their line ends come to 23890 bytes, more than the 20000
             // blanks above, so the text cannot arrive in one read and lines may be split between
             // two.
             for (int i = 0; i < 5000; ++i) s += std::to_string(i) + "\n";
             return s;
         }(), [] {
             std::vector<std::int32_t> v;
             for (int i = 0; i < 5000; ++i) v.push_back(i);
             return v;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Terminal t(c.input);
        std::vector<std::int32_t> got;
        std::int32_t n = 0;
        // The end of the input is what stops this loop. A run ended for another reason would stop
        // it too, but then values would be missing in the comparison.
        while (!runEndedBy([&] { t.console.read({&n}, {"n"}); })) {
            got.push_back(n);
        }
        EXPECT_EQ(got, c.values);
    }
}

TEST(ConsoleTest, AnAnswerLineOfMoreThanOneMegabyteEndsTheRunNamingTheQuestion)
{
    constexpr std::size_t kMegabyte = 1 << 20;
    std::vector<ConsoleRead> reads = everyKindOfRead();
    reads.push_back({"the pause", [](Console& c) { c.pause(); }});
    for (const ConsoleRead& c : reads) {
        SCOPED_TRACE(c.name);
        // The first input is one byte too long and has no line end at all, so the limit must act
        // without waiting for one. The second is a line of blanks with an answer at its end, which
        // must not slip past the limit as a blank start.
        for (const std::string& input : {std::string(kMegabyte + 1, '1'),
                                         std::string(2 * kMegabyte, ' ') + "1\n"}) {
            Terminal t(input);
            const std::optional<std::string> message = runEndedBy([&] { c.read(t.console); });
            // The pause has no question of its own from the caller, so the console names it in its
            // own words.
            const std::string named = std::string(c.name) == "the pause" ? "Enter at the end of the run"
                                                                          : "the test values";
            EXPECT_EQ(message, "an answer line longer than 1048576 bytes (" + named + ")");
        }
    }
    // A line of exactly one megabyte is still read.
    Terminal t(std::string(kMegabyte - 1, ' ') + "7\n8\n");
    std::int32_t n = 0;
    // The line end is not counted: 1048575 blanks and the 7 make exactly 1048576 bytes.
    t.console.read({&n}, {"the test values"});
    EXPECT_EQ(n, 7);
}

TEST(ConsoleTest, OutputThatCannotBeWrittenEndsTheRunAtTheNextWriteOrFlush)
{
    struct Case {
        const char* name;
        std::function<void(Console&)> action;
    };
    // Output is buffered, so an error shows only when the buffer is written out. The first case
    // never flushes: its 1000 lines of 22 bytes make 22000 bytes, enough to force a write on the
    // way. The others fail at a flush, whether asked for or made by a read or the pause.
    const Case cases[] = {
        {"more lines than a buffer holds",
         [](Console& c) {
             for (int i = 0; i < 1000; ++i) c.write("A LINE OF TWENTY    \r\n");
         }},
        {"a line, then the flush before a read",
         [](Console& c) {
             c.write("QUESTION\r\n");
             std::int32_t n = 0;
             c.read({&n}, {"n"});
         }},
        {"a line, then the pause", [](Console& c) { c.pause(); }},
        {"a line, then the flush at the end",
         [](Console& c) {
             c.write("LAST\r\n");
             c.flush();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TypedAhead keyboard("1\n");
        // Each write to this device fails with "no space left", which gives a real output error
        // without filling a disk.
        const int full = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        Console console(keyboard.fd(), full);
        EXPECT_EQ(runEndedBy([&] { c.action(console); }),
                  "standard output could not be written: No space left on device");
        console.flushAfterFailure();  // after a failure it stays quiet
        ::close(full);
    }
}

TEST(ConsoleTest, InputThatCannotBeReadIsNotTakenForItsEnd)
{
    std::vector<ConsoleRead> reads = everyKindOfRead();
    // The pause belongs here as well: it forgives the end of the input, but not an input that
    // fails.
    reads.push_back({"the pause", [](Console& c) { c.pause(); }});
    for (const ConsoleRead& c : reads) {
        SCOPED_TRACE(c.name);
        // A directory can be opened for reading, but read() on it fails with EISDIR. That gives an
        // error that is not an end of input, which would be a result of 0.
        const int directory = ::open(".", O_RDONLY | O_DIRECTORY);
        ASSERT_GE(directory, 0);
        Screen screen;
        Console console(directory, screen.fd());
        EXPECT_EQ(runEndedBy([&] { c.read(console); }),
                  "standard input could not be read: Is a directory");
        ::close(directory);
    }
}

}  // namespace
}  // namespace keldrim
