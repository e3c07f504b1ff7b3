// The material library: typical unidirectional ply properties as composites
// textbooks tabulate them, in SI units (Pa, m, 1/K). Typical values, to be
// checked against a supplier's data for any real design.

#include <array>
#include <string>

#include "keldrim/failure.h"

namespace keldrim::materials {

namespace {

constexpr double GPa = 1e9;
constexpr double MPa = 1e6;

Material material(double E11, double E22, double NU12, double G12, double ALP11, double ALP22,
                  double thickness, Strengths strengths)
{
    return {float(E11), float(E22),   float(NU12),      float(G12),
            float(ALP11), float(ALP22), float(thickness), strengths};
}

constexpr std::array<std::string_view, 4> kNames{"T300_5208", "AS4_3501_6", "E_glass_epoxy",
                                                 "Kevlar49_epoxy"};

}  // namespace

// T300/5208 carbon/epoxy: S. W. Tsai and H. T. Hahn, Introduction to
// Composite Materials (Technomic, 1980), the T300/5208 column of their table
// of typical unidirectional properties (also A. K. Kaw, Mechanics of
// Composite Materials, Table 2.1, graphite/epoxy); ply 0.125 mm.
Material T300_5208()
{
    return material(181 * GPa, 10.3 * GPa, 0.28, 7.17 * GPa, 0.02e-6, 22.5e-6, 0.125e-3,
                    {1500 * MPa, 1500 * MPa, 40 * MPa, 246 * MPa, 68 * MPa});
}

// AS4/3501-6 carbon/epoxy: P. D. Soden, M. J. Hinton and A. S. Kaddour,
// Lamina properties, lay-up configurations and loading conditions for a range
// of fibre-reinforced composite laminates, Composites Science and Technology
// 58 (1998) 1011-1022 (the world-wide failure exercise's data); a typical
// cured ply of 0.125 mm.
Material AS4_3501_6()
{
    return material(126 * GPa, 11 * GPa, 0.28, 6.6 * GPa, -1e-6, 26e-6, 0.125e-3,
                    {1950 * MPa, 1480 * MPa, 48 * MPa, 200 * MPa, 79 * MPa});
}

// E-glass/epoxy (Scotchply 1002): Tsai and Hahn, as above (also Kaw,
// Table 2.1, glass/epoxy); ply 0.125 mm.
Material EGlassEpoxy()
{
    return material(38.6 * GPa, 8.27 * GPa, 0.26, 4.14 * GPa, 8.6e-6, 22.1e-6, 0.125e-3,
                    {1062 * MPa, 610 * MPa, 31 * MPa, 118 * MPa, 72 * MPa});
}

// Aramid (Kevlar 49)/epoxy: Tsai and Hahn, as above; ply 0.125 mm.
Material Kevlar49Epoxy()
{
    return material(76 * GPa, 5.5 * GPa, 0.34, 2.3 * GPa, -4.0e-6, 79e-6, 0.125e-3,
                    {1400 * MPa, 235 * MPa, 12 * MPa, 53 * MPa, 34 * MPa});
}

std::span<const std::string_view> names()
{
    return kNames;
}

Material byName(std::string_view name)
{
    if (name == kNames[0]) return T300_5208();
    if (name == kNames[1]) return AS4_3501_6();
    if (name == kNames[2]) return EGlassEpoxy();
    if (name == kNames[3]) return Kevlar49Epoxy();
    std::string known;
    for (std::string_view n : kNames) {
        known += (known.empty() ? "" : ", ") + std::string(n);
    }
    throw InputError("no material named \"" + std::string(name) + "\" in the library (" + known +
                     ")");
}

}  // namespace keldrim::materials
