/*
 * Turns the host's image into a page raster, with one byte a pixel for grey palettes and four for
 * everything else. ImportPage picks the reader: indexed images go through a table of finished
 * pixel values, others are read row by row, after halving if need be. New rasters start with unset
 * pixels, so a reader has to fill the whole raster before alpha is blended, as the blending reads
 * what is already there. IsBilevel stands apart and looks only at the palette.
 */
#include "page/PageImport.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <vector>

#include "core/PixelView.h"
#include "pictrix/CxImage.h"
#include "pixels/PixelLoops.h"
#include "platform/Opal.h"
#include "tracing/CTracer.h"

namespace page {
namespace {

constexpr uint8_t kOpaque = 255;

// A resolution of 0 or less becomes 1; a negative one would otherwise turn into a huge unsigned
// number.
unsigned XDpiOf(const CxImage& image) { return std::max(image.GetXDPI(), 1); }
unsigned YDpiOf(const CxImage& image) { return std::max(image.GetYDPI(), 1); }

BitmapPtr NewPage(const wchar_t* name, const CxImage& image, uint8_t bytesPerPixel) {
    return NewBitmap(name, image.GetWidth(), image.GetHeight(), XDpiOf(image), YDpiOf(image), bytesPerPixel,
                     NewPixels::Unset);
}

// Level 100 at alpha 128 gives 50.2 + 127 = 177, the fraction being cut off; alpha 0 gives 255.
uint8_t OverWhite(uint8_t level, uint8_t alpha) {
    return static_cast<uint8_t>(level * alpha / 255.0 + (1 - alpha / 255.0) * 255);
}

tagRGBQUAD OverWhite(tagRGBQUAD color, uint8_t alpha) {
    return {OverWhite(color.blue, alpha), OverWhite(color.green, alpha), OverWhite(color.red, alpha), color.reserved};
}

template <class Pixel>
void ApplyAlpha(const CxImage& image, PixelView<Pixel> view) {
    if (!image.AlphaIsValid()) return;
    // One pointer runs through the whole raster without regard to rows, so the alpha must have one
    // byte a pixel in the order of the view.
    const uint8_t* alpha = image.AlphaGetPointer();
    for (Pixel& pixel : view.Pixels()) {
        if (*alpha != kOpaque) pixel = OverWhite(pixel, *alpha);
        ++alpha;
    }
}

template <class Pixel>
void ReadIndexed(const CxImage& image, std::array<Pixel, 256> pixelOf, Pixel white, PixelView<Pixel> view) {
    // This changes the method's own copy of the table, and does so before the runs are built from
    // it, so that they too hold white for the transparent index.
    if (image.GetTransIndex() != -1) pixelOf[static_cast<uint8_t>(image.GetTransIndex())] = white;

    // Every byte of the image stands for a fixed run of pixels.
    const int bits = static_cast<int>(image.GetBpp());
    const int perByte = 8 / bits;
    std::vector<std::array<Pixel, 8>> runOf(256);
    // The leftmost pixel sits in the highest bits. With 4 bits a pixel, byte 0x2F gives index 2
    // and then 15.
    for (int byte = 0; byte < 256; ++byte)
        for (int i = 0; i < perByte; ++i) runOf[byte][i] = pixelOf[(byte >> (8 - bits * (i + 1))) & ((1 << bits) - 1)];

    for (int y = 0; y < view.Height(); ++y) {
        const uint8_t* in = image.GetBits(y);
        const std::span<Pixel> out = view.Row(y);
        if (perByte == 1) {
            std::transform(in, in + out.size(), out.begin(), [&](uint8_t index) { return pixelOf[index]; });
            continue;
        }
        // Whole runs of eight are quicker to copy; the next one overwrites what was too much.
        int x = 0;
        // With 4 bits and a width of 10, this copies eight pixels at x = 0 and at 2 and stops at
        // 4, where eight more would leave the row. The loop below writes the last six, two at a
        // time.
        for (; x + 8 <= view.Width(); x += perByte) std::ranges::copy(runOf[*in++], &out[x]);
        for (; x < view.Width(); x += perByte)
            std::copy_n(runOf[*in++].begin(), std::min(perByte, view.Width() - x), &out[x]);
    }
    ApplyAlpha(image, view);
}

std::span<const tagRGBQUAD> PaletteOf(const CxImage& image) { return {image.GetPalette(), image.GetNumColors()}; }

// The bytes of a grey image are the page's pixels as they stand.
bool HoldsPlainLevels(const CxImage& image) {
    // With a first entry other than black, as in a palette that starts with white, the bytes have
    // to go through the table.
    return image.GetBpp() == 8 && image.GetPalette()[0].blue == kGrayBlack && !image.IsTransparent() &&
           !image.AlphaIsValid();
}

BitmapPtr ImportGray(const CxImage& image) {
    BitmapPtr raster = NewPage(L"Original_Gray_Indexed", image, 1);
    if (!raster) return nullptr;
    raster->SetGray();
    const PixelView<uint8_t> view = ViewOf(*raster);
    if (HoldsPlainLevels(image)) {
        for (int y = 0; y < view.Height(); ++y) std::copy_n(image.GetBits(y), view.Width(), view.Row(y).begin());
        return raster;
    }
    // Indices beyond the palette's end find a zero here, which is black.
    std::array<uint8_t, 256> levelOf{};
    std::ranges::transform(PaletteOf(image), levelOf.begin(), &tagRGBQUAD::blue);
    ReadIndexed(image, levelOf, kGrayWhite, view);
    return raster;
}

BitmapPtr ImportPalette(const CxImage& image) {
    BitmapPtr raster = NewPage(L"Original_Indexed_Made_Flat", image, 4);
    if (!raster) return nullptr;
    raster->SetGGG(std::ranges::all_of(PaletteOf(image), IsNeutral));
    PaletteTable colorOf{};
    std::ranges::copy(PaletteOf(image), colorOf.begin());
    ReadIndexed(image, colorOf, kWhite, ColorViewOf(*raster));
    return raster;
}

// Four bytes are quicker to read than three, but those of the last pixel may end beyond the image.
void ReadRgbRow(const uint8_t* in, std::span<tagRGBQUAD> row) {
    // A row of 100 pixels has 300 bytes and its last pixel starts at 297, so four bytes read there
    // would end at 301. The row must not be empty, or size() - 1 would wrap.
    for (tagRGBQUAD& pixel : row.first(row.size() - 1)) {
        uint32_t color;
        std::memcpy(&color, in, sizeof color);
        // The fourth byte read belongs to the next pixel; the mask drops it.
        pixels::Store(&pixel, color & pixels::kRgbBits);
        in += 3;
    }
    row.back() = {in[0], in[1], in[2], 0};
}

BitmapPtr ImportRgb(const CxImage& image) {
    BitmapPtr raster = NewPage(L"Original_RGB", image, 4);
    if (!raster) return nullptr;
    const PixelView<tagRGBQUAD> view = ColorViewOf(*raster);
    for (int y = 0; y < view.Height(); ++y) ReadRgbRow(image.GetBits(y), view.Row(y));
    ApplyAlpha(image, view);
    return raster;
}

// Says so in the log when it is.
bool IsTooLargeForMemory(const CxImage& image) {
    // Counted at four bytes a pixel, and in double so that the product cannot overflow. 8000 x
    // 7000 gives 213.6 MB and goes on to the memory check; 8000 x 6000 gives 183.1 and does not.
    const double sizeMb = static_cast<double>(image.GetWidth()) * image.GetHeight() * 4 / (1024 * 1024);
    // Pages below 300 dpi in either direction are not halved, so halving leaves at least 150.
    if (image.GetXDPI() < 300 || image.GetYDPI() < 300 || sizeMb <= 192.0) return false;

    const double workingSetMb = opal_Memory_WorkingSet();
    const double peakMb = opal_Memory_PeakWorkingSet();
    const double physicalMb = opal_Memory_PhysicalAvailable();
    double virtualGb = 0;
    const bool largeAddressAware = opal_IsOSx64RunningLargeAddressAware32BitProcess(&virtualGb) != 0;
    const double availableMb = largeAddressAware ? virtualGb * 1024.0 : physicalMb;
    // Both margins must hold: 6000 MB available with a working set of 4500 leaves 1500, so that
    // page is halved.
    if (availableMb > 5000.0 && availableMb - workingSetMb > 2048.0) return false;

    constexpr int kProcessBits = 64;
    Trace(largeAddressAware
              ? L"OrvandCGMImage::OrvandCGMImage() - Downsampled: Original=%0.1lfMB (%lddpi) WorkingSet=%0.1lfMB "
                L"PeakWorkingSet=%0.1lfMB PhysicalAvailable=%0.1lfMB  (Process in %ld bit /LargeAddressAware mode, "
                L"VirtualGB=%0.1lfGB)"
              : L"OrvandCGMImage::OrvandCGMImage() - Downsampled: Original=%0.1lfMB (%lddpi) WorkingSet=%0.1lfMB "
                L"PeakWorkingSet=%0.1lfMB PhysicalAvailable=%0.1lfMB (Process in %ld bit mode)",
          sizeMb, image.GetXDPI(), workingSetMb, peakMb, physicalMb, kProcessBits, virtualGb);
    return true;
}

BitmapPtr ImportHalvedRgb(CxImage& image) {
    CxImage half;
    // When resampling fails there is no page at all; the full size is not tried instead.
    if (!image.Resample(image.GetWidth() / 2, image.GetHeight() / 2, CxImage::kResampleAverage, &half)) return nullptr;
    // The resolution shrinks with the pixels, so that the page keeps its size in inches.
    half.SetXDPI(image.GetXDPI() / 2);
    half.SetYDPI(image.GetYDPI() / 2);
    return ImportRgb(half);
}

}  // namespace

BitmapPtr ImportPage(CxImage& image) {
    if (!image.IsValid()) return nullptr;
    if (image.IsIndexed()) return image.IsGrayScale() ? ImportGray(image) : ImportPalette(image);
    return IsTooLargeForMemory(image) ? ImportHalvedRgb(image) : ImportRgb(image);
}

bool IsBilevel(const CxImage& image) {
    if (image.GetNumColors() != 2 || !image.IsGrayScale()) return false;
    // The palette may hold the two colours in either order.
    const auto [darker, lighter] = std::minmax(image.GetPalette()[0].blue, image.GetPalette()[1].blue);
    return darker == kGrayBlack && lighter == kGrayWhite;
}

}  // namespace page
