// keldrim: centre deflection, buckling loads and thermal buckling temperature
// of thin, symmetric, specially-orthotropic laminated plates with simply
// supported edges, by classical lamination theory.

#include <unistd.h>

#include "run/driver.h"
#include "system/system.h"

int main()
{
    // The one record of the run, zero at the start; static, so that nothing
    // is allocated before the run can report a failure.
    static keldrim::AnalysisState state;
    keldrim::sys::prepareProcess();
    return keldrim::runSession(state, STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO);
}
