// The data files and the report on the disk: reading a data file whole, and
// saving a file as an overwrite of its name would leave it. The text layer
// above words the messages ("keldrim: NAME: reason"); everything here speaks
// in error numbers (their text from errorText) and facts.
//
// Each system has its own implementation of these three calls
// (posix_disk.cpp on a POSIX system).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace keldrim::sys {

// Why a file could not be used: the system's error number, or, for a name
// that is no file the program can use at all, what it is instead ("a
// directory", "a FIFO", "larger than 1048576 bytes (2147483648)").
struct FileProblem {
    int error = 0;
    std::string kind;

    explicit operator bool() const { return error != 0 || !kind.empty(); }
};

// A data file read whole.
struct DataFileContent {
    std::string content;
    FileProblem problem;  // when set, `content` holds nothing
    // Complete copies of new content that an interrupted save of this file
    // left beside it (names in the file's directory): each is for the user
    // to look at; nothing is taken from them. A copy that a live run is
    // still making (it holds a lock on it) is none of these.
    std::vector<std::string> leftCopies;
    // Where a save of the file was stopped with its name gone and its old
    // content under a backup name beside it (Windows), the backup that was
    // put back under the file's name before it was read.
    std::string restored;
};

// Reads the data file `name` whole. A file that does not exist is created
// empty and reads as empty; a name that is a link to nothing reads as empty
// and creates nothing. A name that is not a regular file, or a file larger
// than `limit` bytes, is refused without being read whole. The file is read
// under a shared lock (where the system has locks): a save that writes it in
// place holds an exclusive one, so that it is never read half-written.
DataFileContent readDataFile(const std::string& name, std::size_t limit);

// How saveFile makes its temporary files. Where the system offers files
// without a name until they are complete, they are used; a test asks for the
// named temporary files that other systems get.
enum class Temporaries { Unnamed, Named };

struct SaveResult {
    // Unset when the file is saved and on disk.
    FileProblem problem;
    // With a problem: the new content is in the file all the same; what
    // failed was its confirmation on disk (the flush of its directory).
    bool saved = false;
    // With a problem met while the file was being written in place: the file
    // may hold part of its new content; the whole new content is kept in this
    // copy (a name in its directory), which stays for the user.
    std::string keptCopy;
    // Complete copies of new content left by an interrupted save of this
    // file, which this save found and removed (names in its directory).
    std::vector<std::string> removedCopies;
    // Copies (its own, or those of an interrupted save) that this save could
    // not remove, each with the system's error number.
    struct Unremoved {
        std::string name;
        int error = 0;
    };
    std::vector<Unremoved> unremovedCopies;
    // As DataFileContent::restored, found before this save began.
    std::string restored;
};

// Saves `content` as the whole content of `name`, as an overwrite of that
// name would leave it, and all-or-nothing wherever that keeps the file what
// it is:
// - it fails where an overwrite would fail, with the same error, and then
//   leaves the file and its directory as they were (no temporary file);
// - a symbolic link is followed to its file (where the system would follow
//   it for an ordinary open), which is then saved in its own directory;
// - where a new file renamed over the old one keeps the file's identity (one
//   link; owner, group, permission bits and extended attributes, ACLs
//   included, all given to it), the content goes to a temporary file in the
//   same directory, which is flushed to disk and renamed over the file, and
//   the directory is flushed: a kill leaves the old or the new file;
// - otherwise the file is written in place, under an exclusive lock on it
//   (where the system has locks) held from the first change to the flush,
//   so that saves of it by runs at the same time each leave some run's whole
//   content and no reader sees it half-written; before that, a complete copy
//   of the new content is on disk under a temporary name in its directory
//   (where one can be made and removed again), with no more permission than
//   the file and a lock held on it while this run lives; the copy goes once
//   the file's new content is on disk (should the writing of the file itself
//   fail, the copy stays and is named in the result);
// - a character device (/dev/null) is written as the shell's `>` writes it;
// - a new file gets what a plain create gives.
// Temporary files that killed runs left beside the file are removed: the
// complete copies that no live run holds, and the new files last written a
// minute ago or more (a live run is past them by then).
SaveResult saveFile(const std::string& name, std::string_view content,
                    Temporaries temporaries = Temporaries::Unnamed);

}  // namespace keldrim::sys
