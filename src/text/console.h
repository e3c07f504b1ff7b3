// The console: questions and report blocks written line by line, answers read
// line by line. Everything written is flushed before each read, so a person at
// a terminal always sees the question before the program waits.
#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string_view>

#include "text/free_form.h"
#include "text/layout.h"
#include "text/line_sink.h"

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
    // Plain read: the end of input or an unreadable value ends the run.
    void read(std::initializer_list<ReadTarget> targets);
    // Plain one-letter answer, layout (A1).
    char readAnswer();

    // Waits for the user to press Enter; the end of input ends the wait too.
    void pause();

    void flush();

private:
    class Keyboard : public LineSource {
    public:
        explicit Keyboard(std::istream& in) : in_(in) {}
        std::optional<std::string> nextLine() override;

    private:
        std::istream& in_;
    };

    Keyboard keyboard_;
    std::ostream& out_;
};

}  // namespace keldrim
