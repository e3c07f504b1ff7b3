// The direction cosine and sine of every whole fibre angle from -LIMIT to
// LIMIT degrees, as the ply transformations compute them (the angle in
// radians as a float, its cosine and sine in double, each rounded to float),
// summed up in one line per block of angles: the first angle, and a hash of
// the bits of every value in the block. Built for Linux and for Windows, the
// two lists must be the same: where a line differs, the platforms' sines
// differ on an angle of that block.
//
// usage: keldrim_angle_table [LIMIT]   (default 10000000)

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "state/analysis_state.h"

namespace {

std::uint64_t mixed(std::uint64_t hash, float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // FNV-1a over the four bytes.
    for (int i = 0; i < 4; ++i) {
        hash = (hash ^ ((bits >> (8 * i)) & 0xFFu)) * 0x100000001B3u;
    }
    return hash;
}

}  // namespace

int main(int argc, char** argv)
{
    const long limit = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000000L;
    constexpr long kBlock = 100000;
    for (long first = -limit; first <= limit; first += kBlock) {
        std::uint64_t hash = 0xCBF29CE484222325u;
        for (long degrees = first; degrees < first + kBlock && degrees <= limit; ++degrees) {
            const float theta = keldrim::angleInRadians(static_cast<float>(degrees));
            hash = mixed(hash, static_cast<float>(std::cos(double(theta))));
            hash = mixed(hash, static_cast<float>(std::sin(double(theta))));
        }
        std::printf("%ld %016llx\n", first, static_cast<unsigned long long>(hash));
    }
    return 0;
}
