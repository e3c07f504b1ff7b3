#include "text/console.h"

#include <cerrno>
#include <cstring>
#include <istream>
#include <ostream>
#include <string>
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

std::optional<std::string> Console::Keyboard::nextLine()
{
    std::string line;
    errno = 0;
    // A last line without a line end is still a line.
    if (!std::getline(in_, line) && line.empty()) {
        if (in_.bad()) {
            throw RunEnded(withReason("standard input could not be read", errno));
        }
        return std::nullopt;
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
    write(layout.format(values));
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
