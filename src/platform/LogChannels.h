#pragma once

// The places that a log line can go to. Text is UTF-8 and leaves in one piece, so lines of different threads don't
// mix. A line that can't be written is lost. Nothing here needs the heap to succeed.

#include <cstdint>
#include <string_view>

#include "platform/Export.h"

namespace orvand::pal {

enum class EventType { Success, Information, Warning, Error };

// The debugger channel is standard error.
ORVAND_API void WriteToDebugger(std::string_view text) noexcept;
ORVAND_API void WriteToStandardOutput(std::string_view text) noexcept;
// The event log is syslog.
ORVAND_API void WriteToEventLog(const char* source, EventType type, std::string_view text) noexcept;

// Creates the file when it is missing.
ORVAND_API void AppendToFile(std::wstring_view path, std::string_view text) noexcept;
ORVAND_API void EmptyFileLargerThan(std::wstring_view path, uint64_t limitBytes) noexcept;

}  // namespace orvand::pal
