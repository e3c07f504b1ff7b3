// Whole runs of the real program, one per folder under tests/e2e/cases.
//
// A case folder holds:
//   stdin.txt                 the answers typed (absent: no input at all)
//   before/                   files copied into the empty working directory first
//   expected/status           the exit status
//   expected/stdout.txt       the console, byte for byte
//   expected/files/           PPROPS, LAMINATE, PLOADS, answer.txt as they must be
//                             after the run; a data file missing here must be absent
//   expected/stderr-contains  (optional, status 1 only) text the error line must hold
//   expected/warnings         (optional, status 0 only) standard error, byte for byte:
//                             the warnings after the report (absent: nothing)
//   about.txt                 one line on what the case checks
//
// After the run the working directory may hold nothing but the expected files
// (and any file of before/ that is not one of the four, unchanged).

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "param_name.h"
#include "run_program.h"
#include "text_diff.h"

namespace keldrim::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kCasesDir = KELDRIM_E2E_CASES;
constexpr const char* kProgramFiles[] = {"PPROPS", "LAMINATE", "PLOADS", "answer.txt"};

bool isProgramFile(const std::string& name)
{
    return std::find(std::begin(kProgramFiles), std::end(kProgramFiles), name) !=
           std::end(kProgramFiles);
}

std::vector<std::string> caseNames()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(kCasesDir, ec)) {
        if (entry.is_directory()) {
            names.push_back(entry.path().filename().string());
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string trimmed(std::string text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
        text.pop_back();
    }
    return text;
}

// Copies the files of before/ into the working directory; returns those that
// are not the program's own, which must still be there, unchanged, afterwards.
std::map<std::string, std::string> placeFilesBefore(const fs::path& caseDir, const fs::path& work)
{
    std::map<std::string, std::string> otherBefore;
    if (fs::is_directory(caseDir / "before")) {
        for (const auto& [name, content] : filesIn(caseDir / "before")) {
            writeFile(work / name, content);
            if (!isProgramFile(name)) {
                otherBefore[name] = content;
            }
        }
    }
    return otherBefore;
}

// The error line: one line for a run that ends early, nothing otherwise.
void expectErrorLine(const RunResult& r, int wantStatus, const fs::path& expectedDir)
{
    if (wantStatus == 0) {
        const fs::path warnings = expectedDir / "warnings";
        EXPECT_EQ(r.err, fs::exists(warnings) ? readFile(warnings) : std::string())
            << "a normal run writes on standard error only the warnings beside its results";
        return;
    }
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1)
        << "expected one error line, got: " << r.err;
    const fs::path mustContain = expectedDir / "stderr-contains";
    if (fs::exists(mustContain)) {
        const std::string needle = trimmed(readFile(mustContain));
        EXPECT_NE(r.err.find(needle), std::string::npos)
            << "standard error \"" << visible(r.err) << "\" lacks \"" << needle << "\"";
    }
}

// The program's files as expected/files holds them; absent there, absent here.
void expectProgramFiles(const fs::path& expectedDir, const fs::path& work)
{
    for (const char* name : kProgramFiles) {
        const fs::path want = expectedDir / "files" / name;
        const fs::path got = work / name;
        if (!fs::exists(want)) {
            EXPECT_FALSE(fs::exists(got)) << name << " must not exist after the run";
            continue;
        }
        if (!fs::is_regular_file(got)) {
            ADD_FAILURE() << name << " missing after the run";
            continue;
        }
        const std::string diff = firstDifference(readFile(want), readFile(got));
        if (!diff.empty()) {
            ADD_FAILURE() << name << ": " << diff;
        }
    }
}

// Nothing in the working directory but the program's files and the other
// files of before/, unchanged.
void expectNothingElse(const fs::path& work, const std::map<std::string, std::string>& otherBefore)
{
    std::set<std::string> leftOver;
    for (const fs::directory_entry& entry : fs::directory_iterator(work)) {
        const std::string name = entry.path().filename().string();
        if (isProgramFile(name) || otherBefore.count(name) != 0) {
            continue;
        }
        leftOver.insert(name);
    }
    for (const std::string& name : leftOver) {
        ADD_FAILURE() << "unexpected file left in the working directory: " << name;
    }
    for (const auto& [name, content] : otherBefore) {
        EXPECT_EQ(readFile(work / name), content) << name << " was changed";
    }
}

class FolderCase : public ::testing::TestWithParam<std::string> {};

TEST_P(FolderCase, RunMatchesExpected)
{
    const fs::path caseDir = kCasesDir / GetParam();
    const fs::path expectedDir = caseDir / "expected";
    ASSERT_TRUE(fs::is_regular_file(expectedDir / "status")) << "no expected/status";
    ASSERT_TRUE(fs::is_regular_file(expectedDir / "stdout.txt")) << "no expected/stdout.txt";

    TempDir work;
    const std::map<std::string, std::string> otherBefore = placeFilesBefore(caseDir, work.path());
    const fs::path stdinFile = caseDir / "stdin.txt";
    const std::string input = fs::exists(stdinFile) ? readFile(stdinFile) : std::string();

    const RunResult r = runProgram(programPath(), work.path(), input);
    ASSERT_FALSE(r.timedOut) << "the run did not end";
    ASSERT_EQ(r.signal, 0) << "killed by signal " << r.signal << "\nstderr: " << r.err;

    const int wantStatus = std::stoi(readFile(expectedDir / "status"));
    EXPECT_EQ(r.status, wantStatus) << "stderr: " << r.err;
    const std::string stdoutDiff = firstDifference(readFile(expectedDir / "stdout.txt"), r.out);
    if (!stdoutDiff.empty()) {
        ADD_FAILURE() << "standard output: " << stdoutDiff;
    }
    expectErrorLine(r, wantStatus, expectedDir);
    expectProgramFiles(expectedDir, work.path());
    expectNothingElse(work.path(), otherBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderCase, ::testing::ValuesIn(caseNames()), paramNameOf);

TEST(FolderCases, EveryCaseFolderIsComplete)
{
    const std::vector<std::string> names = caseNames();
    ASSERT_FALSE(names.empty()) << "no case folders under " << kCasesDir;
    for (const std::string& name : names) {
        const fs::path dir = kCasesDir / name;
        EXPECT_TRUE(fs::is_regular_file(dir / "stdin.txt")) << name << ": no stdin.txt";
        EXPECT_TRUE(fs::is_regular_file(dir / "about.txt")) << name << ": no about.txt";
        EXPECT_TRUE(fs::is_regular_file(dir / "expected" / "status")) << name;
        EXPECT_TRUE(fs::is_regular_file(dir / "expected" / "stdout.txt")) << name;
        const fs::path files = dir / "expected" / "files";
        if (fs::is_directory(files)) {
            for (const fs::directory_entry& e : fs::directory_iterator(files)) {
                EXPECT_TRUE(isProgramFile(e.path().filename().string()))
                    << name << ": expected/files holds " << e.path().filename();
            }
        }
    }
}

}  // namespace
}  // namespace keldrim::testing
