#include "pixels/CGMShrinkColor.h"

#include "pixels/Halving.h"

using namespace pixels;

void CGMShrinkColor::Halve(const CGMBitmap& source, CGMBitmap& target) const {
    if (!m_input->IsTransparent()) {
        HalvePixels(ColorViewOf(source), ColorViewOf(target),
                    [](auto... cell) { return Unpacked(AvoidTransparent(PackedMean(cell...))); });
        return;
    }
    const tagRGBQUAD clear = m_input->GetTransparentColor();
    const auto mean = [](auto... cell) { return Unpacked(PackedMean(cell...)); };
    if (HalveTransparentPixels(ColorViewOf(source), ColorViewOf(target), clear, kWhite, mean))
        target.SetTransparentColor(clear);
}
