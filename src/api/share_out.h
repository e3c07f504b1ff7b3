// The one way the library's sweeps share their problems out over threads.
// Internal to the library's sources.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "keldrim/input_error.h"

namespace keldrim::api_detail {

// Calls work(i) for every i of [0, count), in contiguous runs of i, one run
// per thread, the first on the calling thread. The first item that throws
// ends its run; after the threads have ended, the first such item's
// exception goes on, an InputError with the item named ("laminate 3: ...").
template <typename Work>
void shareOut(std::size_t count, unsigned threads, const char* item, const Work& work)
{
    if (count == 0) {
        return;
    }
    if (threads == 0) {
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    const std::size_t runs = std::min<std::size_t>(threads, count);

    // How each run ended: at the item that threw, if one did (nothing here
    // allocates, so a run's thread ends quietly whatever happened).
    struct Outcome {
        std::size_t failedAt = 0;
        std::exception_ptr error;
    };
    std::vector<Outcome> outcomes(runs);
    auto runPart = [&](std::size_t part) noexcept {
        const std::size_t end = count * (part + 1) / runs;
        Outcome& outcome = outcomes[part];
        for (std::size_t i = count * part / runs; i < end; ++i) {
            try {
                work(i);
            } catch (...) {
                outcome.failedAt = i;
                outcome.error = std::current_exception();
                return;
            }
        }
    };
    // runPart throws nothing: from here to the joins nothing can leave a
    // thread unjoined. A thread the system cannot start leaves its run, and
    // the later ones, to the calling thread.
    std::vector<std::thread> helpers;
    helpers.reserve(runs - 1);
    std::size_t started = 1;
    for (; started < runs; ++started) {
        try {
            helpers.emplace_back(runPart, started);
        } catch (const std::system_error&) {
            break;
        }
    }
    for (std::size_t part = started; part < runs; ++part) {
        runPart(part);
    }
    runPart(0);
    for (std::thread& helper : helpers) {
        helper.join();
    }
    for (const Outcome& outcome : outcomes) {
        if (!outcome.error) {
            continue;
        }
        try {
            std::rethrow_exception(outcome.error);
        } catch (const InputError& e) {
            throw InputError(std::string(item) + " " + std::to_string(outcome.failedAt) + ": " +
                             e.what());
        }
    }
}

}  // namespace keldrim::api_detail
