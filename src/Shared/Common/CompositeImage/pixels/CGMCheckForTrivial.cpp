/*
 * Compares the page's size in inches and the ratio of its two resolutions with fixed limits.
 */
#include "pixels/CGMCheckForTrivial.h"

#include "core/Units.h"

namespace {

constexpr double kMinSideInches = 0.75;

bool CanBeEqualized(unsigned xDpi, unsigned yDpi) {
    const double ratio = Percent(xDpi, yDpi);
    const auto within = [ratio](double low, double high) { return ratio >= low && ratio <= high; };
    return within(98.0, 105.0) || ratio == 50.0 || within(190.0, 210.0) ||
           (xDpi >= 200 && yDpi >= 200 && within(93.0, 107.0));
}

}  // namespace

void CGMCheckForTrivial::Process() {
    if (!m_input) return;
    const unsigned xDpi = m_input->GetXDpi();
    const unsigned yDpi = m_input->GetYDpi();
    // At 200 dpi a side needs 0.75 * 200 = 150 pixels, so 149 are too few. Either side alone can
    // make the page trivial.
    m_trivial = kMinSideInches * xDpi > m_input->GetWidth() || kMinSideInches * yDpi > m_input->GetHeight() ||
                !CanBeEqualized(xDpi, yDpi);
    Succeed();
}
