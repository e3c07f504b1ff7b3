// The floating-point environment the engine's results are defined in, held
// for the length of one library call: round to nearest, and denormal numbers
// kept as they are. A caller's program linked with -ffast-math (GCC then
// links a start-up file that sets flush-to-zero and denormals-are-zero for the
// whole process) or one that changes the rounding mode would otherwise change
// the library's bits. The caller's setting is restored on return. Internal to
// the library's sources; a no-op where the processor's control register is
// not known here.
#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>
#endif

namespace keldrim::library_detail {

class ExactArithmetic {
public:
#if defined(__SSE2__) || defined(_M_X64)
    ExactArithmetic() : saved_(_mm_getcsr())
    {
        // MXCSR: flush to zero (bit 15), denormals are zero (bit 6) and the
        // rounding control (bits 13 and 14, 00 = to nearest) cleared.
        constexpr unsigned kCleared = (1u << 15) | (1u << 6) | (3u << 13);
        if ((saved_ & kCleared) != 0) {
            _mm_setcsr(saved_ & ~kCleared);
        }
    }
    ~ExactArithmetic() { _mm_setcsr(saved_); }

private:
    unsigned saved_;
#else
    // Nothing to hold here; user-provided, so that a guard in scope is not
    // taken for an unused variable.
    ExactArithmetic() {}
    ~ExactArithmetic() {}
#endif
public:
    ExactArithmetic(const ExactArithmetic&) = delete;
    ExactArithmetic& operator=(const ExactArithmetic&) = delete;
};

}  // namespace keldrim::library_detail
