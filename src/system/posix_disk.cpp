// The data files and the report on a POSIX system.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#if defined(__linux__)
// Linux: the flags that make a directory append-only or immutable, and the
// extended attributes (ACLs among them) that a file renamed into place must
// be given.
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>
#define KELDRIM_EXTENDED_ATTRIBUTES 1
#endif

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "system/disk.h"
#include "system/system.h"
#include "system/temporary_names.h"

namespace keldrim::sys {

namespace {

#if defined(__EMSCRIPTEN__)
// Node's file system, under the web edition, takes no O_NOFOLLOW: each name
// opened so has just been found to be no link.
constexpr int kNoFollow = 0;
#else
constexpr int kNoFollow = O_NOFOLLOW;
#endif

// Ends the operation under way with a problem; the call that began it
// catches it and returns it.
struct Failed {
    FileProblem problem;
    std::string keptCopy;  // see SaveResult
};

[[noreturn]] void fail(int error)
{
    throw Failed{FileProblem{error, {}}, {}};
}

[[noreturn]] void refuse(std::string kind)
{
    throw Failed{FileProblem{0, std::move(kind)}, {}};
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

// Takes a lock of `kind` (LOCK_SH, LOCK_EX) on the open file `fd`, waiting
// while another run holds one that excludes it; it goes when the file is
// closed. Where the file system keeps no locks the file is used without.
void lockFile(int fd, int kind)
{
    while (::flock(fd, kind) != 0 && errno == EINTR) {
    }
}

// Opens a data file for reading, creating it empty when it does not exist.
// Returns -1 when the name is a link to nothing: that reads as an empty file,
// and nothing is created where the link points.
int openForReading(const std::string& name)
{
    // O_NONBLOCK: opening a FIFO must not wait for a writer to appear. Its
    // kind is also looked at before it is opened, for a system that waits
    // all the same (Node's, under the web edition).
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    for (int attempt = 0; attempt < 3; ++attempt) {
        struct stat before {};
        if (::stat(name.c_str(), &before) == 0 && !S_ISREG(before.st_mode)) {
            refuse(kindOfFile(before.st_mode));
        }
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
        const int created = ::open(name.c_str(), kFlags | O_CREAT | O_EXCL | kNoFollow, 0666);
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
// while a file is being saved, so that such a signal never lands between the
// naming of a new file and its rename, nor inside a write in place; it takes
// effect when the save is over.
constexpr int kHeldSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

class SignalsHeld {
public:
    SignalsHeld()
    {
        sigset_t held;
        sigemptyset(&held);
        for (int signal : kHeldSignals) {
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

// Takes the exclusive lock of a write in place, waiting while other runs
// hold theirs. The signals that end a run are held back meanwhile, so the
// wait looks for them itself: one that arrives ends the wait, and the save
// fails before the file is touched (EINTR); the signal takes effect as the
// save ends.
void lockForWriting(int fd)
{
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) {
            continue;
        }
        if (errno != EWOULDBLOCK) {
            return;  // a file system without locks
        }
        sigset_t pending;
        if (::sigpending(&pending) == 0) {
            for (int signal : kHeldSignals) {
                if (sigismember(&pending, signal) == 1) {
                    fail(EINTR);
                }
            }
        }
        const timespec pause{0, 5'000'000};  // 5 ms
        ::nanosleep(&pause, nullptr);
    }
}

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

std::string directoryOf(const std::string& name)
{
    const std::size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : name.substr(0, slash);
}

// A name beside `name` that no other run picks.
std::string temporaryName(const std::string& name, std::string_view suffix)
{
    return sys::temporaryName(name, suffix, randomBits());
}

constexpr int kNameAttempts = 100;

// fsync, again when interrupted; a file system without synchronization
// (EINVAL, EROFS) has nothing to wait for.
int syncDescriptor(int fd)
{
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return errno == EINVAL || errno == EROFS ? 0 : errno;
        }
    }
    return 0;
}

// Writes all of `content` at the start of `fd`.
int writeAt(int fd, std::string_view content)
{
    std::size_t done = 0;
    while (done < content.size()) {
        const ssize_t n = ::pwrite(fd, content.data() + done, content.size() - done,
                                   static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// ---------------------------------------------------------------- where a save goes

// The file that a save of a name writes: the name itself, or the file its
// symbolic links lead to.
struct Target {
    std::string path;
    bool exists = false;
    struct stat info {};
};

// Whether the system lets an ordinary open follow the link `path`: not a
// link in a sticky directory that others may write, unless the link is the
// runner's or the directory's owner's (the rule the kernel applies with
// protected_symlinks, applied here whatever that setting says).
bool mayFollow(const std::string& path, const struct stat& link)
{
    if (link.st_uid == ::geteuid()) {
        return true;
    }
    struct stat dir {};
    if (::stat(directoryOf(path).c_str(), &dir) != 0) {
        return true;
    }
    const bool shared = (dir.st_mode & S_ISVTX) != 0 && (dir.st_mode & S_IWOTH) != 0;
    return !shared || dir.st_uid == link.st_uid;
}

Target findTarget(const std::string& name)
{
    constexpr int kMostLinks = 40;  // as many as the system follows
    std::string path = name;
    for (int hops = 0; hops <= kMostLinks; ++hops) {
        Target target;
        if (::lstat(path.c_str(), &target.info) != 0) {
            if (errno != ENOENT && (hops == 0 || errno != ENOTDIR)) {
                fail(errno);
            }
            // Nothing there. A link to nothing is replaced by the file
            // itself: nothing is created where it points.
            target.path = name;
            return target;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.path = path;
            target.exists = true;
            return target;
        }
        if (!mayFollow(path, target.info)) {
            fail(EACCES);
        }
        std::string to(static_cast<std::size_t>(target.info.st_size) + 256, '\0');
        const ssize_t n = ::readlink(path.c_str(), to.data(), to.size());
        if (n < 0) {
            fail(errno);
        }
        to.resize(static_cast<std::size_t>(n));
        if (to.empty()) {
            fail(ENOENT);
        }
        const std::size_t base = baseNameStart(path);
        path = to[0] == '/' || base == 0 ? to : path.substr(0, base) + to;
    }
    fail(ELOOP);
}

// The directory a file lies in, opened to be flushed (where it may be read).
struct Directory {
    Descriptor fd;
    struct stat info {};
    bool appendOnly = false;  // names may be added to it, none removed or renamed

    explicit Directory(const std::string& file)
        : fd(::open(directoryOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC))
    {
        if (::stat(directoryOf(file).c_str(), &info) != 0) {
            info = {};
        }
#if defined(__linux__)
        int flags = 0;
        if (fd.get() >= 0 && ::ioctl(fd.get(), FS_IOC_GETFLAGS, &flags) == 0) {
            appendOnly = (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
        }
#endif
    }

    int sync() const { return fd.get() < 0 ? 0 : syncDescriptor(fd.get()); }
};

// ---------------------------------------------------------------- temporary files

// A file made beside the one being saved: unnamed where the system offers
// that, until it is complete. It goes again, name and all, unless kept().
class TemporaryFile {
public:
    TemporaryFile(const std::string& name, Temporaries temporaries)
        : name_(name), temporaries_(temporaries)
    {
    }
    // (The name goes before the file is closed, and with it the lock it may
    // hold: no other run finds the name without the lock.)
    ~TemporaryFile()
    {
        if (!path_.empty()) {
            ::unlink(path_.c_str());
        }
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Makes the file with the permission bits `mode` (less the umask): 0, or
    // the error of its creation. With `namedToo` false, only an unnamed file
    // will do (ENOTSUP where there is none).
    int create(mode_t mode, bool namedToo = true)
    {
#ifdef O_TMPFILE
        if (temporaries_ == Temporaries::Unnamed) {
            const int fd =
                ::open(directoryOf(name_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
            if (fd >= 0) {
                fd_.reset(fd);
                return 0;
            }
            // Not on this file system: a named file, which also meets, and
            // reports, any error that holds for every file there.
        }
#endif
        if (!namedToo) {
            return ENOTSUP;
        }
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            std::string path = temporaryName(name_, kNewSuffix);
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
            if (fd >= 0) {
                fd_.reset(fd);
                path_ = std::move(path);
                return 0;
            }
            if (errno != EEXIST) {
                return errno;
            }
        }
        return EEXIST;
    }

    int fd() const { return fd_.get(); }
    const std::string& path() const { return path_; }

    // Holds a lock on the file for as long as this run lives or the file is
    // open: a later run that finds it under a copy's name can tell a live
    // run's copy from one that a killed run left.
    void holdLock()
    {
        while (::flock(fd_.get(), LOCK_EX | LOCK_NB) != 0 && errno == EINTR) {
        }
    }

    // Removes the named file now: 0, or the error of its removal (the file
    // then stays, and is no longer this object's).
    int remove()
    {
        const std::string path = std::exchange(path_, {});
        const int error = path.empty() || ::unlink(path.c_str()) == 0 ? 0 : errno;
        fd_.reset(-1);
        return error;
    }

    void write(std::string_view content)
    {
        if (const int error = writeAll(fd_.get(), content)) {
            fail(error);
        }
    }

    void sync()
    {
        if (const int error = syncDescriptor(fd_.get())) {
            fail(error);
        }
    }

    // Gives the file the owner, group, permission bits and extended
    // attributes (ACLs among them) of `old`, open as `oldFd`. False when any
    // of them cannot be given exactly.
    bool takeIdentityOf(int oldFd, const struct stat& old)
    {
        struct stat now {};
        if (::fstat(fd_.get(), &now) != 0) {
            return false;
        }
        if ((now.st_uid != old.st_uid || now.st_gid != old.st_gid) &&
            ::fchown(fd_.get(), now.st_uid == old.st_uid ? static_cast<uid_t>(-1) : old.st_uid,
                     old.st_gid) != 0) {
            return false;
        }
        if (::fchmod(fd_.get(), old.st_mode & 07777) != 0 || !copyAttributes(oldFd)) {
            return false;
        }
        return ::fstat(fd_.get(), &now) == 0 && now.st_uid == old.st_uid &&
               now.st_gid == old.st_gid && (now.st_mode & 07777) == (old.st_mode & 07777);
    }

    // Names the complete unnamed file as `target` when that name is free
    // (false when it is taken).
    bool linkAs(const std::string& target)
    {
        const int error = linkTo(target);
        if (error != 0 && error != EEXIST) {
            fail(error);
        }
        return error == 0;
    }

    // Names the complete file afresh: an unnamed one, or one named as it is
    // being written, under a new temporary name with `suffix`.
    void nameAfresh(std::string_view suffix)
    {
        for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
            std::string path = temporaryName(name_, suffix);
            const int error = path_.empty() ? linkTo(path)
                                            : (::rename(path_.c_str(), path.c_str()) == 0 ? 0
                                                                                           : errno);
            if (error == 0) {
                path_ = std::move(path);
                return;
            }
            if (error != EEXIST) {
                fail(error);
            }
        }
        fail(EEXIST);
    }

    // Renames the file over `target`: 0, or the error of the rename (the
    // file then keeps its temporary name, and goes with this object).
    // Keeps the named file when this object goes: its name.
    std::string keep() { return std::exchange(path_, {}); }

    int renameOver(const std::string& target)
    {
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            return errno;
        }
        path_.clear();
        return 0;
    }

    // Closes the file once it has taken the place of the file saved: 0, or
    // the error of the close.
    int close()
    {
        const int error = fd_.close();
        return error == EINTR ? 0 : error;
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

    bool copyAttributes([[maybe_unused]] int oldFd)
    {
#ifdef KELDRIM_EXTENDED_ATTRIBUTES
        const std::optional<std::vector<std::string>> wanted = attributeNames(oldFd);
        const std::optional<std::vector<std::string>> given = attributeNames(fd_.get());
        if (!wanted || !given) {
            return false;
        }
        for (const std::string& name : *given) {
            if (std::find(wanted->begin(), wanted->end(), name) == wanted->end() &&
                ::fremovexattr(fd_.get(), name.c_str()) != 0) {
                return false;  // e.g. an ACL the directory gives its new files
            }
        }
        for (const std::string& name : *wanted) {
            const ssize_t size = ::fgetxattr(oldFd, name.c_str(), nullptr, 0);
            std::string value(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
            const ssize_t n =
                size < 0 ? size : ::fgetxattr(oldFd, name.c_str(), value.data(), value.size());
            if (n < 0 ||
                ::fsetxattr(fd_.get(), name.c_str(), value.data(), static_cast<std::size_t>(n),
                            0) != 0) {
                return false;
            }
        }
#endif
        return true;
    }

#ifdef KELDRIM_EXTENDED_ATTRIBUTES
    // The names of the file's extended attributes (none where the file
    // system has none); nothing when they cannot be listed.
    static std::optional<std::vector<std::string>> attributeNames(int fd)
    {
        const ssize_t size = ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP ? std::optional(std::vector<std::string>{}) : std::nullopt;
        }
        std::string list(static_cast<std::size_t>(size), '\0');
        const ssize_t n = size == 0 ? 0 : ::flistxattr(fd, list.data(), list.size());
        if (n < 0) {
            return std::nullopt;  // grown since it was measured
        }
        std::vector<std::string> names;
        for (std::size_t at = 0; at < static_cast<std::size_t>(n);) {
            names.emplace_back(list.c_str() + at);
            at += names.back().size() + 1;
        }
        return names;
    }
#endif

    const std::string& name_;
    const Temporaries temporaries_;
    Descriptor fd_;
    std::string path_;
};

// Whether making a file in a directory failed for want of the right to, so
// that the file is written in place without a temporary file.
bool mayNotCreate(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// A run killed during a save leaves its temporary file behind (SIGKILL cannot
// be held back): a file being written, or the complete copy of a write in
// place. Only names this program gives are touched; what cannot be read is
// left as it is.
// - A complete copy is left by a run that is over when no run holds the lock
//   its maker keeps on it (or, where that cannot be told, once it was last
//   written a minute ago or more). Such copies are named in `copies`, and
//   with `remove` removed first (a save whose new content is on disk has
//   made them stale); one that cannot be removed is named in `unremoved`.
// - A new file being written goes at a save (`remove`) once it was last
//   written a minute ago or more: a live run is past it within milliseconds.
void forEachLeftover(const std::string& file, bool remove, std::vector<std::string>* copies,
                     std::vector<SaveResult::Unremoved>* unremoved = nullptr)
{
    constexpr std::time_t kStaleAfterSeconds = 60;
    const std::string_view base = std::string_view(file).substr(baseNameStart(file));
    DIR* dir = ::opendir(directoryOf(file).c_str());
    if (dir == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        const bool copy = isTemporaryNameOf(entry->d_name, base, kCopySuffix);
        struct stat st {};
        if ((!copy && !isTemporaryNameOf(entry->d_name, base, kNewSuffix)) ||
            ::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(st.st_mode)) {
            continue;
        }
        const bool old = st.st_mtime <= now - kStaleAfterSeconds;
        if (!copy) {
            if (remove && old) {
                ::unlinkat(::dirfd(dir), entry->d_name, 0);
            }
            continue;
        }
        bool abandoned = old;
        const Descriptor held(::openat(::dirfd(dir), entry->d_name,
                                       O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (held.get() < 0 && errno == ENOENT) {
            continue;  // its run, or another, has just removed it
        }
        if (held.get() >= 0) {
            int locked = -1;
            while ((locked = ::flock(held.get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
            }
            struct stat opened {};
            if (locked == 0 && ::fstat(held.get(), &opened) == 0 && opened.st_nlink == 0) {
                continue;  // removed while it was being looked at
            }
            if (locked == 0) {
                abandoned = true;
            } else if (errno == EWOULDBLOCK) {
                abandoned = false;  // its run is saving the file now
            }
        }
        if (!abandoned) {
            continue;
        }
        if (remove && ::unlinkat(::dirfd(dir), entry->d_name, 0) != 0) {
            if (errno != ENOENT && unremoved != nullptr) {
                unremoved->push_back({entry->d_name, errno});
            }
            continue;
        }
        if (copies != nullptr) {
            copies->push_back(entry->d_name);
        }
    }
    ::closedir(dir);
    // In the order of their names, whatever the directory's order.
    if (copies != nullptr) {
        std::sort(copies->begin(), copies->end());
    }
    if (unremoved != nullptr) {
        std::sort(unremoved->begin(), unremoved->end(),
                  [](const auto& a, const auto& b) { return a.name < b.name; });
    }
}

// ---------------------------------------------------------------- the three ways of saving

// What failed after the file had its new content.
struct Unconfirmed {
    int error;
};

// A file that does not exist yet: made complete under a temporary name (or
// none), then given its name.
void saveNewFile(const Target& target, std::string_view content, Temporaries temporaries,
                 const Directory& dir)
{
    TemporaryFile file(target.path, temporaries);
    // In a directory that keeps every name it is given, a named temporary
    // file could never be removed: the file is made under its own name.
    if (const int error = file.create(0666, !dir.appendOnly)) {
        if (error != ENOTSUP) {
            fail(error);
        }
        Descriptor made(::open(target.path.c_str(),
                               O_WRONLY | O_CREAT | O_EXCL | kNoFollow | O_CLOEXEC, 0666));
        if (made.get() < 0) {
            fail(errno);
        }
        if (const int written = writeAll(made.get(), content)) {
            fail(written);
        }
        if (const int synced = syncDescriptor(made.get())) {
            fail(synced);
        }
        if (const int closed = made.close(); closed != 0 && closed != EINTR) {
            throw Unconfirmed{closed};
        }
        return;
    }
    file.write(content);
    file.sync();
    if (!file.path().empty() || !file.linkAs(target.path)) {
        // A named file, or the name is taken (a link to nothing, or a file
        // made meanwhile): renamed over it.
        if (dir.appendOnly) {
            fail(EEXIST);  // a name given here could never be taken back
        }
        if (file.path().empty()) {
            file.nameAfresh(kNewSuffix);
        }
        if (const int error = file.renameOver(target.path)) {
            fail(error);
        }
    }
    if (const int error = file.close()) {
        throw Unconfirmed{error};
    }
}

// A new file renamed over the old one, when it can be given all that the old
// one is: true when saved so, false when the file is to be written in place.
bool saveByRename(const Target& target, int oldFd, std::string_view content,
                  Temporaries temporaries)
{
    TemporaryFile file(target.path, temporaries);
    // Readable by its owner alone until it is given the old file's bits.
    if (const int error = file.create(S_IRUSR | S_IWUSR)) {
        if (mayNotCreate(error)) {
            return false;
        }
        fail(error);
    }
    // (Written before the owner and bits are given: a write takes away the
    // set-user-ID and set-group-ID bits.)
    file.write(content);
    if (!file.takeIdentityOf(oldFd, target.info)) {
        return false;
    }
    file.sync();
    if (file.path().empty()) {
        file.nameAfresh(kNewSuffix);
    }
    if (const int error = file.renameOver(target.path)) {
        if (error == EPERM || error == EACCES) {
            return false;  // e.g. a sticky directory
        }
        fail(error);
    }
    if (const int error = file.close()) {
        throw Unconfirmed{error};
    }
    return true;
}

// Writes the file in place, after a complete copy of the new content is on
// disk beside it, where the directory lets one be made and removed again.
// The copy goes once the file's new content is on disk (where it cannot, it
// is named in `result`).
void saveInPlace(const Target& target, int fd, std::string_view content, Temporaries temporaries,
                 const Directory& dir, SaveResult& result)
{
    rlimit limit {};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        content.size() > limit.rlim_cur) {
        fail(EFBIG);  // refused before the file is touched
    }
    std::optional<TemporaryFile> copy;
    if (!dir.appendOnly) {
        copy.emplace(target.path, temporaries);
        if (const int error = copy->create(S_IRUSR | S_IWUSR)) {
            if (!mayNotCreate(error)) {
                fail(error);
            }
            copy.reset();
        } else {
            copy->holdLock();
            // No more permission than the file it copies.
            if (::fchmod(copy->fd(), target.info.st_mode & (S_IRUSR | S_IWUSR)) != 0) {
                fail(errno);
            }
            copy->write(content);
            copy->sync();
            copy->nameAfresh(kCopySuffix);
            if (const int error = dir.sync()) {
                fail(error);
            }
        }
    }
    // From the first change to the flush the file is this run's alone: a run
    // saving it at the same time waits, and so does one reading it.
    lockForWriting(fd);
    struct stat now {};
    if (::fstat(fd, &now) != 0) {
        fail(errno);
    }
    if (content.size() > static_cast<std::uintmax_t>(now.st_size)) {
        // The room for the new content, so that a full disk stops the save
        // before the file is touched.
        const int error = ::posix_fallocate(fd, 0, static_cast<off_t>(content.size()));
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL && error != ENOSYS) {
            fail(error);
        }
    }
    // From here the file is being changed. Should that fail, it may hold part
    // of its new content, so the complete copy stays where it is, named in
    // the failure, and a later run reports it.
    const auto failWhileWriting = [&copy](int error) {
        throw Failed{FileProblem{error, {}}, copy ? copy->keep() : std::string()};
    };
    if (const int error = writeAt(fd, content)) {
        failWhileWriting(error);
    }
    while (::ftruncate(fd, static_cast<off_t>(content.size())) != 0) {
        if (errno != EINTR) {
            failWhileWriting(errno);
        }
    }
    if (const int error = syncDescriptor(fd)) {
        failWhileWriting(error);
    }
    // From here the file holds its new content: what fails now is reported as
    // a save that could not be confirmed.
    if (copy) {
        const std::string made = copy->path();
        if (const int error = copy->remove()) {
            result.unremovedCopies.push_back({made, error});
        }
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
        // A save writing the file in place holds an exclusive lock until its
        // new content is whole: the file is read before or after, never
        // during.
        lockFile(fd.get(), LOCK_SH);
        if (::fstat(fd.get(), &info) != 0) {
            fail(errno);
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
        try {
            forEachLeftover(findTarget(name).path, false, &file.leftCopies);
        } catch (const Failed&) {
            // (read through a link that a save would not follow: no copies of its own)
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
        const Target target = findTarget(name);
        const Directory dir(target.path);
        if (!target.exists) {
            saveNewFile(target, content, temporaries, dir);
        } else {
            if (S_ISDIR(target.info.st_mode)) {
                fail(EISDIR);
            }
            if (S_ISCHR(target.info.st_mode)) {
                // /dev/null and the like: written as the shell's `>` writes
                // them, with nothing to replace, flush or clean up.
                Descriptor device(::open(target.path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
                if (device.get() < 0) {
                    fail(errno);
                }
                if (const int error = writeAll(device.get(), content)) {
                    fail(error);
                }
                return result;
            }
            if (!S_ISREG(target.info.st_mode)) {
                refuse(kindOfFile(target.info.st_mode));
            }
            // The overwrite's own test: a file that cannot be opened for
            // writing is not saved, for the reason the system gives.
            Descriptor file(::open(target.path.c_str(),
                                   O_WRONLY | kNoFollow | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
            if (file.get() < 0) {
                fail(errno);
            }
            Target opened = target;
            if (::fstat(file.get(), &opened.info) != 0) {
                fail(errno);
            }
            const bool oneName = opened.info.st_nlink == 1 && !dir.appendOnly;
            if (!oneName || !saveByRename(opened, file.get(), content, temporaries)) {
                saveInPlace(opened, file.get(), content, temporaries, dir, result);
                if (const int error = file.close(); error != 0 && error != EINTR) {
                    throw Unconfirmed{error};
                }
            }
        }
        if (const int error = dir.sync()) {
            throw Unconfirmed{error};
        }
        forEachLeftover(target.path, true, &result.removedCopies, &result.unremovedCopies);
    } catch (Failed& failed) {
        result.problem = std::move(failed.problem);
        result.keptCopy = std::move(failed.keptCopy);
    } catch (const Unconfirmed& unconfirmed) {
        result.problem.error = unconfirmed.error;
        result.saved = true;
    }
    return result;
}

}  // namespace keldrim::sys
