// Unit tests of the data files and the report file: reading a data file
// (created empty when absent, LF or CR LF lines, a last line without a line
// end; only a regular file of a sensible size; a link to nothing read as
// missing) and replacing a file whole (nothing of the old content left, the
// old file untouched until commit, no temporary file left behind, the mode of
// a plain create or of the file replaced, stale temporary files no obstacle,
// and a run that ends when the file cannot be written).
//
// Each test runs in a fresh temporary directory, made the current directory,
// because the files are named relative to it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <grp.h>
#include <pwd.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstring>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "system/disk.h"
#include "system/system.h"
#include "text/files.h"
#include "text/run_ended.h"

namespace keldrim {
namespace {

namespace fs = std::filesystem;

class FileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char cwd[PATH_MAX];
        ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
        oldCwd_ = cwd;
        std::string pattern = (fs::temp_directory_path() / "keldrim-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_EQ(::chdir(dir_.c_str()), 0);
        oldMask_ = ::umask(022);
    }

    void TearDown() override
    {
        ::umask(oldMask_);
        EXPECT_EQ(::chdir(oldCwd_.c_str()), 0);
        ::chmod(dir_.c_str(), 0700);
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }

    static void writeFile(const std::string& name, const std::string& content)
    {
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out << content;
    }

    static std::string contentOf(const std::string& name)
    {
        std::ifstream in(name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Every name in the test's directory, hidden ones included.
    std::set<std::string> entries() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(dir_)) {
            names.insert(e.path().filename().string());
        }
        return names;
    }

    // The message of the RunEnded that `action` throws; nullopt when it throws none.
    static std::optional<std::string> runEndedBy(const std::function<void()>& action)
    {
        try {
            action();
        } catch (const RunEnded& e) {
            return std::string(e.what());
        }
        return std::nullopt;
    }

    std::string dir_;

private:
    std::string oldCwd_;
    mode_t oldMask_ = 022;
};

class DataFileTest : public FileTest {};
class ReplacementFileTest : public FileTest {};

// Every test of the saving of a file runs twice: with the unnamed temporary
// files of this system, and with the named temporary files of systems
// without them.
class SaveTest : public FileTest, public ::testing::WithParamInterface<sys::Temporaries> {
protected:
    // What saving `content` as `name` met: nothing, or the system's reason.
    std::optional<std::string> problemSaving(const std::string& name, std::string_view content)
    {
        const sys::SaveResult result = sys::saveFile(name, content, GetParam());
        if (!result.problem) {
            return std::nullopt;
        }
        return result.problem.kind.empty() ? sys::errorText(result.problem.error)
                                           : result.problem.kind;
    }
    void save(const std::string& name, std::string_view content)
    {
        EXPECT_EQ(problemSaving(name, content), std::nullopt) << name;
    }
};

// ================================================================ reading

TEST_F(DataFileTest, AbsentFileIsCreatedEmptyAndEndsAtOnce)
{
    DataFileReader reader("PPROPS");
    EXPECT_EQ(reader.nextLine(), std::nullopt);
    ASSERT_TRUE(fs::is_regular_file("PPROPS"));
    EXPECT_EQ(fs::file_size("PPROPS"), 0u);
    EXPECT_EQ(entries(), std::set<std::string>{"PPROPS"});
}

TEST_F(DataFileTest, AbsentFileGivesEndOfInputToEveryKindOfRead)
{
    std::int32_t count = 5;
    char letter = '?';
    EXPECT_EQ(DataFileReader("LAMINATE").readGuarded({&count}), ReadOutcome::EndOfInput);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(DataFileReader("PLOADS").readLetterGuarded(letter), ReadOutcome::EndOfInput);
    EXPECT_TRUE(runEndedBy([] {
        std::int32_t n = 0;
        DataFileReader("PPROPS").read({&n}, {"the test values"});
    }));
}

TEST_F(DataFileTest, LinesEndedByLineFeedOrCarriageReturnAndLineFeed)
{
    struct Case {
        const char* name;
        std::string content;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"LF", "1\n2\n", {"1", "2"}},
        {"CR LF", "1\r\n2\r\n", {"1", "2"}},
        {"mixed, last line without an end", "1\r\n2\n3", {"1", "2", "3"}},
        {"one line without an end", "last", {"last"}},
        {"one empty CR LF line", "\r\n", {""}},
        {"two empty LF lines", "\n\n", {"", ""}},
        {"empty line inside", "a\r\n\r\nb", {"a", "", "b"}},
        {"empty file", "", {}},
        {"CR inside a line stays", "A\rB\r\n", {"A\rB"}},
        {"blanks kept", "  1.5  2.5  \r\n", {"  1.5  2.5  "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("PPROPS", c.content);
        DataFileReader reader("PPROPS");
        std::vector<std::string> lines;
        while (std::optional<std::string> line = reader.nextLine()) {
            lines.push_back(*line);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(reader.nextLine(), std::nullopt);
    }
}

TEST_F(DataFileTest, RecordsOfValuesAndLetters)
{
    writeFile("LAMINATE", "Y\r\n    3\r\n   1.500000       2.500000    \r\n7 8\r\n9");
    DataFileReader reader("LAMINATE");
    char letter = '?';
    std::int32_t count = 0;
    float a = 0.0f;
    float b = 0.0f;
    std::int32_t i = 0;
    ASSERT_EQ(reader.readLetterGuarded(letter), ReadOutcome::Done);
    EXPECT_EQ(letter, 'Y');
    ASSERT_EQ(reader.readGuarded({&count}), ReadOutcome::Done);
    EXPECT_EQ(count, 3);
    reader.read({&a, &b}, {"the test values"});
    EXPECT_EQ(a, 1.5f);
    EXPECT_EQ(b, 2.5f);
    reader.read({&i}, {"the test values"});
    EXPECT_EQ(i, 7);  // the 8 is discarded with the rest of its line
    reader.read({&i}, {"the test values"});
    EXPECT_EQ(i, 9);  // the last line has no line end
    EXPECT_EQ(reader.readGuarded({&i}), ReadOutcome::EndOfInput);
}

TEST_F(DataFileTest, GuardedReadReportsAnUnreadableValue)
{
    writeFile("PLOADS", "1 x\r\n");
    DataFileReader reader("PLOADS");
    std::int32_t kind = 0;
    std::int32_t terms = 50;
    EXPECT_EQ(reader.readGuarded({&kind, &terms}), ReadOutcome::Error);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(terms, 50);
}

TEST_F(DataFileTest, PlainReadEndsTheRunOnAMissingOrUnreadableValue)
{
    struct Case {
        const char* name;
        std::string content;
    };
    const Case cases[] = {
        {"empty file", ""},
        {"one value of two", "1\r\n"},
        {"letter for a number", "x\r\n"},
        {"real for an integer", "2.5 3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("PLOADS", c.content);
        EXPECT_TRUE(runEndedBy([] {
            std::int32_t kind = 0;
            std::int32_t terms = 0;
            DataFileReader("PLOADS").read({&kind, &terms}, {"the test values"});
        }));
    }
}

TEST_F(DataFileTest, FileThatCannotBeOpenedEndsTheRunNamingIt)
{
    writeFile("blocker", "");  // a regular file, so "blocker/..." cannot exist
    fs::create_directory("LAMINATE");
    for (const char* name : {"blocker/PPROPS", "missing/PPROPS", "LAMINATE"}) {
        SCOPED_TRACE(name);
        const std::optional<std::string> message = runEndedBy([name] { DataFileReader{name}; });
        ASSERT_TRUE(message.has_value());
        EXPECT_NE(message->find(name), std::string::npos) << *message;
    }
    EXPECT_EQ(entries(), (std::set<std::string>{"blocker", "LAMINATE"}));
}

TEST_F(DataFileTest, PlainReadMessageNamesTheFileAndWhatWasRead)
{
    struct Case {
        const char* name;
        std::string content;
        const char* message;
    };
    const Case cases[] = {
        {"empty file", "", "PLOADS: the file ends before the two test values of record 3"},
        {"one value of two", "1\r\n", "PLOADS: the file ends before the two test values of record 3"},
        {"letter for a number", "x\r\n",
         "PLOADS: \"x\" is not a whole number (the two test values of record 3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("PLOADS", c.content);
        EXPECT_EQ(runEndedBy([] {
                      std::int32_t kind = 0;
                      std::int32_t terms = 0;
                      DataFileReader("PLOADS").read({&kind, &terms},
                                                    {"the two test values of record", 3});
                  }),
                  c.message);
    }
}

// A data file that is no regular file, or one far larger than any the
// program writes, ends the run at once, without reading it whole: a link to
// /dev/zero would otherwise fill the memory, a FIFO would wait for a writer.
TEST_F(DataFileTest, OnlyARegularFileOfASensibleSizeIsRead)
{
    struct Case {
        const char* name;
        std::function<void()> make;
        std::string message;
    };
    const std::string unusable = ", not a data file the program can read";
    const Case cases[] = {
        {"a directory", [] { fs::create_directory("PPROPS"); }, "PPROPS is a directory" + unusable},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo("PPROPS", 0666), 0); }, "PPROPS is a FIFO" + unusable},
        {"a link to /dev/zero", [] { fs::create_symlink("/dev/zero", "PPROPS"); },
         "PPROPS is a character device" + unusable},
        {"a link to /dev/null", [] { fs::create_symlink("/dev/null", "PPROPS"); },
         "PPROPS is a character device" + unusable},
        {"a socket",
         [] {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             ASSERT_GE(fd, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::strcpy(address.sun_path, "PPROPS");
             ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         "PPROPS is a socket" + unusable},
        {"one byte over the bound",
         [] { fs::resize_file((writeFile("PPROPS", ""), "PPROPS"), kMaxDataFileBytes + 1); },
         "PPROPS is larger than 1048576 bytes (1048577)" + unusable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(runEndedBy([] { DataFileReader{"PPROPS"}; }), c.message);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
        EXPECT_EQ(entries(), std::set<std::string>{"PPROPS"});
        fs::remove_all("PPROPS");
    }
}

TEST_F(DataFileTest, AFileOfTheLargestSizeIsRead)
{
    writeFile("PPROPS", std::string(kMaxDataFileBytes - 3, ' ') + "7\r\n");
    DataFileReader reader("PPROPS");
    std::int32_t n = 0;
    reader.read({&n}, {"n"});
    EXPECT_EQ(n, 7);
}

// A link to nothing reads as a missing file does, and creates nothing: not
// its target, wherever that lies, nor anything in place of the link.
TEST_F(DataFileTest, ALinkToNothingReadsAsEmptyAndCreatesNothing)
{
    const std::string outside = "../" + fs::path(dir_).filename().string() + "-elsewhere";
    for (const std::string& target : {outside + "/x", outside, std::string("absent")}) {
        SCOPED_TRACE(target);
        fs::create_symlink(target, "PPROPS");
        DataFileReader reader("PPROPS");
        EXPECT_EQ(reader.nextLine(), std::nullopt);
        std::int32_t count = 5;
        EXPECT_EQ(DataFileReader("PPROPS").readGuarded({&count}), ReadOutcome::EndOfInput);
        EXPECT_TRUE(fs::is_symlink("PPROPS"));
        EXPECT_FALSE(fs::exists(fs::symlink_status(target)));
        EXPECT_EQ(entries(), std::set<std::string>{"PPROPS"});
        fs::remove("PPROPS");
    }
}

// ================================================================ replacing

TEST_F(ReplacementFileTest, ReplacesTheWholeContent)
{
    writeFile("PLOADS", "AN OLD FILE THAT IS MUCH LONGER\r\nTHAN THE NEW ONE\r\nTHIRD LINE\r\n");
    {
        ReplacementFile file("PLOADS");
        file.print(RecordLayout("('NEW')"));
        file.printFree({std::int32_t{1}});
        file.commit();
    }
    EXPECT_EQ(contentOf("PLOADS"), "NEW\r\n           1\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"PLOADS"});
}

TEST_F(ReplacementFileTest, CreatesAFileThatDidNotExist)
{
    {
        ReplacementFile file("answer.txt");
        file.write("LINE 1\r\n");
        file.write("LINE 2\r\n");
        file.commit();
    }
    EXPECT_EQ(contentOf("answer.txt"), "LINE 1\r\nLINE 2\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"answer.txt"});
}

TEST_F(ReplacementFileTest, CommitWithNothingWrittenLeavesAnEmptyFile)
{
    writeFile("PPROPS", "OLD\r\n");
    {
        ReplacementFile file("PPROPS");
        file.commit();
    }
    ASSERT_TRUE(fs::is_regular_file("PPROPS"));
    EXPECT_EQ(fs::file_size("PPROPS"), 0u);
    EXPECT_EQ(entries(), std::set<std::string>{"PPROPS"});
}

TEST_F(ReplacementFileTest, OldFileStaysUntilCommit)
{
    const std::string old = "    2\r\n   1.000000       2.000000    \r\n";
    writeFile("LAMINATE", old);
    {
        ReplacementFile file("LAMINATE");
        file.write("NEW\r\n");
        EXPECT_EQ(contentOf("LAMINATE"), old);
        // Dropped without commit.
    }
    EXPECT_EQ(contentOf("LAMINATE"), old);
    EXPECT_EQ(entries(), std::set<std::string>{"LAMINATE"});
}

TEST_F(ReplacementFileTest, DroppedWithoutCommitLeavesNothingBehind)
{
    {
        ReplacementFile file("PLOADS");
        file.write("NEW\r\n");
    }
    EXPECT_TRUE(entries().empty()) << "left: " << *entries().begin();
}

TEST_P(SaveTest, SuccessiveReplacements)
{
    for (const char* text : {"FIRST, THE LONGEST\r\n", "SECOND\r\n", "3\r\n"}) {
        save("answer.txt", text);
        EXPECT_EQ(contentOf("answer.txt"), text);
    }
    EXPECT_EQ(entries(), std::set<std::string>{"answer.txt"});
}

TEST_F(ReplacementFileTest, NothingIsOnTheDiskBeforeCommit)
{
    writeFile("PLOADS", "OLD\r\n");
    ReplacementFile file("PLOADS");
    file.write(std::string(100000, 'x') + "\r\n");
    EXPECT_EQ(entries(), std::set<std::string>{"PLOADS"});
    file.commit();
    EXPECT_EQ(entries(), std::set<std::string>{"PLOADS"});
}

TEST_P(SaveTest, AReplacedFileKeepsItsPermissionBits)
{
    // (Modes without the owner's write permission: AsAnOrdinaryUserTheFilesOwnPermissionDecides.)
    for (const mode_t mode : {0600, 0640, 0660, 0604, 0755, 0200, 06755}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        writeFile("PPROPS", "OLD\r\n");
        ASSERT_EQ(::chmod("PPROPS", mode), 0);
        save("PPROPS", "NEW\r\n");
        struct stat info {};
        ASSERT_EQ(::stat("PPROPS", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode);
        ::chmod("PPROPS", 0600);
        EXPECT_EQ(contentOf("PPROPS"), "NEW\r\n");
        EXPECT_EQ(entries(), std::set<std::string>{"PPROPS"});
    }
}

TEST_P(SaveTest, AReplacedFileKeepsItsOwnerWhereTheProgramMaySetIt)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    writeFile("answer.txt", "OLD\r\n");
    ASSERT_EQ(::chown("answer.txt", 4242, 4343), 0);
    ASSERT_EQ(::chmod("answer.txt", 0640), 0);
    save("answer.txt", "NEW\r\n");
    struct stat info {};
    ASSERT_EQ(::stat("answer.txt", &info), 0);
    EXPECT_EQ(info.st_uid, 4242u);
    EXPECT_EQ(info.st_gid, 4343u);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Temporary files left by earlier runs (of this program or any other, under
// any name it might choose) never stop a replacement, and are left alone.
TEST_P(SaveTest, StaleTemporaryFilesDoNotBlock)
{
    std::set<std::string> stale;
    for (const std::string& name :
         {".PPROPS." + std::to_string(::getpid()) + ".new", std::string(".PPROPS.2.new"),
          std::string(".PPROPS.new"), std::string("PPROPS.tmp")}) {
        writeFile(name, "STALE\r\n");
        stale.insert(name);
    }
    for (int run = 0; run < 20; ++run) {
        save("PPROPS", "RUN " + std::to_string(run) + "\r\n");
    }
    EXPECT_EQ(contentOf("PPROPS"), "RUN 19\r\n");
    std::set<std::string> expected = stale;
    expected.insert("PPROPS");
    EXPECT_EQ(entries(), expected);
    for (const std::string& name : stale) {
        EXPECT_EQ(contentOf(name), "STALE\r\n");
    }
}

// What a run killed between the link of its finished file and the rename
// leaves (".PPROPS." + 12 letters of a-z, 2-7 + ".new") is removed by a later
// replacement of the same file once it is a minute old; a younger one may
// belong to a run going on now, and every other name is someone else's.
TEST_P(SaveTest, ALeftoverOfAKilledRunGoesAtTheNextReplacement)
{
    const auto age = [](const std::string& name, int seconds) {
        const timespec now{static_cast<time_t>(::time(nullptr) - seconds), 0};
        const timespec times[2] = {now, now};
        ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0) << name;
    };
    struct Case {
        const char* name;
        int secondsOld;
        bool removed;
    };
    const Case cases[] = {
        {".PPROPS.abcdefghij27.new", 120, true},
        {".PPROPS.zzzzzzzzzzzz.new", 61, true},
        {".PPROPS.abcdefghij27.new.x", 120, false},  // not a name the program gives
        {".PPROPS.abcdefghij18.new", 120, false},    // 1 and 8 are not among its letters
        {".PPROPS.abcdefghij2.new", 120, false},     // one letter short
        {".LAMINATE.abcdefghij27.new", 120, false},  // another file's: gone when it is replaced
        {".PPROPS.mnopqrstuvwx.new", 5, false},      // may be a run going on now
    };
    for (const Case& c : cases) {
        writeFile(c.name, "LEFT BEHIND\r\n");
        age(c.name, c.secondsOld);
    }
    fs::create_directory(".PPROPS.directoryab2.new");  // the right shape, but no file of ours
    save("PPROPS", "NEW\r\n");
    EXPECT_EQ(contentOf("PPROPS"), "NEW\r\n");
    const std::set<std::string> left = entries();
    for (const Case& c : cases) {
        EXPECT_EQ(left.count(c.name), c.removed ? 0u : 1u) << c.name;
    }
    EXPECT_EQ(left.count(".PPROPS.directoryab2.new"), 1u);
}

TEST_P(SaveTest, NewFileGetsTheModeOfAPlainCreate)
{
    struct Case {
        mode_t mask;
        mode_t mode;
    };
    const Case cases[] = {{022, 0644}, {027, 0640}, {002, 0664}, {0, 0666}, {077, 0600}};
    for (const Case& c : cases) {
        SCOPED_TRACE("umask " + std::to_string(c.mask));
        fs::remove("PPROPS");
        ::umask(c.mask);
        save("PPROPS", "1\r\n");
        struct stat info {};
        ASSERT_EQ(::stat("PPROPS", &info), 0);
        EXPECT_EQ(info.st_mode & 07777, c.mode);
    }
}

TEST_P(SaveTest, AFileThatCannotBeCreatedGivesTheSystemsReason)
{
    writeFile("blocker", "");
    EXPECT_EQ(problemSaving("blocker/PLOADS", "1\r\n"), "Not a directory");
    EXPECT_EQ(problemSaving("missing/PLOADS", "1\r\n"), "No such file or directory");
    EXPECT_EQ(entries(), std::set<std::string>{"blocker"});
}

TEST_P(SaveTest, AFailedSaveLeavesNoTemporaryFile)
{
    // A directory where the report should go: it cannot be replaced by a file.
    fs::create_directory("answer.txt");
    EXPECT_EQ(problemSaving("answer.txt", "REPORT\r\n"), "Is a directory");
    EXPECT_TRUE(fs::is_directory("answer.txt"));
    EXPECT_EQ(entries(), std::set<std::string>{"answer.txt"});
}

// The run ends with one line that names the file and gives the reason.
TEST_F(ReplacementFileTest, AFileThatCannotBeSavedEndsTheRunNamingIt)
{
    fs::create_directory("answer.txt");
    EXPECT_EQ(runEndedBy([] {
                  ReplacementFile file("answer.txt");
                  file.write("REPORT\r\n");
                  file.commit();
              }),
              "answer.txt: Is a directory");
}

// A file with two names stays one file: both names give the new content.
TEST_P(SaveTest, AHardLinkedFileStaysOneFile)
{
    fs::create_directory("other");
    writeFile("PPROPS", "OLD\r\n");
    fs::create_hard_link("PPROPS", "other/PPROPS.link");
    save("PPROPS", "NEW\r\n");
    EXPECT_EQ(contentOf("other/PPROPS.link"), "NEW\r\n");
    EXPECT_TRUE(fs::equivalent("PPROPS", "other/PPROPS.link"));
    EXPECT_EQ(fs::hard_link_count("PPROPS"), 2u);
    EXPECT_EQ(entries(), (std::set<std::string>{"PPROPS", "other"}));
    EXPECT_EQ(fs::directory_iterator("other")->path().filename(), "PPROPS.link");
}

// The locks that keep runs at the same time apart, held here by the test as
// another run would hold them: a save in place waits while a run reads the
// file (a shared lock), and a read waits while a run writes it in place (an
// exclusive one); each goes on, whole, once the other lets go. A save that
// renames a new file into place waits for nobody: the reader keeps the old
// file.
TEST_P(SaveTest, SavesInPlaceAndReadsWaitForEachOthersLocks)
{
    struct Case {
        const char* name;
        bool hardLinked;  // written in place
        bool saving;      // the call that meets the lock: a save, or a read
        int held;         // the lock the other run holds
        bool waits;
    };
    const Case cases[] = {
        {"a save in place meets a reader", true, true, LOCK_SH, true},
        {"a read meets a save in place", true, false, LOCK_EX, true},
        {"a rename meets a reader", false, true, LOCK_SH, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile("PPROPS", "OLD\r\n");
        if (c.hardLinked) {
            fs::create_hard_link("PPROPS", "PPROPS.link");
        }
        const int other = ::open("PPROPS", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(other, 0);
        ASSERT_EQ(::flock(other, c.held), 0);
        std::atomic<bool> done{false};
        std::string read;
        std::thread call([&] {
            if (c.saving) {
                save("PPROPS", "NEW\r\n");
            } else {
                read = sys::readDataFile("PPROPS", 100).content;
            }
            done = true;
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(done.load(), !c.waits);
        ::close(other);  // the other run ends
        call.join();
        EXPECT_EQ(c.saving ? contentOf("PPROPS") : read, c.saving ? "NEW\r\n" : "OLD\r\n");
        fs::remove("PPROPS");
        fs::remove("PPROPS.link");
    }
}

// A symbolic link is followed to its file, which takes the new content in its
// own directory; the link stays as it was, and nothing else appears in
// either directory.
TEST_P(SaveTest, ALinkLeadsToTheFileSaved)
{
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // name, what it holds
    };
    const std::string here = fs::current_path().string();
    const Case cases[] = {
        {"relative", {{"answer.txt", "lib/report.txt"}}},
        {"absolute", {{"answer.txt", here + "/lib/report.txt"}}},
        {"up and down", {{"answer.txt", "../" + fs::current_path().filename().string() +
                                            "/lib/report.txt"}}},
        {"a chain of two, the second relative to its own directory",
         {{"answer.txt", "lib/latest"}, {"lib/latest", "report.txt"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directory("lib");
        writeFile("lib/report.txt", "OLD\r\n");
        for (const auto& [name, to] : c.links) {
            fs::create_symlink(to, name);
        }
        save("answer.txt", "NEW\r\n");
        EXPECT_EQ(contentOf("lib/report.txt"), "NEW\r\n");
        for (const auto& [name, to] : c.links) {
            EXPECT_EQ(fs::read_symlink(name), to);
        }
        std::set<std::string> inLib;
        for (const fs::directory_entry& e : fs::directory_iterator("lib")) {
            inLib.insert(e.path().filename().string());
        }
        EXPECT_EQ(inLib, (c.links.size() == 2 ? std::set<std::string>{"latest", "report.txt"}
                                              : std::set<std::string>{"report.txt"}));
        EXPECT_EQ(entries(), (std::set<std::string>{"answer.txt", "lib"}));
        fs::remove_all("lib");
        fs::remove("answer.txt");
    }
}

// A POSIX ACL as the system stores it in the attribute system.posix_acl_access
// (version 2, then tag, permissions and id per entry); `others` is the
// entry's id for named users and groups.
std::string aclValue(std::initializer_list<std::array<std::uint32_t, 3>> entries)
{
    std::string value;
    const auto put = [&value](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) value += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    put(2, 4);
    for (const auto& [tag, perm, id] : entries) {
        put(tag, 2);
        put(perm, 2);
        put(id, 4);
    }
    return value;
}
// The tags of ACL entries.
constexpr std::uint32_t kOwner = 0x01, kUser = 0x02, kGroupOwner = 0x04, kMask = 0x10,
                        kOther = 0x20, kAnyId = 0xffffffff;

std::optional<std::string> attribute(const char* file, const char* name)
{
    std::string value(4096, '\0');
    const ssize_t n = ::getxattr(file, name, value.data(), value.size());
    if (n < 0) {
        return std::nullopt;
    }
    value.resize(static_cast<std::size_t>(n));
    return value;
}

// Extended attributes (an ACL among them) stay what they were, and the file
// gains none: not even the ACL that its directory gives to new files.
TEST_P(SaveTest, ExtendedAttributesAndTheAclAreKept)
{
    // user::rw-, user:4242:rw-, group::r--, mask::rw-, other::---
    const std::string acl = aclValue({{kOwner, 6, kAnyId},
                                      {kUser, 6, 4242},
                                      {kGroupOwner, 4, kAnyId},
                                      {kMask, 6, kAnyId},
                                      {kOther, 0, kAnyId}});
    writeFile("PPROPS", "OLD\r\n");
    writeFile("PLOADS", "OLD\r\n");
    if (::setxattr("PPROPS", "system.posix_acl_access", acl.data(), acl.size(), 0) != 0 ||
        ::setxattr("PPROPS", "user.note", "kept", 4, 0) != 0) {
        GTEST_SKIP() << "this file system takes no ACL or user attribute";
    }
    // Files made in the directory get user:4343:r-- from its default ACL.
    const std::string inherited = aclValue({{kOwner, 6, kAnyId},
                                            {kUser, 4, 4343},
                                            {kGroupOwner, 4, kAnyId},
                                            {kMask, 6, kAnyId},
                                            {kOther, 4, kAnyId}});
    ASSERT_EQ(::setxattr(".", "system.posix_acl_default", inherited.data(), inherited.size(), 0),
              0);
    struct stat before {};
    ASSERT_EQ(::stat("PPROPS", &before), 0);
    save("PPROPS", "NEW\r\n");
    save("PLOADS", "NEW\r\n");
    EXPECT_EQ(contentOf("PPROPS"), "NEW\r\n");
    EXPECT_EQ(attribute("PPROPS", "system.posix_acl_access"), acl);
    EXPECT_EQ(attribute("PPROPS", "user.note"), "kept");
    struct stat after {};
    ASSERT_EQ(::stat("PPROPS", &after), 0);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(attribute("PLOADS", "system.posix_acl_access"), std::nullopt);
    EXPECT_EQ(entries(), (std::set<std::string>{"PLOADS", "PPROPS"}));
}

// Runs `action` in a child process as a user and group that no one has, in
// the test's directory (given to that user); its text comes back. nullopt
// when this process may not change its user.
std::optional<std::string> asAnotherUser(const std::string& dir,
                                         const std::function<std::string()>& action)
{
    constexpr uid_t kNobodyKnown = 47123;
    if (::geteuid() != 0 || ::getpwuid(kNobodyKnown) != nullptr) {
        return std::nullopt;
    }
    if (::chown(dir.c_str(), kNobodyKnown, kNobodyKnown) != 0) {
        return std::nullopt;
    }
    int pipe[2];
    if (::pipe(pipe) != 0) {
        return std::nullopt;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(pipe[0]);
        std::string said = "could not become another user";
        if (::setgroups(0, nullptr) == 0 && ::setresgid(kNobodyKnown, kNobodyKnown, kNobodyKnown) == 0 &&
            ::setresuid(kNobodyKnown, kNobodyKnown, kNobodyKnown) == 0) {
            said = action();
        }
        (void)!::write(pipe[1], said.data(), said.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string said;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(pipe[0], buffer, sizeof buffer)) > 0) {
        said.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ::chown(dir.c_str(), 0, 0);
    return said;
}

// A file whose bits forbid its owner to write it is refused, as an overwrite
// is, and kept; a file that its owner may write in a directory the owner may
// not write is saved (in place), and no temporary file is left.
TEST_P(SaveTest, AsAnOrdinaryUserTheFilesOwnPermissionDecides)
{
    struct Case {
        const char* name;
        mode_t fileMode;
        mode_t dirMode;
        std::string result;  // what the save says: "saved", or the system's reason
        std::string content;
    };
    const Case cases[] = {
        {"a file of mode 0444", 0444, 0700, "Permission denied", "OLD\r\n"},
        {"a file of mode 0000", 0000, 0700, "Permission denied", "OLD\r\n"},
        {"a file of mode 0644 in a directory of mode 0555", 0644, 0555, "saved", "NEW\r\n"},
        {"a file of mode 0444 in a directory of mode 0555", 0444, 0555, "Permission denied",
         "OLD\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const sys::Temporaries temporaries = GetParam();
        const std::optional<std::string> said = asAnotherUser(dir_, [&c, temporaries] {
            writeFile("PPROPS", "OLD\r\n");
            ::chmod("PPROPS", c.fileMode);
            ::chmod(".", c.dirMode);
            const sys::SaveResult result = sys::saveFile("PPROPS", "NEW\r\n", temporaries);
            ::chmod(".", 0700);
            ::chmod("PPROPS", 0600);
            return result.problem ? sys::errorText(result.problem.error) : std::string("saved");
        });
        if (!said) {
            GTEST_SKIP() << "only root can try a save as another user";
        }
        EXPECT_EQ(*said, c.result);
        EXPECT_EQ(contentOf("PPROPS"), c.content);
        EXPECT_EQ(entries(), std::set<std::string>{"PPROPS"});
        fs::remove("PPROPS");
    }
}

INSTANTIATE_TEST_SUITE_P(TemporaryFiles, SaveTest,
                         ::testing::Values(sys::Temporaries::Unnamed, sys::Temporaries::Named),
                         [](const ::testing::TestParamInfo<sys::Temporaries>& info) {
                             return info.param == sys::Temporaries::Unnamed ? "Unnamed" : "Named";
                         });

}  // namespace
}  // namespace keldrim
