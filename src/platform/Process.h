#pragma once

#include <cstdint>
#include <string>

#include "platform/Export.h"

namespace orvand::pal {

ORVAND_API uint32_t CurrentProcessId() noexcept;

// The file name of the process's executable without its extension; empty when it can't be found out.
ORVAND_API std::wstring HostProgramName();

}  // namespace orvand::pal
