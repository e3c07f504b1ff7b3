// The data files and the report file in the working directory.
//
// A file is read whole when it is opened, and written whole when it is
// committed, through the system seam (system/disk.h), which says how a file
// is read and saved; here its problems become the message that ends the run.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

#include "text/free_form.h"
#include "text/layout.h"
#include "text/line_sink.h"
#include "text/run_ended.h"

namespace keldrim {

// No data file the program writes comes near this; a larger one is refused
// without being read.
inline constexpr std::size_t kMaxDataFileBytes = 1 << 20;

// The lines of a data file, read whole when it is opened.
class DataFileReader : public LineSource {
public:
    explicit DataFileReader(std::string name);

    std::optional<std::string> nextLine() override;

    ReadOutcome readGuarded(std::initializer_list<ReadTarget> targets);
    // Plain read: a missing or unreadable value ends the run, with a message
    // naming the file and what was being read.
    void read(std::initializer_list<ReadTarget> targets, ReadFor what);
    ReadOutcome readLetterGuarded(char& letter);

private:
    std::string name_;
    std::string content_;
    std::size_t pos_ = 0;
};

// A file being written anew. Nothing touches the disk until commit(); a
// writer dropped without commit leaves the old file as it was.
class ReplacementFile : public LineSink {
public:
    explicit ReplacementFile(std::string name);
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    void write(std::string_view lines) override;
    // The content written so far.
    std::string_view content() const { return pending_; }

    // Puts the new file in place of the old one, durably; ends the run
    // (RunEnded naming the file) when it cannot, with the old file untouched
    // and no temporary file left.
    void commit();

private:
    std::string name_;
    std::string pending_;
};

}  // namespace keldrim
