// The program's fixed limits, the same for the console program and for every
// caller of the library.
#pragma once

namespace keldrim {

inline constexpr int kMaxMaterials = 5;             // materials of one laminate
inline constexpr int kMaxPlies = 60;                // plies of the whole stack
inline constexpr int kMaxSymmetricPlies = kMaxPlies / 2;  // plies of the typed half
inline constexpr int kMaxSeriesSteps = 50;          // the largest m = n of a Navier series
inline constexpr int kModeRange = 50;               // a buckling search's modes: m, n = 1..50

}  // namespace keldrim
