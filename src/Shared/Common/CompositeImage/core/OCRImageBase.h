#pragma once

#include <cstdint>

#include "platform/Export.h"
#include "platform/Types.h"

namespace OrvandOCR {

using OCRColor = orvand::pal::tagRGBQUAD;

// Pixel layouts. Where several pixels share a byte, the first lies in its high bits.
enum OCR_IMAGE_TYPE : int32_t {
    OCR_IMAGE_INDEXED1 = 0,
    OCR_IMAGE_INDEXED2 = 1,
    OCR_IMAGE_INDEXED4 = 2,
    OCR_IMAGE_INDEXED8 = 4,  // also grey images, with a grey palette
    OCR_IMAGE_RGB24 = 5,
    OCR_IMAGE_BGR24 = 6,
    OCR_IMAGE_BGRA32 = 7,
    OCR_IMAGE_4CHANNEL32 = 8,  // four bytes that the library does not interpret
};

// An image as OCR engines see it: plain rows of pixels, independent of the image library.
class ORVAND_API OCRImageBase {
public:
    virtual ~OCRImageBase() = default;

    virtual unsigned GetDPI() const = 0;
    virtual unsigned GetWidth() const = 0;
    virtual unsigned GetHeight() const = 0;
    virtual OCR_IMAGE_TYPE GetImageDataType() const = 0;
    // Bits per component.
    virtual unsigned GetBPC() const = 0;
    // Bytes from one row to the next.
    virtual unsigned GetByteWidth() const = 0;
    virtual unsigned char* GetData() const = 0;
    // Null without a palette.
    virtual OCRColor* GetPalette() const = 0;
    // -1 when no palette entry is transparent.
    virtual int32_t GetTransparentIndex() const = 0;

    // 0 for a value that names no layout.
    static unsigned GetComponentsNumber(OCR_IMAGE_TYPE type) {
        switch (type) {
            case OCR_IMAGE_INDEXED1:
            case OCR_IMAGE_INDEXED2:
            case OCR_IMAGE_INDEXED4:
            case OCR_IMAGE_INDEXED8: return 1;
            case OCR_IMAGE_RGB24:
            case OCR_IMAGE_BGR24: return 3;
            case OCR_IMAGE_BGRA32:
            case OCR_IMAGE_4CHANNEL32: return 4;
        }
        return 0;
    }
};

}  // namespace OrvandOCR
