#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// Logs the beginning of a scope, and its end with the time that it took. The name is formatted like a message of
// Trace. While the log is off, a scope costs next to nothing.
class CTracerScope {
public:
    explicit CTracerScope(const wchar_t* format, ...) noexcept;
    CTracerScope(const CTracerScope&) = delete;
    CTracerScope& operator=(const CTracerScope&) = delete;
    ~CTracerScope();

private:
    static constexpr size_t kMaxNameLength = 520;

    std::array<wchar_t, kMaxNameLength + 1> m_name;
    uint64_t m_startTick;
};
