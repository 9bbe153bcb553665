/*
 * Halves four-byte pixels by the mean of each channel, with a separate path for transparent input.
 */
#include "pixels/CGMShrinkColor.h"

#include "pixels/Halving.h"

using namespace pixels;

void CGMShrinkColor::Halve(const CGMBitmap& source, CGMBitmap& target) const {
    if (!m_input->IsTransparent()) {
        HalvePixels(ColorViewOf(source), ColorViewOf(target),
                    [](auto... cell) { return AvoidTransparent(PackedMean(cell...)); });
        return;
    }
    // Taken from the first input, since a halving that left no transparent cell does not mark its
    // result.
    const tagRGBQUAD clear = m_input->GetTransparentColor();
    if (HalveTransparentPixels(ColorViewOf(source), ColorViewOf(target), Packed(clear), kPackedWhite, PackedMean))
        target.SetTransparentColor(clear);
}
