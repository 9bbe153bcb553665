/*
 * Turns a host's CxImage into the image that engines read. NewImage derives the type, the row
 * length and a zeroed pixel block from a layout, CopyOfImage fills that with the palette and the
 * rows, and CreateOCRImage hands the result to a caller as a raw pointer. Both blocks come from
 * the global operator new, because Clear returns them with operator delete.
 */
#include "ocr/OCRImage.h"

#include <algorithm>
#include <new>
#include <optional>
#include <utility>

#include "core/Color.h"
#include "ocr/ImageLayout.h"
#include "pictrix/CxImage.h"

using namespace OrvandOCR;

namespace {

std::optional<OCR_IMAGE_TYPE> TypeOfDepth(uint32_t bitsPerPixel) {
    switch (bitsPerPixel) {
        case 1: return OCR_IMAGE_INDEXED1;
        case 2: return OCR_IMAGE_INDEXED2;
        case 4: return OCR_IMAGE_INDEXED4;
        case 8: return OCR_IMAGE_INDEXED8;
        case 24: return OCR_IMAGE_BGR24;
        case 32: return OCR_IMAGE_BGRA32;
        default: return std::nullopt;
    }
}

void CopyPalette(const CxImage& source, OCRImage& target) {
    const DWORD colors = source.GetNumColors();
    target.CreateEmptyPalette(colors);
    OCRColor* palette = target.GetPalette();
    std::copy_n(source.GetPalette(), colors, palette);
    // No transparent index is -1, which as a DWORD is larger than any palette, so one comparison
    // rejects both that and an index out of range.
    if (const auto transparent = static_cast<DWORD>(source.GetTransIndex()); transparent < colors)
        palette[transparent] = {kGrayWhite, kGrayWhite, kGrayWhite, palette[transparent].reserved};
}

}  // namespace

std::unique_ptr<OCRImage> ocr::NewImage(const ImageLayout& layout) {
    const std::optional<OCR_IMAGE_TYPE> type = TypeOfDepth(layout.bitsPerPixel);
    if (!type) return nullptr;

    auto image = std::make_unique<OCRImage>();
    image->SetWidth(layout.width);
    image->SetHeight(layout.height);
    image->SetDPI(layout.dpi);
    image->SetImageDataType(*type);
    // Indexed pixels have one component of the full depth, while 24 and 32 bits consist of
    // components of 8.
    image->SetBPC(std::min(layout.bitsPerPixel, 8u));
    // Rounds the row up to whole 32-bit words: 10 pixels of 24 bits are 240 bits, so 271 / 32 = 8
    // words or 32 bytes.
    image->SetByteWidth(static_cast<unsigned>((uint64_t{layout.width} * layout.bitsPerPixel + 31) / 32 * 4));

    const size_t size = size_t{image->GetByteWidth()} * layout.height;
    image->SetData(static_cast<unsigned char*>(::operator new(size)));
    std::fill_n(image->GetData(), size, 0);
    return image;
}

// The old pointer is cleared before the allocation. If that throws, the image has no palette, and
// its destructor doesn't release the old block twice.
void OCRImage::CreateEmptyPalette(unsigned colors) {
    ::operator delete(std::exchange(m_palette, nullptr));
    if (colors == 0) return;
    const size_t entries = size_t{colors} + 1;
    m_palette = static_cast<OCRColor*>(::operator new(entries * sizeof(OCRColor)));
    // CopyPalette overwrites the first `colors` entries, so the extra one at the end stays 0xFF.
    std::uninitialized_fill_n(m_palette, entries, OCRColor{0xFF, 0xFF, 0xFF, 0xFF});
}

void OCRImage::Clear() {
    ::operator delete(std::exchange(m_data, nullptr));
    ::operator delete(std::exchange(m_palette, nullptr));
}

std::unique_ptr<OCRImage> ocr::CopyOfImage(const CxImage& image) {
    if (!image.IsValid()) return nullptr;
    std::unique_ptr<OCRImage> copy =
        ocr::NewImage({image.GetWidth(), image.GetHeight(), static_cast<uint32_t>(image.GetXDPI()), image.GetBpp()});
    if (!copy) return nullptr;

    // Every image of up to 8 bits has a full palette, and both kinds of image pad their rows alike.
    if (image.IsIndexed()) CopyPalette(image, *copy);
    std::copy_n(image.GetBits(), size_t{image.GetEffWidth()} * image.GetHeight(), copy->GetData());
    return copy;
}

// Hosts are promised null, not an exception, when the pixels find no memory.
OCRImage* OrvandOCR::CreateOCRImage(const CxImage& image) {
    try {
        return ocr::CopyOfImage(image).release();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
