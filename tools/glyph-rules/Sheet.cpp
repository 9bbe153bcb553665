#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

namespace rules {

void Sheet::Blur(double deviation) {
    if (deviation <= 0) return;
    const int reach = static_cast<int>(std::ceil(2.5 * deviation));
    std::vector<float> kernel;
    for (int i = -reach; i <= reach; ++i)
        kernel.push_back(static_cast<float>(std::exp(-0.5 * i * i / (deviation * deviation))));
    const float total = std::accumulate(kernel.begin(), kernel.end(), 0.0f);

    // The ends of neighbouring rows bleed into each other, which margins make harmless.
    const ptrdiff_t size = std::ssize(m_ink);
    for (const ptrdiff_t step : {1, m_width}) {
        std::vector<float> blurred(m_ink.size());
        for (int i = -reach; i <= reach; ++i) {
            const ptrdiff_t shift = i * step;
            const float weight = kernel[i + reach] / total;
            const ptrdiff_t end = std::min(size, size - shift);
            for (ptrdiff_t at = std::max<ptrdiff_t>(0, -shift); at < end; ++at)
                blurred[at] += weight * m_ink[at + shift];
        }
        m_ink.swap(blurred);
    }
}

BitmapPtr Scanner::Scan(Sheet sheet, Random& random) const {
    for (float& ink : sheet.Ink().Pixels()) {
        if (ink > 0) ink *= 1 + static_cast<float>(grain) * random.Bell();
    }
    sheet.Blur(blurPx);

    const PixelView<float> ink = sheet.Ink();
    BitmapPtr mono = NewBitmap(L"Scan", ink.Width(), ink.Height(), sheet.Dpi(), sheet.Dpi(), 1, NewPixels::Unset);
    if (!mono) throw std::bad_alloc();
    mono->SetMono();
    TransformPixels(ink, ViewOf(*mono),
                    [&](float level) { return level + noise * random.Bell() > threshold ? kMonoBlack : kMonoWhite; });
    return mono;
}

}  // namespace rules
