// Every whole-run case run in process through the dialogue, which runs the
// engine's laminate stage and plate solution on its own record, and its
// results compared bit for bit with the library's, called with the inputs the
// dialogue acquired: the console program and a caller of the library get the
// same bits from the same inputs.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "library/record.h"
#include "keldrim/describe.h"
#include "run/driver.h"
#include "param_name.h"
#include "run_program.h"

namespace keldrim::testing {
namespace {

namespace fs = std::filesystem;

// The cases as "e2e/<folder>" and "golden/<folder>".
const std::pair<std::string, fs::path> kCaseRoots[] = {{"e2e", KELDRIM_E2E_CASES},
                                                       {"golden", KELDRIM_GOLDEN_CASES}};

std::vector<std::string> caseLabels()
{
    std::vector<std::string> labels;
    for (const auto& [prefix, root] : kCaseRoots) {
        std::error_code ec;
        for (const fs::directory_entry& entry : fs::directory_iterator(root, ec)) {
            if (entry.is_directory()) {
                labels.push_back(prefix + "/" + entry.path().filename().string());
            }
        }
    }
    std::sort(labels.begin(), labels.end());
    return labels;
}

fs::path caseDir(const std::string& label)
{
    const std::size_t slash = label.find('/');
    for (const auto& [prefix, root] : kCaseRoots) {
        if (label.compare(0, slash, prefix) == 0) {
            return root / label.substr(slash + 1);
        }
    }
    return {};
}

// Runs the dialogue on the case's answers in a directory holding its files
// before; the working directory is restored afterwards.
int runCase(const fs::path& dir, AnalysisState& state)
{
    TempDir work;
    if (fs::is_directory(dir / "before")) {
        for (const auto& [name, content] : filesIn(dir / "before")) {
            writeFile(work.path() / name, content);
        }
    }
    const fs::path stdinFile = dir / "stdin.txt";
    const fs::path answers = work.path().parent_path() / (work.path().filename().string() + ".answers");
    writeFile(answers, fs::exists(stdinFile) ? readFile(stdinFile) : std::string());
    const int in = ::open(answers.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    const fs::path home = fs::current_path();
    fs::current_path(work.path());
    const int status = runSession(state, in, out, out);
    fs::current_path(home);
    ::close(in);
    ::close(out);
    fs::remove(answers);
    return status;
}

// The same bits: floats compared as bit patterns, so that a negative zero or
// a not-a-number value counts too.
template <typename T>
bool sameBits(const T& x, const T& y)
{
    return std::memcmp(&x, &y, sizeof(T)) == 0;
}

template <typename T>
bool sameBits(const std::vector<T>& x, const std::vector<T>& y)
{
    return x.size() == y.size() && (x.empty() || std::memcmp(x.data(), y.data(), x.size() * sizeof(T)) == 0);
}

bool sameBits(const CriticalLoad& x, const CriticalLoad& y)
{
    return sameBits(x.Nxx, y.Nxx) && sameBits(x.Nyy, y.Nyy) && x.m == y.m && x.n == y.n;
}

bool sameCaveats(const Caveats& x, const Caveats& y)
{
    return x.heldLoadBuckles == y.heldLoadBuckles && sameBits(x.heldAlone, y.heldAlone) &&
           x.modeAtSearchEdge == y.modeAtSearchEdge && x.modesM == y.modesM &&
           x.modesN == y.modesN && x.pastBuckling == y.pastBuckling &&
           sameBits(x.pastBucklingMode, y.pastBucklingMode);
}

class RecordIdentity : public ::testing::TestWithParam<std::string> {};

// The program computes on its own record; the library, called with the inputs
// the dialogue acquired, gives the same bits for the laminate and the plate
// solution.
TEST_P(RecordIdentity, LibraryGivesTheProgramsBits)
{
    auto record = std::make_unique<AnalysisState>();
    if (runCase(caseDir(GetParam()), *record) != 0) {
        GTEST_SKIP() << "the run ends before its results";
    }
    const RunResults program = runResults(*record);
    const Laminate laminate = analyseLaminate(program.laminate.layup, Checks::Skipped);
    const Laminate& p = program.laminate;
    EXPECT_TRUE(sameBits(laminate.z, p.z)) << "ply coordinates";
    EXPECT_TRUE(sameBits(laminate.totalThickness, p.totalThickness)) << "total thickness";
    EXPECT_TRUE(sameBits(laminate.Q, p.Q)) << "[Q]";
    EXPECT_TRUE(sameBits(laminate.QBAR, p.QBAR)) << "[QBAR]";
    EXPECT_TRUE(sameBits(laminate.ABD, p.ABD)) << "[ABD]";
    EXPECT_TRUE(sameBits(laminate.abd, p.abd)) << "[abd]";
    EXPECT_TRUE(sameBits(laminate.plyAlpha, p.plyAlpha)) << "ply expansion coefficients";
    EXPECT_TRUE(sameBits(laminate.thermalResultants, p.thermalResultants)) << "thermal resultants";
    EXPECT_TRUE(sameBits(laminate.alphaX, p.alphaX)) << "alphaX";
    EXPECT_TRUE(sameBits(laminate.alphaY, p.alphaY)) << "alphaY";

    const Solution s = solve(laminate, program.plate, program.loading, Checks::Skipped);
    const Solution& q = program.solution;
    EXPECT_EQ(s.kind, q.kind);
    EXPECT_TRUE(sameBits(s.centreDeflection, q.centreDeflection)) << "centre deflection";
    EXPECT_TRUE(sameBits(s.buckling.critical1, q.buckling.critical1)) << "critical load 1";
    EXPECT_TRUE(sameBits(s.buckling.critical2, q.buckling.critical2)) << "critical load 2";
    EXPECT_TRUE(sameBits(s.thermal.criticalTemperature, q.thermal.criticalTemperature) &&
                s.thermal.m == q.thermal.m && s.thermal.n == q.thermal.n)
        << "thermal buckling";
    EXPECT_TRUE(sameCaveats(s.caveats, q.caveats)) << "caveats";
}

// The description's result texts are the report's: each critical load,
// temperature and deflection it gives stands in the answer.txt the case
// expects, in the report's own field.
TEST_P(RecordIdentity, DescriptionTextsStandInTheReport)
{
    auto record = std::make_unique<AnalysisState>();
    if (runCase(caseDir(GetParam()), *record) != 0) {
        GTEST_SKIP() << "the run ends before its results";
    }
    const fs::path answer = caseDir(GetParam()) / "expected" / "files" / "answer.txt";
    ASSERT_TRUE(fs::is_regular_file(answer));
    const std::string report = readFile(answer);

    const RunResults run = runResults(*record);
    const Description d = describe(run.laminate, run.plate, run.loading, run.solution);
    std::vector<std::string> texts;
    for (const NamedValue& v : d.results) {
        texts.push_back(v.value.text);
    }
    for (const NamedValue& v : d.loadingCase.loads) {
        texts.push_back(v.value.text);
    }
    for (const SeriesLine& row : d.series) {
        texts.push_back(row.deflection.text);
    }
    ASSERT_FALSE(d.results.empty()) << "no result described";
    for (const std::string& text : texts) {
        EXPECT_NE(report.find(text), std::string::npos) << "\"" << text << "\" is not in the report";
    }
}

INSTANTIATE_TEST_SUITE_P(WholeRunCases, RecordIdentity, ::testing::ValuesIn(caseLabels()),
                         paramNameOf);

TEST(RecordIdentityCases, ProjectCasesAreFound)
{
    const std::vector<std::string> cases = caseLabels();
    EXPECT_GT(std::count_if(cases.begin(), cases.end(),
                            [](const std::string& label) { return label.rfind("e2e/", 0) == 0; }),
              0)
        << "no case under " << KELDRIM_E2E_CASES;
}

// The shared whole-run cases lie beside the project's clone when there is
// one; a clone of its own runs without them, and says so.
TEST(RecordIdentityCases, SharedCasesAreFoundWhenBesideTheClone)
{
    std::error_code ec;
    if (!fs::is_directory(KELDRIM_GOLDEN_CASES, ec)) {
        GTEST_SKIP() << "no " << KELDRIM_GOLDEN_CASES << " beside this clone: its cases are not run";
    }
    const std::vector<std::string> cases = caseLabels();
    EXPECT_GT(std::count_if(cases.begin(), cases.end(),
                            [](const std::string& label) { return label.rfind("golden/", 0) == 0; }),
              0)
        << "no case under " << KELDRIM_GOLDEN_CASES;
}

}  // namespace
}  // namespace keldrim::testing
