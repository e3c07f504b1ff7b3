// The console: questions and report blocks written line by line, answers read
// line by line. Everything written is flushed before each read, so a person at
// a terminal always sees the question before the program waits. An output
// that cannot be written, or an input that cannot be read (as opposed to one
// that has ended), ends the run.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string_view>

#include "text/free_form.h"
#include "text/layout.h"
#include "text/line_sink.h"
#include "text/run_ended.h"

namespace keldrim {

class Console : public LineSink {
public:
    Console(std::istream& in, std::ostream& out);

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
        explicit Keyboard(std::istream& in) : in_(in) {}
        std::optional<std::string> nextLine() override;

    private:
        std::istream& in_;
    };

    [[noreturn]] void outputFailed(int error);

    Keyboard keyboard_;
    std::ostream& out_;
};

}  // namespace keldrim
