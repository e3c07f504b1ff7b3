// The data files and the report file in the working directory.
//
// A file is opened, used and closed inside one operation. Reading a file that
// does not exist creates it empty, so that the read meets its end at once.
// Writing replaces a file whole: the new content goes to a temporary file in
// the same directory, which is then renamed over the old one, so a run that
// dies while writing never leaves a half-written file behind.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "text/free_form.h"
#include "text/layout.h"

namespace keldrim {

// The lines of a data file, read whole when it is opened.
class DataFileReader : public LineSource {
public:
    explicit DataFileReader(std::string name);

    std::optional<std::string> nextLine() override;

    ReadOutcome readGuarded(std::initializer_list<ReadTarget> targets);
    // Plain read: a missing or unreadable value ends the run.
    void read(std::initializer_list<ReadTarget> targets);
    ReadOutcome readLetterGuarded(char& letter);

private:
    std::string name_;
    std::string content_;
    std::size_t pos_ = 0;
};

// A file being written anew. Nothing replaces the old file until commit();
// a writer dropped without commit leaves the old file as it was.
class ReplacementFile {
public:
    explicit ReplacementFile(std::string name);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Makes room for about `bytes` of content at once, so that a long file
    // is not copied again each time its buffer fills.
    void reserve(std::size_t bytes) { pending_.reserve(bytes); }
    void write(std::string_view lines);
    void print(const RecordLayout& layout, std::initializer_list<FieldValue> values = {})
    {
        write(layout.format(values));
    }
    void printFree(std::initializer_list<FreeItem> items) { write(formatFreeForm(items)); }

    // Writes out everything and puts the new file in place of the old one.
    void commit();

private:
    [[noreturn]] void fail(int error);

    std::string name_;
    std::string tempName_;
    int fd_ = -1;
    std::string pending_;
};

}  // namespace keldrim
