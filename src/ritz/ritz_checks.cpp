// The checks of the Rayleigh-Ritz functions' inputs.

#include <cmath>
#include <cstdio>
#include <string>

#include "ritz/model.h"

namespace keldrim::ritz_detail {

namespace {

// Nine significant digits are enough to tell any two floats apart, and small values stay visible
// where std::to_string would print 0.000000. The longest such text fits the buffer.
std::string shown(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

}  // namespace

// Zero is resolved before the range test, which could otherwise refuse it. Callers must go on with
// the returned value.
int checkedTerms(int terms)
{
    if (terms == 0) {
        return kRitzDefaultTerms;
    }
    if (terms < kRitzMinTerms || terms > kRitzMaxTerms) {
        throw InputError("the terms must be from " + std::to_string(kRitzMinTerms) + " to " +
                         std::to_string(kRitzMaxTerms) + " (0 for the default), not " +
                         std::to_string(terms));
    }
    return terms;
}

void checkLoads(const InPlaneLoads& loads, const char* what)
{
    // The loop stops at the first component that is infinite or NaN, and the message names it
    // after the caller's words for the load.
    for (const auto& [name, value] :
         {std::pair{"Nxx", loads.Nxx}, std::pair{"Nyy", loads.Nyy}, std::pair{"Nxy", loads.Nxy}}) {
        if (!std::isfinite(value)) {
            throw InputError(std::string(what) + " " + name + " must be finite, not " + shown(value));
        }
    }
}

void requireSymmetricStack(const Layup& layup)
{
    // The rule is the library's one (keldrim/laminate.h); the words are this
    // solution's.
    const int first = firstUnsymmetricPly(layup);
    // Zero means that every ply matches its mirror; any other value is a ply number counted from
    // 1.
    if (first == 0) {
        return;
    }
    const std::size_t n = layup.plies.size();
    const std::size_t k = std::size_t(first - 1);
    const Ply& ply = layup.plies[k];
    // In a stack of 6 with first = 2, k is 1 and the mirror is element 4, which the message calls
    // ply n - k = 5.
    const Ply& mirror = layup.plies[n - 1 - k];
    throw InputError("the general solution needs a symmetric stack: ply " + std::to_string(k + 1) +
                     " (material " + std::to_string(ply.material) + ", " +
                     shown(double(ply.angle)) + " degrees) differs from its mirror, ply " +
                     std::to_string(n - k) + " (material " + std::to_string(mirror.material) +
                     ", " + shown(double(mirror.angle)) + " degrees)");
}

}  // namespace keldrim::ritz_detail
