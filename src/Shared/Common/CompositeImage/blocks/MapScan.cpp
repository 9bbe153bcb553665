#include "blocks/MapScan.h"

#include <algorithm>

#include "core/Units.h"

namespace blocks {
namespace {

constexpr double kDrawnLinePercent = 90;
constexpr double kSolidPercent = 95.0;

double RowShare(PixelView<const uint8_t> block, int32_t y, uint8_t value) {
    return Percent(static_cast<double>(CountBytes(block.Row(y), value)), block.Width());
}

double RowInkShare(PixelView<const uint8_t> block, int32_t y) { return RowShare(block, y, kMonoBlack); }

// Across a wide block even a narrow gap is no accident.
bool PartsWideBlock(int32_t width, int32_t gapRun, double lastInkShare, const CutParameters& cut) {
    if (gapRun < cut.minLineGap) return false;
    return (width > cut.wideLimit && gapRun > cut.minLineGap) || width > 1.5 * cut.wideLimit ||
           (width > 0.667 * cut.wideLimit && lastInkShare > kSolidPercent);
}

enum class Column { Inked, White, DrawnLine };

Column ColumnAt(PixelView<const uint8_t> block, int32_t x) {
    int32_t linePixels = 0;
    for (int32_t y = 0; y < block.Height(); ++y) {
        if (block(x, y) == kMonoBlack) return Column::Inked;
        linePixels += block(x, y) == kDrawnLine;
    }
    return Percent(linePixels, block.Height()) > kDrawnLinePercent ? Column::DrawnLine : Column::White;
}

}  // namespace

std::optional<Stretch> NextBand(PixelView<const uint8_t> block, int32_t from, int32_t gapLimit,
                                const CutParameters& cut) {
    int32_t y = from;
    while (y < block.Height() && RowInkShare(block, y) == 0) ++y;
    if (y >= block.Height()) return std::nullopt;

    Stretch band{.first = y, .last = y};
    double lastShare = RowInkShare(block, y);
    double leastShare = lastShare;  // since the last white row
    for (++y; y < block.Height(); ++y) {
        if (const double share = RowInkShare(block, y); share > 0) {
            leastShare = band.last == y - 1 ? std::min(leastShare, share) : share;
            lastShare = share;
            band.last = y;
        }
        const int32_t gapRun = y - band.last;
        const bool afterBar = gapRun == 1 && band.last - band.first >= cut.barHeight && leastShare > kSolidPercent &&
                              block.Width() > cut.wideLimit / 3;
        if (afterBar || gapRun > gapLimit || PartsWideBlock(block.Width(), gapRun, lastShare, cut)) break;
        band.endedAtLine = gapRun > 0 && RowShare(block, y, kDrawnLine) > kDrawnLinePercent;
        if (band.endedAtLine) break;
    }
    band.resumeAt = y;
    return band;
}

std::optional<Stretch> NextGroup(PixelView<const uint8_t> block, int32_t from, int32_t gapLimit, int32_t minWidth) {
    int32_t x = from;
    while (x < block.Width() && ColumnAt(block, x) != Column::Inked) ++x;
    if (x >= block.Width()) return std::nullopt;

    Stretch group{.first = x, .last = x};
    for (++x; x < block.Width(); ++x) {
        const Column column = ColumnAt(block, x);
        if (column == Column::Inked || group.last - group.first < minWidth) {
            group.last = x;
            continue;
        }
        if (x - group.last > gapLimit) break;
        group.endedAtLine = column == Column::DrawnLine;
        if (group.endedAtLine) break;
    }
    group.resumeAt = x;
    return group;
}

}  // namespace blocks
