// The library's input checks. Each refusal names the input in the words the
// program's documentation uses (E11, NU12, the series size, ...) and says what
// was given.

#include "library/checks.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <type_traits>

namespace keldrim::library_detail {

namespace {

// A value as the message shows it: the shortest text that reads back as the
// same float ("-0.000125", "1e+30").
std::string shown(float value)
{
    // Thirty-two characters hold the shortest text of any float with room to spare, so the
    // conversion's error code is not looked at.
    char text[32];
#if defined(__cpp_lib_to_chars)
    // to_chars writes no terminating null, so the string has to be built from the range that ends
    // at the returned pointer.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
#else
    // A library without the floating-point to_chars (WebAssembly's): the
    // fewest significant digits that read back as the same float.
    for (int digits = 1;; ++digits) {
        // For 0.1f the first pass already prints "0.1", which strtof reads back as the same float,
        // so the loop returns there.
        std::snprintf(text, sizeof text, "%.*g", digits, double(value));
        // Nine significant digits identify every float, so the loop cannot run past 9. A NaN
        // equals nothing, itself included, and leaves on the first pass through the last test.
        if (digits == 9 || std::strtof(text, nullptr) == value || value != value) {
            return text;
        }
    }
#endif
}

// This overload settles for nine significant digits and does not look for the shortest text. It
// serves the computed NU12 limit and the literal 0.0 of the empty-layup refusals, which prints as
// "0".
std::string shown(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// Floats and doubles come here. An integer argument fits both templates, but the constrained one
// below is the more specialised and wins, so a count never goes through the floating-point
// formatting.
template <typename Value>
[[noreturn]] void refuse(const std::string& what, const std::string& rule, Value value)
{
    throw InputError(what + " " + rule + ", not " + shown(value));
}

// A count or a number the dialogue numbers things by: shown whole, every digit.
template <typename Integer>
    requires std::is_integral_v<Integer>
[[noreturn]] void refuse(const std::string& what, const std::string& rule, Integer value)
{
    throw InputError(what + " " + rule + ", not " + std::to_string(value));
}

// An input's name: a text, or a function that makes it, called only when the
// check fails (the checks of a valid input build no text).
template <typename What>
std::string nameOf(const What& what)
{
    // A string literal or a std::string cannot be called and takes the other branch. Since the
    // choice is made at compile time, neither kind of name has to compile in the branch of the
    // other.
    if constexpr (std::is_invocable_v<const What&>) {
        return what();
    } else {
        return std::string(what);
    }
}

// The condition is a whole test negated, so NaN is refused along with zero, negative values and
// the infinities.
template <typename What>
void requirePositive(const What& what, float value)
{
    if (!(std::isfinite(value) && value > 0.0f)) {
        refuse(nameOf(what), "must be a finite value greater than zero", value);
    }
}

template <typename What>
void requireFinite(const What& what, float value)
{
    if (!std::isfinite(value)) {
        refuse(nameOf(what), "must be finite", value);
    }
}

// Indexes count from 0 here, while the messages number materials and plies from 1, as the layup
// does.
std::string materialName(std::size_t index)
{
    return "material " + std::to_string(index + 1);
}

std::string plyName(std::size_t index)
{
    return "ply " + std::to_string(index + 1);
}

}  // namespace

// Throws at the first fault, so a material with several is reported for one only. E11 and E22 have
// to be tested before the NU12 limit, because the quotient and its square root need both to be
// positive and finite.
void checkMaterial(const Material& m, std::size_t k)
{
    // Each call yields a function that builds the name on failure only. It keeps the pointer and
    // not a copy of the text, which works because the arguments are string literals.
    const auto input = [k](const char* what) {
        return [k, what] { return materialName(k) + ": " + what; };
    };
    requirePositive(input("E11"), m.E11);
    requirePositive(input("E22"), m.E22);
    requirePositive(input("G12"), m.G12);
    requirePositive(input("the ply thickness"), m.thickness);
    requireFinite(input("NU12"), m.NU12);
    requireFinite(input("ALP11"), m.ALP11);
    requireFinite(input("ALP22"), m.ALP22);
    // [Q] is positive definite only while NU12 NU21 < 1, that is
    // NU12^2 < E11 / E22.
    const double limit = std::sqrt(double(m.E11) / double(m.E22));
    // With E11 = 181e9 and E22 = 10.3e9 the limit is sqrt(17.57), about 4.19. Negative ratios are
    // accepted by magnitude, and a ratio equal to the limit is refused.
    if (!(std::fabs(double(m.NU12)) < limit)) {
        refuse(input("NU12")(), "must be less than sqrt(E11 / E22) = " + shown(limit) +
                                    " in magnitude", m.NU12);
    }
}

bool sameMaterial(const Layup& layup, int first, int second)
{
    // Equal numbers match before their validity is looked at, so two plies naming the same
    // nonexistent material count as alike. Two different numbers match only when both name an
    // entry.
    if (first == second) {
        return true;
    }
    const auto valid = [&](int number) {
        return number >= 1 && std::size_t(number) <= layup.materials.size();
    };
    if (!valid(first) || !valid(second)) {
        return false;
    }
    const Material& a = layup.materials[std::size_t(first - 1)];
    const Material& b = layup.materials[std::size_t(second - 1)];
    // The comparison is exact, field by field, and includes the thickness but not the strengths. A
    // NaN field makes two separate entries differ.
    return a.E11 == b.E11 && a.E22 == b.E22 && a.NU12 == b.NU12 && a.G12 == b.G12 &&
           a.ALP11 == b.ALP11 && a.ALP22 == b.ALP22 && a.thickness == b.thickness;
}

// Relies on firstUnsymmetricPly for a ply number counted from 1, with 0 meaning symmetric. In a
// stack of 8, ply 2 has its mirror at index 8 - 2 = 6, which the message calls ply 7.
void requireSymmetric(const Layup& layup)
{
    const int ply = firstUnsymmetricPly(layup);
    if (ply == 0) {
        return;
    }
    const std::size_t count = layup.plies.size();
    const Ply& p = layup.plies[std::size_t(ply - 1)];
    const Ply& mirror = layup.plies[count - std::size_t(ply)];
    throw InputError(plyName(std::size_t(ply - 1)) + " (material " + std::to_string(p.material) +
                     " at " + shown(p.angle) + " degrees) differs from its mirror, " +
                     plyName(count - std::size_t(ply)) + " (material " +
                     std::to_string(mirror.material) + " at " + shown(mirror.angle) +
                     " degrees): the plate solutions need a symmetric stack");
}

// Empty lists pass here; checkLayup refuses those itself. Given plies but no materials, the first
// ply fails because no number can name a material.
void requireCapacity(const Layup& layup)
{
    const std::size_t materials = layup.materials.size();
    if (materials > std::size_t{kMaxMaterials}) {
        refuse("the number of materials", "must be at most " + std::to_string(kMaxMaterials),
               materials);
    }
    if (layup.plies.size() > std::size_t{kMaxPlies}) {
        refuse("the number of plies", "must be at most " + std::to_string(kMaxPlies),
               layup.plies.size());
    }
    for (std::size_t i = 0; i < layup.plies.size(); ++i) {
        const int number = layup.plies[i].material;
        // The first test is needed for 0, which would pass the second and later index the entry
        // before the first.
        if (number < 1 || std::size_t(number) > materials) {
            refuse("the material number of " + plyName(i),
                   "must name one of the " + std::to_string(materials) + " materials", number);
        }
    }
}

// The order matters for the messages: empty lists come first, then sizes and material numbers,
// then each material's values, then the angles. The first failure ends the checks.
void checkLayup(const Layup& layup)
{
    if (layup.materials.empty()) {
        refuse("the number of materials", "must be at least 1", 0.0);
    }
    if (layup.plies.empty()) {
        refuse("the number of plies", "must be at least 1", 0.0);
    }
    requireCapacity(layup);
    for (std::size_t k = 0; k < layup.materials.size(); ++k) {
        checkMaterial(layup.materials[k], k);
    }
    for (std::size_t i = 0; i < layup.plies.size(); ++i) {
        requireFinite([i] { return "the angle of " + plyName(i); }, layup.plies[i].angle);
    }
}

void checkPlate(const Plate& plate)
{
    requirePositive("the plate length a", plate.a);
    requirePositive("the plate width b", plate.b);
}

void checkLoading(const Loading& loading)
{
    // The kind must be settled first, since the switch below treats whatever it does not name as
    // an S4 case with a transverse load.
    if (!isKnownCase(caseNumber(loading.kind))) {
        refuse("the loading case", "must be one of 1 to 8", caseNumber(loading.kind));
    }
    const Case c = loading.kind;
    if (isNavier(c) && (loading.seriesSize < 1 || loading.seriesSize > kMaxSeriesSteps)) {
        refuse("the series size (the maximum value of m = n)",
               "must be from 1 to " + std::to_string(kMaxSeriesSteps), loading.seriesSize);
    }
    if (c == Case::Buckling) {
        // An enum can carry a number outside its named values, so the option is compared as an
        // integer.
        const int growth = static_cast<int>(loading.growth);
        if (growth < static_cast<int>(Growth::Nxx) || growth > static_cast<int>(Growth::BothInRatio)) {
            refuse("the buckling option", "must be one of 1 to 3", growth);
        }
    }
    // The loads and temperatures the case reads.
    const Temperatures& t = loading.temperatures;
    // Only inputs that the case reads are tested; a NaN in a field it ignores does not stop the
    // call.
    switch (c) {
    case Case::SinusoidalS1:
        requireFinite("the stress-free temperature", t.stressFree);
        requireFinite("the assembly temperature", t.assembly);
        requireFinite("the service temperature", t.service);
        break;
    case Case::SinusoidalS2S1:
        requireFinite("Nxx", loading.Nxx);
        requireFinite("the stress-free temperature", t.stressFree);
        requireFinite("the assembly temperature", t.assembly);
        requireFinite("the service temperature", t.service);
        break;
    case Case::Buckling:
        if (loading.growth == Growth::Nxx) {
            requireFinite("Nyy", loading.Nyy);
        } else if (loading.growth == Growth::Nyy) {
            requireFinite("Nxx", loading.Nxx);
        } else {
            requireFinite("the ratio k", loading.ratioK);
        }
        // Both buckling cases return from inside the switch because they read no transverse load,
        // which the cases that break have tested after it.
        return;
    case Case::ThermalBuckling:
        requireFinite("the assembly temperature", t.assembly);
        return;
    default:  // S4 supports with a transverse load
        requireFinite("Nxx", loading.Nxx);
        requireFinite("Nyy", loading.Nyy);
        break;
    }
    requireFinite(c == Case::PatchLoad || c == Case::PointLoad ? "the load P" : "the transverse load q",
                  loading.transverse);
}

void checkBucklingLoads(const BucklingLoads& loads)
{
    // NaN is unequal to 0 and so is refused too, while -0 passes.
    const auto unread = [&](const char* what, float value, const char* growth) {
        if (value != 0.0f) {
            refuse(what, std::string("is not read when ") + growth + " (it must be 0)", value);
        }
    };
    switch (loads.growth) {
    case Growth::Nxx:
        unread("the held Nxx", loads.heldNxx, "Nxx grows");
        unread("the ratio k", loads.ratioK, "Nxx grows");
        return;
    case Growth::Nyy:
        unread("the held Nyy", loads.heldNyy, "Nyy grows");
        unread("the ratio k", loads.ratioK, "Nyy grows");
        return;
    case Growth::BothInRatio:
        unread("the held Nxx", loads.heldNxx, "both grow in ratio");
        unread("the held Nyy", loads.heldNyy, "both grow in ratio");
        return;
    }
}

}  // namespace keldrim::library_detail

namespace keldrim {

// Returns the lower number of the first pair that differs, counted from 1, or 0 for a symmetric
// stack. Half the count is enough: with 5 plies the loop compares 1 with 5 and 2 with 4, and the
// middle ply has no partner. It accepts material numbers not yet checked, because sameMaterial
// tests them before indexing.
int firstUnsymmetricPly(const Layup& layup)
{
    const std::size_t count = layup.plies.size();
    for (std::size_t i = 0; i < count / 2; ++i) {
        const Ply& p = layup.plies[i];
        const Ply& mirror = layup.plies[count - 1 - i];
        // Angles compare as numbers (-0 is 0); a not-a-number angle differs.
        if (!(p.angle == mirror.angle) || !library_detail::sameMaterial(layup, p.material, mirror.material)) {
            return static_cast<int>(i + 1);
        }
    }
    return 0;
}

// Turns the throwing check into a list, with at most one text per material since checkMaterial
// stops at its first fault. The texts follow the material order, and an empty list means no
// material was refused.
std::vector<std::string> materialFaults(const Layup& layup)
{
    std::vector<std::string> faults;
    for (std::size_t k = 0; k < layup.materials.size(); ++k) {
        try {
            library_detail::checkMaterial(layup.materials[k], k);
        } catch (const InputError& e) {
            faults.emplace_back(e.what());
        }
    }
    return faults;
}

}  // namespace keldrim
