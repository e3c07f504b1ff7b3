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
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace keldrim {

// A value for a data code: I takes an integer, F and E a real, A a character.
using FieldValue = std::variant<std::int32_t, float, char>;

namespace layout_detail {

// A malformed layout is a fault of the program: throws std::invalid_argument.
[[noreturn]] void malformed(std::string_view notation, std::size_t pos);

constexpr bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// What follows reads the characters through data() rather than operator[]
// and makes pieces with the (pointer, length) constructor rather than substr,
// and uses no library search: where GCC tries whether a layout at namespace
// scope can be built as a constant, a library function that asks
// std::is_constant_evaluated() (operator[] does, for its debug check) makes it
// give up and build the layout at start-up instead.

// Reads an unsigned number at pos; -1 when there is none.
constexpr int readNumber(std::string_view s, std::size_t& pos)
{
    if (pos >= s.size() || !isDigit(s.data()[pos])) {
        return -1;
    }
    int n = 0;
    while (pos < s.size() && isDigit(s.data()[pos])) {
        n = n * 10 + (s.data()[pos] - '0');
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
    constexpr int mark() { return 0; }
    constexpr void repeatSince(int, int) {}
};

// Reads the codes of a list up to its closing parenthesis and hands them to
// `codes` in order: a text as one or more pieces, a group's codes once, then
// repeatSince(mark() before the group, repeat count) to make them its whole
// repetition. Returns the position after the parenthesis.
template <typename Codes>
constexpr std::size_t readList(std::string_view s, std::size_t pos, Codes& codes)
{
    while (true) {
        if (pos >= s.size()) {
            malformed(s, pos);
        }
        const char c = s.data()[pos];
        if (c == ' ' || c == ',') {
            ++pos;
        } else if (c == ')') {
            return pos + 1;
        } else if (c == '\'') {
            // The text up to the closing apostrophe; each '' in it stands for
            // one apostrophe and is handed on as the end of one piece of text.
            std::size_t start = ++pos;
            while (true) {
                while (pos < s.size() && s.data()[pos] != '\'') {
                    ++pos;
                }
                if (pos == s.size()) {
                    malformed(s, pos);
                }
                if (pos + 1 < s.size() && s.data()[pos + 1] == '\'') {
                    codes.text(std::string_view(s.data() + start, pos + 1 - start));
                    pos += 2;
                    start = pos;
                    continue;
                }
                break;
            }
            codes.text(std::string_view(s.data() + start, pos - start));
            ++pos;
        } else if (c == '/') {
            codes.newLine();
            ++pos;
        } else if (c == '(' || isDigit(c)) {
            const int repeat = c == '(' ? 1 : readNumber(s, pos);
            if (pos >= s.size()) {
                malformed(s, pos);
            }
            if (s.data()[pos] == 'X') {
                codes.blanks(repeat);
                ++pos;
            } else if (s.data()[pos] == '/') {
                for (int i = 0; i < repeat; ++i) {
                    codes.newLine();
                }
                ++pos;
            } else if (s.data()[pos] == '(') {
                const auto mark = codes.mark();
                pos = readList(s, pos + 1, codes);
                codes.repeatSince(mark, repeat);
            } else {
                malformed(s, pos);
            }
        } else if (c == 'I' || c == 'F' || c == 'E' || c == 'A') {
            ++pos;
            int width = readNumber(s, pos);
            int decimals = 0;
            if (c == 'F' || c == 'E') {
                if (width < 1 || pos >= s.size() || s.data()[pos] != '.') {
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
}

// Reads a whole layout: blanks, the list in parentheses, blanks.
template <typename Codes>
constexpr void readLayout(std::string_view notation, Codes& codes)
{
    std::size_t pos = 0;
    while (pos < notation.size() && notation.data()[pos] == ' ') {
        ++pos;
    }
    if (pos >= notation.size() || notation.data()[pos] != '(') {
        malformed(notation, pos);
    }
    pos = readList(notation, pos + 1, codes);
    while (pos < notation.size() && notation.data()[pos] == ' ') {
        ++pos;
    }
    if (pos != notation.size()) {
        malformed(notation, pos);
    }
}

}  // namespace layout_detail

// A layout is checked when it is made (a malformed one throws
// std::invalid_argument) and read into its codes when it is first used. A
// layout made from a character array, as the program's are made from string
// literals, only refers to the array, which must outlive it: made at
// namespace scope, such a layout is a constant and costs nothing at start-up.
// The first format() of a layout fills it in (through one list shared by all
// layouts), so layouts must not be first used by two threads at once.
class RecordLayout {
public:
    template <std::size_t N>
    constexpr explicit RecordLayout(const char (&notation)[N])
        : literal_(notation, N - 1)
    {
        layout_detail::CheckOnly check;
        layout_detail::readLayout(literal_, check);
    }
    // Any other notation is copied.
    explicit RecordLayout(std::string_view notation)
        : owned_(std::make_shared<const std::string>(notation))
    {
        layout_detail::CheckOnly check;
        layout_detail::readLayout(*owned_, check);
    }

    // The lines of one statement, each ended by CR LF.
    std::string format(std::span<const FieldValue> values) const;
    std::string format(std::initializer_list<FieldValue> values = {}) const
    {
        return format(std::span<const FieldValue>(values.begin(), values.size()));
    }
    // The same lines appended to `out`.
    void appendTo(std::string& out, std::span<const FieldValue> values) const;
    void appendTo(std::string& out, std::initializer_list<FieldValue> values = {}) const
    {
        appendTo(out, std::span<const FieldValue>(values.begin(), values.size()));
    }

private:
    // Twelve bytes a code: a run reads a few thousand of them.
    struct Code {
        enum class Kind : std::uint8_t { Text, Blanks, NewLine, Integer, Fixed, Exponent, Alpha };
        Kind kind;
        std::uint16_t decimals = 0;  // Fixed and Exponent (at most 10000)
        std::uint32_t count = 0;     // Text: its length; Blanks: n; data codes: field width
        std::uint32_t offset = 0;    // Text: where it begins in the notation
    };
    class CodeList;

    std::string_view notation() const { return owned_ ? std::string_view(*owned_) : literal_; }
    const std::vector<Code>& codes() const;

    // No std::string here: a layout made from a literal must be a constant
    // that the compiler can build, and GCC does not build a std::string member
    // as a constant where the initialisation is not required to be one.
    std::string_view literal_;
    std::shared_ptr<const std::string> owned_;
    mutable std::vector<Code> codes_;
    mutable bool read_ = false;
};

inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace keldrim
