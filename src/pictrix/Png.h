#pragma once

#include <png.h>

#include "pictrix/Codecs.h"

// What the PNG reader and writer agree on.
namespace pictrix {

inline constexpr double kMetersPerInch = 0.0254;

// PNG has no alpha channel beside a palette, a transparent colour or fewer than 8 bits. Such an image keeps its depth,
// and its alpha plane, bottom line first, travels deflated in this private chunk, which other programs skip.
inline constexpr png_byte kAlphaPlaneChunk[] = "alPH";

// The error handlers of a libpng structure whose error pointer is an ErrorTrap.
[[noreturn]] inline void OnPngError(png_structp png, png_const_charp message) {
    static_cast<ErrorTrap*>(png_get_error_ptr(png))->Spring(message);
}
inline void OnPngWarning(png_structp, png_const_charp) {}

}  // namespace pictrix
