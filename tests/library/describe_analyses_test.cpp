// The descriptions of the library's analyses beyond the report (the page's
// workbench draws them): the texts of inputs typed again, of the general
// solution beside the printed value, of the ply stresses and first-ply
// failure, of [ABD] and of the material library.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "keldrim/batch.h"
#include "keldrim/describe.h"
#include "keldrim/failure.h"
#include "keldrim/ritz.h"

namespace keldrim {
namespace {

// T300/5208 as the README's worked example types it.
const Material kT300{181.0e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.000125f};

// Takes only the lower half of the stack: symmetricLayup mirrors it, so {0, 90} becomes the four
// plies 0/90/90/0. The number 1 in each ply picks the single material of the list, counted from
// one. A test that needs other properties, such as strengths, passes its own material.
Laminate laminateOf(const std::vector<float>& halfAngles, Material material = kT300)
{
    std::vector<Ply> half;
    for (const float angle : halfAngles) {
        half.push_back({1, angle});
    }
    return analyseLaminate(symmetricLayup({material}, half));
}

const Plate kPlate{0.3f, 0.2f};

// The second argument means the ratio K when both loads grow together, and a held Nyy otherwise.
// Only the ratio cases below pass one; the others keep the default 0, so a single load acts.
Loading bucklingUnder(Growth growth, float held = 0.0f)
{
    Loading l;
    l.kind = Case::Buckling;
    l.growth = growth;
    if (growth == Growth::BothInRatio) {
        l.ratioK = held;
    } else {
        l.Nyy = held;
    }
    return l;
}

// Comparing texts as well as values matters for the zeros: 0.0f == -0.0f holds for floats, so only
// the text "-0" shows that the sign survives. One third needs eight digits, since 0.3333333 reads
// back as a neighbouring float. 0.000125 is as long as 1.25e-04, and the tie goes to the plain
// form.
TEST(InputText, ReadsBackAsTheSameFloatInTheFewestDigits)
{
    // Expected texts: the fewest significant digits that strtof reads back
    // exactly, plain where that is no longer than the exponent form.
    const std::vector<std::pair<float, std::string>> cases = {
        {181.0e9f, "1.81e+11"}, {0.28f, "0.28"},       {0.000125f, "0.000125"},
        {-2000.0f, "-2000"},    {0.1f, "0.1"},         {1.0f / 3.0f, "0.33333334"},
        {181000.0f, "181000"},  {2.0e-8f, "2e-08"},    {1.5e9f, "1.5e+09"},
        {0.0f, "0"},            {-0.0f, "-0"},
    };
    for (const auto& [value, text] : cases) {
        EXPECT_EQ(inputText(value), text);
    }
    // Every float of a spread of magnitudes, denormals and the largest included.
    for (const float v : {1.0e-45f, 1.17549435e-38f, 3.40282347e38f, 7.17e9f, 22.5e-6f, 123456.789f}) {
        // Exact equality, without a tolerance: a text one digit too short would give back a
        // neighbouring float. 1.0e-45f rounds to the smallest denormal, where a single step
        // doubles the value.
        EXPECT_EQ(std::strtof(inputText(v).c_str(), nullptr), v) << inputText(v);
        EXPECT_EQ(std::strtof(inputText(-v).c_str(), nullptr), -v);
    }
    // The non-finite values are checked by their text, since a NaN read back would not compare
    // equal even to itself.
    EXPECT_EQ(inputText(std::numeric_limits<float>::infinity()), "Infinity");
    EXPECT_EQ(inputText(std::numeric_limits<float>::quiet_NaN()), "NaN");
}

TEST(PercentTexts, SignedDifferenceAndChange)
{
    EXPECT_EQ(percentText(0.0321), "+3.2 %");
    EXPECT_EQ(percentText(-0.0004), "-0.0 %");
    EXPECT_EQ(changeText(0.00012), "0.012 %");
    EXPECT_EQ(changeText(std::numeric_limits<double>::infinity()), "infinite");
}

// The report's [ABD] of the README's worked example (examples/sinusoidal-s4,
// the program's own answer.txt): the description's texts are its fields.
TEST(Stiffness, TextsAreTheReportsFields)
{
    std::ifstream file(KELDRIM_E2E_CASES "/../../../examples/sinusoidal-s4.expected/answer.txt", std::ios::binary);
    ASSERT_TRUE(file) << "examples/sinusoidal-s4.expected/answer.txt";
    std::stringstream content;
    content << file.rdbuf();
    const std::string report = content.str();
    const std::size_t at = report.find("THE [ABD] MATRIX IS:");
    // Has to stop the test here: substr with npos as its start would throw.
    ASSERT_NE(at, std::string::npos);
    std::istringstream rows(report.substr(at));
    std::string line;
    // Consumes the heading itself, because the substring starts at it. After the second getline
    // the stream stands at the first matrix row, which the loop below relies on.
    std::getline(rows, line);
    std::getline(rows, line);  // the empty line under the heading
    // Six angles give twelve plies after mirroring. The result holds the stiffness matrix first
    // and its inverse form second; only the first is compared with the report.
    const std::vector<MatrixDescription> m = describeStiffness(laminateOf({0, 0, 90, 90, 0, 0}));
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].name, "[ABD]");
    EXPECT_EQ(m[1].name, "[abd]");
    for (int r = 0; r < 6; ++r) {
        std::getline(rows, line);
        // Splitting at blanks drops the column padding, so the comparison covers the digits and
        // format of each number but not its position in the line.
        std::istringstream fields(line);
        for (int c = 0; c < 6; ++c) {
            std::string text;
            fields >> text;
            EXPECT_EQ(m[0].rows[std::size_t(r)][std::size_t(c)].text, text) << "row " << r + 1;
        }
    }
}

TEST(GeneralSolution, BesideThePrintedValueOfEachCase)
{
    // One case of the comparison. The number of labels is also the expected number of lines: two
    // for loads growing in ratio, one for the other loadings.
    struct Row {
        std::vector<float> angles;
        Loading loading;
        std::vector<std::string> labels;
        bool closedFormHolds;
    };
    Loading thermal;
    thermal.kind = Case::ThermalBuckling;
    thermal.temperatures = {177.0f, 20.0f, 0.0f};
    Loading uniform;
    uniform.kind = Case::UniformPressure;
    uniform.seriesSize = 10;
    uniform.transverse = 200.0f;
    // The closed form is expected to hold for the stacks of 0 and 90 degree plies alone, and not
    // for those with 30 or 45 degree plies. The rows mix both kinds with different loadings, so
    // neither flag nor label can be a constant.
    const std::vector<Row> rows = {
        {{45, -45, 45, -45}, bucklingUnder(Growth::Nxx), {"critical Nxx"}, false},
        {{0, 90}, bucklingUnder(Growth::Nyy), {"critical Nyy"}, true},
        {{45, -45}, bucklingUnder(Growth::BothInRatio, -0.5f),
         {"critical Nxx, first condition", "critical Nxx, second condition"}, false},
        {{0, 90, 0}, thermal, {"thermal buckling temperature"}, true},
        {{30, -30, 0}, uniform, {"centre deflection"}, false},
    };
    for (const Row& row : rows) {
        const Laminate laminate = laminateOf(row.angles);
        const RitzComparison r = compareWithRitz(laminate, kPlate, row.loading);
        const GeneralSolutionDescription d = describeGeneralSolution(laminate, row.loading, r);
        ASSERT_EQ(d.lines.size(), row.labels.size());
        EXPECT_EQ(d.closedFormHolds, row.closedFormHolds) << row.labels[0];
        EXPECT_EQ(d.terms, kRitzDefaultTerms);
        EXPECT_EQ(d.coarseTerms, kRitzDefaultTerms - 2);
        for (std::size_t i = 0; i < d.lines.size(); ++i) {
            // The second comparison is optional and is dereferenced only for a second line, which
            // only the ratio case has.
            const RitzCompared& c = i == 0 ? r.first : *r.second;
            const ComparedLine& line = d.lines[i];
            EXPECT_EQ(line.label, row.labels[i]);
            ASSERT_TRUE(c.value && c.closedForm) << line.label;
            // The values are doubles, narrowed to float before they are worded. The expected text
            // must take the same step, or the last printed digit could differ.
            EXPECT_EQ(line.generalSolution.text, resultText(float(*c.value)));
            EXPECT_EQ(line.printed.text, resultText(float(*c.closedForm)));
            EXPECT_EQ(line.difference, percentText(c.difference));
            EXPECT_EQ(line.change, changeText(c.change));
        }
        // The printed value is the report's: the description of the run's solution.
        const Description report = describe(laminate, kPlate, row.loading, solve(laminate, kPlate, row.loading));
        EXPECT_EQ(d.lines[0].printed.text, report.results.at(0).value.text) << row.labels[0];
    }
}

// The shape holds terms * terms coefficients, scaled so that the largest magnitude is 1. The scale
// is checked through fabs because the largest coefficient may be negative.
TEST(GeneralSolution, ModeShapeOfTheComparedValue)
{
    const Laminate laminate = laminateOf({45, -45, 45, -45});
    const RitzComparison r = compareWithRitz(laminate, kPlate, bucklingUnder(Growth::Nxx));
    ASSERT_EQ(r.first.shape.size(), std::size_t(r.terms * r.terms));
    double largest = 0.0;
    for (const double c : r.first.shape) {
        largest = std::max(largest, std::fabs(c));
    }
    EXPECT_DOUBLE_EQ(largest, 1.0);
    // The compressive critical Nxx is the factor of smallest magnitude: its
    // mode is the negative factor's of the buckling solution.
    const RitzBuckling b = ritzBuckling(laminate, kPlate, {1.0, 0.0, 0.0});
    // A unit Nxx is applied, so the factor is the critical Nxx itself. The assertion guards the
    // dereference below; value and shape are then compared exactly, not within a tolerance.
    ASSERT_TRUE(b.factorNegative);
    EXPECT_EQ(*r.first.value, *b.factorNegative);
    EXPECT_EQ(r.first.shape, b.shapeNegative);

    const RitzComparison both =
        compareWithRitz(laminate, kPlate, bucklingUnder(Growth::BothInRatio, -0.5f));
    EXPECT_EQ(both.first.shape.size(), std::size_t(both.terms * both.terms));
    ASSERT_TRUE(both.second);
    EXPECT_EQ(both.second->shape.size(), std::size_t(both.terms * both.terms));

    Loading sinusoidal;
    sinusoidal.kind = Case::SinusoidalS4;
    sinusoidal.transverse = 200.0f;
    // A deflection case has no buckling mode, so its shape stays empty.
    EXPECT_TRUE(compareWithRitz(laminate, kPlate, sinusoidal).first.shape.empty());
}

// The sweep of comparisons: each result the one-at-a-time call's, bit for
// bit, over laminates, plates and loadings given one per problem or one for all.
TEST(GeneralSolution, SweepHasTheBitsOfEachCall)
{
    // Three layups and three plates are paired by index, while the single loading serves all three
    // problems. laminateOf is used only for its mirrored layup; the single calls below analyse
    // that layup again.
    Stacks stacks;
    for (const float theta : {0.0f, 30.0f, 45.0f}) {
        stacks.layups.push_back(laminateOf({theta, -theta}).layup);
    }
    const std::vector<Plate> plates = {kPlate, {0.2f, 0.2f}, {0.4f, 0.2f}};
    const std::vector<Loading> loadings = {bucklingUnder(Growth::BothInRatio, -0.5f)};
    const std::vector<RitzComparison> swept = sweepCompareWithRitz(stacks, plates, loadings, 10, 2);
    ASSERT_EQ(swept.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const RitzComparison one =
            compareWithRitz(analyseLaminate(stacks.layups[i]), plates[i], loadings[0], 10);
        ASSERT_TRUE(swept[i].first.value && one.first.value && swept[i].second && one.second);
        // Comparing bytes is stricter than ==, which would accept 0.0 for -0.0.
        EXPECT_EQ(std::memcmp(&*swept[i].first.value, &*one.first.value, sizeof(double)), 0) << i;
        EXPECT_EQ(std::memcmp(&*swept[i].second->value, &*one.second->value, sizeof(double)), 0) << i;
        EXPECT_EQ(swept[i].first.shape, one.first.shape) << i;
    }
    // One laminate for every plate.
    stacks.layups.resize(1);
    EXPECT_EQ(sweepCompareWithRitz(stacks, plates, loadings, 10, 1).size(), 3u);
    // A refused problem names itself.
    const std::vector<Plate> bad = {kPlate, {0.0f, 0.2f}};
    try {
        sweepCompareWithRitz(stacks, bad, loadings, 10, 1);
        ADD_FAILURE() << "a plate of no length was taken";
    } catch (const InputError& e) {
        // rfind with start 0 can match only at the beginning, so this checks that the message
        // starts with the prefix.
        EXPECT_EQ(std::string(e.what()).rfind("problem 1: ", 0), 0u) << e.what();
    }
}

// The four plies of the mirrored {0, 90} stack give twelve points, ordered ply by ply from the
// bottom with bottom, middle and top for each. Index 4 is therefore the middle of ply 2, and index
// 11 the top of ply 4, at the last of the five interfaces z[0] to z[4].
TEST(PlyStresses, EveryPlyAtThreePointsAndTheFirstToFail)
{
    Material material = kT300;
    // kT300 is set up without strengths, which the failure criteria need. They come from the
    // library's entry; stiffnesses and thickness stay those of kT300.
    material.strengths = materials::T300_5208().strengths;
    const Laminate laminate = laminateOf({0, 90}, material);
    PlyLoad load;
    load.N = {-1.0e5, 2.0e4, 0.0};
    const PlyResponse response = plyResponse(laminate, load);
    const FirstPlyFailure first = firstPlyFailure(laminate, response);
    const PlyStressDescription d = describePlyStresses(laminate, response, first);

    ASSERT_EQ(d.points.size(), 4u * 3u);
    EXPECT_EQ(d.points[0].ply, 1);
    EXPECT_EQ(d.points[0].position, "bottom");
    EXPECT_EQ(d.points[4].position, "middle");
    EXPECT_EQ(d.points[0].z.text, resultText(laminate.z[0]));
    EXPECT_EQ(d.points[11].z.text, resultText(laminate.z[4]));
    for (const PlyStressLine& p : d.points) {
        // Ply numbers start at one and the response's index at zero. The position word selects the
        // point: 0 bottom, 1 middle, 2 top.
        const Vector3d& s = response.stressPly[std::size_t(p.ply - 1)][p.position == "bottom" ? 0 : p.position == "middle" ? 1 : 2];
        EXPECT_EQ(p.sigma1.text, resultText(float(s[0])));
        EXPECT_EQ(p.sigma2.text, resultText(float(s[1])));
        EXPECT_EQ(p.tau12.text, resultText(float(s[2])));
    }
    ASSERT_EQ(d.load.size(), 7u);
    EXPECT_EQ(d.load[0].value.text, resultText(-1.0e5f));

    ASSERT_EQ(d.firstPlyFailure.size(), std::size_t(kCriteria));
    const std::vector<std::string> names = {"maximum stress", "maximum strain", "Tsai-Hill", "Tsai-Wu", "Hashin"};
    int critical = 0;
    // The critical ply is found again here as the ply of the smallest factor over the criteria.
    // The strict comparison keeps the earlier criterion on a tie, and an infinite factor never
    // replaces the start value.
    double smallest = std::numeric_limits<double>::infinity();
    for (int c = 0; c < kCriteria; ++c) {
        const FirstPlyFailureLine& f = d.firstPlyFailure[std::size_t(c)];
        EXPECT_EQ(f.criterion, names[std::size_t(c)]);
        EXPECT_EQ(f.factor.text, resultText(float(first[std::size_t(c)].factor)));
        EXPECT_EQ(f.ply, first[std::size_t(c)].ply);
        EXPECT_EQ(f.mode, failureModeName(first[std::size_t(c)].mode));
        if (first[std::size_t(c)].factor < smallest) {
            smallest = first[std::size_t(c)].factor;
            critical = first[std::size_t(c)].ply;
        }
    }
    EXPECT_EQ(d.criticalPly, critical);
    EXPECT_GT(d.criticalPly, 0);

    // With no failure results given there are no criterion lines, and ply 0, which no real ply
    // has, stands for none.
    const PlyStressDescription plain = describePlyStresses(laminate, response, {});
    EXPECT_TRUE(plain.firstPlyFailure.empty());
    EXPECT_EQ(plain.criticalPly, 0);
}

// Each preset has twelve texts in a fixed order: the seven material constants, ending with the
// thickness, then five strengths starting with Xt at index 7.
TEST(MaterialPresets, TheLibrarysValuesInBothUnitSystems)
{
    const std::vector<MaterialPreset> presets = materialPresets();
    ASSERT_EQ(presets.size(), materials::names().size());
    for (const MaterialPreset& p : presets) {
        const Material m = materials::byName(p.name);
        ASSERT_EQ(p.si.size(), 12u);
        ASSERT_EQ(p.millimetres.size(), 12u);
        const float si[7] = {m.E11, m.E22, m.NU12, m.G12, m.ALP11, m.ALP22, m.thickness};
        for (int k = 0; k < 7; ++k) {
            EXPECT_EQ(std::strtof(p.si[std::size_t(k)].c_str(), nullptr), si[k]) << p.name << " " << k;
        }
        // The strength is narrowed to float before it is worded, so the expected value is narrowed
        // too. The text is read as a double here, which matches only if it names the float's exact
        // value, as 1.5e+09 does.
        EXPECT_EQ(std::strtod(p.si[7].c_str(), nullptr), double(float(m.strengths->Xt)));
    }
    // T300/5208 (Tsai and Hahn's figures, as materials.cpp cites them) in N, mm, MPa.
    const MaterialPreset& t300 = presets.at(0);
    EXPECT_EQ(t300.title, "T300/5208 carbon/epoxy");
    // Moduli and strengths go from Pa to MPa (181e9 becomes 181000) and the thickness from m to mm
    // (0.000125 becomes 0.125). Poisson's ratio and the expansion coefficients keep their numbers.
    // The test expects this material first in the list.
    EXPECT_EQ(t300.millimetres, (std::vector<std::string>{"181000", "10300", "0.28", "7170", "2e-08", "2.25e-05",
                                                          "0.125", "1500", "1500", "40", "246", "68"}));
    // 11 GPa is 11000 MPa, not the float 11e9 divided (11000.001).
    EXPECT_EQ(presets.at(1).millimetres[1], "11000");
}

// Looks for fragments instead of parsing the JSON, so key names, the lack of spaces and the text
// form of numbers are all fixed by it.
TEST(DescriptionJson, HoldsEveryPart)
{
    const Laminate laminate = laminateOf({45, -45});
    const Loading loading = bucklingUnder(Growth::Nxx);
    const std::string general =
        toJson(describeGeneralSolution(laminate, loading, compareWithRitz(laminate, kPlate, loading)));
    EXPECT_NE(general.find("\"label\":\"critical Nxx\""), std::string::npos) << general;
    EXPECT_NE(general.find("\"closedFormHolds\":false"), std::string::npos);
    const std::string matrices = toJson(describeStiffness(laminate));
    // The eighteen characters run up to the quote that opens the second key, so the name has to be
    // the first member of the first object in the array.
    EXPECT_EQ(matrices.substr(0, 18), "[{\"name\":\"[ABD]\",\"");
    const std::string presets = toJson(materialPresets());
    EXPECT_NE(presets.find("\"millimetres\":[\"181000\""), std::string::npos) << presets;
}

}  // namespace
}  // namespace keldrim
