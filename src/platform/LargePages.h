#pragma once

#include <cstddef>

#include "platform/Export.h"

namespace orvand::pal {

inline constexpr size_t kLargePageBytes = 2 << 20;

// Asks the system to back a block with large pages as it is first touched. With small ones, the faults on a scan's
// rasters cost as much as all the work on their pixels. It is only a hint, and holds for the whole large pages that lie
// inside the block.
ORVAND_API void PreferLargePages(void* block, size_t size) noexcept;

}  // namespace orvand::pal
