// The files a run leaves behind: the report replaced whole, the permissions of
// newly written files, and a file that cannot be written ending the run.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>

#include "run_program.h"

namespace keldrim::testing {
namespace {

namespace fs = std::filesystem;

// Each test runs the real program in a fresh temporary directory, with its answers as standard
// input, then checks the exit status, the output and the names left there. The answers are kept in
// one piece per stage, joined in the order the program asks for them, so a case can swap or drop a
// stage. The tests share these constants but no files.
const std::string kMaterials =
    "N\n1\n76e9 5.5e9 0.34 2.3e9\n-4e-6 79e-6\n0.00013\nY\n";
// The leading N declines to read the file, so the data is typed; the blocked LAMINATE case sends Y
// instead.
const std::string kLaminate = "N\n2\n1 0\n1 90\nY\n";
const std::string kPlate = "0.45\n0.3\nY\n";
const std::string kLoads = "N\n1\n900\n150\n20\n-25\nY\n";
const std::string kPrint = "N\nN\nY\nN\n";

std::string wholeRun()
{
    return kMaterials + kLaminate + kPlate + kLoads + kPrint + "\n";
}

// Directories and dot files are listed too, so a hidden temporary file shows up; the set makes the
// listing order irrelevant.
std::set<std::string> entriesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

TEST(ReportFile, ASecondRunReplacesALongerOldReportWhole)
{
    TempDir first;
    const RunResult r1 = runProgram(programPath(), first.path(), wholeRun());
    ASSERT_EQ(r1.status, 0) << r1.err;
    const std::string report = readFile(first.path() / "answer.txt");
    ASSERT_FALSE(report.empty());

    TempDir second;
    // The old file begins with the very report expected and runs 25390 bytes past it, so a rewrite
    // that does not cut the file would leave that tail.
    std::string old = report;
    for (int i = 0; i < 500; ++i) {
        old += "   AN OLDER REPORT LINE THAT MUST NOT SURVIVE " + std::to_string(i) + "\r\n";
    }
    writeFile(second.path() / "answer.txt", old);
    const RunResult r2 = runProgram(programPath(), second.path(), wholeRun());
    ASSERT_EQ(r2.status, 0) << r2.err;
    // This holds only while the report is the same from run to run; a time or a path printed in it
    // would break the test.
    EXPECT_EQ(readFile(second.path() / "answer.txt"), report);
    EXPECT_EQ(entriesIn(second.path()),
              (std::set<std::string>{"LAMINATE", "PLOADS", "PPROPS", "answer.txt"}));
}

// Restores the test process's umask, which the program inherits.
class UmaskGuard {
public:
    // umask returns the mask it replaces, so one call both sets the new one and saves the old.
    explicit UmaskGuard(mode_t mask) : previous_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(previous_); }
    UmaskGuard(const UmaskGuard&) = delete;
    UmaskGuard& operator=(const UmaskGuard&) = delete;

private:
    mode_t previous_;
};

class NewFileMode : public ::testing::TestWithParam<mode_t> {};

TEST_P(NewFileMode, WrittenFilesGetTheModeOfAPlainCreate)
{
    const mode_t mask = GetParam();
    TempDir dir;
    RunResult r;
    {
        // The mask belongs to the whole process, so the block confines it to the run; r is
        // declared outside to outlive it.
        UmaskGuard guard(mask);
        r = runProgram(programPath(), dir.path(), wholeRun());
    }
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* name : {"PPROPS", "LAMINATE", "PLOADS", "answer.txt"}) {
        struct stat st {};
        ASSERT_EQ(::stat((dir.path() / name).c_str(), &st), 0) << name;
        // For example, umask 027 gives 0640 and 002 gives 0664; 07777 strips the file type from
        // st_mode.
        EXPECT_EQ(st.st_mode & 07777, 0666u & ~mask) << name << " with umask 0" << std::oct << mask;
    }
}

std::string umaskName(const ::testing::TestParamInfo<mode_t>& info)
{
    std::ostringstream name;
    // The width applies to the next value only, so it follows the text: 022 gives umask022, not
    // umask22.
    name << "umask" << std::oct << std::setw(3) << std::setfill('0') << info.param;
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(Umasks, NewFileMode,
                         ::testing::Values(mode_t{022}, mode_t{027}, mode_t{002}), umaskName);

// A name taken by a directory cannot be written (nor read) as a file; this
// holds for root too, which permission bits would not stop.
struct BlockedFile {
    const char* name;
    std::string input;
    std::set<std::string> filesLeft;  // regular files after the run
};

class FileThatCannotBeWritten : public ::testing::TestWithParam<BlockedFile> {};

TEST_P(FileThatCannotBeWritten, EndsTheRunWithOneErrorLineAndNoTemporaryFile)
{
    const BlockedFile& c = GetParam();
    TempDir dir;
    fs::create_directory(dir.path() / c.name);

    const RunResult r = runProgram(programPath(), dir.path(), c.input);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_TRUE(contains(r.err, c.name)) << "the error line does not name " << c.name << ": "
                                         << r.err;
    EXPECT_FALSE(contains(r.out, "JOB ENDED NORMALLY"));
    EXPECT_FALSE(contains(r.out, "PRESS ENTER"));

    std::set<std::string> expected = c.filesLeft;
    // The blocking directory is itself an entry, so it is expected beside the regular files.
    expected.insert(c.name);
    EXPECT_EQ(entriesIn(dir.path()), expected) << "a temporary or unexpected file was left";
    EXPECT_TRUE(fs::is_directory(dir.path() / c.name));
    EXPECT_TRUE(fs::is_empty(dir.path() / c.name));
}

// Files are saved in the order PPROPS, LAMINATE, PLOADS, answer.txt, so each case keeps those
// before the blocked one. LAMINATE is blocked at its read, the others at their save.
INSTANTIATE_TEST_SUITE_P(
    Blocked, FileThatCannotBeWritten,
    ::testing::Values(
        BlockedFile{"answer.txt", wholeRun(), {"PPROPS", "LAMINATE", "PLOADS"}},
        BlockedFile{"PPROPS", kMaterials + kLaminate, {}},
        BlockedFile{"LAMINATE", kMaterials + "Y\n", {"PPROPS"}},
        BlockedFile{"PLOADS", kMaterials + kLaminate + kPlate + kLoads + kPrint,
                    {"PPROPS", "LAMINATE"}}),
    [](const ::testing::TestParamInfo<BlockedFile>& info) {
        // GoogleTest allows only letters, digits and underscores here, so answer.txt becomes
        // answer_txt.
        std::string name = info.param.name;
        std::replace(name.begin(), name.end(), '.', '_');
        return name;
    });

}  // namespace
}  // namespace keldrim::testing
