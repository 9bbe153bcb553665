#include "pixels/CGMConvolveFilter.h"

#include <algorithm>
#include <new>

#include "core/CopyIntoFrame.h"

void CGMConvolveFilter::Finish(bool unused) {
    CGMProcess::Finish(unused);
    m_readCopy.reset();
}

void CGMConvolveFilter::Process() {
    m_width = static_cast<int>(m_input->GetWidth());
    m_height = static_cast<int>(m_input->GetHeight());
    m_readCopy = NewBitmap(L"ConvolveFilter", m_input->GetWidth() + 2 * kFrame, m_input->GetHeight() + 2 * kFrame,
                           m_input->GetXDpi(), m_input->GetYDpi(), 1, NewPixels::Unset);
    if (!m_readCopy) throw std::bad_alloc();

    CopyIntoFrame(ViewOf(*m_input), ViewOf(*m_readCopy), kFrame, kMonoWhite);
}

void CGMConvolveFilter::RefreshReadCopy() { CopyPixels(Target(), BoundsOf(Target()), *m_readCopy, kFrame, kFrame); }

PixelView<const uint8_t> CGMConvolveFilter::ReadCopy() const {
    const PixelView<const uint8_t> framed = ViewOf(*m_readCopy);
    return {&framed(kFrame, kFrame), m_width, m_height, framed.Stride()};
}
