// The one error that ends a run early: a plain read that met the end of input
// or an unreadable value, or a file that could not be opened or written.
// main catches it, prints its message on standard error and exits with 1.
#pragma once

#include <stdexcept>
#include <string>

namespace keldrim {

class RunEnded : public std::runtime_error {
public:
    explicit RunEnded(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace keldrim
