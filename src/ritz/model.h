// The Rayleigh-Ritz model of the simply supported plate with the whole [D]:
// the stiffness matrix K from the bending energy, the load matrix G(N) from
// the work of the in-plane resultants, and the solutions built on them.
//
//   U = 1/2 iint [D11 w,xx^2 + 2 D12 w,xx w,yy + D22 w,yy^2 + 4 D66 w,xy^2
//                 + 4 D16 w,xx w,xy + 4 D26 w,yy w,xy] dx dy = 1/2 c' K c
//   V = 1/2 iint [Nxx w,x^2 + Nyy w,y^2 + 2 Nxy w,x w,y] dx dy = 1/2 c' G(N) c
//
// The unknowns c(i, j) fall into two classes that never couple: with i, j
// counted from 0 here, those with i + j even and those with i + j odd
// (phi_i has the parity of i, so every term of U and V pairs functions whose
// parities add up alike). Each class is solved as a block of its own; a
// transverse load symmetric about the centre loads only the even class.
#pragma once

#include <optional>
#include <vector>

#include <Eigen/Core>

#include "keldrim/laminate.h"
#include "keldrim/plate.h"
#include "keldrim/ritz.h"
#include "ritz/basis.h"

namespace keldrim::ritz_detail {

struct Bending {
    double D11, D12, D16, D22, D26, D66;
};

// The laminate's [D], widened to double.
Bending bendingOf(const Laminate& laminate);

// The unknowns of one class: unknown r is c(i[r], j[r]). The first
// coarseCount are those of terms - 2 terms (i, j < terms - 2), in the order
// they have in the coarse block.
struct Block {
    int terms = 0;
    int coarseCount = 0;
    std::vector<int> i;
    std::vector<int> j;
};
Block blockOf(int terms, int parity);

// K of a block into K (resized), and G(N) added to A, from tables of at
// least the block's terms.
void stiffnessMatrix(const Basis& basis, const Block& block, const Bending& D, const Plate& plate,
                     Eigen::MatrixXd& K);
void addLoadMatrix(const Basis& basis, const Block& block, const InPlaneLoads& N,
                   const Plate& plate, Eigen::MatrixXd& A);

// The critical factors of det(K + G(held) + lambda G(growing)) = 0 over
// both classes, at `terms` and at terms - 2, and, if asked, the modes at
// `terms` as terms x terms coefficients.
struct Critical {
    std::optional<double> positive;
    std::optional<double> negative;
    std::optional<double> coarsePositive;
    std::optional<double> coarseNegative;
    std::vector<double> shapePositive;
    std::vector<double> shapeNegative;
    bool heldLoadsBuckle = false;
};
Critical criticalFactors(int terms, const Bending& D, const Plate& plate,
                         const InPlaneLoads& growing, const InPlaneLoads& held, bool shapes);

// Which transverse load a deflection case carries.
enum class Transverse { HalfWave, Uniform, Patch, Point };

// w at (xi, eta) (mapped coordinates) under the load `intensity` (q0, q or
// P), with in-plane resultants N, at `terms` and at terms - 2;
// beyondBuckling when K + G(N) at `terms` is not positive definite in
// either class.
struct Deflections {
    double fine = 0.0;
    double coarse = 0.0;
    bool beyondBuckling = false;
};
Deflections deflectionAt(int terms, const Bending& D, const Plate& plate, const InPlaneLoads& N,
                         Transverse kind, double intensity, double xi, double eta);

// The relative change |fine - coarse| / |fine|: 0 when neither exists,
// infinite when one alone does.
double relativeChange(const std::optional<double>& fine, const std::optional<double>& coarse);

// The checks every Rayleigh-Ritz function makes.
int checkedTerms(int terms);
void checkLoads(const InPlaneLoads& loads, const char* what);

// Refuses a stack that is not symmetric about its mid-plane, naming the first
// ply that differs from its mirror (its material's values or its angle).
void requireSymmetricStack(const Layup& layup);

}  // namespace keldrim::ritz_detail
