#pragma once

#include <cstdarg>
#include <cstdint>

#include "platform/SharedMemory.h"

struct CTracerSharedBlock;

// The library's log. Its settings live in a block of shared memory that is read anew for every message, so all modules
// of a process log alike and a running process can be reconfigured from outside. The module that creates the block
// fills it from the user's settings "<host>_Log" (the log file) and "<host>_Log_Level".
//
// Any thread may log. Logging never throws and needs no heap, so it can report that memory has run out.
class CTracer {
public:
    // The level of every message of this library.
    static constexpr int kLibraryLevel = 4;

    // The process-wide tracer. It is open from the library's loading to its unloading, and silent before and after.
    static CTracer& Instance() noexcept;

    // When it fails the tracer is silent. Neither Open nor Close may run while another thread logs.
    bool Open(uint32_t processId) noexcept;
    void Close() noexcept { m_memory.Close(); }

    bool Passes(int level) const noexcept;

    void Log(int level, const wchar_t* text) const noexcept;
    // LogFormat.h describes the formats.
    void LogF(int level, const wchar_t* format, ...) const noexcept;
    void LogV(int level, const wchar_t* format, va_list arguments) const noexcept;
    // Sends a line as it is, without a timestamp.
    void Write(const wchar_t* line, int level) const noexcept;

private:
    CTracerSharedBlock* Block() const noexcept { return static_cast<CTracerSharedBlock*>(m_memory.Data()); }

    orvand::pal::SharedMemory m_memory;
};

// Writes one message of the library to the log, at the level that all of them have. In the format, %s takes a wide
// string, %d and %ld 32 bits, %I64d 64 bits and %#p a pointer.
void Trace(const wchar_t* format, ...) noexcept;
