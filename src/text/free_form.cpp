/*
 * Turns numbers and texts into free-form lines and reads such values back from a line source.
 * readFreeForm pulls lines, cuts them into tokens and hands each token to parseInteger or
 * parseReal by the type of its target. The two parsers take a token whole or refuse it and skip no
 * blanks, so the cutting has to come first. Nothing is kept between calls.
 */
#include "text/free_form.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "text/fields.h"
#include "text/layout.h"

namespace keldrim {

std::string formatFreeForm(std::span<const FreeItem> items)
{
    constexpr std::size_t kLineWidth = 80;
    constexpr int kIntegerWidth = 12;
    std::string out;
    std::string line;
    bool afterNumber = false;
    for (const FreeItem& item : items) {
        std::string field;
        bool isText = false;
        if (const std::int32_t* i = std::get_if<std::int32_t>(&item)) {
            appendInteger(field, kIntegerWidth, *i);
        } else if (const float* f = std::get_if<float>(&item)) {
            appendFreeFormReal(field, *f);
        } else {
            isText = true;
            field = std::get<std::string_view>(item);
        }
        const bool blankInFront = isText && (line.empty() || afterNumber);
        // The blank counts towards the width: after six integers (72 columns) a text of 7
        // characters still fits, one of 8 begins a new line.
        const std::size_t needed = field.size() + (blankInFront ? 1 : 0);
        // An item wider than a line is not split; the test for an empty line keeps a blank line
        // from appearing in front of it.
        if (!line.empty() && line.size() + needed > kLineWidth) {
            out.append(line).append(kLineEnd);
            line.clear();
        }
        // Asked again rather than taken from blankInFront, because the wrap above may have emptied
        // the line: a text that followed another text then needs a blank after all.
        if (isText && (line.empty() || afterNumber)) {
            line.push_back(' ');
        }
        line.append(field);
        afterNumber = !isText;
    }
    out.append(line).append(kLineEnd);
    return out;
}

std::optional<std::int32_t> parseInteger(std::string_view token)
{
    std::size_t pos = 0;
    bool negative = false;
    if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) {
        negative = token[pos] == '-';
        ++pos;
    }
    if (pos == token.size()) {
        return std::nullopt;
    }
    std::int64_t magnitude = 0;
    for (; pos < token.size(); ++pos) {
        const char c = token[pos];
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        magnitude = magnitude * 10 + (c - '0');
        // The limit is 2147483648, one more than the largest int32, so that -2147483648 can be
        // read; without the minus sign it is refused after the loop. Testing at each digit also
        // keeps the 64-bit magnitude from overflowing, however long the token is.
        if (magnitude > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

// The token is checked and copied first, since strtof alone would also take "inf" or hexadecimal,
// needs a terminating null and does not know D as an exponent letter: "1.5D3" goes to it as
// "1.5E3" and gives 1500.
std::optional<float> parseReal(std::string_view token)
{
    // [sign] digits [. digits] [(E|D) [sign] digits], at least one mantissa digit.
    std::string text;
    std::size_t pos = 0;
    const auto copySign = [&] {
        if (pos < token.size() && (token[pos] == '+' || token[pos] == '-')) {
            text.push_back(token[pos++]);
        }
    };
    const auto copyDigits = [&] {
        int count = 0;
        for (; pos < token.size() && token[pos] >= '0' && token[pos] <= '9'; ++count) {
            text.push_back(token[pos++]);
        }
        return count;
    };
    copySign();
    int mantissaDigits = copyDigits();
    if (pos < token.size() && token[pos] == '.') {
        text.push_back(token[pos++]);
        mantissaDigits += copyDigits();
    }
    if (mantissaDigits == 0) {
        return std::nullopt;
    }
    if (pos < token.size()) {
        const char marker = token[pos];
        if (marker != 'E' && marker != 'e' && marker != 'D' && marker != 'd') {
            return std::nullopt;
        }
        text.push_back('E');
        ++pos;
        copySign();
        // An exponent needs a digit and must reach the end of the token: "1E+" and "1E5x" are
        // refused.
        if (copyDigits() == 0 || pos != token.size()) {
            return std::nullopt;
        }
    }
    // strtof rounds straight to the nearest single-precision value; an
    // overflow gives an infinity, which is refused, while an underflow gives
    // the nearest denormal or zero, which is kept.
    const float value = std::strtof(text.c_str(), nullptr);
    if (std::isinf(value)) {
        return std::nullopt;
    }
    return value;
}

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

}  // namespace

ReadOutcome readFreeForm(LineSource& source, std::span<const ReadTarget> targets,
                         ReadFailure* failure)
{
    // The text is copied into the failure, because the views passed in point into a line that is
    // gone once the read returns.
    const auto unreadable = [failure](ReadFailure::Problem problem, std::string_view text) {
        if (failure != nullptr) {
            failure->problem = problem;
            failure->text = text;
        }
        return ReadOutcome::Error;
    };
    std::size_t filled = 0;
    bool commaPending = false;  // a comma since the last value: another one makes an empty value
    // With no targets, no line is taken. commaPending outlives the line, so a comma ending one
    // line and another opening the next also make an empty value.
    while (filled < targets.size()) {
        std::optional<std::string> line = source.nextLine();
        if (!line) {
            return ReadOutcome::EndOfInput;
        }
        const std::string_view text = *line;
        std::size_t pos = 0;
        while (filled < targets.size()) {
            while (pos < text.size() && isBlank(text[pos])) {
                ++pos;
            }
            if (pos == text.size()) {
                break;  // on to the next line
            }
            if (text[pos] == ',') {
                // "1,,2" fails at the second comma, and a comma before the first value fails at
                // once; one after the last value is not looked at.
                if (filled == 0 || commaPending) {
                    return unreadable(ReadFailure::Problem::EmptyValue, text);
                }
                commaPending = true;
                ++pos;
                continue;
            }
            const std::size_t start = pos;
            while (pos < text.size() && !isBlank(text[pos]) && text[pos] != ',') {
                ++pos;
            }
            const std::string_view token = text.substr(start, pos - start);
            const ReadTarget& target = targets[filled];
            if (std::int32_t* const* integer = std::get_if<std::int32_t*>(&target)) {
                const std::optional<std::int32_t> value = parseInteger(token);
                if (!value) {
                    return unreadable(ReadFailure::Problem::NotAWholeNumber, token);
                }
                **integer = *value;
            } else {
                const std::optional<float> value = parseReal(token);
                if (!value) {
                    return unreadable(ReadFailure::Problem::NotANumber, token);
                }
                *std::get<float*>(target) = *value;
            }
            ++filled;
            commaPending = false;
        }
    }
    return ReadOutcome::Done;
}

// At the end of input the letter keeps its old value. Blanks in front are not skipped, so " Y"
// gives a blank.
ReadOutcome readLetter(LineSource& source, char& letter)
{
    std::optional<std::string> line = source.nextLine();
    if (!line) {
        return ReadOutcome::EndOfInput;
    }
    letter = line->empty() ? ' ' : line->front();
    return ReadOutcome::Done;
}

}  // namespace keldrim
