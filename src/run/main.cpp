// keldrim: centre deflection, buckling loads and thermal buckling temperature
// of thin, symmetric, specially-orthotropic laminated plates with simply
// supported edges, by classical lamination theory.

#include <iostream>

#include "run/driver.h"

int main()
{
    // The one record of the run, zero at the start; static, so that nothing
    // is allocated before the run can report a failure.
    static keldrim::AnalysisState state;
    std::ios::sync_with_stdio(false);
    return keldrim::runSession(state, std::cin, std::cout, std::cerr);
}
