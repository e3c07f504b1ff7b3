// Internal to the ply analysis: two doubles computed side by side (on x86-64
// in one SSE2 register, elsewhere as the target's vectors or lane by lane).
// Each lane's +, -, * and / is that of a double, rounded alike, never fused
// or reassociated, and a < b ? a : b picks lane by lane as it does for
// doubles: a value formed in a lane has the bits of the same expression
// formed in double.
#pragma once

#include <cstring>

namespace keldrim::failure_detail {

using Pair = double __attribute__((vector_size(16)));

inline Pair lowLanes(Pair a, Pair b)  // {a[0], b[0]}
{
    return __builtin_shufflevector(a, b, 0, 2);
}

inline Pair highLanes(Pair a, Pair b)  // {a[1], b[1]}
{
    return __builtin_shufflevector(a, b, 1, 3);
}

inline Pair smaller(Pair a, Pair b)
{
    return a < b ? a : b;
}

inline Pair larger(Pair a, Pair b)
{
    return a > b ? a : b;
}

// Two doubles of memory with no alignment asked.
inline Pair loadPair(const void* at)
{
    Pair p;
    std::memcpy(&p, at, sizeof p);
    return p;
}

inline void storePair(void* at, Pair p)
{
    std::memcpy(at, &p, sizeof p);
}

}  // namespace keldrim::failure_detail
