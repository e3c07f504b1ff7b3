/*
 * Starts a program as a child process with its standard streams on pipes, and supplies the scratch
 * directories, start scripts and file helpers for such runs. A run goes from the pipes through the
 * spawn to a poll loop that feeds input and gathers output side by side, then to the wait for the
 * child, whose end becomes a RunResult. The order matters: the parent drops its copies of the
 * child's pipe ends right after the spawn, and reaps the child only once the exchange is over.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <vector>

extern char** environ;

namespace keldrim::testing {

namespace fs = std::filesystem;

fs::path programPath()
{
    if (const char* override = std::getenv("KELDRIM_PROGRAM")) {
        return override;
    }
    return KELDRIM_PROGRAM_PATH;
}

namespace {

void setNonBlocking(int fd)
{
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Starts `program` in `workDir` with the given descriptors as its standard
// input, output and error; the environment holds only PATH, LC_ALL=C and any
// sanitizer options, so that a sanitized build reports its findings.
int spawnProgram(const std::string& program, const fs::path& workDir, int in, int out, int err,
                 pid_t& pid)
{
    // dup2 leaves close-on-exec off on the copies, so 0, 1 and 2 survive the exec while the
    // original pipe ends do not.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in, 0);
    posix_spawn_file_actions_adddup2(&actions, out, 1);
    posix_spawn_file_actions_adddup2(&actions, err, 2);
    posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());

    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    std::string pathVar = "PATH=/usr/bin:/bin";
    std::string localeVar = "LC_ALL=C";
    std::vector<char*> envp{pathVar.data(), localeVar.data()};
    std::vector<std::string> kept;
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
        if (const char* value = std::getenv(name)) {
            kept.push_back(std::string(name) + "=" + value);
        }
    }
    // Pointers are taken only now that kept has stopped growing, since a reallocation would move
    // the strings and leave them dangling.
    for (std::string& k : kept) {
        envp.push_back(k.data());
    }
    envp.push_back(nullptr);

    const int rc = ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc;
}

// Feeds `input` to the child and collects its output and error until both
// are closed or the deadline passes (then the child is killed). Closes every
// descriptor it is given.
void exchange(pid_t pid, const std::string& input, int inFd, int outFd, int errFd,
              std::chrono::steady_clock::time_point deadline, RunResult& result)
{
    // Only the write end needs this: a blocking write of more than the pipe has room for would
    // stop here while the child, itself blocked on full output, waits to be read.
    setNonBlocking(inFd);
    std::size_t written = 0;
    if (input.empty()) {
        ::close(inFd);
        inFd = -1;
    }
    char buffer[65536];
    // The end of both outputs ends the loop, not the exit of the child; a grandchild that holds
    // one open keeps it going until the deadline.
    while (outFd >= 0 || errFd >= 0) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            ::kill(pid, SIGKILL);
            result.timedOut = true;
            break;
        }
        std::vector<pollfd> fds;
        if (inFd >= 0) fds.push_back({inFd, POLLOUT, 0});
        if (outFd >= 0) fds.push_back({outFd, POLLIN, 0});
        if (errFd >= 0) fds.push_back({errFd, POLLIN, 0});
        // Rounding down alone could give a wait of 0 and a busy loop just before the deadline;
        // with 1 added, 2.7 ms left waits 3 ms.
        const int waitMs = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count() + 1);
        if (::poll(fds.data(), fds.size(), waitMs) < 0 && errno != EINTR) {
            break;
        }
        for (const pollfd& p : fds) {
            if (p.revents == 0) continue;
            if (p.fd == inFd) {
                const ssize_t n = ::write(inFd, input.data() + written, input.size() - written);
                if (n > 0) written += static_cast<std::size_t>(n);
                // An error such as EPIPE means no reader is left, so the rest of the input counts
                // as sent and the pipe is closed below.
                if (n < 0 && errno != EAGAIN) written = input.size();
                if (written == input.size()) {
                    ::close(inFd);
                    inFd = -1;
                }
            } else {
                const ssize_t n = ::read(p.fd, buffer, sizeof buffer);
                if (n > 0) {
                    (p.fd == outFd ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
                } else if (n == 0 || errno != EAGAIN) {
                    ::close(p.fd);
                    (p.fd == outFd ? outFd : errFd) = -1;
                }
            }
        }
    }
    for (int fd : {inFd, outFd, errFd}) {
        if (fd >= 0) ::close(fd);
    }
}

}  // namespace

RunResult runProgram(const fs::path& program, const fs::path& workDir, const std::string& input,
                     double timeoutSeconds)
{
    int inPipe[2], outPipe[2], errPipe[2];
    // Without close-on-exec the child would keep a write end of its own input pipe and never see
    // that input end.
    if (::pipe2(inPipe, O_CLOEXEC) != 0 || ::pipe2(outPipe, O_CLOEXEC) != 0 ||
        ::pipe2(errPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    const std::string programText = program.string();
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    // Once the child has its ends, the parent's copies must go, or reads of its output would never
    // come to an end.
    const int rc = spawnProgram(programText, workDir, inPipe[0], outPipe[1], errPipe[1], pid);
    ::close(inPipe[0]);
    ::close(outPipe[1]);
    ::close(errPipe[1]);
    if (rc != 0) {
        ::close(inPipe[1]);
        ::close(outPipe[0]);
        ::close(errPipe[0]);
        throw std::runtime_error("cannot start " + programText);
    }

    RunResult result;
    // Writing to a child that has stopped reading must not kill the test.
    struct sigaction ignore {};
    struct sigaction previous {};
    // Done after the spawn, because an ignored signal stays ignored across exec and the program
    // would inherit it.
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    exchange(pid, input, inPipe[1], outPipe[0], errPipe[0],
             start + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(timeoutSeconds)),
             result);
    int wstatus = 0;
    while (::waitpid(pid, &wstatus, 0) < 0 && errno == EINTR) {
    }
    ::sigaction(SIGPIPE, &previous, nullptr);
    result.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // A run ended by a signal keeps status -1, which no exit status (0 to 255) can equal.
    if (WIFEXITED(wstatus)) {
        result.status = WEXITSTATUS(wstatus);
    } else if (WIFSIGNALED(wstatus)) {
        result.signal = WTERMSIG(wstatus);
    }
    return result;
}

TempDir::TempDir()
{
    // mkdtemp overwrites the six X's in place, so it needs a writable string, which then holds the
    // real name.
    std::string pattern = (fs::temp_directory_path() / "keldrim-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("mkdtemp failed");
    }
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    // A test may have taken write permission away; give it back to clean up.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
}

Starter::Starter(const std::string& command)
{
    path_ = dir_.path() / "start";
    writeFile(path_, "#!/bin/sh\nKELDRIM='" + programPath().string() + "'\n" + command + "\n");
    fs::permissions(path_, fs::perms::owner_all);
}

std::string readFile(const fs::path& file)
{
    // A file that cannot be opened gives an empty string, the same as an empty file.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeFile(const fs::path& file, const std::string& content)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << content;
}

std::map<std::string, std::string> filesIn(const fs::path& dir)
{
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file()) {
            files[entry.path().filename().string()] = readFile(entry.path());
        }
    }
    return files;
}

}  // namespace keldrim::testing
