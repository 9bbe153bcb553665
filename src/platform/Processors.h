#pragma once

#include <optional>
#include <string_view>

#include "platform/Export.h"

namespace orvand::pal {

// How many processors the process may keep busy at once: the machine's count, narrowed by the processor affinity mask
// and by a processor time quota of the control groups that the process lives in. Containers and `taskset` leave the
// machine's count as it is, and work split by it would start more threads than there are processors to run them.
// Never less than 1.
ORVAND_API int UsableProcessorCount() noexcept;

// The processors that a control group's quota amounts to, rounded up: of a "cpu.max" line ("150000 100000", or "max
// 100000" for none), or of the older pair of quota and period files. Nothing when there is no quota or the text is not
// one.
ORVAND_API std::optional<int> ProcessorsOfQuota(std::string_view cpuMax) noexcept;
ORVAND_API std::optional<int> ProcessorsOfQuota(std::string_view quota, std::string_view period) noexcept;

// The smallest of the counts that are known and positive, at least 1.
ORVAND_API int NarrowestProcessorCount(unsigned reported, std::optional<int> affinity,
                                       std::optional<int> quota) noexcept;

}  // namespace orvand::pal
