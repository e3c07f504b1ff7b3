// The library's laminate: the engine's laminate stage run on a record of its
// own, its results copied out as the library's value types.

#include <cmath>
#include <cstddef>
#include <utility>

#include "library/checks.h"
#include "library/record.h"
#include "library/exact_arithmetic.h"
#include "keldrim/laminate.h"
#include "laminate/lamination.h"

namespace keldrim {

namespace library_detail {

namespace {

// Copies layer k of a one-based engine array into a zero-based matrix, so M(3, 3, k) lands in
// out[2][2]. The caller decides what k counts: a material for Q, a ply for QBAR.
Matrix3 matrix3(const auto& M, int k)
{
    Matrix3 out{};
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            out[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] = M(i, j, k);
        }
    }
    return out;
}

// The reverse of laminateMatrix: going through both leaves each element where it was.
Matrix6 matrix6(const LaminateMatrix& M)
{
    Matrix6 out{};
    for (int i = 1; i <= kLaminateOrder; ++i) {
        for (int j = 1; j <= kLaminateOrder; ++j) {
            out[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)] = M(i, j);
        }
    }
    return out;
}

}  // namespace

// Fills the engine's one-based tables from the zero-based vectors. Nothing here compares the sizes
// with the tables, so callers run requireCapacity first.
void loadLayup(const Layup& layup, MaterialTable& m, PlyStack& p)
{
    m.materialCount = static_cast<std::int32_t>(layup.materials.size());
    for (int k = 1; k <= m.materialCount; ++k) {
        const Material& material = layup.materials[static_cast<std::size_t>(k - 1)];
        m.E11(k) = material.E11;
        m.E22(k) = material.E22;
        m.NU12(k) = material.NU12;
        m.G12(k) = material.G12;
        m.ALP11(k) = material.ALP11;
        m.ALP22(k) = material.ALP22;
        m.THICKNESS(k) = material.thickness;
    }
    p.symmetricFlag = 'Y';
    // The count of the whole stack in layup.plies, both halves together, not of one half.
    p.plyCount = static_cast<std::int32_t>(layup.plies.size());
    for (int i = 1; i <= p.plyCount; ++i) {
        const Ply& ply = layup.plies[static_cast<std::size_t>(i - 1)];
        p.plyMaterial(i) = ply.material;
        p.plyAngle(i) = ply.angle;
        // The angle is held twice, as given and in radians, so the two have to be written
        // together.
        p.plyAngleRad(i) = angleInRadians(ply.angle);
    }
}

LaminateMatrix laminateMatrix(const Matrix6& ABD)
{
    LaminateMatrix M;
    for (int i = 1; i <= kLaminateOrder; ++i) {
        for (int j = 1; j <= kLaminateOrder; ++j) {
            M(i, j) = ABD[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
        }
    }
    return M;
}

// Reads a record that buildLaminate has already been run on. The layup is taken by value and moved
// into the result, which therefore owns the description it was computed from.
Laminate laminateOf(const AnalysisState& s, Layup layup)
{
    Laminate out;
    out.layup = std::move(layup);
    const int materials = s.materials.materialCount;
    const int plies = s.laminate.plyCount;
    for (int k = 1; k <= materials; ++k) {
        // One Q for each material but one QBAR for each ply: 2 materials in a stack of 8 plies
        // give 2 and 8 matrices.
        out.Q.push_back(matrix3(s.stiffness.Q, k));
    }
    for (int i = 1; i <= plies; ++i) {
        out.QBAR.push_back(matrix3(s.stiffness.QBAR, i));
        const PlyExpansions& alpha = s.expansion.plyAlphaXY;
        out.plyAlpha.push_back({alpha(1, i), alpha(2, i), alpha(3, i)});
    }
    // n plies are bounded by n + 1 heights, and the end iterator is exclusive, hence the + 1: 8
    // plies copy 9 values.
    out.z.assign(s.laminate.plyZ.begin(), s.laminate.plyZ.begin() + plies + 1);
    out.totalThickness = s.laminate.totalThickness;
    out.ABD = matrix6(s.stiffness.ABD);
    out.abd = matrix6(s.stiffness.abd);
    for (int i = 1; i <= 6; ++i) {
        out.thermalResultants[static_cast<std::size_t>(i - 1)] = s.expansion.thermalResultants(i);
    }
    out.alphaX = s.expansion.alphaX;
    out.alphaY = s.expansion.alphaY;
    return out;
}

}  // namespace library_detail

namespace {

using library_detail::loadLayup;

// Ply stacks and material tables hold at most 60 and 5 entries.
void requireHalfSize(std::size_t plies)
{
    if (plies > std::size_t{kMaxSymmetricPlies}) {
        throw InputError("the number of symmetric plies must be at most " +
                         std::to_string(kMaxSymmetricPlies) + ", not " + std::to_string(plies));
    }
}

}  // namespace

Layup symmetricLayup(std::vector<Material> materials, std::span<const Ply> half, Checks checks)
{
    // The upper limit is enforced whatever checks says; only the empty half is let through when
    // checks are skipped, and it then yields a layup with no plies.
    requireHalfSize(half.size());
    if (checks == Checks::Made && half.empty()) {
        throw InputError("the number of symmetric plies must be at least 1, not 0");
    }
    Layup layup{std::move(materials), {}};
    // The first ply of half ends up on both outer faces and the last is doubled at the middle: 0,
    // 45, 90 becomes 0, 45, 90, 90, 45, 0.
    layup.plies.assign(half.begin(), half.end());
    // The mirror half: ply n + 1 repeats ply n, ply 2n repeats ply 1.
    layup.plies.insert(layup.plies.end(), half.rbegin(), half.rend());
    return layup;
}

// Needs only the two input tables, so it sums the thickness without building any stiffness. The
// capacity check comes before loadLayup because that writes one entry for each material and ply.
float totalThickness(const Layup& layup)
{
    const library_detail::ExactArithmetic exact;
    library_detail::requireCapacity(layup);
    MaterialTable m;
    PlyStack p;
    loadLayup(layup, m, p);
    return summedThickness(m, p);
}

Laminate analyseLaminate(const Layup& layup, Checks checks)
{
    const library_detail::ExactArithmetic exact;
    // The input checks can be skipped, but requireCapacity below cannot: loadLayup relies on it in
    // either case.
    if (checks == Checks::Made) {
        library_detail::checkLayup(layup);
    }
    library_detail::requireCapacity(layup);
    AnalysisState s;
    loadLayup(layup, s.materials, s.laminate);
    // buildLaminate receives nothing but the record, so the tables and the total thickness are put
    // in place before it runs.
    s.laminate.totalThickness = summedThickness(s.materials, s.laminate);
    buildLaminate(s);
    return library_detail::laminateOf(s, layup);
}

SpecialOrthotropy specialOrthotropy(const Laminate& laminate)
{
    const library_detail::ExactArithmetic exact;
    // Rows and columns 3 to 5 of [ABD] are the bending block [D], so [3][5] is D16 and [4][5] is
    // D26. A zero D11 or D22 does not throw: the floating-point division gives an infinity or
    // not-a-number.
    const Matrix6& ABD = laminate.ABD;
    SpecialOrthotropy out;
    out.d16OverD11 = static_cast<float>(double(ABD[3][5]) / double(ABD[3][3]));
    out.d26OverD22 = static_cast<float>(double(ABD[4][5]) / double(ABD[4][4]));
    for (const Ply& ply : laminate.layup.plies) {
        // One ply that fails the test is enough, and no later ply clears the warning.
        if (!isNearlyCrossPly(ply.angle)) {
            out.angleWarning = true;
        }
    }
    return out;
}

// Reads the constants off the inverse matrix [abd]: the in-plane ones from its first three rows,
// the flexural ones from the last three. The arithmetic is in double and each result is rounded to
// float at the end. A zero thickness gives no exception but infinities or not-a-number.
EngineeringConstants engineeringConstants(const Laminate& laminate)
{
    const library_detail::ExactArithmetic exact;
    const Matrix6& c = laminate.abd;
    const double h = double(laminate.totalThickness);
    const double h3 = h * h * h;
    EngineeringConstants out;
    // With h = 0.1 and a11 = 0.05 this is 1 / (0.1 * 0.05) = 200.
    out.Ex = static_cast<float>(1.0 / (h * double(c[0][0])));
    out.Ey = static_cast<float>(1.0 / (h * double(c[1][1])));
    out.Gxy = static_cast<float>(1.0 / (h * double(c[2][2])));
    // Both Poisson ratios use the same a12 and differ only in the divisor, so nuxy / Ex equals
    // nuyx / Ey up to rounding.
    out.nuxy = static_cast<float>(-double(c[0][1]) / double(c[0][0]));
    out.nuyx = static_cast<float>(-double(c[0][1]) / double(c[1][1]));
    // The 12 comes from the bending inertia of a unit width, h^3 / 12. With h = 0.1 and d11 = 60
    // this is 12 / (0.001 * 60) = 200.
    out.flexuralEx = static_cast<float>(12.0 / (h3 * double(c[3][3])));
    out.flexuralEy = static_cast<float>(12.0 / (h3 * double(c[4][4])));
    out.flexuralGxy = static_cast<float>(12.0 / (h3 * double(c[5][5])));
    out.flexuralNuxy = static_cast<float>(-double(c[3][4]) / double(c[3][3]));
    out.flexuralNuyx = static_cast<float>(-double(c[3][4]) / double(c[4][4]));
    return out;
}

}  // namespace keldrim
