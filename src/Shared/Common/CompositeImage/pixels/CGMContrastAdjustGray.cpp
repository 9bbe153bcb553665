/*
 * Reads the shape of a grey histogram to decide whether a raster is stretched or copied unchanged.
 * Process turns the bins into eight shares, and Tones puts the questions to them on which
 * WantsStretch decides. Stretch then maps each level through StretchLevel and snaps the ends to
 * pure black and white. The histogram must have been run beforehand, as its lowest and highest
 * levels steer both the decision and the mapping.
 */
#include "pixels/CGMContrastAdjustGray.h"

#include <algorithm>
#include <numeric>

#include "pixels/PixelLoops.h"
#include "pixels/StrokeRepair.h"

namespace {

using Shares = CGMContrastAdjustGray::Shares;

constexpr int kMiddleLevel = 127;
constexpr int kBlackLimit = 25;
constexpr int kWhiteLimit = 230;
// A nearly blank page loses more of its light greys: a stretched level of 210 turns white there,
// but stays grey on other pages.
constexpr int kWhiteLimitOfBlankPage = 205;

struct Tones {
    Shares share;
    int lowest;
    int highest;
    bool detectionMode;

    // The shares of the eighths from `first` to `last`.
    int Sum(int first, int last) const { return std::accumulate(share.begin() + first, share.begin() + last + 1, 0); }

    bool IsBlackInkOnWhite() const { return Sum(0, 1) > 2 && share[7] > 60; }
    bool IsNearlyBlank() const { return Sum(0, 6) == 0 && share[7] >= 97; }
    // Well printed text, whose only greys are the edges of its strokes.
    bool IsCrispText(std::array<int, 4> edgeShares) const {
        return Sum(0, 2) >= 5 && share[7] >= 84 && std::equal(edgeShares.begin(), edgeShares.end(), share.begin() + 3);
    }
    bool IsGrayPaper() const { return Sum(0, 3) == 0 && (share[4] > 75 || share[5] > 75) && share[7] < 25; }
    bool IsInkOnDullPaper() const { return Sum(0, 2) >= 2 && share[6] > 80 && share[7] < 2; }
    bool HasWeakInk() const { return Sum(1, 2) > 2 * share[0]; }
    bool HasOnlyFaintInk() const { return share[0] == 0 && share[1] != 0 && Sum(2, 5) == 0 && Sum(6, 7) > 90; }
};

// Each share joins two neighbouring bins and is rounded down, so 0 means less than one percent,
// not necessarily no pixels, and the shares may add up to less than 100. An empty histogram gives
// zeros.
Shares SharesOf(const CGMGrayHistogram::Bins& bins) {
    const uint64_t total = std::accumulate(bins.begin(), bins.end(), uint64_t{0});
    Shares shares{};
    for (size_t i = 0; i < shares.size() && total != 0; ++i)
        shares[i] = static_cast<int>((uint64_t{bins[2 * i]} + bins[2 * i + 1]) * 100 / total);
    return shares;
}

bool WantsStretch(const Tones& tones, bool blackAndWhiteOnly) {
    if (tones.IsBlackInkOnWhite()) {
        // A page of pure black and white is not spared here, because in detection mode Stretch is
        // also what repairs its strokes.
        if (tones.detectionMode && !blackAndWhiteOnly && tones.IsCrispText({1, 1, 1, 1})) return false;
    } else {
        if (tones.IsCrispText({2, 1, 1, 2})) return false;
        if (tones.IsInkOnDullPaper()) return true;
        if (tones.IsNearlyBlank()) return tones.lowest != tones.highest;
    }
    // What no test above has settled is stretched if its levels already reach from the dark
    // quarter to the light one, or if detection meets grey paper.
    return (tones.lowest <= 64 && tones.highest >= 192) || (tones.detectionMode && tones.IsGrayPaper());
}

bool HoldsOnlyBlackAndWhite(PixelView<const uint8_t> page) {
    for (int y = 0; y < page.Height(); ++y)
        if (!pixels::IsBlackAndWhite(page.Row(y))) return false;
    return true;
}

// Stretches the levels on either side of `middle` by themselves. `highest` is the middle of a bin, and so never middle
// + 1.
int StretchLevel(int level, int lowest, int middle, int highest) {
    // With lowest 40, middle 127 and highest 200, level 60 becomes 20 * 127 / 87 = 29 and level
    // 200 becomes 255. Levels outside the measured range land below 0 or above 255, so the caller
    // must apply its limits before narrowing to a byte.
    const int base = middle + 1;
    if (level >= base) return (level - base) * middle / (highest - base) + base;
    // When the middle is the lowest level there is nothing to spread, and the division would be by
    // zero.
    return middle == lowest ? level : (level - lowest) * middle / (middle - lowest);
}

}  // namespace

void CGMContrastAdjustGray::Process() {
    if (!HasInput() || !m_input->IsGray() || !m_histogram) return;
    m_output = NewBitmapLike(L"ContrastAdjustGray", *m_input, 1, NewPixels::Unset);
    if (!m_output) return;

    m_shares = SharesOf(m_histogram->GetBins());
    const Tones tones{m_shares, m_histogram->GetLowestLevel(), m_histogram->GetHighestLevel(), m_detectionMode};
    // The scan over the pixels runs only if the shares already look like black ink on white, and
    // ends at the first row with a grey.
    m_blackAndWhiteOnly = tones.IsBlackInkOnWhite() && HoldsOnlyBlackAndWhite(ViewOf(*m_input));
    m_stretched = WantsStretch(tones, m_blackAndWhiteOnly);
    m_darkened = m_stretched && m_detectionMode && tones.HasWeakInk();
    m_faintText = m_darkened && tones.HasOnlyFaintInk();

    if (m_stretched)
        Stretch(tones.IsNearlyBlank() ? kWhiteLimitOfBlankPage : kWhiteLimit);
    else
        ViewOf(*m_output).CopyFrom(ViewOf(*m_input));
    FinishAdjustment(true);
    m_result = true;
}

void CGMContrastAdjustGray::Stretch(int whiteLimit) {
    const int lowest = m_histogram->GetLowestLevel();
    const int highest = m_histogram->GetHighestLevel();
    // If even the darkest level is above 127, the split moves halfway between the extremes: 140
    // and 220 give 180.
    const int middle = lowest > kMiddleLevel ? (lowest + highest) / 2 : kMiddleLevel;
    const auto stretch = [&](uint8_t level) {
        const int stretched = StretchLevel(level, lowest, middle, highest);
        if (stretched >= whiteLimit) return kGrayWhite;
        if (stretched <= kBlackLimit) return kGrayBlack;
        // Darkening follows the limits, so white stays white while a grey of 90 becomes 60.
        return static_cast<uint8_t>(m_darkened ? 2 * stretched / 3 : stretched);
    };
    if (m_blackAndWhiteOnly) {
        // Two results are enough here, as HoldsOnlyBlackAndWhite has ruled out other levels.
        TransformPixels(ViewOf(*m_input), ViewOf(*m_output),
                        [black = stretch(kGrayBlack), white = stretch(kGrayWhite)](uint8_t level) {
                            return level == kGrayBlack ? black : white;
                        });
    } else {
        pixels::MapBytes(ViewOf(*m_input), ViewOf(*m_output), stretch);
    }
    if (m_detectionMode && !m_darkened && middle == kMiddleLevel)
        pixels::RepairStrokes(ViewOf(*m_output), m_output->GetXDpi());
}
