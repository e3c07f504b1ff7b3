// The one-direction tables of the Rayleigh-Ritz solution (see basis.h).

#include "ritz/basis.h"

#include <array>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>

#include "keldrim/ritz.h"

namespace keldrim::ritz_detail {

namespace {

// P_n(x) and its first two derivatives for n = 0..count - 1, by the
// three-term recurrence (n + 1) P_(n+1) = (2n + 1) x P_n - n P_(n-1) and
// P'_(n+1) = P'_(n-1) + (2n + 1) P_n (the same for P'' from P').
void legendre(int count, double x, double* P, double* dP, double* d2P)
{
    for (int n = 0; n < count; ++n) {
        if (n == 0) {
            P[0] = 1.0;
            dP[0] = 0.0;
            d2P[0] = 0.0;
        } else if (n == 1) {
            P[1] = x;
            dP[1] = 1.0;
            d2P[1] = 0.0;
        } else {
            const double m = double(n - 1);
            P[n] = ((2.0 * m + 1.0) * x * P[n - 1] - m * P[n - 2]) / (m + 1.0);
            dP[n] = dP[n - 2] + (2.0 * m + 1.0) * P[n - 1];
            d2P[n] = d2P[n - 2] + (2.0 * m + 1.0) * dP[n - 1];
        }
    }
}

// phi_k and its two derivatives at x, k = 1..terms, into [0..terms) of each.
void functionsAt(int terms, double x, double* f, double* df, double* d2f)
{
    std::vector<double> P(static_cast<std::size_t>(terms + 2));
    std::vector<double> dP(P.size()), d2P(P.size());
    legendre(terms + 2, x, P.data(), dP.data(), d2P.data());
    for (int k = 1; k <= terms; ++k) {
        f[k - 1] = P[k + 1] - P[k - 1];
        df[k - 1] = dP[k + 1] - dP[k - 1];
        d2f[k - 1] = d2P[k + 1] - d2P[k - 1];
    }
}

std::unique_ptr<Basis> build(int terms)
{
    auto out = std::make_unique<Basis>();
    out->terms = terms;
    const auto size = static_cast<std::size_t>(terms);

    // Products of degree <= 2 (terms + 1): exact with terms + 2 points.
    std::vector<double> nodes, weights;
    gaussLegendre(terms + 2, nodes, weights);
    std::array<std::vector<double>, 3> d;
    for (auto& v : d) {
        v.assign(size, 0.0);
    }
    for (auto& row : out->product) {
        for (auto& table : row) {
            table.assign(size * size, 0.0);
        }
    }
    out->whole.assign(size, 0.0);
    for (std::size_t g = 0; g < nodes.size(); ++g) {
        functionsAt(terms, nodes[g], d[0].data(), d[1].data(), d[2].data());
        for (int p = 0; p < 3; ++p) {
            for (int q = 0; q < 3; ++q) {
                std::vector<double>& table = out->product[p][q];
                for (std::size_t i = 0; i < size; ++i) {
                    const double wi = weights[g] * d[static_cast<std::size_t>(p)][i];
                    for (std::size_t k = 0; k < size; ++k) {
                        table[i * size + k] += wi * d[static_cast<std::size_t>(q)][k];
                    }
                }
            }
        }
        for (std::size_t i = 0; i < size; ++i) {
            out->whole[i] += weights[g] * d[0][i];
        }
    }

    // The middle half [-1/2, 1/2]: the same points scaled by 1/2.
    out->middleHalf.assign(size, 0.0);
    for (std::size_t g = 0; g < nodes.size(); ++g) {
        functionsAt(terms, 0.5 * nodes[g], d[0].data(), d[1].data(), d[2].data());
        for (std::size_t i = 0; i < size; ++i) {
            out->middleHalf[i] += 0.5 * weights[g] * d[0][i];
        }
    }

    // The half-wave sin(pi x / a) = cos(pi xi / 2) is not a polynomial: 24
    // points more than the degree needs leave its error far below the
    // rounding of a double.
    std::vector<double> waveNodes, waveWeights;
    gaussLegendre(terms + 26, waveNodes, waveWeights);
    out->halfWave.assign(size, 0.0);
    for (std::size_t g = 0; g < waveNodes.size(); ++g) {
        functionsAt(terms, waveNodes[g], d[0].data(), d[1].data(), d[2].data());
        const double wave = waveWeights[g] * std::cos(0.5 * std::numbers::pi * waveNodes[g]);
        for (std::size_t i = 0; i < size; ++i) {
            out->halfWave[i] += wave * d[0][i];
        }
    }

    out->centre.assign(size, 0.0);
    functionValues(terms, 0.0, out->centre.data());
    return out;
}

}  // namespace

void gaussLegendre(int points, std::vector<double>& nodes, std::vector<double>& weights)
{
    // Newton's method on P_n from the classical first guess of each root;
    // the roots are symmetric, so half of them are found and mirrored.
    const auto n = static_cast<std::size_t>(points);
    nodes.assign(n, 0.0);
    weights.assign(n, 0.0);
    std::vector<double> P(n + 1), dP(n + 1), d2P(n + 1);
    for (std::size_t i = 0; i < (n + 1) / 2; ++i) {
        double x = std::cos(std::numbers::pi * (double(i) + 0.75) / (double(n) + 0.5));
        for (int step = 0; step < 100; ++step) {
            legendre(points + 1, x, P.data(), dP.data(), d2P.data());
            const double dx = P[n] / dP[n];
            x -= dx;
            if (std::fabs(dx) <= 1e-16) {
                break;
            }
        }
        legendre(points + 1, x, P.data(), dP.data(), d2P.data());
        const double w = 2.0 / ((1.0 - x * x) * dP[n] * dP[n]);
        nodes[i] = -x;
        nodes[n - 1 - i] = x;
        weights[i] = w;
        weights[n - 1 - i] = w;
    }
    if (n % 2 == 1) {
        nodes[n / 2] = 0.0;
    }
}

void functionValues(int terms, double xi, double* values)
{
    std::vector<double> P(static_cast<std::size_t>(terms + 2));
    std::vector<double> dP(P.size()), d2P(P.size());
    legendre(terms + 2, xi, P.data(), dP.data(), d2P.data());
    for (int k = 1; k <= terms; ++k) {
        values[k - 1] = P[static_cast<std::size_t>(k + 1)] - P[static_cast<std::size_t>(k - 1)];
    }
}

const Basis& basis(int terms)
{
    static std::array<std::once_flag, kRitzMaxTerms + 1> once;
    static std::array<std::unique_ptr<Basis>, kRitzMaxTerms + 1> tables;
    const auto at = static_cast<std::size_t>(terms);
    std::call_once(once[at], [&] { tables[at] = build(terms); });
    return *tables[at];
}

}  // namespace keldrim::ritz_detail
