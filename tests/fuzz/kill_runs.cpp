// keldrim_kill_runs: starts the real keldrim many times on a whole-run answer
// script and kills each run at a random moment, with SIGKILL or SIGINT. After
// every kill, each of the four files must be wholly what it was before the run
// or wholly what a complete run writes, with the permission bits it had (or,
// when it is new, those of a plain create), and nothing else may be left in
// the directory: no temporary file, whole or partial. Some of the old files
// have a second name (a hard link in another directory), so that they are
// written in place; both names must still be one file.
//
// Two exceptions, both for a SIGKILL (it cannot be held back):
// - one that lands in the microseconds between the link of a finished file
//   under its temporary name and the rename over the old file leaves that
//   name, holding the whole new file while the old file is still in place;
// - one that lands while a file is written in place leaves the complete copy
//   of its new content that the save keeps until then; the file may then be
//   old, new or partly written. The next run that saves the file, however
//   soon after, must say that it removes the copy.
// Such runs are counted apart.
//
//   short form (run by ctest):   keldrim_kill_runs --runs 150
//   long form, on demand:        build/tests/keldrim_kill_runs --runs 3000
//   another session:             ... --seed 7 --runs 3000
//
// The kill moments are spread over the whole length of a run, measured from
// an undisturbed run first, so that some land in each file's replacement.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_random.h"
#include "run_program.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using keldrim::fuzz::Rng;
using keldrim::fuzz::runSeed;
using keldrim::testing::readFile;
using keldrim::testing::TempDir;
using keldrim::testing::writeFile;

const char* const kFiles[] = {"PPROPS", "LAMINATE", "PLOADS", "answer.txt"};

// Everything typed at the keyboard, every file written: one material and a
// cross-ply of two plies, the sinusoidal load of case 1.
std::string smallRun()
{
    return "N\n1\n76e9 5.5e9 0.34 2.3e9\n-4e-6 79e-6\n0.00013\nY\n"
           "N\n2\n1 0\n1 90\nY\n"
           "0.45\n0.3\nY\n"
           "N\n1\n900\n150\n20\n-25\nY\n"
           "N\nN\nN\nN\n\n";
}

// The heaviest run: two materials, 60 plies, the Navier series for a point
// load with the largest series, and every matrix printed.
std::string heavyRun()
{
    std::string s = "N\n2\n181e9 10.3e9 0.28 7.17e9\n0.02e-6 22.5e-6\n0.000125\n"
                    "139e9 9e9 0.3 5e9\n-0.3e-6 28e-6\n0.00015\nY\nN\n30\n";
    for (int i = 0; i < 30; ++i) {
        s += std::to_string(1 + i % 2) + (i % 3 == 0 ? " 90\n" : " 0\n");
    }
    s += "Y\n0.5\n0.3\nY\nN\n4\n50\n3\n1000\n0 0\nY\nY\nY\nY\nY\n\n";
    return s;
}

struct Options {
    std::uint64_t seed = 20261216;
    std::uint64_t runs = 150;
    bool verbose = false;
};

// Starts the program in `dir` with standard input from `input` and its output
// thrown away.
pid_t start(const fs::path& dir, const fs::path& input, const char* errors = "/dev/null")
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, errors, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    const std::string program = keldrim::testing::programPath().string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    std::string pathVar = "PATH=/usr/bin:/bin";
    std::vector<char*> envp{pathVar.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::cerr << "cannot start " << program << "\n";
        std::exit(2);
    }
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

using FileSet = std::map<std::string, std::string>;

FileSet filesOf(const fs::path& dir)
{
    FileSet files;
    for (const char* name : kFiles) {
        if (fs::exists(dir / name)) files[name] = readFile(dir / name);
    }
    return files;
}

// The file whose temporary name this is, ".PPROPS.<12 random letters>" and
// `suffix`.
std::optional<std::string> temporaryOf(const std::string& name, const std::string& suffix)
{
    for (const char* file : kFiles) {
        const std::string prefix = "." + std::string(file) + ".";
        if (name.size() == prefix.size() + 12 + suffix.size() && name.starts_with(prefix) &&
            name.ends_with(suffix)) {
            return std::string(file);
        }
    }
    return std::nullopt;
}

mode_t modeOf(const fs::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The files a complete run of `script` leaves in an empty directory, and how long it takes.
FileSet completeRun(const std::string& script, double& seconds)
{
    TempDir dir;
    writeFile(dir.path() / ".input", script);
    const auto t0 = std::chrono::steady_clock::now();
    const int status = waitFor(start(dir.path(), dir.path() / ".input"));
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "an undisturbed run did not end normally\n";
        std::exit(2);
    }
    fs::remove(dir.path() / ".input");
    return filesOf(dir.path());
}

}  // namespace

int main(int argc, char** argv)
{
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--verbose") {
            options.verbose = true;
        } else if ((arg == "--seed" || arg == "--runs") && i + 1 < argc) {
            (arg == "--seed" ? options.seed : options.runs) = std::strtoull(argv[++i], nullptr, 10);
        } else {
            std::cerr << "usage: keldrim_kill_runs [--seed N] [--runs N] [--verbose]\n";
            return 2;
        }
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);

    double oldSeconds = 0;
    double newSeconds = 0;
    const FileSet oldFiles = completeRun(smallRun(), oldSeconds);
    const FileSet newFiles = completeRun(heavyRun(), newSeconds);
    TempDir scripts;
    writeFile(scripts.path() / "heavy", heavyRun());

    int failures = 0;
    int killedBefore = 0;   // every file still old
    int killedAfter = 0;    // every file new (or the run had ended)
    int betweenLinkAndRename = 0;
    int duringAWriteInPlace = 0;
    std::map<int, int> bySignal;
    for (std::uint64_t index = 0; index < options.runs; ++index) {
        Rng rng(runSeed(options.seed, index));
        TempDir dir;
        TempDir links;
        // Start from the old files (each with permission bits of its own, some
        // with a second name), or from none.
        const bool withOldFiles = rng.chance(0.75);
        std::map<std::string, mode_t> modes;
        for (const char* name : kFiles) {
            if (!withOldFiles) {
                modes[name] = 0666 & ~mask;
                continue;
            }
            writeFile(dir.path() / name, oldFiles.at(name));
            const mode_t mode = rng.pick(std::vector<mode_t>{0600, 0640, 0644, 0664});
            ::chmod((dir.path() / name).c_str(), mode);
            modes[name] = mode;
            if (rng.chance(0.5)) {
                fs::create_hard_link(dir.path() / name, links.path() / name);
            }
        }
        const int signal = rng.chance(0.5) ? SIGKILL : SIGINT;
        const double delay = rng.real(0.0, 1.2 * newSeconds);

        const pid_t pid = start(dir.path(), scripts.path() / "heavy");
        const timespec pause{0, static_cast<long>(delay * 1e9)};
        ::nanosleep(&pause, nullptr);
        ::kill(pid, signal);
        const int status = waitFor(pid);
        ++bySignal[WIFSIGNALED(status) ? WTERMSIG(status) : 0];

        std::vector<std::string> problems;
        std::map<std::string, std::string> copies;  // file: the copy a write in place left
        for (const fs::directory_entry& entry : fs::directory_iterator(dir.path())) {
            const std::string name = entry.path().filename().string();
            if (oldFiles.count(name)) continue;
            // SIGKILL cannot be held back: one that lands between the link of
            // the finished file under its temporary name and the rename
            // leaves that name behind, holding the whole new file.
            const std::optional<std::string> of = temporaryOf(name, ".new");
            if (signal == SIGKILL && of && readFile(entry.path()) == newFiles.at(*of) &&
                readFile(dir.path() / *of) != newFiles.at(*of)) {
                ++betweenLinkAndRename;
                if (options.verbose) std::cout << "  (killed between link and rename: " << name << ")\n";
                continue;
            }
            // One that lands during a write in place leaves the complete copy.
            const std::optional<std::string> copyOf = temporaryOf(name, ".copy");
            if (signal == SIGKILL && copyOf && readFile(entry.path()) == newFiles.at(*copyOf)) {
                copies[*copyOf] = name;
                ++duringAWriteInPlace;
                if (options.verbose) std::cout << "  (killed during a write in place: " << name << ")\n";
                continue;
            }
            problems.push_back("left behind: " + name + " (" +
                               std::to_string(readFile(entry.path()).size()) + " bytes)");
        }
        int old = 0;
        int fresh = 0;
        for (const char* name : kFiles) {
            const fs::path file = dir.path() / name;
            if (!fs::exists(file)) {
                if (withOldFiles) problems.push_back(std::string(name) + " is gone");
                ++old;
                continue;
            }
            const std::string content = readFile(file);
            const bool isOld = withOldFiles ? content == oldFiles.at(name) : content.empty();
            const bool isNew = content == newFiles.at(name);
            if (fs::exists(links.path() / name) && !fs::equivalent(file, links.path() / name)) {
                problems.push_back(std::string(name) + " lost its second name");
            }
            if (!isOld && !isNew && !copies.count(name)) {
                problems.push_back(std::string(name) + " is neither old nor new (" +
                                   std::to_string(content.size()) + " bytes)");
            }
            old += isOld && !isNew;
            fresh += isNew;
            if (modeOf(file) != modes[name]) {
                char text[64];
                std::snprintf(text, sizeof text, " has mode %03o, not %03o",
                              static_cast<unsigned>(modeOf(file)), static_cast<unsigned>(modes[name]));
                problems.push_back(name + std::string(text));
            }
        }
        killedBefore += old == 4;
        killedAfter += fresh == 4;
        if (options.verbose || !problems.empty()) {
            std::cout << "run " << index << ": " << (signal == SIGKILL ? "SIGKILL" : "SIGINT")
                      << " after " << delay * 1000 << " ms, " << fresh << " of 4 files new"
                      << (problems.empty() ? "" : "  FAILED") << "\n";
        }
        // The next run that saves a file whose copy was left says so, and
        // removes the copy, at once: the killed run's lock on it is gone.
        if (!copies.empty()) {
            const fs::path errors = scripts.path() / "errors";
            writeFile(scripts.path() / "small", smallRun());
            waitFor(start(dir.path(), scripts.path() / "small", errors.c_str()));
            const std::string said = readFile(errors);
            for (const auto& [file, copy] : copies) {
                if (said.find("keldrim: " + file + ": removed " + copy) == std::string::npos) {
                    problems.push_back("the next run did not report " + copy + ": " + said);
                }
                if (fs::exists(dir.path() / copy)) {
                    problems.push_back("the next run did not remove " + copy);
                }
            }
        }
        for (const std::string& p : problems) std::cout << "  - " << p << "\n";
        failures += !problems.empty();
    }
    std::cout << "keldrim_kill_runs: seed " << options.seed << ", " << options.runs
              << " runs killed; an undisturbed run takes " << newSeconds * 1000 << " ms\n"
              << "  every file still old: " << killedBefore << ", every file new: " << killedAfter
              << ", some old and some new: " << options.runs - killedBefore - killedAfter << "\n"
              << "  ended by: SIGKILL " << bySignal[SIGKILL] << ", SIGINT " << bySignal[SIGINT]
              << ", exited " << bySignal[0] << "\n"
              << "  SIGKILL between the link of a finished file and its rename (the file left "
                 "whole under its temporary name): "
              << betweenLinkAndRename << "\n"
              << "  SIGKILL during a write in place (its complete copy left and reported by the "
                 "next run): "
              << duringAWriteInPlace << "\n"
              << (failures == 0 ? "  no failures\n" : "  " + std::to_string(failures) + " failing runs\n");
    return failures == 0 ? 0 : 1;
}
