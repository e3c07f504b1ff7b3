// A description as JSON: the object the web page draws from.

#include <string>

#include "keldrim/describe.h"
#include "library/exact_arithmetic.h"
#include "library/json_writer.h"

namespace keldrim {

namespace library_detail {

// Each overload writes its members in the order of its calls, so that order is the order in the
// JSON, e.g. {"number":1,"thickness":0.005}. The field and list templates find the overloads at
// instantiation through JsonWriter's namespace, so they have to stay in library_detail.
void writeJson(JsonWriter& j, const MaterialLine& m)
{
    j.open();
    j.field("number", m.number);
    j.field("thickness", m.thickness);
    j.close();
}
void writeJson(JsonWriter& j, const PlyLine& p)
{
    j.open();
    j.field("number", p.number);
    j.field("material", p.material);
    j.field("angle", p.angle);
    j.field("zBottom", p.zBottom);
    j.field("zTop", p.zTop);
    j.field("thickness", p.thickness);
    j.close();
}
void writeJson(JsonWriter& j, const OrthotropyLine& o)
{
    j.open();
    j.field("d16OverD11", o.d16OverD11);
    j.field("d26OverD22", o.d26OverD22);
    j.field("angleWarning", o.angleWarning);
    j.field("text", o.text);
    j.close();
}
void writeJson(JsonWriter& j, const LaminateDescription& l)
{
    j.open();
    j.field("plyCount", l.plyCount);
    j.field("totalThickness", l.totalThickness);
    j.list("materials", l.materials);
    j.list("plies", l.plies);
    // Goes through the writeJson overload of its own type, which makes it a nested value under
    // this name.
    j.field("specialOrthotropy", l.specialOrthotropy);
    j.close();
}
void writeJson(JsonWriter& j, const PlateDescription& p)
{
    j.open();
    j.field("a", p.a);
    j.field("b", p.b);
    j.field("aspect", p.aspect);
    j.close();
}
void writeJson(JsonWriter& j, const CaseDescription& c)
{
    j.open();
    j.field("title", c.title);
    j.field("supports", c.supports);
    j.field("supportsText", c.supportsText);
    j.field("drawing", c.drawing);
    j.list("loads", c.loads);
    j.close();
}
void writeJson(JsonWriter& j, const SeriesLine& s)
{
    j.open();
    j.field("size", s.size);
    j.field("terms", s.terms);
    j.field("largestHalfWave", s.largestHalfWave);
    j.field("deflection", s.deflection);
    j.close();
}
void writeJson(JsonWriter& j, const ModeLine& m)
{
    j.open();
    j.field("label", m.label);
    j.field("m", m.m);
    j.field("n", m.n);
    j.field("load", m.load);
    j.close();
}
void writeJson(JsonWriter& j, const Warning& w)
{
    j.open();
    j.field("key", w.key);
    j.field("text", w.text);
    j.close();
}

}  // namespace library_detail

std::string toJson(const Description& d)
{
    // Held while the numbers are formatted: number() widens each float to double, and with
    // denormals-are-zero set a denormal value would be written as 0.
    const library_detail::ExactArithmetic exact;
    library_detail::JsonWriter w;
    w.open();
    w.field("laminate", d.laminate);
    w.field("plate", d.plate);
    // The JSON name differs from the member's because case is a reserved word in C++.
    w.field("case", d.loadingCase);
    // An empty vector still writes its name, as "results":[], so a reader finds the four lists in
    // every result.
    w.list("results", d.results);
    w.list("series", d.series);
    w.list("modes", d.modes);
    w.list("warnings", d.warnings);
    w.close();
    return w.text;
}

}  // namespace keldrim
