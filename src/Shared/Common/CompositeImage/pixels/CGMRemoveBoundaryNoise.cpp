/*
 * Measures the share of light pixels in strips along the four sides of a page, and fills a strip
 * with the background when that share exceeds a limit. Process picks the raster to work on and a
 * function that turns its pixels into grey levels, and MarginCleaner does the rest on that raster
 * directly. Each pass narrows the strips and takes up only the sides that no earlier pass has
 * settled. A page of an inch or less in either direction is left as it is.
 */
#include "pixels/CGMRemoveBoundaryNoise.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Units.h"
#include "pixels/PixelLoops.h"

namespace {

constexpr uint8_t kDarkBelow = 57;
constexpr uint8_t kLightFrom = 225;
constexpr double kMaxSkewForThinStrip = 0.49;

// A strip's width, and the percentage of it that must be light.
struct Pass {
    unsigned thirtySecondsOfInch;
    double lightPercent;
};

// The passes must run from wide to narrow, as the first strip that qualifies settles its side.
constexpr Pass kSheetPasses[] = {{6, 99.85}, {4, 99.7}, {2, 98.5}, {1, 65.0}};
constexpr Pass kDeskewedPasses[] = {{6, 99.9}, {4, 99.925}, {2, 99.925}};
constexpr Pass kPlainPasses[] = {{6, 99.9}, {4, 99.9}, {2, 99.9}};

std::span<const Pass> PassesFor(bool isSheet, double skewAngle) {
    if (!isSheet) return skewAngle != 0 ? kDeskewedPasses : kPlainPasses;
    const std::span<const Pass> passes = kSheetPasses;
    // The last sheet pass accepts a strip with about a third of its pixels not light, so it is
    // dropped when the tilt exceeds 0.49 degrees either way.
    return std::abs(skewAngle) <= kMaxSkewForThinStrip ? passes : passes.first(passes.size() - 1);
}

enum class Side { Left, Right, Top, Bottom };

uint8_t MonoValueOf(tagRGBQUAD color) {
    return SameRgb(color, kWhite) ? kMonoWhite : SameRgb(color, kBlack) ? kMonoBlack : 255;
}

// Works on a page of any layout, which `toneOf` turns into grey levels.
template <class Pixel, class ToneOf>
class MarginCleaner {
public:
    MarginCleaner(CGMBitmap& page, Pixel background, ToneOf toneOf)
        : m_page(ViewAs<Pixel>(page)),
          m_xDpi(page.GetXDpi()),
          m_yDpi(page.GetYDpi()),
          m_background(background),
          m_toneOf(toneOf) {}

    void Clean(bool isSheet, double skewAngle) const {
        // On a deskewed clipping, the less of the height its ink spans, the cleaner the right strip must be.
        const bool measured = !isSheet && skewAngle != 0;
        const double inkHeight = measured ? InkHeightPercent() : 100;
        // Neighbouring sides share a corner, so a strip painted earlier is counted with its new
        // background by the sides after it.
        std::vector<Side> undecided = {Side::Left, Side::Right, Side::Top, Side::Bottom};
        for (const Pass& pass : PassesFor(isSheet, skewAngle)) {
            for (auto side = undecided.begin(); side != undecided.end();) {
                // With a limit of 99.9 and ink over half the height, the right strip needs 100 -
                // 0.1 * 50 / 100 = 99.95 percent. Without any ink it needs more than 100, so the
                // right side is left alone.
                const double needed = *side == Side::Right && measured
                                          ? 100 - (100 - pass.lightPercent) * inkHeight / 100
                                          : pass.lightPercent;
                side = CleanStrip(*side, pass.thirtySecondsOfInch, needed) ? undecided.erase(side) : side + 1;
            }
        }
    }

private:
    // The greatest distance from a column's first dark pixel to its last, away from the margins.
    double InkHeightPercent() const {
        // 3/16 of an inch, the width of the widest strip, so that what may be cleaned away is not
        // measured as ink.
        const int margin = static_cast<int>(int64_t{3} * std::max(m_xDpi, m_yDpi) / 16);
        // Too little body would remain to measure; 100 leaves the limit of the right strip
        // unchanged.
        if (int64_t{3} * margin >= std::min(m_page.Width(), m_page.Height())) return 100;

        const PixelView<Pixel> body = m_page.Crop(m_page.Bounds().Inflated(-margin, -margin));
        // For each column, the row of its first dark pixel so far; the body's height means none
        // yet.
        std::vector<int> firstDark(body.Width(), body.Height());
        int longest = 0;
        for (int y = 0; y < body.Height(); ++y) {
            const std::span<Pixel> row = body.Row(y);
            const auto scan = [&](size_t begin, size_t end) {
                int earliest = y + 1;
                for (size_t x = begin; x < end; ++x) {
                    // A pixel that is not dark yields the body's height, which changes neither
                    // minimum below. A column dark in rows 10 and 50 yields 10 at row 50, and so a
                    // length of 41.
                    const int first = m_toneOf(row[x]) < kDarkBelow ? std::min(firstDark[x], y) : body.Height();
                    firstDark[x] = std::min(firstDark[x], first);
                    earliest = std::min(earliest, first);
                }
                longest = std::max(longest, y + 1 - earliest);
            };
            // Looks at the first pixel only, so it fits just those blocks whose pixels are all
            // alike.
            const auto scanIfDark = [&](size_t begin, size_t end) {
                if (m_toneOf(row[begin]) < kDarkBelow) scan(begin, end);
            };
            pixels::ForEachBlock(row, scanIfDark, scan);
        }
        return Percent(longest, m_page.Height());
    }

    PixelView<Pixel> StripAt(Side side, unsigned thirtySecondsOfInch) const {
        // Rounded down: 6/32 of an inch at 300 dpi is 56 columns. The extents include their last
        // pixel, hence the -1 below.
        const int columns = static_cast<int>(uint64_t{m_xDpi} * thirtySecondsOfInch / 32);
        const int rows = static_cast<int>(uint64_t{m_yDpi} * thirtySecondsOfInch / 32);
        CGMExtents strip = m_page.Bounds();
        switch (side) {
            case Side::Left: strip.right = columns - 1; break;
            case Side::Right: strip.left = m_page.Width() - columns; break;
            case Side::Top: strip.bottom = rows - 1; break;
            case Side::Bottom: strip.top = m_page.Height() - rows; break;
        }
        return m_page.Crop(strip);
    }

    int32_t CountFrom(std::span<const Pixel> row, uint8_t tone) const {
        int32_t count = 0;
        for (const Pixel pixel : row) count += m_toneOf(pixel) >= tone;
        return count;
    }

    // True when the strip is light enough to be done with.
    bool CleanStrip(Side side, unsigned thirtySecondsOfInch, double neededPercent) const {
        const PixelView<Pixel> strip = StripAt(side, thirtySecondsOfInch);
        // A resolution under 32 dpi leaves no pixels for a strip of 1/32 of an inch; the side then
        // stays undecided.
        if (strip.IsEmpty()) return false;

        int64_t light = 0;
        for (int y = 0; y < strip.Height(); ++y) light += CountFrom(strip.Row(y), kLightFrom);
        if (side == Side::Top || side == Side::Bottom) {
            // Ink in the row next to the body is likely to be the tip of some text.
            const std::span<Pixel> innermost = strip.Row(side == Side::Top ? strip.Height() - 1 : 0);
            // Each dark pixel here costs two light ones on top of not being light itself. In a
            // strip of 2400 by 56 pixels with a limit of 99.9, 134 dark pixels elsewhere still
            // pass, but 45 in this row count as 135 and fail.
            light -= int64_t{2} * (strip.Width() - CountFrom(innermost, kDarkBelow));
        }
        if (Percent(static_cast<double>(light), static_cast<double>(strip.Area())) <= neededPercent) return false;
        // A strip that is light throughout is settled without painting, so its nearly white pixels
        // keep their levels.
        if (light < strip.Area()) strip.Fill(m_background);
        return true;
    }

    PixelView<Pixel> m_page;
    unsigned m_xDpi;
    unsigned m_yDpi;
    Pixel m_background;
    ToneOf m_toneOf;
};

}  // namespace

void CGMRemoveBoundaryNoise::Process() {
    if (!HasInput() || !(m_input->IsMono() || m_input->IsGray() || m_input->GetBpp() == 4)) return;
    if (!m_inPlace) {
        m_output = CopyBitmap(L"RemoveBoundaryNoise", *m_input);
        if (!m_output) return;
    }

    CGMBitmap& page = m_output ? *m_output : *m_input;
    if (page.GetWidth() > page.GetXDpi() && page.GetHeight() > page.GetYDpi()) {
        const auto clean = [&](auto background, auto toneOf) {
            MarginCleaner(page, background, toneOf).Clean(m_isSheet, m_skewAngle);
        };
        if (page.GetBpp() == 4)
            clean(m_background, [](tagRGBQUAD color) { return Luma(color); });
        else if (page.IsMono())
            clean(MonoValueOf(m_background),
                  [](uint8_t value) { return value == kMonoWhite ? kGrayWhite : kGrayBlack; });
        else
            clean(m_background.blue, [](uint8_t level) { return level; });
    }
    Succeed();
}
