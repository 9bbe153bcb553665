/*
 * Makes blank images, fills rectangles and answers questions about palette, physical size and
 * colour key. Both rectangle fills go through Clipped, so a caller may name an area that reaches
 * beyond the image, and a fill at the wrong depth changes nothing. CropTo and IsColor rely on the
 * constructor here for new images that carry the source's resolution.
 */
#include "imageplus/CxImagePlus.h"

#include <bit>
#include <cstdlib>

#include "imageplus/ImageRows.h"

using namespace imageplus;

namespace {

DWORD BitsForColors(DWORD colors) {
    switch (colors) {
        case 2: return 1;
        case 4: return 2;
        case 16: return 4;
        case 256: return 8;
        default: return 24;
    }
}

// The corner is tested first because the subtractions are unsigned and would wrap for a corner
// outside the image. With an image 100 wide, x = 90 and width 20 give a width of 10.
Box Clipped(const Box& box, const CxImage& image) {
    if (box.x >= image.GetWidth() || box.y >= image.GetHeight()) return {};
    return {box.x, box.y, std::min(box.width, image.GetWidth() - box.x),
            std::min(box.height, image.GetHeight() - box.y)};
}

}  // namespace

CxImagePlus::CxImagePlus(const CxImagePlus& source, DWORD colors, DWORD width, DWORD height)
    : CxImage(width != 0 ? width : source.GetWidth(), height != 0 ? height : source.GetHeight(),
              BitsForColors(colors)) {
    CopyResolution(source, *this);
    // 24 names the depth, not a number of colours.
    SetClrImportant(colors == 24 ? 0 : colors);
    SetJpegQuality(kBestJpegQuality);
    if (colors == 2) {
        SetPaletteColor(0, kWhite);
    } else {
        SetGrayPalette();
    }
}

CxImagePlus& CxImagePlus::operator=(const CxImage& source) {
    Copy(source);
    return *this;
}

CxImagePlus::~CxImagePlus() = default;

void CxImagePlus::FillImage(DWORD color) { FillRectangleRGB(0, 0, GetWidth(), GetHeight(), color); }

void CxImagePlus::FillRectangleIndex(DWORD x, DWORD y, DWORD width, DWORD height, uint8_t index) {
    if (GetBpp() != 8) return;
    const Box box = Clipped({x, y, width, height}, *this);
    for (DWORD row = box.y; row < box.y + box.height; ++row) std::fill_n(GetBits(row) + box.x, box.width, index);
}

void CxImagePlus::FillRectangleRGB(DWORD x, DWORD y, DWORD width, DWORD height, DWORD color) {
    const Box box = Clipped({x, y, width, height}, *this);
    if (GetBpp() != 24 || box.height == 0) return;
    const auto first = Row(*this, box.y).subspan(3 * box.x, 3 * box.width);
    // The colour has red in its low byte but a pixel starts with blue, so the shifts run 16, 8, 0:
    // 0x0000FF becomes the bytes 0, 0, 255.
    for (size_t i = 0; i < first.size(); ++i) first[i] = static_cast<uint8_t>(color >> (16 - 8 * (i % 3)));
    for (DWORD row = box.y + 1; row < box.y + box.height; ++row) std::ranges::copy(first, GetBits(row) + 3 * box.x);
}

bool CxImagePlus::IsGrayPalette(bool& linear) const {
    linear = false;
    // When only the first entries of the palette are declared important, the rest aren't looked
    // at.
    const DWORD colors = GetClrImportant() != 0 ? GetClrImportant() : GetNumColors();
    if (colors < 2 || colors > GetNumColors() || !std::has_single_bit(colors)) return false;
    const std::span palette(GetPalette(), colors);
    if (!std::ranges::all_of(palette, IsNeutral)) return false;

    // All entries are neutral by now, so blue stands for every channel. The ends must be exactly 0
    // and 255; in between, entry 100 may hold 99 to 101.
    linear = colors == 256 && palette.front().blue == 0 && palette.back().blue == 255;
    for (int32_t i = 0; linear && i < 256; ++i) linear = std::abs(palette[i].blue - i) <= 1;
    return true;
}

bool CxImagePlus::IsGrayPalette() const {
    bool linear = false;
    return IsGrayPalette(linear);
}

bool CxImagePlus::IsAppropriate() const {
    // Multiplied out to avoid a rounding division: at 200 dpi, 150 pixels just pass, as 600 >=
    // 600.
    return int64_t{GetWidth()} * 4 >= int64_t{GetXDPI()} * 3 && int64_t{GetHeight()} * 4 >= int64_t{GetYDPI()} * 3;
}

DWORD CxImagePlus::GetColorKeyMaskMin(DWORD channel) const {
    if (IsIndexed()) return static_cast<DWORD>(GetTransIndex());
    switch (channel) {
        case 0: return GetTransColor().red;
        case 1: return GetTransColor().green;
        case 2: return GetTransColor().blue;
        default: return 0;
    }
}
