#include "text/files.h"

#include <string_view>
#include <utility>

#include "system/disk.h"
#include "system/system.h"

namespace keldrim {

namespace {

// A problem with a kind is worded from that kind; without one, the message is built from the
// system error number.
[[noreturn]] void failOn(const std::string& name, const sys::FileProblem& problem,
                         std::string_view unusable)
{
    if (!problem.kind.empty()) {
        throw RunEnded(name + " is " + problem.kind + ", not a data file the program " +
                       std::string(unusable));
    }
    throw RunEnded(withSystemReason(name, problem.error));
}

// A line on standard error that the run goes on after.
void tell(const std::string& name, const std::string& what)
{
    (void)sys::writeAll(2, "keldrim: " + name + ": " + what + "\n");
}

// The line for a file whose stopped save had left its old content under a
// backup name alone (Windows), put back before the file was used.
void tellRestored(const std::string& name, const std::string& backup)
{
    if (!backup.empty()) {
        tell(name, "a save of it was stopped with its name gone; its old content is back "
                   "under its name, from " + backup);
    }
}

}  // namespace

DataFileReader::DataFileReader(std::string name) : name_(std::move(name))
{
    sys::DataFileContent file = sys::readDataFile(name_, kMaxDataFileBytes);
    if (file.problem) {
        failOn(name_, file.problem, "can read");
    }
    tellRestored(name_, file.restored);
    content_ = std::move(file.content);
    for (const std::string& copy : file.leftCopies) {
        tell(name_, "a save of it was stopped; the content being saved is kept in " + copy);
    }
}

std::optional<std::string> DataFileReader::nextLine()
{
    // A line end at the very end of the file starts no further line: "a" and a line end give one
    // line, then nullopt.
    if (pos_ >= content_.size()) {
        return std::nullopt;
    }
    std::size_t end = content_.find('\n', pos_);
    std::string line;
    if (end == std::string::npos) {
        line = content_.substr(pos_);
        pos_ = content_.size();
    } else {
        line = content_.substr(pos_, end - pos_);
        pos_ = end + 1;
    }
    return withoutCarriageReturn(std::move(line));
}

ReadOutcome DataFileReader::readGuarded(std::initializer_list<ReadTarget> targets)
{
    // Nothing is thrown here for a bad value or the end of the file, and no failure details are
    // kept: the caller has to check the outcome.
    return readFreeForm(*this, std::span<const ReadTarget>(targets.begin(), targets.size()));
}

void DataFileReader::read(std::initializer_list<ReadTarget> targets, ReadFor what)
{
    ReadFailure failure;
    const ReadOutcome outcome = readFreeForm(
        *this, std::span<const ReadTarget>(targets.begin(), targets.size()), &failure);
    if (outcome == ReadOutcome::EndOfInput) {
        throw fileEnded(name_, what);
    }
    if (outcome == ReadOutcome::Error) {
        throw unreadableInFile(name_, failure, what);
    }
}

ReadOutcome DataFileReader::readLetterGuarded(char& letter)
{
    return readLetter(*this, letter);
}

ReplacementFile::ReplacementFile(std::string name) : name_(std::move(name)) {}

void ReplacementFile::write(std::string_view lines)
{
    pending_.append(lines);
}

void ReplacementFile::commit()
{
    const sys::SaveResult saved = sys::saveFile(name_, pending_);
    // These messages come before the checks below because each of those can throw, and the user
    // would then not hear of restored or removed copies.
    tellRestored(name_, saved.restored);
    for (const std::string& copy : saved.removedCopies) {
        tell(name_, "removed " + copy + ", kept by a save of it that was stopped");
    }
    for (const sys::SaveResult::Unremoved& copy : saved.unremovedCopies) {
        tell(name_, withSystemReason("could not remove the copy " + copy.name, copy.error));
    }
    // A set flag means written but unconfirmed, so it still ends the run; a full success leaves
    // this flag, keptCopy and problem all unset and falls through.
    if (saved.saved) {
        throw RunEnded(withSystemReason(name_ + ": saved, but not confirmed on disk",
                                        saved.problem.error));
    }
    if (!saved.keptCopy.empty()) {
        throw RunEnded(withSystemReason(
            name_ + ": not wholly saved (its new content is kept whole in " + saved.keptCopy + ")",
            saved.problem.error));
    }
    if (saved.problem) {
        failOn(name_, saved.problem, "can write");
    }
}

}  // namespace keldrim
