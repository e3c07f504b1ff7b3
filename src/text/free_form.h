// Free-form values: written without a layout in fixed field sizes, and read
// as a list of values separated by blanks, tabs, commas and line ends.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace keldrim {

// An item of a free-form output statement: an integer (12 columns), a real
// (15 columns, seven significant digits) or a text written as it stands.
using FreeItem = std::variant<std::int32_t, float, std::string_view>;

// The lines of one free-form statement, each ended by CR LF. A text that
// begins a line or follows a number gets one blank in front of it; a value
// that does not fit in what remains of the 80 columns begins a new line.
std::string formatFreeForm(std::span<const FreeItem> items);
inline std::string formatFreeForm(std::initializer_list<FreeItem> items)
{
    return formatFreeForm(std::span<const FreeItem>(items.begin(), items.size()));
}

// A variable that a free-form read fills.
using ReadTarget = std::variant<std::int32_t*, float*>;

// The values a line source delivers, one line at a time; nullopt at the end.
class LineSource {
public:
    virtual ~LineSource() = default;
    virtual std::optional<std::string> nextLine() = 0;
};

// A line as read, less the carriage return of a CR LF line end.
inline std::string withoutCarriageReturn(std::string line)
{
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

enum class ReadOutcome { Done, EndOfInput, Error };

// The value a free-form read could not use, for the message of a plain read.
struct ReadFailure {
    enum class Problem {
        NotAWholeNumber,  // an integer was asked for
        NotANumber,       // a real was asked for
        EmptyValue,       // a comma with no value before it
    };
    Problem problem = Problem::NotANumber;
    std::string text;  // the value as read; for an empty value, the whole line
};

// One free-form read statement: starts on the next unread line, takes further
// lines until every target has a value and discards the rest of the last line
// it used. Targets filled before a failure keep their new values. On an
// error, `failure` (when given) receives what could not be read.
ReadOutcome readFreeForm(LineSource& source, std::span<const ReadTarget> targets,
                         ReadFailure* failure = nullptr);

// One-letter answer, layout (A1): the first character of the next line, a
// blank for an empty line.
ReadOutcome readLetter(LineSource& source, char& letter);

// Token forms of the reader, exposed for their own tests.
std::optional<std::int32_t> parseInteger(std::string_view token);
std::optional<float> parseReal(std::string_view token);

}  // namespace keldrim
