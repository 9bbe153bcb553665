#pragma once

// What the files of this folder share for taking paths in and handing them out.

#include <algorithm>
#include <array>
#include <climits>
#include <exception>
#include <string>
#include <string_view>

namespace orvand::pal {

inline std::wstring_view OrEmpty(const wchar_t* text) noexcept { return text ? text : L""; }

// "png" and ".png" both give ".png"; an empty extension stays empty.
std::wstring DottedExtension(std::wstring_view extension);
std::wstring_view FileNameWithoutExtension(std::wstring_view path) noexcept;

// A path as system calls take it, made without the heap. One that is too long for them becomes empty, which names no
// file.
class NativePath {
public:
    explicit NativePath(std::wstring_view path) noexcept;

    const char* Get() const noexcept { return m_bytes.data(); }

private:
    // One character more than any path has, to tell a path that fits from one that was cut.
    std::array<char, PATH_MAX + 4> m_bytes;
};

// Puts the string that `make` returns into a caller's buffer, or leaves the buffer empty and returns false. The
// string is complete before the buffer is touched, so it may be made from the buffer's old text.
template <class Make>
bool FillBuffer(wchar_t* buffer, size_t capacity, Make make) noexcept {
    if (!buffer || capacity == 0) return false;
    try {
        const std::wstring text(make());
        if (text.size() < capacity) {
            *std::ranges::copy(text, buffer).out = L'\0';
            return true;
        }
    } catch (const std::exception&) {
        // Out of memory: reported like a result that doesn't fit.
    }
    buffer[0] = L'\0';
    return false;
}

}  // namespace orvand::pal
