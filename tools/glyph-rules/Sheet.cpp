/*
 * Makes synthetic scans from a drawn sheet of ink levels. Both scanners take the sheet by value,
 * roughen its ink, blur it and then add the noise of the sensor; one cuts the result to black and
 * white at a threshold, the other mixes it with blotched paper into grey. AnglesMono turns such a
 * grey scan into black and white with the page code's own steps.
 */
#include "Sheet.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <numeric>

#include "page/PageState.h"
#include "page/WorkingMono.h"

namespace rules {

// Adds smooth hills and hollows of about the given size.
void AddRelief(PixelView<float> ink, double cellPx, double strength, Random& random) {
    // The two extra knots close the last cell: at a width of 100 and cells of 40 there are 4, and
    // pixel 99 lies between knots 2 and 3.
    const int knotsAcross = static_cast<int>(ink.Width() / cellPx) + 2;
    const int knotsDown = static_cast<int>(ink.Height() / cellPx) + 2;
    std::vector<float> memory(static_cast<size_t>(knotsAcross) * knotsDown);
    std::ranges::generate(memory, [&] { return static_cast<float>(strength) * random.Bell(); });
    const PixelView<float> knots(memory.data(), knotsAcross, knotsDown);

    // The weight t * t * (3 - 2 * t) is flat at both ends, so no creases show where cells meet. At
    // t = 0.25 it is about 0.16.
    const auto mix = [](double from, double to, double t) { return from + (to - from) * t * t * (3 - 2 * t); };
    for (int y = 0; y < ink.Height(); ++y) {
        const int row = static_cast<int>(y / cellPx);
        for (int x = 0; x < ink.Width(); ++x) {
            const int column = static_cast<int>(x / cellPx);
            const auto along = [&](int r) { return mix(knots(column, r), knots(column + 1, r), x / cellPx - column); };
            ink(x, y) += static_cast<float>(mix(along(row), along(row + 1), y / cellPx - row));
        }
    }
}

void Sheet::Blur(double deviation) {
    if (deviation <= 0) return;
    // A deviation of 0.7 gives a reach of 2 and thus five weights.
    const int reach = static_cast<int>(std::ceil(2.5 * deviation));
    std::vector<float> kernel;
    for (int i = -reach; i <= reach; ++i)
        kernel.push_back(static_cast<float>(std::exp(-0.5 * i * i / (deviation * deviation))));
    const float total = std::accumulate(kernel.begin(), kernel.end(), 0.0f);

    // The ends of neighbouring rows bleed into each other, which margins make harmless.
    const ptrdiff_t size = std::ssize(m_ink);
    // A Gaussian blur can be split into a pass along the rows and one across them, which costs far
    // less than a square kernel.
    for (const ptrdiff_t step : {1, m_width}) {
        // Each pass needs its own output, since it still reads the old levels of pixels it has
        // passed.
        std::vector<float> blurred(m_ink.size());
        for (int i = -reach; i <= reach; ++i) {
            const ptrdiff_t shift = i * step;
            const float weight = kernel[i + reach] / total;
            // Keeps at + shift inside the sheet: of 100 pixels, a shift of 3 covers 0 to 96 and
            // one of -3 covers 3 to 99. What lies outside counts as paper.
            const ptrdiff_t end = std::min(size, size - shift);
            for (ptrdiff_t at = std::max<ptrdiff_t>(0, -shift); at < end; ++at)
                blurred[at] += weight * m_ink[at + shift];
        }
        m_ink.swap(blurred);
    }
}

BitmapPtr Scanner::Scan(Sheet sheet, Random& random) const {
    // Must precede the blur, which spreads the uneven ink into the edges. The noise comes after it
    // and stays sharp.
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

BitmapPtr AnglesMono(CGMBitmap& scan) {
    const page::ContrastedGray gray = page::CreateWorkingGray(scan);
    if (!gray.raster) return nullptr;
    // The threshold depends on whether the grey was levelled, so both must come from the same
    // result.
    const uint8_t threshold = page::AnglesThreshold(page::PageState::kDefaultThreshold, gray.levelled);
    return std::move(page::Binarize(*gray.raster, {threshold, 0}).raster);
}

AgedPaper AgedPaper::OfOldPrint(Random& random, double leastBlurPx) {
    // Paper is at most 0.3 and ink at least 0.7, which leaves a gap of 0.4 or more before blotches
    // and grain.
    return {.tone = random.Between(0.05, 0.3),
            .blotches = random.Between(0.005, 0.04),
            .inkTone = random.Between(0.7, 0.95),
            .inkGrain = random.Between(0.1, 0.3),
            .grain = random.Between(0.005, 0.03),
            .blurPx = random.Between(leastBlurPx, 1.0)};
}

BitmapPtr AgedPaper::Scan(Sheet sheet, Random& random) const {
    for (float& level : sheet.Ink().Pixels()) {
        if (level > 0) level *= 1 + static_cast<float>(inkGrain) * random.Bell();
    }
    sheet.Blur(blurPx);

    const PixelView<float> ink = sheet.Ink();
    std::vector<float> memory(ink.Pixels().size(), 0.0f);
    const PixelView<float> paper(memory.data(), ink.Width(), ink.Height());
    // Broad stains of half an inch to one and a half, then finer mottling at half the strength. At
    // 300 dpi the cells are 150 to 450 and 15 to 45 pixels wide.
    AddRelief(paper, sheet.Dpi() * random.Between(0.5, 1.5), blotches, random);
    AddRelief(paper, sheet.Dpi() * random.Between(0.05, 0.15), blotches / 2, random);

    BitmapPtr gray = NewBitmap(L"Scan", ink.Width(), ink.Height(), sheet.Dpi(), sheet.Dpi(), 1, NewPixels::Unset);
    if (!gray) throw std::bad_alloc();
    gray->SetGray();
    const PixelView<uint8_t> out = ViewOf(*gray);
    for (int y = 0; y < ink.Height(); ++y) {
        for (int x = 0; x < ink.Width(); ++x) {
            const double background = std::clamp(tone + paper(x, y), 0.0, 1.0);
            // Uneven ink can exceed 1, which would carry the mix beyond the ink's tone.
            const double cover = std::clamp(static_cast<double>(ink(x, y)), 0.0, 1.0);
            // Half cover on paper of 0.25 with ink of 0.85 gives 0.55 without grain, which is
            // stored as 115.
            const double darkness = background + cover * (inkTone - background) + grain * random.Bell();
            out(x, y) = static_cast<uint8_t>(std::lround(255 * (1 - std::clamp(darkness, 0.0, 1.0))));
        }
    }
    return gray;
}

}  // namespace rules
