/*
 * Joins buffered output and buffered input on two file descriptors. Written text gathers in
 * pending_ and goes out when it reaches the buffer size, when a read is about to start or on an
 * explicit flush. A read flushes, stores what it asks for in asking_ and passes the console itself
 * to the parser as the source of its lines, which come from nextLine. A failed system read or
 * write throws RunEnded, and flushAfterFailure can still send waiting text afterwards if the
 * output has not failed.
 */
#include "text/console.h"

#include <utility>

#include "system/system.h"

namespace keldrim {

namespace {

constexpr std::string_view kPausePrompt = "   PRESS ENTER TO CONTINUE";

// The longest answer line kept: a longer one ends the run rather than fill
// the memory (an input that never ends its line, such as /dev/zero).
constexpr std::size_t kLongestAnswer = std::size_t{1} << 20;

// Output is gathered up to this size and then written out; a longer text
// goes out at once, after what is gathered.
constexpr std::size_t kOutputBuffer = 4096;

}  // namespace

Console::Console(int input, int output) : input_(input), output_(output) {}

std::optional<std::string> Console::nextLine()
{
    constexpr std::size_t kChunk = 4096;
    // Where the search for a line end resumes: after a chunk without one, only the newly read
    // bytes are scanned, not the whole line again.
    std::size_t searched = pos_;
    while (true) {
        const std::size_t end = buffer_.find('\n', searched);
        // A last line without a line end is still a line.
        if (end != std::string::npos || (ended_ && pos_ < buffer_.size())) {
            const std::size_t stop = end != std::string::npos ? end : buffer_.size();
            std::string line = buffer_.substr(pos_, stop - pos_);
            // An input of 7, a line end and 8 gives "7", then "8" with pos_ at the buffer's end,
            // so that the next call returns nullopt.
            pos_ = end != std::string::npos ? end + 1 : stop;
            return withoutCarriageReturn(std::move(line));
        }
        if (ended_) {
            return std::nullopt;
        }
        if (buffer_.size() - pos_ > kLongestAnswer) {
            throw answerTooLong(kLongestAnswer, asking_);
        }
        // Keep only what is not handed out yet, then read more after it.
        buffer_.erase(0, pos_);
        pos_ = 0;
        searched = buffer_.size();
        const std::size_t size = buffer_.size();
        buffer_.resize(size + kChunk);
        const sys::ReadResult got = sys::readSome(input_, buffer_.data() + size, kChunk);
        // Cuts off the part of the chunk that was not filled, or its zero bytes would be taken for
        // input.
        buffer_.resize(size + got.bytes);
        if (got.error != 0) {
            throw RunEnded(withSystemReason("standard input could not be read", got.error));
        }
        ended_ = got.bytes == 0;
    }
}

int Console::writePending()
{
    const int error = sys::writeAll(output_, pending_);
    // Cleared even after a failure, so that the same text is not tried twice; outputBroken_ stays
    // set once it is set.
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
    if (lines.size() >= kOutputBuffer) {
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
    if (pending_.capacity() < kOutputBuffer) {
        pending_.reserve(kOutputBuffer);
    }
    pending_.append(lines);
    if (pending_.size() >= kOutputBuffer) {
        flush();
    }
}

void Console::flush()
{
    if (const int error = writePending()) {
        outputFailed(error);
    }
}

void Console::flushAfterFailure() noexcept
{
    if (!outputBroken_) {
        (void)writePending();
    }
}

ReadOutcome Console::readStatement(std::initializer_list<ReadTarget> targets, const ReadFor& what,
                                   ReadFailure* failure)
{
    flush();
    // nextLine takes no argument, so this is how its message for an overlong line learns which
    // question was open.
    asking_ = what;
    const ReadOutcome outcome =
        readFreeForm(*this, std::span<const ReadTarget>(targets.begin(), targets.size()), failure);
    if (outcome == ReadOutcome::EndOfInput) {
        throw inputEnded(what);
    }
    return outcome;
}

void Console::read(std::initializer_list<ReadTarget> targets, ReadFor what)
{
    ReadFailure failure;
    if (readStatement(targets, what, &failure) == ReadOutcome::Error) {
        throw unreadableAnswer(failure, what);
    }
}

bool Console::readOrAskAgain(std::initializer_list<ReadTarget> targets, ReadFor what)
{
    // False stands for an unusable answer only; the end of the input still throws, so a caller
    // that asks again does not loop on it.
    return readStatement(targets, what, nullptr) == ReadOutcome::Done;
}

char Console::readAnswer(ReadFor what)
{
    flush();
    asking_ = what;
    char letter = ' ';
    if (readLetter(*this, letter) == ReadOutcome::EndOfInput) {
        throw inputEnded(what);
    }
    return letter;
}

void Console::pause()
{
    write(kPausePrompt);
    write(kLineEnd);
    flush();
    asking_ = {"Enter at the end of the run"};
    (void)nextLine();
}

}  // namespace keldrim
