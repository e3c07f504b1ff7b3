// The console: questions and report blocks written line by line, answers read
// line by line. Everything written is flushed before each read, so a person at
// a terminal always sees the question before the program waits. An output
// that cannot be written, or an input that cannot be read (as opposed to one
// that has ended), ends the run.
#pragma once

#include <initializer_list>
#include <cstddef>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "text/free_form.h"
#include "text/layout.h"
#include "text/line_sink.h"
#include "text/run_ended.h"

namespace keldrim {

class Console : public LineSink {
public:
    Console(std::istream& in, std::ostream& out);
    // The console on two file descriptors (standard input and output), read
    // and written by the system's calls through a buffer of its own, so that
    // a run needs no streams.
    Console(int input, int output);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Writes text that already holds whole lines.
    void write(std::string_view lines) override;
    void print(const RecordLayout& layout, std::initializer_list<FieldValue> values = {});
    void printFree(std::initializer_list<FreeItem> items);

    // Guarded read: the caller handles the end of input and unreadable values.
    ReadOutcome readGuarded(std::initializer_list<ReadTarget> targets);
    // Plain read: the end of input or an unreadable value ends the run, with a
    // message that names what was asked for and what was read.
    void read(std::initializer_list<ReadTarget> targets, ReadFor what);
    // Plain one-letter answer, layout (A1).
    char readAnswer(ReadFor what);

    // Waits for the user to press Enter; the end of input ends the wait too.
    void pause();

    // Writes out what is buffered; ends the run when the output fails.
    void flush();
    // The same at the end of a run that has already failed: an output error
    // is not reported again.
    void flushAfterFailure() noexcept;

private:
    class Keyboard : public LineSource {
    public:
        explicit Keyboard(std::istream* in) : in_(in) {}
        std::optional<std::string> nextLine() override;

    private:
        std::istream* in_;
    };
    class DescriptorKeyboard : public LineSource {
    public:
        explicit DescriptorKeyboard(int input) : input_(input) {}
        std::optional<std::string> nextLine() override;

    private:
        int input_;
        std::string buffer_;    // read and not yet handed out from pos_ on
        std::size_t pos_ = 0;
        bool ended_ = false;    // the input has ended
    };

    [[noreturn]] void outputFailed(int error);
    // Writes out what is buffered for the output descriptor; the error
    // number when that fails, else 0.
    int writePending();

    Keyboard keyboard_{nullptr};
    DescriptorKeyboard descriptorKeyboard_{-1};
    LineSource& source_;
    std::ostream* out_ = nullptr;  // the output stream, or else
    int output_ = -1;              // the output descriptor,
    std::string pending_;          // with what is written to it and not yet out
    bool outputBroken_ = false;    // the output descriptor has failed
};

}  // namespace keldrim
