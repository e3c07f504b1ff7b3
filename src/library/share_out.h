// The one way the library's sweeps share their problems out over threads.
// Internal to the library's sources.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "keldrim/batch.h"
#include "keldrim/input_error.h"

namespace keldrim::library_detail {

// Calls work(i) for every i of [0, count), in contiguous runs of i, one run
// per thread. The first item that throws ends its run, and every run stops
// before an item after it (the runs before it go on, for an earlier item
// might throw too); after the threads have ended, the first item's
// exception goes on, an InputError with the item named ("laminate 3: ...").
//
// Without a watch (given, or of a SweepWatchScope on the calling thread),
// the first run is on the calling thread. With one, the calling thread
// computes nothing (unless the system starts no thread for a run): it waits
// for the runs, calling watch->tick(done, count) about every watch->every; a
// tick that throws stops every run after the item it is on, and its
// exception goes on once they have ended.
template <typename Work>
void shareOut(std::size_t count, unsigned threads, const char* item, const Work& work,
              const SweepWatch* watch = nullptr)
{
    if (count == 0) {
        return;
    }
    if (threads == 0) {
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    const std::size_t runs = std::min<std::size_t>(threads, count);
    if (watch == nullptr) {
        watch = SweepWatchScope::current();
    }
    const bool watched = watch != nullptr && watch->tick;

    // How each run ended: at the item that threw, if one did (nothing here
    // allocates, so a run's thread ends quietly whatever happened); and how
    // many items it has done, which only its own thread writes (each on a
    // cache line of its own, so that the counts cost the runs nothing).
    struct alignas(64) Outcome {
        std::atomic<std::size_t> done{0};
        std::size_t failedAt = 0;
        std::exception_ptr error;
    };
    std::vector<Outcome> outcomes(runs);
    // Where each run begins: as even a share as can be, the first runs one
    // item longer where they cannot all be alike (counted without a product
    // of the count, which could overflow).
    const auto runStart = [count, runs](std::size_t part) {
        return part * (count / runs) + std::min(part, count % runs);
    };
    // Items at or after this one are not begun: the first that threw, or 0
    // when the sweep is stopped.
    std::atomic<std::size_t> stopAt{count};
    const auto stopBefore = [&stopAt](std::size_t i) {
        std::size_t now = stopAt.load();
        while (i < now && !stopAt.compare_exchange_weak(now, i)) {
        }
    };
    // The tick on the calling thread: what it threw, once it has.
    std::exception_ptr stopped;
    auto lastTick = std::chrono::steady_clock::now();
    const auto tick = [&]() noexcept {
        std::size_t done = 0;
        for (const Outcome& outcome : outcomes) {
            done += outcome.done.load(std::memory_order_relaxed);
        }
        try {
            watch->tick(done, count);
        } catch (...) {
            stopped = std::current_exception();
            stopBefore(0);
        }
        lastTick = std::chrono::steady_clock::now();
    };
    // onCaller: the run is on the calling thread of a watched sweep, which
    // ticks between items.
    auto runPart = [&](std::size_t part, bool onCaller) noexcept {
        const std::size_t end = runStart(part + 1);
        Outcome& outcome = outcomes[part];
        for (std::size_t i = runStart(part); i < end; ++i) {
            if (i >= stopAt.load(std::memory_order_relaxed)) {
                return;
            }
            try {
                work(i);
            } catch (...) {
                outcome.failedAt = i;
                outcome.error = std::current_exception();
                stopBefore(i + 1);
                return;
            }
            outcome.done.store(outcome.done.load(std::memory_order_relaxed) + 1,
                               std::memory_order_relaxed);
            if (onCaller && std::chrono::steady_clock::now() - lastTick >= watch->every) {
                tick();
            }
        }
    };
    // The runs on threads of their own say when they have ended, for a
    // watching caller to wait on.
    std::mutex ending;
    std::condition_variable ended;
    std::size_t endedRuns = 0;
    auto runOnThread = [&](std::size_t part) noexcept {
        runPart(part, false);
        const std::lock_guard<std::mutex> lock(ending);
        ++endedRuns;
        ended.notify_one();
    };
    // runOnThread throws nothing: from here to the joins nothing can leave a
    // thread unjoined. A thread the system cannot start leaves its run, and
    // the later ones, to the calling thread.
    std::vector<std::thread> helpers;
    helpers.reserve(runs);
    std::size_t started = watched ? 0 : 1;
    for (; started < runs; ++started) {
        try {
            helpers.emplace_back(runOnThread, started);
        } catch (const std::system_error&) {
            break;
        }
    }
    for (std::size_t part = started; part < runs; ++part) {
        runPart(part, watched);
    }
    if (!watched) {
        runPart(0, false);
    } else {
        std::unique_lock<std::mutex> lock(ending);
        while (!ended.wait_for(lock, watch->every,
                               [&] { return endedRuns == helpers.size(); })) {
            lock.unlock();
            if (!stopped) {
                tick();
            }
            lock.lock();
        }
    }
    for (std::thread& helper : helpers) {
        helper.join();
    }
    if (stopped) {
        std::rethrow_exception(stopped);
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

}  // namespace keldrim::library_detail
