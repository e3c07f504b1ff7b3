// First-ply failure over many laminates, shared out over threads as the
// library's other sweeps.

#include <string>

#include "failure/first_ply.h"
#include "keldrim/failure.h"
#include "library/share_out.h"

namespace keldrim {

// Checks the number of loads, then has shareOut run the work for each laminate index: analyse that
// stack, find its first-ply failure and pass it to keep. Because keep is called inside the shared
// work, it must bear calls from several threads in no fixed order. The collecting sweep is the
// same loop with a keep that stores by index.
void forEachFirstPlyFailure(const Stacks& stacks, std::span<const PlyLoad> loads,
                            const std::function<void(std::size_t, const FirstPlyFailure&)>& keep,
                            const FailureOptions& options, unsigned threads, Checks checks)
{
    const std::size_t count = stackCount(stacks);
    if (loads.size() != 1 && loads.size() != count) {
        throw InputError("a sweep's loads must number 1 or " + std::to_string(count) + ", not " +
                         std::to_string(loads.size()));
    }
    library_detail::shareOut(count, threads, "laminate", [&](std::size_t i) {
        const Laminate laminate = analyseLaminate(stackLayup(stacks, i, checks), checks);
        // A single load serves every laminate through index 0; otherwise stack 7 takes load 7.
        keep(i, failure_detail::firstPlyFailureOfAnalysed(
                    laminate, loads[loads.size() == 1 ? 0 : i], options, checks));
    });
}

std::vector<FirstPlyFailure> sweepFirstPlyFailure(const Stacks& stacks,
                                                  std::span<const PlyLoad> loads,
                                                  const FailureOptions& options, unsigned threads,
                                                  Checks checks)
{
    // Sized in full before the work starts, so each index assigns its own element and the vector
    // never grows under the threads.
    std::vector<FirstPlyFailure> out(stackCount(stacks));
    forEachFirstPlyFailure(
        stacks, loads, [&](std::size_t i, const FirstPlyFailure& f) { out[i] = f; }, options,
        threads, checks);
    return out;
}

}  // namespace keldrim
