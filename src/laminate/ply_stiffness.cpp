// Ply stiffness: the reduced stiffness [Q] of each material in its own axes
// (1 = fiber, 2 = transverse, 3 = in-plane shear) and its rotation into the
// plate axes (x, y, xy) as [QBAR] of each ply.
//
// Each formula is evaluated in double in the order it is written, from the
// stored single-precision operands; each named value and each matrix entry is
// rounded to single precision when it is stored.
#include <cmath>

#include "laminate/lamination.h"

namespace keldrim {

void QUEW(const MaterialReals& E11, const MaterialReals& E22, const MaterialReals& NU12,
          const MaterialReals& G12, MaterialMatrices& Q, std::int32_t materialCount)
{
    for (int k = 1; k <= materialCount; ++k) {
        const float nu21 = static_cast<float>(double(NU12(k)) * double(E22(k)) / double(E11(k)));
        const float delta = static_cast<float>(1.0 - double(nu21) * double(NU12(k)));

        Q(1, 1, k) = static_cast<float>(double(E11(k)) / double(delta));
        Q(1, 2, k) = static_cast<float>(double(NU12(k)) * double(E22(k)) / double(delta));
        Q(1, 3, k) = 0.0f;
        Q(2, 1, k) = Q(1, 2, k);
        Q(2, 2, k) = static_cast<float>(double(E22(k)) / double(delta));
        Q(2, 3, k) = 0.0f;
        Q(3, 1, k) = Q(1, 3, k);
        Q(3, 2, k) = Q(2, 3, k);
        Q(3, 3, k) = G12(k);
    }
}

void QBAR(const MaterialMatrices& Q, PlyMatrices& QBAR, const PlyReals& plyAngleRad,
          const PlyInts& plyMaterial, std::int32_t plyCount)
{
    for (int i = 1; i <= plyCount; ++i) {
        const int k = plyMaterial(i);
        const float Q11 = Q(1, 1, k);
        const float Q12 = Q(1, 2, k);
        const float Q22 = Q(2, 2, k);
        const float Q66 = Q(3, 3, k);

        // Direction cosine and sine, exact for the stored 0 and 90 degree angles.
        const float theta = plyAngleRad(i);
        float m = static_cast<float>(std::cos(double(theta)));
        if (theta == 0.0f) m = 1.0f;
        if (theta == kRightAngleRad) m = 0.0f;
        const float m2 = static_cast<float>(double(m) * double(m));
        const float m3 = static_cast<float>(double(m) * double(m2));
        const float m4 = static_cast<float>((double(m) * double(m)) * (double(m) * double(m)));

        float n = static_cast<float>(std::sin(double(theta)));
        if (theta == 0.0f) n = 0.0f;
        if (theta == kRightAngleRad) n = 1.0f;
        const float n2 = static_cast<float>(double(n) * double(n));
        const float n3 = static_cast<float>(double(n) * double(n2));
        const float n4 = static_cast<float>((double(n) * double(n)) * (double(n) * double(n)));

        QBAR(1, 1, i) = static_cast<float>(2.0 * (2.0 * double(Q66) + double(Q12)) * double(m2) * double(n2)
                                           + double(Q11) * double(m4) + double(Q22) * double(n4));
        QBAR(1, 2, i) = static_cast<float>((double(Q11) + double(Q22) - 4.0 * double(Q66)) * double(m2) * double(n2)
                                           + double(Q12) * (double(m4) + double(n4)));
        QBAR(1, 3, i) = static_cast<float>((double(Q11) - double(Q12) - 2.0 * double(Q66)) * double(m3) * double(n)
                                           + (double(Q12) - double(Q22) + 2.0 * double(Q66)) * double(m) * double(n3));
        QBAR(2, 1, i) = QBAR(1, 2, i);
        QBAR(3, 1, i) = QBAR(1, 3, i);
        QBAR(2, 2, i) = static_cast<float>(2.0 * (2.0 * double(Q66) + double(Q12)) * double(m2) * double(n2)
                                           + double(Q11) * double(n4) + double(Q22) * double(m4));
        QBAR(2, 3, i) = static_cast<float>((double(Q11) - double(Q12) - 2.0 * double(Q66)) * double(m) * double(n3)
                                           + (double(Q12) - double(Q22) + 2.0 * double(Q66)) * double(m3) * double(n));
        QBAR(3, 2, i) = QBAR(2, 3, i);
        QBAR(3, 3, i) = static_cast<float>((double(Q11) + double(Q22) - 2.0 * double(Q12) - 2.0 * double(Q66))
                                               * double(m2) * double(n2)
                                           + double(Q66) * (double(m4) + double(n4)));
    }
}

}  // namespace keldrim
