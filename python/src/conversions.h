// The argument conversions every part of the Python module shares.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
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

// The state of a tuple pickle, checked for its size.
inline pybind11::tuple stateOf(const pybind11::tuple& state, std::size_t size)
{
    if (state.size() != size) {
        throw pybind11::value_error("a pickle of " + std::to_string(state.size()) +
                                    " members is none that this module made (" +
                                    std::to_string(size) + " expected)");
    }
    return state;
}

}  // namespace keldrim::python
