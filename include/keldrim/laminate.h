// The laminate: ply materials, the stacking sequence and what classical
// lamination theory derives from them, computed by the program's own engine
// in single precision (every stored value a 32-bit float).
//
// Conventions:
// - Ply 1 is the bottom ply. z is measured up from the mid-plane: ply 1 lies
//   between z = -h/2 and z[1], ply k between z[k - 1] and z[k], and the last
//   ply ends at the top face, z = +h/2 (h the total thickness).
// - A symmetric laminate is typed as its lower half, ply 1 (bottom) first;
//   the upper half is that half mirrored about the mid-plane: of n typed
//   plies, ply n + 1 repeats ply n and ply 2n (the top) repeats ply 1.
// - A ply's angle, in degrees, is the angle from the plate's x axis to the
//   fibre direction, positive from x towards y (counterclockwise seen from
//   above, from +z). The transformation uses m = cos(angle), n = sin(angle):
//   QBAR16 = (Q11 - Q12 - 2 Q66) m^3 n + (Q12 - Q22 + 2 Q66) m n^3, so a
//   +45 ply gives a positive QBAR16 when Q11 > Q22.
// - Matrices are indexed from 0: Q[0][0] is Q11, ABD[3][3] is D11, ABD[3][5]
//   is D16. [ABD] = [A B; B D]; [abd] is its inverse.
// - Units are the caller's: the program converts nothing (moduli in Pa with
//   thicknesses in m give [A] in N/m, [B] in N, [D] in N m).
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "keldrim/input_error.h"
#include "keldrim/limits.h"

namespace keldrim {

// A ply material's strengths, in the moduli's unit, for the failure criteria
// of keldrim/failure.h; every one a positive number, compressive ones too.
struct Strengths {
    double Xt = 0.0;  // along the fibres (1), in tension
    double Xc = 0.0;  // along the fibres, in compression (its magnitude)
    double Yt = 0.0;  // across the fibres (2), in tension
    double Yc = 0.0;  // across the fibres, in compression (its magnitude)
    double S = 0.0;   // in-plane shear (12)
    double ST = 0.0;  // transverse shear, for Hashin's matrix compression; 0: taken as S
};

// A ply material: moduli along (1) and across (2) the fibres, the major
// Poisson ratio, the in-plane shear modulus, the expansion coefficients along
// and across the fibres and the ply thickness; optionally its strengths, which
// only a failure analysis reads.
struct Material {
    float E11 = 0.0f;
    float E22 = 0.0f;
    float NU12 = 0.0f;
    float G12 = 0.0f;
    float ALP11 = 0.0f;
    float ALP22 = 0.0f;
    float thickness = 0.0f;
    std::optional<Strengths> strengths = std::nullopt;
};

// One ply: its material's number (1 for the first material of the list) and
// its fibre angle in degrees.
struct Ply {
    int material = 1;
    float angle = 0.0f;
};

// The materials and the whole stack, ply 1 (the bottom) first.
struct Layup {
    std::vector<Material> materials;
    std::vector<Ply> plies;
};

// The whole stack of a symmetric laminate from its typed lower half, mirrored
// as the program mirrors it. Checks::Made refuses an empty half or one of more
// than 30 plies.
Layup symmetricLayup(std::vector<Material> materials, std::span<const Ply> half,
                     Checks checks = Checks::Made);

using Matrix3 = std::array<std::array<float, 3>, 3>;
using Matrix6 = std::array<std::array<float, 6>, 6>;

// Everything the laminate stage derives.
struct Laminate {
    Layup layup;                             // the input, as given
    std::vector<Matrix3> Q;                  // [Q] of each material, in its own axes
    std::vector<Matrix3> QBAR;               // [QBAR] of each ply, in plate axes
    std::vector<std::array<float, 3>> plyAlpha;  // alpha x, alpha y, alpha xy of each ply
    std::vector<float> z;                    // interfaces: z[0] = -h/2, z[k] the top of ply k
    float totalThickness = 0.0f;             // h: the ply thicknesses summed from ply 1
    Matrix6 ABD{};
    Matrix6 abd{};
    // NxT, NyT, NxyT, MxT, MyT, MxyT for a temperature rise of one degree.
    std::array<float, 6> thermalResultants{};
    float alphaX = 0.0f;  // the laminate's free expansion coefficients
    float alphaY = 0.0f;
};

// [Q], [QBAR], the ply expansion coefficients, the ply coordinates, [ABD],
// [abd], the thermal resultants and the laminate's expansion coefficients.
//
// Checks::Made throws InputError for: no material or more than 5; a modulus
// (E11, E22, G12) or a thickness that is not greater than zero, or not
// finite; |NU12| >= sqrt(E11 / E22) (then [Q] is not positive definite);
// a non-finite expansion coefficient or angle; no ply or more than 60; a ply
// whose material number names no material.
Laminate analyseLaminate(const Layup& layup, Checks checks = Checks::Made);

// The first ply (1 for the bottom ply) that differs from its mirror about the
// mid-plane (ply count + 1 - its number) in material or angle, or 0 when the
// stack is symmetric (then [B] = 0, which the plate solutions assume). Two
// material numbers whose materials are equal in every value count as the same.
int firstUnsymmetricPly(const Layup& layup);

// What the checks of analyseLaminate find wrong with each material, one text
// per material that has a fault ("material 1: the ply thickness must be a
// finite value greater than zero, not -0.000127"), in material order; empty
// when every material can be. A caller that computes unchecked (the console
// program does) can say with its results which inputs they do not hold for.
std::vector<std::string> materialFaults(const Layup& layup);

// The total thickness as the program sums it (ply 1 first), unchecked.
float totalThickness(const Layup& layup);

// The dialogue's rule for a specially orthotropic stack: an angle within one
// degree of 0 or of 90 (either side). The dialogue warns about any other.
bool isNearlyCrossPly(float angleDegrees);

// How far the laminate is from specially orthotropic. The plate solutions
// assume D16 = D26 = 0 (and A16 = A26 = 0, B = 0); where the bend-twist
// coupling terms are not small against D11 and D22, they over-predict the
// buckling load and under-predict the deflection without any other sign.
struct SpecialOrthotropy {
    float d16OverD11 = 0.0f;  // D16 / D11
    float d26OverD22 = 0.0f;  // D26 / D22
    bool angleWarning = false;  // some ply breaks the dialogue's angle rule
};
SpecialOrthotropy specialOrthotropy(const Laminate& laminate);

// The laminate's engineering constants, from the compliance [abd] (standard
// relations of classical lamination theory for a laminate of thickness h):
//   in-plane:  Ex = 1 / (h a11), Ey = 1 / (h a22), Gxy = 1 / (h a66),
//              nuxy = -a12 / a11, nuyx = -a12 / a22;
//   flexural:  Efx = 12 / (h^3 d11), Efy = 12 / (h^3 d22),
//              Gfxy = 12 / (h^3 d66), nufxy = -d12 / d11, nufyx = -d12 / d22,
// where a_ij and d_ij are the [a] and [d] blocks of [abd] (a66 and d66: the
// shear entries, abd[2][2] and abd[5][5]). Each is formed in double from the
// single-precision entries and rounded once.
struct EngineeringConstants {
    float Ex = 0.0f;
    float Ey = 0.0f;
    float Gxy = 0.0f;
    float nuxy = 0.0f;
    float nuyx = 0.0f;
    float flexuralEx = 0.0f;
    float flexuralEy = 0.0f;
    float flexuralGxy = 0.0f;
    float flexuralNuxy = 0.0f;
    float flexuralNuyx = 0.0f;
};
EngineeringConstants engineeringConstants(const Laminate& laminate);

}  // namespace keldrim
