#include "concurrency/CConcurrencySections.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <new>
#include <span>
#include <system_error>
#include <thread>

#include "platform/Processors.h"
#include "tracing/CTracer.h"

namespace {

thread_local bool t_isWorker = false;

// The processors that the process may use, which under an affinity mask or a container's quota are fewer than the
// machine has.
int HardwareThreads() {
    static const int count = orvand::pal::UsableProcessorCount();
    return count;
}

[[noreturn]] void FailThreadCreation() {
    Trace(L"ConcurrencySections: Bad allocation in parallel tread creation");
    throw std::bad_alloc();
}

}  // namespace

void CConcurrencySections::CThreadWrapper::Run() const {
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

void CConcurrencySections::CThreadWrapper::RunOnWorker() noexcept {
    t_isWorker = true;
    try {
        Run();
    } catch (const std::bad_alloc&) {
        holder.outOfMemory = true;
    } catch (...) {
        holder.otherError = std::current_exception();
    }
}

// Returns how many of the sections were run. However it is left, the threads that were started have ended.
size_t CConcurrencySections::RunOnWorkers() {
    std::vector<std::jthread> threads;
    try {
        threads.reserve(m_sections.size());
        for (CThreadWrapper& wrapper : m_sections) threads.emplace_back([&wrapper] { wrapper.RunOnWorker(); });
    } catch (const std::bad_alloc&) {
        FailThreadCreation();
    } catch (const std::system_error&) {
        FailThreadCreation();
    } catch (...) {
        // The caller runs the remaining sections itself.
    }
    return threads.size();
}

void CConcurrencySections::RunInParallel() {
    if (const size_t started = RunOnWorkers(); started < m_sections.size()) {
        std::ranges::for_each(std::span(m_sections).subspan(started), &CThreadWrapper::Run);
        Trace(L"ConcurrencySections: No resources to start many threads.");
    }
    for (const CThreadWrapper& wrapper : m_sections)
        if (wrapper.holder.outOfMemory) throw std::bad_alloc();
    for (const CThreadWrapper& wrapper : m_sections)
        if (wrapper.holder.otherError) std::rethrow_exception(wrapper.holder.otherError);
}

void CConcurrencySections::AddParallelSection(std::function<void()> section) {
    m_sections.push_back({.section = std::move(section)});
}

void CConcurrencySections::Execute() {
    if (m_sections.size() >= 2 && HardwareThreads() >= 2 && !t_isWorker)
        RunInParallel();
    else
        std::ranges::for_each(m_sections, &CThreadWrapper::Run);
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
