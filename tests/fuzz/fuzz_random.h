// The fuzzer's random numbers: std::mt19937_64 with our own mapping to
// ranges, so that a seed gives the same runs with every standard library
// (the standard distributions are not specified bit for bit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace keldrim::fuzz {

// A seed for run `index` of a fuzz session: every run can be replayed alone.
inline std::uint64_t runSeed(std::uint64_t sessionSeed, std::uint64_t index)
{
    // splitmix64 of the pair
    std::uint64_t z = sessionSeed + 0x9E3779B97F4A7C15ULL * (index + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

class Rng {
public:
    explicit Rng(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t bits() { return engine_(); }

    // Uniform in [0, n), n > 0, without modulo bias (rejection).
    std::uint64_t below(std::uint64_t n)
    {
        const std::uint64_t limit = UINT64_MAX - UINT64_MAX % n;
        std::uint64_t x = 0;
        do {
            x = engine_();
        } while (x >= limit);
        return x % n;
    }

    // Uniform integer in [lo, hi].
    std::int64_t range(std::int64_t lo, std::int64_t hi)
    {
        return lo + static_cast<std::int64_t>(below(static_cast<std::uint64_t>(hi - lo) + 1));
    }

    // Uniform in [0, 1), 53 bits.
    double unit() { return static_cast<double>(engine_() >> 11) * 0x1.0p-53; }

    double real(double lo, double hi) { return lo + (hi - lo) * unit(); }

    // True with probability p.
    bool chance(double p) { return unit() < p; }

    // One of the given items, each equally likely.
    template <typename T>
    const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(below(items.size()))];
    }
    template <typename T>
    T pick(std::initializer_list<T> items)
    {
        return *(items.begin() + below(items.size()));
    }
    std::string pick(std::initializer_list<const char*> items)
    {
        return *(items.begin() + below(items.size()));
    }

    // An index chosen by the given weights.
    std::size_t weighted(std::initializer_list<int> weights)
    {
        int total = 0;
        for (int w : weights) total += w;
        std::int64_t x = range(0, total - 1);
        std::size_t i = 0;
        for (int w : weights) {
            if (x < w) return i;
            x -= w;
            ++i;
        }
        return i - 1;
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace keldrim::fuzz
