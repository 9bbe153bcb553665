/*
 * Makes a one-byte grey raster from a grey, palette or colour one. Process allocates the output
 * with the input's attributes, then picks one conversion by the kind of input and the options. The
 * output starts unset, so the chosen branch has to write every pixel. ConvertColors serves the
 * branches that must look up a palette or heed transparency.
 */
#include "pixels/CGMConvertToGray.h"

#include <algorithm>
#include <new>

#include "pictrix/CxImage.h"
#include "pixels/PixelLoops.h"

using namespace pixels;

namespace {

// Lowers the level of strongly coloured pixels that would otherwise come out light. Levels below
// 129 or above 239 pass unchanged.
uint8_t DarkenSaturated(uint8_t level, tagRGBQUAD color) {
    if (level < 129 || level > 239) return level;

    const double saturation = CxImage::Saturation(color) / 255.0;
    const double lightness = CxImage::Lightness(color) / 255.0;
    // The saturation needed grows as the lightness leaves the middle: at 0.5 the limit of 0.12
    // decides, at 0.8 it takes 3.5 * 0.09 + 0.05 = 0.365.
    if (saturation < 0.12 || 3.5 * (lightness - 0.5) * (lightness - 0.5) + 0.05 > saturation) return level;
    // From 129 up the shifted level is at least 16, so the step is 16: 160 becomes 144. In the
    // same way yellow to green below loses 32.
    if (saturation > 0.95) return static_cast<uint8_t>(level - std::min(level >> 3, 16));

    const double hue = CxImage::Hue(color) / 255.0;
    const bool yellowToGreen = saturation >= 0.5 && hue > 0.1 && hue < 0.4 && lightness > 0.4 && lightness < 0.8;
    return yellowToGreen ? static_cast<uint8_t>(level - std::min(level >> 2, 32)) : level;
}

// Transparent pixels become white, like the colour that usually marks them.
template <class LevelOf>
void ConvertColors(const CGMBitmap& input, PixelView<uint8_t> out, LevelOf levelOf) {
    const bool transparent = input.IsTransparent();
    if (input.GetBpp() == 1) {
        const PaletteTable palette = PaletteTableOf(input);
        MapBytes(ViewOf(input), out, [&](uint8_t index) {
            // The index is compared before the palette is consulted, so the colour stored for the
            // transparent entry has no influence.
            return transparent && index == input.GetTransparentIndex() ? kGrayWhite : levelOf(palette[index]);
        });
    } else if (transparent) {
        MapPixels(ColorViewOf(input), out, [=, clear = input.GetTransparentColor()](tagRGBQUAD color) {
            return SameRgb(color, clear) ? kGrayWhite : levelOf(color);
        });
    } else {
        MapPixels(ColorViewOf(input), out, levelOf);
    }
}

// Like the input, but without the palette and the transparent index, which mean nothing among grey levels.
BitmapPtr NewGrayBitmap(const CGMBitmap& input) {
    BitmapPtr gray = NewBitmap(L"ConvertToGray", input.GetWidth(), input.GetHeight(), input.GetXDpi(), input.GetYDpi(),
                               1, NewPixels::Unset);
    // A failed allocation throws instead of returning null, which is why Process uses the output
    // without a test.
    if (!gray) throw std::bad_alloc();

    gray->SetGray();
    gray->SetGGG(input.IsGGG());
    gray->SetOffset(input.GetDx(), input.GetDy());
    gray->SetDCTCompression(input.UseDCTCompression(), input.GetDCTQuality());
    gray->SetItalicDeskewed(input.IsItalicDeskewed());
    gray->SetInverseComponent(input.IsInverseComponent());
    gray->SetComponentTextAngle(input.GetComponentTextAngle());
    gray->SetComponentTextLanguage(input.GetComponentTextLanguage());
    if (input.IsTransparent())
        gray->SetTransparentIndex(input.IsGray() ? input.GetTransparentIndex() : kGrayTransparent);
    return gray;
}

}  // namespace

void CGMConvertToGray::Process() {
    if (!HasInput()) return;
    m_output = NewGrayBitmap(*m_input);

    const CGMBitmap& input = *m_input;
    const PixelView<uint8_t> out = ViewOf(*m_output);
    // One-byte levels need no colour formula. This case comes first, so `darkenSaturated` has no
    // effect on them.
    if (input.GetBpp() == 1 && (input.IsGray() || !input.IsIndexed())) {
        if (m_options.whiten254)
            TransformPixels(ViewOf(input), out, [](uint8_t level) { return AvoidTransparent(level); });
        else
            out.CopyFrom(ViewOf(input));
    } else if (input.IsGGG()) {
        ConvertColors(input, out, [](tagRGBQUAD color) { return AvoidTransparent(color.red); });
    } else if (m_options.darkenSaturated) {
        // Darkening changes only levels up to 239 and only downwards, so it can't produce a 254
        // after AvoidTransparent.
        ConvertColors(input, out,
                      [](tagRGBQUAD color) { return DarkenSaturated(AvoidTransparent(Luma(color)), color); });
    } else if (input.GetBpp() == 4 && !input.IsTransparent()) {
        TransformPacked(ColorViewOf(input), out, [](uint32_t color) { return AvoidTransparent(PackedLuma(color)); });
    } else {
        ConvertColors(input, out, [](tagRGBQUAD color) { return AvoidTransparent(Luma(color)); });
    }
    Succeed();
}
