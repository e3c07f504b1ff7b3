// The Windows side of the system seam, run under Wine by make test-windows
// (GoogleTest is not built for Windows here: each check prints its failure,
// and the status says whether any failed). It runs in an empty working
// directory of its own.
//
// What is expected comes from how Windows defines an overwrite: a read-only
// file or one held open without write sharing cannot be opened for writing
// (ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION), and then nothing may change.

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "system/disk.h"
#include "system/system.h"

namespace {

using keldrim::sys::saveFile;

int failures = 0;

void check(bool ok, const std::string& what)
{
    if (!ok) {
        ++failures;
        std::printf("FAILED: %s\n", what.c_str());
    }
}

std::string contentOf(const char* name)
{
    const keldrim::sys::DataFileContent file = keldrim::sys::readDataFile(name, 1 << 20);
    return file.content;
}

void put(const char* name, const std::string& content)
{
    const HANDLE file = ::CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    ::WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    ::CloseHandle(file);
}

// The names in the working directory, "." and ".." left out, in order.
std::vector<std::string> namesHere()
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA entry;
    const HANDLE search = ::FindFirstFileA("*", &entry);
    if (search == INVALID_HANDLE_VALUE) {
        return names;
    }
    do {
        const std::string name = entry.cFileName;
        if (name != "." && name != "..") {
            names.push_back(name);
        }
    } while (::FindNextFileA(search, &entry));
    ::FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

void removeEverything()
{
    for (const std::string& name : namesHere()) {
        ::SetFileAttributesA(name.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!::DeleteFileA(name.c_str())) {
            ::RemoveDirectoryA(name.c_str());
        }
    }
}

// ---------------------------------------------------------------- saving

struct SaveCase {
    const char* label;
    // Makes what is there before the save; returns what must undo it after
    // (a handle to close), or nothing.
    std::function<HANDLE()> before;
    int error;                  // the save's error, or 0
    const char* contentAfter;   // what answer.txt holds after the save
    DWORD attributesAfter;      // attributes it has after, among others (0: not checked)
};

const char* const kOld = "old content\r\n";
const char* const kNew = "new content\r\n\x1a after a Ctrl-Z\r\n";

void saveCases()
{
    const SaveCase cases[] = {
        {"a missing file is created",
         [] { return INVALID_HANDLE_VALUE; }, 0, kNew, 0},
        {"an existing file is replaced and keeps its attributes",
         [] {
             put("answer.txt", kOld);
             ::SetFileAttributesA("answer.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE);
             return INVALID_HANDLE_VALUE;
         },
         0, kNew, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
        {"a read-only file is refused and kept",
         [] {
             put("answer.txt", kOld);
             ::SetFileAttributesA("answer.txt", FILE_ATTRIBUTE_READONLY);
             return INVALID_HANDLE_VALUE;
         },
         ERROR_ACCESS_DENIED, kOld, FILE_ATTRIBUTE_READONLY},
        {"a file held open without write sharing is refused and kept",
         [] {
             put("answer.txt", kOld);
             return ::CreateFileA("answer.txt", GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
         },
         ERROR_SHARING_VIOLATION, kOld, 0},
        {"a directory of that name is refused and kept",
         [] {
             ::CreateDirectoryA("answer.txt", nullptr);
             return INVALID_HANDLE_VALUE;
         },
         ERROR_ACCESS_DENIED, nullptr, FILE_ATTRIBUTE_DIRECTORY},
    };
    for (const SaveCase& c : cases) {
        const std::string label = c.label;
        const HANDLE held = c.before();
        const keldrim::sys::SaveResult result = saveFile("answer.txt", kNew);
        if (held != INVALID_HANDLE_VALUE) {
            ::CloseHandle(held);
        }
        check(result.problem.error == c.error,
              label + ": error " + std::to_string(result.problem.error) + ", expected " +
                  std::to_string(c.error));
        check(result.problem.kind.empty(), label + ": no kind of file named");
        if (c.contentAfter != nullptr) {
            check(contentOf("answer.txt") == c.contentAfter, label + ": content after the save");
        }
        if (c.attributesAfter != 0) {
            check((::GetFileAttributesA("answer.txt") & c.attributesAfter) == c.attributesAfter,
                  label + ": attributes " + std::to_string(::GetFileAttributesA("answer.txt")));
        }
        check(namesHere() == std::vector<std::string>{"answer.txt"},
              label + ": nothing but the file is left");
        removeEverything();
    }
}

// A temporary left by a run that ended during a save goes at the next save
// of that file once it is a minute old; a younger one, one of another file
// and a name the program never gives stay.
void staleTemporaries()
{
    const char* const stale = ".answer.txt.abcdefghijkl.new";
    const char* const young = ".answer.txt.mnopqrstuvwx.new";
    const char* const otherFile = ".PPROPS.abcdefghijkl.new";
    const char* const notOurs = ".answer.txt.not-a-random.new";
    for (const char* name : {stale, young, otherFile, notOurs}) {
        put(name, "left by a run that ended");
    }
    for (const char* name : {stale, otherFile, notOurs}) {
        const HANDLE file = ::CreateFileA(name, FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        FILETIME now;
        ::GetSystemTimeAsFileTime(&now);
        ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
        time.QuadPart -= 61ull * 10000000ull;  // 61 s earlier, in 100 ns
        const FILETIME old{time.LowPart, time.HighPart};
        ::SetFileTime(file, nullptr, nullptr, &old);
        ::CloseHandle(file);
    }
    check(!saveFile("answer.txt", kNew).problem, "stale temporaries: the save succeeds");
    const std::vector<std::string> left = namesHere();
    const auto has = [&](const char* name) {
        for (const std::string& n : left) {
            if (n == name) {
                return true;
            }
        }
        return false;
    };
    check(!has(stale), "a stale temporary of the file goes");
    check(has(young), "a temporary younger than a minute stays");
    check(has(otherFile), "a temporary of another file stays");
    check(has(notOurs), "a name the program does not give stays");
    removeEverything();
}

// Sets when a file was last written, `seconds` ago.
void age(const char* name, unsigned seconds)
{
    const HANDLE file = ::CreateFileA(name, FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= seconds * 10000000ull;  // in 100 ns
    const FILETIME then{time.LowPart, time.HighPart};
    ::SetFileTime(file, nullptr, nullptr, &then);
    ::CloseHandle(file);
}

// A run killed inside ReplaceFileW can leave what it leaves there: the
// file's name gone, the old content under the backup name alone, the new
// content whole in the temporary. The next run that reads the file, and the
// next that saves it, first put the backup back under the name and say so;
// nothing removes the backup while it is the file's only content, even when
// it is more than a minute old.
void stoppedReplacement()
{
    const char* const backup = ".answer.txt.abcdefghijkl.old";
    const char* const newFile = ".answer.txt.mnopqrstuvwx.new";
    for (const bool reading : {true, false}) {
        const std::string label = reading ? "a stopped replacement, then a read: "
                                          : "a stopped replacement, then a save: ";
        put(backup, kOld);
        put(newFile, kNew);
        age(backup, 120);
        if (reading) {
            const keldrim::sys::DataFileContent file =
                keldrim::sys::readDataFile("answer.txt", 1 << 20);
            check(!file.problem, label + "read");
            check(file.content == kOld, label + "the old content is read");
            check(file.restored == backup, label + "the backup is named: " + file.restored);
            check(namesHere() == std::vector<std::string>{newFile, "answer.txt"},
                  label + "the backup is the file again");
        }
        const keldrim::sys::SaveResult saved = saveFile("answer.txt", kNew);
        check(!saved.problem, label + "saved");
        check(saved.restored == (reading ? "" : backup),
              label + "the save names what it put back: " + saved.restored);
        check(contentOf("answer.txt") == kNew, label + "the new content is saved");
        removeEverything();
    }
    // Only a backup, more than a minute old, and no file: never removed.
    put(backup, kOld);
    age(backup, 120);
    put("PPROPS", kOld);
    check(!saveFile("PPROPS", kNew).problem, "a save of another file succeeds");
    check(namesHere() == std::vector<std::string>{backup, "PPROPS"},
          "a backup that is a file's only content stays");
    removeEverything();
}

// A file that a run is reading is replaced once the read is over: the save
// waits for the reader rather than fail.
void replacedAfterARead()
{
    put("answer.txt", kOld);
    const HANDLE reader = ::CreateFileA("answer.txt", GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE closer = ::CreateThread(
        nullptr, 0,
        [](void* handle) -> DWORD {
            ::Sleep(200);
            ::CloseHandle(static_cast<HANDLE>(handle));
            return 0;
        },
        reader, 0, nullptr);
    const keldrim::sys::SaveResult saved = saveFile("answer.txt", kNew);
    ::WaitForSingleObject(closer, INFINITE);
    ::CloseHandle(closer);
    check(!saved.problem, "a save meeting a reader: error " + std::to_string(saved.problem.error));
    check(contentOf("answer.txt") == kNew, "a save meeting a reader: the new content");
    check(namesHere() == std::vector<std::string>{"answer.txt"},
          "a save meeting a reader: nothing else is left");
    removeEverything();
}

// ---------------------------------------------------------------- reading

void reading()
{
    {
        const keldrim::sys::DataFileContent file = keldrim::sys::readDataFile("PPROPS", 100);
        check(!file.problem && file.content.empty(), "a missing data file reads as empty");
        check(namesHere() == std::vector<std::string>{"PPROPS"}, "a missing data file is created");
    }
    {
        put("PPROPS", "1\r\n\x1a\r\n2\r\n");
        const keldrim::sys::DataFileContent file = keldrim::sys::readDataFile("PPROPS", 100);
        check(file.content == "1\r\n\x1a\r\n2\r\n", "a data file is read byte for byte");
    }
    {
        put("PPROPS", std::string(101, 'x'));
        const keldrim::sys::DataFileContent file = keldrim::sys::readDataFile("PPROPS", 100);
        check(file.problem.kind == "larger than 100 bytes (101)" && file.content.empty(),
              "a data file above the limit is refused: " + file.problem.kind);
    }
    removeEverything();
    {
        ::CreateDirectoryA("LAMINATE", nullptr);
        const keldrim::sys::DataFileContent file = keldrim::sys::readDataFile("LAMINATE", 100);
        check(file.problem.kind == "a directory", "a directory is refused: " + file.problem.kind);
    }
    removeEverything();
}

// ---------------------------------------------------------------- console

// Standard input and output carry the program's bytes unchanged: CR LF stays
// CR LF, and a Ctrl-Z is an ordinary byte, not the end of the input.
void consoleBytes()
{
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ::CreatePipe(&readEnd, &writeEnd, nullptr, 0);
    const int in = ::_open_osfhandle(reinterpret_cast<intptr_t>(readEnd), _O_RDONLY);
    const int out = ::_open_osfhandle(reinterpret_cast<intptr_t>(writeEnd), _O_WRONLY);
    const std::string sent = "Y\r\n\x1a\r\n1.5\n";
    check(keldrim::sys::writeAll(out, sent) == 0, "the text is written");
    ::_close(out);
    std::string got;
    char buffer[4];
    while (true) {
        const keldrim::sys::ReadResult r = keldrim::sys::readSome(in, buffer, sizeof buffer);
        check(r.error == 0, "the pipe is read without an error");
        if (r.bytes == 0 || r.error != 0) {
            break;
        }
        got.append(buffer, r.bytes);
    }
    ::_close(in);
    check(got == sent, "the bytes read are the bytes written, then the end of the input");
}

void errorTexts()
{
    for (const int error : {ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION, ERROR_DISK_FULL}) {
        const std::string text = keldrim::sys::errorText(error);
        check(!text.empty() && text.find_first_of("\r\n") == std::string::npos &&
                  text.back() != '.' && text.back() != ' ',
              "error " + std::to_string(error) + " reads as one line: \"" + text + "\"");
    }
}

}  // namespace

int main()
{
    keldrim::sys::prepareProcess();
    saveCases();
    staleTemporaries();
    stoppedReplacement();
    replacedAfterARead();
    reading();
    consoleBytes();
    errorTexts();
    std::printf("%s\n", failures == 0 ? "all passed" : "some failed");
    return failures == 0 ? 0 : 1;
}
