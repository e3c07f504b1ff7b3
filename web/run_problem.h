// The problem of the page's last run, as the library takes it, for the
// workbench's analyses beside the program's report (web/workbench.cpp).
#pragma once

#include <optional>

#include "keldrim/laminate.h"
#include "keldrim/plate.h"

namespace keldrim::web {

struct RunProblem {
    Layup layup;
    Plate plate;
    Loading loading;
};

// None before a run and after a run that ended early.
std::optional<RunProblem> lastRunProblem();

}  // namespace keldrim::web
