/*
 * Copies the input into a wider raster and fills the added columns with white.
 */
#include "pixels/CGMAddWhitePadding.h"

#include "core/PixelView.h"
#include "pixels/ResizedBitmap.h"

void CGMAddWhitePadding::Process() {
    if (!HasInput()) return;
    m_output = pixels::NewResizedBitmap(L"AddWhitePadding", *m_input, m_input->GetWidth() + m_paddingPixels,
                                        m_input->GetHeight());
    if (!m_output) return;

    bool notFound = false;
    const uint8_t white = m_input->IsIndexed() ? m_input->GetWhiteIndex(notFound) : kGrayWhite;
    CGMExtents padding = BoundsOf(*m_output);
    // Only the strip to the right of the input is filled, since CopyPixels writes the rest;
    // together they cover the whole output.
    padding.left = static_cast<int32_t>(m_input->GetWidth());
    FillBytes(*m_output, padding, white);
    CopyPixels(*m_input, BoundsOf(*m_input), *m_output, 0, 0);
    Succeed();
}
