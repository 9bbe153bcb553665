// From component rasters to the images that engines and hosts see.

#include <algorithm>
#include <memory>

#include "core/PixelView.h"
#include "ocr/COrvandOcrEngine.h"
#include "ocr/ImageLayout.h"

using namespace OrvandOCR;

namespace {

constexpr uint8_t kTransparent = 0;
constexpr uint8_t kOpaque = 255;

unsigned PaletteColors(const CGMBitmap& bitmap) { return bitmap.IsIndexed() ? bitmap.GetPaletteColors() : 0; }

// A raster of one byte that is neither grey nor has a palette tells only nothing from something: one bit.
uint32_t DepthFor(const CGMBitmap& bitmap) {
    if (bitmap.GetBpp() == sizeof(tagRGBQUAD)) return bitmap.IsTransparent() ? 32 : 24;
    if (bitmap.IsGray()) return 8;
    const unsigned colors = PaletteColors(bitmap);
    return colors <= 2 ? 1 : colors <= 4 ? 2 : colors <= 16 ? 4 : 8;
}

void CopyColors(const CGMBitmap& bitmap, OCRImage& image) {
    const PixelView<const tagRGBQUAD> in = ColorViewOf(bitmap);
    const bool withAlpha = bitmap.IsTransparent();
    const tagRGBQUAD transparent = bitmap.GetTransparentColor();
    for (int y = 0; y < in.Height(); ++y) {
        uint8_t* out = ocr::RowOf(image, y);
        for (const tagRGBQUAD pixel : in.Row(y)) {
            *out++ = pixel.blue;
            *out++ = pixel.green;
            *out++ = pixel.red;
            if (withAlpha) *out++ = SameRgb(pixel, transparent) ? kTransparent : kOpaque;
        }
    }
}

// An image does not tell the size of its palette, so every value that a pixel can hold gets an entry. A raster without
// a palette leaves the image without one.
void CopyPalette(const CGMBitmap& bitmap, OCRImage& image) {
    const unsigned entries = 1u << image.GetBPC();
    if (bitmap.IsGray()) {
        image.CreateEmptyPalette(entries);
        for (unsigned level = 0; level < entries; ++level)
            image.GetPalette()[level] = GrayColor(static_cast<uint8_t>(level));
    } else if (const unsigned colors = PaletteColors(bitmap); colors > 0) {
        image.CreateEmptyPalette(entries);
        std::transform(bitmap.GetPalette(), bitmap.GetPalette() + std::min(colors, entries), image.GetPalette(),
                       [](tagRGBQUAD color) { return Rgb(color.red, color.green, color.blue); });
    }
    if (bitmap.IsTransparent()) image.SetTransparentIndex(bitmap.GetTransparentIndex());
}

// Into a row of zeros. At one bit, every value but 0 counts as 1.
template <unsigned kBits>
void PackRow(std::span<const uint8_t> in, uint8_t* out) {
    constexpr unsigned kPerByte = 8 / kBits;
    for (size_t x = 0; x < in.size(); ++x) {
        const unsigned value = kBits == 1 ? in[x] != 0 : in[x] & ((1u << kBits) - 1);
        out[x / kPerByte] |= static_cast<uint8_t>(value << kBits * (kPerByte - 1 - x % kPerByte));
    }
}

void CopyIndices(const CGMBitmap& bitmap, OCRImage& image) {
    const unsigned bits = image.GetBPC();
    const auto pack = bits == 1 ? PackRow<1> : bits == 2 ? PackRow<2> : bits == 4 ? PackRow<4> : PackRow<8>;
    const PixelView<const uint8_t> in = ViewOf(bitmap);
    for (int y = 0; y < in.Height(); ++y) pack(in.Row(y), ocr::RowOf(image, y));
}

}  // namespace

std::unique_ptr<OCRImage> ocr::CopyOfRaster(const CGMBitmap& bitmap) {
    if (!bitmap.HasData()) return nullptr;
    const uint32_t depth = DepthFor(bitmap);
    std::unique_ptr<OCRImage> image = ocr::NewImage({bitmap.GetWidth(), bitmap.GetHeight(), bitmap.GetXDpi(), depth});
    if (!image) return nullptr;

    const BYTEArrayAutoPin pin = bitmap.GetDataArrayEx();
    if (depth > 8) {
        CopyColors(bitmap, *image);
    } else {
        CopyPalette(bitmap, *image);
        CopyIndices(bitmap, *image);
    }
    return image;
}

OCRImage* COrvandOcrEngine::CreateOCRImage(const CGMBitmap* bitmap) {
    return bitmap ? ocr::CopyOfRaster(*bitmap).release() : nullptr;
}
