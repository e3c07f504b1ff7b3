#include "text/run_ended.h"

#include "system/system.h"

namespace keldrim {

std::string withSystemReason(std::string_view what, int error)
{
    std::string message(what);
    if (error != 0) {
        message += ": ";
        message += sys::errorText(error);
    }
    return message;
}

namespace {

// At most this many characters of what was read are quoted.
constexpr std::size_t kQuotedLength = 40;

std::string described(const ReadFor& what)
{
    std::string text(what.what);
    if (what.number) {
        text += ' ';
        text += std::to_string(*what.number);
    }
    return text;
}

// What was read, in double quotes, on one line: control characters show as
// '?', and a long text is cut short with "...", before the character that
// the cut would split (a UTF-8 character's bytes after the first are
// 10xxxxxx, and there are at most three of them).
std::string quoted(std::string_view text)
{
    std::size_t cut = text.size();
    if (cut > kQuotedLength) {
        cut = kQuotedLength;
        for (int back = 0; back < 3 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80; ++back) {
            --cut;
        }
    }
    std::string out = "\"";
    for (const char c : text.substr(0, cut)) {
        const unsigned char byte = static_cast<unsigned char>(c);
        out += byte < 0x20 || byte == 0x7f ? '?' : c;
    }
    out += cut < text.size() ? "...\"" : "\"";
    return out;
}

std::string unreadable(const ReadFailure& failure, const ReadFor& what)
{
    std::string message = quoted(failure.text);
    switch (failure.problem) {
    case ReadFailure::Problem::NotAWholeNumber:
        message += " is not a whole number";
        break;
    case ReadFailure::Problem::NotANumber:
        message += " is not a number";
        break;
    case ReadFailure::Problem::EmptyValue:
        message += " has a comma with no value before it";
        break;
    }
    return message + " (" + described(what) + ")";
}

}  // namespace

RunEnded inputEnded(const ReadFor& what)
{
    return RunEnded("the input ended while waiting for " + described(what));
}

RunEnded answerTooLong(std::size_t limit, const ReadFor& what)
{
    return RunEnded("an answer line longer than " + std::to_string(limit) + " bytes (" + described(what) + ")");
}

RunEnded unreadableAnswer(const ReadFailure& failure, const ReadFor& what)
{
    return RunEnded(unreadable(failure, what));
}

RunEnded fileEnded(std::string_view file, const ReadFor& what)
{
    return RunEnded(std::string(file) + ": the file ends before " + described(what));
}

RunEnded unreadableInFile(std::string_view file, const ReadFailure& failure, const ReadFor& what)
{
    return RunEnded(std::string(file) + ": " + unreadable(failure, what));
}

}  // namespace keldrim
