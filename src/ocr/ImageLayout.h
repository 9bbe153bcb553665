#pragma once

#include <cstdint>
#include <memory>

#include "ocr/OCRImage.h"

class CGMBitmap;

namespace ocr {

struct ImageLayout {
    uint32_t width;
    uint32_t height;
    uint32_t dpi;
    uint32_t bitsPerPixel;  // 1, 2, 4 and 8 are indexed, 24 is BGR and 32 BGRA
};

// An image of zeros without a palette, its rows padded to four bytes. Null for any other depth; std::bad_alloc when
// there is no memory for the pixels, so that a pass can't take a lost image for an empty one.
std::unique_ptr<OrvandOCR::OCRImage> NewImage(const ImageLayout& layout);

// A copy of the host's image; null when it is invalid or of a depth that engines don't take. Throws std::bad_alloc.
std::unique_ptr<OrvandOCR::OCRImage> CopyOfImage(const CxImage& image);
// A copy of a component at the smallest depth that holds its palette; null when it has no pixels. Throws
// std::bad_alloc.
std::unique_ptr<OrvandOCR::OCRImage> CopyOfRaster(const CGMBitmap& bitmap);

inline uint8_t* RowOf(const OrvandOCR::OCRImageBase& image, size_t y) {
    return image.GetData() + y * image.GetByteWidth();
}

}  // namespace ocr
