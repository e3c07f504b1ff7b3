// The laminate's thermal force and moment resultants for a temperature rise of
// one degree,
//   N^T = sum [QBAR]_k {alpha}_k (z_k - z_{k-1})
//   M^T = 1/2 sum [QBAR]_k {alpha}_k (z_k^2 - z_{k-1}^2),
// and its free expansion coefficients in x and y: the mid-plane strains
// (rows 1 and 2 of [abd]) times those resultants.
#include "laminate/lamination.h"

namespace keldrim {

void THERMAL(std::int32_t plyCount, const PlyMatrices& QBAR, const PlyExpansions& plyAlphaXY,
             const PlyCoordinates& plyZ, Resultants& thermalResultants)
{
    Resultants& NT = thermalResultants;
    for (int i = 1; i <= 6; ++i) NT(i) = 0.0f;

    for (int k = 1; k <= plyCount; ++k) {
        const float zk = plyZ[k];
        const float zp = plyZ[k - 1];
        for (int i = 1; i <= 3; ++i) {
            for (int j = 1; j <= 3; ++j) {
                const float q = QBAR(i, j, k);
                const float alpha = plyAlphaXY(j, k);
                NT(i) = static_cast<float>(double(NT(i)) + double(q) * double(alpha) * (double(zk) - double(zp)));
                NT(i + 3) = static_cast<float>(double(NT(i + 3))
                                               + double(q) * double(alpha)
                                                     * (double(zk) * double(zk) - double(zp) * double(zp)) / 2.0);
            }
        }
    }
}

void EFFECT(const LaminateMatrix& abd, const Resultants& thermalResultants, float& alphaX,
            float& alphaY)
{
    float sumX = 0.0f;
    float sumY = 0.0f;
    for (int j = 1; j <= 6; ++j) {
        sumX = static_cast<float>(double(sumX) + double(abd(1, j)) * double(thermalResultants(j)));
    }
    for (int j = 1; j <= 6; ++j) {
        sumY = static_cast<float>(double(sumY) + double(abd(2, j)) * double(thermalResultants(j)));
    }
    alphaX = sumX;
    alphaY = sumY;
}

}  // namespace keldrim
