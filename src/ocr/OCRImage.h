#pragma once

#include <cstdint>

#include "core/OCRImageBase.h"
#include "platform/Export.h"

class CxImage;

namespace OrvandOCR {

// The fields behind OCRImageBase. Who owns the data and the palette is up to the derived class.
class ORVAND_API OCRImageBaseImpl : public OCRImageBase {
public:
    unsigned GetDPI() const override { return m_dpi; }
    unsigned GetWidth() const override { return m_width; }
    unsigned GetHeight() const override { return m_height; }
    OCR_IMAGE_TYPE GetImageDataType() const override { return m_type; }
    unsigned GetBPC() const override { return m_bitsPerComponent; }
    unsigned GetByteWidth() const override { return m_byteWidth; }
    unsigned char* GetData() const override { return m_data; }
    OCRColor* GetPalette() const override { return m_palette; }
    int32_t GetTransparentIndex() const override { return m_transparentIndex; }

protected:
    OCRImageBaseImpl() = default;

    uint32_t m_dpi = 72;
    uint32_t m_width = 1;
    uint32_t m_height = 1;
    OCR_IMAGE_TYPE m_type = OCR_IMAGE_INDEXED1;
    uint32_t m_bitsPerComponent = 1;
    uint32_t m_byteWidth = 1;
    unsigned char* m_data = nullptr;
    OCRColor* m_palette = nullptr;
    int32_t m_transparentIndex = -1;
};

// The image that the library hands to engines and puts behind its own regions. It owns its data and its palette, both
// blocks of the global operator new. In the images that the library makes, row 0 is the bottom line of the picture.
class ORVAND_API OCRImage : public OCRImageBaseImpl {
public:
    OCRImage() = default;
    OCRImage(const OCRImage&) = delete;
    OCRImage& operator=(const OCRImage&) = delete;
    ~OCRImage() override { Clear(); }

    void SetDPI(unsigned dpi) { m_dpi = dpi; }
    void SetWidth(unsigned width) { m_width = width; }
    void SetHeight(unsigned height) { m_height = height; }
    void SetImageDataType(OCR_IMAGE_TYPE type) { m_type = type; }
    void SetBPC(unsigned bits) { m_bitsPerComponent = bits; }
    void SetByteWidth(unsigned bytes) { m_byteWidth = bytes; }
    // Takes the block over. One that was held before is not released.
    void SetData(unsigned char* data) { m_data = data; }
    virtual void SetTransparentIndex(int32_t index) { m_transparentIndex = index; }

    // Replaces the palette by one of `colors` + 1 entries whose every byte is 0xFF; 0 leaves no palette.
    void CreateEmptyPalette(unsigned colors);
    // Releases the data and the palette.
    void Clear();
};

// A copy of the image, which the caller owns; a transparent palette entry turns white. Null for an image that is not
// valid, and when there is no memory for the pixels.
ORVAND_API OCRImage* CreateOCRImage(const CxImage& image);

}  // namespace OrvandOCR
