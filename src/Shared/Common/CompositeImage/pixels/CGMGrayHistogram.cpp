/*
 * Counts a cropped page into bins and reads the darkest and lightest filled bins from them. Each
 * pass of the loop in Process counts afresh over a wider area, so the results are those of the
 * last pass and not a sum.
 */
#include "pixels/CGMGrayHistogram.h"

#include <algorithm>

#include "pixels/PixelLoops.h"

namespace {

struct Range {
    int first;
    int last;
};

// A side too short for its margins is measured nearly whole.
Range InsideMargin(int length, int margin) {
    // Both ends are inclusive. With a margin of 75, a side of 300 gives 75 to 224, while one of
    // 200 is not above 225 and gives 0 to 198.
    return length > int64_t{3} * margin ? Range{margin, length - margin - 1} : Range{0, length - 2};
}

CGMGrayHistogram::Bins CountBins(PixelView<const uint8_t> area) {
    const pixels::LevelCounts counts = pixels::CountLevels(area);
    CGMGrayHistogram::Bins bins{};
    for (size_t level = 0; level < counts.size(); ++level)
        bins[level / CGMGrayHistogram::kLevelsPerBin] += counts[level];
    return bins;
}

uint8_t MiddleOfBin(ptrdiff_t bin) {
    return static_cast<uint8_t>(bin * CGMGrayHistogram::kLevelsPerBin + CGMGrayHistogram::kLevelsPerBin / 2);
}

}  // namespace

void CGMGrayHistogram::Process() {
    if (!HasInput() || !m_input->IsGray()) return;

    const PixelView<const uint8_t> page = ViewOf(*m_input);
    const unsigned marginsPerInch = m_fineMargins ? 16 : 4;
    int marginX = static_cast<int>(m_input->GetXDpi() / marginsPerInch);
    int marginY = static_cast<int>(m_input->GetYDpi() / marginsPerInch);
    for (;; marginX /= 2, marginY /= 2) {
        const Range columns = InsideMargin(page.Width(), marginX);
        const Range rows = InsideMargin(page.Height(), marginY);
        const PixelView<const uint8_t> area = page.Crop({columns.first, rows.first, columns.last, rows.last});
        // Past this check at least one bin is filled, so both searches below find one.
        if (area.IsEmpty()) return;

        m_bins = CountBins(area);
        const auto filled = [](uint32_t count) { return count != 0; };
        m_lowestLevel = MiddleOfBin(std::ranges::find_if(m_bins, filled) - m_bins.begin());
        m_highestLevel = MiddleOfBin(m_bins.rend() - std::find_if(m_bins.rbegin(), m_bins.rend(), filled) - 1);
        // Tones are compared by bin, so levels 240 and 255 count as one. Halving ends at the
        // latest when either margin reaches 0.
        if (m_lowestLevel != m_highestLevel || marginX == 0 || marginY == 0) break;
    }
    Succeed();
}
