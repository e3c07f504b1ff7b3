// The console made from streams, as the tests and the web page make it: its
// lines read with std::getline and its text written to an std::ostream.

#include <cerrno>
#include <istream>
#include <ostream>
#include <system_error>
#include <utility>

#include "text/console.h"
#include "text/run_ended.h"

namespace keldrim {

namespace {

// Makes the input stream pass on what goes wrong while it reads (a read
// error, memory exhausted by an endless line) instead of only marking itself
// bad, for as long as a line is being read.
class ErrorsPassedOn {
public:
    explicit ErrorsPassedOn(std::istream& in) : in_(in), mask_(in.exceptions())
    {
        in_.exceptions(mask_ | std::ios::badbit);
    }
    ~ErrorsPassedOn()
    {
        try {
            in_.exceptions(mask_);
        } catch (...) {
            // Restoring the mask of a stream that went bad: it stays bad.
        }
    }
    ErrorsPassedOn(const ErrorsPassedOn&) = delete;
    ErrorsPassedOn& operator=(const ErrorsPassedOn&) = delete;

private:
    std::istream& in_;
    std::ios::iostate mask_;
};

class Streams : public ConsoleStreams {
public:
    Streams(std::istream& in, std::ostream& out) : in_(in), out_(out) {}

    std::optional<std::string> nextLine() override
    {
        std::string line;
        errno = 0;
        try {
            const ErrorsPassedOn passed(in_);
            // A last line without a line end is still a line.
            if (!std::getline(in_, line) && line.empty()) {
                return std::nullopt;
            }
        } catch (const std::ios_base::failure& e) {
            const std::error_category& category = e.code().category();
            const bool systemError =
                category == std::system_category() || category == std::generic_category();
            throw RunEnded(withSystemReason("standard input could not be read",
                                            systemError ? e.code().value() : errno));
        }
        return withoutCarriageReturn(std::move(line));
    }

    bool write(std::string_view text, int& error) override
    {
        errno = 0;
        out_.write(text.data(), static_cast<std::streamsize>(text.size()));
        error = errno;
        return static_cast<bool>(out_);
    }

    bool flush(int& error) override
    {
        errno = 0;
        out_.flush();
        error = errno;
        return static_cast<bool>(out_);
    }

    void flushQuietly() noexcept override
    {
        try {
            if (out_) {
                out_.flush();
            }
        } catch (...) {
            // The run has failed already; its own message is what counts.
        }
    }

private:
    std::istream& in_;
    std::ostream& out_;
};

}  // namespace

Console::Console(std::istream& in, std::ostream& out)
    : streams_(std::make_unique<Streams>(in, out)), source_(*streams_)
{
}

}  // namespace keldrim
