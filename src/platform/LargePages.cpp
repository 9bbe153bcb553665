/*
 * Maps blocks that start on a large page and hints that the system back them with such pages; a
 * failed hint is ignored, as the memory works without it.
 */
#include "platform/LargePages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

namespace orvand::pal {

void PreferLargePages(void* block, size_t size) noexcept {
    // std::align moves block up to the boundary and shrinks size to match, or gives null when no
    // whole large page is left.
    if (block && std::align(kLargePageBytes, kLargePageBytes, block, size))
        madvise(block, size - size % kLargePageBytes, MADV_HUGEPAGE);
}

unsigned char* MapLargeBlock(size_t size) noexcept {
    if (size == 0 || size > SIZE_MAX - kLargePageBytes) return nullptr;
    // Mapped with a large page to spare, of which the parts before and after the aligned block go back at once.
    const size_t mapped = size + kLargePageBytes;
    void* memory = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    auto* const start = static_cast<unsigned char*>(memory);
    // A mapping at 5 MiB for a size of 3 MiB gives a head of 1 MiB, a block at 6 MiB and a tail of
    // 1 MiB.
    const size_t head = -reinterpret_cast<uintptr_t>(start) % kLargePageBytes;
    const size_t tail = mapped - head - size;
    if (head > 0) munmap(start, head);
    if (tail > 0) munmap(start + head + size, tail);
    PreferLargePages(start + head, size);
    return start + head;
}

void UnmapPages(void* begin, size_t size) noexcept {
    if (begin && size > 0) munmap(begin, size);
}

size_t PageBytes() noexcept {
    static const size_t bytes = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    return bytes;
}

}  // namespace orvand::pal
