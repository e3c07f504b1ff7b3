// The functions of the Rayleigh-Ritz solution in one direction, on the
// mapped span xi in [-1, 1]: phi_k = P_(k+1) - P_(k-1), k = 1..M (stored from
// index 0). Each vanishes at both ends and has the parity of k + 1 (phi_1 is
// even); the M of them span the polynomials of degree <= M + 1 that vanish at
// both ends, and the first M - 2 of them are those of M - 2 terms.
//
// The integrals of their products, up to the second derivative, are exact
// with M + 2 Gauss-Legendre points: computed once for each M and kept for the
// rest of the process (they depend on nothing else).
#pragma once

#include <vector>

namespace keldrim::ritz_detail {

struct Basis {
    int terms = 0;
    // product[p][q][i * terms + k] = integral over [-1, 1] of
    // phi_i^(p) phi_k^(q) (p, q derivatives, 0 to 2).
    std::vector<double> product[3][3];
    // The load integrals, one entry per function:
    std::vector<double> whole;       // integral of phi over [-1, 1]
    std::vector<double> middleHalf;  // integral of phi over [-1/2, 1/2]
    std::vector<double> halfWave;    // integral of phi(xi) cos(pi xi / 2) over [-1, 1]
    std::vector<double> centre;      // phi(0)

    double at(int p, int q, int i, int k) const
    {
        return product[p][q][static_cast<std::size_t>(i * terms + k)];
    }
};

// The tables for `terms` functions (kRitzMinTerms..kRitzMaxTerms), built on
// the first call for that size; safe to call from any thread.
const Basis& basis(int terms);

// phi_k(xi), k = 1..terms, into values[0..terms).
void functionValues(int terms, double xi, double* values);

// Gauss-Legendre points and weights on [-1, 1].
void gaussLegendre(int points, std::vector<double>& nodes, std::vector<double>& weights);

}  // namespace keldrim::ritz_detail
