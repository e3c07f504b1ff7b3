// The seam on Windows. Standard input, output and error are read and written
// through their handles, byte for byte: nothing is translated on the way (no
// CR LF for LF, no Ctrl-Z taken for the end of the input), so the console
// carries exactly the bytes it carries on a POSIX system. Error numbers here
// are the system's own (GetLastError), and so is their text.

#include "system/system.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>

namespace keldrim::sys {

namespace {

// The largest piece one ReadFile or WriteFile call takes.
constexpr std::size_t kMaxCall = 1u << 30;

HANDLE handleOf(int fd)
{
    return reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
}

// The error of the call that just failed; never 0, which means success here.
int lastError()
{
    const DWORD error = ::GetLastError();
    return error == 0 ? ERROR_GEN_FAILURE : static_cast<int>(error);
}

}  // namespace

ReadResult readSome(int fd, char* buffer, std::size_t size)
{
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        return {0, ERROR_INVALID_HANDLE};
    }
    DWORD got = 0;
    if (::ReadFile(handle, buffer, static_cast<DWORD>(std::min(size, kMaxCall)), &got, nullptr)) {
        return {got, 0};
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
        return {0, 0};  // the writing end of a pipe was closed: the end of the input
    }
    return {0, lastError()};
}

int writeAll(int fd, std::string_view text)
{
    const HANDLE handle = handleOf(fd);
    if (handle == INVALID_HANDLE_VALUE) {
        return ERROR_INVALID_HANDLE;
    }
    while (!text.empty()) {
        DWORD written = 0;
        if (!::WriteFile(handle, text.data(), static_cast<DWORD>(std::min(text.size(), kMaxCall)),
                         &written, nullptr)) {
            return lastError();
        }
        text.remove_prefix(written);
    }
    return 0;
}

void writeLine(int fd, std::initializer_list<std::string_view> parts)
{
    char line[4096];
    std::size_t used = 0;
    for (std::string_view part : parts) {
        const std::size_t n = std::min(part.size(), sizeof line - used);
        std::copy_n(part.data(), n, line + used);
        used += n;
    }
    (void)writeAll(fd, std::string_view(line, used));
}

void prepareProcess()
{
    // Whatever the C runtime itself writes or reads on the standard streams
    // goes byte for byte too.
    for (int fd : {0, 1, 2}) {
        (void)::_setmode(fd, _O_BINARY);
    }
}

std::string errorText(int error)
{
    constexpr DWORD kFlags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS |
                             FORMAT_MESSAGE_MAX_WIDTH_MASK;
    char text[512];
    const DWORD code = static_cast<DWORD>(error);
    // In English, as the program's own messages are, where the system has it.
    DWORD length = ::FormatMessageA(kFlags, nullptr, code,
                                    MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), text,
                                    sizeof text, nullptr);
    if (length == 0) {
        length = ::FormatMessageA(kFlags, nullptr, code, 0, text, sizeof text, nullptr);
    }
    std::string message(text, length);
    // One line, without the closing full stop, as the text follows a name
    // and a colon ("PPROPS: Access is denied").
    while (!message.empty() &&
           (message.back() == ' ' || message.back() == '.' || message.back() == '\r' ||
            message.back() == '\n')) {
        message.pop_back();
    }
    if (message.empty()) {
        char number[40];
        std::snprintf(number, sizeof number, "Windows error %d", error);
        message = number;
    }
    return message;
}

}  // namespace keldrim::sys
