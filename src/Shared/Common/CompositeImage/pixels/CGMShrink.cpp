/*
 * Halves the input step by step, each round reading the previous result, and publishes only the
 * last raster. A raster that gets too small on the way ends the step without output.
 */
#include "pixels/CGMShrink.h"

#include <algorithm>

namespace {

uint8_t AutomaticHalvings(const CGMBitmap& bitmap) {
    const unsigned dpi = std::max(bitmap.GetXDpi(), bitmap.GetYDpi());
    // 600 dpi takes three halvings and 300 takes two, both giving 75.
    return dpi > 305 ? 3 : dpi > 205 ? 2 : 1;
}

}  // namespace

void CGMShrink::Process() {
    if (!HasInput() || m_input->GetBpp() != m_bytesPerPixel) return;
    if (m_halvings == kAutomatic) m_halvings = AutomaticHalvings(*m_input);

    BitmapPtr shrunk;
    m_factor = 1;
    for (int i = 0; i < m_halvings; ++i, m_factor *= 2) {
        const CGMBitmap& source = shrunk ? *shrunk : *m_input;
        if (source.GetWidth() < 2 || source.GetHeight() < 2) return;
        BitmapPtr half = NewBitmap(m_label, source.GetWidth() / 2, source.GetHeight() / 2, source.GetXDpi() / 2,
                                   source.GetYDpi() / 2, m_bytesPerPixel, NewPixels::Unset);
        if (!half) return;
        Halve(source, *half);
        shrunk = std::move(half);
    }

    // Automatic mode sets at least one halving, so `shrunk` holds a raster here.
    m_output = std::move(shrunk);
    m_output->SetOffset(m_input->GetDx() / m_factor, m_input->GetDy() / m_factor);
    m_output->SetGGG(m_input->IsGGG());
    Succeed();
}
