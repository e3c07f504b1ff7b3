// Compiled by layout_compile_check.cmake: a program's layout is checked as
// it is compiled, so this file compiles with the well-formed layout and does
// not with the malformed one (MALFORMED defined).
#include "text/layout.h"

#ifdef MALFORMED
constinit const keldrim::RecordLayout kLayout{"('   NUMBER OF PLIES =',I3"};
#else
constinit const keldrim::RecordLayout kLayout{"('   NUMBER OF PLIES =',I3)"};
#endif
