/*
 * Makes the one-colour raster behind strokes and filled rectangles, cutting the place to the
 * page's left and top edges before anything is allocated.
 */
#include "page/Graphics.h"

#include <algorithm>
#include <new>

namespace page {

OCRBitmapPtr NewGraphic(const wchar_t* name, const CGMExtents& place, tagRGBQUAD color) {
    const CGMExtents onPage(std::max(place.left, 0), std::max(place.top, 0), place.right, place.bottom);
    if (onPage.IsEmpty()) return nullptr;

    OCRBitmapPtr graphic =
        NewOCRBitmap(name, onPage.Width(), onPage.Height(), kGraphicDpi, kGraphicDpi, 1, NewPixels::Zero);
    if (!graphic) throw std::bad_alloc();
    graphic->SetMono();
    // The pixels of the mono raster are all zero, so this one palette entry colours the whole
    // graphic.
    graphic->GetPalette()[0] = color;
    graphic->SetOffset(onPage.left, onPage.top);
    graphic->SetMustOCR(false);
    graphic->SetMergeable(false);
    return graphic;
}

}  // namespace page
