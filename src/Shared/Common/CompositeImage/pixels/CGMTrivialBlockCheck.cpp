/*
 * Compares a block's area and longer side with limits taken from its resolution.
 */
#include "pixels/CGMTrivialBlockCheck.h"

#include <algorithm>

void CGMTrivialBlockCheck::Process() {
    if (!m_input) return;
    const double squareInch = static_cast<double>(m_input->GetXDpi()) * m_input->GetYDpi();
    m_tooSmall = squareInch / 256 > static_cast<double>(m_input->GetWidth()) * m_input->GetHeight();
    // Whole-number division: at 300 dpi both sides must be under 9 pixels.
    m_tooNarrow = m_input->GetXDpi() / 32 > std::max(m_input->GetWidth(), m_input->GetHeight());
    Succeed();
}
