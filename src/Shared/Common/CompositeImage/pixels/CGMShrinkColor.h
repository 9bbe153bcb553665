#pragma once

#include <cstdint>

#include "pixels/CGMShrink.h"

// Shrinks a colour raster. A mean that happens to be the transparent colour becomes white.
class CGMShrinkColor : public CGMShrink {
public:
    explicit CGMShrinkColor(CGMBitmap* input, uint8_t halvings = kAutomatic)
        : CGMShrink(input, halvings, L"ShrinkColor", 4) {}

    const wchar_t* GetName() const override { return L"CGMShrinkColor"; }

private:
    void Halve(const CGMBitmap& source, CGMBitmap& target) const override;
};
