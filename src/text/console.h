// The console: questions and report blocks written line by line to standard
// output, answers read line by line from standard input, both file
// descriptors. Everything written is flushed before each read, so a person at
// a terminal always sees the question before the program waits. An output
// that cannot be written, or an input that cannot be read (as opposed to one
// that has ended), ends the run.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "text/free_form.h"
#include "text/line_sink.h"
#include "text/run_ended.h"

namespace keldrim {

class Console : public LineSink, private LineSource {
public:
    Console(int input, int output);
    Console(const Console&) = delete;
    Console& operator=(const Console&) = delete;

    // Writes text that already holds whole lines.
    void write(std::string_view lines) override;

    // The reads of the dialogue. Each names what it asks for, for the message
    // that ends the run: at the end of the input, at an answer line longer
    // than 1 MB, and in a plain read at an unreadable value too.
    //
    // Plain read: every target gets its value, or the run ends.
    void read(std::initializer_list<ReadTarget> targets, ReadFor what);
    // The read of a question that is asked again: false when an answer could
    // not be used (the targets before it keep their new values).
    bool readOrAskAgain(std::initializer_list<ReadTarget> targets, ReadFor what);
    // One-letter answer, layout (A1).
    char readAnswer(ReadFor what);

    // Waits for the user to press Enter; the end of input ends the wait too.
    void pause();

    // Writes out what is buffered; ends the run when the output fails.
    void flush();
    // The same at the end of a run that has already failed: an output error
    // is not reported again.
    void flushAfterFailure() noexcept;

private:
    // The next answer line, less its line end; nullopt at the end of input.
    std::optional<std::string> nextLine() override;
    // Flushes the output, then reads one statement for `what`.
    ReadOutcome readStatement(std::initializer_list<ReadTarget> targets, const ReadFor& what,
                              ReadFailure* failure);
    [[noreturn]] void outputFailed(int error);
    // Writes out what is buffered; the error number when that fails, else 0.
    int writePending();

    int input_;
    std::string buffer_;      // input read and not yet handed out from pos_ on
    std::size_t pos_ = 0;
    bool ended_ = false;      // the input has ended
    ReadFor asking_{"an answer"};  // what the current read asks for
    int output_;
    std::string pending_;     // written and not yet out
    bool outputBroken_ = false;
};

}  // namespace keldrim
