// Record layouts: the fixed-column notation every message, table row and file
// line of the program is written in.
//
//   'text'   the characters between the apostrophes ('' stands for one apostrophe)
//   nX       n blanks
//   /        end the current line and begin a new one
//   Iw       an integer right-justified in w columns
//   Fw.d     a real in fixed-point form with d decimals in w columns
//   Ew.d     a real in the form 0.ddddE+ee with d digits in w columns
//   Aw       one character in w columns
//   n( )     the codes inside, n times over
//
// One statement (a layout with its values) begins a new line and its end ends
// the current line. Output stops at the first data code for which no value is
// left; a layout with no values is written whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace keldrim {

// A value for a data code: I takes an integer, F and E a real, A a character.
using FieldValue = std::variant<std::int32_t, float, char>;

inline constexpr std::string_view kLineEnd = "\r\n";

namespace layout_detail {

// A malformed layout is a fault of the program: throws std::invalid_argument,
// and where a layout is checked as it is compiled, that does not compile.
[[noreturn]] void malformed(std::string_view notation, std::size_t pos);

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Reads an unsigned number at pos; -1 when there is none.
constexpr int readNumber(std::string_view s, std::size_t& pos)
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

// Receives the codes of a layout and does nothing with them: reading a layout
// with it only checks the notation.
struct CheckOnly {
    constexpr void text(std::string_view) {}
    constexpr void blanks(int) {}
    constexpr void newLine() {}
    constexpr void field(char, int, int) {}
    constexpr bool stopped() const { return false; }
};

// Reads the codes of a list up to its closing parenthesis and hands them to
// `codes` in order, a group's codes as many times as it is repeated, until
// `codes` has stopped: a text as one or more pieces, blanks, line ends and
// data fields (letter, width, decimals). Returns the position after the
// parenthesis (meaningless once `codes` has stopped).
template <typename Codes>
constexpr std::size_t readList(std::string_view s, std::size_t pos, Codes& codes)
{
    while (!codes.stopped()) {
        if (pos >= s.size()) {
            malformed(s, pos);
        }
        const char c = s[pos];
        if (c == ' ' || c == ',') {
            ++pos;
        } else if (c == ')') {
            return pos + 1;
        } else if (c == '\'') {
            // The text up to the closing apostrophe; each '' in it stands for
            // one apostrophe and is handed on as the end of one piece of text.
            std::size_t start = ++pos;
            while (true) {
                while (pos < s.size() && s[pos] != '\'') {
                    ++pos;
                }
                if (pos == s.size()) {
                    malformed(s, pos);
                }
                if (pos + 1 < s.size() && s[pos + 1] == '\'') {
                    codes.text(s.substr(start, pos + 1 - start));
                    pos += 2;
                    start = pos;
                    continue;
                }
                break;
            }
            codes.text(s.substr(start, pos - start));
            ++pos;
        } else if (c == '/') {
            codes.newLine();
            ++pos;
        } else if (c == '(' || isDigit(c)) {
            const int repeat = c == '(' ? 1 : readNumber(s, pos);
            if (pos >= s.size()) {
                malformed(s, pos);
            }
            if (s[pos] == 'X') {
                codes.blanks(repeat);
                ++pos;
            } else if (s[pos] == '/') {
                for (int i = 0; i < repeat; ++i) {
                    codes.newLine();
                }
                ++pos;
            } else if (s[pos] == '(') {
                // The group is checked once and then read as many times as
                // it is repeated.
                const std::size_t start = pos + 1;
                CheckOnly check;
                pos = readList(s, start, check);
                if constexpr (!std::is_same_v<Codes, CheckOnly>) {
                    for (int i = 0; i < repeat && !codes.stopped(); ++i) {
                        (void)readList(s, start, codes);
                    }
                }
            } else {
                malformed(s, pos);
            }
        } else if (c == 'I' || c == 'F' || c == 'E' || c == 'A') {
            ++pos;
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
            codes.field(c, width, decimals);
        } else {
            malformed(s, pos);
        }
    }
    return pos;
}

// Reads a whole layout: blanks, the list in parentheses, blanks.
template <typename Codes>
constexpr void readLayout(std::string_view notation, Codes& codes)
{
    std::size_t pos = 0;
    while (pos < notation.size() && notation[pos] == ' ') {
        ++pos;
    }
    if (pos >= notation.size() || notation[pos] != '(') {
        malformed(notation, pos);
    }
    pos = readList(notation, pos + 1, codes);
    if (codes.stopped()) {
        return;
    }
    while (pos < notation.size() && notation[pos] == ' ') {
        ++pos;
    }
    if (pos != notation.size()) {
        malformed(notation, pos);
    }
}

// Checks a notation: throws std::invalid_argument where it is malformed.
constexpr void check(std::string_view notation)
{
    CheckOnly codes;
    readLayout(notation, codes);
}

}  // namespace layout_detail

// The lines of one statement of the layout `notation`, each ended by CR LF,
// appended to `out`.
void appendLayout(std::string& out, std::string_view notation, std::span<const FieldValue> values);

// A layout of the program: made from a string literal (or a constant array)
// and checked as the program is compiled, so that a malformed layout does not
// compile. It refers to the characters, which are constants. Layouts are
// declared constinit: some compilers (Clang 14) check a consteval
// constructor's call at namespace scope only where the initialisation must
// be constant.
class RecordLayout {
public:
    template <std::size_t N>
    consteval explicit RecordLayout(const char (&notation)[N]) : notation_(notation, N - 1)
    {
        layout_detail::check(notation_);
    }

    void appendTo(std::string& out, std::span<const FieldValue> values) const
    {
        appendLayout(out, notation_, values);
    }

private:
    std::string_view notation_;
};

// A layout put together from pieces, string literals, when the program is
// compiled: its text is a constant like a single literal.
template <std::size_t N>
struct JoinedLayout {
    char text[N];
};

template <std::size_t... N>
consteval JoinedLayout<(N + ...) - sizeof...(N) + 1> joinLayout(const char (&... pieces)[N])
{
    JoinedLayout<(N + ...) - sizeof...(N) + 1> joined{};
    std::size_t at = 0;
    const auto append = [&](const char* piece, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) {
            joined.text[at++] = piece[i];
        }
    };
    (append(pieces, N - 1), ...);
    joined.text[at] = '\0';
    return joined;
}

}  // namespace keldrim
