#include "text/console.h"

#include <string>
#include <utility>


#include "text/run_ended.h"
#include "system/system.h"

namespace keldrim {

namespace {

constexpr std::string_view kPausePrompt = "   PRESS ENTER TO CONTINUE";

}  // namespace

std::optional<std::string> Console::DescriptorKeyboard::nextLine()
{
    constexpr std::size_t kChunk = 4096;
    std::size_t searched = pos_;
    while (true) {
        const std::size_t end = buffer_.find('\n', searched);
        if (end != std::string::npos) {
            std::string line = buffer_.substr(pos_, end - pos_);
            pos_ = end + 1;
            return withoutCarriageReturn(std::move(line));
        }
        if (ended_) {
            // A last line without a line end is still a line.
            if (pos_ == buffer_.size()) {
                return std::nullopt;
            }
            std::string line = buffer_.substr(pos_);
            pos_ = buffer_.size();
            return withoutCarriageReturn(std::move(line));
        }
        // Keep only what is not handed out yet, then read more after it.
        buffer_.erase(0, pos_);
        pos_ = 0;
        searched = buffer_.size();
        const std::size_t size = buffer_.size();
        buffer_.resize(size + kChunk);
        const sys::ReadResult got = sys::readSome(input_, buffer_.data() + size, kChunk);
        buffer_.resize(size + got.bytes);
        if (got.error != 0) {
            throw RunEnded(withSystemReason("standard input could not be read", got.error));
        }
        ended_ = got.bytes == 0;
    }
}

Console::Console(int input, int output) : keyboard_(input), output_(output), source_(keyboard_) {}

int Console::writePending()
{
    const int error = sys::writeAll(output_, pending_);
    pending_.clear();
    outputBroken_ = outputBroken_ || error != 0;
    return error;
}

void Console::outputFailed(int error)
{
    throw RunEnded(withSystemReason("standard output could not be written", error));
}

void Console::write(std::string_view lines)
{
    if (!streams_) {
        // Gathered up to a page and written out when that is full; a longer
        // text goes out at once, after what is gathered.
        constexpr std::size_t kBuffer = 4096;
        if (lines.size() >= kBuffer) {
            int error = writePending();
            if (error == 0) {
                error = sys::writeAll(output_, lines);
                outputBroken_ = outputBroken_ || error != 0;
            }
            if (error != 0) {
                outputFailed(error);
            }
            return;
        }
        if (pending_.capacity() < kBuffer) {
            pending_.reserve(kBuffer);
        }
        pending_.append(lines);
        if (pending_.size() >= kBuffer) {
            if (const int error = writePending()) {
                outputFailed(error);
            }
        }
        return;
    }
    int error = 0;
    if (!streams_->write(lines, error)) {
        outputFailed(error);
    }
}

void Console::print(const RecordLayout& layout, std::initializer_list<FieldValue> values)
{
    lines_.clear();
    layout.appendTo(lines_, values);
    write(lines_);
}

void Console::printFree(std::initializer_list<FreeItem> items)
{
    write(formatFreeForm(items));
}

void Console::flush()
{
    if (!streams_) {
        if (const int error = writePending()) {
            outputFailed(error);
        }
        return;
    }
    int error = 0;
    if (!streams_->flush(error)) {
        outputFailed(error);
    }
}

void Console::flushAfterFailure() noexcept
{
    if (!streams_) {
        if (!outputBroken_) {
            (void)writePending();
        }
        return;
    }
    streams_->flushQuietly();
}

ReadOutcome Console::readGuarded(std::initializer_list<ReadTarget> targets)
{
    flush();
    return readFreeForm(source_, std::span<const ReadTarget>(targets.begin(), targets.size()));
}

void Console::read(std::initializer_list<ReadTarget> targets, ReadFor what)
{
    flush();
    ReadFailure failure;
    const ReadOutcome outcome = readFreeForm(
        source_, std::span<const ReadTarget>(targets.begin(), targets.size()), &failure);
    if (outcome == ReadOutcome::EndOfInput) {
        throw inputEnded(what);
    }
    if (outcome == ReadOutcome::Error) {
        throw unreadableAnswer(failure, what);
    }
}

char Console::readAnswer(ReadFor what)
{
    flush();
    char letter = ' ';
    if (readLetter(source_, letter) == ReadOutcome::EndOfInput) {
        throw inputEnded(what);
    }
    return letter;
}

void Console::pause()
{
    write(kPausePrompt);
    write(kLineEnd);
    flush();
    (void)source_.nextLine();
}

}  // namespace keldrim
