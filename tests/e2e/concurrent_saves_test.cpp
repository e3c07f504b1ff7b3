// Runs of the real program at the same time on the same files, every file
// hard-linked into a second directory so that each save writes it in place:
// after every round each file must be some run's whole content, and no run
// that reads a data file may meet it half-written.
//
// In each round 20 runs start at once: half type their materials and
// laminate (each its own, of its own size, so that each writes its own
// files), half read PPROPS from the file; all of them save all four files.
//
//   short form (ctest):  20 runs x 20 rounds
//   long form, on demand:
//     KELDRIM_STRESS_ROUNDS=100 build/tests/keldrim_e2e_tests --gtest_filter='ConcurrentSaves.*'

#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run_program.h"

namespace keldrim::testing {
namespace {

namespace fs = std::filesystem;

const char* const kFiles[] = {"PPROPS", "LAMINATE", "PLOADS", "answer.txt"};

// The answers after the laminate: the sinusoidal load of case 1, every file
// saved, and every matrix printed or none.
std::string plateAndLoad(bool everyMatrix)
{
    return std::string("0.45\n0.3\nY\n"
                       "N\n1\n900\n150\n20\n-25\nY\n") +
           (everyMatrix ? "Y\nY\nY\nY\n\n" : "N\nN\nN\nN\n\n");
}

// Run k types its own materials (one or two, its own E11) and a laminate of
// its own size, so that each run's files differ from every other's in
// content and in size.
std::string typedRun(int k)
{
    std::string s = "N\n" + std::to_string(1 + k % 2) + "\n";
    for (int m = 0; m <= k % 2; ++m) {
        s += std::to_string(70 + k) + "e9 5.5e9 0.34 2.3e9\n-4e-6 79e-6\n0.00013\n";
    }
    const int plies = 1 + 3 * k;
    s += "Y\nN\n" + std::to_string(plies) + "\n";
    for (int i = 0; i < plies; ++i) {
        s += std::to_string(1 + i % (1 + k % 2)) + (i % 3 == 0 ? " 90\n" : i % 3 == 1 ? " 0\n" : " 45\n");
    }
    return s + "Y\n" + plateAndLoad(k % 2 == 0);
}

// Reads the materials from PPROPS (and confirms the table), then types a
// cross-ply of two plies.
const std::string kReadingRun = "Y\nY\nN\n2\n1 0\n1 90\nY\n" + plateAndLoad(false);

constexpr int kRunsPerRound = 20;
constexpr int kTypedVariants = kRunsPerRound / 2;

// A run started in `dir`, waiting for its answers on the pipe `input` (the
// write end is the caller's), its errors going to the file `errors`.
struct Started {
    pid_t pid = -1;
    int input = -1;
};

Started start(const fs::path& dir, const fs::path& errors)
{
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    const std::string program = programPath().string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    std::string pathVar = "PATH=/usr/bin:/bin";
    std::vector<char*> envp{pathVar.data(), nullptr};
    Started run;
    const int rc =
        ::posix_spawn(&run.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[0]);
    if (rc != 0) {
        ::close(pipeEnds[1]);
        return {};
    }
    run.input = pipeEnds[1];
    return run;
}

int exitStatus(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

int rounds()
{
    const char* given = std::getenv("KELDRIM_STRESS_ROUNDS");
    return given != nullptr && std::atoi(given) > 0 ? std::atoi(given) : 20;
}

TEST(ConcurrentSaves, EachFileIsSomeRunsWholeContentAndNoReaderSeesItHalfWritten)
{
    // Every content a run may leave in each file, from runs alone: each typed
    // run, and a reading run after each typed run's PPROPS.
    std::map<std::string, std::set<std::string>> whole;
    std::vector<std::string> typedPprops;
    for (int k = 0; k < kTypedVariants; ++k) {
        TempDir alone;
        const RunResult typed = runProgram(programPath(), alone.path(), typedRun(k));
        ASSERT_EQ(typed.status, 0) << typed.err;
        for (const char* name : kFiles) {
            whole[name].insert(readFile(alone.path() / name));
        }
        typedPprops.push_back(readFile(alone.path() / "PPROPS"));
        const RunResult reading = runProgram(programPath(), alone.path(), kReadingRun);
        ASSERT_EQ(reading.status, 0) << reading.err;
        for (const char* name : kFiles) {
            whole[name].insert(readFile(alone.path() / name));
        }
    }
    ASSERT_EQ(whole["PPROPS"].size(), std::size_t{kTypedVariants});

    TempDir work;
    TempDir links;
    TempDir errors;
    for (const char* name : kFiles) {
        writeFile(work.path() / name, name == std::string("PPROPS") ? typedPprops[0] : "OLD\r\n");
        fs::create_hard_link(work.path() / name, links.path() / name);
    }

    int torn = 0;
    int failedRuns = 0;
    for (int round = 0; round < rounds(); ++round) {
        // Every run is started first, waiting for its answers; then all of
        // them get their answers at once, so that their saves meet.
        std::vector<Started> runs;
        for (int r = 0; r < kRunsPerRound; ++r) {
            runs.push_back(start(work.path(), errors.path() / ("err" + std::to_string(r))));
            ASSERT_GT(runs.back().pid, 0);
        }
        for (int r = 0; r < kRunsPerRound; ++r) {
            const std::string answers = r % 2 == 0 ? typedRun(r / 2) : kReadingRun;
            const int fd = runs[static_cast<std::size_t>(r)].input;
            EXPECT_EQ(::write(fd, answers.data(), answers.size()),
                      static_cast<ssize_t>(answers.size()));
            ::close(fd);
        }
        for (int r = 0; r < kRunsPerRound; ++r) {
            const int status = exitStatus(runs[static_cast<std::size_t>(r)].pid);
            // What a run says beyond the warnings on its results.
            std::string err;
            std::istringstream lines(readFile(errors.path() / ("err" + std::to_string(r))));
            for (std::string line; std::getline(lines, line);) {
                if (!line.starts_with("keldrim: warning: ")) {
                    err += line + "\n";
                }
            }
            if (status != 0 || !err.empty()) {
                ++failedRuns;
                ADD_FAILURE() << "round " << round << ", run " << r << " ("
                              << (r % 2 == 0 ? "typed" : "reading") << "): status " << status
                              << ": " << err;
            }
        }
        for (const char* name : kFiles) {
            const std::string content = readFile(work.path() / name);
            if (!whole[name].contains(content)) {
                ++torn;
                ADD_FAILURE() << "round " << round << ": " << name << " is no run's content ("
                              << content.size() << " bytes)";
            }
            EXPECT_TRUE(fs::equivalent(work.path() / name, links.path() / name)) << name;
        }
        std::set<std::string> left;
        for (const fs::directory_entry& e : fs::directory_iterator(work.path())) {
            left.insert(e.path().filename().string());
        }
        EXPECT_EQ(left, std::set<std::string>(std::begin(kFiles), std::end(kFiles)))
            << "round " << round;
        if (torn + failedRuns > 20) {
            FAIL() << "stopped after " << round + 1 << " rounds";
        }
    }
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(failedRuns, 0);
}

}  // namespace
}  // namespace keldrim::testing
