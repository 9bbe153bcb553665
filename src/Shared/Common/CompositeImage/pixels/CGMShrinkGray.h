#pragma once

#include <cstdint>

#include "pixels/CGMShrink.h"

// Shrinks a grey raster. A mean that happens to be the transparent level becomes white.
class CGMShrinkGray : public CGMShrink {
public:
    explicit CGMShrinkGray(CGMBitmap* input, uint8_t halvings = kAutomatic)
        : CGMShrink(input, halvings, L"ShrinkGray", 1) {}

    const wchar_t* GetName() const override { return L"CGMShrinkGray"; }

private:
    void Halve(const CGMBitmap& source, CGMBitmap& target) const override;
};
