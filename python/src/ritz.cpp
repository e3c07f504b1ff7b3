// keldrim/ritz.h in Python: the general solution (Rayleigh-Ritz with the
// whole [D]) one at a time and in sweeps. Arguments and results are
// converted here; every number comes from the library. A value that does not
// exist is None (NaN in a sweep's arrays).

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "bindings.h"
#include "conversions.h"
#include "keldrim/ritz.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace keldrim::python {

namespace {

using Triple = std::tuple<double, double, double>;

// Turns the Python (Nxx, Nyy, Nxy) triple into the library's struct. The values go in by position,
// so the tuple order has to match the member order of InPlaneLoads; (-1, 0, 0) is a unit
// compression along x. Calls and unpickling both come through here.
InPlaneLoads loadsOf(const Triple& t)
{
    return {std::get<0>(t), std::get<1>(t), std::get<2>(t)};
}

// The inverse of loadsOf for loads that may not exist: an empty optional becomes None in Python.
// It reads the members by name and writes them in the order loadsOf expects, so a pickled load
// comes back with its components in place.
std::optional<Triple> tripleOf(const std::optional<InPlaneLoads>& N)
{
    if (!N) {
        return std::nullopt;
    }
    return Triple{N->Nxx, N->Nyy, N->Nxy};
}

// Maps the Python argument to the library's int: None becomes 0, which stands for the default
// number of terms. An explicit 0 therefore means the same as None, and any other number passes
// through unchanged for the library to judge.
int termsOf(std::optional<int> terms)
{
    return terms.value_or(0);
}

// A shape as a terms x terms float64 array (row i: the function of x), or
// None where the mode does not exist.
py::object shapeArray(const std::vector<double>& c, int terms)
{
    // An empty vector is how the results say that there is no mode. The test comes before terms is
    // used, so a caller may pass 0 terms together with an empty vector.
    if (c.empty()) {
        return py::none();
    }
    const auto M = static_cast<py::ssize_t>(terms);
    // A fresh array that owns its memory, so each read of a shape property makes a new copy and
    // writing into it leaves the result object alone.
    py::array_t<double> out({M, M});
    // The copy takes its length from c and the array its size from terms, so c must hold exactly
    // terms * terms values: 64 for 8 terms. NumPy's default row-major layout keeps the flat order,
    // and value i * M + j lands in row i, column j.
    std::copy(c.begin(), c.end(), out.mutable_data());
    return out;
}

// Float arrays cannot hold None, so the sweeps mark a missing value with NaN. The single results
// keep the optional, which pybind11 turns into None.
double orNaN(const std::optional<double>& v)
{
    return v.value_or(std::numeric_limits<double>::quiet_NaN());
}

// The array comes uninitialised, so the caller has to write all n entries before Python sees it.
// With n = 0 it is a valid empty array.
py::array_t<double> column(std::size_t n)
{
    return py::array_t<double>(static_cast<py::ssize_t>(n));
}

// What a Ritz sweep returns: one array per quantity, laminate by laminate.
struct BucklingSweep {
    // Index i is the same laminate in all of these. The two load arrays are n x 3 and the others
    // have length n, which is why __len__ reads change.size() and not the size of a load array.
    // The members are Python objects, so creating, copying or destroying a sweep needs the
    // interpreter lock. Their read-only attributes prevent rebinding, not writes into the arrays.
    py::array_t<double> factorPositive, factorNegative, loadPositive, loadNegative, change;
    py::array_t<bool> heldLoadsBuckle;
    int terms = 0;
};
// The thermal counterpart of BucklingSweep, with one-dimensional arrays throughout. The three
// temperature arrays may hold NaN where the library gave no value; change is copied as it comes.
struct ThermalSweep {
    py::array_t<double> deltaTPositive, deltaTNegative, criticalTemperature, change;
    int terms = 0;
};
// Deflections are plain doubles in the library's result, not optionals, so no entry is replaced by
// NaN here. A laminate past buckling keeps its number and is marked in beyondBuckling instead.
struct DeflectionSweep {
    py::array_t<double> deflection, change;
    py::array_t<bool> beyondBuckling;
    int terms = 0;
};

// Gathers one of the two critical loads of all results into an n x 3 array with the columns Nxx,
// Nyy, Nxy; positive selects which. No results give a 0 x 3 array, so column indexing still works
// in Python.
py::array_t<double> loadsArray(const std::vector<RitzBuckling>& r, bool positive)
{
    py::array_t<double> out({static_cast<py::ssize_t>(r.size()), py::ssize_t{3}});
    // The view checks the number of dimensions and writability once, here, and then does no bounds
    // checks. The loop stays inside because the row count came from r.size() and the columns are
    // fixed at 0 to 2.
    auto view = out.mutable_unchecked<2>();
    for (std::size_t i = 0; i < r.size(); ++i) {
        const auto& N = positive ? r[i].loadPositive : r[i].loadNegative;
        const auto at = static_cast<py::ssize_t>(i);
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // A missing load fills its whole row with NaN, so testing one column is enough to find the
        // laminates without a factor.
        view(at, 0) = N ? N->Nxx : nan;
        view(at, 1) = N ? N->Nyy : nan;
        view(at, 2) = N ? N->Nxy : nan;
    }
    return out;
}

// Reads one entry of a pickled state as T. With an optional T, None becomes an empty optional; an
// entry that does not convert makes pybind11 throw, so unpickling fails instead of yielding a
// half-filled object.
template <typename T>
T member(const py::tuple& t, std::size_t i)
{
    return t[i].cast<T>();
}

// Reads back what tripleOf wrote into a state. Loads need this step of their own because they
// travel as a plain tuple or None, not as an InPlaneLoads object.
std::optional<InPlaneLoads> loadsFrom(const py::handle& h)
{
    if (h.is_none()) {
        return std::nullopt;
    }
    return loadsOf(h.cast<Triple>());
}

}  // namespace

// Registers the result classes, the single calls and the sweeps on m. Laminate, Plate, Loading and
// Stacks appear in the signatures but get no class_ here; pybind11 needs them registered by the
// time a function is called. The result classes have no constructor for Python, so objects come
// from the functions or from unpickling.
void bindRitz(py::module_& m)
{
    // These are copies of the C++ constants. Assigning another number to the attribute in Python
    // does not change what terms=None means, since termsOf passes 0 and the library applies its
    // own constant.
    m.attr("RITZ_DEFAULT_TERMS") = kRitzDefaultTerms;
    m.attr("RITZ_MIN_TERMS") = kRitzMinTerms;
    m.attr("RITZ_MAX_TERMS") = kRitzMaxTerms;

    py::class_<RitzBuckling>(
        m, "RitzBuckling",
        "Critical factors lambda of buckling at held + lambda * growing, from the general "
        "(Rayleigh-Ritz) solution with the whole [D].")
        .def_readonly("terms", &RitzBuckling::terms, "M: the functions per direction.")
        .def_readonly("factor_positive", &RitzBuckling::factorPositive,
                      "The smallest positive factor, or None.")
        .def_readonly("factor_negative", &RitzBuckling::factorNegative,
                      "The negative factor of smallest magnitude, or None.")
        .def_property_readonly(
            "load_positive", [](const RitzBuckling& r) { return tripleOf(r.loadPositive); },
            "(Nxx, Nyy, Nxy) at factor_positive, or None.")
        .def_property_readonly(
            "load_negative", [](const RitzBuckling& r) { return tripleOf(r.loadNegative); },
            "(Nxx, Nyy, Nxy) at factor_negative, or None.")
        .def_property_readonly(
            "shape_positive", [](const RitzBuckling& r) { return shapeArray(r.shapePositive, r.terms); },
            "The mode at factor_positive: M x M coefficients (row i: the i-th function of x), "
            "the largest +1; None without the factor.")
        .def_property_readonly(
            "shape_negative", [](const RitzBuckling& r) { return shapeArray(r.shapeNegative, r.terms); },
            "The mode at factor_negative, as shape_positive.")
        .def_readonly("coarse_terms", &RitzBuckling::coarseTerms, "M - 2.")
        .def_readonly("coarse_factor_positive", &RitzBuckling::coarseFactorPositive)
        .def_readonly("coarse_factor_negative", &RitzBuckling::coarseFactorNegative)
        .def_readonly("change", &RitzBuckling::change,
                      "The larger relative change of the two factors from M - 2 to M.")
        .def_readonly("held_loads_buckle", &RitzBuckling::heldLoadsBuckle,
                      "The held loads alone buckle the plate: no factor is computed.")
        .def(py::pickle(
            [](const RitzBuckling& r) {
                // The order of the entries is the pickle format: the reader below picks them by
                // index. The shapes go in as flat lists, not as M x M arrays, so terms has to
                // travel with them for shapeArray to restore the side.
                return py::make_tuple(r.terms, r.factorPositive, r.factorNegative,
                                      tripleOf(r.loadPositive), tripleOf(r.loadNegative),
                                      r.shapePositive, r.shapeNegative, r.coarseTerms,
                                      r.coarseFactorPositive, r.coarseFactorNegative, r.change,
                                      r.heldLoadsBuckle);
            },
            [](const py::tuple& state) {
                // The 12 is the number of entries in the tuple written above, read back as indexes
                // 0 to 11. A new field needs an entry in the writer, a line here and a larger
                // count, all together.
                const py::tuple t = stateOf(state, 12);
                RitzBuckling r;
                r.terms = member<int>(t, 0);
                r.factorPositive = member<std::optional<double>>(t, 1);
                r.factorNegative = member<std::optional<double>>(t, 2);
                // Entries 3 and 4 are a triple or None, hence loadsFrom in place of member.
                r.loadPositive = loadsFrom(t[3]);
                r.loadNegative = loadsFrom(t[4]);
                r.shapePositive = member<std::vector<double>>(t, 5);
                r.shapeNegative = member<std::vector<double>>(t, 6);
                r.coarseTerms = member<int>(t, 7);
                r.coarseFactorPositive = member<std::optional<double>>(t, 8);
                r.coarseFactorNegative = member<std::optional<double>>(t, 9);
                r.change = member<double>(t, 10);
                r.heldLoadsBuckle = member<bool>(t, 11);
                return r;
            }))
        .def("__repr__", [](const RitzBuckling& r) {
            // Going through Python's repr prints a missing factor as None and a present one with
            // the digits Python itself would show, for example factor_positive=12.5
            // factor_negative=None. std::to_string would fix six decimals and does not take an
            // optional.
            return "<RitzBuckling terms=" + std::to_string(r.terms) + " factor_positive=" +
                   std::string(py::repr(py::cast(r.factorPositive))) + " factor_negative=" +
                   std::string(py::repr(py::cast(r.factorNegative))) + ">";
        });

    m.def(
        "ritz_buckling",
        [](const Laminate& laminate, const Plate& plate, const Triple& growing, const Triple& held,
           std::optional<int> terms) {
            // A single call keeps the interpreter lock while it computes; the sweeps are the calls
            // that release it.
            return ritzBuckling(laminate, plate, loadsOf(growing), loadsOf(held), termsOf(terms));
        },
        "laminate"_a, "plate"_a, "growing"_a, "held"_a = Triple{0.0, 0.0, 0.0},
        "terms"_a = py::none(),
        "Buckling of the simply supported plate with the whole [D] under held + lambda * growing "
        "((Nxx, Nyy, Nxy), positive in tension). A compressive Nxx grows as (-1, 0, 0); its "
        "critical Nxx is -factor_positive. terms: M per direction (None: RITZ_DEFAULT_TERMS).");

    py::class_<RitzThermalBuckling>(
        m, "RitzThermalBuckling",
        "Thermal buckling of the S1-supported plate (N = -dT (NxT, NyT, NxyT)), from the general "
        "solution.")
        .def_readonly("terms", &RitzThermalBuckling::terms)
        .def_readonly("delta_T_positive", &RitzThermalBuckling::deltaTPositive,
                      "The smallest positive critical change from assembly, or None.")
        .def_readonly("delta_T_negative", &RitzThermalBuckling::deltaTNegative,
                      "The negative critical change of smallest magnitude, or None.")
        .def_readonly("critical_temperature", &RitzThermalBuckling::criticalTemperature,
                      "assembly + the critical change of smallest magnitude, or None.")
        .def_property_readonly(
            "shape_positive",
            [](const RitzThermalBuckling& r) { return shapeArray(r.shapePositive, r.terms); })
        .def_property_readonly(
            "shape_negative",
            [](const RitzThermalBuckling& r) { return shapeArray(r.shapeNegative, r.terms); })
        .def_readonly("coarse_terms", &RitzThermalBuckling::coarseTerms)
        .def_readonly("coarse_delta_T_positive", &RitzThermalBuckling::coarseDeltaTPositive)
        .def_readonly("coarse_delta_T_negative", &RitzThermalBuckling::coarseDeltaTNegative)
        .def_readonly("change", &RitzThermalBuckling::change,
                      "The larger relative change of the two critical changes from M - 2 to M.")
        .def(py::pickle(
            [](const RitzThermalBuckling& r) {
                // Ten entries, read back by index below. There are no loads among them, so member
                // can handle them all, with the optionals stored as a float or None.
                return py::make_tuple(r.terms, r.deltaTPositive, r.deltaTNegative,
                                      r.criticalTemperature, r.shapePositive, r.shapeNegative,
                                      r.coarseTerms, r.coarseDeltaTPositive,
                                      r.coarseDeltaTNegative, r.change);
            },
            [](const py::tuple& state) {
                // The count must stay equal to the number of entries written above, and the
                // indexes 0 to 9 must follow their order. Swapping two optionals of the same type
                // would convert without an error and exchange their meaning.
                const py::tuple t = stateOf(state, 10);
                RitzThermalBuckling r;
                r.terms = member<int>(t, 0);
                r.deltaTPositive = member<std::optional<double>>(t, 1);
                r.deltaTNegative = member<std::optional<double>>(t, 2);
                r.criticalTemperature = member<std::optional<double>>(t, 3);
                r.shapePositive = member<std::vector<double>>(t, 4);
                r.shapeNegative = member<std::vector<double>>(t, 5);
                r.coarseTerms = member<int>(t, 6);
                r.coarseDeltaTPositive = member<std::optional<double>>(t, 7);
                r.coarseDeltaTNegative = member<std::optional<double>>(t, 8);
                r.change = member<double>(t, 9);
                return r;
            }))
        .def("__repr__", [](const RitzThermalBuckling& r) {
            // criticalTemperature is optional, so it is cast to a Python object first and prints
            // as a number or None.
            return "<RitzThermalBuckling terms=" + std::to_string(r.terms) +
                   " critical_temperature=" +
                   std::string(py::repr(py::cast(r.criticalTemperature))) + ">";
        });

    m.def(
        "ritz_thermal_buckling",
        [](const Laminate& laminate, const Plate& plate, double assembly, std::optional<int> terms) {
            return ritzThermalBuckling(laminate, plate, assembly, termsOf(terms));
        },
        "laminate"_a, "plate"_a, "assembly"_a = 0.0, "terms"_a = py::none(),
        "Thermal buckling with the edges held in-plane at assembly, from the general solution.");

    py::class_<RitzDeflection>(m, "RitzDeflection",
                               "A deflection w(x, y) from the general solution.")
        .def_readonly("terms", &RitzDeflection::terms)
        .def_readonly("x", &RitzDeflection::x)
        .def_readonly("y", &RitzDeflection::y)
        .def_readonly("deflection", &RitzDeflection::deflection)
        .def_readonly("coarse_terms", &RitzDeflection::coarseTerms)
        .def_readonly("coarse_deflection", &RitzDeflection::coarseDeflection)
        .def_readonly("change", &RitzDeflection::change,
                      "The relative change of the deflection from M - 2 to M.")
        .def_readonly("beyond_buckling", &RitzDeflection::beyondBuckling,
                      "The in-plane loads have buckled the plate: the value describes no "
                      "equilibrium it keeps.")
        .def(py::pickle(
            [](const RitzDeflection& r) {
                // The point (x, y) is stored with the value, so an unpickled deflection still says
                // where it was taken, also when the call left x and y to the default.
                return py::make_tuple(r.terms, r.x, r.y, r.deflection, r.coarseTerms,
                                      r.coarseDeflection, r.change, r.beyondBuckling);
            },
            [](const py::tuple& state) {
                // Eight entries at indexes 0 to 7. None of them is optional, so a None in any of
                // these places makes the conversion throw.
                const py::tuple t = stateOf(state, 8);
                RitzDeflection r;
                r.terms = member<int>(t, 0);
                r.x = member<double>(t, 1);
                r.y = member<double>(t, 2);
                r.deflection = member<double>(t, 3);
                r.coarseTerms = member<int>(t, 4);
                r.coarseDeflection = member<double>(t, 5);
                r.change = member<double>(t, 6);
                r.beyondBuckling = member<bool>(t, 7);
                return r;
            }))
        .def("__repr__", [](const RitzDeflection& r) {
            // The deflection is a plain double; py::float_ gives it Python's own formatting, so
            // small values keep their significant digits where std::to_string would round 1e-9 to
            // 0.000000.
            return "<RitzDeflection terms=" + std::to_string(r.terms) +
                   " deflection=" + std::string(py::repr(py::float_(r.deflection))) + ">";
        });

    m.def(
        "ritz_deflection",
        [](const Laminate& laminate, const Plate& plate, const Loading& loading,
           std::optional<double> x, std::optional<double> y, std::optional<int> terms) {
            // x and y are passed on as optionals, so the choice of the default point stays with
            // the library and is not repeated here. Each can be left out on its own.
            return ritzDeflection(laminate, plate, loading, x, y, termsOf(terms));
        },
        "laminate"_a, "plate"_a, "loading"_a, "x"_a = py::none(), "y"_a = py::none(),
        "terms"_a = py::none(),
        "The deflection at (x, y) (the centre by default) under a deflection case's transverse "
        "load and in-plane loads (ritz_in_plane_loads), from the general solution.");

    m.def(
        "ritz_in_plane_loads",
        [](const Laminate& laminate, const Loading& loading) {
            // These loads exist for any loading the library accepts, so the result is a plain
            // triple, without the None that tripleOf allows for.
            const InPlaneLoads N = ritzInPlaneLoads(laminate, loading);
            return Triple{N.Nxx, N.Nyy, N.Nxy};
        },
        "laminate"_a, "loading"_a,
        "(Nxx, Nyy, Nxy) that a deflection case carries in the general solution.");

    m.def(
        "ritz_value_at",
        [](const py::array_t<double, py::array::c_style | py::array::forcecast>& shape,
           const Plate& plate, double x, double y) {
            // The number of dimensions is tested first, because shape(1) does not exist on a
            // one-dimensional array. A 3 x 4 array or a flat list of 16 values is refused: the
            // library gets a single side length and could not tell how to split the values.
            if (shape.ndim() != 2 || shape.shape(0) != shape.shape(1)) {
                throw py::value_error("a shape must be an M x M array");
            }
            const auto count = static_cast<std::size_t>(shape.size());
            // The span is a flat view of the array's memory, which works because the argument type
            // asks for contiguous row-major doubles; a transposed or integer array is converted to
            // that before the call. The argument keeps the memory alive until the value is
            // returned. A 4 x 4 shape arrives as 16 values with side 4.
            return ritzValueAt(std::span<const double>(shape.data(), count),
                               static_cast<int>(shape.shape(0)), plate, x, y);
        },
        "shape"_a, "plate"_a, "x"_a, "y"_a, "w at (x, y) of an M x M shape.");

    py::class_<RitzCompared>(m, "RitzCompared",
                             "A general-solution value beside the closed form's.")
        .def_readonly("value", &RitzCompared::value)
        .def_readonly("coarse_value", &RitzCompared::coarseValue)
        .def_readonly("change", &RitzCompared::change)
        .def_readonly("closed_form", &RitzCompared::closedForm)
        .def_readonly("difference", &RitzCompared::difference,
                      "(value - closed_form) / |closed_form| (thermal: relative to the closed "
                      "form's change from assembly); NaN where either is missing.")
        .def_property_readonly(
            "shape",
            [](const RitzCompared& c) {
                // terms x terms coefficients: the side is the square root of their count.
                const auto side = static_cast<int>(std::lround(std::sqrt(double(c.shape.size()))));
                // RitzCompared carries no number of terms, so the side comes from the count: 64
                // values give 8. Without a mode the count and the side are 0, and shapeArray
                // returns None before it uses the side.
                return shapeArray(c.shape, side);
            },
            "The buckling cases: the mode at value, as RitzBuckling.shape_positive (M x M "
            "coefficients, the largest +1); None for the deflection cases and without a value.")
        .def(py::pickle(
            [](const RitzCompared& c) {
                // The shape is stored flat and without its side, which the shape property works
                // out again from the length.
                return py::make_tuple(c.value, c.coarseValue, c.change, c.closedForm, c.difference,
                                      c.shape);
            },
            [](const py::tuple& state) {
                const py::tuple t = stateOf(state, 6);
                RitzCompared c;
                c.value = member<std::optional<double>>(t, 0);
                c.coarseValue = member<std::optional<double>>(t, 1);
                c.change = member<double>(t, 2);
                c.closedForm = member<std::optional<double>>(t, 3);
                c.difference = member<double>(t, 4);
                c.shape = member<std::vector<double>>(t, 5);
                // The shape property relies on a square count, so a state is checked before it
                // becomes an object. 16 values give 4.0 and pass; 12 give about 3.46, which
                // differs from its floor 3 and is refused. Unchecked, 12 values would round to
                // side 3 and be copied into an array of 9. An empty shape gives 0 and passes as no
                // mode.
                const double side = std::sqrt(double(c.shape.size()));
                if (side != std::floor(side)) {
                    throw py::value_error("a RitzCompared state's shape must hold M x M values");
                }
                return c;
            }));
    py::class_<RitzComparison>(m, "RitzComparison",
                               "The general solution's value of what the closed form reports.")
        .def_readonly("kind", &RitzComparison::kind)
        .def_readonly("terms", &RitzComparison::terms)
        .def_readonly("coarse_terms", &RitzComparison::coarseTerms)
        .def_readonly("first", &RitzComparison::first)
        .def_readonly("second", &RitzComparison::second)
        .def_readonly("s4_supports_assumed", &RitzComparison::s4SupportsAssumed)
        .def_readonly("beyond_buckling", &RitzComparison::beyondBuckling)
        .def(py::pickle(
            [](const RitzComparison& c) {
                // kind goes in as its integer, so stored pickles depend on the numeric values of
                // Case: renumbering the enumerators would change what an old state means. first
                // and second go in as RitzCompared objects and are pickled by that class's own
                // pair of functions.
                return py::make_tuple(static_cast<int>(c.kind), c.terms, c.coarseTerms, c.first,
                                      c.second, c.s4SupportsAssumed, c.beyondBuckling);
            },
            [](const py::tuple& state) {
                const py::tuple t = stateOf(state, 7);
                RitzComparison c;
                // Back from the integer written above.
                c.kind = static_cast<Case>(member<int>(t, 0));
                c.terms = member<int>(t, 1);
                c.coarseTerms = member<int>(t, 2);
                c.first = member<RitzCompared>(t, 3);
                // second is optional: None in the state gives an empty optional. When present it
                // has already been through RitzCompared's own unpickling, including the check of
                // its shape.
                c.second = member<std::optional<RitzCompared>>(t, 4);
                c.s4SupportsAssumed = member<bool>(t, 5);
                c.beyondBuckling = member<bool>(t, 6);
                return c;
            }));
    m.def(
        "compare_with_ritz",
        [](const Laminate& laminate, const Plate& plate, const Loading& loading,
           std::optional<int> terms) {
            return compareWithRitz(laminate, plate, loading, termsOf(terms));
        },
        "laminate"_a, "plate"_a, "loading"_a, "terms"_a = py::none(),
        "The general solution's value of the quantity keldrim.solve reports for the loading, "
        "beside the closed form's.");

    // ---- sweeps ----
    py::class_<BucklingSweep>(m, "RitzBucklingSweep", "ritz_buckling over many laminates.")
        .def_readonly("factor_positive", &BucklingSweep::factorPositive)
        .def_readonly("factor_negative", &BucklingSweep::factorNegative)
        .def_readonly("load_positive", &BucklingSweep::loadPositive)
        .def_readonly("load_negative", &BucklingSweep::loadNegative)
        .def_readonly("change", &BucklingSweep::change)
        .def_readonly("held_loads_buckle", &BucklingSweep::heldLoadsBuckle)
        .def_readonly("terms", &BucklingSweep::terms)
        .def("__len__", [](const BucklingSweep& s) { return s.change.size(); })
        .def(py::pickle(
            [](const BucklingSweep& s) {
                // The arrays go in as NumPy arrays and NumPy pickles them, so NaN entries and the
                // n x 3 form of the loads survive without any conversion here.
                return py::make_tuple(s.factorPositive, s.factorNegative, s.loadPositive,
                                      s.loadNegative, s.change, s.heldLoadsBuckle, s.terms);
            },
            [](const py::tuple& state) {
                // Seven entries in the order written above. The first five are all float arrays,
                // so a swapped index would go unnoticed by the type conversion.
                const py::tuple t = stateOf(state, 7);
                BucklingSweep s;
                s.factorPositive = member<py::array_t<double>>(t, 0);
                s.factorNegative = member<py::array_t<double>>(t, 1);
                s.loadPositive = member<py::array_t<double>>(t, 2);
                s.loadNegative = member<py::array_t<double>>(t, 3);
                s.change = member<py::array_t<double>>(t, 4);
                s.heldLoadsBuckle = member<py::array_t<bool>>(t, 5);
                s.terms = member<int>(t, 6);
                return s;
            }));
    py::class_<ThermalSweep>(m, "RitzThermalBucklingSweep",
                             "ritz_thermal_buckling over many laminates.")
        .def_readonly("delta_T_positive", &ThermalSweep::deltaTPositive)
        .def_readonly("delta_T_negative", &ThermalSweep::deltaTNegative)
        .def_readonly("critical_temperature", &ThermalSweep::criticalTemperature)
        .def_readonly("change", &ThermalSweep::change)
        .def_readonly("terms", &ThermalSweep::terms)
        .def("__len__", [](const ThermalSweep& s) { return s.change.size(); })
        .def(py::pickle(
            [](const ThermalSweep& s) {
                return py::make_tuple(s.deltaTPositive, s.deltaTNegative, s.criticalTemperature,
                                      s.change, s.terms);
            },
            [](const py::tuple& state) {
                // Five entries, with terms last as in the other sweeps.
                const py::tuple t = stateOf(state, 5);
                ThermalSweep s;
                s.deltaTPositive = member<py::array_t<double>>(t, 0);
                s.deltaTNegative = member<py::array_t<double>>(t, 1);
                s.criticalTemperature = member<py::array_t<double>>(t, 2);
                s.change = member<py::array_t<double>>(t, 3);
                s.terms = member<int>(t, 4);
                return s;
            }));
    py::class_<DeflectionSweep>(m, "RitzDeflectionSweep", "ritz_deflection over many laminates.")
        .def_readonly("deflection", &DeflectionSweep::deflection)
        .def_readonly("change", &DeflectionSweep::change)
        .def_readonly("beyond_buckling", &DeflectionSweep::beyondBuckling)
        .def_readonly("terms", &DeflectionSweep::terms)
        .def("__len__", [](const DeflectionSweep& s) { return s.change.size(); })
        .def(py::pickle(
            [](const DeflectionSweep& s) {
                return py::make_tuple(s.deflection, s.change, s.beyondBuckling, s.terms);
            },
            [](const py::tuple& state) {
                // Four entries; beyondBuckling is the bool array among them and has to be read as
                // one.
                const py::tuple t = stateOf(state, 4);
                DeflectionSweep s;
                s.deflection = member<py::array_t<double>>(t, 0);
                s.change = member<py::array_t<double>>(t, 1);
                s.beyondBuckling = member<py::array_t<bool>>(t, 2);
                s.terms = member<int>(t, 3);
                return s;
            }));

    m.def(
        "sweep_ritz_buckling",
        [](const Stacks& stacks, const Plate& plate, const Triple& growing, const Triple& held,
           std::optional<int> terms, std::optional<int> threads) {
            // The thread count is settled while the interpreter lock is still held, before the
            // block that gives it up.
            const unsigned n = threadCount(threads);
            std::vector<RitzBuckling> r;
            {
                // Other Python threads can run while the sweep computes. Nothing inside this block
                // may touch a Python object: the loads are already C++ tuples, and r is a C++
                // vector declared outside so that it outlives the block. The lock is taken back at
                // the closing brace, also when the library throws, so pybind11 can turn the
                // exception into a Python one.
                py::gil_scoped_release unlocked;
                r = sweepRitzBuckling(stacks, plate, loadsOf(growing), loadsOf(held),
                                      termsOf(terms), n);
            }
            // Built after the block because even a default-constructed sweep creates NumPy arrays,
            // which needs the lock. The sweep takes over factors, loads, change and flags; mode
            // shapes and coarse values are dropped with r, and ritz_buckling gives them for one
            // laminate.
            BucklingSweep s;
            s.factorPositive = column(r.size());
            s.factorNegative = column(r.size());
            s.change = column(r.size());
            s.heldLoadsBuckle = py::array_t<bool>(static_cast<py::ssize_t>(r.size()));
            for (std::size_t i = 0; i < r.size(); ++i) {
                s.factorPositive.mutable_data()[i] = orNaN(r[i].factorPositive);
                s.factorNegative.mutable_data()[i] = orNaN(r[i].factorNegative);
                // change is a plain double in the result, so it is copied without orNaN.
                s.change.mutable_data()[i] = r[i].change;
                s.heldLoadsBuckle.mutable_data()[i] = r[i].heldLoadsBuckle;
            }
            s.loadPositive = loadsArray(r, true);
            s.loadNegative = loadsArray(r, false);
            // The number of terms is worked out from the argument, not read from a result, so it
            // is right for an empty sweep too. None and 0 both give kRitzDefaultTerms; 8 gives 8.
            s.terms = termsOf(terms) == 0 ? kRitzDefaultTerms : termsOf(terms);
            return s;
        },
        "stacks"_a, "plate"_a, "growing"_a, "held"_a = Triple{0.0, 0.0, 0.0},
        "terms"_a = py::none(), "threads"_a = py::none(),
        "ritz_buckling for every laminate of a sweep, on threads (None: one per core) without "
        "the interpreter lock: float64 arrays, NaN where a factor does not exist.");

    m.def(
        "sweep_ritz_thermal_buckling",
        [](const Stacks& stacks, const Plate& plate, double assembly, std::optional<int> terms,
           std::optional<int> threads) {
            const unsigned n = threadCount(threads);
            std::vector<RitzThermalBuckling> r;
            {
                // Plate, stacks and assembly are plain C++ values or references here, so the
                // computation can run without the lock; the arrays below wait until it is held
                // again.
                py::gil_scoped_release unlocked;
                r = sweepRitzThermalBuckling(stacks, plate, assembly, termsOf(terms), n);
            }
            ThermalSweep s;
            s.deltaTPositive = column(r.size());
            s.deltaTNegative = column(r.size());
            s.criticalTemperature = column(r.size());
            s.change = column(r.size());
            for (std::size_t i = 0; i < r.size(); ++i) {
                // A laminate may lack one critical change and have the other, so each optional is
                // turned into a number or NaN separately.
                s.deltaTPositive.mutable_data()[i] = orNaN(r[i].deltaTPositive);
                s.deltaTNegative.mutable_data()[i] = orNaN(r[i].deltaTNegative);
                s.criticalTemperature.mutable_data()[i] = orNaN(r[i].criticalTemperature);
                s.change.mutable_data()[i] = r[i].change;
            }
            // Reports the default in place of the 0 that termsOf uses for it, so Python sees the
            // real number of terms.
            s.terms = termsOf(terms) == 0 ? kRitzDefaultTerms : termsOf(terms);
            return s;
        },
        "stacks"_a, "plate"_a, "assembly"_a = 0.0, "terms"_a = py::none(),
        "threads"_a = py::none(),
        "ritz_thermal_buckling for every laminate of a sweep, on threads: float64 arrays, NaN "
        "where a value does not exist.");

    m.def(
        "sweep_ritz_deflection",
        [](const Stacks& stacks, const Plate& plate, const Loading& loading,
           std::optional<double> x, std::optional<double> y, std::optional<int> terms,
           std::optional<int> threads) {
            const unsigned n = threadCount(threads);
            std::vector<RitzDeflection> r;
            {
                py::gil_scoped_release unlocked;
                // One x and y serve the whole sweep; left out, they reach the library as empty
                // optionals, as in ritz_deflection.
                r = sweepRitzDeflection(stacks, plate, loading, x, y, termsOf(terms), n);
            }
            DeflectionSweep s;
            s.deflection = column(r.size());
            s.change = column(r.size());
            s.beyondBuckling = py::array_t<bool>(static_cast<py::ssize_t>(r.size()));
            for (std::size_t i = 0; i < r.size(); ++i) {
                // The value is copied even where beyondBuckling is true, so a caller has to look
                // at that array before trusting a deflection.
                s.deflection.mutable_data()[i] = r[i].deflection;
                s.change.mutable_data()[i] = r[i].change;
                s.beyondBuckling.mutable_data()[i] = r[i].beyondBuckling;
            }
            s.terms = termsOf(terms) == 0 ? kRitzDefaultTerms : termsOf(terms);
            return s;
        },
        "stacks"_a, "plate"_a, "loading"_a, "x"_a = py::none(), "y"_a = py::none(),
        "terms"_a = py::none(), "threads"_a = py::none(),
        "ritz_deflection for every laminate of a sweep, on threads: float64 arrays.");
}

}  // namespace keldrim::python
