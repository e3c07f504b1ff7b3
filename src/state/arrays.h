// Fixed-extent arrays numbered the way the user sees them: from 1.
//
// Materials, plies, matrix rows and columns and series steps are all counted
// from 1 in the dialogue, the data files and the report. These small wrappers
// keep that numbering at the point of use, so that Q(1, 3, k) in the code is
// Q(1, 3, k) on paper, and the translation to storage lives here only.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace keldrim {

template <typename T, int N>
class Array1 {
public:
    constexpr T& operator()(int i) { return data_[index(i)]; }
    constexpr const T& operator()(int i) const { return data_[index(i)]; }

private:
    static constexpr std::size_t index(int i)
    {
        assert(i >= 1 && i <= N);
        return static_cast<std::size_t>(i - 1);
    }
    std::array<T, N> data_{};
};

template <typename T, int Rows, int Cols>
class Array2 {
public:
    constexpr T& operator()(int i, int j) { return data_[index(i, j)]; }
    constexpr const T& operator()(int i, int j) const { return data_[index(i, j)]; }

private:
    static constexpr std::size_t index(int i, int j)
    {
        assert(i >= 1 && i <= Rows && j >= 1 && j <= Cols);
        return static_cast<std::size_t>((i - 1) * Cols + (j - 1));
    }
    std::array<T, static_cast<std::size_t>(Rows * Cols)> data_{};
};

// A stack of Rows x Cols matrices, one per material or ply: M(i, j, k).
template <typename T, int Rows, int Cols, int Count>
class Array3 {
public:
    constexpr T& operator()(int i, int j, int k) { return data_[index(i, j, k)]; }
    constexpr const T& operator()(int i, int j, int k) const { return data_[index(i, j, k)]; }

private:
    static constexpr std::size_t index(int i, int j, int k)
    {
        assert(i >= 1 && i <= Rows && j >= 1 && j <= Cols && k >= 1 && k <= Count);
        return static_cast<std::size_t>(((k - 1) * Rows + (i - 1)) * Cols + (j - 1));
    }
    std::array<T, static_cast<std::size_t>(Rows * Cols * Count)> data_{};
};

}  // namespace keldrim
