/*
 * Halves one-byte pixels whose values are not levels and so cannot be averaged directly. Opaque
 * mono cells are decided by counting whites; the others are averaged as palette colours and
 * matched to the target's palette.
 */
#include "pixels/CGMShrinkIndexed.h"

#include "pixels/Halving.h"
#include "pixels/NearestColor.h"

using namespace pixels;

namespace {

void HalveOpaqueMono(const CGMBitmap& source, CGMBitmap& target) {
    HalvePixels(ViewOf(source), ViewOf(target), [](auto... cell) {
        // Two blacks out of four are enough for black, which helps thin strokes to survive.
        const auto whites = static_cast<uint8_t>(((cell == kMonoWhite) + ...));
        return whites >= 3 ? kMonoWhite : kMonoBlack;
    });
}

// Returns whether the target has transparent pixels.
bool HalveByPalette(const CGMBitmap& source, CGMBitmap& target) {
    PaletteTable colors = PaletteTableOf(source);
    NearestColor nearest(PaletteOf(target));
    const auto nearestToMean = [&](auto... cell) {
        return nearest.Find(Unpacked(PackedMean(Packed(colors[cell])...))).index;
    };
    if (!source.IsTransparent()) {
        HalvePixels(ViewOf(source), ViewOf(target), nearestToMean);
        return false;
    }

    // The palette may have no white to stand in for transparent pixels, so they stand in for themselves and are looked
    // up as white.
    const uint8_t clear = source.GetTransparentIndex();
    // Changes only the local table, so the clear index counts as white in means.
    colors[clear] = kWhite;
    const uint8_t white = NearestColor(PaletteOf(target), clear).Find(kWhite).index;
    return HalveTransparentPixels(ViewOf(source), ViewOf(target), clear, clear, [&](auto... cell) {
        // An opaque cell whose mean lands on the clear index would turn transparent, so it takes
        // the entry found for white.
        const uint8_t index = nearestToMean(cell...);
        return index == clear ? white : index;
    });
}

}  // namespace

void CGMShrinkIndexed::Halve(const CGMBitmap& source, CGMBitmap& target) const {
    // The palette must be set first, as HalveByPalette looks up its colours in the target.
    if (source.IsMono())
        target.SetMono();
    else if (source.IsIndexed())
        target.SetPalette(&source);

    if (source.IsMono() && !source.IsTransparent()) {
        HalveOpaqueMono(source, target);
    } else if (HalveByPalette(source, target)) {
        if (source.IsMono()) target.SetMonoTransparent();
        target.SetTransparentIndex(source.GetTransparentIndex());
    }
}
