#include "text/console.h"

#include <istream>
#include <ostream>
#include <string>
#include <utility>

#include "text/run_ended.h"

namespace keldrim {

namespace {

constexpr std::string_view kPausePrompt = "   PRESS ENTER TO CONTINUE";

void endRunOn(ReadOutcome outcome)
{
    if (outcome == ReadOutcome::EndOfInput) {
        throw RunEnded("the input ended before the answer was complete");
    }
    if (outcome == ReadOutcome::Error) {
        throw RunEnded("an answer could not be read as the number asked for");
    }
}

}  // namespace

std::optional<std::string> Console::Keyboard::nextLine()
{
    std::string line;
    // A last line without a line end is still a line.
    if (!std::getline(in_, line) && line.empty()) {
        return std::nullopt;
    }
    return withoutCarriageReturn(std::move(line));
}

Console::Console(std::istream& in, std::ostream& out) : keyboard_(in), out_(out) {}

void Console::write(std::string_view lines)
{
    out_.write(lines.data(), static_cast<std::streamsize>(lines.size()));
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
    out_.flush();
}

ReadOutcome Console::readGuarded(std::initializer_list<ReadTarget> targets)
{
    flush();
    return readFreeForm(keyboard_, std::span<const ReadTarget>(targets.begin(), targets.size()));
}

void Console::read(std::initializer_list<ReadTarget> targets)
{
    endRunOn(readGuarded(targets));
}

char Console::readAnswer()
{
    flush();
    char letter = ' ';
    endRunOn(readLetter(keyboard_, letter));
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
