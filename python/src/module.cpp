// The Python module keldrim: the library's value types and functions as
// Python classes and functions. It converts arguments and results (matrices
// and tables to float32 numpy arrays) and calls the library; every number
// comes from the library.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "keldrim/batch.h"
#include "keldrim/describe.h"
#include "keldrim/laminate.h"
#include "keldrim/plate.h"
#include "bindings.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace keldrim {
namespace {

// ---- conversions -------------------------------------------------------------

Checks checksFor(bool checks)
{
    return checks ? Checks::Made : Checks::Skipped;
}

// The shortest text that reads back as the same float, as Python writes a
// float: with a point or an exponent ("-0.0", "16777216.0", "1e-45"; "inf", "nan").
std::string text(float value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string s(buffer, end);
    if (s.find_first_not_of("-0123456789") == std::string::npos) {
        s += ".0";
    }
    return s;
}

template <std::size_t N>
py::array_t<float> matrixArray(const std::array<std::array<float, N>, N>& M)
{
    py::array_t<float> out({N, N});
    auto view = out.mutable_unchecked<2>();
    for (std::size_t i = 0; i < N; ++i) {
        for (std::size_t j = 0; j < N; ++j) {
            view(i, j) = M[i][j];
        }
    }
    return out;
}

template <std::size_t N>
py::array_t<float> matricesArray(const std::vector<std::array<std::array<float, N>, N>>& list)
{
    py::array_t<float> out({list.size(), N, N});
    auto view = out.mutable_unchecked<3>();
    for (std::size_t k = 0; k < list.size(); ++k) {
        for (std::size_t i = 0; i < N; ++i) {
            for (std::size_t j = 0; j < N; ++j) {
                view(k, i, j) = list[k][i][j];
            }
        }
    }
    return out;
}

template <std::size_t N>
py::array_t<float> rowsArray(const std::vector<std::array<float, N>>& rows)
{
    py::array_t<float> out({rows.size(), N});
    auto view = out.mutable_unchecked<2>();
    for (std::size_t k = 0; k < rows.size(); ++k) {
        for (std::size_t i = 0; i < N; ++i) {
            view(k, i) = rows[k][i];
        }
    }
    return out;
}

py::array_t<float> vectorArray(const float* values, std::size_t count)
{
    py::array_t<float> out(count);
    auto view = out.mutable_unchecked<1>();
    for (std::size_t i = 0; i < count; ++i) {
        view(i) = values[i];
    }
    return out;
}

using FloatArray = py::array_t<float, py::array::c_style | py::array::forcecast>;
using IntArray = py::array_t<int, py::array::c_style | py::array::forcecast>;

template <typename T>
std::vector<T> values(const py::array_t<T, py::array::c_style | py::array::forcecast>& array)
{
    return std::vector<T>(array.data(), array.data() + array.size());
}

// ---- reprs -------------------------------------------------------------------

std::string repr(const Material& m)
{
    return "Material(E11=" + text(m.E11) + ", E22=" + text(m.E22) + ", NU12=" + text(m.NU12) +
           ", G12=" + text(m.G12) + ", ALP11=" + text(m.ALP11) + ", ALP22=" + text(m.ALP22) +
           ", thickness=" + text(m.thickness) +
           (m.strengths ? ", strengths=" + std::string(py::repr(py::cast(*m.strengths))) : "") +
           ")";
}

// A double as Python writes it (the shortest text that reads back the same).
std::string text(double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string s(buffer, end);
    if (s.find_first_not_of("-0123456789") == std::string::npos) {
        s += ".0";
    }
    return s;
}

std::string repr(const Ply& p)
{
    return "Ply(material=" + std::to_string(p.material) + ", angle=" + text(p.angle) + ")";
}

std::string repr(const SpecialOrthotropy& s)
{
    return "SpecialOrthotropy(d16_over_d11=" + text(s.d16OverD11) +
           ", d26_over_d22=" + text(s.d26OverD22) +
           ", angle_warning=" + (s.angleWarning ? "True" : "False") + ")";
}

std::string repr(const CriticalLoad& c)
{
    return "CriticalLoad(Nxx=" + text(c.Nxx) + ", Nyy=" + text(c.Nyy) +
           ", m=" + std::to_string(c.m) + ", n=" + std::to_string(c.n) + ")";
}

std::string caseName(Case kind)
{
    return py::str(py::cast(kind));
}

// ---- sweeps ------------------------------------------------------------------

unsigned threadCount(std::optional<int> threads)
{
    if (!threads) {
        return 0;
    }
    if (*threads < 1) {
        throw py::value_error("threads must be at least 1, not " + std::to_string(*threads));
    }
    return static_cast<unsigned>(*threads);
}

// Rows of angles: a 1-D array is one row.
Stacks stacksOf(std::vector<Material> materials, const FloatArray& angles,
                const std::optional<IntArray>& plyMaterials,
                const std::optional<FloatArray>& thicknesses, bool symmetric)
{
    if (angles.ndim() != 1 && angles.ndim() != 2) {
        throw py::value_error("angles must be a 1-D or 2-D array, not " +
                              std::to_string(angles.ndim()) + "-D");
    }
    Stacks s;
    s.materials = std::move(materials);
    s.count = angles.ndim() == 1 ? 1 : static_cast<std::size_t>(angles.shape(0));
    s.plies = static_cast<std::size_t>(angles.shape(angles.ndim() - 1));
    s.angles = values(angles);
    if (plyMaterials) {
        s.plyMaterials = values(*plyMaterials);
    }
    if (thicknesses) {
        s.thicknesses = values(*thicknesses);
    }
    s.symmetric = symmetric;
    stackCount(s);  // the sizes agree
    return s;
}

// What a laminate sweep returns: one array per quantity, laminate by laminate.
struct LaminateSweep {
    py::array_t<float> ABD;
    py::array_t<float> abd;
    py::array_t<float> alphaX;
    py::array_t<float> alphaY;
    py::array_t<float> d16OverD11;
    py::array_t<float> d26OverD22;
    py::array_t<bool> angleWarning;
};

// The sweep, its results stored straight into the arrays by the threads that
// compute them, without the interpreter lock.
LaminateSweep laminateSweep(const Stacks& stacks, unsigned threads, Checks checks)
{
    const std::size_t n = stackCount(stacks);
    const std::size_t six = 6;
    LaminateSweep out{py::array_t<float>({n, six, six}), py::array_t<float>({n, six, six}),
                      py::array_t<float>(n),             py::array_t<float>(n),
                      py::array_t<float>(n),             py::array_t<float>(n),
                      py::array_t<bool>(n)};
    float* ABD = out.ABD.mutable_data();
    float* abd = out.abd.mutable_data();
    float* alphaX = out.alphaX.mutable_data();
    float* alphaY = out.alphaY.mutable_data();
    float* d16 = out.d16OverD11.mutable_data();
    float* d26 = out.d26OverD22.mutable_data();
    bool* warning = out.angleWarning.mutable_data();
    {
        py::gil_scoped_release unlocked;
        forEachLaminate(
            stacks,
            [&](std::size_t k, const Laminate& laminate) {
                for (std::size_t i = 0; i < 6; ++i) {
                    for (std::size_t j = 0; j < 6; ++j) {
                        ABD[(k * 6 + i) * 6 + j] = laminate.ABD[i][j];
                        abd[(k * 6 + i) * 6 + j] = laminate.abd[i][j];
                    }
                }
                alphaX[k] = laminate.alphaX;
                alphaY[k] = laminate.alphaY;
                const SpecialOrthotropy orthotropy = specialOrthotropy(laminate);
                d16[k] = orthotropy.d16OverD11;
                d26[k] = orthotropy.d26OverD22;
                warning[k] = orthotropy.angleWarning;
            },
            threads, checks);
    }
    return out;
}

// What a solution sweep returns. Every problem fills the arrays of its own
// case; the rest keep what the library's default results hold (zero), and a
// deflection table shorter than the longest is padded with NaN.
struct SolutionSweep {
    py::array_t<int> kind;
    py::array_t<float> centreDeflection;
    py::array_t<float> criticalNxx;
    py::array_t<float> criticalNyy;
    py::array_t<int> mode;
    py::array_t<float> criticalTemperature;
    py::array_t<int> thermalMode;
    py::array_t<float> d16OverD11;
    py::array_t<float> d26OverD22;
    py::array_t<bool> angleWarning;
};

SolutionSweep solutionSweep(const Stacks& stacks, const std::vector<Plate>& plates,
                            const std::vector<Loading>& loadings, unsigned threads,
                            Checks checks)
{
    std::size_t n = stackCount(stacks);
    n = std::max({n, plates.size(), loadings.size()});
    const std::size_t two = 2;
    SolutionSweep out{py::array_t<int>(n),
                      py::array_t<float>(),
                      py::array_t<float>({n, two}),
                      py::array_t<float>({n, two}),
                      py::array_t<int>({n, two, two}),
                      py::array_t<float>(n),
                      py::array_t<int>({n, two}),
                      py::array_t<float>(n),
                      py::array_t<float>(n),
                      py::array_t<bool>(n)};
    int* kind = out.kind.mutable_data();
    float* Nxx = out.criticalNxx.mutable_data();
    float* Nyy = out.criticalNyy.mutable_data();
    int* mode = out.mode.mutable_data();
    float* temperature = out.criticalTemperature.mutable_data();
    int* thermalMode = out.thermalMode.mutable_data();
    float* d16 = out.d16OverD11.mutable_data();
    float* d26 = out.d26OverD22.mutable_data();
    bool* warning = out.angleWarning.mutable_data();
    // The tables' lengths differ from case to case: kept aside, then laid out.
    std::vector<std::vector<float>> tables(n);
    {
        py::gil_scoped_release unlocked;
        forEachSolution(
            stacks, plates, loadings,
            [&](std::size_t k, const Solution& s) {
                kind[k] = static_cast<int>(s.kind);
                tables[k] = s.centreDeflection;
                const CriticalLoad* critical[2] = {&s.buckling.critical1, &s.buckling.critical2};
                for (std::size_t c = 0; c < 2; ++c) {
                    Nxx[k * 2 + c] = critical[c]->Nxx;
                    Nyy[k * 2 + c] = critical[c]->Nyy;
                    mode[(k * 2 + c) * 2] = critical[c]->m;
                    mode[(k * 2 + c) * 2 + 1] = critical[c]->n;
                }
                temperature[k] = s.thermal.criticalTemperature;
                thermalMode[k * 2] = s.thermal.m;
                thermalMode[k * 2 + 1] = s.thermal.n;
                d16[k] = s.orthotropy.d16OverD11;
                d26[k] = s.orthotropy.d26OverD22;
                warning[k] = s.orthotropy.angleWarning;
            },
            threads, checks);
    }
    std::size_t entries = 0;
    for (const std::vector<float>& table : tables) {
        entries = std::max(entries, table.size());
    }
    out.centreDeflection = py::array_t<float>({n, entries});
    auto deflection = out.centreDeflection.mutable_unchecked<2>();
    const float padding = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t j = 0; j < entries; ++j) {
            deflection(k, j) = j < tables[k].size() ? tables[k][j] : padding;
        }
    }
    return out;
}

// Plates for a sweep: one Plate, or the sizes a and b, each one value or an
// array of one per problem.
std::vector<Plate> platesOf(const std::optional<Plate>& plate, const std::optional<FloatArray>& a,
                            const std::optional<FloatArray>& b)
{
    if (plate) {
        if (a || b) {
            throw py::value_error("give either plate or a and b, not both");
        }
        return {*plate};
    }
    if (!a || !b) {
        throw py::value_error("give a plate, or both a and b");
    }
    const std::size_t na = static_cast<std::size_t>(a->size());
    const std::size_t nb = static_cast<std::size_t>(b->size());
    if (a->ndim() > 1 || b->ndim() > 1 || (na != nb && na != 1 && nb != 1)) {
        throw py::value_error("a and b must be numbers or 1-D arrays of the same length");
    }
    const std::size_t n = std::max(na, nb);
    std::vector<Plate> plates(n);
    for (std::size_t i = 0; i < n; ++i) {
        plates[i].a = a->data()[na == 1 ? 0 : i];
        plates[i].b = b->data()[nb == 1 ? 0 : i];
    }
    return plates;
}

}  // namespace
}  // namespace keldrim

PYBIND11_MODULE(_keldrim, m)
{
    using namespace keldrim;

    m.doc() = R"(Laminated-plate mechanics by classical lamination theory, in single precision.

The numbers are the keldrim console program's own, bit for bit: this module
calls the same engine. Units are the caller's (the engine converts nothing).

Conventions: ply 1 is the bottom ply; z is measured up from the mid-plane
(z[0] = -h/2); a ply's angle, in degrees, runs from the plate's x axis towards
y; matrices are indexed from 0 (ABD[3][5] is D16); in-plane loads are positive
in tension; material numbers of plies count from 1.

Matrices and tables come back as float32 numpy arrays. An input the checks
refuse raises InputError, a ValueError whose message names the input.)";

    py::register_exception<InputError>(m, "InputError", PyExc_ValueError);
    m.attr("MAX_MATERIALS") = kMaxMaterials;
    m.attr("MAX_PLIES") = kMaxPlies;
    m.attr("MAX_SYMMETRIC_PLIES") = kMaxSymmetricPlies;
    m.attr("MAX_SERIES_STEPS") = kMaxSeriesSteps;

    // ---- the laminate ----
    py::class_<Strengths>(m, "Strengths",
                          "A ply material's strengths for the failure criteria: Xt, Xc along "
                          "the fibres, Yt, Yc across them (tension, compression; all positive "
                          "numbers), S in-plane shear and ST, the transverse shear strength of "
                          "Hashin's matrix compression (0: taken as S).")
        .def(py::init([](double Xt, double Xc, double Yt, double Yc, double S, double ST) {
                 return Strengths{Xt, Xc, Yt, Yc, S, ST};
             }),
             "Xt"_a, "Xc"_a, "Yt"_a, "Yc"_a, "S"_a, "ST"_a = 0.0)
        .def_readwrite("Xt", &Strengths::Xt)
        .def_readwrite("Xc", &Strengths::Xc)
        .def_readwrite("Yt", &Strengths::Yt)
        .def_readwrite("Yc", &Strengths::Yc)
        .def_readwrite("S", &Strengths::S)
        .def_readwrite("ST", &Strengths::ST)
        .def("__repr__", [](const Strengths& x) {
            return "Strengths(Xt=" + text(x.Xt) + ", Xc=" + text(x.Xc) + ", Yt=" + text(x.Yt) +
                   ", Yc=" + text(x.Yc) + ", S=" + text(x.S) + ", ST=" + text(x.ST) + ")";
        })
        .def(py::pickle(
            [](const Strengths& x) { return py::make_tuple(x.Xt, x.Xc, x.Yt, x.Yc, x.S, x.ST); },
            [](const py::tuple& t) {
                if (t.size() != 6) {
                    throw py::value_error("a pickle of Strengths holds 6 values");
                }
                return Strengths{t[0].cast<double>(), t[1].cast<double>(), t[2].cast<double>(),
                                 t[3].cast<double>(), t[4].cast<double>(), t[5].cast<double>()};
            }));

    py::class_<Material>(m, "Material",
                         "A ply material: E11, E22, NU12, G12 (moduli along and across the "
                         "fibres, major Poisson ratio, in-plane shear modulus), ALP11, ALP22 "
                         "(expansion along and across the fibres) and the ply thickness; "
                         "optionally its strengths, which only a failure analysis reads.")
        .def(py::init([](float E11, float E22, float NU12, float G12, float ALP11, float ALP22,
                         float thickness, std::optional<Strengths> strengths) {
                 return Material{E11, E22, NU12, G12, ALP11, ALP22, thickness, strengths};
             }),
             "E11"_a, "E22"_a, "NU12"_a, "G12"_a, "ALP11"_a, "ALP22"_a, "thickness"_a,
             "strengths"_a = py::none())
        .def_readwrite("E11", &Material::E11)
        .def_readwrite("E22", &Material::E22)
        .def_readwrite("NU12", &Material::NU12)
        .def_readwrite("G12", &Material::G12)
        .def_readwrite("ALP11", &Material::ALP11)
        .def_readwrite("ALP22", &Material::ALP22)
        .def_readwrite("thickness", &Material::thickness)
        .def_readwrite("strengths", &Material::strengths,
                       "The strengths (a copy: assign a new Strengths to change them), or None.")
        .def("__repr__", [](const Material& x) { return repr(x); });

    py::class_<Ply>(m, "Ply", "One ply: its material's number (1 for the first) and its fibre angle in degrees.")
        .def(py::init([](int material, float angle) { return Ply{material, angle}; }),
             "material"_a, "angle"_a)
        .def(py::init([](const py::tuple& t) {
                 if (t.size() != 2) {
                     throw py::value_error("a ply is (material, angle)");
                 }
                 return Ply{t[0].cast<int>(), t[1].cast<float>()};
             }),
             "ply"_a)
        .def_readwrite("material", &Ply::material)
        .def_readwrite("angle", &Ply::angle)
        .def("__repr__", [](const Ply& x) { return repr(x); });
    py::implicitly_convertible<py::tuple, Ply>();

    py::class_<Layup>(m, "Layup",
                      "The materials and the whole stack, ply 1 (the bottom) first. Plies may be "
                      "Ply objects or (material, angle) pairs.")
        .def(py::init([](std::vector<Material> materials, std::vector<Ply> plies) {
                 return Layup{std::move(materials), std::move(plies)};
             }),
             "materials"_a, "plies"_a)
        .def_readonly("materials", &Layup::materials, "The materials (a copy).")
        .def_readonly("plies", &Layup::plies, "The plies, bottom first (a copy).")
        .def("__repr__", [](const Layup& x) {
            std::string s = "Layup(materials=[";
            for (std::size_t i = 0; i < x.materials.size(); ++i) {
                s += (i ? ", " : "") + repr(x.materials[i]);
            }
            s += "], plies=[";
            for (std::size_t i = 0; i < x.plies.size(); ++i) {
                s += (i ? ", " : "") + repr(x.plies[i]);
            }
            return s + "])";
        });

    m.def(
        "symmetric_layup",
        [](std::vector<Material> materials, std::vector<Ply> half, bool checks) {
            return symmetricLayup(std::move(materials), half, checksFor(checks));
        },
        "materials"_a, "half"_a, "checks"_a = true,
        "The whole stack of a symmetric laminate from its lower half (ply 1, the bottom, first), "
        "mirrored as the program mirrors it: of n plies, ply n + 1 repeats ply n and ply 2n "
        "repeats ply 1.");

    py::class_<SpecialOrthotropy>(
        m, "SpecialOrthotropy",
        "How far a laminate is from specially orthotropic: D16/D11, D26/D22 and whether some "
        "ply breaks the dialogue's angle rule (within one degree of 0 or 90). The plate "
        "solutions ignore D16 and D26: where these are not small, the buckling load is "
        "over-predicted and the deflection under-predicted.")
        .def_readonly("d16_over_d11", &SpecialOrthotropy::d16OverD11)
        .def_readonly("d26_over_d22", &SpecialOrthotropy::d26OverD22)
        .def_readonly("angle_warning", &SpecialOrthotropy::angleWarning)
        .def("__repr__", [](const SpecialOrthotropy& x) { return repr(x); });

    py::class_<Laminate>(m, "Laminate", "Everything the laminate stage derives from a layup.")
        .def_readonly("layup", &Laminate::layup)
        .def_property_readonly(
            "Q", [](const Laminate& x) { return matricesArray(x.Q); },
            "[Q] of each material in its own axes: (materials, 3, 3).")
        .def_property_readonly(
            "QBAR", [](const Laminate& x) { return matricesArray(x.QBAR); },
            "[QBAR] of each ply in plate axes: (plies, 3, 3).")
        .def_property_readonly(
            "ply_alpha", [](const Laminate& x) { return rowsArray(x.plyAlpha); },
            "alpha x, alpha y, alpha xy of each ply: (plies, 3).")
        .def_property_readonly(
            "z", [](const Laminate& x) { return vectorArray(x.z.data(), x.z.size()); },
            "Ply interfaces: z[0] = -h/2, z[k] the top of ply k: (plies + 1,).")
        .def_readonly("total_thickness", &Laminate::totalThickness)
        .def_property_readonly(
            "ABD", [](const Laminate& x) { return matrixArray(x.ABD); }, "[ABD]: (6, 6).")
        .def_property_readonly(
            "abd", [](const Laminate& x) { return matrixArray(x.abd); },
            "[abd], the inverse of [ABD]: (6, 6).")
        .def_property_readonly(
            "thermal_resultants",
            [](const Laminate& x) {
                return vectorArray(x.thermalResultants.data(), x.thermalResultants.size());
            },
            "NxT, NyT, NxyT, MxT, MyT, MxyT for a temperature rise of one degree: (6,).")
        .def_readonly("alpha_x", &Laminate::alphaX)
        .def_readonly("alpha_y", &Laminate::alphaY)
        .def("__repr__", [](const Laminate& x) {
            return "<Laminate of " + std::to_string(x.layup.plies.size()) + " plies, " +
                   std::to_string(x.layup.materials.size()) +
                   " materials, h=" + text(x.totalThickness) + ">";
        });

    m.def(
        "analyse_laminate",
        [](const Layup& layup, bool checks) { return analyseLaminate(layup, checksFor(checks)); },
        "layup"_a, "checks"_a = true,
        "[Q], [QBAR], the ply expansion coefficients, the ply coordinates, [ABD], [abd], the "
        "thermal resultants and the laminate's expansion coefficients. With checks (the "
        "default), inputs the library refuses raise InputError.");
    m.def("total_thickness", &totalThickness, "layup"_a,
          "The total thickness as the program sums it (ply 1 first).");
    m.def("is_nearly_cross_ply", &isNearlyCrossPly, "angle"_a,
          "The dialogue's angle rule: within one degree of 0 or of 90.");
    m.def("special_orthotropy", &specialOrthotropy, "laminate"_a);

    py::class_<EngineeringConstants>(m, "EngineeringConstants",
                                     "In-plane and flexural engineering constants of a laminate, "
                                     "from [abd].")
        .def_readonly("Ex", &EngineeringConstants::Ex)
        .def_readonly("Ey", &EngineeringConstants::Ey)
        .def_readonly("Gxy", &EngineeringConstants::Gxy)
        .def_readonly("nuxy", &EngineeringConstants::nuxy)
        .def_readonly("nuyx", &EngineeringConstants::nuyx)
        .def_readonly("flexural_Ex", &EngineeringConstants::flexuralEx)
        .def_readonly("flexural_Ey", &EngineeringConstants::flexuralEy)
        .def_readonly("flexural_Gxy", &EngineeringConstants::flexuralGxy)
        .def_readonly("flexural_nuxy", &EngineeringConstants::flexuralNuxy)
        .def_readonly("flexural_nuyx", &EngineeringConstants::flexuralNuyx)
        .def("__repr__", [](const EngineeringConstants& c) {
            return "EngineeringConstants(Ex=" + text(c.Ex) + ", Ey=" + text(c.Ey) +
                   ", Gxy=" + text(c.Gxy) + ", nuxy=" + text(c.nuxy) + ", nuyx=" + text(c.nuyx) +
                   ", flexural_Ex=" + text(c.flexuralEx) + ", flexural_Ey=" + text(c.flexuralEy) +
                   ", flexural_Gxy=" + text(c.flexuralGxy) +
                   ", flexural_nuxy=" + text(c.flexuralNuxy) +
                   ", flexural_nuyx=" + text(c.flexuralNuyx) + ")";
        });
    m.def("engineering_constants", &engineeringConstants, "laminate"_a);

    // ---- the plate ----
    py::class_<Plate>(m, "Plate", "A rectangular plate: a along x, b along y.")
        .def(py::init([](float a, float b) { return Plate{a, b}; }), "a"_a, "b"_a)
        .def_readwrite("a", &Plate::a)
        .def_readwrite("b", &Plate::b)
        .def("__repr__",
             [](const Plate& p) { return "Plate(a=" + text(p.a) + ", b=" + text(p.b) + ")"; });

    py::enum_<Case>(m, "Case", "The loading cases, numbered as the program numbers them.")
        .value("SinusoidalS1", Case::SinusoidalS1)
        .value("SinusoidalS4", Case::SinusoidalS4)
        .value("SinusoidalS2S1", Case::SinusoidalS2S1)
        .value("UniformPressure", Case::UniformPressure)
        .value("Buckling", Case::Buckling)
        .value("ThermalBuckling", Case::ThermalBuckling)
        .value("PatchLoad", Case::PatchLoad)
        .value("PointLoad", Case::PointLoad);

    py::enum_<Growth>(m, "Growth", "Which in-plane load grows until the plate buckles.")
        .value("Nxx", Growth::Nxx)
        .value("Nyy", Growth::Nyy)
        .value("BothInRatio", Growth::BothInRatio);

    py::class_<Temperatures>(m, "Temperatures",
                             "The stress-free, assembly and service temperatures.")
        .def(py::init([](float stressFree, float assembly, float service) {
                 return Temperatures{stressFree, assembly, service};
             }),
             "stress_free"_a = 0.0f, "assembly"_a = 0.0f, "service"_a = 0.0f)
        .def_readwrite("stress_free", &Temperatures::stressFree)
        .def_readwrite("assembly", &Temperatures::assembly)
        .def_readwrite("service", &Temperatures::service)
        .def("__repr__", [](const Temperatures& t) {
            return "Temperatures(stress_free=" + text(t.stressFree) +
                   ", assembly=" + text(t.assembly) + ", service=" + text(t.service) + ")";
        });

    py::class_<Loading>(m, "Loading",
                        "Everything the dialogue collects about a loading case; a case reads "
                        "only its own members.")
        .def(py::init([](Case kind, Growth growth, int seriesSize, float Nxx, float Nyy,
                         float ratioK, float transverse, Temperatures temperatures) {
                 return Loading{kind, growth, seriesSize, Nxx, Nyy, ratioK, transverse,
                                temperatures};
             }),
             "kind"_a, "growth"_a = Growth::Nxx, "series_size"_a = 0, "Nxx"_a = 0.0f,
             "Nyy"_a = 0.0f, "ratio_k"_a = 0.0f, "transverse"_a = 0.0f,
             "temperatures"_a = Temperatures{})
        .def_readwrite("kind", &Loading::kind)
        .def_readwrite("growth", &Loading::growth)
        .def_readwrite("series_size", &Loading::seriesSize)
        .def_readwrite("Nxx", &Loading::Nxx)
        .def_readwrite("Nyy", &Loading::Nyy)
        .def_readwrite("ratio_k", &Loading::ratioK)
        .def_readwrite("transverse", &Loading::transverse)
        .def_readwrite("temperatures", &Loading::temperatures)
        .def("__repr__", [](const Loading& l) {
            return "Loading(kind=" + caseName(l.kind) +
                   ", growth=" + std::string(py::str(py::cast(l.growth))) +
                   ", series_size=" + std::to_string(l.seriesSize) + ", Nxx=" + text(l.Nxx) +
                   ", Nyy=" + text(l.Nyy) + ", ratio_k=" + text(l.ratioK) +
                   ", transverse=" + text(l.transverse) + ")";
        });

    py::class_<Deflection>(m, "Deflection", "A closed-form centre deflection.")
        .def_readonly("centre_deflection", &Deflection::centreDeflection)
        .def_readonly("orthotropy", &Deflection::orthotropy)
        .def("__repr__", [](const Deflection& d) {
            return "Deflection(centre_deflection=" + text(d.centreDeflection) +
                   ", orthotropy=" + repr(d.orthotropy) + ")";
        });

    py::class_<Convergence>(m, "Convergence",
                            "The Navier convergence study: entry j - 1 sums the j x j odd terms.")
        .def_property_readonly(
            "centre_deflection",
            [](const Convergence& c) {
                return vectorArray(c.centreDeflection.data(), c.centreDeflection.size());
            })
        .def_readonly("orthotropy", &Convergence::orthotropy)
        .def("__repr__", [](const Convergence& c) {
            return "<Convergence of " + std::to_string(c.centreDeflection.size()) +
                   " entries, last " +
                   (c.centreDeflection.empty() ? std::string("none")
                                               : text(c.centreDeflection.back())) +
                   ", " + repr(c.orthotropy) + ">";
        });

    py::class_<CriticalLoad>(m, "CriticalLoad", "A critical load pair (Nxx, Nyy) and its mode m, n.")
        .def_readonly("Nxx", &CriticalLoad::Nxx)
        .def_readonly("Nyy", &CriticalLoad::Nyy)
        .def_readonly("m", &CriticalLoad::m)
        .def_readonly("n", &CriticalLoad::n)
        .def("__repr__", [](const CriticalLoad& c) { return repr(c); });

    py::class_<Buckling>(m, "Buckling",
                         "Mechanical buckling: critical1 and, for loads growing in ratio, "
                         "critical2 (the compressive one).")
        .def_readonly("critical1", &Buckling::critical1)
        .def_readonly("critical2", &Buckling::critical2)
        .def_readonly("orthotropy", &Buckling::orthotropy)
        .def("__repr__", [](const Buckling& b) {
            return "Buckling(critical1=" + repr(b.critical1) + ", critical2=" + repr(b.critical2) +
                   ", orthotropy=" + repr(b.orthotropy) + ")";
        });

    py::class_<ThermalBuckling>(m, "ThermalBuckling", "The thermal buckling temperature and mode.")
        .def_readonly("critical_temperature", &ThermalBuckling::criticalTemperature)
        .def_readonly("m", &ThermalBuckling::m)
        .def_readonly("n", &ThermalBuckling::n)
        .def_readonly("orthotropy", &ThermalBuckling::orthotropy)
        .def("__repr__", [](const ThermalBuckling& t) {
            return "ThermalBuckling(critical_temperature=" + text(t.criticalTemperature) +
                   ", m=" + std::to_string(t.m) + ", n=" + std::to_string(t.n) +
                   ", orthotropy=" + repr(t.orthotropy) + ")";
        });

    py::class_<Solution>(m, "Solution", "The one solution a loading case chooses.")
        .def_readonly("kind", &Solution::kind)
        .def_property_readonly(
            "centre_deflection",
            [](const Solution& s) {
                return vectorArray(s.centreDeflection.data(), s.centreDeflection.size());
            },
            "Sinusoidal cases: one entry; Navier cases: the convergence table.")
        .def_readonly("buckling", &Solution::buckling)
        .def_readonly("thermal", &Solution::thermal)
        .def_readonly("orthotropy", &Solution::orthotropy)
        .def("__repr__", [](const Solution& s) {
            return "<Solution " + caseName(s.kind) + ", " + repr(s.orthotropy) + ">";
        });

    m.def(
        "sinusoidal_s1",
        [](const Laminate& l, const Plate& p, float q0, const Temperatures& t, bool checks) {
            return sinusoidalS1(l, p, q0, t, checksFor(checks));
        },
        "laminate"_a, "plate"_a, "q0"_a, "temperatures"_a, "checks"_a = true,
        "Centre deflection under q0 sin(pi x/a) sin(pi y/b), S1 supports: in-plane loads from "
        "the change from the assembly to the service temperature.");
    m.def(
        "sinusoidal_s4",
        [](const Laminate& l, const Plate& p, float q0, float Nxx, float Nyy, bool checks) {
            return sinusoidalS4(l, p, q0, Nxx, Nyy, checksFor(checks));
        },
        "laminate"_a, "plate"_a, "q0"_a, "Nxx"_a = 0.0f, "Nyy"_a = 0.0f, "checks"_a = true,
        "Centre deflection under q0 sin(pi x/a) sin(pi y/b), S4 supports with Nxx and Nyy.");
    m.def(
        "sinusoidal_s2s1",
        [](const Laminate& l, const Plate& p, float q0, float Nxx, const Temperatures& t,
           bool checks) { return sinusoidalS2S1(l, p, q0, Nxx, t, checksFor(checks)); },
        "laminate"_a, "plate"_a, "q0"_a, "Nxx"_a, "temperatures"_a, "checks"_a = true,
        "Centre deflection under q0 sin(pi x/a) sin(pi y/b), S2 along x = 0, a carrying Nxx, "
        "S1 along y = 0, b.");
    m.def(
        "navier_series",
        [](const Laminate& l, const Plate& p, Case kind, float load, int seriesSize, float Nxx,
           float Nyy, bool checks) {
            return navierSeries(l, p, kind, load, Nxx, Nyy, seriesSize, checksFor(checks));
        },
        "laminate"_a, "plate"_a, "kind"_a, "load"_a, py::kw_only(), "series_size"_a,
        "Nxx"_a = 0.0f, "Nyy"_a = 0.0f, "checks"_a = true,
        "The Navier convergence study for Case.UniformPressure (load: the pressure q), "
        "Case.PatchLoad or Case.PointLoad (load: the total load P).");
    m.def(
        "buckling",
        [](const Laminate& l, const Plate& p, Growth growth, float held, bool checks) {
            return buckling(l, p, growth, held, checksFor(checks));
        },
        "laminate"_a, "plate"_a, "growth"_a, "held"_a, "checks"_a = true,
        "The smallest critical load over the modes m, n = 1..50. held: the held Nyy (Growth.Nxx), "
        "the held Nxx (Growth.Nyy) or the ratio k of Nyy = k Nxx (Growth.BothInRatio).");
    m.def(
        "thermal_buckling",
        [](const Laminate& l, const Plate& p, float assembly, bool checks) {
            return thermalBuckling(l, p, assembly, checksFor(checks));
        },
        "laminate"_a, "plate"_a, "assembly_temperature"_a, "checks"_a = true,
        "The temperature at which the S1-supported plate buckles, and the mode.");
    m.def(
        "solve",
        [](const Laminate& l, const Plate& p, const Loading& loading, bool checks) {
            return solve(l, p, loading, checksFor(checks));
        },
        "laminate"_a, "plate"_a, "loading"_a, "checks"_a = true,
        "The one solution the loading case chooses, as the program runs it.");

    m.def("aspect_ratio", &aspectRatio, "plate"_a,
          "a / b, as the dialogue shows it and the solutions form it.");
    m.def(
        "describe",
        [](const Laminate& l, const Plate& p, const Loading& loading, const Solution& s) {
            return py::module_::import("json").attr("loads")(toJson(describe(l, p, loading, s)));
        },
        "laminate"_a, "plate"_a, "loading"_a, "solution"_a,
        "The solution described in the program's words, with every number as the report writes "
        "it: a dict with laminate, plate, case, results, series, modes and warnings, each number "
        "as {'text': the report's text, 'value': the number} (the value rounds to the float; "
        "'NaN', 'Infinity' and '-Infinity' as strings).");

    // ---- sweeps ----
    py::class_<Stacks>(m, "Stacks",
                       "Many laminates for a sweep: rows of angles over one material list, or a "
                       "list of layups (Stacks.of_layups).")
        .def(py::init([](std::vector<Material> materials, const FloatArray& angles,
                         const std::optional<IntArray>& plyMaterials,
                         const std::optional<FloatArray>& thicknesses, bool symmetric) {
                 return stacksOf(std::move(materials), angles, plyMaterials, thicknesses,
                                 symmetric);
             }),
             "materials"_a, "angles"_a, "ply_materials"_a = py::none(),
             "thicknesses"_a = py::none(), "symmetric"_a = true,
             "angles: (laminates, plies) in degrees, or (plies,) for one laminate. "
             "ply_materials: material numbers (from 1), (plies,) for every row or (laminates, "
             "plies); none means material 1 throughout. thicknesses: (laminates, materials), "
             "each row's ply thicknesses in place of the materials' own. symmetric: each row is "
             "the lower half of a symmetric stack (mirrored), else the whole stack.")
        .def_static(
            "of_layups",
            [](std::vector<Layup> layups) {
                Stacks s;
                s.layups = std::move(layups);
                return s;
            },
            "layups"_a, "A sweep over the given layups, one laminate each.")
        .def("__len__", [](const Stacks& s) { return stackCount(s); })
        .def("layup", [](const Stacks& s, std::size_t i) {
                 if (i >= stackCount(s)) {
                     throw py::index_error("no laminate " + std::to_string(i));
                 }
                 return stackLayup(s, i);
             },
             "i"_a, "Laminate i (from 0) as its complete layup.")
        .def("__repr__", [](const Stacks& s) {
            return "<Stacks of " + std::to_string(stackCount(s)) + " laminates>";
        });

    py::class_<LaminateSweep>(m, "LaminateSweep",
                              "A laminate sweep's results, one row per laminate.")
        .def_readonly("ABD", &LaminateSweep::ABD, "(laminates, 6, 6)")
        .def_readonly("abd", &LaminateSweep::abd, "(laminates, 6, 6)")
        .def_readonly("alpha_x", &LaminateSweep::alphaX)
        .def_readonly("alpha_y", &LaminateSweep::alphaY)
        .def_readonly("d16_over_d11", &LaminateSweep::d16OverD11)
        .def_readonly("d26_over_d22", &LaminateSweep::d26OverD22)
        .def_readonly("angle_warning", &LaminateSweep::angleWarning)
        .def("__len__", [](const LaminateSweep& s) { return s.alphaX.size(); })
        .def("__repr__", [](const LaminateSweep& s) {
            return "<LaminateSweep of " + std::to_string(s.alphaX.size()) + " laminates>";
        });

    py::class_<SolutionSweep>(
        m, "SolutionSweep",
        "A solution sweep's results, one row per problem. Each problem fills the arrays of its "
        "own case; the others hold zeros, and rows of centre_deflection shorter than the "
        "longest are padded with NaN.")
        .def_readonly("kind", &SolutionSweep::kind, "(problems,): the Case numbers")
        .def_readonly("centre_deflection", &SolutionSweep::centreDeflection,
                      "(problems, entries)")
        .def_readonly("critical_Nxx", &SolutionSweep::criticalNxx,
                      "(problems, 2): critical1, critical2")
        .def_readonly("critical_Nyy", &SolutionSweep::criticalNyy,
                      "(problems, 2): critical1, critical2")
        .def_readonly("mode", &SolutionSweep::mode, "(problems, 2, 2): [m, n] of each")
        .def_readonly("critical_temperature", &SolutionSweep::criticalTemperature)
        .def_readonly("thermal_mode", &SolutionSweep::thermalMode, "(problems, 2): m, n")
        .def_readonly("d16_over_d11", &SolutionSweep::d16OverD11)
        .def_readonly("d26_over_d22", &SolutionSweep::d26OverD22)
        .def_readonly("angle_warning", &SolutionSweep::angleWarning)
        .def("__len__", [](const SolutionSweep& s) { return s.kind.size(); })
        .def("__repr__", [](const SolutionSweep& s) {
            return "<SolutionSweep of " + std::to_string(s.kind.size()) + " problems>";
        });

    m.def(
        "sweep_laminates",
        [](const Stacks& stacks, std::optional<int> threads, bool checks) {
            return laminateSweep(stacks, threadCount(threads), checksFor(checks));
        },
        "stacks"_a, "threads"_a = py::none(), "checks"_a = true,
        "[ABD], [abd], the expansion coefficients and the orthotropy measure of every laminate, "
        "computed by analyse_laminate on threads (threads=None: every core), without the GIL.");
    m.def(
        "sweep_solve",
        [](const Stacks& stacks, const py::object& loading, const std::optional<Plate>& plate,
           const std::optional<FloatArray>& a, const std::optional<FloatArray>& b,
           std::optional<int> threads, bool checks) {
            const std::vector<Plate> plates = platesOf(plate, a, b);
            std::vector<Loading> loadings;
            if (py::isinstance<Loading>(loading)) {
                loadings.push_back(loading.cast<Loading>());
            } else {
                loadings = loading.cast<std::vector<Loading>>();
            }
            return solutionSweep(stacks, plates, loadings, threadCount(threads),
                                 checksFor(checks));
        },
        "stacks"_a, "loading"_a, "plate"_a = py::none(), py::kw_only(), "a"_a = py::none(),
        "b"_a = py::none(), "threads"_a = py::none(), "checks"_a = true,
        "solve() for every problem: the laminates of stacks, the plate (or the sizes a and b, "
        "numbers or arrays) and the loading (or a list of one per problem). Each of the three "
        "gives one entry for all problems or one for each. Runs on threads (threads=None: every "
        "core), without the GIL.");

    python::bindRitz(m);
    python::bindFailure(m);
}
