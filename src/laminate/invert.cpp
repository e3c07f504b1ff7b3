// Laminate compliance [abd] = [ABD]^-1 by Gauss-Jordan elimination on [ABD]
// augmented with the identity, without pivoting: [ABD] of a laminate whose
// materials have positive moduli and thicknesses is positive definite, so the
// diagonal pivots are positive in natural order. Every entry of the work
// matrix is a single-precision value.
#include "laminate/lamination.h"

namespace keldrim {

void INVERT(const int& order, const LaminateMatrix& ABD, LaminateMatrix& abd)
{
    const int n = order;
    const int n2 = 2 * n;
    Array2<float, kLaminateOrder, 2 * kLaminateOrder> W;

    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) W(i, j) = ABD(i, j);
    }
    for (int i = 1; i <= n; ++i) {
        for (int j = n + 1; j <= n2; ++j) {
            W(i, j) = 0.0f;
            if (j == n + i) W(i, j) = 1.0f;
        }
    }

    for (int i = 1; i <= n; ++i) {
        const float p = W(i, i);
        for (int j = i; j <= n2; ++j) {
            W(i, j) = static_cast<float>(double(W(i, j)) / double(p));
        }
        for (int k = 1; k <= n; ++k) {
            if (k == i) continue;
            const float f = W(k, i);
            for (int j = i; j <= n2; ++j) {
                W(k, j) = static_cast<float>(double(W(k, j)) - double(f) * double(W(i, j)));
            }
        }
    }

    for (int i = 1; i <= n; ++i) {
        for (int j = 1; j <= n; ++j) abd(i, j) = W(i, n + j);
    }
}

}  // namespace keldrim
