#include "pixels/CGMConvolveFilter.h"

#include <algorithm>
#include <new>
#include <utility>

#include "core/CopyIntoFrame.h"

void CGMConvolveFilter::Finish(bool unused) {
    CGMProcess::Finish(unused);
    m_readCopy.reset();
}

void CGMConvolveFilter::Process() {
    m_width = static_cast<int>(m_input->GetWidth());
    m_height = static_cast<int>(m_input->GetHeight());
    const bool whole = m_reading == Reading::Whole;
    m_readCopy = NewBitmap(L"ConvolveFilter", m_input->GetWidth() + 2 * kFrame,
                           (whole ? m_input->GetHeight() : kWindowStep) + 2 * kFrame, m_input->GetXDpi(),
                           m_input->GetYDpi(), 1, NewPixels::Unset);
    if (!m_readCopy) throw std::bad_alloc();

    if (whole) return CopyIntoFrame(ViewOf(*m_input), ViewOf(*m_readCopy), kFrame, kMonoWhite);
    m_windowTop = 0;
    FillWindow(0, kWindowStep + 2 * kFrame);
}

// Copies the input's rows into rows `from` up to `to` of the window, framed, and white beyond the input's ends. The
// input's rows below the window's are read before the pass writes them, for it writes only the row that it is at.
void CGMConvolveFilter::FillWindow(int from, int to) const {
    const PixelView<const uint8_t> input = ViewOf(std::as_const(*m_input));
    const PixelView<uint8_t> window = ViewOf(*m_readCopy);
    for (int row = from; row < to; ++row) {
        const int y = m_windowTop - kFrame + row;
        const std::span<uint8_t> framed = window.Row(row);
        if (!input.Contains(0, y)) {
            std::ranges::fill(framed, kMonoWhite);
            continue;
        }
        std::ranges::fill(framed.first(kFrame), kMonoWhite);
        std::ranges::copy(input.Row(y), framed.begin() + kFrame);
        std::ranges::fill(framed.subspan(kFrame + m_width), kMonoWhite);
    }
}

const uint8_t* CGMConvolveFilter::ReadRow(int y) const {
    const PixelView<uint8_t> window = ViewOf(*m_readCopy);
    if (m_reading == Reading::Whole) return &window(kFrame, y + kFrame);
    while (y >= m_windowTop + kWindowStep) {
        // The frame's rows on either side of the next step are kept: the ones above may have been written since.
        const int kept = 2 * kFrame;
        std::copy_n(&window(0, kWindowStep), kept * window.Stride(), &window(0, 0));
        m_windowTop += kWindowStep;
        FillWindow(kept, kWindowStep + kept);
    }
    return &window(kFrame, y - m_windowTop + kFrame);
}

void CGMConvolveFilter::RefreshReadCopy() { CopyPixels(Target(), BoundsOf(Target()), *m_readCopy, kFrame, kFrame); }

PixelView<const uint8_t> CGMConvolveFilter::ReadCopy() const {
    const PixelView<const uint8_t> framed = ViewOf(*m_readCopy);
    return {&framed(kFrame, kFrame), m_width, m_height, framed.Stride()};
}
