// A program built on the installed library: the README's worked example
// (T300/5208, [0/0/90/90/0/0]s, a 0.3 m x 0.2 m plate) through keldrim's C++
// API. It prints each result as the program's report writes it and as the
// bits of the float, for the package test to compare with the program's own
// report and with the same source built without fast math.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <vector>

#include <keldrim/keldrim.h>

namespace {

void show(const char* what, float value)
{
    std::printf("%s %s %08x\n", what, keldrim::resultText(value).c_str(),
                static_cast<unsigned>(std::bit_cast<std::uint32_t>(value)));
}

}  // namespace

int main()
{
    // E11, E22, NU12, G12 (Pa), ALP11, ALP22 (1/degree C), ply thickness (m).
    const keldrim::Material t300{181.0e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.000125f};
    // The lower half, ply 1 at the bottom: material 1 at 0, 0, 90, 90, 0, 0 degrees.
    const std::vector<keldrim::Ply> half = {{1, 0.0f},  {1, 0.0f}, {1, 90.0f},
                                            {1, 90.0f}, {1, 0.0f}, {1, 0.0f}};
    try {
        const keldrim::Laminate laminate = keldrim::analyseLaminate(keldrim::symmetricLayup({t300}, half));
        const keldrim::Plate plate{0.3f, 0.2f};

        // Sinusoidal load q0 = 200 Pa, S4 supports, Nxx = -2000 N/m, Nyy = 0.
        const keldrim::Deflection w = keldrim::sinusoidalS4(laminate, plate, 200.0f, -2000.0f, 0.0f);
        show("deflection", w.centreDeflection);

        // Buckling as Nxx grows with Nyy = 0.
        const keldrim::Buckling nxx = keldrim::buckling(laminate, plate, {keldrim::Growth::Nxx});
        show("buckling-nxx", nxx.critical1.Nxx);
        std::printf("mode %d %d, D16/D11 %s\n", nxx.critical1.m, nxx.critical1.n,
                    keldrim::resultText(nxx.orthotropy.d16OverD11).c_str());

        // A load so small that the deflection is a denormal float (about
        // 1.4E-42): computed all the same when this program runs with the
        // processor set to flush denormals to zero.
        const keldrim::Deflection tiny = keldrim::sinusoidalS4(laminate, plate, 2.0e-36f, 0.0f, 0.0f);
        show("tiny-deflection", tiny.centreDeflection);

        // An input the library refuses, with the input named.
        keldrim::Material broken = t300;
        broken.E22 = -1.0f;
        keldrim::analyseLaminate(keldrim::symmetricLayup({broken}, half));
    } catch (const keldrim::InputError& e) {
        std::printf("refused: %s\n", e.what());
    }
    return 0;
}
