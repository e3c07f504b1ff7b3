// A save is an overwrite: the real program, run as an ordinary user (the test
// drops to unused user and group ids, as root may), in the directories where
// users share files: its own, a group-shared one, a sticky one, one it may
// not write, one reached through a symbolic link, one that keeps every name
// (append-only), with hard links, ACLs and a file-size limit. Each time the
// program must succeed exactly where `echo x > FILE` would, fail where that
// fails with the same reason, and leave each file as the overwrite leaves it:
// owner, group, permission bits, ACL, links; and no temporary file anywhere.
//
// Also here: standard input and output that are non-blocking, system calls
// interrupted or failing after the file is in place (injected with strace),
// and the copy that an interrupted write in place leaves for the next run.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "run_program.h"

namespace keldrim::testing {
namespace {

namespace fs = std::filesystem;

const std::set<std::string> kAllFiles{"LAMINATE", "PLOADS", "PPROPS", "answer.txt"};

// Every answer typed, each data file written from the keyboard.
const std::string kWholeRun = "N\n1\n76e9 5.5e9 0.34 2.3e9\n-4e-6 79e-6\n0.00013\nY\n"
                              "N\n2\n1 0\n1 90\nY\n"
                              "0.45\n0.3\nY\n"
                              "N\n1\n900\n150\n20\n-25\nY\n"
                              "N\nN\nY\nN\n\n";

const std::string kOld = "OLD\r\n";

// What a complete run of kWholeRun writes, from a run of the program in an
// empty directory.
const std::map<std::string, std::string>& newFiles()
{
    static const std::map<std::string, std::string> files = [] {
        TempDir dir;
        const RunResult r = runProgram(programPath(), dir.path(), kWholeRun);
        EXPECT_EQ(r.status, 0) << r.err;
        return filesIn(dir.path());
    }();
    return files;
}

std::set<std::string> entriesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
        names.insert(e.path().filename().string());
    }
    return names;
}

struct stat statOf(const fs::path& file)
{
    struct stat info {};
    EXPECT_EQ(::lstat(file.c_str(), &info), 0) << file;
    return info;
}

// The ACL of a file as getfacl prints it (without the comment lines).
std::string aclOf(const fs::path& file)
{
    std::string text;
    const std::string command = "getfacl -cp '" + file.string() + "' 2>&1";
    if (FILE* out = ::popen(command.c_str(), "r")) {
        char buffer[256];
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, out)) {
            text.append(buffer, n);
        }
        ::pclose(out);
    }
    return text;
}

bool commandWorks(const std::string& command)
{
    return std::system((command + " > /dev/null 2>&1").c_str()) == 0;
}

// User and group ids that no account and no group on this machine has.
uid_t unusedId(uid_t from)
{
    uid_t id = from;
    while (::getpwuid(id) != nullptr || ::getgrgid(id) != nullptr) {
        ++id;
    }
    return id;
}
const uid_t kUserA = unusedId(47110);
const uid_t kUserB = unusedId(kUserA + 1);
const gid_t kShared = unusedId(kUserB + 1);

// The command that starts the program as user A, whose only group is its own,
// or who also belongs to the shared group.
std::string asUserA(bool memberOfShared)
{
    return "exec setpriv --reuid=" + std::to_string(kUserA) + " --regid=" +
           std::to_string(kUserA) +
           (memberOfShared ? " --groups=" + std::to_string(kShared) : std::string(" --clear-groups")) +
           " \"$KELDRIM\"";
}

void own(const fs::path& path, uid_t user, gid_t group, mode_t mode)
{
    ASSERT_EQ(::lchown(path.c_str(), user, group), 0) << path;
    if (!fs::is_symlink(path)) {
        ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
    }
}

// The four files with the old content, owned and with the mode given.
void oldFiles(const fs::path& dir, uid_t user, gid_t group, mode_t mode)
{
    for (const std::string& name : kAllFiles) {
        writeFile(dir / name, kOld);
        own(dir / name, user, group, mode);
    }
}

// A file after the run: its content (the old, or what a complete run
// writes to the file `content` names), owner, group and permission bits.
struct Expected {
    std::string content;
    uid_t user;
    gid_t group;
    mode_t mode;
};

struct SaveCase {
    const char* name;
    // Makes the files in `work` (and `lib`, a directory beside it) as root;
    // both are there already, owned by root with mode 0755.
    std::function<void(const fs::path& work, const fs::path& lib)> make;
    std::string start;   // how the program is started
    int status;
    std::string err;     // the error output
    std::map<std::string, Expected> files;  // by path below the two directories
    std::set<std::string> libEntries;        // what `lib` holds after the run
    std::map<std::string, std::string> links;  // symbolic links in `work`, with their text
};

class SaveAsAUser : public ::testing::TestWithParam<SaveCase> {};

// In each case the directory ends with the four names and nothing else.
TEST_P(SaveAsAUser, IsAnOverwrite)
{
    const SaveCase& c = GetParam();
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can run the program as other users";
    }
    if (!commandWorks("setpriv --reuid=" + std::to_string(kUserA) +
                      " --regid=" + std::to_string(kUserA) + " --clear-groups true")) {
        GTEST_SKIP() << "setpriv cannot drop to another user here";
    }
    TempDir top;
    fs::permissions(top.path(), fs::perms::owner_all | fs::perms::group_exec |
                                    fs::perms::others_exec);
    const fs::path work = top.path() / "work";
    const fs::path lib = top.path() / "lib";
    fs::create_directory(work);
    fs::create_directory(lib);
    c.make(work, lib);
    const Starter start(c.start);
    const RunResult r = runProgram(start.path(), work, kWholeRun);
    ASSERT_FALSE(r.timedOut);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    for (const auto& [name, e] : c.files) {
        SCOPED_TRACE(name);
        const fs::path file = top.path() / name;
        EXPECT_EQ(readFile(file), e.content == kOld ? kOld : newFiles().at(e.content));
        const struct stat info = statOf(file);
        EXPECT_EQ(info.st_uid, e.user);
        EXPECT_EQ(info.st_gid, e.group);
        EXPECT_EQ(info.st_mode & 07777, e.mode);
    }
    for (const auto& [name, text] : c.links) {
        EXPECT_EQ(fs::read_symlink(work / name), text) << name;
    }
    EXPECT_EQ(entriesIn(work), kAllFiles);
    EXPECT_EQ(entriesIn(lib), c.libEntries);
}

const mode_t kWorldWritableSticky = 01777;

INSTANTIATE_TEST_SUITE_P(
    Directories, SaveAsAUser,
    ::testing::Values(
        // `echo x > PPROPS` says "Permission denied": so does the run, and
        // every file stays as it was.
        SaveCase{"ReadOnlyFilesInTheUsersOwnDirectory",
                 [](const fs::path& work, const fs::path&) {
                     own(work, kUserA, kUserA, 0755);
                     oldFiles(work, kUserA, kUserA, 0444);
                 },
                 asUserA(false), 1, "keldrim: PPROPS: Permission denied\n",
                 {{"work/PPROPS", {kOld, kUserA, kUserA, 0444}},
                  {"work/answer.txt", {kOld, kUserA, kUserA, 0444}}},
                 {}, {}},
        // Another member's group-writable files: saved, and still the other
        // member's, in the shared group, with their bits.
        SaveCase{"GroupSharedDirectoryGroupWritableFiles",
                 [](const fs::path& work, const fs::path&) {
                     own(work, kUserB, kShared, 02775);
                     oldFiles(work, kUserB, kShared, 0664);
                 },
                 asUserA(true), 0, "",
                 {{"work/PPROPS", {"PPROPS", kUserB, kShared, 0664}},
                  {"work/LAMINATE", {"LAMINATE", kUserB, kShared, 0664}},
                  {"work/answer.txt", {"answer.txt", kUserB, kShared, 0664}}},
                 {}, {}},
        // Another member's files that the group may only read: refused, and
        // kept; a file of the runner's own in the same directory is saved.
        SaveCase{"GroupSharedDirectoryFilesTheGroupMayNotWrite",
                 [](const fs::path& work, const fs::path&) {
                     own(work, kUserB, kShared, 02775);
                     oldFiles(work, kUserB, kShared, 0644);
                     own(work / "PPROPS", kUserA, kShared, 0644);
                     own(work / "answer.txt", kUserB, kShared, 0600);
                 },
                 asUserA(true), 1, "keldrim: LAMINATE: Permission denied\n",
                 {{"work/PPROPS", {"PPROPS", kUserA, kShared, 0644}},
                  {"work/LAMINATE", {kOld, kUserB, kShared, 0644}},
                  {"work/answer.txt", {kOld, kUserB, kShared, 0600}}},
                 {}, {}},
        // A sticky directory: another user's files that anyone may write are
        // saved, and stay that user's.
        SaveCase{"StickyDirectoryOtherUsersWritableFiles",
                 [](const fs::path& work, const fs::path&) {
                     own(work, 0, 0, kWorldWritableSticky);
                     oldFiles(work, kUserB, kUserB, 0666);
                 },
                 asUserA(false), 0, "",
                 {{"work/PPROPS", {"PPROPS", kUserB, kUserB, 0666}},
                  {"work/answer.txt", {"answer.txt", kUserB, kUserB, 0666}}},
                 {}, {}},
        // A directory the runner may not write, with files it may: saved.
        SaveCase{"ReadOnlyDirectoryWritableFiles",
                 [](const fs::path& work, const fs::path&) {
                     oldFiles(work, kUserA, kUserA, 0640);
                     own(work, kUserA, kUserA, 0555);
                 },
                 asUserA(false), 0, "",
                 {{"work/PPROPS", {"PPROPS", kUserA, kUserA, 0640}},
                  {"work/answer.txt", {"answer.txt", kUserA, kUserA, 0640}}},
                 {}, {}},
        // The report is a link to a file in another directory, LAMINATE has a
        // second name there: the link stays, and its file and both names
        // hold the new content; nothing else appears in either directory.
        SaveCase{"LinkAndHardLinkIntoAnotherDirectory",
                 [](const fs::path& work, const fs::path& lib) {
                     own(work, kUserA, kUserA, 0755);
                     own(lib, kUserA, kUserA, 0755);
                     oldFiles(work, kUserA, kUserA, 0644);
                     fs::remove(work / "answer.txt");
                     writeFile(lib / "report.txt", kOld);
                     own(lib / "report.txt", kUserA, kUserA, 0600);
                     fs::create_symlink("../lib/report.txt", work / "answer.txt");
                     own(work / "answer.txt", kUserA, kUserA, 0);
                     fs::create_hard_link(work / "LAMINATE", lib / "LAMINATE.link");
                 },
                 asUserA(false), 0, "",
                 {{"lib/report.txt", {"answer.txt", kUserA, kUserA, 0600}},
                  {"work/LAMINATE", {"LAMINATE", kUserA, kUserA, 0644}},
                  {"lib/LAMINATE.link", {"LAMINATE", kUserA, kUserA, 0644}}},
                 {"LAMINATE.link", "report.txt"},
                 {{"answer.txt", "../lib/report.txt"}}},
        // A link that another user put in a sticky directory anyone may
        // write is not followed (as the kernel refuses with protected
        // symbolic links): the run ends, and the file it points to is kept.
        SaveCase{"ProtectedLinkInASharedStickyDirectory",
                 [](const fs::path& work, const fs::path& lib) {
                     own(work, 0, 0, kWorldWritableSticky);
                     own(lib, kUserA, kUserA, 0755);
                     writeFile(lib / "PPROPS", kOld);
                     own(lib / "PPROPS", kUserA, kUserA, 0644);
                     fs::create_symlink("../lib/PPROPS", work / "PPROPS");
                     own(work / "PPROPS", kUserB, kUserB, 0);
                     for (const char* name : {"LAMINATE", "PLOADS", "answer.txt"}) {
                         writeFile(work / name, kOld);
                         own(work / name, kUserA, kUserA, 0644);
                     }
                 },
                 asUserA(false), 1, "keldrim: PPROPS: Permission denied\n",
                 {{"lib/PPROPS", {kOld, kUserA, kUserA, 0644}}},
                 {"PPROPS"},
                 {{"PPROPS", "../lib/PPROPS"}}},
        // A file-size limit below the report's size: the run ends naming the
        // report with the system's reason, the old report is kept, and no
        // temporary file is left (a copy for a write in place included).
        SaveCase{"FileSizeLimit",
                 [](const fs::path& work, const fs::path& lib) {
                     own(work, kUserA, kUserA, 0755);
                     oldFiles(work, kUserA, kUserA, 0644);
                     fs::create_hard_link(work / "answer.txt", lib / "answer.link");
                 },
                 "ulimit -f 2 && " + asUserA(false), 1, "keldrim: answer.txt: File too large\n",
                 {{"work/PPROPS", {"PPROPS", kUserA, kUserA, 0644}},
                  {"work/answer.txt", {kOld, kUserA, kUserA, 0644}}},
                 {"answer.link"}, {}}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return info.param.name; });

// An ACL and a user attribute are kept, whether the file is renamed into
// place (the owner's own file) or written in place (a group member's save).
TEST(Saves, KeepTheAclAndExtendedAttributes)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can run the program as other users";
    }
    if (!commandWorks("setfacl --version") || !commandWorks("getfacl --version")) {
        GTEST_SKIP() << "setfacl and getfacl (Debian's acl) are not installed";
    }
    for (const bool member : {false, true}) {
        SCOPED_TRACE(member ? "saved by a member of the file's group" : "saved by its owner");
        TempDir top;
        fs::permissions(top.path(), fs::perms::owner_all | fs::perms::others_exec);
        const fs::path work = top.path() / "work";
        fs::create_directory(work);
        own(work, member ? kUserB : kUserA, kShared, 02775);
        oldFiles(work, member ? kUserB : kUserA, kShared, 0660);
        const fs::path file = work / "PPROPS";
        const std::string acl = "u::rw-,u:" + std::to_string(kUserA) + ":rw-,u:" +
                                std::to_string(kUserB) + ":rw-,g::r--,m::rw-,o::---";
        if (!commandWorks("setfacl --set '" + acl + "' '" + file.string() + "'")) {
            GTEST_SKIP() << "this file system takes no ACL";
        }
        const char value[] = "kept";
        if (::setxattr(file.c_str(), "user.note", value, 4, 0) != 0) {
            GTEST_SKIP() << "this file system takes no user attribute";
        }
        const std::string aclBefore = aclOf(file);
        ASSERT_NE(aclBefore.find("user:" + std::to_string(kUserB) + ":rw-"), std::string::npos)
            << aclBefore;
        const Starter start(asUserA(true));
        const RunResult r = runProgram(start.path(), work, kWholeRun);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(readFile(file), newFiles().at("PPROPS"));
        EXPECT_EQ(aclOf(file), aclBefore);
        char got[16] = {};
        EXPECT_EQ(::getxattr(file.c_str(), "user.note", got, sizeof got), 4);
        EXPECT_EQ(std::string(got), "kept");
        EXPECT_EQ(statOf(file).st_uid, member ? kUserB : kUserA);
        EXPECT_EQ(entriesIn(work), kAllFiles);
    }
}

// A directory that keeps every name it is given (append-only): files are
// saved there, new or old, and a failed save leaves no name behind.
TEST(Saves, InAnAppendOnlyDirectory)
{
    TempDir probe;
    if (!commandWorks("chattr +a '" + probe.path().string() + "'")) {
        GTEST_SKIP() << "no append-only directory here (chattr +a needs root and ext2/3/4)";
    }
    commandWorks("chattr -a '" + probe.path().string() + "'");
    struct Case {
        const char* name;
        bool oldFiles;
        std::string start;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"new files", false, "exec \"$KELDRIM\"", 0, ""},
        {"old files", true, "exec \"$KELDRIM\"", 0, ""},
        {"a file-size limit below the report's size", true, "ulimit -f 2 && exec \"$KELDRIM\"",
         1, "keldrim: answer.txt: File too large\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        if (c.oldFiles) {
            for (const std::string& name : kAllFiles) writeFile(dir.path() / name, kOld);
        }
        ASSERT_TRUE(commandWorks("chattr +a '" + dir.path().string() + "'"));
        const Starter start(c.start);
        const RunResult r = runProgram(start.path(), dir.path(), kWholeRun);
        const std::set<std::string> left = entriesIn(dir.path());
        commandWorks("chattr -a '" + dir.path().string() + "'");
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(left, kAllFiles);
        EXPECT_EQ(readFile(dir.path() / "PPROPS"), newFiles().at("PPROPS"));
        EXPECT_EQ(readFile(dir.path() / "answer.txt"),
                  c.status == 0 ? newFiles().at("answer.txt") : kOld);
    }
}

// System calls of a save interrupted (EINTR: taken again) or failing once the
// new content is in place (the run says the file is saved but not confirmed
// on disk, status 1), injected with strace.
TEST(Saves, InterruptedOrFailingFlushes)
{
    if (!commandWorks("strace -e inject=fsync:error=EIO:when=2 -o /dev/null true")) {
        GTEST_SKIP() << "strace cannot inject errors here";
    }
    struct Case {
        const char* name;
        bool oldFiles;
        std::string inject;
        int status;
        std::string err;
    };
    // In an empty directory the first save (PPROPS) makes fsync calls 1 (the
    // new file) and 2 (the directory); with old files that are hard-linked
    // (written in place) 1 the copy, 2 the directory, 3 the file, 4 the
    // directory after the copy is gone.
    const std::string unconfirmed = "keldrim: PPROPS: saved, but not confirmed on disk: ";
    const Case cases[] = {
        {"interrupted flushes", false, "fsync:error=EINTR:when=1..6", 0, ""},
        {"interrupted flushes, in place", true, "fsync:error=EINTR:when=1..6", 0, ""},
        {"directory flush fails", false, "fsync:error=EIO:when=2",
         1, unconfirmed + "Input/output error\n"},
        {"directory flush after a write in place fails", true, "fsync:error=EIO:when=4",
         1, unconfirmed + "Input/output error\n"},
#ifndef __SANITIZE_ADDRESS__
        // Only where the program is linked statically: a dynamically linked
        // one (the sanitizers' build) has its loader's closes interrupted too,
        // and the loader gives up before the program starts.
        {"interrupted close", false, "close:error=EINTR", 0, ""},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        TempDir links;
        if (c.oldFiles) {
            for (const std::string& name : kAllFiles) {
                writeFile(dir.path() / name, kOld);
                fs::create_hard_link(dir.path() / name, links.path() / name);
            }
        }
        const Starter start("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                            "exec strace -o /dev/null -e inject=" + c.inject + " \"$KELDRIM\"");
        const RunResult r = runProgram(start.path(), dir.path(), kWholeRun);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readFile(dir.path() / "PPROPS"), newFiles().at("PPROPS"));
        EXPECT_EQ(entriesIn(dir.path()), c.status == 0 ? kAllFiles : c.oldFiles ? kAllFiles
                                                                     : std::set<std::string>{"PPROPS"});
    }
}

// A write in place that fails once the file is being changed (here its flush,
// fsync call 3: 1 is the copy, 2 the directory) may leave the file with part
// of its new content: the complete copy then stays beside it, named in the
// one line that ends the run, and holds the whole new content, with no more
// permission than the file (here 0600: no one else may read it).
TEST(Saves, AWriteInPlaceThatFailsKeepsItsCompleteCopy)
{
    if (!commandWorks("strace -e inject=fsync:error=EIO:when=2 -o /dev/null true")) {
        GTEST_SKIP() << "strace cannot inject errors here";
    }
    TempDir dir;
    TempDir links;
    for (const std::string& name : kAllFiles) {
        writeFile(dir.path() / name, kOld);
        fs::create_hard_link(dir.path() / name, links.path() / name);
    }
    // A file only its owner may read: so may its copy.
    fs::permissions(dir.path() / "PPROPS", fs::perms::owner_read | fs::perms::owner_write);
    const Starter start("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                        "exec strace -o /dev/null -e inject=fsync:error=EIO:when=3 \"$KELDRIM\"");
    const RunResult r = runProgram(start.path(), dir.path(), kWholeRun);
    EXPECT_EQ(r.status, 1);
    std::set<std::string> copies;
    for (const std::string& entry : entriesIn(dir.path())) {
        if (!kAllFiles.contains(entry)) {
            copies.insert(entry);
        }
    }
    ASSERT_EQ(copies.size(), 1u);
    const std::string copy = *copies.begin();
    EXPECT_TRUE(copy.starts_with(".PPROPS.") && copy.ends_with(".copy")) << copy;
    EXPECT_EQ(r.err, "keldrim: PPROPS: not wholly saved (its new content is kept whole in " +
                         copy + "): Input/output error\n");
    EXPECT_EQ(readFile(dir.path() / copy), newFiles().at("PPROPS"));
    EXPECT_EQ(statOf(dir.path() / copy).st_mode & 07777, 0600u);
}

// The complete copy that a save written in place keeps until the file holds
// its new content, found by a later run (the run that made it was killed):
// reported in one line by the first run that reads its file, however young
// the copy is, and removed with one line by the first save of the file;
// nothing is taken from it. A copy that a live run holds (the run keeps a
// lock on it while it saves; here the test holds one) is neither.
TEST(Saves, ACopyLeftByAnInterruptedSaveIsReported)
{
    const std::string old = ".PPROPS.abcdefghij27.copy";
    const std::string young = ".PPROPS.mnopqrstuvwx.copy";
    const std::string held = ".PPROPS.zyxwvutsrqpo.copy";
    const auto age = [](const fs::path& file, int seconds) {
        const timespec then{static_cast<time_t>(::time(nullptr) - seconds), 0};
        const timespec times[2] = {then, then};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    const auto readLine = [](const std::string& copy) {
        return "keldrim: PPROPS: a save of it was stopped; the content being saved is kept in " +
               copy + "\n";
    };
    const auto removedLine = [](const std::string& copy) {
        return "keldrim: PPROPS: removed " + copy + ", kept by a save of it that was stopped\n";
    };
    struct Case {
        const char* name;
        std::string input;
        std::string err;
    };
    const Case cases[] = {
        {"typed from the keyboard", kWholeRun, removedLine(old) + removedLine(young)},
        // Read from the file (whose table is confirmed), then saved.
        {"read from the file", "Y\nY\n" + kWholeRun.substr(kWholeRun.find("N\n2\n")),
         readLine(old) + readLine(young) + removedLine(old) + removedLine(young)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        writeFile(dir.path() / "PPROPS", newFiles().at("PPROPS"));
        writeFile(dir.path() / old, "PARTLY SAVED\r\n");
        writeFile(dir.path() / young, "SAVED A MOMENT AGO\r\n");
        writeFile(dir.path() / held, "A RUN GOING ON\r\n");
        age(dir.path() / old, 120);
        age(dir.path() / held, 120);
        const int lock = ::open((dir.path() / held).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        const RunResult r = runProgram(programPath(), dir.path(), c.input);
        ::close(lock);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(readFile(dir.path() / "PPROPS"), newFiles().at("PPROPS"));
        std::set<std::string> expected = kAllFiles;
        expected.insert(held);
        EXPECT_EQ(entriesIn(dir.path()), expected);
    }
}

// A copy that cannot be removed (the removal fails, injected with strace) is
// named in one line, and stays; the run goes on.
TEST(Saves, ACopyThatCannotBeRemovedIsNamed)
{
    if (!commandWorks("strace -e inject=unlinkat:error=EPERM -o /dev/null true")) {
        GTEST_SKIP() << "strace cannot inject errors here";
    }
    const std::string copy = ".PPROPS.abcdefghij27.copy";
    TempDir dir;
    writeFile(dir.path() / copy, "PARTLY SAVED\r\n");
    const Starter start("ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" "
                        "exec strace -o /dev/null -e inject=unlinkat:error=EPERM \"$KELDRIM\"");
    const RunResult r = runProgram(start.path(), dir.path(), kWholeRun);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "keldrim: PPROPS: could not remove the copy " + copy +
                         ": Operation not permitted\n");
    EXPECT_EQ(readFile(dir.path() / copy), "PARTLY SAVED\r\n");
    EXPECT_EQ(readFile(dir.path() / "PPROPS"), newFiles().at("PPROPS"));
}

// A save in place waits while another run reads its file; a Ctrl-C that comes
// meanwhile ends the run at once (by the signal, as an interrupted run ends),
// with the file untouched and no copy left beside it.
TEST(Saves, ACtrlCWhileASaveWaitsForAReaderEndsTheRunWithTheFileUntouched)
{
    TempDir dir;
    TempDir links;
    for (const std::string& name : kAllFiles) {
        writeFile(dir.path() / name, kOld);
        fs::create_hard_link(dir.path() / name, links.path() / name);
    }
    const int reader = ::open((dir.path() / "PPROPS").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    ASSERT_EQ(::flock(reader, LOCK_SH), 0);
    writeFile(links.path() / ".answers", kWholeRun);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, (links.path() / ".answers").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    const std::string program = programPath().string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    std::string pathVar = "PATH=/usr/bin:/bin";
    std::vector<char*> envp{pathVar.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    // Long enough for the run to reach its save of PPROPS and wait there.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, WNOHANG), 0) << "the save did not wait for the reader";
    ::kill(pid, SIGINT);
    // The run ends within a second of the Ctrl-C, the reader still reading.
    bool ended = false;
    for (int tick = 0; tick < 100 && !ended; ++tick) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ended = ::waitpid(pid, &status, WNOHANG) == pid;
    }
    ::close(reader);
    if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the run did not end at the Ctrl-C";
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT);
    EXPECT_EQ(readFile(dir.path() / "PPROPS"), kOld);
    EXPECT_EQ(entriesIn(dir.path()), kAllFiles);
}

// A name that leads to a character device (/dev/null) is written as the
// shell's `>` writes it: the run succeeds and the link stays.
TEST(Saves, ALinkToDevNullIsWrittenAsTheShellWould)
{
    TempDir dir;
    fs::create_symlink("/dev/null", dir.path() / "answer.txt");
    const RunResult r = runProgram(programPath(), dir.path(), kWholeRun);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(fs::read_symlink(dir.path() / "answer.txt"), "/dev/null");
    EXPECT_EQ(entriesIn(dir.path()), kAllFiles);
    EXPECT_EQ(readFile(dir.path() / "PPROPS"), newFiles().at("PPROPS"));
}

// Standard input and output that a parent left non-blocking: the program
// waits for them, as for blocking ones, instead of ending the run. The test
// feeds the answers in pieces with pauses and reads the output late through
// a small pipe, so that both would say "try again" at once.
TEST(Saves, NonBlockingStandardInputAndOutput)
{
    TempDir dir;
    int in[2];
    int out[2];
    ASSERT_EQ(::pipe2(in, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(out, O_CLOEXEC), 0);
    ::fcntl(out[1], F_SETPIPE_SZ, 4096);
    for (const int fd : {in[0], out[1]}) {
        ASSERT_EQ(::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK), 0);
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, (dir.path() / ".err").c_str(),
                                     O_WRONLY | O_CREAT, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, dir.path().c_str());
    const std::string program = programPath().string();
    std::vector<char*> argv{const_cast<char*>(program.c_str()), nullptr};
    std::string pathVar = "PATH=/usr/bin:/bin";
    std::vector<char*> envp{pathVar.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    // The answers in three pieces, 100 ms apart; the output is left unread
    // until then, so that the program meets a full pipe.
    const std::size_t third = kWholeRun.size() / 3;
    for (std::size_t at = 0; at < kWholeRun.size(); at += third) {
        const std::string piece = kWholeRun.substr(at, third);
        ASSERT_EQ(::write(in[1], piece.data(), piece.size()), static_cast<ssize_t>(piece.size()));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::close(in[1]);
    std::string output;
    char buffer[4096];
    pollfd ready{out[0], POLLIN, 0};
    while (::poll(&ready, 1, 10000) > 0) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    if (ready.revents == 0) {
        ::kill(pid, SIGKILL);
        ADD_FAILURE() << "no output for 10 seconds";
    }
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readFile(dir.path() / ".err");
    EXPECT_EQ(readFile(dir.path() / ".err"), "");
    EXPECT_NE(output.find("JOB ENDED NORMALLY"), std::string::npos);
    for (const std::string& name : kAllFiles) {
        EXPECT_EQ(readFile(dir.path() / name), newFiles().at(name)) << name;
    }
}

}  // namespace
}  // namespace keldrim::testing
