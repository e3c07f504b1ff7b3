// keldrim: centre deflection, buckling loads and thermal buckling temperature
// of thin, symmetric, specially-orthotropic laminated plates with simply
// supported edges, by classical lamination theory.

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>

#include "text/console.h"
#include "run/driver.h"
#include "text/run_ended.h"

int main()
{
    std::ios::sync_with_stdio(false);
    keldrim::Console console(std::cin, std::cout);
    auto state = std::make_unique<keldrim::AnalysisState>();
    try {
        keldrim::runProgram(*state, console);
    } catch (const keldrim::RunEnded& e) {
        console.flush();
        std::cerr << "keldrim: " << e.what() << '\n';
        return 1;
    }
    console.flush();
    return 0;
}
