// The data files and the report on a POSIX system.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <string_view>
#include <utility>

#include "system/files.h"
#include "system/system.h"

namespace keldrim::sys {

namespace {

// Ends the operation under way with a problem; the call that began it
// catches it and returns it.
struct Failed {
    FileProblem problem;
};

[[noreturn]] void fail(int error)
{
    throw Failed{FileProblem{error, {}}};
}

[[noreturn]] void refuse(std::string kind)
{
    throw Failed{FileProblem{0, std::move(kind)}};
}

// A descriptor closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return fd_; }
    void reset(int fd)
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }
    // Closes now; the error of close, or 0.
    int close()
    {
        const int result = ::close(fd_);
        fd_ = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd_;
};

const char* kindOfFile(mode_t mode)
{
    if (S_ISDIR(mode)) {
        return "a directory";
    }
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    return "a file of an unknown kind";
}

// Opens a data file for reading, creating it empty when it does not exist.
// Returns -1 when the name is a link to nothing: that reads as an empty file,
// and nothing is created where the link points.
int openForReading(const std::string& name)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer to appear.
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(name.c_str(), kFlags);
        if (fd >= 0) {
            return fd;
        }
        if (errno != ENOENT) {
            // A socket cannot be opened at all: say what it is.
            const int error = errno;
            struct stat info {};
            if (::stat(name.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
                refuse(kindOfFile(info.st_mode));
            }
            fail(error);
        }
        // Absent, or a link to nothing: O_CREAT with O_EXCL never follows a link.
        const int created = ::open(name.c_str(), kFlags | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
        if (created >= 0) {
            return created;
        }
        if (errno != EEXIST) {
            fail(errno);
        }
        struct stat link {};
        struct stat target {};
        if (::lstat(name.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
            ::stat(name.c_str(), &target) != 0 && errno == ENOENT) {
            return -1;
        }
        // The file appeared meanwhile: open it again.
    }
    fail(EAGAIN);
}

// Holds back the signals that end a run from the keyboard or the system
// while a file is being put in place, so that such a signal never lands
// between the naming of the new file and its rename; it takes effect when
// the replacement is over.
class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
            sigaddset(&held, signal);
        }
        blocked_ = ::sigprocmask(SIG_BLOCK, &held, &previous_) == 0;
    }
    ~SignalsHeld()
    {
        if (blocked_) {
            ::sigprocmask(SIG_SETMASK, &previous_, nullptr);
        }
    }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t previous_{};
    bool blocked_ = false;
};

std::uint64_t randomBits()
{
    static std::uint64_t counter = 0;
    std::uint64_t bits = 0;
    if (::getentropy(&bits, sizeof bits) != 0) {
        bits = static_cast<std::uint64_t>(
                   std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (static_cast<std::uint64_t>(::getpid()) << 32);
    }
    return bits ^ (++counter * 0x9E3779B97F4A7C15u);
}

// The letters of the random part of a temporary name, five bits each.
constexpr std::string_view kNameLetters = "abcdefghijklmnopqrstuvwxyz234567";
constexpr std::size_t kRandomLetters = 12;
constexpr std::string_view kTemporarySuffix = ".new";

// Where the file's own name begins in `name`, after its directory.
std::size_t baseNameStart(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// A name for a temporary file beside `name` that no other run picks: the
// file's own name, hidden, with a random part.
std::string temporaryName(const std::string& name)
{
    const std::size_t base = baseNameStart(name);
    std::string temp = name.substr(0, base) + "." + name.substr(base) + ".";
    std::uint64_t bits = randomBits();
    for (std::size_t i = 0; i < kRandomLetters; ++i) {
        temp += kNameLetters[bits & 31];
        bits >>= 5;
    }
    return temp.append(kTemporarySuffix);
}

// Whether `entry` is a name that temporaryName gives to a file whose own name
// (without its directory) is `base`.
bool isTemporaryNameOf(std::string_view entry, std::string_view base)
{
    const std::size_t prefix = base.size() + 2;  // "." base "."
    if (entry.size() != prefix + kRandomLetters + kTemporarySuffix.size() || entry[0] != '.' ||
        entry.substr(1, base.size()) != base || entry[prefix - 1] != '.' ||
        entry.substr(prefix + kRandomLetters) != kTemporarySuffix) {
        return false;
    }
    const std::string_view random = entry.substr(prefix, kRandomLetters);
    return random.find_first_not_of(kNameLetters) == std::string_view::npos;
}

std::string directoryOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : name.substr(0, slash);
}

constexpr int kNameAttempts = 100;

// The new file, from its creation to its rename: a failure on the way closes
// it and removes any name it was given.
class NewFile {
public:
    NewFile(const std::string& name, Temporaries temporaries)
        : name_(name), temporaries_(temporaries)
    {
    }
    ~NewFile()
    {
        fd_.reset(-1);
        if (!tempName_.empty()) {
            ::unlink(tempName_.c_str());
        }
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    // An unnamed file in the directory, where the system offers one.
    bool createUnnamed()
    {
#ifdef O_TMPFILE
        if (temporaries_ == Temporaries::Unnamed) {
            const int fd =
                ::open(directoryOf(name_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_.reset(fd);
                return true;
            }
        }
#endif
        // Not offered here (or not on this file system): a named file, which
        // also meets, and reports, any error that holds for every file there.
        return false;
    }

    // A file under a fresh random name, created exclusively; a name that is
    // taken (a stale file of another run) is passed over.
    void createNamed()
    {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            std::string temp = temporaryName(name_);
            const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_.reset(fd);
                tempName_ = std::move(temp);
                return;
            }
            if (errno != EEXIST) {
                fail(errno);
            }
        }
        fail(EEXIST);
    }

    int fd() const { return fd_.get(); }
    bool named() const { return !tempName_.empty(); }

    void write(std::string_view content)
    {
        if (const int error = sys::writeAll(fd_.get(), content)) {
            fail(error);
        }
    }

    // The owner (where this process may set it) and permission bits of the
    // file being replaced.
    void takeOwnerAndModeOf(const struct stat& old)
    {
        struct stat now {};
        if (::fstat(fd_.get(), &now) != 0) {
            fail(errno);
        }
        if (now.st_uid != old.st_uid || now.st_gid != old.st_gid) {
            if (::fchown(fd_.get(), old.st_uid, old.st_gid) != 0) {
                (void)::fchown(fd_.get(), static_cast<uid_t>(-1), old.st_gid);
            }
        }
        if (::fchmod(fd_.get(), old.st_mode & 07777) != 0) {
            fail(errno);
        }
    }

    void sync()
    {
        // EINVAL: a file system without synchronization; nothing to wait for.
        if (::fsync(fd_.get()) != 0 && errno != EINVAL) {
            fail(errno);
        }
    }

    // Gives the unnamed file the name of the file it replaces, when there is
    // none yet: it appears complete at once. False when the name is taken or
    // the system cannot link an unnamed file.
    bool linkAsTheFile() { return linkTo(name_) == 0; }

    // Gives the unnamed file a fresh temporary name. False when the system
    // cannot.
    bool linkUnderAFreshName()
    {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            std::string temp = temporaryName(name_);
            const int error = linkTo(temp);
            if (error == 0) {
                tempName_ = std::move(temp);
                return true;
            }
            if (error != EEXIST) {
                return false;
            }
        }
        fail(EEXIST);
    }

    void close()
    {
        if (const int error = fd_.close()) {
            fail(error);
        }
    }

    void rename()
    {
        if (::rename(tempName_.c_str(), name_.c_str()) != 0) {
            fail(errno);
        }
        tempName_.clear();
    }

private:
    // Links the unnamed file under `target`: 0, or the error.
    int linkTo(const std::string& target)
    {
#ifdef O_TMPFILE
        const std::string self = "/proc/self/fd/" + std::to_string(fd_.get());
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            return 0;
        }
        if (errno == EEXIST) {
            return EEXIST;
        }
        // Without /proc: the descriptor itself, where this process may.
        if (::linkat(fd_.get(), "", AT_FDCWD, target.c_str(), AT_EMPTY_PATH) == 0) {
            return 0;
        }
        return errno;
#else
        (void)target;
        return ENOSYS;
#endif
    }

    const std::string& name_;
    const Temporaries temporaries_;
    Descriptor fd_;
    std::string tempName_;
};

// A run killed between the link of its finished file under a temporary name
// and the rename (SIGKILL cannot be held back) leaves that file behind. A
// later replacement of the same file removes such a file once it was last
// written a minute ago or more: a live run is past that step within
// milliseconds. Only names this program gives are touched; what cannot be
// read or removed is left as it is.
void removeStaleTemporaries(const std::string& name)
{
    constexpr std::time_t kStaleAfterSeconds = 60;
    const std::string_view base = std::string_view(name).substr(baseNameStart(name));
    DIR* dir = ::opendir(directoryOf(name).c_str());
    if (dir == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        struct stat st {};
        if (isTemporaryNameOf(entry->d_name, base) &&
            ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && st.st_mtime <= now - kStaleAfterSeconds) {
            (void)::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// Flushes the directory entry of a replaced file to disk.
void syncDirectory(const std::string& name)
{
    Descriptor dir(::open(directoryOf(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0) {
        return;  // a directory that cannot be opened for reading cannot be synced
    }
    if (::fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS) {
        fail(errno);
    }
}

}  // namespace

DataFileContent readDataFile(const std::string& name, std::size_t limit)
{
    DataFileContent file;
    try {
        const int opened = openForReading(name);
        if (opened < 0) {
            return file;  // a link to nothing: read as empty
        }
        Descriptor fd(opened);
        struct stat info {};
        if (::fstat(fd.get(), &info) != 0) {
            fail(errno);
        }
        if (!S_ISREG(info.st_mode)) {
            refuse(kindOfFile(info.st_mode));
        }
        const auto tooLarge = [limit](std::size_t bytes) {
            refuse("larger than " + std::to_string(limit) + " bytes (" + std::to_string(bytes) +
                   ")");
        };
        if (static_cast<std::uintmax_t>(info.st_size) > limit) {
            tooLarge(static_cast<std::size_t>(info.st_size));
        }
        file.content.reserve(static_cast<std::size_t>(info.st_size));
        char buffer[8192];
        while (true) {
            const ReadResult got = readSome(fd.get(), buffer, sizeof buffer);
            if (got.error != 0) {
                fail(got.error);
            }
            if (got.bytes == 0) {
                break;
            }
            file.content.append(buffer, got.bytes);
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

SaveResult saveFile(const std::string& name, std::string_view content, Temporaries temporaries)
{
    SaveResult result;
    try {
        const SignalsHeld held;
        struct stat old {};
        const bool replacing = ::stat(name.c_str(), &old) == 0 && S_ISREG(old.st_mode);
        const auto fill = [&](NewFile& file) {
            file.write(content);
            if (replacing) {
                file.takeOwnerAndModeOf(old);
            }
            file.sync();
        };
        bool replaced = false;
        {
            // Unnamed until it is complete and on disk, then named as the file
            // itself when there is none, else under a fresh name renamed over
            // the old file at once: a run killed on the way leaves nothing
            // behind, short of a kill that cannot be held back landing between
            // the link and the rename.
            NewFile file(name, temporaries);
            if (file.createUnnamed()) {
                fill(file);
                if (!replacing && file.linkAsTheFile()) {
                    replaced = true;
                } else if (file.linkUnderAFreshName()) {
                    file.rename();
                    replaced = true;
                }
                if (replaced) {
                    file.close();
                }
            }
        }
        if (!replaced) {
            NewFile file(name, temporaries);
            file.createNamed();
            fill(file);
            file.close();
            file.rename();
        }
        syncDirectory(name);
        removeStaleTemporaries(name);
    } catch (Failed& failed) {
        result.problem = std::move(failed.problem);
    }
    return result;
}

}  // namespace keldrim::sys
