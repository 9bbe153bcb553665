#pragma once

// Logs the beginning of a scope, and its end with the time that it took.
class CTracerScope {
public:
    explicit CTracerScope(const wchar_t* format, ...) noexcept;
    CTracerScope(const CTracerScope&) = delete;
    CTracerScope& operator=(const CTracerScope&) = delete;
    ~CTracerScope();
};
