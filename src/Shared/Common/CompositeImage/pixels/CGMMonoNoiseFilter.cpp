/*
 * Compares each pixel with its count of black neighbours, row by row, and then calls ProcessLines
 * for what a derived filter adds. The removed pixels are counted anew on each run.
 */
#include "pixels/CGMMonoNoiseFilter.h"

#include <algorithm>
#include <vector>

void CGMMonoNoiseFilter::Process() {
    if (!HasInput()) return;
    if (!m_inPlace) {
        m_output = NewBitmapLike(L"MonoNoiseFilter", *m_input, 1, NewPixels::Unset);
        if (!m_output) return;
    }
    CGMConvolveFilter::Process();
    m_removedCount = 0;
    ProcessPixels();
    ProcessLines();
    Succeed();
}

// Touches only black pixels with no black neighbour and white ones with all eight black.
void CGMMonoNoiseFilter::ProcessPixels() { RemoveAndFill(1, 8, GetWidth()); }

void CGMMonoNoiseFilter::RemoveAndFill(uint8_t keepFrom, uint8_t fillFrom, int columns) {
    constexpr uint8_t kRemove = kMonoWhite - kMonoBlack;
    // The two changes cancel out modulo 256, so a single byte addition removes, fills or, with 0,
    // copies.
    constexpr uint8_t kFill = static_cast<uint8_t>(kMonoBlack - kMonoWhite);

    const PixelView<uint8_t> out = ViewOf(Target());
    // What is to be added to each pixel of a row.
    std::vector<uint8_t> changes(out.Width());
    // Entries from `columns` on are never written and stay 0, which copies those pixels.
    for (int y = 0; y < out.Height(); ++y) {
        FilterRow(y, std::span(changes).first(columns), [=](Neighborhood pixel) {
            const uint8_t neighbors = pixel.CountBlackNeighbors();
            const bool remove = (pixel.Value() == kMonoBlack) & (neighbors < keepFrom);
            const bool fill = (pixel.Value() == kMonoWhite) & (neighbors >= fillFrom);
            return static_cast<uint8_t>(remove * kRemove + fill * kFill);
        });
        m_removedCount += static_cast<uint32_t>(CountBytes(changes, kRemove));
        std::transform(changes.begin(), changes.end(), ReadRow(y), out.Row(y).begin(), std::plus<uint8_t>());
    }
}
