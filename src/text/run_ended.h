// The one error that ends a run early: a plain read that met the end of input
// or an unreadable value, a file that could not be read or written, or the
// console that could not be written or read. The run's entry point catches
// it, prints its message on standard error as one line and exits with 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "text/free_form.h"

namespace keldrim {

class RunEnded : public std::runtime_error {
public:
    explicit RunEnded(const std::string& what) : std::runtime_error(what) {}
};

// "<what>: <the system's text for the error number>", or <what> alone for 0.
std::string withSystemReason(std::string_view what, int error);

// What a read is asking for, named in the message when the read fails: a
// short description ("E11, E22, NU12 and G12 of material") followed by the
// number of the material or ply where there is one. The text is a literal at
// the call site; nothing is built unless the read fails.
struct ReadFor {
    std::string_view what;
    std::optional<std::int32_t> number = std::nullopt;
};

// The end of the keyboard input where an answer was required:
// "the input ended while waiting for <what>".
RunEnded inputEnded(const ReadFor& what);
// An answer line longer than `limit` bytes:
// "an answer line longer than <limit> bytes (<what>)".
RunEnded answerTooLong(std::size_t limit, const ReadFor& what);
// An answer that cannot be used: "\"181GPa\" is not a number (<what>)".
RunEnded unreadableAnswer(const ReadFailure& failure, const ReadFor& what);
// A data file that ends too early: "<file>: the file ends before <what>".
RunEnded fileEnded(std::string_view file, const ReadFor& what);
// A value in a data file that cannot be used: "<file>: \"x\" is not a number (<what>)".
RunEnded unreadableInFile(std::string_view file, const ReadFailure& failure, const ReadFor& what);

}  // namespace keldrim
