#pragma once

#include "core/BitmapPtr.h"

namespace pixels {

// A raster of the source's kind, with its offset, palette, transparency and compression hints, but of another size and
// with its x resolution in both directions. The pixels are unset. Null without memory.
BitmapPtr NewResizedBitmap(const wchar_t* name, const CGMBitmap& source, unsigned width, unsigned height);

}  // namespace pixels
