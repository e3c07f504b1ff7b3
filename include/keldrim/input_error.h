// The one exception the library's checked entry points throw: an input they
// cannot use, named in the message (for example "material 2: E22 must be
// greater than zero, not -1").
#pragma once

#include <stdexcept>
#include <string>

namespace keldrim {

class InputError : public std::invalid_argument {
public:
    explicit InputError(const std::string& message);
};

// Whether an entry point checks its inputs. The console program's dialogue
// computes whatever it accepts, unchecked; so can a caller who wants the
// program's numbers for inputs the checks refuse (infinities and not-a-number
// values then flow through the arithmetic as they come).
enum class Checks {
    Made,
    Skipped,
};

}  // namespace keldrim
