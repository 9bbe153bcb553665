/*
 * Counts the levels of a raster once, then merges them step by step and stores a level table, a
 * palette, an error and a dominant share for each depth. Every depth goes on from the merges of
 * the deeper one before it, while its error is measured against the original counts. The one-bit
 * depth is then turned into black and white, or marked unusable for a transparent raster.
 * ApplyReduction only looks up what a successful Process has stored.
 */
#include "pixels/CGMGrayReduction256to16.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

#include "core/Units.h"
#include "pixels/PixelLoops.h"

using namespace pixels;

namespace {

using LevelTable = std::array<uint8_t, 256>;

// Errors are measured against the pixels below this level, so that blank paper does not water them down.
constexpr int kDarkLimit = 224;
// The error of one bit for a transparent raster, which has only one level left for everything that shows.
constexpr double kUnusableError = 1024.0;

// The levels that remain while the closest are merged, and which of them each level has gone to.
class LevelMerger {
public:
    LevelMerger(const LevelCounts& histogram, bool transparent) : m_counts(histogram), m_transparent(transparent) {
        for (int level = 0; level < 256; ++level)
            if (histogram[level] != 0 && !IsReserved(level)) m_mergeable.push_back(static_cast<uint8_t>(level));
        for (int level = 0; level < 256; ++level) {
            // A level without pixels goes to the nearest one that has some. If all pixels are
            // transparent there is no such level, and each stays itself.
            const bool stays = histogram[level] != 0 || m_mergeable.empty();
            m_levelOf[level] = stays ? static_cast<uint8_t>(level) : NearestMergeable(level);
        }
    }

    // The transparent level takes a slot without being in the mergeable list, so 16 levels leave
    // 15 for the others. With at least two levels asked for, a merge always finds a pair.
    void MergeDownTo(size_t levels) {
        while (m_mergeable.size() + m_transparent > levels) MergeClosestPair();
    }

    const LevelTable& Table() const { return m_levelOf; }

    std::vector<uint8_t> Remaining() const {
        std::vector<uint8_t> levels = m_mergeable;
        if (m_transparent) levels.insert(std::ranges::lower_bound(levels, kGrayTransparent), kGrayTransparent);
        return levels;
    }

    double DominantShare() const {
        return Percent(std::ranges::max(m_counts), std::accumulate(m_counts.begin(), m_counts.end(), 0.0));
    }

private:
    bool IsReserved(int level) const { return m_transparent && level == kGrayTransparent; }

    uint8_t NearestMergeable(int level) const {
        const auto above = std::ranges::lower_bound(m_mergeable, level);
        if (above == m_mergeable.begin()) return *above;
        // A tie goes to the darker neighbour: between 10 and 20, level 15 becomes 10.
        return above == m_mergeable.end() || level - above[-1] <= *above - level ? above[-1] : *above;
    }

    // The survivor is the level with more pixels, not an average, and the darker one on a tie.
    // Levels 10, 12 and 20 with 5, 9 and 1 pixels become 12 and 20 with 14 and 1.
    void MergeClosestPair() {
        auto pair = m_mergeable.begin();
        for (auto other = pair + 1; other + 1 != m_mergeable.end(); ++other)
            if (other[1] - other[0] < pair[1] - pair[0]) pair = other;

        const bool darkerSurvives = m_counts[pair[0]] >= m_counts[pair[1]];
        const uint8_t survivor = pair[darkerSurvives ? 0 : 1];
        const uint8_t merged = pair[darkerSurvives ? 1 : 0];
        m_counts[survivor] += std::exchange(m_counts[merged], 0);
        // Levels that had gone to the merged one earlier must move on with it, so the whole table
        // is searched.
        for (uint8_t& level : m_levelOf) level = level == merged ? survivor : level;
        m_mergeable.erase(darkerSurvives ? pair + 1 : pair);
    }

    LevelCounts m_counts;
    bool m_transparent;
    std::vector<uint8_t> m_mergeable;  // ascending
    LevelTable m_levelOf;
};

double ErrorOf(const LevelTable& levelOf, const LevelCounts& histogram, int bits) {
    double sum = 0;
    for (int level = 0; level < 256; ++level) {
        const int squared = (level - levelOf[level]) * (level - levelOf[level]);
        // A shift of one or two levels costs nothing; a shift of three counts as 9 for each pixel.
        if (squared > 4) sum += static_cast<double>(squared) * histogram[level];
    }
    const double darkPixels = std::accumulate(histogram.begin(), histogram.begin() + kDarkLimit, 0.0);
    // The weight falls with the depth, from 0.5 at 4 bits to 0.0625 at 1 bit.
    return std::sqrt(Ratio(sum, darkPixels) * ((1 << bits) / 32.0));
}

// Spare slots go to white and black first; the levels are then spread over all slots, with ramps between them.
std::vector<tagRGBQUAD> PaletteFor(std::vector<uint8_t> levels, size_t size) {
    if (levels.size() < size && levels.back() != kGrayWhite) levels.push_back(kGrayWhite);
    if (levels.size() < size && levels.front() != kGrayBlack) levels.insert(levels.begin(), kGrayBlack);

    // At least two levels are present here, as a lone one has been joined by white or black.
    // Levels 0 and 255 in four slots have a spacing of 3 and give 0, 85, 170 and 255. Each level
    // starts its own ramp, so its exact value is in the palette for IndexOf to find.
    const float spacing = static_cast<float>(size - 1) / static_cast<float>(levels.size() - 1);
    const auto slotOf = [spacing](size_t m) { return Round(static_cast<float>(m) * spacing); };
    std::vector<tagRGBQUAD> palette;
    for (size_t m = 0; m + 1 < levels.size(); ++m) {
        const int slots = slotOf(m + 1) - slotOf(m);
        for (int s = 0; s < slots; ++s)
            palette.push_back(GrayColor(static_cast<uint8_t>(levels[m] + s * (levels[m + 1] - levels[m]) / slots)));
    }
    palette.push_back(GrayColor(levels.back()));
    return palette;
}

uint8_t IndexOf(uint8_t level, const std::vector<tagRGBQUAD>& palette) {
    const auto entry = std::ranges::find(palette, level, &tagRGBQUAD::blue);
    return entry == palette.end() ? 0 : static_cast<uint8_t>(entry - palette.begin());
}

}  // namespace

void CGMGrayReduction256to16::Process() {
    if (!HasInput() || !m_input->IsGray() || ViewOf(*m_input).IsEmpty()) return;
    if (m_makeCopy) {
        m_output = CopyBitmap(L"GrayReduction256to16", *m_input);
        if (!m_output) return;
    }

    const LevelCounts histogram = CountLevels(ViewOf(*m_input));
    m_transparentMode = m_input->IsTransparent() && histogram[kGrayTransparent] != 0;
    LevelMerger merger(histogram, m_transparentMode);
    // The merger cannot undo a merge, so the depths must run from 4 bits down, each copying the
    // table before the next merges further.
    for (int bits = kMaxBits; bits >= 1; --bits) {
        const size_t levels = size_t{1} << bits;
        merger.MergeDownTo(levels);
        m_depths[bits - 1] = {.levelOf = merger.Table(),
                              .palette = PaletteFor(merger.Remaining(), levels),
                              .error = ErrorOf(merger.Table(), histogram, bits),
                              .dominantShare = merger.DominantShare()};
    }
    FinishOneBitDepth();
    Succeed();
}

// Runs after the errors are stored, so an opaque raster keeps the error of its two grey levels,
// not that of black and white. With 60 and 200 left, all that went to 60 turns black and the rest
// white.
void CGMGrayReduction256to16::FinishOneBitDepth() {
    Depth& depth = m_depths.front();
    if (m_transparentMode) {
        depth.error = kUnusableError;
        return;
    }
    const uint8_t darker = depth.palette.front().blue;
    for (uint8_t& level : depth.levelOf) level = level == darker ? kGrayBlack : kGrayWhite;
    depth.palette = {kBlack, kWhite};
}

void CGMGrayReduction256to16::ApplyReduction(CGMBitmap* target, uint8_t bits, bool indexed) const {
    // The range of bits is checked before DepthOf, which would throw outside 1 to 4.
    if (!m_result || !target || target->GetBpp() != 1 || bits < 1 || bits > kMaxBits) return;

    const Depth& depth = DepthOf(bits);
    if (indexed) {
        target->SetPalette(depth.palette.data(), static_cast<unsigned>(depth.palette.size()));
        if (m_transparentMode) target->SetTransparentIndex(IndexOf(kGrayTransparent, depth.palette));
    }
    // The bytes are looked up as original grey levels, so a raster already mapped to indexes must
    // not be passed again.
    MapBytes(ViewOf(*target), ViewOf(*target), [&](uint8_t level) {
        return indexed ? IndexOf(depth.levelOf[level], depth.palette) : depth.levelOf[level];
    });
}
