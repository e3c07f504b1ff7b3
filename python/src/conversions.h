// The argument conversions every part of the Python module shares.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "keldrim/input_error.h"

namespace keldrim::python {

// checks=True or False as the library's Checks.
inline Checks checksFor(bool checks)
{
    return checks ? Checks::Made : Checks::Skipped;
}

// threads=None (every core: 0 for the library) or a count of at least 1.
inline unsigned threadCount(std::optional<int> threads)
{
    if (!threads) {
        return 0;
    }
    if (*threads < 1) {
        throw pybind11::value_error("threads must be at least 1, not " +
                                    std::to_string(*threads));
    }
    return static_cast<unsigned>(*threads);
}

}  // namespace keldrim::python
