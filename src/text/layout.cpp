/*
 * Writes the lines of one layout statement. readLayout walks the notation and calls the Writer for
 * each code; the Writer takes the values in order and appends to the caller's string. Once a data
 * code finds no value, stopped() ends the walk, and appendLayout still ends the line.
 */
#include "text/layout.h"

#include <stdexcept>

#include "text/fields.h"

namespace keldrim {

void layout_detail::malformed(std::string_view notation, std::size_t pos)
{
    throw std::invalid_argument("malformed record layout at column " + std::to_string(pos + 1) +
                                ": " + std::string(notation));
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
    // Drops the fraction, so 2.9 gives 2 and -2.9 gives -2; the value must lie within the int32
    // range for the conversion to be defined.
    return static_cast<std::int32_t>(std::get<float>(v));
}

// Writes the codes of a layout as they are read, taking the values in order;
// stops at the first data code with no value left.
class Writer {
public:
    Writer(std::string& out, std::span<const FieldValue> values) : out_(out), values_(values) {}

    void text(std::string_view piece)
    {
        // Runs for an empty piece too, so an empty text after 3X still puts the three blanks on
        // the line.
        blanksBefore();
        out_.append(piece);
    }
    void blanks(int count) { pendingBlanks_ += static_cast<std::size_t>(count); }
    void newLine()
    {
        out_.append(kLineEnd);
        pendingBlanks_ = 0;
    }
    void field(char letter, int width, int decimals)
    {
        // Tested before the pending blanks are written: (I4,2X,I4) with one value ends right after
        // the first field, without the two blanks.
        if (next_ == values_.size()) {
            stopped_ = true;
            return;
        }
        const FieldValue& v = values_[next_++];
        blanksBefore();
        switch (letter) {
        case 'I':
            appendInteger(out_, width, asInteger(v));
            break;
        case 'F':
            appendFixed(out_, width, decimals, asReal(v));
            break;
        case 'E':
            appendExponent(out_, width, decimals, asReal(v));
            break;
        default:
            // Only A gets here, as readList hands on no other letters; a value that is not a
            // character shows as '?'.
            appendAlpha(out_, width, std::holds_alternative<char>(v) ? std::get<char>(v) : '?');
            break;
        }
    }
    bool stopped() const { return stopped_; }

private:
    // An nX is written only when something follows it on the line.
    void blanksBefore()
    {
        out_.append(pendingBlanks_, ' ');
        pendingBlanks_ = 0;
    }

    std::string& out_;
    std::span<const FieldValue> values_;
    std::size_t next_ = 0;
    std::size_t pendingBlanks_ = 0;
    bool stopped_ = false;
};

}  // namespace

void appendLayout(std::string& out, std::string_view notation, std::span<const FieldValue> values)
{
    Writer writer(out, values);
    layout_detail::readLayout(notation, writer);
    out.append(kLineEnd);
}

}  // namespace keldrim
