#include "text/layout.h"

#include <cctype>
#include <stdexcept>

#include "text/fields.h"

namespace keldrim {
namespace {

[[noreturn]] void malformed(std::string_view notation, std::size_t pos)
{
    throw std::invalid_argument("malformed record layout at column " + std::to_string(pos + 1) +
                                ": " + std::string(notation));
}

bool isDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Reads an unsigned number at pos; -1 when there is none.
int readNumber(std::string_view s, std::size_t& pos)
{
    if (pos >= s.size() || !isDigit(s[pos])) {
        return -1;
    }
    int n = 0;
    while (pos < s.size() && isDigit(s[pos])) {
        n = n * 10 + (s[pos] - '0');
        if (n > 10000) {
            malformed(s, pos);
        }
        ++pos;
    }
    return n;
}

// The text of a quoted string that begins at pos ('' stands for one
// apostrophe); pos is left after the closing apostrophe.
std::string readQuoted(std::string_view s, std::size_t& pos)
{
    std::string text;
    ++pos;
    while (true) {
        if (pos >= s.size()) {
            malformed(s, pos);
        }
        if (s[pos] == '\'') {
            if (pos + 1 < s.size() && s[pos + 1] == '\'') {
                text.push_back('\'');
                pos += 2;
                continue;
            }
            ++pos;
            return text;
        }
        text.push_back(s[pos++]);
    }
}

struct FieldSize {
    int width;
    int decimals;
};

// The width (and, for F and E, the decimals) of the data code whose letter is
// at pos; pos is left after the code. A without a width is one column wide.
FieldSize readFieldSize(std::string_view s, std::size_t& pos)
{
    const char c = s[pos++];
    int width = readNumber(s, pos);
    int decimals = 0;
    if (c == 'F' || c == 'E') {
        if (width < 1 || pos >= s.size() || s[pos] != '.') {
            malformed(s, pos);
        }
        ++pos;
        decimals = readNumber(s, pos);
        if (decimals < 0 || (c == 'E' && decimals < 1)) {
            malformed(s, pos);
        }
    } else if (c == 'A' && width < 0) {
        width = 1;
    }
    if (width < 1) {
        malformed(s, pos);
    }
    return {width, decimals};
}

}  // namespace

RecordLayout::RecordLayout(std::string_view notation)
{
    std::size_t pos = 0;
    while (pos < notation.size() && notation[pos] == ' ') {
        ++pos;
    }
    if (pos >= notation.size() || notation[pos] != '(') {
        malformed(notation, pos);
    }
    pos = parseList(notation, pos + 1, codes_);
    while (pos < notation.size() && notation[pos] == ' ') {
        ++pos;
    }
    if (pos != notation.size()) {
        malformed(notation, pos);
    }
}

std::size_t RecordLayout::parseList(std::string_view s, std::size_t pos, std::vector<Code>& out)
{
    using Kind = Code::Kind;
    while (true) {
        if (pos >= s.size()) {
            malformed(s, pos);
        }
        const char c = s[pos];
        if (c == ' ' || c == ',') {
            ++pos;
        } else if (c == ')') {
            return pos + 1;
        } else if (c == '\'') {
            out.push_back({Kind::Text, readQuoted(s, pos)});
        } else if (c == '/') {
            out.push_back({Kind::NewLine, {}});
            ++pos;
        } else if (c == '(' || isDigit(c)) {
            const int repeat = c == '(' ? 1 : readNumber(s, pos);
            if (pos >= s.size()) {
                malformed(s, pos);
            }
            if (s[pos] == 'X') {
                out.push_back({Kind::Blanks, {}, repeat});
                ++pos;
            } else if (s[pos] == '/') {
                for (int i = 0; i < repeat; ++i) {
                    out.push_back({Kind::NewLine, {}});
                }
                ++pos;
            } else if (s[pos] == '(') {
                std::vector<Code> group;
                pos = parseList(s, pos + 1, group);
                for (int i = 0; i < repeat; ++i) {
                    out.insert(out.end(), group.begin(), group.end());
                }
            } else {
                malformed(s, pos);
            }
        } else if (c == 'I' || c == 'F' || c == 'E' || c == 'A') {
            const FieldSize size = readFieldSize(s, pos);
            const Kind kind = c == 'I'   ? Kind::Integer
                              : c == 'F' ? Kind::Fixed
                              : c == 'E' ? Kind::Exponent
                                         : Kind::Alpha;
            out.push_back({kind, {}, size.width, size.decimals});
        } else {
            malformed(s, pos);
        }
    }
}

namespace {

float asReal(const FieldValue& v)
{
    if (const float* f = std::get_if<float>(&v)) {
        return *f;
    }
    if (const std::int32_t* i = std::get_if<std::int32_t>(&v)) {
        return static_cast<float>(*i);
    }
    return static_cast<float>(std::get<char>(v));
}

std::int32_t asInteger(const FieldValue& v)
{
    if (const std::int32_t* i = std::get_if<std::int32_t>(&v)) {
        return *i;
    }
    if (const char* c = std::get_if<char>(&v)) {
        return *c;
    }
    return static_cast<std::int32_t>(std::get<float>(v));
}

}  // namespace

std::string RecordLayout::format(std::span<const FieldValue> values) const
{
    using Kind = Code::Kind;
    std::string out;
    std::string line;
    int pendingBlanks = 0;  // an nX is written only when something follows it on the line
    std::size_t next = 0;

    auto append = [&](std::string_view text) {
        line.append(static_cast<std::size_t>(pendingBlanks), ' ');
        pendingBlanks = 0;
        line.append(text);
    };
    auto endLine = [&] {
        out.append(line).append(kLineEnd);
        line.clear();
        pendingBlanks = 0;
    };

    for (const Code& code : codes_) {
        switch (code.kind) {
        case Kind::Text:
            append(code.text);
            continue;
        case Kind::Blanks:
            pendingBlanks += code.count;
            continue;
        case Kind::NewLine:
            endLine();
            continue;
        default:
            break;
        }
        if (next == values.size()) {
            break;  // no value left: output stops at this code
        }
        const FieldValue& v = values[next++];
        switch (code.kind) {
        case Kind::Integer:
            append(formatInteger(code.count, asInteger(v)));
            break;
        case Kind::Fixed:
            append(formatFixed(code.count, code.decimals, asReal(v)));
            break;
        case Kind::Exponent:
            append(formatExponent(code.count, code.decimals, asReal(v)));
            break;
        default:
            append(formatAlpha(code.count, std::holds_alternative<char>(v) ? std::get<char>(v) : '?'));
            break;
        }
    }
    endLine();
    return out;
}

}  // namespace keldrim
