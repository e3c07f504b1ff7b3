// Runs the real keldrim executable the way a user or a script does: in a
// working directory of its own, answers piped to standard input.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace keldrim::testing {

struct RunResult {
    int status = -1;         // exit status when the process exited
    int signal = 0;          // the signal that ended it, 0 when it exited
    bool timedOut = false;   // killed after the time limit
    std::string out;         // standard output
    std::string err;         // standard error
    double seconds = 0.0;    // wall time
};

// The executable under test (the build's keldrim).
std::filesystem::path programPath();

// Runs `program` in `workDir` with `input` on standard input; kills it after
// `timeoutSeconds`. The environment holds only PATH and LC_ALL=C.
RunResult runProgram(const std::filesystem::path& program, const std::filesystem::path& workDir,
                     const std::string& input, double timeoutSeconds = 10.0);

// A fresh empty directory under the system's temporary directory, removed
// with everything in it when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A shell script, kept apart from the run's directory, that starts the
// program as `command` says; "$KELDRIM" names the program.
class Starter {
public:
    explicit Starter(const std::string& command);
    const std::filesystem::path& path() const { return path_; }

private:
    TempDir dir_;
    std::filesystem::path path_;
};

std::string readFile(const std::filesystem::path& file);
void writeFile(const std::filesystem::path& file, const std::string& content);

// Every regular file in a directory, by name, with its content.
std::map<std::string, std::string> filesIn(const std::filesystem::path& dir);

}  // namespace keldrim::testing
