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

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace keldrim {

// A value for a data code: I takes an integer, F and E a real, A a character.
using FieldValue = std::variant<std::int32_t, float, char>;

class RecordLayout {
public:
    // Parses the layout; a malformed layout is a fault of the program and
    // throws std::invalid_argument.
    explicit RecordLayout(std::string_view notation);

    // The lines of one statement, each ended by CR LF.
    std::string format(std::span<const FieldValue> values) const;
    std::string format(std::initializer_list<FieldValue> values = {}) const
    {
        return format(std::span<const FieldValue>(values.begin(), values.size()));
    }


private:
    struct Code {
        enum class Kind { Text, Blanks, NewLine, Integer, Fixed, Exponent, Alpha };
        Kind kind;
        std::string text;  // Text
        int count = 0;     // Blanks: n; data codes: field width
        int decimals = 0;  // Fixed and Exponent
    };

    // Appends the codes of a list up to its closing parenthesis, groups expanded.
    static std::size_t parseList(std::string_view notation, std::size_t pos,
                                 std::vector<Code>& out);

    std::vector<Code> codes_;
};

inline constexpr std::string_view kLineEnd = "\r\n";

}  // namespace keldrim
