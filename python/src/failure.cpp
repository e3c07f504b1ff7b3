// keldrim/failure.h in Python: ply strains and stresses, the failure criteria,
// first-ply failure one laminate at a time and in sweeps, the moments at a
// point of a loaded plate and the material library (keldrim.materials).
// Arguments and results are converted here; every number comes from the
// library. Arrays are float64.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bindings.h"
#include "conversions.h"
#include "keldrim/failure.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace keldrim::python {

namespace {

// Lets Python compute ply strains and stresses, failure criteria and plate moments, and get at a
// set of ready-made materials. Helpers in the unnamed namespace turn names, lists and flags into
// library types and copy result tables into new NumPy arrays. A load is built from caller lists or
// from a plate's moments at a point, then goes either to a stored response, which is analysed
// again whenever a criterion is asked for, or straight to a first-ply search. Long computations on
// laminates drop the interpreter lock, so Python objects are made before or after them. The name
// tuples and the library's enums must keep the same order.
const char* const kPositionNames[3] = {"bottom", "middle", "top"};

// Tries the criteria in enum order against criterionName, so the accepted spellings are the
// library's own and the match is exact, case included. An unknown name raises ValueError; the
// names in that message are written out by hand and need to follow any change to the criteria.
Criterion criterionOf(const std::string& name)
{
    for (int c = 0; c < kCriteria; ++c) {
        if (criterionName(Criterion(c)) == name) {
            return Criterion(c);
        }
    }
    throw py::value_error("no criterion named \"" + name +
                          "\" (max_stress, max_strain, tsai_hill, tsai_wu, hashin)");
}

// Python lists arrive as vectors of any length, so the size is checked before the three elements
// are read; name goes into the error to tell the caller which argument was wrong.
Vector3d tripleOf(const std::vector<double>& values, const char* name)
{
    if (values.size() != 3) {
        throw py::value_error(std::string(name) + " must hold 3 values, not " +
                              std::to_string(values.size()));
    }
    return {values[0], values[1], values[2]};
}

PlyLoad loadOf(const std::vector<double>& N, const std::vector<double>& M, double deltaT)
{
    // Braced initialisers are evaluated left to right, so when both N and M have a wrong length
    // the error names N.
    return {tripleOf(N, "N"), tripleOf(M, "M"), deltaT};
}

// Copies the vector into a new array of shape (3,), so a change made in Python does not reach the
// result it was read from.
py::array_t<double> triple(const Vector3d& v)
{
    py::array_t<double> out(3);
    std::copy(v.begin(), v.end(), out.mutable_data());
    return out;
}

// plies x 3 x 3 of a table.
py::array_t<double> tableArray(const PlyTable& table, int plies)
{
    const auto n = static_cast<py::ssize_t>(plies);
    // The array starts uninitialised and row-major, and the loops below fill it in that same order
    // through one advancing pointer. Entry (k, p, i) lands at 9k + 3p + i: for the second ply,
    // top, second component that is 9 + 6 + 1 = 16. Changing the loop order would scramble the
    // axes.
    py::array_t<double> out({n, py::ssize_t{3}, py::ssize_t{3}});
    double* data = out.mutable_data();
    for (int k = 0; k < plies; ++k) {
        for (std::size_t p = 0; p < 3; ++p) {
            for (std::size_t i = 0; i < 3; ++i) {
                *data++ = table[std::size_t(k)][p][i];
            }
        }
    }
    return out;
}

// Takes one criterion's layer out of a table indexed by criterion, ply and position. Entry (k, p)
// of the result lies at 3k + p, so the middle of the third ply is element 7.
py::array_t<double> criterionArray(const CriterionTable<double>& table, Criterion c, int plies)
{
    const auto n = static_cast<py::ssize_t>(plies);
    py::array_t<double> out({n, py::ssize_t{3}});
    double* data = out.mutable_data();
    for (int k = 0; k < plies; ++k) {
        for (std::size_t p = 0; p < 3; ++p) {
            *data++ = table[std::size_t(c)][std::size_t(k)][p];
        }
    }
    return out;
}

// A response with what its criteria need: the laminate it came from.
struct Response {
    // Held by value, so the later criterion calls do not depend on the Python laminate object
    // staying alive.
    Laminate laminate;
    // The unique_ptr keeps the tables on the heap and makes a Response movable but not copyable;
    // it is moved into the Python object that owns it.
    std::unique_ptr<PlyResponse> response;
    // The setting the response was computed with, used again by each later analysis.
    bool checks = true;

    // Runs the library's analysis afresh on each call and stores nothing, so successive calls on
    // one response may use different f12Star values. The result holds tables for the criteria
    // together; the callers pick one layer from it.
    FailureAnalysis analysis(double f12Star) const
    {
        return failureAnalysis(laminate, *response, {f12Star}, checksFor(checks));
    }
};

Response responseOf(const Laminate& laminate, const PlyLoad& load, bool checks)
{
    // The result is allocated before the lock is released, so the unlocked block only fills memory
    // that r already owns.
    Response r{laminate, std::make_unique<PlyResponse>(), checks};
    {
        // Lets other Python threads run during the computation. The inner scope ends before the
        // return, so the lock is held again when the response is converted to a Python object; an
        // exception also takes it back while unwinding.
        py::gil_scoped_release unlocked;
        *r.response = plyResponse(laminate, load, checksFor(checks));
    }
    return r;
}

// A criterion's first-ply failure as Python sees it.
struct Failure {
    double factor;
    int ply;
    std::string position;
    std::string mode;
    Vector3d N, M;
};

// Builds one entry per criterion, keyed by the library's name and inserted in enum order. The
// assignment converts each Failure to a Python object, so it needs the lock held and the
// PlyFailure class registered. Ply 0 means that no point fails; position is then "none", since the
// library's position value has no meaning there.
py::dict failureDict(const FirstPlyFailure& first)
{
    py::dict out;
    for (int c = 0; c < kCriteria; ++c) {
        const PlyFailure& f = first[std::size_t(c)];
        out[py::str(std::string(criterionName(Criterion(c))))] =
            Failure{f.factor,
                    f.ply,
                    f.ply == 0 ? "none" : kPositionNames[int(f.position)],
                    std::string(failureModeName(f.mode)),
                    f.N,
                    f.M};
    }
    return out;
}

// Formats through Python's own float, which gives the shortest text that reads back as the same
// value, and "inf" for infinity. std::to_string would cut to six decimals and show 0.00000012 as
// 0.000000. It creates Python objects, so the lock must be held.
std::string text(double v)
{
    return py::str(py::float_(v));
}

std::string tripleText(const Vector3d& v)
{
    return "(" + text(v[0]) + ", " + text(v[1]) + ", " + text(v[2]) + ")";
}

}  // namespace

// Adds the constants, classes and functions to m, then the materials submodule. Types used in
// signatures but not registered here, such as Laminate, Plate and Loading, have to be bound
// beforehand.
void bindFailure(py::module_& m)
{
    // Spelled out by hand: these must match criterionName exactly, since callers pass them back to
    // criterionOf and use them as keys of the result dicts.
    m.attr("CRITERIA") = py::make_tuple("max_stress", "max_strain", "tsai_hill", "tsai_wu",
                                        "hashin");
    // The sweep returns positions as integers into this tuple, so its order must equal the
    // library's enum and kPositionNames: 0 is bottom and 2 is top.
    m.attr("POSITIONS") = py::make_tuple("bottom", "middle", "top");
    // Indexed by the integer modes of the sweep, so the order must follow the library's failure
    // mode enum, with "none" at 0.
    m.attr("FAILURE_MODES") = py::make_tuple("none", "fibre tension", "fibre compression",
                                             "matrix tension", "matrix compression", "shear");

    // No constructor is bound: Python gets these objects only from ply_response and
    // plate_ply_response. Each array property builds a new array on every access, so code that
    // reads one in a loop should keep it in a variable.
    py::class_<Response>(
        m, "PlyResponse",
        "The strains and stresses of every ply at its bottom, middle and top (ply 1 the bottom "
        "ply, z up, engineering shear strain). Tables are float64 arrays of shape (plies, 3, 3): "
        "ply, position (bottom, middle, top), component (x, y, xy in plate axes; 1, 2, 12 in "
        "ply axes, 1 along the fibres). Strains are total strains; stresses come from the "
        "mechanical strain (total less ALP dT).")
        .def_property_readonly(
            "strain_plate",
            [](const Response& r) { return tableArray(r.response->strainPlate, r.response->plies); },
            "Total strain in plate axes: (plies, 3, 3).")
        .def_property_readonly(
            "strain_ply",
            [](const Response& r) { return tableArray(r.response->strainPly, r.response->plies); },
            "Total strain in ply axes: (plies, 3, 3).")
        .def_property_readonly(
            "stress_plate",
            [](const Response& r) { return tableArray(r.response->stressPlate, r.response->plies); },
            "Stress in plate axes: (plies, 3, 3).")
        .def_property_readonly(
            "stress_ply",
            [](const Response& r) { return tableArray(r.response->stressPly, r.response->plies); },
            "Stress in ply axes: (plies, 3, 3).")
        .def_property_readonly(
            "midplane_strain", [](const Response& r) { return triple(r.response->midplaneStrain); },
            "eps0x, eps0y, gam0xy: (3,).")
        .def_property_readonly(
            "curvature", [](const Response& r) { return triple(r.response->curvature); },
            "kappax, kappay, kappaxy: (3,).")
        .def_property_readonly("N", [](const Response& r) { return triple(r.response->load.N); })
        .def_property_readonly("M", [](const Response& r) { return triple(r.response->load.M); })
        .def_property_readonly("delta_T",
                               [](const Response& r) { return r.response->load.deltaT; })
        .def(
            "index",
            [](const Response& r, const std::string& criterion, double f12Star) {
                // The name is resolved first, so a misspelt criterion fails before the analysis is
                // run.
                const Criterion c = criterionOf(criterion);
                const FailureAnalysis a = r.analysis(f12Star);
                return criterionArray(a.index, c, a.plies);
            },
            "criterion"_a, "f12_star"_a = -0.5,
            "The criterion's index at every ply and position under the whole load: (plies, 3). "
            "criterion: one of keldrim.CRITERIA. Raises InputError for a ply whose material has "
            "no strengths.")
        .def(
            "strength_ratio",
            [](const Response& r, const std::string& criterion, double f12Star) {
                const Criterion c = criterionOf(criterion);
                const FailureAnalysis a = r.analysis(f12Star);
                return criterionArray(a.ratio, c, a.plies);
            },
            "criterion"_a, "f12_star"_a = -0.5,
            "The strength ratio R at every ply and position: the factor on N, M (the thermal "
            "stresses held) at which the index reaches 1; 0 where the temperature alone fails "
            "the point, inf where no factor does: (plies, 3).")
        .def(
            "mode",
            [](const Response& r, const std::string& criterion, double f12Star) {
                const Criterion c = criterionOf(criterion);
                const FailureAnalysis a = r.analysis(f12Star);
                // The modes are returned as nested lists of text, one inner list of three names
                // per ply, instead of an array of enum numbers as in the sweep.
                py::list rows;
                for (int k = 0; k < a.plies; ++k) {
                    py::list row;
                    for (std::size_t p = 0; p < 3; ++p) {
                        row.append(std::string(failureModeName(
                            a.mode[std::size_t(c)][std::size_t(k)][p])));
                    }
                    rows.append(row);
                }
                return rows;
            },
            "criterion"_a, "f12_star"_a = -0.5,
            "The failure mode at the strength ratio, per ply and position (lists of names).")
        .def("__repr__", [](const Response& r) {
            return "<PlyResponse of " + std::to_string(r.response->plies) + " plies, N=" +
                   tripleText(r.response->load.N) + ", M=" + tripleText(r.response->load.M) +
                   ", delta_T=" + text(r.response->load.deltaT) + ">";
        });

    // Also without a constructor; the objects come from failureDict. N and M are properties that
    // convert on access, because Vector3d goes to Python as an array through triple.
    py::class_<Failure>(m, "PlyFailure",
                        "A criterion's first-ply failure: the factor on the load (N, M) at "
                        "which the first point fails (the thermal stresses held), the ply (1 "
                        "the bottom ply; 0 where no point fails), the position ('bottom', "
                        "'middle', 'top'), the mode and the load at that factor.")
        .def_readonly("factor", &Failure::factor)
        .def_readonly("ply", &Failure::ply)
        .def_readonly("position", &Failure::position)
        .def_readonly("mode", &Failure::mode)
        .def_property_readonly("N", [](const Failure& f) { return triple(f.N); })
        .def_property_readonly("M", [](const Failure& f) { return triple(f.M); })
        .def("__repr__", [](const Failure& f) {
            return "PlyFailure(factor=" + text(f.factor) + ", ply=" + std::to_string(f.ply) +
                   ", position='" + f.position + "', mode='" + f.mode + "', N=" +
                   tripleText(f.N) + ", M=" + tripleText(f.M) + ")";
        });

    m.def(
        "ply_response",
        [](const Laminate& laminate, const std::vector<double>& N, const std::vector<double>& M,
           double deltaT, bool checks) {
            return responseOf(laminate, loadOf(N, M, deltaT), checks);
        },
        "laminate"_a, "N"_a, "M"_a, "delta_T"_a = 0.0, "checks"_a = true,
        "The strains and stresses in every ply under in-plane resultants N = (Nxx, Nyy, Nxy), "
        "moments M = (Mxx, Myy, Mxy) and a temperature change delta_T from the stress-free "
        "temperature; mid-plane strains and curvatures [abd] (N + NT dT, M + MT dT).");

    m.def(
        "first_ply_failure",
        [](const Laminate& laminate, const std::vector<double>& N, const std::vector<double>& M,
           double deltaT, double f12Star, bool checks) {
            // The lists are checked and converted while the lock is still held; the unlocked block
            // then works on library types alone.
            const PlyLoad load = loadOf(N, M, deltaT);
            // Declared outside the inner scope so that it survives until the lock is back and
            // failureDict may create Python objects.
            FirstPlyFailure first;
            {
                py::gil_scoped_release unlocked;
                first = firstPlyFailure(laminate, load, {f12Star}, checksFor(checks));
            }
            return failureDict(first);
        },
        "laminate"_a, "N"_a, "M"_a, "delta_T"_a = 0.0, "f12_star"_a = -0.5, "checks"_a = true,
        "For each criterion (the keys of keldrim.CRITERIA) the first-ply failure: the smallest "
        "strength ratio over every ply and position, with its ply, position, mode and load. "
        "Raises InputError naming a material without strengths.");

    m.def(
        "sweep_first_ply_failure",
        [](const Stacks& stacks, const std::vector<double>& N, const std::vector<double>& M,
           double deltaT, double f12Star, std::optional<int> threads, bool checks) {
            const PlyLoad load = loadOf(N, M, deltaT);
            // The number of laminates fixes the length of every output array before any thread
            // starts.
            const std::size_t n = stackCount(stacks);
            const auto rows = static_cast<py::ssize_t>(n);
            // One set of arrays per criterion. They are NumPy arrays from the start, so the sweep
            // writes straight into what Python receives and nothing is copied afterwards.
            struct Columns {
                py::array_t<double> factor, N, M;
                py::array_t<int> ply, position, mode;
            };
            std::vector<Columns> columns;
            for (int c = 0; c < kCriteria; ++c) {
                // These arrays start uninitialised; their contents are defined only once the sweep
                // has written every row.
                columns.push_back({py::array_t<double>(rows),
                                   py::array_t<double>({rows, py::ssize_t{3}}),
                                   py::array_t<double>({rows, py::ssize_t{3}}),
                                   py::array_t<int>(rows), py::array_t<int>(rows),
                                   py::array_t<int>(rows)});
            }
            // Raw addresses of the buffers in Columns, because the worker threads may not touch
            // Python objects. The arrays own the memory, so columns must outlive the sweep.
            struct Pointers {
                double *factor, *N, *M;
                int *ply, *position, *mode;
            };
            std::vector<Pointers> at;
            for (Columns& c : columns) {
                at.push_back({c.factor.mutable_data(), c.N.mutable_data(), c.M.mutable_data(),
                              c.ply.mutable_data(), c.position.mutable_data(),
                              c.mode.mutable_data()});
            }
            {
                py::gil_scoped_release unlocked;
                // One load is passed as a span of length 1, so i is the laminate's row. A thread
                // count below 1 is refused here, inside the unlocked block; unwinding takes the
                // lock back before the ValueError reaches Python.
                forEachFirstPlyFailure(
                    stacks, {&load, 1},
                    [&](std::size_t i, const FirstPlyFailure& first) {
                        // Runs on the sweep's threads without a mutex: each laminate writes only
                        // its own row, so no two calls share an element. Nothing in here may use
                        // the Python API.
                        for (std::size_t c = 0; c < std::size_t{kCriteria}; ++c) {
                            const PlyFailure& f = first[c];
                            const Pointers& p = at[c];
                            p.factor[i] = f.factor;
                            p.ply[i] = f.ply;
                            p.position[i] = int(f.position);
                            p.mode[i] = int(f.mode);
                            // Row-major (n, 3) layout: laminate 4 fills elements 12, 13 and 14.
                            for (std::size_t j = 0; j < 3; ++j) {
                                p.N[3 * i + j] = f.N[j];
                                p.M[3 * i + j] = f.M[j];
                            }
                        }
                    },
                    {f12Star}, threadCount(threads), checksFor(checks));
            }
            // The lock is held again from here on. The dicts take references to the filled arrays,
            // which therefore stay alive after columns is gone.
            py::dict out;
            for (int c = 0; c < kCriteria; ++c) {
                const Columns& col = columns[std::size_t(c)];
                py::dict d;
                d["factor"] = col.factor;
                d["ply"] = col.ply;
                d["position"] = col.position;
                d["mode"] = col.mode;
                d["N"] = col.N;
                d["M"] = col.M;
                out[py::str(std::string(criterionName(Criterion(c))))] = d;
            }
            return out;
        },
        "stacks"_a, "N"_a, "M"_a, "delta_T"_a = 0.0, py::kw_only(), "f12_star"_a = -0.5,
        "threads"_a = py::none(), "checks"_a = true,
        "first_ply_failure for every laminate of a sweep under one load, on threads without "
        "the interpreter lock; each value has the bits of the one-at-a-time call. Returns, per "
        "criterion, a dict of arrays over the laminates: factor (n,), ply (n,), position (n,: "
        "an index into keldrim.POSITIONS), mode (n,: an index into keldrim.FAILURE_MODES), "
        "N and M (n, 3).");

    py::class_<PlateMoments>(m, "PlateMoments",
                             "The bending moments at a point of a loaded plate: moments "
                             "(entries, 3) of Mxx, Myy, Mxy (one entry for the sinusoidal closed "
                             "forms, the convergence table of a Navier series), the plate's "
                             "in-plane resultants N and the temperature change delta_T.")
        .def_property_readonly("moments",
                               [](const PlateMoments& p) {
                                   const auto n = static_cast<py::ssize_t>(p.moments.size());
                                   py::array_t<double> out({n, py::ssize_t{3}});
                                   double* d = out.mutable_data();
                                   for (const Vector3d& v : p.moments) {
                                       // std::copy returns the position after the last value
                                       // written, so d moves on by three per entry. With no
                                       // entries the result has shape (0, 3).
                                       d = std::copy(v.begin(), v.end(), d);
                                   }
                                   return out;
                               })
        .def_property_readonly("N", [](const PlateMoments& p) { return triple(p.N); })
        .def_readonly("delta_T", &PlateMoments::deltaT)
        .def_readonly("orthotropy", &PlateMoments::orthotropy)
        .def("__repr__", [](const PlateMoments& p) {
            // Shows the last entry, which for a series is the one with the most terms; the empty
            // case is tested first because back() needs an element.
            return "<PlateMoments of " + std::to_string(p.moments.size()) + " entries, M=" +
                   (p.moments.empty() ? std::string("()") : tripleText(p.moments.back())) + ">";
        });

    m.def(
        "plate_moments",
        [](const Laminate& laminate, const Plate& plate, const Loading& loading, double x,
           double y, bool checks) {
            return plateMoments(laminate, plate, loading, x, y, checksFor(checks));
        },
        "laminate"_a, "plate"_a, "loading"_a, "x"_a, "y"_a, "checks"_a = true,
        "Mxx, Myy, Mxy at (x, y) from the deflection of the loading's solution (w and the "
        "load along +z; D16 = D26 = 0 as the plate solutions assume). Refuses the buckling "
        "cases and, for a point load, the load point, where the moments are unbounded.");
    m.def(
        "plate_ply_response",
        [](const Laminate& laminate, const Plate& plate, const Loading& loading, double x,
           double y, bool checks) {
            // plateLoad reduces the moments to a single PlyLoad, which then takes the same path as
            // a load given by hand. The same checks setting applies to both steps.
            const PlyLoad load = plateLoad(plateMoments(laminate, plate, loading, x, y,
                                                        checksFor(checks)));
            return responseOf(laminate, load, checks);
        },
        "laminate"_a, "plate"_a, "loading"_a, "x"_a, "y"_a, "checks"_a = true,
        "ply_response at (x, y) of a loaded plate: the plate's in-plane resultants, its "
        "moments there (the last entry of a series) and its temperature change.");
    m.def(
        "plate_first_ply_failure",
        [](const Laminate& laminate, const Plate& plate, const Loading& loading, double x,
           double y, double f12Star, bool checks) {
            // Same reduction to one load as in plate_ply_response, followed by the first-ply
            // search instead of the stored tables.
            const PlyLoad load = plateLoad(plateMoments(laminate, plate, loading, x, y,
                                                        checksFor(checks)));
            return failureDict(firstPlyFailure(laminate, load, {f12Star}, checksFor(checks)));
        },
        "laminate"_a, "plate"_a, "loading"_a, "x"_a, "y"_a, "f12_star"_a = -0.5,
        "checks"_a = true,
        "first_ply_failure at (x, y) of a loaded plate; the factor scales the plate's "
        "resultants N, M there.");

    py::module_ library = m.def_submodule(
        "materials",
        "Typical unidirectional ply materials as composites textbooks tabulate them, in SI "
        "units (Pa, m, 1/K), each with its strengths: typical values, to be checked against a "
        "supplier's data. Each access gives the same Material object; copy it (copy.copy) "
        "before changing it.");
    // Created at its final size and filled slot by slot in the loop, so it must have exactly one
    // slot per library name.
    py::tuple names(materials::names().size());
    std::size_t i = 0;
    for (std::string_view name : materials::names()) {
        // Each material is made once, when the module is set up, and stored as an attribute.
        // Everyone who reads the attribute shares that object, while by_name converts a new one
        // for each call.
        library.attr(py::str(std::string(name))) = materials::byName(name);
        names[i++] = py::str(std::string(name));
    }
    library.attr("NAMES") = names;
    library.def(
        "by_name", [](const std::string& name) { return materials::byName(name); }, "name"_a,
        "A new Material of the library by its name (one of NAMES).");
}

}  // namespace keldrim::python
