#pragma once

#include <cstddef>

#include "platform/Export.h"

namespace orvand::pal {

inline constexpr size_t kLargePageBytes = 2 << 20;

// Asks the system to back a block with large pages as it is first touched. With small ones, the faults on a scan's
// rasters cost as much as all the work on their pixels. It is only a hint, and holds for the whole large pages that lie
// inside the block.
ORVAND_API void PreferLargePages(void* block, size_t size) noexcept;

// Fresh zero pages of their own mapping, starting at a large page and preferring large pages; null when the system has
// no room. Unlike heap memory, any whole pages of the block can go back on their own, with UnmapPages.
ORVAND_API unsigned char* MapLargeBlock(size_t size) noexcept;
// Gives the pages back; the range must lie on page boundaries inside a block of MapLargeBlock. Nothing may use it
// afterwards, for the system may hand the addresses out again.
ORVAND_API void UnmapPages(void* begin, size_t size) noexcept;
// The granularity of UnmapPages.
ORVAND_API size_t PageBytes() noexcept;

}  // namespace orvand::pal
