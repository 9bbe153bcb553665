#pragma once

#include <cstdint>

#include "core/CGMBitmap.h"

// A glyph raster of two bits a pixel, the first pixel of each byte in its lowest bits; the width is a multiple of four.
// It is there for other modules. Only single pixels can be read and written: the operations that would take the
// memory for one byte a pixel throw std::logic_error.
class ORVAND_API OCRFontBitmap : public CGMBitmap {
public:
    // Every pixel starts at 1.
    OCRFontBitmap(CGMSession* session, const wchar_t* name, unsigned width, unsigned height, unsigned xDpi,
                  unsigned yDpi);

    unsigned char* GetDataBytes() const override;
    unsigned char GetPixel(unsigned x, unsigned y) const override;
    bool SetPixel(unsigned x, unsigned y, unsigned char value, bool onlyIf = false, unsigned char ifValue = 1) override;
    int DrawLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned char value, bool onlyIf = false,
                 unsigned char ifValue = 1) override;
    void DrawExtents(const CGMExtents& extents, unsigned char value, bool onlyIf = false, unsigned char ifValue = 1,
                     bool clip = true) override;
    void FillExtents(const CGMExtents& extents, unsigned char value, bool onlyIf = false, unsigned char ifValue = 1,
                     bool clip = true) override;

    virtual unsigned char* GetPackedBytes() const;
    // Two slots that other modules expect in the table. Both throw.
    virtual void ReservedSlot41();
    virtual void ReservedSlot42();

private:
    uint32_t m_rowBytes;
    uint32_t m_totalBytes = 0;
};
