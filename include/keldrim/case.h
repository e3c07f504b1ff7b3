// The loading cases and the growths of a buckling case: the one vocabulary of
// the program's record, its data files and every caller of the library.
#pragma once

#include <cstdint>

namespace keldrim {

// The loading cases, numbered as the program numbers them (and as PLOADS
// stores them). The program's own record may hold another number read from an
// edited file; no solution is chosen for it.
enum class Case : std::int32_t {
    SinusoidalS1 = 1,    // sinusoidal load, S1 supports (in-plane loads from temperature)
    SinusoidalS4 = 2,    // sinusoidal load, S4 supports with Nxx and Nyy
    SinusoidalS2S1 = 3,  // sinusoidal load, S2 along x = 0, a carrying Nxx; S1 along y = 0, b
    UniformPressure = 4, // Navier series, S4 supports
    Buckling = 5,        // mechanical buckling, S4 supports
    ThermalBuckling = 6, // thermal buckling, S1 supports
    PatchLoad = 7,       // Navier series, load P over the central (a/2) x (b/2)
    PointLoad = 8,       // Navier series, load P at the centre
};

// Which in-plane load grows until the plate buckles: the answers of the
// buckling question, numbered as the dialogue numbers them.
enum class Growth : std::int32_t {
    Nxx = 1,          // Nyy held
    Nyy = 2,          // Nxx held
    BothInRatio = 3,  // Nyy = k Nxx
};

// A case's number, and the case of a number.
constexpr std::int32_t caseNumber(Case kind)
{
    return static_cast<std::int32_t>(kind);
}

// The cases solved by a Navier series, which have a series size.
constexpr bool isNavier(Case kind)
{
    return kind == Case::UniformPressure || kind == Case::PatchLoad || kind == Case::PointLoad;
}

// The closed forms under the doubly sinusoidal load.
constexpr bool isSinusoidal(Case kind)
{
    return kind == Case::SinusoidalS1 || kind == Case::SinusoidalS4 ||
           kind == Case::SinusoidalS2S1;
}

// The cases that search the modes for the smallest critical value.
constexpr bool isBuckling(Case kind)
{
    return kind == Case::Buckling || kind == Case::ThermalBuckling;
}

// A number that names a case.
constexpr bool isKnownCase(std::int32_t number)
{
    return number >= caseNumber(Case::SinusoidalS1) && number <= caseNumber(Case::PointLoad);
}

// The growth of a buckling answer: any answer other than the first two is
// taken as the third.
constexpr Growth growthOf(std::int32_t answer)
{
    return answer == static_cast<std::int32_t>(Growth::Nxx)   ? Growth::Nxx
           : answer == static_cast<std::int32_t>(Growth::Nyy) ? Growth::Nyy
                                                              : Growth::BothInRatio;
}

}  // namespace keldrim
