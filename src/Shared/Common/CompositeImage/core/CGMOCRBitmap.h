#pragma once

#include <cstdint>
#include <vector>

#include "core/CGMBitmap.h"

struct CGMBlock;

// A block or component cut out of the page on the OCR road. It remembers the page context that it came from, so that it
// can erase its footprint there and be merged with its neighbours.
class ORVAND_API CGMOCRBitmap : public CGMBitmap {
public:
    CGMOCRBitmap(CGMSession* session, const wchar_t* name, unsigned width, unsigned height, unsigned xDpi,
                 unsigned yDpi, unsigned char bytesPerPixel, bool zero);
    CGMOCRBitmap(CGMSession* session, const wchar_t* name, const CGMBitmap* source, unsigned char bytesPerPixel,
                 bool copyData, bool clear);
    ~CGMOCRBitmap() override;

    // Text that may be joined with neighbouring text of the same context, angle and script.
    bool IsMergeable() const { return m_mergeable; }
    void SetMergeable(bool mergeable) { m_mergeable = mergeable; }

    // Not owned, and alive only while the blocks of that context are being classified.
    CGMBlock* GetBlock() const { return m_block; }
    void SetBlock(CGMBlock* block) { m_block = block; }

    // The factor from this raster's coordinates to the page's.
    unsigned char GetScale() const { return m_scale; }
    void SetScale(unsigned char scale) { m_scale = scale; }

    // The boxes of the text components that were merged into this one, in the pixels of the context's page.
    std::vector<CGMExtents>& LineBoxes() { return m_lineBoxes; }
    const std::vector<CGMExtents>& LineBoxes() const { return m_lineBoxes; }

    // Both fill this raster's rectangle in the context's page with its background, and do nothing without a context.
    void ClearInParent();
    void RemoveFromParent() { ClearInParent(); }

private:
    bool m_mergeable = true;
    CGMBlock* m_block = nullptr;
    uint8_t m_scale = 1;
    std::vector<CGMExtents> m_lineBoxes;
};
