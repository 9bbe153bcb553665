/*
 * Replaces the global new and delete with ones over malloc and free that can make a chosen
 * allocation fail. A FailingAllocation sets the shared atomics; while it lives, Allocate counts
 * calls and returns null for the chosen one, which the throwing forms turn into bad_alloc. The
 * state is global, so calls from all threads count together and two objects must not overlap.
 */
#include "support/FailingAllocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<int64_t> g_calls{0};
std::atomic<int64_t> g_failingCall{0};
std::atomic<size_t> g_countedSize{0};  // smaller calls are not counted

void* Allocate(size_t size) noexcept {
    // fetch_add returns the count before this call, hence the + 1. The count is never 0 here, so a
    // g_failingCall of 0 matches nothing.
    if (g_counting.load(std::memory_order_relaxed) && size >= g_countedSize.load(std::memory_order_relaxed) &&
        g_calls.fetch_add(1, std::memory_order_relaxed) + 1 == g_failingCall.load(std::memory_order_relaxed))
        return nullptr;
    // malloc may return null for size 0, which would look like a failure.
    return std::malloc(size == 0 ? 1 : size);
}

void* AllocateOrThrow(size_t size) {
    void* memory = Allocate(size);
    if (!memory) throw std::bad_alloc();
    return memory;
}

}  // namespace

void* operator new(size_t size) { return AllocateOrThrow(size); }
void* operator new[](size_t size) { return AllocateOrThrow(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace support {

FailingAllocation::FailingAllocation(int64_t call, size_t countedSize) {
    g_countedSize = countedSize;
    g_calls = 0;
    g_failingCall = call;
    // Switched on last, once the other values are in place.
    g_counting = true;
}

FailingAllocation::~FailingAllocation() {
    g_counting = false;
    g_failingCall = 0;
}

int64_t FailingAllocation::Calls() { return g_calls; }

}  // namespace support
