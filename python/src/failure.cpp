// Placeholder until the binding of keldrim/failure.h is written.
#include "bindings.h"

namespace keldrim::python {

void bindFailure(pybind11::module_& /*m*/) {}

}  // namespace keldrim::python
