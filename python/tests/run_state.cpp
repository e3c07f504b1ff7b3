// run_state: one whole run of the program's dialogue, in process and in the
// current directory, with the answers on standard input; then the run's record
// as the report printed it, every single-precision value as its eight
// hexadecimal bits, one named line each:
//
//   status 0
//   kind 5
//   option 1
//   maxTerms 0
//   materials 1
//   material <E11> <E22> <NU12> <G12> <ALP11> <ALP22> <THICKNESS>    (one line each)
//   plies 8
//   ply <material> <angle>                                           (one line each)
//   plate <a> <b>
//   loads <six slots>
//   temperatures <stress free> <assembly> <service>
//   Q <9 values, row by row>                                         (one line per material)
//   QBAR <9 values>                                                  (one line per ply)
//   plyZ <plies + 1 values>
//   ABD <36 values>    abd <36 values>
//   alpha <alphaX> <alphaY>
//   deflection <50 values>
//   buckling <load 1> <m1> <n1> <load 2> <m2> <n2>
//   temperature <critical temperature>
//
// The console copy of the run is thrown away; the files are written as the
// program writes them. The Python tests compare the module's results for the
// same inputs with these bits.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "run/driver.h"
#include "state/analysis_state.h"

namespace {

using keldrim::AnalysisState;

void bits(float value)
{
    std::uint32_t b = 0;
    std::memcpy(&b, &value, sizeof b);
    std::printf(" %08x", static_cast<unsigned>(b));
}

void dump(const AnalysisState& s, int status)
{
    std::printf("status %d\n", status);
    const auto& load = s.loadCase;
    std::printf("kind %d\noption %d\nmaxTerms %d\n", int(load.kind), int(load.bucklingOption),
                int(load.maxTerms));
    const auto& m = s.materials;
    std::printf("materials %d\n", int(m.materialCount));
    for (int k = 1; k <= m.materialCount && k <= keldrim::kMaxMaterials; ++k) {
        std::printf("material");
        for (float v : {m.E11(k), m.E22(k), m.NU12(k), m.G12(k), m.ALP11(k), m.ALP22(k),
                        m.THICKNESS(k)})
            bits(v);
        std::printf("\n");
    }
    const auto& lam = s.laminate;
    const int plies = lam.plyCount >= 0 && lam.plyCount <= keldrim::kMaxPlies ? lam.plyCount : 0;
    std::printf("plies %d\n", plies);
    for (int k = 1; k <= plies; ++k) {
        std::printf("ply %d", int(lam.plyMaterial(k)));
        bits(lam.plyAngle(k));
        std::printf("\n");
    }
    std::printf("plate");
    bits(s.plate.a);
    bits(s.plate.b);
    std::printf("\nloads");
    for (int i = 1; i <= keldrim::kLoadSlots; ++i) bits(load.loadValues(i));
    std::printf("\ntemperatures");
    bits(load.tStressFree);
    bits(load.tAssembly);
    bits(load.tService);
    std::printf("\n");
    const auto& st = s.stiffness;
    for (int k = 1; k <= m.materialCount && k <= keldrim::kMaxMaterials; ++k) {
        std::printf("Q");
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) bits(st.Q(i, j, k));
        std::printf("\n");
    }
    for (int k = 1; k <= plies; ++k) {
        std::printf("QBAR");
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) bits(st.QBAR(i, j, k));
        std::printf("\n");
    }
    std::printf("plyZ");
    for (int k = 0; k <= plies; ++k) bits(lam.plyZ[static_cast<std::size_t>(k)]);
    std::printf("\nABD");
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) bits(st.ABD(i, j));
    std::printf("\nabd");
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) bits(st.abd(i, j));
    std::printf("\nalpha");
    bits(s.expansion.alphaX);
    bits(s.expansion.alphaY);
    const auto& r = s.results;
    std::printf("\ndeflection");
    for (int j = 1; j <= keldrim::kMaxSeriesSteps; ++j) bits(r.centerDeflection(j));
    std::printf("\nbuckling");
    bits(r.criticalLoad1);
    std::printf(" %d %d", int(r.modeM1), int(r.modeN1));
    bits(r.criticalLoad2);
    std::printf(" %d %d\ntemperature", int(r.modeM2), int(r.modeN2));
    bits(r.criticalTemperature);
    std::printf("\n");
}

}  // namespace

int main()
{
    static AnalysisState state;
    // The dialogue reads standard input; what it writes is not wanted here.
    const int discard = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const int status = keldrim::runSession(state, STDIN_FILENO, discard, discard);
    dump(state, status);
    return 0;
}
