// The Python module keldrim: the library's value types and functions as
// Python classes and functions. It converts arguments and results (matrices
// and tables to float32 numpy arrays) and calls the library; every number
// comes from the library.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "keldrim/batch.h"
#include "keldrim/describe.h"
#include "keldrim/laminate.h"
#include "keldrim/plate.h"
#include "bindings.h"
#include "conversions.h"

namespace py = pybind11;
using namespace pybind11::literals;

namespace keldrim {
namespace {

using python::checksFor;
using python::stateOf;
using python::threadCount;

// ---- conversions -------------------------------------------------------------

// The shortest text that reads back as the same float (or double), as Python
// writes a float: with a point or an exponent ("-0.0", "16777216.0", "1e-45";
// "inf", "nan").
template <typename Real>
std::string text(Real value)
{
    // Shortest round-trip text of a double needs at most 24 characters
    // ("-2.2250738585072014e-308"), so 32 is enough and the error code to_chars also returns is
    // not looked at. to_chars writes no closing zero byte, which is why the string is built from
    // the two pointers.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string s(buffer, end);
    // Text made of digits and a minus sign alone would read back in Python as an int, so it gets
    // ".0": "16777216" becomes "16777216.0" and "-0" becomes "-0.0". "1e-45" holds an e, "0.5" a
    // point, and "inf" and "nan" hold letters, so they stay as they are.
    if (s.find_first_not_of("-0123456789") == std::string::npos) {
        s += ".0";
    }
    return s;
}

// Copies a square matrix into a new numpy array, so what Python does to the array never reaches
// the library's value. N is deduced from the argument. The unchecked view skips bounds tests, so
// the loops must run over exactly the shape given to the constructor.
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

// Stacks the matrices along a new first axis: entry [k][i][j] is element i, j of matrix k. An
// empty list gives an array of shape (0, N, N), so callers can still rely on three axes.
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

// The counterpart of matricesArray for lists of short rows: one row of N values per list entry,
// copied, with shape (0, N) for an empty list.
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

// Takes a pointer and a count so that both std::vector and std::array can be passed. With a count
// of 0 the pointer is not read, so the data() of an empty vector will do.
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

// Flattens an array of any rank into a vector, row after row. The c_style flag in the parameter
// type is what makes this right: it promises contiguous row-major storage, so walking size()
// elements from data() visits them in order. From a (2, 3) array, element [1][2] lands at index 1
// * 3 + 2 = 5.
template <typename T>
std::vector<T> values(const py::array_t<T, py::array::c_style | py::array::forcecast>& array)
{
    return std::vector<T>(array.data(), array.data() + array.size());
}

// An array's shape as numpy writes it: "(7, 4)", "(28,)", "()".
std::string shapeText(const py::array& array)
{
    std::string s = "(";
    for (py::ssize_t i = 0; i < array.ndim(); ++i) {
        s += (i ? ", " : "") + std::to_string(array.shape(i));
    }
    // One axis needs the trailing comma of a Python one-element tuple, since "(28)" would read as
    // a plain number.
    return s + (array.ndim() == 1 ? ",)" : ")");
}

// Writes an expected shape in the same style as the overload for arrays, so that a refusal can put
// the two side by side. The string starts as "(", so a length above 1 means that a size has been
// written and a separator is due: {7, 4} gives "(7, 4)" and {28} gives "(28,)".
std::string shapeText(std::initializer_list<std::size_t> shape)
{
    std::string s = "(";
    for (std::size_t size : shape) {
        s += (s.size() > 1 ? ", " : "") + std::to_string(size);
    }
    return s + (shape.size() == 1 ? ",)" : ")");
}

// An argument that numpy makes an array of (an array, a list, a number), as
// that array; refused (TypeError) unless its values are real numbers:
// integers or floats, not booleans, complex numbers, strings or objects.
py::array realArray(const py::handle& value, const std::string& name)
{
    py::array array = py::array::ensure(value);
    if (!array) {
        throw py::error_already_set();
    }
    // numpy's one-letter kind covers every width of a type: 'f' floats, 'i' signed and 'u'
    // unsigned integers. Booleans ('b'), complex numbers ('c'), strings and objects have letters
    // of their own and are refused here, before a forced cast further on could turn them into
    // numbers. An empty list becomes a float array in numpy and passes.
    const char kind = array.dtype().kind();
    if (kind != 'f' && kind != 'i' && kind != 'u') {
        throw py::type_error(name + " must hold real numbers, not " +
                             std::string(py::str(array.dtype())));
    }
    return array;
}

// Its values as the library's floats.
std::vector<float> floatValues(const py::array& array)
{
    // The cast is forced, so float64 input is rounded to the nearest float32 and integers are
    // converted. An array of another memory order is copied into row-major order first, which
    // values() relies on.
    return values(FloatArray::ensure(array));
}

// Material numbers: integers, or floats with whole values, each one an int
// holds; anything else is refused, not cut to an int.
std::vector<int> materialNumbers(const py::array& array, const std::string& name)
{
    // Throws on each call and never returns, so in the loops below a refused value cannot reach
    // the push_back that follows the test. The value comes as text because the three branches hold
    // three different number types.
    const auto refuse = [&name](const std::string& value) {
        throw py::value_error(name + " must hold whole numbers from " +
                              std::to_string(INT_MIN) + " to " + std::to_string(INT_MAX) +
                              ", not " + value);
    };
    std::vector<int> numbers;
    numbers.reserve(static_cast<std::size_t>(array.size()));
    // Each kind is read through the widest type of its own sort, so that no value changes before
    // it is tested. Reading unsigned input as long long would turn 18446744073709551615 into -1,
    // which would then pass as an int.
    switch (array.dtype().kind()) {
    case 'i':
        for (long long v : values(py::array_t<long long, py::array::c_style |
                                                             py::array::forcecast>::ensure(array))) {
            if (v < INT_MIN || v > INT_MAX) {
                refuse(std::to_string(v));
            }
            numbers.push_back(static_cast<int>(v));
        }
        break;
    case 'u':
        for (unsigned long long v :
             values(py::array_t<unsigned long long, py::array::c_style |
                                                        py::array::forcecast>::ensure(array))) {
            // Unsigned values have no lower bound to test. INT_MAX is cast up so that the
            // comparison is made in unsigned long long and not cut down to int.
            if (v > static_cast<unsigned long long>(INT_MAX)) {
                refuse(std::to_string(v));
            }
            numbers.push_back(static_cast<int>(v));
        }
        break;
    default:
        for (double v : values(py::array_t<double, py::array::c_style |
                                                       py::array::forcecast>::ensure(array))) {
            // Written as the negation of what is accepted so that NaN, for which each comparison
            // is false, is refused too. 3.0 passes; 2.5 differs from its floor of 2; infinity
            // equals its floor but exceeds INT_MAX. The test must come before the cast, because
            // converting a double outside int's range is undefined in C++.
            if (!(v == std::floor(v) && v >= INT_MIN && v <= INT_MAX)) {
                // Python's own repr shows the value as the caller would type it, 2.5 and not the
                // 2.500000 of std::to_string.
                refuse(std::string(py::repr(py::float_(v))));
            }
            numbers.push_back(static_cast<int>(v));
        }
    }
    return numbers;
}

// ---- pickling ------------------------------------------------------------------
//
// A value type of plain numbers is pickled as its bytes, which this build
// reads back to the same bits (every member, those added later included); a
// pickle of another layout is refused. Types that hold lists are pickled as
// tuples of their members.

template <typename T>
py::bytes bytesOf(const T& value)
{
    // Copying an object as raw bytes is defined only for trivially copyable types. If a member
    // such as a vector or a string is added to one of them, the build stops here instead of
    // writing heap pointers into a pickle; the type then needs a tuple pickle like Layup's.
    // Material passes although it holds an optional, because an optional of plain doubles is
    // itself trivially copyable.
    static_assert(std::is_trivially_copyable_v<T>);
    return py::bytes(reinterpret_cast<const char*>(&value), sizeof value);
}

// Rebuilds a value from what bytesOf wrote. The length is compared with sizeof(T) before anything
// is copied, so a shorter string is not read past its end and a longer one is not silently cut. T
// must be default-constructible, since the bytes are copied over a fresh object.
template <typename T>
T fromBytes(const py::handle& state)
{
    static_assert(std::is_trivially_copyable_v<T>);
    const std::string bytes = state.cast<std::string>();
    if (bytes.size() != sizeof(T)) {
        throw py::value_error("a pickle of " + std::to_string(bytes.size()) +
                              " bytes is none that this module made (" +
                              std::to_string(sizeof(T)) + " expected)");
    }
    T value;
    // memcpy and not a pointer cast, because the string's buffer need not be aligned for T.
    std::memcpy(&value, bytes.data(), sizeof value);
    return value;
}

// Makes the __getstate__ and __setstate__ pair that a class binding passes to .def(). It suits
// types of plain numbers; a type with a vector member fails the assertion in bytesOf.
template <typename T>
auto bytesPickle()
{
    return py::pickle([](const T& value) { return bytesOf(value); },
                      [](const py::bytes& state) { return fromBytes<T>(state); });
}

// A result's caveats, where the result has them, as bytes (None where not).
template <typename T>
py::object caveatsState(const T& result)
{
    // The requires expression is decided at compile time and the branch not taken is discarded, so
    // a result type without a caveats member still compiles. The slot stays in the pickled tuple
    // either way, which keeps the tuple's length independent of the type.
    if constexpr (requires { result.caveats; }) {
        return bytesOf(result.caveats);
    } else {
        return py::none();
    }
}

// The reverse of caveatsState, to be given the same slot of the tuple. It makes the same
// compile-time choice, so a None written for a type without caveats is not read.
template <typename T>
void takeCaveats(T& result, const py::handle& state)
{
    if constexpr (requires { result.caveats; }) {
        result.caveats = fromBytes<decltype(result.caveats)>(state);
    }
}

// ---- reprs -------------------------------------------------------------------

// An enumeration's value from its number, refused outside its list.
template <typename Enum>
Enum listed(int value, int first, int last, const char* what)
{
    // Both ends are included, and the test must come before the cast, since static_cast would
    // accept a number that names no enumerator. The enumeration's numbers must run without a gap
    // from first to last: with 1 and 8, both 0 and 9 are refused.
    if (value < first || value > last) {
        throw py::value_error(std::string("a ") + what + " is numbered " + std::to_string(first) +
                              " to " + std::to_string(last) + ", not " + std::to_string(value));
    }
    return static_cast<Enum>(value);
}

// A ply typed as (material, angle) or [material, angle]: a whole material
// number and a real angle.
Ply plyOf(const py::sequence& t)
{
    // The length is tested first because the lines below index t[0] and t[1].
    if (t.size() != 2) {
        throw py::value_error("a ply is (material, angle), not " + std::string(py::repr(t)));
    }
    // PyIndex_Check accepts Python ints and numpy integers but not floats, so (1.0, 45) is refused
    // instead of being rounded. Python's bool is a kind of int and would pass, hence the separate
    // test that refuses (True, 45).
    if (!PyIndex_Check(t[0].ptr()) || py::isinstance<py::bool_>(t[0])) {
        throw py::type_error("a ply's material number must be an int, not " +
                             std::string(py::repr(t[0])));
    }
    return Ply{t[0].cast<int>(), t[1].cast<float>()};
}

// "1 ply", "2 plies".
std::string counted(std::size_t count, const char* one, const char* many)
{
    // Zero takes the plural: "0 plies".
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Uses the constructor's keyword names, and text() writes each finite float so that it reads back
// the same; a repr of finite numbers can thus be pasted back as a constructor call. The strengths
// are printed through their Python class, which must be registered by then, and are left out when
// there are none.
std::string repr(const Material& m)
{
    return "Material(E11=" + text(m.E11) + ", E22=" + text(m.E22) + ", NU12=" + text(m.NU12) +
           ", G12=" + text(m.G12) + ", ALP11=" + text(m.ALP11) + ", ALP22=" + text(m.ALP22) +
           ", thickness=" + text(m.thickness) +
           (m.strengths ? ", strengths=" + std::string(py::repr(py::cast(*m.strengths))) : "") +
           ")";
}


// The keywords match the Ply constructor. Layup's repr calls this for each ply.
std::string repr(const Ply& p)
{
    return "Ply(material=" + std::to_string(p.material) + ", angle=" + text(p.angle) + ")";
}

// True and False are spelled out because a C++ bool turned into text would read 1 or 0. The reprs
// of the plate results embed this one.
std::string repr(const SpecialOrthotropy& s)
{
    return "SpecialOrthotropy(d16_over_d11=" + text(s.d16OverD11) +
           ", d26_over_d22=" + text(s.d26OverD22) +
           ", angle_warning=" + (s.angleWarning ? "True" : "False") + ")";
}

// Prints the numbers as they are, even the starting value of a search that found nothing. Code
// that may hold such a value goes through foundRepr instead.
std::string repr(const CriticalLoad& c)
{
    return "CriticalLoad(Nxx=" + text(c.Nxx) + ", Nyy=" + text(c.Nyy) +
           ", m=" + std::to_string(c.m) + ", n=" + std::to_string(c.n) + ")";
}

// A search's result, or None where the search kept its starting value (no
// mode gave a candidate, or the search is not the case's).
py::object found(const CriticalLoad& c)
{
    // Modes count from 1, so m == 0 cannot belong to a real mode and serves as the mark for
    // "nothing found".
    return c.m == 0 ? py::none() : py::cast(c);
}

// Makes the same m == 0 test as found(), so that a repr says None exactly where the property
// returns None.
std::string foundRepr(const CriticalLoad& c)
{
    return c.m == 0 ? std::string("None") : repr(c);
}

// Gives the text Python shows for the enumerator, such as "Case.Buckling". It asks the registered
// enumeration, so a new case needs no second list of names here.
std::string caseName(Case kind)
{
    return py::str(py::cast(kind));
}

// ---- sweeps ------------------------------------------------------------------

// Rows of angles: a 1-D array is one row. Each array has the shape the
// docstring names: one of another shape that holds as many values (which
// the library would read row after row) is refused, naming its shape and the
// one expected; one of another size is left to the library's refusal, which
// names the sizes.
Stacks stacksOf(std::vector<Material> materials, const py::object& anglesGiven,
                const py::object& plyMaterialsGiven, const py::object& thicknessesGiven,
                bool symmetric)
{
    const py::array angles = realArray(anglesGiven, "angles");
    // Must come before the shape is read: a bare number makes an array of no axes, for which
    // neither shape(0) nor shape(ndim - 1) exists.
    if (angles.ndim() != 1 && angles.ndim() != 2) {
        throw py::value_error("angles must be a 1-D or 2-D array, not " +
                              std::to_string(angles.ndim()) + "-D");
    }
    Stacks s;
    s.materials = std::move(materials);
    // An array of shape (7, 4) gives count 7 and plies 4. One of shape (4,) gives count 1 and
    // plies 4, because its only axis is the plies. One of shape (0, 4) gives count 0, a sweep of
    // no laminates.
    s.count = angles.ndim() == 1 ? 1 : static_cast<std::size_t>(angles.shape(0));
    s.plies = static_cast<std::size_t>(angles.shape(angles.ndim() - 1));
    // The rows are laid end to end, so the angle of ply j in row i sits at index i * plies + j.
    s.angles = floatValues(angles);
    const auto wrongShape = [](const std::string& name, const py::array& array,
                               const std::string& expected) {
        throw py::value_error(name + " must have shape " + expected + ", not " +
                              shapeText(array));
    };
    const std::size_t rows = s.count;
    // None leaves plyMaterials empty, which stands for material 1 throughout.
    if (!plyMaterialsGiven.is_none()) {
        const py::array numbers = realArray(plyMaterialsGiven, "ply_materials");
        const std::size_t size = static_cast<std::size_t>(numbers.size());
        // Two shapes are accepted: one number per ply, shared by the rows, or one row of numbers
        // per row of angles.
        const bool asExpected =
            (numbers.ndim() == 1 && size == s.plies) ||
            (numbers.ndim() == 2 && static_cast<std::size_t>(numbers.shape(0)) == rows &&
             static_cast<std::size_t>(numbers.shape(1)) == s.plies);
        // Catches arrays whose shape is wrong although their size would fit. With 7 rows of 4
        // plies, shapes (4, 7) and (28,) both hold 28 values, and 28 / 4 == 7, so they are refused
        // here. Shape (5, 4) holds 20, and 20 / 4 is 5, so it goes on to the size check in
        // stackCount. The zero test guards the divisions, and dividing instead of multiplying rows
        // by plies means no product can overflow.
        if (!asExpected && (numbers.ndim() > 2 || size == s.plies ||
                            (s.plies != 0 && size % s.plies == 0 && size / s.plies == rows))) {
            wrongShape("ply_materials", numbers,
                       shapeText({s.plies}) + " or " + shapeText({rows, s.plies}));
        }
        // Reads the values only once the shape has been dealt with, so that a wrong shape is
        // reported ahead of a wrong value.
        s.plyMaterials = materialNumbers(numbers, "ply_materials");
    }
    if (!thicknessesGiven.is_none()) {
        const py::array thicknesses = realArray(thicknessesGiven, "thicknesses");
        const std::size_t size = static_cast<std::size_t>(thicknesses.size());
        const std::size_t each = s.materials.size();
        // Two axes are required even for a single laminate: (materials,) is refused and (1,
        // materials) accepted. The columns follow the material list, not the plies.
        const bool asExpected =
            thicknesses.ndim() == 2 && static_cast<std::size_t>(thicknesses.shape(0)) == rows &&
            static_cast<std::size_t>(thicknesses.shape(1)) == each;
        // The rule used for ply_materials, with materials in place of plies. For 7 rows and 2
        // materials, shape (2, 7) holds 14 values, and 14 / 2 == 7, so it is refused here by
        // shape. Shape (7, 3) holds 21, which 2 does not divide, so stackCount is left to report
        // the size.
        if (!asExpected && (thicknesses.ndim() != 2 ||
                            (each != 0 && size % each == 0 && size / each == rows))) {
            wrongShape("thicknesses", thicknesses, shapeText({rows, each}));
        }
        s.thicknesses = floatValues(thicknesses);
    }
    s.symmetric = symmetric;
    stackCount(s);  // the sizes agree
    return s;
}

// How a sweep run from Python is watched: Ctrl-C (a signal whose handler
// raises) stops it within a tick of about 100 ms, the sweep's threads
// stopping after the problem each is on; and `progress`, once the sweep has
// run for a second, hears how far it is.
class PythonWatch {
public:
    // progress: None or False (nothing), True (a bar on standard error) or a
    // callable, called as progress(done, count).
    explicit PythonWatch(const py::object& progress)
    {
        // The bool test comes first so that True and False choose the bar; what is left must be
        // None or something callable. With None, bar_ stays false and callback_ stays empty, and
        // the watch then looks out for signals alone.
        if (py::isinstance<py::bool_>(progress)) {
            bar_ = progress.cast<bool>();
        } else if (!progress.is_none()) {
            if (!PyCallable_Check(progress.ptr())) {
                throw py::type_error("progress must be True, False, None or a callable, not " +
                                     std::string(py::repr(progress)));
            }
            callback_ = progress;
        }
        // The lambda keeps this object's address, so a PythonWatch must stay where it was built
        // for as long as a sweep can call its tick. Copying or moving one would leave the new
        // watch calling the old object.
        watch.tick = [this](std::size_t done, std::size_t count) { tick(done, count); };
    }

    // Handed to the library, which calls its tick as a sweep goes on. It is public because the
    // module also installs one for sweeps that are not run through around().
    SweepWatch watch;

    // Runs the sweep `run` (which releases the interpreter lock) under this
    // watch; a sweep reported on is reported once more, whole, at its end.
    template <typename Run>
    void around(std::size_t count, const Run& run)
    {
        // Starts the clock for the one-second delay in tick(). reported_ is not set back here, so
        // one PythonWatch serves one sweep; sweep_laminates and sweep_solve each build a new one
        // per call.
        started_ = std::chrono::steady_clock::now();
        try {
            // The run releases the interpreter lock inside its own scope, so the lock is held
            // again once control is back here, whether by return or by exception. The catch block
            // and the final report depend on this, because they call into Python.
            run(&watch);
        } catch (...) {
            // A bar that has been drawn leaves the cursor in mid-line. The newline lets the
            // traceback start on a line of its own, and nothing is printed when no bar was drawn.
            if (bar_ && reported_) {
                writeBar("\n");
            }
            throw;
        }
        // A sweep that was never reported on gets no closing call, so quick sweeps stay silent.
        // For the others the last tick may have come before the end, hence a final report of count
        // out of count.
        if (reported_) {
            report(count, count);
            if (bar_) {
                writeBar("\n");
            }
        }
    }

private:
    // On the calling thread, without the interpreter lock.
    void tick(std::size_t done, std::size_t count)
    {
        // The sweep runs with the lock released, and what follows touches Python objects, so the
        // lock is taken first. It is given back when this scope ends, also when an exception
        // leaves it.
        const py::gil_scoped_acquire locked;
        // Python only notes a signal when it arrives and runs the handler later; this call runs it
        // now. A nonzero result means that the handler raised, as the usual Ctrl-C handler does
        // with KeyboardInterrupt. error_already_set picks up that exception and carries it through
        // the sweep to the caller. The check stands ahead of the progress test, so stopping works
        // without progress too.
        if (PyErr_CheckSignals() != 0) {
            throw py::error_already_set();
        }
        // An empty callback_ counts as false. The signal check above is not delayed, but reports
        // wait for one second so that short sweeps show nothing.
        if ((bar_ || callback_) &&
            std::chrono::steady_clock::now() - started_ >= std::chrono::seconds(1)) {
            report(done, count);
        }
    }

    void report(std::size_t done, std::size_t count)
    {
        // Set before the callback runs and read by around() to decide on the closing report. An
        // exception raised by the callback leaves through tick() and ends the sweep.
        reported_ = true;
        if (callback_) {
            callback_(done, count);
            return;
        }
        if (!bar_) {
            return;
        }
        constexpr std::size_t kWidth = 30;
        // Whole-number division rounds down, so the bar is full only when done equals count. For
        // 50 of 200, 50 * 30 / 200 gives 7 marks and 23 dashes, and the percentage is 25. A count
        // of 0 is shown as complete, which avoids dividing by zero. done must not exceed count, or
        // the unsigned kWidth - filled would wrap round.
        const std::size_t filled = count == 0 ? kWidth : done * kWidth / count;
        // The leading carriage return puts the cursor back at the start, so each report overwrites
        // the one before. The text does not get shorter as done grows, so no old characters are
        // left showing at its end.
        writeBar("\rkeldrim: sweep [" + std::string(filled, '#') +
                 std::string(kWidth - filled, '-') + "] " +
                 std::to_string(count == 0 ? 100 : done * 100 / count) + "% (" +
                 std::to_string(done) + " of " + std::to_string(count) + ")");
    }

    // Looks up sys.stderr on each call and writes through it, so a stream that Python code has put
    // in its place is used. The bar's text has no newline, and without the flush a line-buffered
    // stream would hold it back. Needs the interpreter lock.
    static void writeBar(const std::string& text)
    {
        const py::object err = py::module_::import("sys").attr("stderr");
        err.attr("write")(text);
        err.attr("flush")();
    }

    bool bar_ = false;
    py::object callback_;
    // Whether report() has run at least once. It decides if around() makes a closing report, or
    // ends the bar's line after a failure.
    bool reported_ = false;
    // Set by around() and read by tick(), which looks at it only when there is a bar or a callback
    // to serve.
    std::chrono::steady_clock::time_point started_;
};

// What a laminate sweep returns: one array per quantity, laminate by laminate.
struct LaminateSweep {
    // The first axis of each array is the laminate, so entry k of one belongs with entry k of the
    // others. The order of the members matters: laminateSweep and the unpickling code fill them by
    // position.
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
LaminateSweep laminateSweep(const Stacks& stacks, unsigned threads, Checks checks,
                            PythonWatch& watch)
{
    // Fixes the first axis of the arrays before any thread starts. With no laminates it is 0 and
    // the arrays come out empty.
    const std::size_t n = stackCount(stacks);
    // A named std::size_t, because the element type of a braced shape is deduced: {n, 6, 6} would
    // mix two types and not compile.
    const std::size_t six = 6;
    // numpy does not clear these arrays, so each element must be written by the sweep. If the
    // sweep throws, the half-filled arrays are dropped with this local and never reach Python.
    LaminateSweep out{py::array_t<float>({n, six, six}), py::array_t<float>({n, six, six}),
                      py::array_t<float>(n),             py::array_t<float>(n),
                      py::array_t<float>(n),             py::array_t<float>(n),
                      py::array_t<bool>(n)};
    // Raw pointers are taken while the interpreter lock is held, because the threads run without
    // it and must not touch Python objects. The pointers stay valid as long as out keeps the
    // arrays alive.
    float* ABD = out.ABD.mutable_data();
    float* abd = out.abd.mutable_data();
    float* alphaX = out.alphaX.mutable_data();
    float* alphaY = out.alphaY.mutable_data();
    float* d16 = out.d16OverD11.mutable_data();
    float* d26 = out.d26OverD22.mutable_data();
    bool* warning = out.angleWarning.mutable_data();
    watch.around(n, [&](const SweepWatch* watching) {
        // Released inside the lambda and not before around(), so that the lock is back before
        // around() reports or writes. The watch takes it again for the length of each tick.
        py::gil_scoped_release unlocked;
        // The callback may run on several threads at once. It writes only the slots that belong to
        // its own k, so the stores need no lock; anything added here must keep to that rule.
        forEachLaminate(
            stacks,
            [&](std::size_t k, const Laminate& laminate) {
                for (std::size_t i = 0; i < 6; ++i) {
                    for (std::size_t j = 0; j < 6; ++j) {
                        // Row-major position in an (n, 6, 6) array. Laminate 2, row 3, column 5 is
                        // (2 * 6 + 3) * 6 + 5 = 95, the same as 2 * 36 + 3 * 6 + 5.
                        ABD[(k * 6 + i) * 6 + j] = laminate.ABD[i][j];
                        abd[(k * 6 + i) * 6 + j] = laminate.abd[i][j];
                    }
                }
                alphaX[k] = laminate.alphaX;
                alphaY[k] = laminate.alphaY;
                // Not a member of Laminate, so it is worked out here, on the thread that has the
                // laminate at hand. The laminate itself is not kept, only the numbers copied from
                // it.
                const SpecialOrthotropy orthotropy = specialOrthotropy(laminate);
                d16[k] = orthotropy.d16OverD11;
                d26[k] = orthotropy.d26OverD22;
                warning[k] = orthotropy.angleWarning;
            },
            threads, checks, watching);
    });
    return out;
}

// What a solution sweep returns. Every problem fills the arrays of its own
// case; a value that does not exist (another case's, or a critical load or
// temperature no mode gives) is NaN with mode 0, 0, and a deflection table
// shorter than the longest is padded with NaN.
struct SolutionSweep {
    // The first axis of each array is the problem. solutionSweep and the unpickling code fill the
    // members by position, and several neighbours share a type, so a changed order could compile
    // and still swap results.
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
    py::array_t<bool> heldLoadBuckles;
    py::array_t<bool> modeAtSearchEdge;
    py::array_t<bool> pastBuckling;
};

SolutionSweep solutionSweep(const Stacks& stacks, const std::vector<Plate>& plates,
                            const std::vector<Loading>& loadings, unsigned threads,
                            Checks checks, PythonWatch& watch)
{
    // The laminates, plates and loadings are joined into one list of problems, and this count
    // sizes the arrays. It must be known before they are made, because the threads write into
    // memory that is never resized.
    const std::size_t n = problemCount(stackCount(stacks), plates.size(), loadings.size());
    const std::size_t two = 2;
    // centreDeflection starts as an empty placeholder, since its width is the longest table and
    // that is known only after the last problem is solved. The other arrays get their final shape
    // at once.
    SolutionSweep out{py::array_t<int>(n),
                      py::array_t<float>(),
                      py::array_t<float>({n, two}),
                      py::array_t<float>({n, two}),
                      py::array_t<int>({n, two, two}),
                      py::array_t<float>(n),
                      py::array_t<int>({n, two}),
                      py::array_t<float>(n),
                      py::array_t<float>(n),
                      py::array_t<bool>(n),
                      py::array_t<bool>(n),
                      py::array_t<bool>(n),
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
    bool* heldBuckles = out.heldLoadBuckles.mutable_data();
    bool* atEdge = out.modeAtSearchEdge.mutable_data();
    bool* past = out.pastBuckling.mutable_data();
    // Marks a value that does not exist. Zero would not do, as it could be taken for a real load
    // or temperature.
    const float none = std::numeric_limits<float>::quiet_NaN();
    // The tables' lengths differ from case to case: kept aside, then laid out.
    std::vector<std::vector<float>> tables(n);
    // Runs under the same rules as laminateSweep: the lock is released within the lambda, and each
    // call of the inner callback writes only to positions of its own k.
    watch.around(n, [&](const SweepWatch* watching) {
        py::gil_scoped_release unlocked;
        forEachSolution(
            stacks, plates, loadings,
            [&](std::size_t k, const Solution& s) {
                kind[k] = static_cast<int>(s.kind);
                // tables already has n elements, so the outer vector does not grow while threads
                // write to it, and each thread assigns to a different element.
                tables[k] = s.centreDeflection;
                // Pointers to the two loads let one loop serve both: c = 0 is critical1 and c = 1
                // is critical2, the column order of the Python arrays.
                const CriticalLoad* critical[2] = {&s.buckling.critical1, &s.buckling.critical2};
                for (std::size_t c = 0; c < 2; ++c) {
                    // Same rule as found(): m == 0 means that no mode gave a load. The loads
                    // become NaN while the mode numbers are copied as they stand. For problem 3
                    // and c = 1 the loads go to index 3 * 2 + 1 = 7, and m and n to (3 * 2 + 1) *
                    // 2 = 14 and 15.
                    const bool exists = critical[c]->m != 0;
                    Nxx[k * 2 + c] = exists ? critical[c]->Nxx : none;
                    Nyy[k * 2 + c] = exists ? critical[c]->Nyy : none;
                    mode[(k * 2 + c) * 2] = critical[c]->m;
                    mode[(k * 2 + c) * 2 + 1] = critical[c]->n;
                }
                // A thermal m of 0 also covers problems of another case, whose thermal part was
                // not filled.
                temperature[k] = s.thermal.m != 0 ? s.thermal.criticalTemperature : none;
                heldBuckles[k] = s.caveats.heldLoadBuckles;
                atEdge[k] = s.caveats.modeAtSearchEdge;
                past[k] = s.caveats.pastBuckling;
                thermalMode[k * 2] = s.thermal.m;
                thermalMode[k * 2 + 1] = s.thermal.n;
                d16[k] = s.orthotropy.d16OverD11;
                d26[k] = s.orthotropy.d26OverD22;
                warning[k] = s.orthotropy.angleWarning;
            },
            threads, checks, watching);
    });
    // Table lengths of 1, 5 and 0 give 5 entries: the first row then ends in four NaN and the last
    // is NaN throughout. If no problem has a table, the array has shape (n, 0).
    std::size_t entries = 0;
    for (const std::vector<float>& table : tables) {
        entries = std::max(entries, table.size());
    }
    // Making an array needs the interpreter lock, which is held again because the sweep's lambda
    // has ended. The threads are done by now, so tables can be read freely.
    out.centreDeflection = py::array_t<float>({n, entries});
    auto deflection = out.centreDeflection.mutable_unchecked<2>();
    const float padding = std::numeric_limits<float>::quiet_NaN();
    for (std::size_t k = 0; k < n; ++k) {
        for (std::size_t j = 0; j < entries; ++j) {
            // The length test comes first, so a short table is not read past its end.
            deflection(k, j) = j < tables[k].size() ? tables[k][j] : padding;
        }
    }
    return out;
}

// Plates for a sweep: one Plate, or the sizes a and b, each a number or a
// 1-D array of one per problem (one of a single value counts as a number;
// an empty one gives a sweep of no problems).
std::vector<Plate> platesOf(const std::optional<Plate>& plate, const py::object& aGiven,
                            const py::object& bGiven)
{
    // A Plate and the two sizes exclude each other, and one size alone is not enough. A single
    // Plate gives a list of one, which then serves each problem of the sweep.
    if (plate) {
        if (!aGiven.is_none() || !bGiven.is_none()) {
            throw py::value_error("give either plate or a and b, not both");
        }
        return {*plate};
    }
    if (aGiven.is_none() || bGiven.is_none()) {
        throw py::value_error("give a plate, or both a and b");
    }
    const py::array aArray = realArray(aGiven, "a");
    const py::array bArray = realArray(bGiven, "b");
    // Goes over pointers to both arrays so that one test can name the argument at fault. A plain
    // number has no axes and passes.
    for (const auto& [name, array] : {std::pair{"a", &aArray}, std::pair{"b", &bArray}}) {
        if (array->ndim() > 1) {
            throw py::value_error(std::string(name) +
                                  " must be a number or a 1-D array (of shape (problems,)), "
                                  "not an array of shape " + shapeText(*array));
        }
    }
    const std::vector<float> a = floatValues(aArray);
    const std::vector<float> b = floatValues(bArray);
    // Lengths may differ only when one of them is 1, for that value is then repeated. Lengths 0
    // and 5 are refused, while 0 and 1 are accepted and give no plates.
    if (a.size() != b.size() && a.size() != 1 && b.size() != 1) {
        throw py::value_error("a and b must be numbers or 1-D arrays of the same length, not " +
                              shapeText(aArray) + " and " + shapeText(bArray));
    }
    // The length of the one that is not a single value: a of 1 and b of 5 give 5, a of 5 and b of
    // 1 give 5, a of 1 and b of 0 give 0. Two single values give 1.
    const std::size_t n = a.size() == 1 ? b.size() : a.size();
    std::vector<Plate> plates(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A single value is read at index 0 for each plate, otherwise the plate's own index is
        // used.
        plates[i].a = a[a.size() == 1 ? 0 : i];
        plates[i].b = b[b.size() == 1 ? 0 : i];
    }
    return plates;
}

}  // namespace
}  // namespace keldrim

// Runs once, on the first import, and registers the classes and functions. The order matters where
// a default argument is a bound type: pybind11 turns defaults into Python objects while the
// function is being defined, so that type must already be registered. Growth and Temperatures
// therefore come before Loading. The name must match the compiled extension's file name.
PYBIND11_MODULE(_keldrim, m)
{
    using namespace keldrim;

    // Every sweep run from the thread that imports the module (where Ctrl-C
    // lands), the other bindings' sweeps too, stops within a tick of a
    // Ctrl-C: a watch of the signals alone, for as long as the module lives.
    // (sweep_laminates and sweep_solve pass their own, which also reports
    // progress.)
    static PythonWatch signalsOnly{py::none()};
    // Declared after signalsOnly because statics are destroyed in reverse order: the scope ends
    // while the watch it was given still exists.
    static const SweepWatchScope watchingSignals(signalsOnly.watch);

    m.doc() = R"(Laminated-plate mechanics by classical lamination theory, in single precision.

The numbers are the keldrim console program's own, bit for bit: this module
calls the same engine. Units are the caller's (the engine converts nothing).

Conventions: ply 1 is the bottom ply; z is measured up from the mid-plane
(z[0] = -h/2); a ply's angle, in degrees, runs from the plate's x axis towards
y; matrices are indexed from 0 (ABD[3][5] is D16); in-plane loads are positive
in tension; material numbers of plies count from 1.

Matrices and tables come back as float32 numpy arrays. An input the checks
refuse raises InputError, a ValueError whose message names the input.)";

    m.attr("__version__") = KELDRIM_VERSION;
    // From here on, an InputError that leaves a bound function is raised in Python as this class.
    // With ValueError as its base, callers that catch ValueError catch it too.
    py::register_exception<InputError>(m, "InputError", PyExc_ValueError)
        .attr("__doc__") =
        "An input the checked functions cannot use, named in the message (for example "
        "\"material 2: E22 must be a finite value greater than zero, not -1\"). A ValueError.";
    // These are copies made at import. Assigning to them in Python does not alter the library's
    // limits.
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
                 // Filled by position. The six values are all doubles, so a changed order would
                 // still compile and put strengths in the wrong place.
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
                // Checked before the casts, which index up to t[5]. A member added to Strengths
                // needs a place in the tuple, in this count and in the casts.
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
                 // Filled by position: the order must follow Material's members, and as the first
                 // seven are all floats the compiler would not notice a swap.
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
        .def("__repr__", [](const Material& x) { return repr(x); })
        .def(bytesPickle<Material>());

    // The tuple and list constructors exist for the implicit conversions registered after the
    // class. Both hand over to plyOf, so a pair is checked in the same way whether it comes as a
    // tuple or as a list.
    py::class_<Ply>(m, "Ply", "One ply: its material's number (1 for the first) and its fibre angle in degrees.")
        .def(py::init([](int material, float angle) { return Ply{material, angle}; }),
             "material"_a, "angle"_a)
        .def(py::init([](const py::tuple& t) { return plyOf(t); }), "ply"_a)
        .def(py::init([](const py::list& t) { return plyOf(t); }), "ply"_a)
        .def_readwrite("material", &Ply::material)
        .def_readwrite("angle", &Ply::angle)
        .def("__repr__", [](const Ply& x) { return repr(x); })
        .def(bytesPickle<Ply>());
    // Together with the next line, lets a function that expects plies accept pairs, so [(1, 0),
    // (1, 90)] works where a list of Ply is asked for. The conversion calls Ply with the pair as
    // its one argument and so depends on the two constructors above.
    py::implicitly_convertible<py::tuple, Ply>();
    py::implicitly_convertible<py::list, Ply>();

    // The lists are read-only and handed out as copies, so appending to layup.plies in Python
    // changes only the copy. To change a stack, build a new Layup.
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
        })
        .def(py::pickle(
            [](const Layup& x) { return py::make_tuple(x.materials, x.plies); },
            [](const py::tuple& state) {
                // The number given to stateOf is the length of the tuple written above. The two
                // must change together, as for the other tuple pickles of the module.
                const py::tuple t = stateOf(state, 2);
                return Layup{t[0].cast<std::vector<Material>>(), t[1].cast<std::vector<Ply>>()};
            }));

    m.def(
        "symmetric_layup",
        [](std::vector<Material> materials, std::vector<Ply> half, bool checks) {
            // The wrapper exists to turn the Python flag into the library's Checks value. The
            // other functions with a checks argument do the same.
            return symmetricLayup(std::move(materials), half, checksFor(checks));
        },
        "materials"_a, "half"_a, "checks"_a = true,
        "The whole stack of a symmetric laminate from its lower half (ply 1, the bottom, first), "
        "mirrored as the program mirrors it: of n plies, ply n + 1 repeats ply n and ply 2n "
        "repeats ply 1.");

    // Has no constructor, so Python code gets one from a result or a pickle and does not build it.
    // The same goes for the other result classes.
    py::class_<SpecialOrthotropy>(
        m, "SpecialOrthotropy",
        "How far a laminate is from specially orthotropic: D16/D11, D26/D22 and whether some "
        "ply breaks the dialogue's angle rule (within one degree of 0 or 90). The plate "
        "solutions ignore D16 and D26: where these are not small, the buckling load is "
        "over-predicted and the deflection under-predicted.")
        .def_readonly("d16_over_d11", &SpecialOrthotropy::d16OverD11)
        .def_readonly("d26_over_d22", &SpecialOrthotropy::d26OverD22)
        .def_readonly("angle_warning", &SpecialOrthotropy::angleWarning)
        .def("__repr__", [](const SpecialOrthotropy& x) { return repr(x); })
        .def(bytesPickle<SpecialOrthotropy>());

    // The members depend on one another, so none can be assigned from Python. Each read of a
    // matrix property builds a new numpy array: writing to it leaves the laminate as it was, and a
    // loop should read the property once and keep the array.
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
            return "<Laminate of " + counted(x.layup.plies.size(), "ply", "plies") + ", " +
                   counted(x.layup.materials.size(), "material", "materials") +
                   ", h=" + text(x.totalThickness) + ">";
        })
        .def(py::pickle(
            [](const Laminate& x) {
                // Stores the derived values as well as the layup, so unpickling brings back the
                // computed numbers and does not run the analysis again. The floats pass through
                // Python's doubles, which hold each float exactly.
                return py::make_tuple(x.layup, x.Q, x.QBAR, x.plyAlpha, x.z, x.totalThickness,
                                      x.ABD, x.abd, x.thermalResultants, x.alphaX, x.alphaY);
            },
            [](const py::tuple& state) {
                // The casts below must follow the order of the tuple above. Neighbours of equal
                // type, such as ABD and abd or Q and QBAR, would change places without an error.
                const py::tuple t = stateOf(state, 11);
                Laminate x;
                x.layup = t[0].cast<Layup>();
                x.Q = t[1].cast<std::vector<Matrix3>>();
                x.QBAR = t[2].cast<std::vector<Matrix3>>();
                x.plyAlpha = t[3].cast<std::vector<std::array<float, 3>>>();
                x.z = t[4].cast<std::vector<float>>();
                x.totalThickness = t[5].cast<float>();
                x.ABD = t[6].cast<Matrix6>();
                x.abd = t[7].cast<Matrix6>();
                x.thermalResultants = t[8].cast<std::array<float, 6>>();
                x.alphaX = t[9].cast<float>();
                x.alphaY = t[10].cast<float>();
                return x;
            }));

    m.def(
        "analyse_laminate",
        [](const Layup& layup, bool checks) { return analyseLaminate(layup, checksFor(checks)); },
        "layup"_a, "checks"_a = true,
        "[Q], [QBAR], the ply expansion coefficients, the ply coordinates, [ABD], [abd], the "
        "thermal resultants and the laminate's expansion coefficients. With checks (the "
        "default), inputs the library refuses raise InputError.");
    // Bound straight to the library function, with no wrapper, because there is no checks flag to
    // convert.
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
        })
        .def(bytesPickle<EngineeringConstants>());
    m.def("engineering_constants", &engineeringConstants, "laminate"_a);

    // ---- the plate ----
    py::class_<Plate>(m, "Plate", "A rectangular plate: a along x, b along y.")
        .def(py::init([](float a, float b) { return Plate{a, b}; }), "a"_a, "b"_a)
        .def_readwrite("a", &Plate::a)
        .def_readwrite("b", &Plate::b)
        .def("__repr__",
             [](const Plate& p) { return "Plate(a=" + text(p.a) + ", b=" + text(p.b) + ")"; })
        .def(bytesPickle<Plate>());

    // pybind11 gives each enumeration a constructor that takes a number without looking at the
    // list of names. The one added here is put in front of it by py::prepend, so Case(9) raises a
    // ValueError instead of making a nameless case. A new case needs a .value line and a higher
    // upper limit.
    py::enum_<Case>(m, "Case", "The loading cases, numbered as the program numbers them.")
        .value("SinusoidalS1", Case::SinusoidalS1)
        .value("SinusoidalS4", Case::SinusoidalS4)
        .value("SinusoidalS2S1", Case::SinusoidalS2S1)
        .value("UniformPressure", Case::UniformPressure)
        .value("Buckling", Case::Buckling)
        .value("ThermalBuckling", Case::ThermalBuckling)
        .value("PatchLoad", Case::PatchLoad)
        .value("PointLoad", Case::PointLoad)
        .def(py::init([](int value) { return listed<Case>(value, 1, 8, "case"); }), "value"_a,
             py::prepend());

    // Guarded in the same way as Case: Growth(1) to Growth(3) work and other numbers are refused.
    py::enum_<Growth>(m, "Growth", "Which in-plane load grows until the plate buckles.")
        .value("Nxx", Growth::Nxx)
        .value("Nyy", Growth::Nyy)
        .value("BothInRatio", Growth::BothInRatio)
        .def(py::init([](int value) { return listed<Growth>(value, 1, 3, "growth"); }), "value"_a,
             py::prepend());

    // All three default to 0. Registered ahead of Loading, which uses a default Temperatures as an
    // argument.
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
        })
        .def(bytesPickle<Temperatures>());

    py::class_<Loading>(m, "Loading",
                        "Everything the dialogue collects about a loading case; a case reads "
                        "only its own members.")
        .def(py::init([](Case kind, Growth growth, int seriesSize, float Nxx, float Nyy,
                         float ratioK, float transverse, Temperatures temperatures) {
                 // Filled by position in the order of Loading's members. The Python names differ
                 // from the C++ ones in places, as in series_size and ratio_k.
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
        })
        .def(bytesPickle<Loading>());

    py::class_<Caveats>(m, "Caveats",
                        "What keeps a plate result from holding, found beside it (describe() "
                        "words each as a warning). held_load_buckles: a buckling case's held load "
                        "alone buckles the plate (held_alone: its own critical load and mode). "
                        "mode_at_search_edge: the critical mode lies on the edge of the modes "
                        "searched (m = 1..modes_m, n = 1..modes_n). past_buckling: a deflection "
                        "case's in-plane loads reach or exceed what the plate carries in some mode "
                        "(past_buckling_mode: the mode that buckles first, with its loads).")
        .def_readonly("held_load_buckles", &Caveats::heldLoadBuckles)
        .def_property_readonly("held_alone", [](const Caveats& c) {
            // heldAlone has a meaning only when its flag is set, so Python sees None otherwise and
            // not a leftover value.
            return c.heldLoadBuckles ? py::cast(c.heldAlone) : py::none();
        }, "The held load's own critical load and mode, or None.")
        .def_readonly("mode_at_search_edge", &Caveats::modeAtSearchEdge)
        .def_readonly("modes_m", &Caveats::modesM)
        .def_readonly("modes_n", &Caveats::modesN)
        .def_readonly("past_buckling", &Caveats::pastBuckling)
        .def_property_readonly("past_buckling_mode", [](const Caveats& c) {
            // The same rule as for held_alone: the mode is handed out only when past_buckling is
            // true.
            return c.pastBuckling ? py::cast(c.pastBucklingMode) : py::none();
        }, "The mode that buckles first under the in-plane loads, with its loads, or None.")
        .def("__bool__", [](const Caveats& c) {
            // Lets Python code write "if result.caveats:". One flag out of the three is enough to
            // make it true.
            return c.heldLoadBuckles || c.modeAtSearchEdge || c.pastBuckling;
        }, "True when the result does not hold for one of these reasons.")
        .def("__repr__", [](const Caveats& c) {
            return std::string("Caveats(held_load_buckles=") + (c.heldLoadBuckles ? "True" : "False") +
                   ", mode_at_search_edge=" + (c.modeAtSearchEdge ? "True" : "False") +
                   ", past_buckling=" + (c.pastBuckling ? "True" : "False") + ")";
        })
        .def(bytesPickle<Caveats>());

    py::class_<Deflection>(m, "Deflection", "A closed-form centre deflection.")
        .def_readonly("centre_deflection", &Deflection::centreDeflection)
        .def_readonly("orthotropy", &Deflection::orthotropy)
        .def_readonly("caveats", &Deflection::caveats)
        .def("__repr__", [](const Deflection& d) {
            return "Deflection(centre_deflection=" + text(d.centreDeflection) +
                   ", orthotropy=" + repr(d.orthotropy) + ")";
        })
        .def(bytesPickle<Deflection>());

    // The table's index starts at 0 while the steps count from 1: the third value, at index 2, is
    // the sum of 3 x 3 = 9 terms.
    py::class_<Convergence>(m, "Convergence",
                            "The Navier convergence study: entry j - 1 sums the j x j odd terms.")
        .def_property_readonly(
            "centre_deflection",
            [](const Convergence& c) {
                return vectorArray(c.centreDeflection.data(), c.centreDeflection.size());
            })
        .def_readonly("orthotropy", &Convergence::orthotropy)
        .def_readonly("caveats", &Convergence::caveats)
        .def("__repr__", [](const Convergence& c) {
            // back() is undefined on an empty vector, so the length is tested first and "none" is
            // printed.
            return "<Convergence of " + std::to_string(c.centreDeflection.size()) +
                   " entries, last " +
                   (c.centreDeflection.empty() ? std::string("none")
                                               : text(c.centreDeflection.back())) +
                   ", " + repr(c.orthotropy) + ">";
        })
        .def(py::pickle(
            [](const Convergence& c) {
                // The table has no fixed size and goes in as a list. The parts made of plain
                // numbers go in as bytes, each read back by fromBytes with its own length check.
                return py::make_tuple(c.centreDeflection, bytesOf(c.orthotropy),
                                      caveatsState(c));
            },
            [](const py::tuple& state) {
                const py::tuple t = stateOf(state, 3);
                Convergence c;
                c.centreDeflection = t[0].cast<std::vector<float>>();
                c.orthotropy = fromBytes<SpecialOrthotropy>(t[1]);
                takeCaveats(c, t[2]);
                return c;
            }));

    py::class_<CriticalLoad>(m, "CriticalLoad", "A critical load pair (Nxx, Nyy) and its mode m, n.")
        .def_readonly("Nxx", &CriticalLoad::Nxx)
        .def_readonly("Nyy", &CriticalLoad::Nyy)
        .def_readonly("m", &CriticalLoad::m)
        .def_readonly("n", &CriticalLoad::n)
        .def("__repr__", [](const CriticalLoad& c) { return repr(c); })
        .def(bytesPickle<CriticalLoad>());

    // Both loads pass through found(), so a search without a result is None in Python. The pickle
    // keeps the raw members, m == 0 included, so the None returns after unpickling.
    py::class_<Buckling>(m, "Buckling",
                         "Mechanical buckling: critical1 and, for loads growing in ratio, "
                         "critical2 (the compressive one).")
        .def_property_readonly("critical1", [](const Buckling& b) { return found(b.critical1); },
                               "Growth.Nxx: the critical Nxx beside the held Nyy; Growth.Nyy: the "
                               "critical Nyy beside the held Nxx; Growth.BothInRatio: the smallest "
                               "tensile (or zero) critical Nxx with its Nyy = k Nxx. None where no "
                               "mode gives one (always for a ratio k >= 0).")
        .def_property_readonly("critical2", [](const Buckling& b) { return found(b.critical2); },
                               "Growth.BothInRatio: the smallest compressive critical Nxx with its "
                               "Nyy = k Nxx; None for Growth.Nxx and Growth.Nyy, and where no mode "
                               "gives one.")
        .def_readonly("orthotropy", &Buckling::orthotropy)
        .def_readonly("caveats", &Buckling::caveats)
        .def("__repr__", [](const Buckling& b) {
            return "Buckling(critical1=" + foundRepr(b.critical1) + ", critical2=" + foundRepr(b.critical2) +
                   ", orthotropy=" + repr(b.orthotropy) + ")";
        })
        .def(bytesPickle<Buckling>());

    py::class_<ThermalBuckling>(m, "ThermalBuckling", "The thermal buckling temperature and mode.")
        .def_property_readonly(
            "critical_temperature",
            [](const ThermalBuckling& t) {
                // m == 0 marks that no mode was found, as for the mechanical loads. The properties
                // m and n are not masked and read 0 in that case.
                return t.m == 0 ? py::none() : py::cast(t.criticalTemperature);
            },
            "The assembly temperature plus the smallest critical change; None where no mode "
            "buckles as the temperature changes.")
        .def_readonly("m", &ThermalBuckling::m)
        .def_readonly("n", &ThermalBuckling::n)
        .def_readonly("orthotropy", &ThermalBuckling::orthotropy)
        .def_readonly("caveats", &ThermalBuckling::caveats)
        .def("__repr__", [](const ThermalBuckling& t) {
            return "ThermalBuckling(critical_temperature=" +
                   (t.m == 0 ? std::string("None") : text(t.criticalTemperature)) +
                   ", m=" + std::to_string(t.m) + ", n=" + std::to_string(t.n) +
                   ", orthotropy=" + repr(t.orthotropy) + ")";
        })
        .def(bytesPickle<ThermalBuckling>());

    // One type serves the eight cases, so it has room for each kind of result. kind tells which
    // part to read; in a buckling part that was not filled, the critical loads read as None.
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
        .def_readonly("caveats", &Solution::caveats)
        .def("__repr__", [](const Solution& s) {
            return "<Solution " + caseName(s.kind) + ", " + repr(s.orthotropy) + ">";
        })
        .def(py::pickle(
            [](const Solution& s) {
                // Six slots: the case as its number, the table as a list, then four blocks of
                // bytes. setstate reads them back in the same order.
                return py::make_tuple(static_cast<int>(s.kind), s.centreDeflection,
                                      bytesOf(s.buckling), bytesOf(s.thermal),
                                      bytesOf(s.orthotropy), caveatsState(s));
            },
            [](const py::tuple& state) {
                const py::tuple t = stateOf(state, 6);
                Solution s;
                s.kind = static_cast<Case>(t[0].cast<int>());
                s.centreDeflection = t[1].cast<std::vector<float>>();
                s.buckling = fromBytes<Buckling>(t[2]);
                s.thermal = fromBytes<ThermalBuckling>(t[3]);
                s.orthotropy = fromBytes<SpecialOrthotropy>(t[4]);
                takeCaveats(s, t[5]);
                return s;
            }));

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
            // The order differs between the two sides: series_size comes before Nxx in Python and
            // after Nyy in the library. int and float convert into each other without an error, so
            // a mix-up here would compile. In Python the arguments after load must be named.
            return navierSeries(l, p, kind, load, Nxx, Nyy, seriesSize, checksFor(checks));
        },
        "laminate"_a, "plate"_a, "kind"_a, "load"_a, py::kw_only(), "series_size"_a,
        "Nxx"_a = 0.0f, "Nyy"_a = 0.0f, "checks"_a = true,
        "The Navier convergence study for Case.UniformPressure (load: the pressure q), "
        "Case.PatchLoad or Case.PointLoad (load: the total load P).");
    m.def(
        "buckling",
        [](const Laminate& l, const Plate& p, Growth growth, std::optional<float> held,
           bool checks, std::optional<float> heldNxx, std::optional<float> heldNyy,
           std::optional<float> ratioK, int modes, bool extend) {
            // Starts from the growth alone; the branches below fill in the loads.
            BucklingLoads loads{growth};
            // The old positional form: one number whose meaning depends on the growth. With
            // Growth.Nxx, held = -2 becomes heldNyy = -2; with Growth.Nyy it becomes heldNxx, and
            // with BothInRatio the ratio. Giving it beside a named load would leave two values for
            // one thing, so that is a TypeError.
            if (held) {
                if (heldNxx || heldNyy || ratioK) {
                    throw py::type_error("buckling(): give held_Nyy, held_Nxx or ratio_k, "
                                         "not held beside them");
                }
                // Returns nonzero when the caller's warning filters turn this warning into an
                // exception. That exception is then pending in Python and must be thrown on, or
                // the call would carry on with an error set.
                if (PyErr_WarnEx(PyExc_DeprecationWarning,
                                 "buckling(): held is deprecated; give held_Nyy (Growth.Nxx), "
                                 "held_Nxx (Growth.Nyy) or ratio_k (Growth.BothInRatio)",
                                 1) != 0) {
                    throw py::error_already_set();
                }
                (growth == Growth::Nxx   ? loads.heldNyy
                 : growth == Growth::Nyy ? loads.heldNxx
                                         : loads.ratioK) = *held;
            } else {
                // Each load is passed on, also one the chosen growth does not read, so that the
                // library's checks can refuse it. A load left out and a load of 0 look the same
                // from here on.
                loads.heldNxx = heldNxx.value_or(0.0f);
                loads.heldNyy = heldNyy.value_or(0.0f);
                loads.ratioK = ratioK.value_or(0.0f);
            }
            return buckling(l, p, loads, checksFor(checks), ModeRange{modes, extend});
        },
        "laminate"_a, "plate"_a, "growth"_a, "held"_a = py::none(), "checks"_a = true,
        py::kw_only(), "held_Nxx"_a = py::none(), "held_Nyy"_a = py::none(),
        "ratio_k"_a = py::none(), "modes"_a = kModeRange, "extend"_a = false,
        "The smallest critical load over the modes m, n = 1..modes (the program's 50) as `growth` "
        "grows: Growth.Nxx with Nyy held at held_Nyy, Growth.Nyy with Nxx held at held_Nxx, "
        "Growth.BothInRatio with Nyy = ratio_k Nxx (each 0 unless given; with checks, a load the "
        "growth does not read must not be given). held, the one load of the growth by position, "
        "is deprecated. extend=True searches past the range while the smallest candidate lies on "
        "its edge. A critical load that does not exist is None; caveats says what keeps the "
        "result from holding.");
    m.def(
        "thermal_buckling",
        [](const Laminate& l, const Plate& p, float assembly, bool checks, int modes,
           bool extend) {
            // modes and extend travel together as a ModeRange, as in buckling() and solve().
            return thermalBuckling(l, p, assembly, checksFor(checks), ModeRange{modes, extend});
        },
        "laminate"_a, "plate"_a, "assembly_temperature"_a, "checks"_a = true, py::kw_only(),
        "modes"_a = kModeRange, "extend"_a = false,
        "The temperature at which the S1-supported plate buckles, and the mode, over the modes "
        "m, n = 1..modes (extend=True: past the range while the smallest candidate lies on its "
        "edge); None where no mode buckles.");
    m.def(
        "solve",
        [](const Laminate& l, const Plate& p, const Loading& loading, bool checks, int modes,
           bool extend) {
            return solve(l, p, loading, checksFor(checks), ModeRange{modes, extend});
        },
        "laminate"_a, "plate"_a, "loading"_a, "checks"_a = true, py::kw_only(),
        "modes"_a = kModeRange, "extend"_a = false,
        "The one solution the loading case chooses, as the program runs it (modes, extend: the "
        "buckling searches' range, as for buckling()).");

    m.def("aspect_ratio", &aspectRatio, "plate"_a,
          "a / b, as the dialogue shows it and the solutions form it.");
    m.def(
        "describe",
        [](const Laminate& l, const Plate& p, const Loading& loading, const Solution& s) {
            // The library writes the description as JSON text, and Python's json module turns it
            // into dicts and lists. That way the structure is laid down in one place and needs no
            // classes here.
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
        .def(py::init([](std::vector<Material> materials, const py::object& angles,
                         const py::object& plyMaterials, const py::object& thicknesses,
                         bool symmetric) {
                 // The arrays arrive as plain Python objects, so that stacksOf can look at their
                 // type and shape before any conversion. Array parameters in the signature would
                 // have been converted first.
                 return stacksOf(std::move(materials), angles, plyMaterials, thicknesses,
                                 symmetric);
             }),
             "materials"_a, "angles"_a, "ply_materials"_a = py::none(),
             "thicknesses"_a = py::none(), "symmetric"_a = true,
             "angles: real numbers in degrees, (laminates, plies), or (plies,) for one "
             "laminate; (0, plies) is a sweep of no laminates. ply_materials: material numbers "
             "(from 1) as integers (or floats with whole values), (plies,) for every row or "
             "(laminates, plies); none means material 1 throughout. thicknesses: real numbers, "
             "(laminates, materials), each row's ply thicknesses in place of the materials' own "
             "((1, materials) for one laminate). symmetric: each row is the lower half of a "
             "symmetric stack (mirrored), else the whole stack. Arrays of another shape, and "
             "values of another kind (booleans, complex numbers, strings), are refused.")
        .def_static(
            "of_layups",
            [](std::vector<Layup> layups) {
                // Sets only the list of layups; the members for rows of angles keep their
                // defaults.
                Stacks s;
                s.layups = std::move(layups);
                return s;
            },
            "layups"_a, "A sweep over the given layups, one laminate each.")
        .def("__len__", [](const Stacks& s) { return stackCount(s); })
        .def("layup", [](const Stacks& s, std::size_t i) {
                 // Tested before the library is asked for the laminate. The index is unsigned, so
                 // -1 does not count from the end: it fails as an argument and raises a TypeError.
                 if (i >= stackCount(s)) {
                     throw py::index_error("no laminate " + std::to_string(i));
                 }
                 return stackLayup(s, i);
             },
             "i"_a, "Laminate i (from 0) as its complete layup.")
        .def("__repr__", [](const Stacks& s) {
            return "<Stacks of " + std::to_string(stackCount(s)) + " laminates>";
        })
        .def(py::pickle(
            [](const Stacks& s) {
                // Holds the members of both forms, rows of angles and list of layups, so one
                // pickle format serves either. A new member needs a slot here, a cast below and a
                // larger count in stateOf.
                return py::make_tuple(s.materials, s.count, s.plies, s.angles, s.plyMaterials,
                                      s.thicknesses, s.symmetric, s.layups);
            },
            [](const py::tuple& state) {
                const py::tuple t = stateOf(state, 8);
                Stacks s;
                // Filled by name, one slot each, and then passed to stackCount, so a pickle whose
                // sizes do not fit together is refused in the same way as arguments that do not.
                s.materials = t[0].cast<std::vector<Material>>();
                s.count = t[1].cast<std::size_t>();
                s.plies = t[2].cast<std::size_t>();
                s.angles = t[3].cast<std::vector<float>>();
                s.plyMaterials = t[4].cast<std::vector<int>>();
                s.thicknesses = t[5].cast<std::vector<float>>();
                s.symmetric = t[6].cast<bool>();
                s.layups = t[7].cast<std::vector<Layup>>();
                stackCount(s);  // the sizes agree
                return s;
            }));

    // Unlike Laminate's matrix properties, these hand out the stored arrays themselves. An
    // attribute cannot be replaced, but writing into its array changes what the next read shows.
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
        })
        .def(py::pickle(
            [](const LaminateSweep& s) {
                // numpy pickles the arrays itself, with shape and type, so no bytes are laid out
                // by hand.
                return py::make_tuple(s.ABD, s.abd, s.alphaX, s.alphaY, s.d16OverD11,
                                      s.d26OverD22, s.angleWarning);
            },
            [](const py::tuple& state) {
                const py::tuple t = stateOf(state, 7);
                // Filled by position. The first six arrays have the same type, so this order must
                // follow the struct and the tuple above exactly.
                return LaminateSweep{t[0].cast<py::array_t<float>>(),
                                     t[1].cast<py::array_t<float>>(),
                                     t[2].cast<py::array_t<float>>(),
                                     t[3].cast<py::array_t<float>>(),
                                     t[4].cast<py::array_t<float>>(),
                                     t[5].cast<py::array_t<float>>(),
                                     t[6].cast<py::array_t<bool>>()};
            }));

    // The arrays are handed out uncopied, as in LaminateSweep. To tell a missing load from a real
    // one, test for NaN or for a mode of 0.
    py::class_<SolutionSweep>(
        m, "SolutionSweep",
        "A solution sweep's results, one row per problem. Each problem fills the arrays of its "
        "own case; a value that does not exist (another case's, or a critical load or "
        "temperature that no mode gives, such as critical2 for Growth.Nxx and Growth.Nyy) is "
        "NaN with mode 0, 0, and rows of centre_deflection shorter than the longest are padded "
        "with NaN.")
        .def_readonly("kind", &SolutionSweep::kind, "(problems,): the Case numbers")
        .def_readonly("centre_deflection", &SolutionSweep::centreDeflection,
                      "(problems, entries)")
        .def_readonly("critical_Nxx", &SolutionSweep::criticalNxx,
                      "(problems, 2): critical1, critical2 (see Buckling: Growth.Nxx and "
                      "Growth.Nyy fill column 0, Growth.BothInRatio with k >= 0 column 1)")
        .def_readonly("critical_Nyy", &SolutionSweep::criticalNyy,
                      "(problems, 2): critical1, critical2")
        .def_readonly("mode", &SolutionSweep::mode, "(problems, 2, 2): [m, n] of each")
        .def_readonly("critical_temperature", &SolutionSweep::criticalTemperature)
        .def_readonly("thermal_mode", &SolutionSweep::thermalMode, "(problems, 2): m, n")
        .def_readonly("d16_over_d11", &SolutionSweep::d16OverD11)
        .def_readonly("d26_over_d22", &SolutionSweep::d26OverD22)
        .def_readonly("angle_warning", &SolutionSweep::angleWarning)
        .def_readonly("held_load_buckles", &SolutionSweep::heldLoadBuckles,
                      "(problems,): Caveats.held_load_buckles")
        .def_readonly("mode_at_search_edge", &SolutionSweep::modeAtSearchEdge,
                      "(problems,): Caveats.mode_at_search_edge")
        .def_readonly("past_buckling", &SolutionSweep::pastBuckling,
                      "(problems,): Caveats.past_buckling")
        .def("__len__", [](const SolutionSweep& s) { return s.kind.size(); })
        .def("__repr__", [](const SolutionSweep& s) {
            return "<SolutionSweep of " + std::to_string(s.kind.size()) + " problems>";
        })
        .def(py::pickle(
            [](const SolutionSweep& s) {
                // Thirteen arrays in the order of the struct's members. The tuple, the count given
                // to stateOf and the list of casts must be kept in step.
                return py::make_tuple(s.kind, s.centreDeflection, s.criticalNxx, s.criticalNyy,
                                      s.mode, s.criticalTemperature, s.thermalMode,
                                      s.d16OverD11, s.d26OverD22, s.angleWarning,
                                      s.heldLoadBuckles, s.modeAtSearchEdge, s.pastBuckling);
            },
            [](const py::tuple& state) {
                const py::tuple t = stateOf(state, 13);
                return SolutionSweep{t[0].cast<py::array_t<int>>(),
                                     t[1].cast<py::array_t<float>>(),
                                     t[2].cast<py::array_t<float>>(),
                                     t[3].cast<py::array_t<float>>(),
                                     t[4].cast<py::array_t<int>>(),
                                     t[5].cast<py::array_t<float>>(),
                                     t[6].cast<py::array_t<int>>(),
                                     t[7].cast<py::array_t<float>>(),
                                     t[8].cast<py::array_t<float>>(),
                                     t[9].cast<py::array_t<bool>>(),
                                     t[10].cast<py::array_t<bool>>(),
                                     t[11].cast<py::array_t<bool>>(),
                                     t[12].cast<py::array_t<bool>>()};
            }));

    // What every sweep's docstring says of stopping it and of its progress.
    const std::string watched =
        " Ctrl-C stops the sweep within about 0.1 s (KeyboardInterrupt); progress=True draws "
        "a bar on standard error, and a callable is called as progress(done, count), for a "
        "sweep that runs longer than a second (about every 0.1 s, and once at its end). A "
        "problem the checks refuse stops the sweep, and InputError names the first refused "
        "problem. No problems in, none out: empty arrays.";
    // The docstring is put together at run time from two parts. The joined string lives only until
    // the end of this statement, which is enough because pybind11 keeps its own copy of the text.
    m.def(
        "sweep_laminates",
        [](const Stacks& stacks, std::optional<int> threads, bool checks,
           const py::object& progress) {
            // One watch per call, on this function's stack. It outlives the sweep that points to
            // it and starts with no report made.
            PythonWatch watch(progress);
            return laminateSweep(stacks, threadCount(threads), checksFor(checks), watch);
        },
        "stacks"_a, "threads"_a = py::none(), "checks"_a = true, py::kw_only(),
        "progress"_a = py::none(),
        ("[ABD], [abd], the expansion coefficients and the orthotropy measure of every "
         "laminate, computed by analyse_laminate on threads (threads=None: every core), "
         "without the GIL." + watched).c_str());
    m.def(
        "sweep_solve",
        [](const Stacks& stacks, const py::object& loading, const std::optional<Plate>& plate,
           const py::object& a, const py::object& b, std::optional<int> threads, bool checks,
           const py::object& progress) {
            // Turned into a plain list of plates before the sweep starts, so mistakes in plate, a
            // or b are reported before any problem is solved.
            const std::vector<Plate> plates = platesOf(plate, a, b);
            std::vector<Loading> loadings;
            // A single Loading is not a sequence, so it is looked for first and becomes a list of
            // one, which serves each problem. An empty list is kept as it is and gives a sweep of
            // no problems.
            if (py::isinstance<Loading>(loading)) {
                loadings.push_back(loading.cast<Loading>());
            } else {
                loadings = loading.cast<std::vector<Loading>>();
            }
            PythonWatch watch(progress);
            return solutionSweep(stacks, plates, loadings, threadCount(threads),
                                 checksFor(checks), watch);
        },
        "stacks"_a, "loading"_a, "plate"_a = py::none(), py::kw_only(), "a"_a = py::none(),
        "b"_a = py::none(), "threads"_a = py::none(), "checks"_a = true,
        "progress"_a = py::none(),
        ("solve() for every problem: the laminates of stacks, the plate (or the sizes a and b, "
         "real numbers or 1-D arrays of them) and the loading (or a list of one per problem). "
         "Each of the three gives one entry for all problems or one for each (an empty one: "
         "no problems). Runs on threads (threads=None: every core), without the GIL." +
         watched).c_str());

    // These two add their bindings to the same module. They come last, so bindings that mention
    // the classes registered above will find them in place.
    python::bindRitz(m);
    python::bindFailure(m);
}
