#pragma once

#include "core/BitmapPtr.h"
#include "core/Color.h"

namespace page {

// Strokes, grid lines and filled rectangles have this resolution on every page.
inline constexpr int kGraphicDpi = 300;

// A one-colour component, neither text nor mergeable, at `place` on the page. What lies left of or below the page is
// cut off; null when nothing is left. Throws std::bad_alloc when there is no memory for it.
OCRBitmapPtr NewGraphic(const wchar_t* name, const CGMExtents& place, tagRGBQUAD color);

}  // namespace page
