#pragma once

#include <cstdint>

#include "pixels/CGMShrink.h"

// Shrinks a mono or indexed raster. A mono cell stays black when half of it is; other cells take the palette entry
// nearest to their mean.
class CGMShrinkIndexed : public CGMShrink {
public:
    explicit CGMShrinkIndexed(CGMBitmap* input, uint8_t halvings = kAutomatic)
        : CGMShrink(input, halvings, L"ShrinkIndexed", 1) {}

    const wchar_t* GetName() const override { return L"CGMShrinkIndexed"; }

private:
    void Halve(const CGMBitmap& source, CGMBitmap& target) const override;
};
