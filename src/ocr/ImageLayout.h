#pragma once

#include <cstdint>
#include <memory>

#include "ocr/OCRImage.h"

namespace ocr {

struct ImageLayout {
    uint32_t width;
    uint32_t height;
    uint32_t dpi;
    uint32_t bitsPerPixel;  // 1, 2, 4 and 8 are indexed, 24 is BGR and 32 BGRA
};

// An image of zeros without a palette, its rows padded to four bytes. Null for any other depth, and when there is no
// memory for the pixels.
std::unique_ptr<OrvandOCR::OCRImage> NewImage(const ImageLayout& layout);

inline uint8_t* RowOf(const OrvandOCR::OCRImageBase& image, size_t y) {
    return image.GetData() + y * image.GetByteWidth();
}

}  // namespace ocr
