// The library's analyses beyond the program's report described for a caller
// that shows them (the web page's workbench): the general solution beside the
// closed form, the ply stresses and first-ply failure, the stiffness matrices
// and the material library, each number beside its text.

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "library/exact_arithmetic.h"
#include "keldrim/describe.h"
#include "library/json_writer.h"
#include "keldrim/failure.h"
#include "keldrim/ritz.h"
#include "text/fields.h"

namespace keldrim {

namespace {

std::string trimmed(std::string text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

Value exponent(float v, int width, int digits)
{
    std::string text;
    appendExponent(text, width, digits, v);
    return {trimmed(text), v};
}

// The double is narrowed to float first, so the text and the number beside it both come from the
// rounded value.
Value result(double v)
{
    return exponent(float(v), 12, 6);
}

// Stands for a figure that does not exist. Its number is NaN, which compares unequal even to
// itself, so it is the empty text that can be tested for.
const Value kNoValue{"", std::numeric_limits<float>::quiet_NaN()};

Value resultOrNone(const std::optional<double>& v)
{
    return v ? result(*v) : kNoValue;
}

// Indexed both by the three points of a ply and by a failure's position, so the order must stay
// bottom, middle, top.
const char* const kPositions[3] = {"bottom", "middle", "top"};
// Entry c names the criterion of failure[c] in describePlyStresses. A change in the order of the
// criteria has to be made here too, or factors would appear under the wrong name.
const char* const kCriterionWords[kCriteria] = {"maximum stress", "maximum strain", "Tsai-Hill",
                                                "Tsai-Wu", "Hashin"};

ComparedLine comparedLine(std::string label, const RitzCompared& c)
{
    ComparedLine line;
    line.label = std::move(label);
    line.generalSolution = resultOrNone(c.value);
    line.coarse = resultOrNone(c.coarseValue);
    line.printed = resultOrNone(c.closedForm);
    // A difference needs both figures. Without a closed form, or when the difference is not
    // finite, the field stays empty and no percentage is made up.
    if (c.value && c.closedForm && std::isfinite(c.difference)) {
        line.difference = percentText(c.difference);
    }
    line.change = changeText(c.change);
    return line;
}

}  // namespace

// Gives a text that reads back as the same float, meant for an input field, unlike the fixed
// fields of the results.
std::string inputText(float value)
{
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value > 0 ? "Infinity" : "-Infinity";
    }
    // The fewest significant digits that read back; then, of the exponent
    // form and the plain one with those digits, the shorter (the plain one
    // where they are as long): "181000" rather than "1.81e+05".
    char text[64] = "";
    // Nine digits are enough for every float, so the loop leaves through the break with digits at
    // the fewest that work; the count is used again below.
    int digits = 1;
    for (; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        if (std::strtof(text, nullptr) == value) {
            break;
        }
    }
    // The position of the leading digit: 5 for 181000, -4 for 0.000125. Zero is set apart because
    // its logarithm is minus infinity.
    const int decimalExponent = value == 0.0f ? 0 : int(std::floor(std::log10(std::fabs(double(value)))));
    if (decimalExponent >= -6 && decimalExponent <= 15) {
        char plain[64];
        // Keeps the same significant digits without an exponent. For 181000 the count is 3 and the
        // exponent 5, so max(0, 3 - 1 - 5) gives no decimals and the text "181000", shorter than
        // "1.81e+05".
        std::snprintf(plain, sizeof plain, "%.*f", std::max(0, digits - 1 - decimalExponent), double(value));
        // The plain form must pass the same reading test before it is taken. For 1e15f it is
        // "999999986991104", which reads back but is longer than "1e+15", so the exponent form
        // stays.
        if (std::strtof(plain, nullptr) == value && std::strlen(plain) <= std::strlen(text)) {
            return plain;
        }
    }
    return text;
}

// The argument is a fraction: 0.0123 gives "+1.2 %". The sign is written for increases too, since
// it tells which way the two solutions differ.
std::string percentText(double relative)
{
    if (std::isnan(relative)) {
        return "NaN %";
    }
    char text[48];
    std::snprintf(text, sizeof text, "%+.1f %%", relative * 100.0);
    return text;
}

// Two significant digits and no forced sign, so 0.00123 gives "0.12 %" and a very small change
// does not round away to zero. NaN is also shown as "infinite".
std::string changeText(double relative)
{
    if (!std::isfinite(relative)) {
        return "infinite";
    }
    char text[48];
    std::snprintf(text, sizeof text, "%.2g %%", relative * 100.0);
    return text;
}

std::vector<MatrixDescription> describeStiffness(const Laminate& laminate)
{
    const library_detail::ExactArithmetic exact;
    std::vector<MatrixDescription> out;
    // The list holds pointers, so neither matrix is copied into it; both live in the laminate for
    // the whole loop.
    for (const auto& [name, matrix] : {std::pair{"[ABD]", &laminate.ABD}, {"[abd]", &laminate.abd}}) {
        MatrixDescription d{name, {}};
        for (const auto& row : *matrix) {
            std::vector<Value> values;
            for (const float v : row) {
                // Five digits here, one fewer than result() writes.
                values.push_back(exponent(v, 12, 5));
            }
            d.rows.push_back(std::move(values));
        }
        out.push_back(std::move(d));
    }
    return out;
}

GeneralSolutionDescription describeGeneralSolution(const Laminate& laminate,
                                                   const Loading& loading,
                                                   const RitzComparison& comparison)
{
    const library_detail::ExactArithmetic exact;
    GeneralSolutionDescription d;
    d.quantity = comparedQuantity(loading);
    d.terms = comparison.terms;
    d.coarseTerms = comparison.coarseTerms;
    // Depends on comparedQuantity beginning with "the ": the first four characters are dropped
    // unseen, and a text shorter than that would make substr throw.
    const std::string label = d.quantity.substr(4);  // without "the "
    if (comparison.second) {
        d.lines.push_back(comparedLine(label + ", first condition", comparison.first));
        d.lines.push_back(comparedLine(label + ", second condition", *comparison.second));
    } else {
        d.lines.push_back(comparedLine(label, comparison.first));
    }
    // Decided by the ply angles alone, not by how close the two solutions came: the closed form
    // leaves out D16 and D26, which matter when plies lie at other angles than 0 and 90 degrees.
    d.closedFormHolds = !specialOrthotropy(laminate).angleWarning;
    if (comparison.s4SupportsAssumed) {
        d.notes.push_back("The general solution takes S4-type bending supports along x = 0, a: "
                          "the S2 edges hold no more in bending than the others.");
    }
    if (comparison.beyondBuckling) {
        d.notes.push_back("The in-plane loads are past the general solution's buckling load: its "
                          "deflection describes no equilibrium the plate can keep.");
    }
    return d;
}

// The response has to belong to this laminate, because its ply count is used to index the
// laminate's z. Failures are optional: an empty span gives no failure lines and leaves the
// critical ply at its default.
PlyStressDescription describePlyStresses(const Laminate& laminate, const PlyResponse& response,
                                         std::span<const PlyFailure> failure)
{
    const library_detail::ExactArithmetic exact;
    PlyStressDescription d;
    const PlyLoad& l = response.load;
    const char* const keys[7] = {"nxx", "nyy", "nxy", "mxx", "myy", "mxy", "deltaT"};
    const char* const labels[7] = {"Nxx", "Nyy", "Nxy", "Mxx", "Myy", "Mxy", "temperature change"};
    // Keys, labels and values are matched by position, so a new load has to go into all three
    // arrays at the same place.
    const double values[7] = {l.N[0], l.N[1], l.N[2], l.M[0], l.M[1], l.M[2], l.deltaT};
    for (int i = 0; i < 7; ++i) {
        d.load.push_back({keys[i], labels[i], result(values[i])});
    }
    for (int k = 0; k < response.plies; ++k) {
        const double bottom = laminate.z[std::size_t(k)];
        const double top = laminate.z[std::size_t(k) + 1];
        // Three points per ply. A ply from -0.0002 to 0 has its middle at -0.0001. Neighbouring
        // plies both list their shared interface, since the stress may jump across it.
        const double z[3] = {bottom, (bottom + top) / 2.0, top};
        for (int p = 0; p < 3; ++p) {
            const Vector3d& s = response.stressPly[std::size_t(k)][std::size_t(p)];
            d.points.push_back(
                {k + 1, kPositions[p], result(z[p]), result(s[0]), result(s[1]), result(s[2])});
        }
    }
    double smallest = std::numeric_limits<double>::infinity();
    // Stops at the shorter of the span and the table of names, so a longer span cannot read past
    // the words.
    for (std::size_t c = 0; c < failure.size() && c < std::size_t(kCriteria); ++c) {
        const PlyFailure& f = failure[c];
        // Ply 0 means that this criterion names no ply; the line is still listed, with an empty
        // position, so that the criteria keep their places.
        d.firstPlyFailure.push_back({kCriterionWords[c], result(f.factor), f.ply,
                                     f.ply > 0 ? kPositions[int(f.position)] : "",
                                     std::string(failureModeName(f.mode))});
        // The smallest factor decides the critical ply. The comparison is strict, so on a tie the
        // earlier criterion keeps it: factors 1.8, 1.5, 1.5 take the ply of the second. An
        // infinite or NaN factor is never chosen.
        if (f.ply > 0 && f.factor < smallest) {
            smallest = f.factor;
            d.criticalPly = f.ply;
        }
    }
    return d;
}

std::vector<MaterialPreset> materialPresets()
{
    const library_detail::ExactArithmetic exact;
    // Matched to materials::names() by position. A material beyond the end of this list is shown
    // under its own name, so adding one there does not read past the titles.
    const char* const titles[] = {"T300/5208 carbon/epoxy", "AS4/3501-6 carbon/epoxy",
                                  "E-glass/epoxy", "Kevlar 49/epoxy"};
    std::vector<MaterialPreset> out;
    std::size_t i = 0;
    for (const std::string_view name : materials::names()) {
        const Material m = materials::byName(name);
        // A material without strengths gets those of a default Strengths, so that the twelve
        // figures are there for every preset.
        const Strengths s = m.strengths.value_or(Strengths{});
        // Values and scales run in the same order, which is also the order of the texts in the
        // preset.
        const double si[12] = {m.E11, m.E22, m.NU12, m.G12, m.ALP11, m.ALP22, m.thickness,
                               s.Xt,  s.Xc,  s.Yt,   s.Yc,  s.S};
        // N, mm, MPa: moduli and strengths / 1e6, the thickness * 1e3.
        const double scale[12] = {1e-6, 1e-6, 1.0, 1e-6, 1.0, 1.0, 1e3,
                                  1e-6, 1e-6, 1e-6, 1e-6, 1e-6};
        MaterialPreset p{std::string(name), i < std::size(titles) ? titles[i] : std::string(name),
                         {}, {}};
        // The conversion starts from the SI value's shortest text (the
        // figure the library was given) rather than from its float.
        for (int k = 0; k < 12; ++k) {
            p.si.push_back(inputText(float(si[k])));
            // Reads the text pushed on the line above, so the order of the two matters. A
            // thickness of 0.000125 m becomes "0.000125", then 0.125, then "0.125"; a modulus of
            // 181e9 Pa becomes 181000 MPa.
            p.millimetres.push_back(inputText(float(std::strtod(p.si.back().c_str(), nullptr) * scale[k])));
        }
        out.push_back(std::move(p));
        ++i;
    }
    return out;
}

// The text is written front to back with no tree behind it, so each open needs its close and each
// key must be followed at once by its value or list. The field names are what the reader of the
// JSON looks up.
std::string toJson(const GeneralSolutionDescription& d)
{
    library_detail::JsonWriter j;
    j.open();
    j.field("quantity", d.quantity);
    j.field("terms", d.terms);
    j.field("coarseTerms", d.coarseTerms);
    j.key("lines");
    j.openList();
    for (const ComparedLine& line : d.lines) {
        j.open();
        j.field("label", line.label);
        j.field("generalSolution", line.generalSolution);
        j.field("coarse", line.coarse);
        j.field("printed", line.printed);
        j.field("difference", line.difference);
        j.field("change", line.change);
        j.close();
    }
    j.closeList();
    j.field("closedFormHolds", d.closedFormHolds);
    j.key("notes");
    j.openList();
    for (const std::string& note : d.notes) {
        j.string(note);
    }
    j.closeList();
    j.close();
    return j.text;
}

// Loads, points and failures stay lists, not objects by name, which keeps the order in which
// describePlyStresses filled them.
std::string toJson(const PlyStressDescription& d)
{
    library_detail::JsonWriter j;
    j.open();
    j.key("load");
    j.openList();
    for (const NamedValue& v : d.load) {
        j.open();
        j.field("key", v.key);
        j.field("label", v.label);
        j.field("value", v.value);
        j.close();
    }
    j.closeList();
    j.key("points");
    j.openList();
    for (const PlyStressLine& p : d.points) {
        j.open();
        j.field("ply", p.ply);
        j.field("position", p.position);
        j.field("z", p.z);
        j.field("sigma1", p.sigma1);
        j.field("sigma2", p.sigma2);
        j.field("tau12", p.tau12);
        j.close();
    }
    j.closeList();
    j.key("firstPlyFailure");
    j.openList();
    for (const FirstPlyFailureLine& f : d.firstPlyFailure) {
        j.open();
        j.field("criterion", f.criterion);
        j.field("factor", f.factor);
        j.field("ply", f.ply);
        j.field("position", f.position);
        j.field("mode", f.mode);
        j.close();
    }
    j.closeList();
    j.field("criticalPly", d.criticalPly);
    j.close();
    return j.text;
}

// The outermost value is a list, so the matrices keep their order, and each row is a list within
// the list of rows.
std::string toJson(const std::vector<MatrixDescription>& matrices)
{
    library_detail::JsonWriter j;
    j.openList();
    for (const MatrixDescription& m : matrices) {
        j.open();
        j.field("name", m.name);
        j.key("rows");
        j.openList();
        for (const std::vector<Value>& row : m.rows) {
            j.openList();
            for (const Value& v : row) {
                // A matrix entry stands in a list and has no key, so it is written by writeJson
                // and not by field().
                writeJson(j, v);
            }
            j.closeList();
        }
        j.closeList();
        j.close();
    }
    j.closeList();
    return j.text;
}

std::string toJson(const std::vector<MaterialPreset>& presets)
{
    library_detail::JsonWriter j;
    j.openList();
    for (const MaterialPreset& p : presets) {
        j.open();
        j.field("name", p.name);
        j.field("title", p.title);
        // The two unit systems are written by the same code through pointers to the preset's
        // lists, so their entries correspond one to one.
        for (const auto& [key, texts] : {std::pair{"si", &p.si}, {"millimetres", &p.millimetres}}) {
            j.key(key);
            j.openList();
            for (const std::string& t : *texts) {
                j.string(t);
            }
            j.closeList();
        }
        j.close();
    }
    j.closeList();
    return j.text;
}

}  // namespace keldrim
