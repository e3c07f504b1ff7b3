// Will the laminate hold? The strains and stresses in every ply of a laminate
// under in-plane resultants, moments and a temperature change, the failure
// criteria of each ply, the first-ply failure, and the same at a point of a
// loaded plate. Computed in double precision from the laminate of
// keldrim/laminate.h (its single-precision [abd], [Q], thermal resultants and
// ply coordinates widened to double).
//
// Conventions (with those of keldrim/laminate.h):
// - z is up, measured from the mid-plane; ply 1 is the bottom ply, between
//   z[0] = -h/2 and z[1]. In every table the plies are indexed from 0 (index 0
//   is ply 1); a first-ply failure names its ply from 1.
// - Each ply is examined at three positions: its bottom (z[k - 1]), its middle
//   and its top (z[k]), in that order (Position::Bottom, Middle, Top).
// - Components are (x, y, xy) in plate axes and (1, 2, 12) in ply axes, 1 along
//   the fibres. Shear strains are engineering shear strains (gamma = 2 eps).
// - Strains are total strains: in plate axes eps = eps0 + z kappa, in ply
//   axes the same strain transformed (m = cos(angle), n = sin(angle)):
//     eps1 = m^2 epsx + n^2 epsy + m n gamxy
//     eps2 = n^2 epsx + m^2 epsy - m n gamxy
//     gam12 = -2 m n epsx + 2 m n epsy + (m^2 - n^2) gamxy.
//   Stresses come from the mechanical strain, the total strain less the
//   ply's free thermal expansion: (eps1 - ALP11 dT, eps2 - ALP22 dT, gam12)
//   times the material's [Q]; in plate axes they are the ply-axis stresses
//   transformed back.
// - dT is the change from the stress-free temperature. The mid-plane strains
//   and curvatures are [abd] (N + NT dT, M + MT dT), NT and MT the laminate's
//   thermal resultants per degree: a free laminate (N = M = 0) heated
//   uniformly takes its free expansion, and its plies carry only the residual
//   stresses of their mismatch, which sum to zero resultants.
// - Resultants: N in force per length, positive in tension; M in force, with
//   M = integral of sigma z dz (a positive Mxx stretches the top face).
//
// Failure criteria (strengths from Material::strengths, every one positive;
// sigma, tau the ply-axis stresses, eps the ply-axis mechanical strains):
// - maximum stress: the largest of sigma1 / Xt (sigma1 >= 0) or -sigma1 / Xc,
//   sigma2 / Yt or -sigma2 / Yc, |tau12| / S;
// - maximum strain: the same on the mechanical strains with the allowables
//   Xt / E11, Xc / E11, Yt / E22, Yc / E22 and S / G12;
// - Tsai-Hill: (sigma1 / X)^2 - sigma1 sigma2 / X^2 + (sigma2 / Y)^2 + (tau12 / S)^2,
//   X = Xt where sigma1 >= 0 else Xc, Y = Yt where sigma2 >= 0 else Yc;
// - Tsai-Wu: F1 sigma1 + F2 sigma2 + F11 sigma1^2 + F22 sigma2^2 + F66 tau12^2
//   + 2 F12 sigma1 sigma2, F1 = 1/Xt - 1/Xc, F2 = 1/Yt - 1/Yc,
//   F11 = 1/(Xt Xc), F22 = 1/(Yt Yc), F66 = 1/S^2, F12 = F12* sqrt(F11 F22);
// - Hashin (1980, plane stress): fibre (sigma1/Xt)^2 + (tau12/S)^2 where
//   sigma1 >= 0, (sigma1/Xc)^2 where sigma1 < 0; matrix (sigma2/Yt)^2 +
//   (tau12/S)^2 where sigma2 >= 0, (sigma2/(2 ST))^2 + ((Yc/(2 ST))^2 - 1)
//   sigma2/Yc + (tau12/S)^2 where sigma2 < 0 (ST = S unless given); the index
//   is the larger of the two.
// A point fails where its index reaches 1. The strength ratio R of a point is
// the smallest factor lambda > 0 on the mechanical load (N, M) at which the
// index of (the thermal stresses + lambda x the stresses of the load) reaches
// 1, the thermal stresses held; for Tsai-Wu the positive root of its
// quadratic. R = 0 where the thermal stresses alone reach it; R = +infinity
// where no factor does (a point the load does not stress towards failure).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "keldrim/batch.h"
#include "keldrim/input_error.h"
#include "keldrim/laminate.h"
#include "keldrim/limits.h"
#include "keldrim/plate.h"

namespace keldrim {

using Vector3d = std::array<double, 3>;

// What loads the laminate: in-plane resultants (Nxx, Nyy, Nxy), moments
// (Mxx, Myy, Mxy) and the temperature change from the stress-free temperature.
struct PlyLoad {
    Vector3d N{};
    Vector3d M{};
    double deltaT = 0.0;
};

enum class Position : int { Bottom = 0, Middle = 1, Top = 2 };

// One value triple per ply and position: table[ply][position][component],
// ply 0 the bottom ply; only the laminate's plies are filled.
using PlyTable = std::array<std::array<Vector3d, 3>, kMaxPlies>;

struct PlyResponse {
    int plies = 0;
    PlyLoad load;
    Vector3d midplaneStrain{};  // eps0x, eps0y, gam0xy
    Vector3d curvature{};       // kappax, kappay, kappaxy
    PlyTable strainPlate;       // total strain, plate axes
    PlyTable strainPly;         // total strain, ply axes
    PlyTable stressPlate;       // stress, plate axes
    PlyTable stressPly;         // stress, ply axes
};

// The response of any stack (symmetric or not). Checks::Made refuses a
// non-finite load or temperature change. Reads the laminate's plies, [abd],
// [Q], z and thermal resultants; allocates nothing. Keeps, on its thread,
// the mid-plane strains, the kinds of ply and their directions that it
// formed, with the values they were formed from, for firstPlyFailure of the
// same laminate under the same load (until the next response on the thread).
PlyResponse plyResponse(const Laminate& laminate, const PlyLoad& load,
                        Checks checks = Checks::Made);

enum class Criterion : int { MaxStress = 0, MaxStrain = 1, TsaiHill = 2, TsaiWu = 3, Hashin = 4 };
inline constexpr int kCriteria = 5;

// The Python names: "max_stress", "max_strain", "tsai_hill", "tsai_wu", "hashin".
std::string_view criterionName(Criterion criterion);

// The way a point fails. Maximum stress and maximum strain: the component
// that reaches its allowable. Hashin: fibre or matrix, as the governing one of
// the two, by the sign of sigma1 or sigma2. Tsai-Hill and Tsai-Wu, which have
// no mode of their own: the dominant term at failure, the largest of
// |sigma1| / X, |sigma2| / Y, |tau12| / S (X, Y by the sign of the stress).
// None where the point never fails (R = +infinity).
enum class FailureMode : int {
    None = 0,
    FibreTension = 1,
    FibreCompression = 2,
    MatrixTension = 3,
    MatrixCompression = 4,
    Shear = 5,
};

// "fibre tension", "fibre compression", "matrix tension", "matrix
// compression", "shear", "none".
std::string_view failureModeName(FailureMode mode);

struct FailureOptions {
    double tsaiWuF12Star = -0.5;  // F12* of Tsai-Wu
};

// A criterion's first-ply failure: the smallest strength ratio over every ply
// and position (the first in the order ply 1 bottom, middle, top, ply 2 ...
// where several are equal), the ply (from 1), the position and the mode there,
// and the load at that factor, factor x (N, M). A load that fails no point:
// factor +infinity, ply 0, FailureMode::None, N and M zero.
struct PlyFailure {
    double factor = 0.0;
    int ply = 0;
    Position position = Position::Bottom;
    FailureMode mode = FailureMode::None;
    Vector3d N{};
    Vector3d M{};
};

using FirstPlyFailure = std::array<PlyFailure, kCriteria>;  // by Criterion

// Each criterion at every point: criterionTable[criterion][ply][position].
template <typename T>
using CriterionTable = std::array<std::array<std::array<T, 3>, kMaxPlies>, kCriteria>;

struct FailureAnalysis {
    int plies = 0;
    CriterionTable<double> index;        // at the whole load (thermal + mechanical)
    CriterionTable<double> ratio;        // the strength ratio R
    CriterionTable<FailureMode> mode;    // the mode at R
    FirstPlyFailure first;
};

// Every criterion at every point of a response. Throws InputError when a
// ply's material has no strengths ("material 2: ..."); Checks::Made also
// refuses strengths that are not finite and greater than zero, and an F12*
// that is not finite. Allocates nothing.
FailureAnalysis failureAnalysis(const Laminate& laminate, const PlyResponse& response,
                                const FailureOptions& options = {},
                                Checks checks = Checks::Made);

// The first-ply failure of a response for each criterion, without the
// tables of failureAnalysis (its `first`, the same bits). Takes what
// plyResponse kept on this thread where it is of this laminate and the
// response's load: where the plies, z, [abd], thermal resultants and load
// are all the same, bit for bit, as they were; otherwise forms them again.
FirstPlyFailure firstPlyFailure(const Laminate& laminate, const PlyResponse& response,
                                const FailureOptions& options = {},
                                Checks checks = Checks::Made);

// The first-ply failure for each criterion under a load, without forming
// the response's tables (the same bits as from plyResponse's response, and
// as failureAnalysis's first). It forms a point's ratios only where bounds
// of the criteria say the point might fail before the smallest ratio found
// so far, and keeps, on each thread, what it derives from the last stack's
// materials, for the next stack of the same materials (a sweep's). After
// plyResponse of the same laminate and load it takes what that kept, as the
// overload above does.
FirstPlyFailure firstPlyFailure(const Laminate& laminate, const PlyLoad& load,
                                const FailureOptions& options = {},
                                Checks checks = Checks::Made);

// ---- at a point of a loaded plate --------------------------------------------

// The bending moments of a plate solution at the point (x, y), 0 <= x <= a,
// 0 <= y <= b, from its deflection w (along +z, as the transverse load:
// Mxx = -(D11 w,xx + D12 w,yy), Myy = -(D12 w,xx + D22 w,yy),
// Mxy = -2 D66 w,xy, with D16 = D26 = 0 as the plate solutions assume):
// - the sinusoidal closed forms (exact): one entry, from the amplitude of
//   w = W sin(pi x / a) sin(pi y / b) formed in double as the closed form's;
// - the Navier series (uniform, patch and point loads): a table as the
//   deflection's convergence study, entry j summing the j x j terms of odd
//   m, n = 1, 3, ..., 2j - 1.
// N holds the plate's in-plane resultants (Nxx, Nyy, 0): S4 cases the given
// ones, S1 and S2/S1 those the closed form's supports give from the
// temperature (and Nxx); deltaT the service temperature less the stress-free
// one for the S1 and S2/S1 cases, else 0.
struct PlateMoments {
    std::vector<Vector3d> moments;  // Mxx, Myy, Mxy per entry
    Vector3d N{};
    double deltaT = 0.0;
    SpecialOrthotropy orthotropy;
};

// Refuses (InputError) the buckling cases, which have no moments, a point
// outside the plate, and, for a point load, the load point (the centre),
// where the moments are unbounded. Checks::Made also makes the checks of
// solve().
PlateMoments plateMoments(const Laminate& laminate, const Plate& plate, const Loading& loading,
                          double x, double y, Checks checks = Checks::Made);

// The load at the point: N, the last entry's moments and deltaT.
PlyLoad plateLoad(const PlateMoments& moments);

// ---- sweeps ------------------------------------------------------------------

// firstPlyFailure for each laminate of a sweep (keldrim/batch.h), each
// laminate analysed and loaded by loads[i] (or loads[0] for all); threads and
// keep as forEachLaminate's. Each result has the bits of the one-at-a-time call.
void forEachFirstPlyFailure(const Stacks& stacks, std::span<const PlyLoad> loads,
                            const std::function<void(std::size_t, const FirstPlyFailure&)>& keep,
                            const FailureOptions& options = {}, unsigned threads = 0,
                            Checks checks = Checks::Made);

std::vector<FirstPlyFailure> sweepFirstPlyFailure(const Stacks& stacks,
                                                  std::span<const PlyLoad> loads,
                                                  const FailureOptions& options = {},
                                                  unsigned threads = 0,
                                                  Checks checks = Checks::Made);

// ---- the material library ----------------------------------------------------

// Typical unidirectional ply materials as composites textbooks tabulate them,
// in SI units (Pa, m, 1/K), each with its strengths. Typical values: check
// them against a supplier's data before relying on them.
namespace materials {

Material T300_5208();     // carbon/epoxy
Material AS4_3501_6();    // carbon/epoxy
Material EGlassEpoxy();   // E-glass/epoxy
Material Kevlar49Epoxy(); // aramid (Kevlar 49)/epoxy

// The names of the library, as byName reads them and Python spells them:
// "T300_5208", "AS4_3501_6", "E_glass_epoxy", "Kevlar49_epoxy".
std::span<const std::string_view> names();

// A material by its name; InputError for a name not in the library.
Material byName(std::string_view name);

}  // namespace materials

}  // namespace keldrim
