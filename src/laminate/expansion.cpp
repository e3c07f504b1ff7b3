// Ply thermal expansion coefficients rotated from the material axes (along and
// across the fibers) into the plate axes: alpha x, alpha y and the engineering
// shear coefficient alpha xy of every ply.
//
// Unlike [QBAR], the direction cosine and sine are used as computed, with no
// exact values substituted at 0 or 90 degrees.
#include <cmath>

#include "laminate/lamination.h"

namespace keldrim {

void EXPANS(const MaterialReals& ALP11, const MaterialReals& ALP22, const PlyReals& plyAngleRad,
            PlyExpansions& plyAlphaXY, const PlyInts& plyMaterial, std::int32_t plyCount)
{
    for (int i = 1; i <= plyCount; ++i) {
        const int k = plyMaterial(i);
        const float theta = plyAngleRad(i);
        const float m = static_cast<float>(std::cos(double(theta)));
        const float n = static_cast<float>(std::sin(double(theta)));

        // The ALP22 term is rounded to single precision first, then the ALP11
        // term is added to it.
        const float alphaXAcross = static_cast<float>(double(n) * double(n) * double(ALP22(k)));
        plyAlphaXY(1, i) = static_cast<float>(double(m) * double(m) * double(ALP11(k)) + double(alphaXAcross));

        const float alphaYAcross = static_cast<float>(double(m) * double(m) * double(ALP22(k)));
        plyAlphaXY(2, i) = static_cast<float>(double(n) * double(n) * double(ALP11(k)) + double(alphaYAcross));

        plyAlphaXY(3, i) = static_cast<float>(2.0 * double(m) * double(n) * (double(ALP11(k)) - double(ALP22(k))));
    }
}

}  // namespace keldrim
