#pragma once

#include <array>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <span>
#include <stdexcept>
#include <vector>

#include "pictrix/CxImage.h"

// The file formats. Readers and writers throw a std::exception that says what went wrong; CxImage makes it its last
// error.
namespace pictrix {

using Bytes = std::vector<uint8_t>;

// Throws unless the process may load an image of this size; readers ask before they make the image.
void RequireLoadableSize(uint64_t width, uint64_t height);

void ReadPng(std::FILE* file, CxImage& image);
void ReadJpeg(std::FILE* file, CxImage& image);
Bytes WritePng(const CxImage& image);
Bytes WriteJpeg(const CxImage& image);

// Carries an error out of a C library, which can only jump, and turns it into an exception.
class ErrorTrap {
public:
    // The jump passes over `calls` and whatever they call, so none of that may hold an object with a destructor while
    // the library runs.
    template <typename Calls>
    void Run(const Calls& calls) {
        if (setjmp(m_jump) != 0) throw std::runtime_error(m_message.data());
        calls();
    }

    [[noreturn]] void Spring(const char* message) {
        std::snprintf(m_message.data(), m_message.size(), "%s", message);
        std::longjmp(m_jump, 1);
    }

private:
    std::jmp_buf m_jump{};
    std::array<char, 256> m_message{};
};

inline constexpr char kNoMemoryToEncode[] = "Not enough memory to encode the image";

// For the output callbacks of C libraries, which no exception may leave.
inline bool TryAppend(Bytes& file, std::span<const uint8_t> bytes) noexcept {
    try {
        file.insert(file.end(), bytes.begin(), bytes.end());
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Passes on the failure of an operation on `image`.
inline void Require(bool succeeded, const CxImage& image) {
    if (!succeeded) throw std::runtime_error(image.GetLastError());
}

// The default resolution where the file's is no use.
inline int32_t ToDpi(uint32_t pixelsPerUnit, double unitsPerInch) {
    const auto dpi = static_cast<int32_t>(pixelsPerUnit * unitsPerInch + 0.5);
    return dpi > 0 ? dpi : CxImage::kDefaultDpi;
}

// Files run from the top line down, images from the bottom line up.
inline DWORD RowOfLine(const CxImage& image, DWORD line) { return image.GetHeight() - 1 - line; }

// The pixel values are grey levels as files understand them: 0 is black.
inline bool HasAscendingGrays(const CxImage& image) { return image.IsGrayScale() && image.GetPalette()[0].blue == 0; }

}  // namespace pictrix
