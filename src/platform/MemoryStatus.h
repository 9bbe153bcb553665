#pragma once

// The figures of the out-of-memory report. Asking for them allocates nothing.

#include <cstdint>
#include <optional>

#include "platform/Export.h"

namespace orvand::pal {

// Sizes are in bytes.
struct GlobalMemoryStatus {
    int32_t loadPercent;  // of physical memory
    uint64_t totalPhysical;
    uint64_t freePhysical;
    uint64_t totalPaging;
    uint64_t freePaging;
    uint64_t totalVirtual;  // the process's address space, within its limit
    uint64_t freeVirtual;
};

struct HeapStatus {
    const void* address;
    uint64_t committedBytes;    // handed out
    uint64_t uncommittedBytes;  // held by the heap, but free
    const void* firstBlock;     // the two ends of the heap's main region
    const void* lastBlock;
};

ORVAND_API std::optional<GlobalMemoryStatus> QueryGlobalMemoryStatus() noexcept;
ORVAND_API HeapStatus QueryProcessHeap() noexcept;

}  // namespace orvand::pal
