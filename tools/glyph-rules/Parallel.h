/*
 * Spreads the calls of one function over kThreads sections that draw their indices from a shared
 * counter.
 */
#pragma once

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <vector>

#include "concurrency/CConcurrencySections.h"

namespace rules {

inline constexpr int kThreads = 4;

// make(0) to make(count - 1), in that order whichever thread made them.
template <class Make>
auto MakeInParallel(size_t count, Make make) {
    std::vector<std::invoke_result_t<Make, size_t>> results(count);
    std::atomic<size_t> next = 0;
    CConcurrencySections sections;
    for (int thread = 0; thread < kThreads; ++thread) {
        sections.AddParallelSection([&] {
            // next++ hands out each index once, so no two threads write the same element, and
            // results never grows meanwhile.
            for (size_t i = next++; i < count; i = next++) results[i] = make(i);
        });
    }
    sections.Execute();
    return results;
}

}  // namespace rules
