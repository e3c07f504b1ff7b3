// Internal to the buckling searches: every mode (m, n), m, n = 1..50 (or the
// range a library caller asks for), offered in turn to a running search for
// the candidate of smallest magnitude.
#pragma once

#include <cmath>
#include <cstdint>

#include "keldrim/limits.h"

namespace keldrim::plate_detail {

// Half-waves in each direction: the modes searched are m, n = 1..50.
inline constexpr int kModeCount = kModeRange;

// Where a search starts: larger in magnitude than any candidate of interest,
// so the first finite candidate replaces it.
inline constexpr float kNoCandidateYet = 1.0E30f;

// A running search for the candidate of smallest magnitude. The strict
// comparison keeps the first mode on a tie and never takes an infinity or a
// not-a-number value; the mode stays as it was until a candidate is taken.
struct ModeSearch {
    float value;
    std::int32_t m;
    std::int32_t n;

    void offer(float candidate, int modeM, int modeN)
    {
        if (std::fabs(candidate) < std::fabs(value)) {
            value = candidate;
            m = modeM;
            n = modeN;
        }
    }
};

// Calls visit(m, n) for m = 1..modesM and, within each m, n = 1..modesN
// (the program's 50 each).
template <typename Visit>
void forEveryMode(Visit visit, int modesM = kModeCount, int modesN = kModeCount)
{
    for (int m = 1; m <= modesM; ++m) {
        for (int n = 1; n <= modesN; ++n) {
            visit(m, n);
        }
    }
}

}  // namespace keldrim::plate_detail
