/*
 * Halves grey pixels by their mean, with a separate path for transparent input.
 */
#include "pixels/CGMShrinkGray.h"

#include "pixels/Halving.h"

using namespace pixels;

void CGMShrinkGray::Halve(const CGMBitmap& source, CGMBitmap& target) const {
    target.SetGray();
    // The bytes are added as int, so even four whites, 1020 in all, do not overflow.
    const auto mean = [](auto... cell) { return AvoidTransparent(static_cast<uint8_t>((cell + ...) / 4)); };
    if (!m_input->IsTransparent()) {
        HalvePixels(ViewOf(source), ViewOf(target), mean);
        return;
    }
    const uint8_t clear = m_input->GetTransparentIndex();
    if (HalveTransparentPixels(ViewOf(source), ViewOf(target), clear, kGrayWhite, mean))
        target.SetTransparentIndex(clear);
}
