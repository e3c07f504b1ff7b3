// The console: questions and report blocks written line by line, answers read
// line by line. Everything written is flushed before each read, so a person at
// a terminal always sees the question before the program waits. An output
// that cannot be written, or an input that cannot be read (as opposed to one
// that has ended), ends the run.
#pragma once

#include <initializer_list>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/free_form.h"
#include "text/layout.h"
#include "text/line_sink.h"
#include "text/run_ended.h"

namespace keldrim {

// A console's streams (console_streams.cpp): where its lines come from and its
// text goes when it is made from streams. Kept apart, so that a program whose
// console is on file descriptors carries no streams at all.
class ConsoleStreams : public LineSource {
public:
    // Each false when the stream has failed, with the system's error number
    // in `error` where there is one (else 0).
    virtual bool write(std::string_view text, int& error) = 0;
    virtual bool flush(int& error) = 0;
    // Flushes a stream that has not failed; ignores whatever goes wrong.
    virtual void flushQuietly() noexcept = 0;
};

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

    std::unique_ptr<ConsoleStreams> streams_;  // the streams, or else
    DescriptorKeyboard keyboard_{-1};         // the input descriptor,
    int output_ = -1;                         // the output descriptor,
    std::string pending_;                     // with what is written to it and not yet out
    bool outputBroken_ = false;               // the output descriptor has failed
    LineSource& source_;                      // where the answers come from
};

}  // namespace keldrim
