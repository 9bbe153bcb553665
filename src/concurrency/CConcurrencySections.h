#pragma once

#include <exception>
#include <functional>
#include <vector>

namespace ConcurrencySectionsDetails {

// How a section ended on its worker thread.
struct ErrorHolder {
    bool outOfMemory = false;
    std::exception_ptr otherError;
};

}  // namespace ConcurrencySectionsDetails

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
    struct CThreadWrapper {
        void Run() const;
        void RunOnWorker() noexcept;

        std::function<void()> section;
        ConcurrencySectionsDetails::ErrorHolder holder;
    };

    size_t RunOnWorkers();
    void RunInParallel();

    std::vector<CThreadWrapper> m_sections;
};
