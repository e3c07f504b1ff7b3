#include "text/layout.h"

#include <stdexcept>

#include "text/fields.h"

namespace keldrim {

void layout_detail::malformed(std::string_view notation, std::size_t pos)
{
    throw std::invalid_argument("malformed record layout at column " + std::to_string(pos + 1) +
                                ": " + std::string(notation));
}

// Collects the codes of a layout as they are read.
class RecordLayout::CodeList {
public:
    CodeList(std::vector<Code>& codes, std::string_view notation)
        : codes_(codes), notation_(notation)
    {
    }

    void text(std::string_view piece)
    {
        codes_.push_back({Code::Kind::Text, 0, static_cast<std::uint32_t>(piece.size()),
                          static_cast<std::uint32_t>(piece.data() - notation_.data())});
    }
    void blanks(int count) { codes_.push_back({Code::Kind::Blanks, 0, static_cast<std::uint32_t>(count)}); }
    void newLine() { codes_.push_back({Code::Kind::NewLine}); }
    void field(char letter, int width, int decimals)
    {
        const Code::Kind kind = letter == 'I'   ? Code::Kind::Integer
                                : letter == 'F' ? Code::Kind::Fixed
                                : letter == 'E' ? Code::Kind::Exponent
                                                : Code::Kind::Alpha;
        codes_.push_back({kind, static_cast<std::uint16_t>(decimals), static_cast<std::uint32_t>(width)});
    }

    std::size_t mark() const { return codes_.size(); }
    void repeatSince(std::size_t mark, int repeat)
    {
        if (repeat == 0) {
            codes_.resize(mark);
            return;
        }
        const std::size_t end = codes_.size();
        for (int i = 1; i < repeat; ++i) {
            for (std::size_t k = mark; k < end; ++k) {
                codes_.push_back(codes_[k]);
            }
        }
    }

private:
    std::vector<Code>& codes_;
    std::string_view notation_;
};

const std::vector<RecordLayout::Code>& RecordLayout::codes() const
{
    if (!read_) {
        // Read into a list kept from layout to layout, then copied at its
        // size, so that each layout's list is one allocation of its own size.
        static std::vector<Code> scratch;
        scratch.clear();
        CodeList list(scratch, notation());
        layout_detail::readLayout(notation(), list);
        codes_.assign(scratch.begin(), scratch.end());
        read_ = true;
    }
    return codes_;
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
    std::string out;
    out.reserve(160);
    appendTo(out, values);
    return out;
}

void RecordLayout::appendTo(std::string& out, std::span<const FieldValue> values) const
{
    using Kind = Code::Kind;
    const char* const text = notation().data();
    std::uint32_t pendingBlanks = 0;  // an nX is written only when something follows it on the line
    std::size_t next = 0;

    auto blanksBefore = [&] {
        if (pendingBlanks > 0) {
            out.append(pendingBlanks, ' ');
            pendingBlanks = 0;
        }
    };

    for (const Code& code : codes()) {
        switch (code.kind) {
        case Kind::Text:
            blanksBefore();
            out.append(text + code.offset, code.count);
            continue;
        case Kind::Blanks:
            pendingBlanks += code.count;
            continue;
        case Kind::NewLine:
            out.append(kLineEnd);
            pendingBlanks = 0;
            continue;
        default:
            break;
        }
        if (next == values.size()) {
            break;  // no value left: output stops at this code
        }
        const FieldValue& v = values[next++];
        blanksBefore();
        switch (code.kind) {
        case Kind::Integer:
            appendInteger(out, static_cast<int>(code.count), asInteger(v));
            break;
        case Kind::Fixed:
            appendFixed(out, static_cast<int>(code.count), code.decimals, asReal(v));
            break;
        case Kind::Exponent:
            appendExponent(out, static_cast<int>(code.count), code.decimals, asReal(v));
            break;
        default:
            appendAlpha(out, static_cast<int>(code.count), std::holds_alternative<char>(v) ? std::get<char>(v) : '?');
            break;
        }
    }
    out.append(kLineEnd);
}

}  // namespace keldrim
