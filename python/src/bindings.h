// The module's parts, each binding one public header in a file of its own;
// module.cpp calls each once, in this order, after the core types are bound.
#pragma once

#include <pybind11/pybind11.h>

namespace keldrim::python {

// keldrim/ritz.h: the Rayleigh-Ritz solutions with the whole [D].
void bindRitz(pybind11::module_& m);

// keldrim/failure.h: ply strains and stresses, failure criteria, first-ply
// failure and the material library.
void bindFailure(pybind11::module_& m);

}  // namespace keldrim::python
