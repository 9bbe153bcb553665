/*
 * Counts black pixels to classify the page; a mostly black one has its edges dilated and is then
 * inverted, in that order.
 */
#include "pixels/CGMDetectWhiteOnBlack.h"

#include "core/PixelView.h"
#include "core/Units.h"
#include "pixels/CGMDilateEdges.h"

namespace {

// Most pages are ruled out by their first 55 %.
bool IsMostlyBlack(std::span<const uint8_t> page) {
    const double total = static_cast<double>(page.size());
    const size_t firstPart = static_cast<size_t>(0.55 * total);
    const size_t blackInFirstPart = CountBytes(page.first(firstPart), kMonoBlack);
    // Cannot reject wrongly: with under 15 % of the page black so far, the remaining 45 % could at
    // most bring the total to just under 60 %, which the final test refuses anyway.
    if (Percent(static_cast<double>(blackInFirstPart), total) < 15.0) return false;
    const size_t black = blackInFirstPart + CountBytes(page.subspan(firstPart), kMonoBlack);
    return Percent(static_cast<double>(black), total) > 60.0;
}

}  // namespace

void CGMDetectWhiteOnBlack::Process() {
    if (!HasInput() || !m_input->IsMono() || m_input->IsTransparent()) return;

    m_whiteOnBlack = IsMostlyBlack(ViewOf(*m_input).Pixels());
    if (!m_whiteOnBlack && m_keepDarkOnLight) return Succeed();
    m_output = m_whiteOnBlack ? Run(CGMDilateEdges(m_input)) : CopyBitmap(L"WhiteOnBlack", *m_input);
    if (!m_output) return;
    if (m_whiteOnBlack) m_output->Invert();
    Succeed();
}
