// keldrim: centre deflection, buckling loads and thermal buckling temperature
// of thin, symmetric, specially-orthotropic laminated plates with simply
// supported edges, by classical lamination theory.

#include <iostream>

#include "run/driver.h"

int main()
{
    std::ios::sync_with_stdio(false);
    return keldrim::runSession(std::cin, std::cout, std::cerr);
}
