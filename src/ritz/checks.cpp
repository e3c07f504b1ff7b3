// The checks of the Rayleigh-Ritz functions' inputs.

#include <cmath>
#include <cstdio>
#include <string>

#include "ritz/model.h"

namespace keldrim::ritz_detail {

namespace {

// Nine significant digits are enough to tell any two different floats apart, so the message shows
// the plate size or ply angle that failed and not a rounded neighbour.
std::string shown(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Equality is exact, with no tolerance, and a NaN property makes a material differ even from
// itself.
bool sameMaterial(const Material& p, const Material& q)
{
    return p.E11 == q.E11 && p.E22 == q.E22 && p.NU12 == q.NU12 && p.G12 == q.G12 &&
           p.ALP11 == q.ALP11 && p.ALP22 == q.ALP22 && p.thickness == q.thickness;
}

}  // namespace

int checkedTerms(int terms)
{
    // Zero is taken before the range test, so it selects the default whatever the lower limit is.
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

void checkPlateSize(const Plate& plate)
{
    for (const auto& [name, value] : {std::pair{"the plate length a", plate.a},
                                      std::pair{"the plate width b", plate.b}}) {
        // Infinity would pass the > 0 test alone, hence isfinite; zero must stop here because the
        // model divides by both sizes (2 / a, 2 / b).
        if (!(std::isfinite(value) && value > 0.0f)) {
            throw InputError(std::string(name) + " must be a finite value greater than zero, not " +
                             shown(double(value)));
        }
    }
}

void checkLoads(const InPlaneLoads& loads, const char* what)
{
    // Zero and negative loads pass; the first component that is NaN or infinite is the one
    // reported.
    for (const auto& [name, value] :
         {std::pair{"Nxx", loads.Nxx}, std::pair{"Nyy", loads.Nyy}, std::pair{"Nxy", loads.Nxy}}) {
        if (!std::isfinite(value)) {
            throw InputError(std::string(what) + " " + name + " must be finite, not " + shown(value));
        }
    }
}

void requireSymmetricStack(const Layup& layup)
{
    const std::size_t n = layup.plies.size();
    const std::size_t materials = layup.materials.size();
    // The middle ply of an odd stack is its own mirror and is not visited: 5 plies compare index 0
    // with 4 and 1 with 3. A stack of no plies or one passes.
    for (std::size_t k = 0; k < n / 2; ++k) {
        const Ply& ply = layup.plies[k];
        const Ply& mirror = layup.plies[n - 1 - k];
        // Material numbers count from 1, so both must be within 1..materials before either is
        // used, less one, as an index.
        const bool known = ply.material >= 1 && mirror.material >= 1 &&
                           std::size_t(ply.material) <= materials &&
                           std::size_t(mirror.material) <= materials;
        // Equal numbers match without a lookup, even when they are not in the list; different
        // numbers match only if both are known and their properties agree.
        const bool same =
            ply.angle == mirror.angle &&
            (ply.material == mirror.material ||
             (known && sameMaterial(layup.materials[std::size_t(ply.material - 1)],
                                    layup.materials[std::size_t(mirror.material - 1)])));
        if (!same) {
            // Plies are reported counting from 1: index n - 1 - k is ply n - k, so with n = 4 and
            // k = 1 ply 2 is set against ply 3.
            throw InputError("the general solution needs a symmetric stack: ply " +
                             std::to_string(k + 1) + " (material " + std::to_string(ply.material) +
                             ", " + shown(double(ply.angle)) + " degrees) differs from its mirror, ply " +
                             std::to_string(n - k) + " (material " + std::to_string(mirror.material) +
                             ", " + shown(double(mirror.angle)) + " degrees)");
        }
    }
}

}  // namespace keldrim::ritz_detail
