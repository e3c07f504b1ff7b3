// The seam on a POSIX system.

#include "system/system.h"

#include <poll.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace keldrim::sys {

namespace {

// Waits until `fd` is ready for `events`; an interrupted wait is taken again.
void waitFor(int fd, short events)
{
    pollfd p{fd, events, 0};
    // The wait has no time limit. Any other poll error also ends it, and the caller's repeated
    // read or write then meets the real error.
    while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
    }
}

}  // namespace

// Returns after the first read that succeeds, so fewer than `size` bytes is normal; 0 bytes with
// error 0 is the end of the file, where readDataFile stops.
ReadResult readSome(int fd, char* buffer, std::size_t size)
{
    while (true) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n >= 0) {
            return {static_cast<std::size_t>(n), 0};
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waitFor(fd, POLLIN);
            continue;
        }
        return {0, errno};
    }
}

int writeAll(int fd, std::string_view text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // A write may take only part: of 10 bytes with 4 taken, `done` is 4 and the next call
        // offers the last 6.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n >= 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (errno == EINTR) {
            continue;
        }
        if (errno == EAGAIN || errno == EWOULDBLOCK) {
            waitFor(fd, POLLOUT);
            continue;
        }
        return errno;
    }
    return 0;
}

void writeLine(int fd, std::initializer_list<std::string_view> parts)
{
    constexpr std::size_t kMaxParts = 8;
    iovec vectors[kMaxParts];
    int count = 0;
    for (std::string_view part : parts) {
        if (count == static_cast<int>(kMaxParts)) {
            break;
        }
        // iovec wants a non-const pointer, though writev only reads through it.
        vectors[count++] = {const_cast<char*>(part.data()), part.size()};
    }
    while (::writev(fd, vectors, count) < 0 && errno == EINTR) {
    }
}

// Ignoring the signal matters because its default action ends the process, and SignalsHeld does
// not hold it back.
void prepareProcess()
{
    // A write beyond RLIMIT_FSIZE then fails with EFBIG, which names the file.
    ::signal(SIGXFSZ, SIG_IGN);
}

std::string errorText(int error)
{
    return std::strerror(error);
}

}  // namespace keldrim::sys
