// Ply interface coordinates and the laminate stiffness [ABD] of classical
// lamination theory:
//   A = sum (z_k - z_{k-1}) [QBAR]_k
//   B = 1/2 sum (z_k^2 - z_{k-1}^2) [QBAR]_k
//   D = 1/3 sum (z_k^3 - z_{k-1}^3) [QBAR]_k
// Ply 1 lies at the negative-z face; z = 0 is the mid-plane. B is kept as the
// sums give it, even where a symmetric stack makes it vanish in exact
// arithmetic.
#include "laminate/lamination.h"

namespace keldrim {

void ABDMATR(std::int32_t plyCount, float totalThickness, PlyCoordinates& plyZ,
             const PlyMatrices& QBAR, LaminateMatrix& ABD, const MaterialReals& THICKNESS,
             const PlyInts& plyMaterial)
{
    plyZ[0] = static_cast<float>(-double(totalThickness) / 2.0);
    for (int k = 1; k <= plyCount; ++k) {
        plyZ[k] = static_cast<float>(double(plyZ[k - 1]) + double(THICKNESS(plyMaterial(k))));
    }

    Array2<float, 3, 3> A;
    Array2<float, 3, 3> B;
    Array2<float, 3, 3> D;

    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            for (int k = 1; k <= plyCount; ++k) {
                const float zk = plyZ[k];
                const float zp = plyZ[k - 1];
                const float q = QBAR(i, j, k);
                A(i, j) = static_cast<float>(double(A(i, j)) + (double(zk) - double(zp)) * double(q));
                B(i, j) = static_cast<float>(double(B(i, j))
                                             + (double(zk) * double(zk) - double(zp) * double(zp)) * double(q));
                D(i, j) = static_cast<float>(double(D(i, j))
                                             + (double(zk) * double(zk) * double(zk)
                                                - double(zp) * double(zp) * double(zp))
                                                   * double(q));
            }
            B(i, j) = static_cast<float>(double(B(i, j)) / 2.0);
            D(i, j) = static_cast<float>(double(D(i, j)) / 3.0);
        }
    }

    // The four 3 x 3 blocks fill every entry of [ABD].
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            ABD(i, j) = A(i, j);
            ABD(i, j + 3) = B(i, j);
            ABD(i + 3, j) = B(i, j);
            ABD(i + 3, j + 3) = D(i, j);
        }
    }
}

}  // namespace keldrim
