// Unit tests of the console: what is printed, the guarded and plain reads,
// the one-letter answer, the pause, and that every question is out on the
// screen before the program waits for its answer.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <ios>
#include <functional>
#include <optional>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <stdexcept>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "text/console.h"
#include "text/run_ended.h"

namespace keldrim {
namespace {

// Each way the console reads an answer, as a test drives it.
struct ConsoleRead {
    const char* name;
    std::function<void(Console&)> read;
};

std::vector<ConsoleRead> everyKindOfRead()
{
    return {
        {"plain read",
         [](Console& c) {
             std::int32_t n = 0;
             c.read({&n}, {"the test values"});
         }},
        {"guarded read",
         [](Console& c) {
             float x = 0.0f;
             (void)c.readGuarded({&x});
         }},
        {"one-letter answer", [](Console& c) { (void)c.readAnswer({"the test answer"}); }},
    };
}

// Output that reaches `delivered` only when it is flushed (or when its large
// buffer fills, which the tests never do), like a terminal behind a buffer.
class HeldOutput : public std::streambuf {
public:
    HeldOutput() { setp(buffer_, buffer_ + sizeof buffer_); }

    const std::string& delivered() const { return delivered_; }

protected:
    int sync() override
    {
        delivered_.append(pbase(), pptr());
        setp(buffer_, buffer_ + sizeof buffer_);
        return 0;
    }

    int_type overflow(int_type c) override
    {
        sync();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }

private:
    char buffer_[1 << 16];
    std::string delivered_;
};

// Keyboard input handed out one line at a time; each time the program asks
// for more, notes what the screen showed at that moment.
class WatchedInput : public std::streambuf {
public:
    WatchedInput(std::vector<std::string> lines, const HeldOutput& screen)
        : lines_(std::move(lines)), screen_(screen)
    {
    }

    // What the screen showed each time the program waited for input.
    const std::vector<std::string>& shownAtEachWait() const { return shown_; }

protected:
    int_type underflow() override
    {
        if (gptr() != nullptr && gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        shown_.push_back(screen_.delivered());
        if (next_ == lines_.size()) {
            return traits_type::eof();
        }
        current_ = lines_[next_++];
        setg(current_.data(), current_.data(), current_.data() + current_.size());
        return traits_type::to_int_type(*gptr());
    }

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
    std::string current_;
    const HeldOutput& screen_;
    std::vector<std::string> shown_;
};

std::optional<std::string> runEndedBy(const std::function<void()>& action)
{
    try {
        action();
    } catch (const RunEnded& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

TEST(ConsoleTest, PrintsLayoutsAndFreeFormLines)
{
    std::istringstream in;
    std::ostringstream out;
    Console console(in, out);
    console.print(RecordLayout("(/'   MATERIAL',I3)"), {std::int32_t{2}});
    console.printFree({std::string_view("  ")});
    console.printFree({std::int32_t{2}, 1.0f});
    console.write("AS IT STANDS\r\n");
    EXPECT_EQ(out.str(),
              "\r\n   MATERIAL  2\r\n"
              "   \r\n"
              "           2   1.000000    \r\n"
              "AS IT STANDS\r\n");
}

TEST(ConsoleTest, EverythingPrintedIsOnTheScreenBeforeEachRead)
{
    const std::vector<ConsoleRead> cases = everyKindOfRead();
    {
        // The stand-in screen shows only what was flushed.
        HeldOutput screen;
        std::ostream out(&screen);
        out << "held";
        ASSERT_EQ(screen.delivered(), "");
        out.flush();
        ASSERT_EQ(screen.delivered(), "held");
    }
    for (const ConsoleRead& c : cases) {
        SCOPED_TRACE(c.name);
        HeldOutput screen;
        WatchedInput keyboard({"1\n"}, screen);
        std::istream in(&keyboard);
        std::ostream out(&screen);
        Console console(in, out);
        console.print(RecordLayout("(//'   HOW MANY MATERIALS?')"));
        console.printFree({std::string_view("(1 TO 5)")});
        c.read(console);
        ASSERT_FALSE(keyboard.shownAtEachWait().empty());
        EXPECT_EQ(keyboard.shownAtEachWait().front(),
                  "\r\n\r\n   HOW MANY MATERIALS?\r\n (1 TO 5)\r\n");
    }
}

TEST(ConsoleTest, PausePromptIsOnTheScreenBeforeTheWait)
{
    HeldOutput screen;
    WatchedInput keyboard({"\n"}, screen);
    std::istream in(&keyboard);
    std::ostream out(&screen);
    Console console(in, out);
    console.print(RecordLayout("('   END OF RUN')"));
    console.pause();
    ASSERT_FALSE(keyboard.shownAtEachWait().empty());
    const std::string shown = keyboard.shownAtEachWait().front();
    const std::string before = "   END OF RUN\r\n";
    ASSERT_EQ(shown.substr(0, before.size()), before);
    const std::string prompt = shown.substr(before.size());
    // One line, ended by CR LF.
    ASSERT_GE(prompt.size(), 3u);
    EXPECT_EQ(prompt.find("\r\n"), prompt.size() - 2);
    EXPECT_EQ(prompt.find('\n'), prompt.size() - 1);
}

TEST(ConsoleTest, AQuestionAndItsAnswerOneAfterTheOther)
{
    HeldOutput screen;
    WatchedInput keyboard({"2\r\n", "Y\r\n"}, screen);
    std::istream in(&keyboard);
    std::ostream out(&screen);
    Console console(in, out);
    std::int32_t count = 0;
    console.print(RecordLayout("('   NUMBER OF MATERIALS?')"));
    console.read({&count}, {"the test values"});
    console.print(RecordLayout("('   IS THIS CORRECT? (Y/N)')"));
    const char answer = console.readAnswer({"the test answer"});
    EXPECT_EQ(count, 2);
    EXPECT_EQ(answer, 'Y');
    ASSERT_GE(keyboard.shownAtEachWait().size(), 2u);
    EXPECT_EQ(keyboard.shownAtEachWait()[0], "   NUMBER OF MATERIALS?\r\n");
    EXPECT_EQ(keyboard.shownAtEachWait()[1],
              "   NUMBER OF MATERIALS?\r\n   IS THIS CORRECT? (Y/N)\r\n");
}

TEST(ConsoleTest, PlainReadEndsTheRunSayingWhatWasAskedAndWhatWasRead)
{
    struct Case {
        const char* name;
        const char* input;
        const char* message;
    };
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
        std::istringstream in(c.input);
        std::ostringstream out;
        Console console(in, out);
        std::int32_t a = 0;
        std::int32_t b = 0;
        EXPECT_EQ(runEndedBy([&] { console.read({&a, &b}, {"A and B of ply", 7}); }), c.message);
    }
}

TEST(ConsoleTest, PlainReadOfARealOrALetterNamesTheQuestionWithoutANumber)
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
    const auto readLetter = [](Console& c) { (void)c.readAnswer({"the answer to GO? (Y/N)"}); };
    const Case cases[] = {
        {"a unit after the number", "181GPa\n", readReal,
         "\"181GPa\" is not a number (the plate length a)"},
        {"a real that overflows", "1e39\n", readReal, "\"1e39\" is not a number (the plate length a)"},
        {"end of input at a real", "", readReal,
         "the input ended while waiting for the plate length a"},
        {"end of input at a letter", "", readLetter,
         "the input ended while waiting for the answer to GO? (Y/N)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        Console console(in, out);
        EXPECT_EQ(runEndedBy([&] { c.read(console); }), c.message);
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
    const Case cases[] = {
        {"LF", "3 2.5\n", 3, 2.5f},
        {"CR LF", "3,2.5\r\n", 3, 2.5f},
        {"CR LF after the last value", "3\r\n2.5\r\n", 3, 2.5f},
        {"no line end at all", "3 2.5", 3, 2.5f},
        {"blank lines first", "\r\n\n  \r\n-3\t-2.5E1\r\n", -3, -25.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        Console console(in, out);
        std::int32_t a = 0;
        float b = 0.0f;
        ASSERT_FALSE(runEndedBy([&] { console.read({&a, &b}, {"the test values"}); }));
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
}

TEST(ConsoleTest, GuardedReadReportsItsOutcome)
{
    struct Case {
        const char* name;
        const char* input;
        ReadOutcome outcome;
        float a;
        float b;
    };
    using enum ReadOutcome;
    const Case cases[] = {
        {"done", "1.5,2\r\n", Done, 1.5f, 2.0f},
        {"done over two lines", "1.5\r\n2\r\n", Done, 1.5f, 2.0f},
        {"end of input", "", EndOfInput, -1.0f, -2.0f},
        {"end of input after one value", "1.5\r\n", EndOfInput, 1.5f, -2.0f},
        {"error", "x\r\n", Error, -1.0f, -2.0f},
        {"error after one value", "1.5 x\r\n", Error, 1.5f, -2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.input);
        std::ostringstream out;
        Console console(in, out);
        float a = -1.0f;
        float b = -2.0f;
        EXPECT_EQ(console.readGuarded({&a, &b}), c.outcome);
        EXPECT_EQ(a, c.a);
        EXPECT_EQ(b, c.b);
    }
}

TEST(ConsoleTest, ReadsAfterAGuardedFailureGoOnWithTheNextLine)
{
    std::istringstream in("x\r\n4\r\n");
    std::ostringstream out;
    Console console(in, out);
    std::int32_t n = 0;
    EXPECT_EQ(console.readGuarded({&n}), ReadOutcome::Error);
    EXPECT_EQ(console.readGuarded({&n}), ReadOutcome::Done);
    EXPECT_EQ(n, 4);
}

TEST(ConsoleTest, OneLetterAnswer)
{
    struct Case {
        const char* input;
        char letter;
    };
    const Case cases[] = {
        {"yes\n", 'y'}, {"Y\r\n", 'Y'}, {"n\n", 'n'}, {"\n", ' '},
        {"\r\n", ' '},  {"N", 'N'},     {" y\n", ' '},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.input)));
        std::istringstream in(c.input);
        std::ostringstream out;
        Console console(in, out);
        char letter = '?';
        ASSERT_FALSE(runEndedBy([&] { letter = console.readAnswer({"the test answer"}); }));
        EXPECT_EQ(letter, c.letter);
    }
}

TEST(ConsoleTest, OneLetterAnswerEndsTheRunAtTheEndOfInput)
{
    std::istringstream in("");
    std::ostringstream out;
    Console console(in, out);
    EXPECT_TRUE(runEndedBy([&] { (void)console.readAnswer({"the test answer"}); }));
}

TEST(ConsoleTest, AnswerLineIsUsedUpWhole)
{
    std::istringstream in("yes 12\r\n5\r\n");
    std::ostringstream out;
    Console console(in, out);
    std::int32_t n = 0;
    EXPECT_EQ(console.readAnswer({"the test answer"}), 'y');
    console.read({&n}, {"the test values"});
    EXPECT_EQ(n, 5);
}

TEST(ConsoleTest, PauseEndsNormallyAtTheEndOfInput)
{
    std::istringstream in("");
    std::ostringstream out;
    Console console(in, out);
    EXPECT_NO_THROW(console.pause());
    const std::string shown = out.str();
    ASSERT_GE(shown.size(), 3u);
    EXPECT_EQ(shown.find("\r\n"), shown.size() - 2) << "not exactly one line";
    EXPECT_EQ(shown.find('\n'), shown.size() - 1);
}

TEST(ConsoleTest, PauseTakesExactlyOneLineAndIgnoresIt)
{
    std::istringstream in("12 and more\r\n5\r\n");
    std::ostringstream out;
    Console console(in, out);
    console.pause();
    std::int32_t n = 0;
    console.read({&n}, {"the test values"});
    EXPECT_EQ(n, 5);
}

// A screen that holds a few lines and then takes nothing more, like
// standard output on a full device.
class FullScreen : public std::streambuf {
public:
    FullScreen() { setp(held_, held_ + sizeof held_); }

protected:
    int_type overflow(int_type) override
    {
        errno = ENOSPC;
        return traits_type::eof();
    }
    int sync() override
    {
        errno = ENOSPC;
        return pbase() == pptr() ? 0 : -1;
    }

private:
    char held_[64];
};

// A keyboard whose reads fail, as they do when standard input is a directory:
// the stream's buffer throws, and the stream marks itself bad.
class FailingKeyboard : public std::streambuf {
protected:
    int_type underflow() override
    {
        errno = EISDIR;
        throw std::ios_base::failure("read error");
    }
};

TEST(ConsoleTest, OutputThatCannotBeWrittenEndsTheRunAtTheNextWriteOrFlush)
{
    struct Case {
        const char* name;
        std::function<void(Console&)> action;
    };
    const Case cases[] = {
        {"lines beyond what the screen holds",
         [](Console& c) {
             for (int i = 0; i < 10; ++i) c.write("A LINE OF TWENTY    \r\n");
         }},
        {"a layout beyond what the screen holds",
         [](Console& c) { c.print(RecordLayout("(/'Q',70X,'Q')")); }},
        {"a line, then the flush before a read",
         [](Console& c) {
             c.write("QUESTION\r\n");
             std::int32_t n = 0;
             c.read({&n}, {"n"});
         }},
        {"a line, then the flush at the end",
         [](Console& c) {
             c.write("LAST\r\n");
             c.flush();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FullScreen screen;
        std::ostream out(&screen);
        std::istringstream in("1\n");
        Console console(in, out);
        EXPECT_EQ(runEndedBy([&] { c.action(console); }),
                  "standard output could not be written: No space left on device");
        console.flushAfterFailure();  // after a failure it stays quiet
    }
}

TEST(ConsoleTest, InputThatCannotBeReadIsNotTakenForItsEnd)
{
    std::vector<ConsoleRead> cases = everyKindOfRead();
    cases.push_back({"the pause", [](Console& c) { c.pause(); }});
    for (const ConsoleRead& c : cases) {
        SCOPED_TRACE(c.name);
        FailingKeyboard keyboard;
        std::istream in(&keyboard);
        std::ostringstream out;
        Console console(in, out);
        EXPECT_EQ(runEndedBy([&] { c.read(console); }),
                  "standard input could not be read: Is a directory");
    }
}


// --- the console on file descriptors, as the program runs it -----------------

// A pipe with `text` in it and its writing end closed: a keyboard whose input
// ends after the text.
class TypedAhead {
public:
    explicit TypedAhead(const std::string& text)
    {
        int ends[2];
        if (::pipe(ends) != 0) {
            throw std::runtime_error("no pipe");
        }
        read_ = ends[0];
        // Written by a thread of its own: the text may be more than a pipe holds.
        writer_ = std::thread([fd = ends[1], text] {
            std::size_t done = 0;
            while (done < text.size()) {
                const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
                if (n <= 0) {
                    break;
                }
                done += static_cast<std::size_t>(n);
            }
            ::close(fd);
        });
    }
    ~TypedAhead()
    {
        writer_.join();
        ::close(read_);
    }
    TypedAhead(const TypedAhead&) = delete;
    TypedAhead& operator=(const TypedAhead&) = delete;
    int fd() const { return read_; }

private:
    int read_ = -1;
    std::thread writer_;
};

// A pipe that collects what is written to it; text() reads what has arrived.
class Screen {
public:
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

TEST(DescriptorConsoleTest, ReadsEveryLineHowEverTheInputArrives)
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
        TypedAhead keyboard(c.input);
        Screen screen;
        Console console(keyboard.fd(), screen.fd());
        std::vector<std::int32_t> got;
        std::int32_t n = 0;
        while (console.readGuarded({&n}) == ReadOutcome::Done) {
            got.push_back(n);
        }
        EXPECT_EQ(got, c.values);
    }
}

TEST(DescriptorConsoleTest, EverythingPrintedIsOnTheScreenBeforeEachReadAndAtTheFlush)
{
    TypedAhead keyboard("5\nY\n\n");
    Screen screen;
    Console console(keyboard.fd(), screen.fd());
    console.print(RecordLayout("('   HOW MANY?')"));
    std::int32_t n = 0;
    console.read({&n}, {"the count"});
    EXPECT_EQ(n, 5);
    EXPECT_EQ(screen.text(), "   HOW MANY?\r\n");
    console.printFree({"SURE?"});
    EXPECT_EQ(console.readAnswer({"the answer"}), 'Y');
    EXPECT_EQ(screen.text(), "   HOW MANY?\r\n SURE?\r\n");
    console.pause();
    EXPECT_EQ(screen.text(), "   HOW MANY?\r\n SURE?\r\n   PRESS ENTER TO CONTINUE\r\n");
    console.write("LAST\r\n");
    console.flush();
    EXPECT_EQ(screen.text(), "   HOW MANY?\r\n SURE?\r\n   PRESS ENTER TO CONTINUE\r\nLAST\r\n");
}

TEST(DescriptorConsoleTest, FailuresEndTheRunWithTheSystemsReason)
{
    {
        SCOPED_TRACE("output on a full device, at the flush");
        TypedAhead keyboard("");
        const int full = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        Console console(keyboard.fd(), full);
        console.write("LAST\r\n");
        EXPECT_EQ(runEndedBy([&] { console.flush(); }),
                  "standard output could not be written: No space left on device");
        console.flushAfterFailure();  // after a failure it stays quiet
        ::close(full);
    }
    {
        SCOPED_TRACE("output on a full device, once more than a buffer is written");
        TypedAhead keyboard("");
        const int full = ::open("/dev/full", O_WRONLY);
        ASSERT_GE(full, 0);
        Console console(keyboard.fd(), full);
        EXPECT_EQ(runEndedBy([&] {
                      for (int i = 0; i < 1000; ++i) console.write("A LINE OF TWENTY    \r\n");
                  }),
                  "standard output could not be written: No space left on device");
        ::close(full);
    }
    {
        SCOPED_TRACE("input that is a directory");
        const int directory = ::open(".", O_RDONLY | O_DIRECTORY);
        ASSERT_GE(directory, 0);
        Screen screen;
        Console console(directory, screen.fd());
        std::int32_t n = 0;
        EXPECT_EQ(runEndedBy([&] { console.read({&n}, {"n"}); }),
                  "standard input could not be read: Is a directory");
        ::close(directory);
    }
}

}  // namespace
}  // namespace keldrim
