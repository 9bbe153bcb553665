/*
 * Makes the grey, upright copy of an image that is handed to recognition, and maps its positions
 * back. CanShow has to accept an image before one is constructed from it, since the constructor
 * checks nothing itself. The constructor first reads the rows into a grey copy in the image's own
 * orientation, then fills the larger picture with the paper level and draws the turned copy inside
 * the margin. Drawing and mapping back share ToImage, so the two can't drift apart.
 */
#include "UprightPicture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "core/PixelView.h"
#include "pictrix/PackedRow.h"

using namespace OrvandOCR;

namespace ocr_orvand {
namespace {

// Components are cropped to their ink, and Tesseract misses what touches the edge.
constexpr int kMargin = 16;
// Tesseract's coordinates have 16 bits.
constexpr unsigned kMaxSide = INT16_MAX - 2 * kMargin;

// 0 for a layout whose colours are not known.
unsigned BitsPerPixel(OCR_IMAGE_TYPE type) {
    switch (type) {
        case OCR_IMAGE_INDEXED1: return 1;
        case OCR_IMAGE_INDEXED2: return 2;
        case OCR_IMAGE_INDEXED4: return 4;
        case OCR_IMAGE_INDEXED8: return 8;
        case OCR_IMAGE_RGB24:
        case OCR_IMAGE_BGR24: return 24;
        case OCR_IMAGE_BGRA32: return 32;
        default: return 0;
    }
}

// One row as grey levels with dark ink. What is transparent becomes white paper.
void ReadRow(const OCRImageBase& image, int row, bool inverse, std::span<uint8_t> out) {
    const uint8_t* in = image.GetData() + static_cast<size_t>(row) * image.GetByteWidth();
    const unsigned bits = BitsPerPixel(image.GetImageDataType());
    const auto shown = [inverse](unsigned level) { return static_cast<uint8_t>(inverse ? kGrayWhite - level : level); };

    if (bits <= 8) {
        const OCRColor* palette = image.GetPalette();
        const int32_t transparent = image.GetTransparentIndex();
        // Spreads the indexes evenly from black to white when there is no palette: with white at
        // 255, the step is 255 for 1 bit, 85 for 2, 17 for 4 and 1 for 8. A layout of 0 bits would
        // divide by zero here.
        const unsigned rampStep = kGrayWhite / ((1u << bits) - 1);
        for (size_t x = 0; x < out.size(); ++x) {
            const uint8_t index = pictrix::IndexAt(in, x, bits);
            // Transparent pixels skip the inversion, or they would turn into black ink on an
            // inverse image.
            out[x] = index == transparent ? kGrayWhite : shown(palette ? Luma(palette[index]) : index * rampStep);
        }
        return;
    }

    const bool redFirst = image.GetImageDataType() == OCR_IMAGE_RGB24;
    for (uint8_t& level : out) {
        level = shown(Luma(redFirst ? Rgb(in[0], in[1], in[2]) : Rgb(in[2], in[1], in[0])));
        // Blends over white after any inversion: level 55 with alpha 51 loses 200 * 51 / 255 = 40
        // of its darkness and becomes 215.
        if (bits == 32) level = static_cast<uint8_t>(kGrayWhite - (kGrayWhite - level) * in[3] / 255);
        in += bits / 8;
    }
}

// The level that the lightest quarter of the pixels reach.
uint8_t PaperLevel(PixelView<const uint8_t> view) {
    std::array<int64_t, 256> histogram{};
    for (int y = 0; y < view.Height(); ++y)
        for (const uint8_t level : view.Row(y)) ++histogram[level];

    uint8_t level = kGrayWhite;
    // Walks down from white until a quarter is counted. With 100 pixels, 10 of them at 255 and 20
    // at 250, it stops at 250, where 30 have been seen.
    for (int64_t lighter = histogram[level]; lighter < view.Area() / 4;) lighter += histogram[--level];
    return level;
}

}  // namespace

bool UprightPicture::CanShow(const OCRImageBase* image) {
    if (!image || !image->GetData()) return false;
    const auto fits = [](unsigned side) { return side > 0 && side <= kMaxSide; };
    const unsigned bits = BitsPerPixel(image->GetImageDataType());
    // The sides are checked before the row length, which keeps width times bits within 32 bits. A
    // row of 10 pixels at 1 bit needs 2 bytes.
    return bits > 0 && fits(image->GetWidth()) && fits(image->GetHeight()) &&
           image->GetByteWidth() >= (image->GetWidth() * bits + 7) / 8;
}

// The turns are taken modulo 4, so -90 degrees gives 3 and 450 gives 1. They are declared before
// the width and height, which swap on odd turns, and those before the pixels, whose size they set;
// the members must keep that order.
UprightPicture::UprightPicture(const OCRImageBase& image, int degrees, bool inverse)
    : m_imageWidth(static_cast<int>(image.GetWidth())),
      m_imageHeight(static_cast<int>(image.GetHeight())),
      m_quarterTurns(static_cast<int>(std::lround(degrees / 90.0) & 3)),
      m_inverse(inverse),
      m_dpi(image.GetDPI()),
      m_width((m_quarterTurns % 2 ? m_imageHeight : m_imageWidth) + 2 * kMargin),
      m_height((m_quarterTurns % 2 ? m_imageWidth : m_imageHeight) + 2 * kMargin),
      m_pixels(static_cast<size_t>(m_width) * m_height) {
    std::vector<uint8_t> levels(static_cast<size_t>(m_imageWidth) * m_imageHeight);
    const PixelView<uint8_t> seen(levels.data(), m_imageWidth, m_imageHeight);
    // The image stores its bottom row first, so the rows are read in reverse.
    for (int y = 0; y < m_imageHeight; ++y) ReadRow(image, m_imageHeight - 1 - y, inverse, seen.Row(y));

    const PixelView<uint8_t> upright(m_pixels.data(), m_width, m_height);
    // A margin in the paper's own shade leaves no false edge around the page.
    upright.Fill(PaperLevel(seen));
    for (int y = kMargin; y < m_height - kMargin; ++y) {
        for (int x = kMargin; x < m_width - kMargin; ++x) {
            const OCRPoint source = ToImage(x, y);
            upright(x, y) = seen(static_cast<int>(source.x), static_cast<int>(source.y));
        }
    }
}

OCRPoint UprightPicture::ToImage(int x, int y) const {
    // Positions in the margin are clamped to the nearest edge pixel, so callers may pass any point
    // of the picture.
    const auto inImage = [this](int imageX, int imageY) {
        return OCRPoint{static_cast<uint32_t>(std::clamp(imageX, 0, m_imageWidth - 1)),
                        static_cast<uint32_t>(std::clamp(imageY, 0, m_imageHeight - 1))};
    };
    x -= kMargin;
    y -= kMargin;
    switch (m_quarterTurns) {
        // The top left corner of the picture shows the bottom left corner of the image.
        case 1: return inImage(y, m_imageHeight - 1 - x);
        case 2: return inImage(m_imageWidth - 1 - x, m_imageHeight - 1 - y);
        case 3: return inImage(m_imageWidth - 1 - y, x);
        default: return inImage(x, y);
    }
}

}  // namespace ocr_orvand
