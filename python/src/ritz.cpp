// Placeholder until the binding of keldrim/ritz.h is written.
#include "bindings.h"

namespace keldrim::python {

void bindRitz(pybind11::module_& /*m*/) {}

}  // namespace keldrim::python
