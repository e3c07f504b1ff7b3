// A description as JSON: the object the web page draws from.

#include <cmath>
#include <cstdio>
#include <string>

#include "library/exact_arithmetic.h"
#include "keldrim/describe.h"

namespace keldrim {

namespace {

class JsonWriter {
public:
    std::string text;

    void string(const std::string& s)
    {
        text += '"';
        for (const char c : s) {
            const auto u = static_cast<unsigned char>(c);
            if (c == '"' || c == '\\') {
                text += '\\';
                text += c;
            } else if (u < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
                text += escaped;
            } else {
                text += c;
            }
        }
        text += '"';
    }
    // A float with 9 significant digits names it exactly; the values JSON
    // cannot hold are written as strings.
    void number(float v)
    {
        if (std::isnan(v)) {
            text += "\"NaN\"";
        } else if (std::isinf(v)) {
            text += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        } else {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.9g", double(v));
            text += buffer;
        }
    }
    void number(int v) { text += std::to_string(v); }
    void boolean(bool v) { text += v ? "true" : "false"; }

    // {"key": ..., ...}: each member written by a call between open and close.
    void open() { text += '{'; first_ = true; }
    void close() { text += '}'; first_ = false; }
    void openList() { text += '['; first_ = true; }
    void closeList() { text += ']'; first_ = false; }
    void key(const char* name)
    {
        separate();
        string(name);
        text += ':';
        first_ = true;  // the member's value follows without a comma
    }
    // Before an element of a list.
    void separate()
    {
        if (!first_) {
            text += ',';
        }
        first_ = false;
    }
    template <typename T>
    void field(const char* name, const T& v)
    {
        key(name);
        write(v);
        first_ = false;
    }
    template <typename T>
    void list(const char* name, const std::vector<T>& items)
    {
        key(name);
        openList();
        for (const T& item : items) {
            separate();
            write(item);
            first_ = false;
        }
        closeList();
        first_ = false;
    }

    void write(float v) { number(v); }
    void write(int v) { number(v); }
    void write(bool v) { boolean(v); }
    void write(const std::string& s) { string(s); }
    void write(const char* s) { string(s); }
    void write(const Value& v)
    {
        open();
        field("text", v.text);
        field("value", v.value);
        close();
    }
    void write(const NamedValue& v)
    {
        open();
        field("key", v.key);
        field("label", v.label);
        field("text", v.value.text);
        field("value", v.value.value);
        close();
    }
    void write(const MaterialLine& m)
    {
        open();
        field("number", m.number);
        field("thickness", m.thickness);
        close();
    }
    void write(const PlyLine& p)
    {
        open();
        field("number", p.number);
        field("material", p.material);
        field("angle", p.angle);
        field("zBottom", p.zBottom);
        field("zTop", p.zTop);
        field("thickness", p.thickness);
        close();
    }
    void write(const OrthotropyLine& o)
    {
        open();
        field("d16OverD11", o.d16OverD11);
        field("d26OverD22", o.d26OverD22);
        field("angleWarning", o.angleWarning);
        field("text", o.text);
        close();
    }
    void write(const LaminateDescription& l)
    {
        open();
        field("plyCount", l.plyCount);
        field("totalThickness", l.totalThickness);
        list("materials", l.materials);
        list("plies", l.plies);
        field("specialOrthotropy", l.specialOrthotropy);
        close();
    }
    void write(const PlateDescription& p)
    {
        open();
        field("a", p.a);
        field("b", p.b);
        field("aspect", p.aspect);
        close();
    }
    void write(const CaseDescription& c)
    {
        open();
        field("title", c.title);
        field("supports", c.supports);
        field("supportsText", c.supportsText);
        field("drawing", c.drawing);
        list("loads", c.loads);
        close();
    }
    void write(const SeriesLine& s)
    {
        open();
        field("size", s.size);
        field("terms", s.terms);
        field("largestHalfWave", s.largestHalfWave);
        field("deflection", s.deflection);
        close();
    }
    void write(const ModeLine& m)
    {
        open();
        field("label", m.label);
        field("m", m.m);
        field("n", m.n);
        field("load", m.load);
        close();
    }
    void write(const Warning& w)
    {
        open();
        field("key", w.key);
        field("text", w.text);
        close();
    }

private:
    bool first_ = true;
};

}  // namespace

std::string toJson(const Description& d)
{
    const library_detail::ExactArithmetic exact;
    JsonWriter w;
    w.open();
    w.field("laminate", d.laminate);
    w.field("plate", d.plate);
    w.field("case", d.loadingCase);
    w.list("results", d.results);
    w.list("series", d.series);
    w.list("modes", d.modes);
    w.list("warnings", d.warnings);
    w.close();
    return w.text;
}

}  // namespace keldrim
