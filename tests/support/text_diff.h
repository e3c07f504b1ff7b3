// Texts made readable in failure messages: line ends, tabs and other control
// bytes shown as escapes, and where two texts first differ.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace keldrim::testing {

// CR, LF and tab as \r, \n and \t; other control and non-ASCII bytes as \xhh.
inline std::string visible(std::string_view text)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r') {
            out += "\\r";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u >= 0x7f) {
            out += "\\x";
            out += kHex[u >> 4];
            out += kHex[u & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

// Lines split after each LF, the LF kept so that a missing line end shows.
inline std::vector<std::string> linesOf(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            lines.emplace_back(text.substr(start));
            break;
        }
        lines.emplace_back(text.substr(start, end + 1 - start));
        start = end + 1;
    }
    return lines;
}

// Empty when equal; otherwise the first differing line, with its number and
// both versions of it.
inline std::string firstDifference(std::string_view expected, std::string_view actual)
{
    if (expected == actual) {
        return {};
    }
    const std::vector<std::string> want = linesOf(expected);
    const std::vector<std::string> got = linesOf(actual);
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) {
        ++i;
    }
    const auto quoted = [i](const std::vector<std::string>& lines) {
        return i < lines.size() ? "\"" + visible(lines[i]) + "\"" : std::string("<end of text>");
    };
    std::ostringstream s;
    s << "first difference at line " << i + 1 << " (expected " << want.size() << " lines, got "
      << got.size() << ")\n";
    s << "  expected: " << quoted(want) << "\n";
    s << "  actual:   " << quoted(got) << "\n";
    return s.str();
}

}  // namespace keldrim::testing
