#include "platform/LargePages.h"

#include <sys/mman.h>

#include <memory>

namespace orvand::pal {

void PreferLargePages(void* block, size_t size) noexcept {
    if (block && std::align(kLargePageBytes, kLargePageBytes, block, size))
        madvise(block, size - size % kLargePageBytes, MADV_HUGEPAGE);
}

}  // namespace orvand::pal
