// Faults of the files and the standard streams, each tried on the real
// program: a console that goes away, stale temporary files, data files that
// are no regular file or are far too large, permission bits of replaced files,
// a link to nothing, standard output or input that fail, and the flush to disk
// before each file is put in place. (Runs killed at random moments are tried
// by keldrim_kill_runs.)
//
// Where a fault needs the program started in a particular way (its output
// into a pipe that closes, onto a full device, a memory limit), a small shell
// script starts it so.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace keldrim::testing {
namespace {

namespace fs = std::filesystem;

const std::string kMaterials = "N\n1\n76e9 5.5e9 0.34 2.3e9\n-4e-6 79e-6\n0.00013\nY\n";
const std::string kLaminate = "N\n2\n1 0\n1 90\nY\n";
const std::string kPlate = "0.45\n0.3\nY\n";
const std::string kLoads = "N\n1\n900\n150\n20\n-25\nY\n";
const std::string kPrint = "N\nN\nY\nN\n";
const std::set<std::string> kAllFiles{"LAMINATE", "PLOADS", "PPROPS", "answer.txt"};

std::string wholeRun()
{
    return kMaterials + kLaminate + kPlate + kLoads + kPrint + "\n";
}

// Sixty plies and every matrix printed: some 27 KB on the console.
std::string heavyRun()
{
    std::string s = "N\n2\n181e9 10.3e9 0.28 7.17e9\n0.02e-6 22.5e-6\n0.000125\n"
                    "139e9 9e9 0.3 5e9\n-0.3e-6 28e-6\n0.00015\nY\nN\n30\n";
    for (int i = 0; i < 30; ++i) {
        s += std::to_string(1 + i % 2) + (i % 3 == 0 ? " 90\n" : " 0\n");
    }
    return s + "Y\n0.5\n0.3\nY\nN\n4\n30\n1\n1000\n0 0\nY\nY\nY\nY\nY\n\n";
}

std::set<std::string> entriesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

// A memory limit of 64 MB for the program, as a shell command. A sanitized
// build reserves far more address space than that before main, so it runs
// without one.
#ifdef KELDRIM_SANITIZED
constexpr bool kMemoryLimitPossible = false;
const std::string kMemoryLimit;
#else
constexpr bool kMemoryLimitPossible = true;
const std::string kMemoryLimit = "ulimit -v 65536 && ";
#endif

// 1. A console whose reader goes away kills the run with SIGPIPE; the report
// file never had a temporary file to leave behind.
TEST(FileFaults, BrokenConsoleLeavesNoTemporaryFile)
{
    TempDir dir;
    const Starter start("\"$KELDRIM\" | head -c 9000 > /dev/null");
    const RunResult r = runProgram(start.path(), dir.path(), heavyRun());
    ASSERT_FALSE(r.timedOut);
    const std::set<std::string> left = entriesIn(dir.path());
    EXPECT_TRUE(std::includes(kAllFiles.begin(), kAllFiles.end(), left.begin(), left.end()))
        << "left: " << ::testing::PrintToString(left);
}

// 2. Temporary files that earlier runs left, under any name, never stop a
// run, and are left as they are.
TEST(FileFaults, StaleTemporaryFilesDoNotBlockARun)
{
    TempDir dir;
    std::set<std::string> stale;
    for (const std::string file : {"PPROPS", "LAMINATE", "PLOADS", "answer.txt"}) {
        for (int pid = 1; pid <= 20; ++pid) {
            const std::string name = "." + file + "." + std::to_string(pid) + ".new";
            writeFile(dir.path() / name, "STALE\r\n");
            stale.insert(name);
        }
    }
    const RunResult r = runProgram(programPath(), dir.path(), wholeRun());
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(readFile(dir.path() / "answer.txt").find("PROGRAM KELDRIM"), std::string::npos);
    std::set<std::string> expected = stale;
    expected.insert(kAllFiles.begin(), kAllFiles.end());
    EXPECT_EQ(entriesIn(dir.path()), expected);
}

// 4. A data file that is no regular file, or is far larger than any the
// program writes, ends the run at once with one line naming it, without being
// read whole: under a 64 MB memory limit (a FIFO that the program waited on,
// or a file read whole, would end in the time-out or out of memory instead).
struct UnreadableFile {
    const char* name;
    std::function<void(const fs::path&)> make;  // makes PPROPS in the directory
    const char* what;                            // what the error line calls it
};

class DataFileThatIsNoUsableFile : public ::testing::TestWithParam<UnreadableFile> {};

TEST_P(DataFileThatIsNoUsableFile, EndsTheRunAtOnceNamingIt)
{
    const UnreadableFile& c = GetParam();
    TempDir dir;
    c.make(dir.path() / "PPROPS");
    const Starter start(kMemoryLimit + "exec \"$KELDRIM\"");
    const RunResult r = runProgram(start.path(), dir.path(), "Y\n", 5.0);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("keldrim: PPROPS is ") + c.what +
                         ", not a data file the program can read\n");
    EXPECT_EQ(entriesIn(dir.path()), std::set<std::string>{"PPROPS"});
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DataFileThatIsNoUsableFile,
    ::testing::Values(
        UnreadableFile{"LinkToDevZero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
                       "a character device"},
        UnreadableFile{"Fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0666), 0); },
                       "a FIFO"},
        UnreadableFile{"Directory", [](const fs::path& p) { fs::create_directory(p); },
                       "a directory"},
        UnreadableFile{"Socket",
                       [](const fs::path& p) {
                           const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                           sockaddr_un address{};
                           address.sun_family = AF_UNIX;
                           ASSERT_LT(p.string().size(), sizeof address.sun_path);
                           std::strcpy(address.sun_path, p.c_str());
                           ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address),
                                            sizeof address),
                                     0);
                           ::close(fd);
                       },
                       "a socket"},
        UnreadableFile{"TwoGigabytes",
                       [](const fs::path& p) {
                           writeFile(p, "");
                           fs::resize_file(p, std::uintmax_t{2} << 30);  // sparse
                       },
                       "larger than 1048576 bytes (2147483648)"}),
    [](const ::testing::TestParamInfo<UnreadableFile>& info) { return info.param.name; });

// 5. A replaced file keeps its permission bits, whatever they are. (A file
// whose bits forbid its owner to write it is refused, as an overwrite is, for
// every user but root: tried as another user in saves_test.cpp.)
class ReplacedFileMode : public ::testing::TestWithParam<mode_t> {};

TEST_P(ReplacedFileMode, IsKept)
{
    const mode_t mode = GetParam();
    TempDir first;
    ASSERT_EQ(runProgram(programPath(), first.path(), wholeRun()).status, 0);
    TempDir dir;
    for (const std::string& name : kAllFiles) {
        writeFile(dir.path() / name, "OLD\r\n");
        ASSERT_EQ(::chmod((dir.path() / name).c_str(), mode), 0);
    }
    const RunResult r = runProgram(programPath(), dir.path(), wholeRun());
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& name : kAllFiles) {
        SCOPED_TRACE(name);
        struct stat info {};
        ASSERT_EQ(::stat((dir.path() / name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        EXPECT_EQ(readFile(dir.path() / name), readFile(first.path() / name));
    }
    EXPECT_EQ(entriesIn(dir.path()), kAllFiles);
}

std::string modeName(const ::testing::TestParamInfo<mode_t>& info)
{
    std::ostringstream name;
    name << "mode" << std::oct << info.param;
    return name.str();
}

INSTANTIATE_TEST_SUITE_P(Modes, ReplacedFileMode,
                         ::testing::Values(mode_t{0600}, mode_t{0640}, mode_t{0200}, mode_t{0664}),
                         modeName);

// 6. A data file that is a link to nothing reads as a missing file: the
// keyboard takes over, and nothing is created where the link points, even
// outside the working directory. The saved file replaces the link.
TEST(FileFaults, LinkToNothingCreatesNothingOutsideTheDirectory)
{
    TempDir dir;
    TempDir elsewhere;
    const fs::path target = elsewhere.path() / "sub" / "x";
    const fs::path other = elsewhere.path() / "y";
    fs::create_symlink(target, dir.path() / "PPROPS");
    fs::create_symlink(other, dir.path() / "LAMINATE");
    const std::string input = "Y\n" + kMaterials.substr(2) + "Y\n" + kLaminate.substr(2) +
                              kPlate + kLoads + kPrint + "\n";
    const RunResult r = runProgram(programPath(), dir.path(), input);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("A FILE CONTAINING MATERIAL PROPERTIES DOES NOT YET EXIST"),
              std::string::npos);
    EXPECT_TRUE(entriesIn(elsewhere.path()).empty());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / "PPROPS")));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.path() / "LAMINATE")));
}

TEST(FileFaults, LinkToNothingAtAPlainReadEndsTheRunCreatingNothing)
{
    TempDir dir;
    TempDir elsewhere;
    fs::create_symlink(elsewhere.path() / "x", dir.path() / "PPROPS");
    const RunResult r = runProgram(programPath(), dir.path(), "Y\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "keldrim: the input ended while waiting for the number of materials\n");
    EXPECT_TRUE(entriesIn(elsewhere.path()).empty());
    EXPECT_TRUE(fs::is_symlink(dir.path() / "PPROPS"));
}

// 7. Standard output that cannot be written, standard input that cannot be
// read and an answer line that never ends (gathered up to 1 MB, well inside
// a memory limit) each end the run with one line and status 1; the files
// written so far keep what they hold.
struct BrokenStream {
    const char* name;
    std::string command;   // how the program is started
    std::string input;     // what the test pipes in, if the command reads it
    const char* message;   // the error line, without its line end
    std::set<std::string> filesLeft;
};

class StreamThatFails : public ::testing::TestWithParam<BrokenStream> {};

TEST_P(StreamThatFails, EndsTheRunWithOneLine)
{
    const BrokenStream& c = GetParam();
    if (c.command.find("ulimit") != std::string::npos && !kMemoryLimitPossible) {
        GTEST_SKIP() << "a sanitized build cannot run under a memory limit";
    }
    TempDir dir;
    const Starter start(c.command);
    const RunResult r = runProgram(start.path(), dir.path(), c.input, 10.0);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string(c.message) + "\n");
    EXPECT_EQ(entriesIn(dir.path()), c.filesLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Streams, StreamThatFails,
    ::testing::Values(
        BrokenStream{"OutputOnAFullDevice", "exec \"$KELDRIM\" > /dev/full", wholeRun(),
                     "keldrim: standard output could not be written: No space left on device",
                     {}},
        BrokenStream{"OutputClosed", "exec \"$KELDRIM\" >&-", wholeRun(),
                     "keldrim: standard output could not be written: Bad file descriptor", {}},
        BrokenStream{"InputADirectory", "exec \"$KELDRIM\" < . > /dev/null", "",
                     "keldrim: standard input could not be read: Is a directory", {}},
        BrokenStream{"EndlessLineUnderAMemoryLimit",
                     "ulimit -v 65536 && exec \"$KELDRIM\" < /dev/zero > /dev/null", "",
                     "keldrim: an answer line longer than 1048576 bytes (the answer to READ "
                     "MATERIAL PROPERTIES FROM FILE? (Y/N))",
                     {}}),
    [](const ::testing::TestParamInfo<BrokenStream>& info) { return info.param.name; });

// 8. Every file is flushed to disk before it takes its name, and its
// directory after; seen in the system calls the program makes, when strace
// can trace it here.
TEST(FileFaults, EveryFileIsOnDiskBeforeItTakesItsName)
{
    if (std::system("strace -o /dev/null true > /dev/null 2>&1") != 0) {
        GTEST_SKIP() << "strace cannot trace a program here";
    }
    TempDir traces;
    for (const bool oldFiles : {false, true}) {
        SCOPED_TRACE(oldFiles ? "replacing files" : "new files");
        TempDir dir;
        if (oldFiles) {
            for (const std::string& name : kAllFiles) writeFile(dir.path() / name, "OLD\r\n");
        }
        const fs::path trace = traces.path() / (oldFiles ? "replacing" : "new");
        // (LeakSanitizer, in a sanitized build, cannot work under strace.)
        const Starter start("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                            "exec strace -o '" + trace.string() +
                            "' -e trace=fsync,fdatasync,linkat,rename,renameat,renameat2,openat,close "
                            "\"$KELDRIM\"");
        const RunResult r = runProgram(start.path(), dir.path(), wholeRun());
        ASSERT_EQ(r.status, 0) << r.err;
        // Each file takes its name by a rename or by a link under its own
        // name: the last fsync before it is the file's, and the directory
        // (a descriptor opened with O_DIRECTORY) is synced after it, before
        // the next file.
        std::istringstream lines(readFile(trace));
        std::string line;
        const std::regex placing(
            R"re(^(rename|renameat2?|linkat)\(.*"(PPROPS|LAMINATE|PLOADS|answer\.txt)"[^"]*\) = 0)re");
        std::set<std::string> placed;
        bool fileSynced = false;
        std::set<std::string> directories;  // descriptors open on a directory
        std::string waitingForDirectory;
        const std::regex opened(R"re(O_DIRECTORY.*\) = (\d+)$)re");
        const std::regex synced(R"re(^fsync\((\d+)\) *= 0$)re");
        const std::regex closed(R"re(^close\((\d+)\))re");
        while (std::getline(lines, line)) {
            std::smatch m;
            if (std::regex_search(line, m, synced)) {
                if (!directories.count(m[1])) {
                    fileSynced = true;
                } else if (!waitingForDirectory.empty()) {
                    waitingForDirectory.clear();
                }
            } else if (std::regex_search(line, m, opened)) {
                directories.insert(m[1]);
            } else if (std::regex_search(line, m, closed)) {
                directories.erase(m[1]);
            } else if (std::regex_search(line, m, placing)) {
                EXPECT_TRUE(fileSynced) << "not flushed before it took its name: " << line;
                EXPECT_TRUE(waitingForDirectory.empty())
                    << "the directory was not flushed after " << waitingForDirectory;
                placed.insert(m[2]);
                fileSynced = false;
                waitingForDirectory = m[2];
            }
        }
        EXPECT_TRUE(waitingForDirectory.empty())
            << "the directory was not flushed after " << waitingForDirectory;
        EXPECT_EQ(placed, kAllFiles);
        EXPECT_EQ(entriesIn(dir.path()), kAllFiles);
    }
}

}  // namespace
}  // namespace keldrim::testing
