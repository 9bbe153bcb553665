#include "concurrency/CConcurrencySections.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <new>
#include <span>
#include <system_error>
#include <thread>

#include "tracing/CTracer.h"

namespace {

using Section = std::function<void()>;

thread_local bool t_isWorker = false;

// How a section ended on its worker thread.
struct ErrorHolder {
    bool outOfMemory = false;
    std::exception_ptr otherError;
};

int HardwareThreads() {
    static const int count = static_cast<int>(std::max(std::thread::hardware_concurrency(), 1u));
    return count;
}

void RunSection(const Section& section) {
    try {
        section();
    } catch (const std::bad_alloc&) {
        Trace(L"Bad allocation in parallel tread");
        throw;
    } catch (...) {
        Trace(L"Exception in concurrency section!");
        throw;
    }
}

void RunOnWorker(const Section& section, ErrorHolder& holder) noexcept {
    t_isWorker = true;
    try {
        RunSection(section);
    } catch (const std::bad_alloc&) {
        holder.outOfMemory = true;
    } catch (...) {
        holder.otherError = std::current_exception();
    }
}

[[noreturn]] void FailThreadCreation() {
    Trace(L"ConcurrencySections: Bad allocation in parallel tread creation");
    throw std::bad_alloc();
}

// Returns how many of the sections were run. However it is left, the threads that were started have ended.
size_t RunOnWorkers(std::span<const Section> sections, std::span<ErrorHolder> holders) {
    std::vector<std::jthread> threads;
    try {
        threads.reserve(sections.size());
        for (size_t i = 0; i < sections.size(); ++i)
            threads.emplace_back([=] { RunOnWorker(sections[i], holders[i]); });
    } catch (const std::bad_alloc&) {
        FailThreadCreation();
    } catch (const std::system_error&) {
        FailThreadCreation();
    } catch (...) {
        // The caller runs the remaining sections itself.
    }
    return threads.size();
}

void RunInParallel(std::span<const Section> sections) {
    std::vector<ErrorHolder> holders(sections.size());
    if (const size_t started = RunOnWorkers(sections, holders); started < sections.size()) {
        std::ranges::for_each(sections.subspan(started), RunSection);
        Trace(L"ConcurrencySections: No resources to start many threads.");
    }
    if (std::ranges::any_of(holders, &ErrorHolder::outOfMemory)) throw std::bad_alloc();
    for (const ErrorHolder& holder : holders)
        if (holder.otherError) std::rethrow_exception(holder.otherError);
}

}  // namespace

void CConcurrencySections::AddParallelSection(std::function<void()> section) {
    m_sections.push_back(std::move(section));
}

void CConcurrencySections::Execute() {
    if (m_sections.size() >= 2 && HardwareThreads() >= 2 && !t_isWorker)
        RunInParallel(m_sections);
    else
        std::ranges::for_each(m_sections, RunSection);
}

void CConcurrencySections::DoParallelIterations(int count, const std::function<void(int)>& body) {
    // Wider than an index, because every section draws once more at the end.
    std::atomic<int64_t> next = 0;
    CConcurrencySections sections;
    for (int i = 0; i < std::min(count, HardwareThreads()); ++i) {
        sections.AddParallelSection([&] {
            for (int64_t index = next++; index < count; index = next++) body(static_cast<int>(index));
        });
    }
    sections.Execute();
}
