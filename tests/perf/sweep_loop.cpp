// sweep_loop: the C++ side of python-sweeps. Reads the laminates the script
// generated (rows of half-stack angles in degrees, float32, from a file), then
// times, in CPU seconds of this process:
//   laminates  analyseLaminate(symmetricLayup(...)) one laminate at a time,
//              keeping [ABD] and [abd];
//   buckling   the same laminate, then solve() for the buckling case.
// and prints "laminates <per second>" and "buckling <per second>".
//
// usage: sweep_loop ANGLES ROWS PLIES BUCKLING_ROWS
// Built and used by python-sweeps; not part of the project's build.

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "keldrim/laminate.h"
#include "keldrim/plate.h"

namespace {

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Keeps the compiler from dropping work whose result is never used.
volatile float sink;

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: sweep_loop ANGLES ROWS PLIES BUCKLING_ROWS\n");
        return 2;
    }
    const std::size_t rows = std::strtoul(argv[2], nullptr, 10);
    const std::size_t plies = std::strtoul(argv[3], nullptr, 10);
    const std::size_t bucklingRows = std::strtoul(argv[4], nullptr, 10);
    std::vector<float> angles(rows * plies);
    std::FILE* f = std::fopen(argv[1], "rb");
    if (!f || std::fread(angles.data(), sizeof(float), angles.size(), f) != angles.size()) {
        std::fprintf(stderr, "sweep_loop: cannot read %s\n", argv[1]);
        return 2;
    }
    std::fclose(f);

    // The material of the script (T300/5208-like figures).
    const std::vector<keldrim::Material> materials{
        {181e9f, 10.3e9f, 0.28f, 7.17e9f, 0.02e-6f, 22.5e-6f, 0.000125f}};
    auto half = [&](std::size_t i) {
        std::vector<keldrim::Ply> row(plies);
        for (std::size_t k = 0; k < plies; ++k) {
            row[k] = {1, angles[i * plies + k]};
        }
        return row;
    };

    std::vector<keldrim::Matrix6> ABD(rows);
    std::vector<keldrim::Matrix6> abd(rows);
    double start = cpuSeconds();
    for (std::size_t i = 0; i < rows; ++i) {
        const keldrim::Laminate laminate =
            keldrim::analyseLaminate(keldrim::symmetricLayup(materials, half(i)));
        ABD[i] = laminate.ABD;
        abd[i] = laminate.abd;
    }
    const double laminateSeconds = cpuSeconds() - start;
    sink = ABD[rows / 2][3][3] + abd[rows / 2][3][3];

    keldrim::Loading loading;
    loading.kind = keldrim::Case::Buckling;
    const keldrim::Plate plate{0.5f, 0.25f};
    std::vector<float> critical(bucklingRows);
    start = cpuSeconds();
    for (std::size_t i = 0; i < bucklingRows; ++i) {
        const keldrim::Laminate laminate =
            keldrim::analyseLaminate(keldrim::symmetricLayup(materials, half(i)));
        critical[i] = keldrim::solve(laminate, plate, loading).buckling.critical1.Nxx;
    }
    const double bucklingSeconds = cpuSeconds() - start;
    sink = critical[bucklingRows / 2];

    std::printf("laminates %.0f\nbuckling %.0f\n", double(rows) / laminateSeconds,
                double(bucklingRows) / bucklingSeconds);
    return 0;
}
