/*
 * Fills the output row by row from the read copy, which the base's Process has to take before the
 * first FilterRow.
 */
#include "pixels/CGMDilateMono.h"

#include <algorithm>

namespace {

// Indexed by level. No pixel has nine neighbours.
constexpr std::array<uint8_t, 6> kNeighborsToBlacken = {9, 7, 6, 5, 4, 3};

}  // namespace

void CGMDilateMono::Process() {
    if (!HasInput()) return;
    m_output = NewBitmapLike(L"DilateMono", *m_input, 1, NewPixels::Unset);
    if (!m_output) return;
    CGMConvolveFilter::Process();
    m_output->SetMono();

    // Levels above 5 act like level 5.
    const uint8_t needed = kNeighborsToBlacken[std::min<size_t>(m_level, kNeighborsToBlacken.size() - 1)];
    const PixelView<uint8_t> out = ViewOf(*m_output);
    for (int y = 0; y < out.Height(); ++y) {
        FilterRow(y, out.Row(y), [needed](Neighborhood pixel) {
            const bool blacken = (pixel.CountBlackNeighbors() >= needed) & (pixel.Value() == kMonoWhite);
            // Subtracting true turns white into black without a branch, which relies on kMonoBlack
            // being one below kMonoWhite.
            return static_cast<uint8_t>(pixel.Value() - blacken);
        });
    }
    Succeed();
}
