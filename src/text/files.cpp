#include "text/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "text/run_ended.h"

namespace keldrim {

namespace {

std::string reason(int error)
{
    return std::strerror(error);
}

}  // namespace

DataFileReader::DataFileReader(std::string name) : name_(std::move(name))
{
    const int fd = ::open(name_.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        throw RunEnded(name_ + ": " + reason(errno));
    }
    char buffer[8192];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            throw RunEnded(name_ + ": " + reason(error));
        }
        if (n == 0) {
            break;
        }
        content_.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
}

std::optional<std::string> DataFileReader::nextLine()
{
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
    return readFreeForm(*this, std::span<const ReadTarget>(targets.begin(), targets.size()));
}

void DataFileReader::read(std::initializer_list<ReadTarget> targets)
{
    const ReadOutcome outcome = readGuarded(targets);
    if (outcome == ReadOutcome::EndOfInput) {
        throw RunEnded(name_ + ": the file ends before its last record");
    }
    if (outcome == ReadOutcome::Error) {
        throw RunEnded(name_ + ": a value in the file cannot be read");
    }
}

ReadOutcome DataFileReader::readLetterGuarded(char& letter)
{
    return readLetter(*this, letter);
}

ReplacementFile::ReplacementFile(std::string name)
    : name_(std::move(name)), tempName_("." + name_ + "." + std::to_string(::getpid()) + ".new")
{
    // A plain create: the new file gets 0666 less the umask, like the one it replaces.
    fd_ = ::open(tempName_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0) {
        throw RunEnded(name_ + ": " + reason(errno));
    }
}

ReplacementFile::~ReplacementFile()
{
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(tempName_.c_str());
    }
}

void ReplacementFile::write(std::string_view lines)
{
    pending_.append(lines);
}

void ReplacementFile::fail(int error)
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    ::unlink(tempName_.c_str());
    throw RunEnded(name_ + ": " + reason(error));
}

void ReplacementFile::commit()
{
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::write(fd_, pending_.data() + done, pending_.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    const int closed = ::close(fd_);
    fd_ = -1;
    if (closed != 0) {
        fail(errno);
    }
    if (::rename(tempName_.c_str(), name_.c_str()) != 0) {
        fail(errno);
    }
}

}  // namespace keldrim
