#include "text/console.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
#include <system_error>
#include <utility>

#include "text/run_ended.h"

namespace keldrim {

namespace {

constexpr std::string_view kPausePrompt = "   PRESS ENTER TO CONTINUE";

std::string withReason(std::string_view what, int error)
{
    std::string message(what);
    if (error != 0) {
        message += ": ";
        message += std::strerror(error);
    }
    return message;
}

}  // namespace

// Makes the input stream pass on what goes wrong while it reads (a read
// error, memory exhausted by an endless line) instead of only marking itself
// bad, for as long as a line is being read.
class ErrorsPassedOn {
public:
    explicit ErrorsPassedOn(std::istream& in) : in_(in), mask_(in.exceptions())
    {
        in_.exceptions(mask_ | std::ios::badbit);
    }
    ~ErrorsPassedOn()
    {
        try {
            in_.exceptions(mask_);
        } catch (...) {
            // Restoring the mask of a stream that went bad: it stays bad.
        }
    }
    ErrorsPassedOn(const ErrorsPassedOn&) = delete;
    ErrorsPassedOn& operator=(const ErrorsPassedOn&) = delete;

private:
    std::istream& in_;
    std::ios::iostate mask_;
};

std::optional<std::string> Console::Keyboard::nextLine()
{
    std::string line;
    errno = 0;
    try {
        const ErrorsPassedOn passed(in_);
        // A last line without a line end is still a line.
        if (!std::getline(in_, line) && line.empty()) {
            return std::nullopt;
        }
    } catch (const std::ios_base::failure& e) {
        const std::error_category& category = e.code().category();
        const bool systemError =
            category == std::system_category() || category == std::generic_category();
        throw RunEnded(
            withReason("standard input could not be read", systemError ? e.code().value() : errno));
    }
    return withoutCarriageReturn(std::move(line));
}

Console::Console(std::istream& in, std::ostream& out) : keyboard_(in), out_(out) {}

void Console::outputFailed(int error)
{
    throw RunEnded(withReason("standard output could not be written", error));
}

void Console::write(std::string_view lines)
{
    errno = 0;
    out_.write(lines.data(), static_cast<std::streamsize>(lines.size()));
    if (!out_) {
        outputFailed(errno);
    }
}

void Console::print(const RecordLayout& layout, std::initializer_list<FieldValue> values)
{
    lines_.clear();
    layout.appendTo(lines_, values);
    write(lines_);
}

void Console::printFree(std::initializer_list<FreeItem> items)
{
    write(formatFreeForm(items));
}

void Console::flush()
{
    errno = 0;
    out_.flush();
    if (!out_) {
        outputFailed(errno);
    }
}

void Console::flushAfterFailure() noexcept
{
    try {
        if (out_) {
            out_.flush();
        }
    } catch (...) {
        // The run has failed already; its own message is what counts.
    }
}

ReadOutcome Console::readGuarded(std::initializer_list<ReadTarget> targets)
{
    flush();
    return readFreeForm(keyboard_, std::span<const ReadTarget>(targets.begin(), targets.size()));
}

void Console::read(std::initializer_list<ReadTarget> targets, ReadFor what)
{
    flush();
    ReadFailure failure;
    const ReadOutcome outcome = readFreeForm(
        keyboard_, std::span<const ReadTarget>(targets.begin(), targets.size()), &failure);
    if (outcome == ReadOutcome::EndOfInput) {
        throw inputEnded(what);
    }
    if (outcome == ReadOutcome::Error) {
        throw unreadableAnswer(failure, what);
    }
}

char Console::readAnswer(ReadFor what)
{
    flush();
    char letter = ' ';
    if (readLetter(keyboard_, letter) == ReadOutcome::EndOfInput) {
        throw inputEnded(what);
    }
    return letter;
}

void Console::pause()
{
    write(kPausePrompt);
    write(kLineEnd);
    flush();
    (void)keyboard_.nextLine();
}

}  // namespace keldrim
