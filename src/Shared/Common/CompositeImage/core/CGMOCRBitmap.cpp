/*
 * Erases a block's rectangle from the page it was cut from, finding it by the difference between
 * the two rasters' offsets.
 */
#include "core/CGMOCRBitmap.h"

#include "core/CGMBlock.h"
#include "core/PixelView.h"

CGMOCRBitmap::CGMOCRBitmap(CGMSession* session, const wchar_t* name, unsigned width, unsigned height, unsigned xDpi,
                           unsigned yDpi, unsigned char bytesPerPixel, bool zero)
    : CGMBitmap(session, name, width, height, xDpi, yDpi, bytesPerPixel, nullptr, zero) {}

CGMOCRBitmap::CGMOCRBitmap(CGMSession* session, const wchar_t* name, const CGMBitmap* source,
                           unsigned char bytesPerPixel, bool copyData, bool clear)
    : CGMBitmap(session, name, source, bytesPerPixel, copyData, clear) {}

CGMOCRBitmap::~CGMOCRBitmap() = default;

void CGMOCRBitmap::ClearInParent() {
    if (!m_block || !m_block->page) return;
    CGMBitmap& page = *m_block->page;
    // A block that starts before the page wraps around here, and the casts below bring the
    // negative number back: 5 - 8 ends as left -3, and with a width of 10 right is 6.
    const uint32_t x = GetDx() - page.GetDx();
    const uint32_t y = GetDy() - page.GetDy();
    const CGMExtents footprint(static_cast<int32_t>(x), static_cast<int32_t>(y),
                               static_cast<int32_t>(x + GetWidth() - 1), static_cast<int32_t>(y + GetHeight() - 1));
    // Only the low byte of the background is used, so 0xFFFFFF fills with 0xFF.
    FillBytes(page, footprint, static_cast<uint8_t>(m_block->background));
}
