#pragma once

#include <cstdint>
#include <vector>

#include "core/BitmapPtr.h"

// The page context in which blocks are classified: the raster that they are cut from and erased in, and the text found
// in it so far. The inside of a frame gets a context of its own.
struct CGMBlock {
    static constexpr uint32_t kWhiteBackground = 0xFFFFFF;
    static constexpr uint32_t kBlackBackground = 0;

    CGMBitmap* page = nullptr;  // lent
    std::vector<OCRBitmapPtr> textComponents;
    uint32_t background = kWhiteBackground;
};
