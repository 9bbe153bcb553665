/*
 * Applies one threshold test to plain grey levels directly, and to indexed or transparent input
 * byte by byte, with the palette at hand.
 */
#include "pixels/CGMConvertToMono.h"

#include "pixels/PixelLoops.h"

void CGMConvertToMono::Process() {
    if (!HasInput() || !(m_input->IsGray() || m_input->IsIndexed())) return;
    m_output = NewBitmapLike(L"ConvertToMono", *m_input, 1, NewPixels::Unset);
    if (!m_output) return;

    const bool gray = m_input->IsGray();
    const bool transparent = m_input->IsTransparent();
    if (transparent)
        m_output->SetMonoTransparent();
    else
        m_output->SetMono();

    const auto toMono = [threshold = m_threshold](uint8_t level) {
        // At the default of 144, level 144 turns white and 143 black.
        return level >= threshold ? kMonoWhite : kMonoBlack;
    };
    if (gray && !transparent) {
        TransformPixels(ViewOf(*m_input), ViewOf(*m_output), toMono);
    } else {
        const PaletteTable palette = PaletteTableOf(*m_input);
        pixels::MapBytes(ViewOf(*m_input), ViewOf(*m_output), [&](uint8_t value) {
            // Tested first, or the transparent index would be thresholded like any other value.
            if (transparent && value == m_input->GetTransparentIndex()) return kMonoTransparent;
            // An indexed pixel is judged by the blue of its palette entry alone.
            return toMono(gray ? value : palette[value].blue);
        });
    }
    Succeed();
}
