#pragma once

#include <functional>
#include <vector>

// Runs a few independent pieces of work at once, each on a thread of its own, and waits for all of them. It is the
// library's only source of threads, and none of them outlives the call that started it. A run that is started from
// inside a section is serial, so nesting doesn't multiply threads.
class CConcurrencySections {
public:
    void AddParallelSection(std::function<void()> section);

    // A section's exception is thrown from here once every thread has ended: std::bad_alloc if any section ran out of
    // memory or a thread couldn't be started, otherwise that of the first section that failed.
    void Execute();

    // Calls body(0) to body(count - 1) on the machine's threads. Indices are handed out one by one, so uneven work
    // balances itself.
    static void DoParallelIterations(int count, const std::function<void(int)>& body);

private:
    std::vector<std::function<void()>> m_sections;
};
