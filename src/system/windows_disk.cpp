// The data files and the report on Windows.
//
// Names are the program's own (ASCII), opened through the wide-character
// calls. A save comes as close to an overwrite as Windows allows:
// - it is refused where an overwrite would be refused, before anything is
//   written: a read-only file, a file the user may not write, a directory, a
//   file another program holds open without letting others write it (the
//   sharing violation), each with the system's own reason;
// - the new content goes to a temporary file in the same directory, which is
//   flushed to disk (FlushFileBuffers) before it takes the file's place;
// - a new file is put in place by a write-through rename (MoveFileExW);
// - an existing file is replaced by ReplaceFileW, which gives the new file the
//   old one's attributes and security descriptor, with the old content kept
//   under a backup name until the new content is in place. Where ReplaceFileW
//   fails, no name is left without content: the temporary goes only while the
//   file's name holds a file, and a failure that left the file under its
//   backup name only (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2, or any state with
//   the name gone) is undone by renaming the backup back. The backup goes
//   once the new file is in place.
// There are no signals to hold back: a run ended during a save (Ctrl-C, a
// closed console) may leave its temporary or its backup beside the file,
// which a later save of the file removes. One ended inside ReplaceFileW may
// leave the file's name empty, the old content under the backup name alone:
// the next run that reads or saves the file first puts the backup back under
// the file's name (and says so), and a clean-up never removes a backup while
// the file's name is empty.
//
// Runs at the same time never see a file half-written: the new content is
// complete before it takes the name, and a file open for reading shares no
// deletion, so that it cannot be replaced while it is read.

// rand_s, the C runtime's call for the system's random numbers.
#define _CRT_RAND_S
#include <stdlib.h>

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "system/disk.h"
#include "system/system.h"
#include "system/temporary_names.h"

namespace keldrim::sys {

namespace {

struct Failed {
    FileProblem problem;
};

[[noreturn]] void fail(DWORD error)
{
    throw Failed{FileProblem{error == 0 ? ERROR_GEN_FAILURE : static_cast<int>(error), {}}};
}

[[noreturn]] void failNow()
{
    fail(::GetLastError());
}

[[noreturn]] void refuse(std::string kind)
{
    throw Failed{FileProblem{0, std::move(kind)}};
}

// A handle closed when it goes.
class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
    ~Handle() { reset(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    HANDLE get() const { return handle_; }
    bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    void reset(HANDLE handle = INVALID_HANDLE_VALUE)
    {
        if (valid()) {
            ::CloseHandle(handle_);
        }
        handle_ = handle;
    }
    // Closes now; the error of the close, or 0.
    DWORD close()
    {
        const bool closed = ::CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return closed ? 0 : ::GetLastError();
    }

private:
    HANDLE handle_;
};

// The name as the wide-character calls take it.
std::wstring wide(std::string_view name)
{
    std::wstring result;
    if (name.empty()) {
        return result;
    }
    const int size = static_cast<int>(name.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, name.data(), size, nullptr, 0);
    if (length <= 0) {
        failNow();
    }
    result.resize(static_cast<std::size_t>(length));
    ::MultiByteToWideChar(CP_UTF8, 0, name.data(), size, result.data(), length);
    return result;
}

bool exists(DWORD attributes)
{
    return attributes != INVALID_FILE_ATTRIBUTES;
}

bool missing(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// ---------------------------------------------------------------- reading

const char* kindOfHandle(HANDLE handle)
{
    switch (::GetFileType(handle)) {
    case FILE_TYPE_CHAR:
        return "a character device";
    case FILE_TYPE_PIPE:
        return "a pipe";
    default:
        return "a file of an unknown kind";
    }
}

// Opens a data file for reading, creating it empty when it does not exist.
// An invalid handle back: the name is a link to nothing, which reads as an
// empty file, and nothing is created where the link points.
HANDLE openForReading(const std::wstring& name)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const DWORD attributes = ::GetFileAttributesW(name.c_str());
        if (exists(attributes)) {
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
                refuse("a directory");
            }
            const HANDLE handle = ::CreateFileW(name.c_str(), GENERIC_READ,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (handle != INVALID_HANDLE_VALUE) {
                return handle;
            }
            const DWORD error = ::GetLastError();
            if (missing(error) && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                return INVALID_HANDLE_VALUE;  // a link to nothing
            }
            if (!missing(error)) {
                fail(error);
            }
            continue;  // removed meanwhile
        }
        const DWORD error = ::GetLastError();
        if (!missing(error)) {
            fail(error);
        }
        // Absent: created only where no name is (never through a link).
        const HANDLE created = ::CreateFileW(name.c_str(), GENERIC_READ,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                             CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (created != INVALID_HANDLE_VALUE) {
            return created;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) {
            failNow();
        }
        // The file appeared meanwhile: open it again.
    }
    fail(ERROR_SHARING_VIOLATION);
}

// ---------------------------------------------------------------- saving

// The old file while the new one takes its place.
constexpr std::string_view kBackupSuffix = ".old";

std::uint64_t randomBits()
{
    static std::uint64_t counter = 0;
    unsigned int high = 0;
    unsigned int low = 0;
    std::uint64_t bits = 0;
    if (::rand_s(&high) == 0 && ::rand_s(&low) == 0) {
        bits = (static_cast<std::uint64_t>(high) << 32) | low;
    } else {
        bits = ::GetTickCount64() ^ (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 32);
    }
    return bits ^ (++counter * 0x9E3779B97F4A7C15u);
}

// A name beside `name` that no other run picks.
std::string temporaryName(const std::string& name, std::string_view suffix)
{
    return sys::temporaryName(name, suffix, randomBits());
}

constexpr int kNameAttempts = 100;

// Writes all of `content` to `handle`.
void writeWhole(HANDLE handle, std::string_view content)
{
    while (!content.empty()) {
        constexpr std::size_t kMaxCall = 1u << 30;
        DWORD written = 0;
        const DWORD size = static_cast<DWORD>(content.size() < kMaxCall ? content.size() : kMaxCall);
        if (!::WriteFile(handle, content.data(), size, &written, nullptr)) {
            failNow();
        }
        content.remove_prefix(written);
    }
}

// The new content under a temporary name beside the file, complete and on
// disk. Removed when it goes, unless it was put in place (released) or must
// stay because it holds the only copy of the content (kept).
class Temporary {
public:
    explicit Temporary(const std::string& name)
    {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            std::wstring temp = wide(temporaryName(name, kNewSuffix));
            const HANDLE file = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                              FILE_ATTRIBUTE_NORMAL, nullptr);
            if (file != INVALID_HANDLE_VALUE) {
                handle_.reset(file);
                name_ = std::move(temp);
                return;
            }
            if (::GetLastError() != ERROR_FILE_EXISTS) {
                failNow();
            }
        }
        fail(ERROR_FILE_EXISTS);
    }
    ~Temporary()
    {
        handle_.reset();
        if (!name_.empty()) {
            ::DeleteFileW(name_.c_str());
        }
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;

    void fill(std::string_view content)
    {
        writeWhole(handle_.get(), content);
        if (!::FlushFileBuffers(handle_.get())) {
            failNow();
        }
        if (const DWORD error = handle_.close()) {
            fail(error);
        }
    }

    const std::wstring& name() const { return name_; }
    void release() { name_.clear(); }

private:
    Handle handle_;
    std::wstring name_;
};

// Whether an overwrite of the existing file `name` would be allowed: it is
// opened for writing as an overwrite opens it (and closed again), which
// meets the same refusal. A read-only file and a directory are refused as
// Windows refuses them, whatever the rights of the user.
void checkOverwriteAllowed(const std::wstring& name, DWORD attributes)
{
    if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0) {
        fail(ERROR_ACCESS_DENIED);
    }
    Handle file(::CreateFileW(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        failNow();
    }
}

// Puts `temp` in place of the existing file `name`, with the file's
// attributes and security descriptor. False when the file went meanwhile.
bool replaceExisting(const std::string& nameText, const std::wstring& name, DWORD attributes,
                     Temporary& temp)
{
    // ReplaceFileW merges the attributes too; they are given to the new file
    // first, so that they are kept where a system's ReplaceFileW does not.
    constexpr DWORD kKept = FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN |
                            FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (!::SetFileAttributesW(temp.name().c_str(),
                              (attributes & kKept) != 0 ? attributes & kKept
                                                        : FILE_ATTRIBUTE_NORMAL)) {
        failNow();
    }
    const std::wstring backup = wide(temporaryName(nameText, kBackupSuffix));
    // A run reading the file holds it open without sharing its deletion, for
    // the few milliseconds the read takes: the replacement waits for it
    // (about a second at most), as a save on other systems waits for the
    // reader's lock. Both names are as they were after such a failure.
    DWORD error = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::ReplaceFileW(name.c_str(), temp.name().c_str(), backup.c_str(), 0, nullptr,
                           nullptr)) {
            temp.release();
            ::DeleteFileW(backup.c_str());
            return true;
        }
        error = ::GetLastError();
        if ((error != ERROR_SHARING_VIOLATION && error != ERROR_UNABLE_TO_REMOVE_REPLACED) ||
            !exists(::GetFileAttributesW(name.c_str())) ||
            exists(::GetFileAttributesW(backup.c_str()))) {
            break;
        }
        ::Sleep(10);
    }
    if (exists(::GetFileAttributesW(name.c_str()))) {
        // The file is there, as the failure left it: the temporary goes, and
        // the backup too, where one was made.
        ::DeleteFileW(backup.c_str());
        fail(error);
    }
    if (exists(::GetFileAttributesW(backup.c_str()))) {
        // The old file is under the backup name alone: it takes its own name
        // back; where it cannot, both copies stay for the user.
        if (!::MoveFileExW(backup.c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH)) {
            temp.release();
        }
        fail(error);
    }
    // Neither name holds the old file (another program removed it): the new
    // content takes the name as a new file.
    return false;
}

// Puts `temp` in place as the new file `name`. False when a file of that
// name appeared meanwhile.
bool placeNew(const std::wstring& name, Temporary& temp)
{
    if (::MoveFileExW(temp.name().c_str(), name.c_str(), MOVEFILE_WRITE_THROUGH)) {
        temp.release();
        return true;
    }
    const DWORD error = ::GetLastError();
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) {
        return false;
    }
    fail(error);
}

std::string narrow(const wchar_t* name);

// The file's temporaries of one kind (`suffix`) beside it: their names
// (with the file's directory) and when each was last written.
struct Found {
    std::string name;
    std::uint64_t written = 0;  // in 100 ns since 1601
};

std::uint64_t ticks(const FILETIME& time)
{
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::vector<Found> temporariesOf(const std::string& name, std::string_view suffix)
{
    std::vector<Found> found;
    const std::size_t base = baseNameStart(name);
    const std::string directory = name.substr(0, base);
    const std::string_view ownName = std::string_view(name).substr(base);
    const std::wstring pattern = wide(directory + "." + name.substr(base) + ".*");
    WIN32_FIND_DATAW entry;
    const HANDLE search = ::FindFirstFileW(pattern.c_str(), &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return found;
    }
    do {
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
                0 &&
            isTemporaryNameOf(narrow(entry.cFileName), ownName, suffix)) {
            found.push_back({directory + narrow(entry.cFileName), ticks(entry.ftLastWriteTime)});
        }
    } while (::FindNextFileW(search, &entry));
    ::FindClose(search);
    return found;
}

// A save stopped inside ReplaceFileW can leave the file's name empty, its old
// content under the backup name alone: that backup (the latest, should there
// be more) is put back under the name. The backup's name when it was, else
// nothing. (The new content may be whole in a temporary beside it too, but
// nothing tells a complete one from one a run was still writing: the old
// content, which was whole, is the one put back.)
std::string restoreStoppedSave(const std::string& name)
{
    const std::wstring target = wide(name);
    if (exists(::GetFileAttributesW(target.c_str())) || !missing(::GetLastError())) {
        return {};
    }
    std::vector<Found> backups = temporariesOf(name, kBackupSuffix);
    std::sort(backups.begin(), backups.end(),
              [](const Found& a, const Found& b) { return a.written > b.written; });
    for (const Found& backup : backups) {
        if (::MoveFileExW(wide(backup.name).c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
            return backup.name;
        }
        if (exists(::GetFileAttributesW(target.c_str()))) {
            break;  // the name has a file again, put there by another run
        }
    }
    return {};
}

std::string narrow(const wchar_t* name)
{
    std::string result;
    for (; *name != 0; ++name) {
        result += *name < 0x80 ? static_cast<char>(*name) : '?';
    }
    return result;
}

// A temporary file or backup left beside the file by a run that ended during
// a save goes at a later save of the file, once it was last written a minute
// ago or more: a live run is past that step within milliseconds. Only names
// this program gives are touched; what cannot be removed is left. A backup
// stays while the file's name is empty: it holds the file's only content.
void removeStaleTemporaries(const std::string& name)
{
    constexpr std::uint64_t kStaleAfter = 60ull * 10000000ull;  // in 100 ns
    FILETIME nowTime;
    ::GetSystemTimeAsFileTime(&nowTime);
    const std::uint64_t now = ticks(nowTime);
    const bool named = exists(::GetFileAttributesW(wide(name).c_str()));
    for (const std::string_view suffix : {kNewSuffix, kBackupSuffix}) {
        if (suffix == kBackupSuffix && !named) {
            continue;
        }
        for (const Found& left : temporariesOf(name, suffix)) {
            if (left.written + kStaleAfter <= now) {
                ::DeleteFileW(wide(left.name).c_str());
            }
        }
    }
}

}  // namespace

DataFileContent readDataFile(const std::string& name, std::size_t limit)
{
    DataFileContent file;
    try {
        file.restored = restoreStoppedSave(name);
        Handle handle(openForReading(wide(name)));
        if (!handle.valid()) {
            return file;  // a link to nothing: read as empty
        }
        if (::GetFileType(handle.get()) != FILE_TYPE_DISK) {
            refuse(kindOfHandle(handle.get()));
        }
        const auto tooLarge = [limit](std::uint64_t bytes) {
            refuse("larger than " + std::to_string(limit) + " bytes (" + std::to_string(bytes) +
                   ")");
        };
        LARGE_INTEGER size;
        if (!::GetFileSizeEx(handle.get(), &size)) {
            failNow();
        }
        if (static_cast<std::uint64_t>(size.QuadPart) > limit) {
            tooLarge(static_cast<std::uint64_t>(size.QuadPart));
        }
        file.content.reserve(static_cast<std::size_t>(size.QuadPart));
        char buffer[8192];
        while (true) {
            DWORD got = 0;
            if (!::ReadFile(handle.get(), buffer, sizeof buffer, &got, nullptr)) {
                failNow();
            }
            if (got == 0) {
                break;
            }
            file.content.append(buffer, got);
            if (file.content.size() > limit) {
                tooLarge(file.content.size());  // it grew while being read
            }
        }
    } catch (Failed& failed) {
        file.content.clear();
        file.problem = std::move(failed.problem);
    }
    return file;
}

SaveResult saveFile(const std::string& name, std::string_view content, Temporaries)
{
    SaveResult result;
    try {
        result.restored = restoreStoppedSave(name);
        const std::wstring target = wide(name);
        DWORD attributes = ::GetFileAttributesW(target.c_str());
        if (exists(attributes)) {
            checkOverwriteAllowed(target, attributes);
        }
        Temporary temp(name);
        temp.fill(content);
        // A file that comes or goes between the look and the replacement is
        // looked at again.
        for (int attempt = 0;; ++attempt) {
            if (exists(attributes) ? replaceExisting(name, target, attributes, temp)
                                  : placeNew(target, temp)) {
                break;
            }
            if (attempt == kNameAttempts) {
                fail(ERROR_FILE_EXISTS);
            }
            attributes = ::GetFileAttributesW(target.c_str());
            if (exists(attributes)) {
                checkOverwriteAllowed(target, attributes);
            }
        }
        removeStaleTemporaries(name);
    } catch (Failed& failed) {
        result.problem = std::move(failed.problem);
    }
    return result;
}

}  // namespace keldrim::sys
