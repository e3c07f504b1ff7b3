// The Rayleigh-Ritz model (see model.h): assembly of K and G(N) for each
// class of unknowns, the critical factors of buckling and the deflection.

#include "ritz/model.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <Eigen/Cholesky>
#include <Eigen/Eigenvalues>
#include <Eigen/LU>

namespace keldrim::ritz_detail {

namespace {

// The derivatives' scales on the mapped spans, and the area element.
struct Scales {
    double sx;  // d/dx = sx d/dxi
    double sy;
    double J;   // dx dy = J dxi deta
};

Scales scalesOf(const Plate& plate)
{
    const double a = double(plate.a);
    const double b = double(plate.b);
    return {2.0 / a, 2.0 / b, 0.25 * a * b};
}

// Every class's eigenvalue below this fraction of the largest magnitude is
// taken for zero: a load that never buckles the plate in that direction.
constexpr double kZeroEigenvalue = 1e-10;

}  // namespace

Bending bendingOf(const Laminate& laminate)
{
    const auto& M = laminate.ABD;
    return {double(M[3][3]), double(M[3][4]), double(M[3][5]),
            double(M[4][4]), double(M[4][5]), double(M[5][5])};
}

Block blockOf(int terms, int parity)
{
    Block block;
    block.terms = terms;
    const int coarse = terms - 2;
    for (const bool inCoarse : {true, false}) {
        for (int i = 0; i < terms; ++i) {
            for (int j = 0; j < terms; ++j) {
                if ((i + j) % 2 == parity && (i < coarse && j < coarse) == inCoarse) {
                    block.i.push_back(i);
                    block.j.push_back(j);
                }
            }
        }
        if (inCoarse) {
            block.coarseCount = static_cast<int>(block.i.size());
        }
    }
    return block;
}

namespace {

// Adds entry(X, Y) to A(r, t) and A(t, r) for every pair of the block's
// unknowns r >= t (once on the diagonal), X(p, q) and Y(p, q) being the
// integrals of the p-th and q-th derivatives of their functions along x and y.
template <typename Entry>
void addSymmetric(const Basis& basis, const Block& block, Eigen::MatrixXd& A, const Entry& entry)
{
    const auto n = static_cast<Eigen::Index>(block.i.size());
    for (Eigen::Index r = 0; r < n; ++r) {
        const int i = block.i[static_cast<std::size_t>(r)];
        const int j = block.j[static_cast<std::size_t>(r)];
        for (Eigen::Index t = 0; t <= r; ++t) {
            const int k = block.i[static_cast<std::size_t>(t)];
            const int l = block.j[static_cast<std::size_t>(t)];
            const auto X = [&](int p, int q) { return basis.at(p, q, i, k); };
            const auto Y = [&](int p, int q) { return basis.at(p, q, j, l); };
            const double value = entry(X, Y);
            A(r, t) += value;
            if (t != r) {
                A(t, r) += value;
            }
        }
    }
}

}  // namespace

void stiffnessMatrix(const Basis& basis, const Block& block, const Bending& D, const Plate& plate,
                     Eigen::MatrixXd& K)
{
    const Scales s = scalesOf(plate);
    const double sx2 = s.sx * s.sx;
    const double sy2 = s.sy * s.sy;
    const double c11 = s.J * D.D11 * sx2 * sx2;
    const double c12 = s.J * D.D12 * sx2 * sy2;
    const double c22 = s.J * D.D22 * sy2 * sy2;
    const double c66 = s.J * 4.0 * D.D66 * sx2 * sy2;
    const double c16 = s.J * 2.0 * D.D16 * sx2 * s.sx * s.sy;
    const double c26 = s.J * 2.0 * D.D26 * s.sx * s.sy * sy2;
    const auto n = static_cast<Eigen::Index>(block.i.size());
    K.setZero(n, n);
    addSymmetric(basis, block, K, [&](const auto& X, const auto& Y) {
        return c11 * X(2, 2) * Y(0, 0)
               + c12 * (X(2, 0) * Y(0, 2) + X(0, 2) * Y(2, 0))
               + c22 * X(0, 0) * Y(2, 2)
               + c66 * X(1, 1) * Y(1, 1)
               + c16 * (X(2, 1) * Y(0, 1) + X(1, 2) * Y(1, 0))
               + c26 * (X(0, 1) * Y(2, 1) + X(1, 0) * Y(1, 2));
    });
}

void addLoadMatrix(const Basis& basis, const Block& block, const InPlaneLoads& N,
                   const Plate& plate, Eigen::MatrixXd& A)
{
    const Scales s = scalesOf(plate);
    const double cxx = s.J * N.Nxx * s.sx * s.sx;
    const double cyy = s.J * N.Nyy * s.sy * s.sy;
    const double cxy = s.J * N.Nxy * s.sx * s.sy;
    addSymmetric(basis, block, A, [&](const auto& X, const auto& Y) {
        return cxx * X(1, 1) * Y(0, 0) + cyy * X(0, 0) * Y(1, 1)
               + cxy * (X(1, 0) * Y(0, 1) + X(0, 1) * Y(1, 0));
    });
}

namespace {

// The eigenvector of the symmetric tridiagonal T (diagonal d, off-diagonal e)
// for its eigenvalue mu, already computed: two steps of inverse iteration,
// (T - mu I) z_(k+1) = z_k, each solved by Gaussian elimination with row
// interchanges (the scheme of LAPACK's gttrf and gtts2, whose stein computes
// eigenvectors of a tridiagonal matrix in the same way). A pivot that
// vanishes is replaced by the rounding of T's norm, so the solve never fails;
// the nearly singular system is what makes the solution the eigenvector.
Eigen::VectorXd tridiagonalMode(const Eigen::VectorXd& d, const Eigen::VectorXd& e, double mu)
{
    const Eigen::Index n = d.size();
    if (n == 1) {
        return Eigen::VectorXd::Ones(1);
    }
    const double norm = d.cwiseAbs().maxCoeff() + 2.0 * e.cwiseAbs().maxCoeff();
    const double tiny = std::numeric_limits<double>::epsilon() * norm;
    Eigen::VectorXd dd = d.array() - mu;
    Eigen::VectorXd dl = e;
    Eigen::VectorXd du = e;
    Eigen::VectorXd du2 = Eigen::VectorXd::Zero(n);
    std::vector<bool> swapped(static_cast<std::size_t>(n), false);
    for (Eigen::Index i = 0; i + 1 < n; ++i) {
        if (std::fabs(dd(i)) >= std::fabs(dl(i))) {
            if (dd(i) == 0.0) {
                dd(i) = tiny;
            }
            const double f = dl(i) / dd(i);
            dl(i) = f;
            dd(i + 1) -= f * du(i);
        } else {
            const double f = dd(i) / dl(i);
            dd(i) = dl(i);
            dl(i) = f;
            const double t = du(i);
            du(i) = dd(i + 1);
            dd(i + 1) = t - f * dd(i + 1);
            if (i + 2 < n) {
                du2(i) = du(i + 1);
                du(i + 1) = -f * du(i + 1);
            }
            swapped[static_cast<std::size_t>(i)] = true;
        }
    }
    if (dd(n - 1) == 0.0) {
        dd(n - 1) = tiny;
    }
    Eigen::VectorXd z = Eigen::VectorXd::Constant(n, 1.0 / std::sqrt(double(n)));
    for (int step = 0; step < 2; ++step) {
        for (Eigen::Index i = 0; i + 1 < n; ++i) {
            if (swapped[static_cast<std::size_t>(i)]) {
                const double t = z(i);
                z(i) = z(i + 1);
                z(i + 1) = t - dl(i) * z(i);
            } else {
                z(i + 1) -= dl(i) * z(i);
            }
        }
        z(n - 1) /= dd(n - 1);
        z(n - 2) = (z(n - 2) - du(n - 2) * z(n - 1)) / dd(n - 2);
        for (Eigen::Index i = n - 3; i >= 0; --i) {
            z(i) = (z(i) - du(i) * z(i + 1) - du2(i) * z(i + 2)) / dd(i);
        }
        z.normalize();
    }
    return z;
}

// A := L^-1 A L^-T for the symmetric A (its lower triangle, which alone is
// read and written) and the lower triangular L (the lower triangle of
// `factor`): the reduction of A x = mu L L' x to a standard problem, in
// blocks of columns as LAPACK's sygst (itype 1) does it, with half the work
// of two triangular solves.
void reduceToStandard(const Eigen::MatrixXd& factor, Eigen::MatrixXd& A)
{
    constexpr Eigen::Index kBlock = 32;
    const Eigen::Index n = A.rows();
    for (Eigen::Index k = 0; k < n; k += kBlock) {
        const Eigen::Index kb = std::min(kBlock, n - k);
        const Eigen::Index rest = n - k - kb;
        const auto L11 = factor.block(k, k, kb, kb).triangularView<Eigen::Lower>();
        // A11 := L11^-1 A11 L11^-T, formed in full from its lower triangle.
        Eigen::MatrixXd A11 = A.block(k, k, kb, kb).selfadjointView<Eigen::Lower>();
        L11.solveInPlace(A11);
        L11.solveInPlace(A11.transpose());
        A.block(k, k, kb, kb) = A11;
        if (rest == 0) {
            break;
        }
        auto A21 = A.block(k + kb, k, rest, kb);
        const auto L21 = factor.block(k + kb, k, rest, kb);
        auto A22 = A.block(k + kb, k + kb, rest, rest);
        L11.transpose().solveInPlace<Eigen::OnTheRight>(A21);
        A21.noalias() -= 0.5 * L21 * A11;
        A22.triangularView<Eigen::Lower>() -= A21 * L21.transpose();
        A22.triangularView<Eigen::Lower>() -= L21 * A21.transpose();
        A21.noalias() -= 0.5 * L21 * A11;
        factor.block(k + kb, k + kb, rest, rest).triangularView<Eigen::Lower>().solveInPlace(A21);
    }
}

// One class's extreme eigenvalues mu of G(growing) x = mu (K + G(held)) x,
// at the block's size and at its first coarseCount unknowns: lambda = -1 / mu,
// so the most negative mu gives the smallest positive factor and the most
// positive mu the negative factor of smallest magnitude.
struct ClassExtremes {
    bool definite = true;
    double lowest = 0.0;   // the most negative mu
    double highest = 0.0;  // the most positive mu
    Eigen::VectorXd lowestMode;
    Eigen::VectorXd highestMode;
    const Eigen::MatrixXd* C = nullptr;  // the standard problem (lower triangle)
};

// What one class's solutions work in, kept by each thread from call to call
// (one set per class, whose sizes differ for an odd M): matrices of this
// size, allocated and freed at every call, would each time be new pages from
// the system.
struct Workspace {
    Eigen::MatrixXd K;
    Eigen::MatrixXd C;
    Eigen::MatrixXd coarse;
    Eigen::LLT<Eigen::MatrixXd> llt;
    Eigen::Tridiagonalization<Eigen::MatrixXd> tridiagonal;
    Eigen::Tridiagonalization<Eigen::MatrixXd> coarseTridiagonal;
};

Workspace& workspace(int parity)
{
    thread_local Workspace classes[2];
    return classes[parity];
}

// The extreme eigenvalues of the symmetric C (its lower triangle alone is
// read) and, when asked, C's eigenvectors for them; `tridiagonal` holds the
// reduction.
void extremes(const Eigen::MatrixXd& C, Eigen::Tridiagonalization<Eigen::MatrixXd>& tridiagonal,
              double& lowest, double& highest, Eigen::VectorXd* lowestMode,
              Eigen::VectorXd* highestMode)
{
    // C's eigenvalues through its tridiagonal form T = Q' C Q (Eigen's
    // Householder reduction and implicit QR); the two modes wanted, of the
    // extreme eigenvalues found, from T and Q (tridiagonalMode).
    tridiagonal.compute(C);
    const Eigen::VectorXd diagonal = tridiagonal.diagonal();
    const Eigen::VectorXd offDiagonal = tridiagonal.subDiagonal();
    Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eigen;
    eigen.computeFromTridiagonal(diagonal, offDiagonal, Eigen::EigenvaluesOnly);
    const Eigen::VectorXd& mu = eigen.eigenvalues();
    lowest = mu(0);
    highest = mu(mu.size() - 1);
    if (lowestMode != nullptr) {
        *lowestMode = tridiagonal.matrixQ() * tridiagonalMode(diagonal, offDiagonal, lowest);
        *highestMode = tridiagonal.matrixQ() * tridiagonalMode(diagonal, offDiagonal, highest);
    }
}

ClassExtremes classExtremes(const Basis& basis, const Block& block, int parity, const Bending& D,
                            const Plate& plate, const InPlaneLoads& growing,
                            const InPlaneLoads& held, bool modes)
{
    ClassExtremes out;
    Workspace& w = workspace(parity);
    stiffnessMatrix(basis, block, D, plate, w.K);
    if (held.Nxx != 0.0 || held.Nyy != 0.0 || held.Nxy != 0.0) {
        addLoadMatrix(basis, block, held, plate, w.K);
    }
    // The symmetric-definite problem reduced to a standard one with the
    // Cholesky factor of K: C = L^-1 G L^-T, x = L^-T y. The coarse unknowns
    // come first, so that the coarse problem's K, L and C are the leading
    // blocks of these.
    w.llt.compute(w.K);
    if (w.llt.info() != Eigen::Success) {
        out.definite = false;
        return out;
    }
    const auto n = static_cast<Eigen::Index>(block.i.size());
    w.C.setZero(n, n);
    addLoadMatrix(basis, block, growing, plate, w.C);
    reduceToStandard(w.llt.matrixLLT(), w.C);
    Eigen::VectorXd low;
    Eigen::VectorXd high;
    extremes(w.C, w.tridiagonal, out.lowest, out.highest, modes ? &low : nullptr,
             modes ? &high : nullptr);
    if (modes) {
        const auto U = w.llt.matrixU();
        out.lowestMode = U.solve(low);
        out.highestMode = U.solve(high);
    }
    out.C = &w.C;
    return out;
}

// A class's mode as terms x terms coefficients, the largest in magnitude +1.
std::vector<double> shapeOf(const Block& block, const Eigen::VectorXd& mode)
{
    const auto size = static_cast<std::size_t>(block.terms);
    std::vector<double> c(size * size, 0.0);
    double largest = 0.0;
    for (Eigen::Index r = 0; r < mode.size(); ++r) {
        if (std::fabs(mode(r)) > std::fabs(largest)) {
            largest = mode(r);
        }
    }
    for (Eigen::Index r = 0; r < mode.size(); ++r) {
        const auto i = static_cast<std::size_t>(block.i[static_cast<std::size_t>(r)]);
        const auto j = static_cast<std::size_t>(block.j[static_cast<std::size_t>(r)]);
        c[i * size + j] = mode(r) / largest;
    }
    return c;
}

// The factors of the extreme mu over both classes; `zero` is the magnitude
// below which a mu is taken for zero.
void factorsOf(double lowest, double highest, double zero, std::optional<double>& positive,
               std::optional<double>& negative)
{
    if (lowest < -zero) {
        positive = -1.0 / lowest;
    }
    if (highest > zero) {
        negative = -1.0 / highest;
    }
}

}  // namespace

Critical criticalFactors(int terms, const Bending& D, const Plate& plate,
                         const InPlaneLoads& growing, const InPlaneLoads& held, bool shapes)
{
    const Basis& tables = basis(terms);
    Critical out;
    ClassExtremes classes[2];
    const Block blocks[2] = {blockOf(terms, 0), blockOf(terms, 1)};
    double largest = 0.0;
    for (int c = 0; c < 2; ++c) {
        classes[c] = classExtremes(tables, blocks[c], c, D, plate, growing, held, shapes);
        if (!classes[c].definite) {
            out.heldLoadsBuckle = true;
            return out;
        }
        largest = std::max({largest, -classes[c].lowest, classes[c].highest});
    }
    const double zero = kZeroEigenvalue * largest;
    const int low = classes[0].lowest <= classes[1].lowest ? 0 : 1;
    const int high = classes[0].highest >= classes[1].highest ? 0 : 1;
    factorsOf(classes[low].lowest, classes[high].highest, zero, out.positive, out.negative);
    if (shapes && out.positive) {
        out.shapePositive = shapeOf(blocks[low], classes[low].lowestMode);
    }
    if (shapes && out.negative) {
        out.shapeNegative = shapeOf(blocks[high], classes[high].highestMode);
    }

    // The coarse problem of each class is its leading block, and its
    // eigenvalues interlace the class's: its lowest is not below the class's
    // lowest, its highest not above the class's highest. So an end that has
    // no factor at `terms` has none at terms - 2, and a class whose extreme
    // cannot beat the other class's coarse extreme need not be solved.
    double coarseLowest = 0.0;
    double coarseHighest = 0.0;
    bool solved[2] = {false, false};
    double classLowest[2] = {0.0, 0.0};
    double classHighest[2] = {0.0, 0.0};
    const auto solveCoarse = [&](int c) {
        if (!solved[c]) {
            const Eigen::Index nc = blocks[c].coarseCount;
            Workspace& w = workspace(c);
            w.coarse = classes[c].C->topLeftCorner(nc, nc);
            extremes(w.coarse, w.coarseTridiagonal, classLowest[c], classHighest[c], nullptr,
                     nullptr);
            solved[c] = true;
        }
    };
    if (out.positive) {
        solveCoarse(low);
        coarseLowest = classLowest[low];
        if (classes[1 - low].lowest < coarseLowest) {
            solveCoarse(1 - low);
            coarseLowest = std::min(coarseLowest, classLowest[1 - low]);
        }
    }
    if (out.negative) {
        solveCoarse(high);
        coarseHighest = classHighest[high];
        if (classes[1 - high].highest > coarseHighest) {
            solveCoarse(1 - high);
            coarseHighest = std::max(coarseHighest, classHighest[1 - high]);
        }
    }
    factorsOf(coarseLowest, coarseHighest, zero, out.coarsePositive, out.coarseNegative);
    return out;
}

Deflections deflectionAt(int terms, const Bending& D, const Plate& plate, const InPlaneLoads& N,
                         Transverse kind, double intensity, double xi, double eta)
{
    const Basis& tables = basis(terms);
    const bool loaded = N.Nxx != 0.0 || N.Nyy != 0.0 || N.Nxy != 0.0;
    Deflections out;
    // Every load here is symmetric about the centre: only the even class
    // carries it. The odd class tells whether the plate has buckled in an
    // antisymmetric mode.
    if (loaded) {
        const Block odd = blockOf(terms, 1);
        Workspace& w = workspace(1);
        stiffnessMatrix(tables, odd, D, plate, w.K);
        addLoadMatrix(tables, odd, N, plate, w.K);
        out.beyondBuckling = w.llt.compute(w.K).info() != Eigen::Success;
    }
    const Block even = blockOf(terms, 0);
    Workspace& w = workspace(0);
    Eigen::MatrixXd& A = w.K;
    stiffnessMatrix(tables, even, D, plate, A);
    if (loaded) {
        addLoadMatrix(tables, even, N, plate, A);
    }

    const std::vector<double>* load = nullptr;
    double scale = 0.0;
    const double J = 0.25 * double(plate.a) * double(plate.b);
    switch (kind) {
    case Transverse::HalfWave:
        load = &tables.halfWave;
        scale = intensity * J;
        break;
    case Transverse::Uniform:
        load = &tables.whole;
        scale = intensity * J;
        break;
    case Transverse::Patch:
        // P over (a/2) x (b/2), that is P / J per unit of the mapped area,
        // over the middle half of each span.
        load = &tables.middleHalf;
        scale = intensity;
        break;
    case Transverse::Point:
        load = &tables.centre;
        scale = intensity;
        break;
    }
    const auto n = static_cast<Eigen::Index>(even.i.size());
    Eigen::VectorXd F(n);
    std::vector<double> fx(static_cast<std::size_t>(terms)), fy(fx.size());
    functionValues(terms, xi, fx.data());
    functionValues(terms, eta, fy.data());
    Eigen::VectorXd at(n);
    for (Eigen::Index r = 0; r < n; ++r) {
        const auto i = static_cast<std::size_t>(even.i[static_cast<std::size_t>(r)]);
        const auto j = static_cast<std::size_t>(even.j[static_cast<std::size_t>(r)]);
        F(r) = scale * (*load)[i] * (*load)[j];
        at(r) = fx[i] * fy[j];
    }
    // The coarse unknowns come first: the coarse system is the leading block
    // of this one, and so is its Cholesky factor.
    const Eigen::Index nc = even.coarseCount;
    const Eigen::LLT<Eigen::MatrixXd>& llt = w.llt.compute(A);
    if (llt.info() == Eigen::Success) {
        out.fine = at.dot(llt.solve(F));
        const auto Lc = llt.matrixLLT().topLeftCorner(nc, nc).triangularView<Eigen::Lower>();
        Eigen::VectorXd c = Lc.solve(F.head(nc));
        Lc.transpose().solveInPlace(c);
        out.coarse = at.head(nc).dot(c);
    } else {
        // The factorization failed: the system is solved as it stands (K is
        // still A, which compute() copied and left alone).
        out.beyondBuckling = true;
        out.fine = at.dot(A.partialPivLu().solve(F));
        out.coarse = at.head(nc).dot(A.topLeftCorner(nc, nc).partialPivLu().solve(F.head(nc)));
    }
    return out;
}

double relativeChange(const std::optional<double>& fine, const std::optional<double>& coarse)
{
    if (!fine && !coarse) {
        return 0.0;
    }
    if (!fine || !coarse) {
        return std::numeric_limits<double>::infinity();
    }
    return std::fabs(*fine - *coarse) / std::fabs(*fine);
}

}  // namespace keldrim::ritz_detail
