#pragma once

#include <cstdarg>
#include <cstddef>
#include <span>
#include <string_view>

namespace tracing {

inline constexpr size_t kTimestampLength = std::wstring_view(L"[2000-01-01T00:00:00:000]: ").size();

// Builds a line of the log in a caller's buffer, without the heap and whatever the locale. The text is always
// terminated; what doesn't fit is cut off.
//
// Formats are those of printf in the framework's dialect: %s and %c are wide, and a null string prints "(null)";
// %d, %i, %u, %x and %X take 32 bits, also after l, and 64 bits after ll, I64 or z; %f, %e and %g take a double; %p
// prints sixteen digits, with a prefix after #. The flags -, 0 and #, a width and a precision are understood. Anything
// else ends the text, because the arguments after it can't be told apart.
class TextWriter {
public:
    // The buffer has room for at least the terminator.
    explicit TextWriter(std::span<wchar_t> buffer) noexcept : m_buffer(buffer) { m_buffer[0] = L'\0'; }

    void Append(std::wstring_view text) noexcept;
    void AppendRepeated(wchar_t character, size_t count) noexcept;
    void AppendTimestamp() noexcept;
    void Format(const wchar_t* format, ...) noexcept;
    void FormatV(const wchar_t* format, va_list arguments) noexcept;

    const wchar_t* Text() const noexcept { return m_buffer.data(); }

private:
    size_t Room() const noexcept { return m_buffer.size() - 1 - m_length; }

    std::span<wchar_t> m_buffer;
    size_t m_length = 0;
};

}  // namespace tracing
