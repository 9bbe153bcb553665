#include "islands/CGMBuildColorIslands.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <vector>

#include "core/FloodFill.h"
#include "core/Units.h"
#include "islands/IslandMap.h"
#include "pictrix/CxImage.h"
#include "tracing/CTracer.h"

using namespace islands;

namespace {

constexpr int kMinColorSpread = 16;
constexpr int kMinBackgroundLevel = 224;
constexpr int kLevelsPerBin = 8;

enum class Tint : uint8_t { None, Faint, Plain, Vivid };

// The nearer a pixel is to black or white, the more saturated it must be to count as colour.
Tint TintOf(uint8_t brightest, uint8_t darkest) {
    if (brightest - darkest < kMinColorSpread) return Tint::None;
    const tagRGBQUAD hsl = CxImage::RGBtoHSL(Rgb(brightest, darkest, darkest));
    const double offMiddle = hsl.blue / 255.0 - 0.5;
    const double saturation = hsl.green / 255.0;
    if (3.5 * (offMiddle * offMiddle) + 0.05 > saturation) return Tint::None;
    return saturation < 0.12 ? Tint::Faint : saturation > 0.95 ? Tint::Vivid : Tint::Plain;
}

// Lightness and saturation depend on the brightest and the darkest channel alone.
struct TintTable {
    TintTable() {
        for (int brightest = 0; brightest < 256; ++brightest)
            for (int darkest = 0; darkest <= brightest; ++darkest)
                tints[brightest][darkest] = TintOf(static_cast<uint8_t>(brightest), static_cast<uint8_t>(darkest));
    }

    Tint Of(tagRGBQUAD c) const {
        return tints[std::max({c.red, c.green, c.blue})][std::min({c.red, c.green, c.blue})];
    }

    std::array<std::array<Tint, 256>, 256> tints{};
};

struct PixelCensus {
    std::array<int64_t, 256 / kLevelsPerBin> levelBins{};  // background is left out
    int64_t faintPixels = 0;
    int64_t vividPixels = 0;
};

// The map starts as background.
PixelCensus ClassifyPixels(PixelView<const tagRGBQUAD> page, PixelView<uint8_t> area) {
    static const TintTable table;
    PixelCensus census;
    for (int y = 0; y < page.Height(); ++y) {
        const tagRGBQUAD* const in = page.Row(y).data();
        uint8_t* const out = area.Row(y).data();
        for (int x = 0; x < page.Width(); ++x) {
            const Tint tint = table.Of(in[x]);
            const int mean = (in[x].red + in[x].green + in[x].blue) / 3;
            if (tint == Tint::None && mean >= kMinBackgroundLevel) continue;
            ++census.levelBins[mean / kLevelsPerBin];
            census.faintPixels += tint == Tint::Faint;
            census.vividPixels += tint == Tint::Vivid;
            out[x] = tint == Tint::None ? kDark : kIsland;
        }
    }
    return census;
}

// Just above the commonest level of ink, if that is light; much lighter only on a page without darker ink.
uint8_t SuggestThreshold(const PixelCensus& census) {
    constexpr int kFirstBin = 4;
    constexpr int kLastBin = 27;
    constexpr int kLastDarkBin = 18;
    const auto bins = census.levelBins.begin();
    const auto fullest = std::max_element(bins + kFirstBin, bins + kLastBin + 1);
    const bool hasDarkInk = std::any_of(bins + kFirstBin, bins + kLastDarkBin + 1, [](int64_t n) { return n > 0; });
    const auto candidate = (fullest - bins + 1) * kLevelsPerBin;
    const bool isUsable = candidate > CGMBuildColorIslands::kDefaultThreshold && candidate <= (hasDarkInk ? 168 : 223);
    return isUsable ? static_cast<uint8_t>(candidate) : CGMBuildColorIslands::kDefaultThreshold;
}

int MinIslandPixels(unsigned dpi) { return dpi < 150 ? 10 : dpi < 300 ? 16 : 34; }

// Smaller islands become background. The others are left marked as visited.
void RemoveSpecks(PixelView<uint8_t> map, int minPixels) {
    FillWorkBuffer work;
    std::vector<std::span<uint8_t>> speckRuns;
    ForEachPixelOf(map, kIsland, [&](int seedX, int seedY) {
        int pixels = 0;
        speckRuns.clear();
        FloodFillRuns<Connectivity::Eight>(map, seedX, seedY, EqualTo(kIsland), kVisited, work,
                                           [&](int y, int left, int right) {
                                               pixels += right - left + 1;
                                               if (pixels < minPixels)
                                                   speckRuns.push_back(map.Row(y).subspan(left, right - left + 1));
                                           });
        if (pixels >= minPixels) return;
        for (const std::span<uint8_t> run : speckRuns) std::ranges::fill(run, kBackground);
    });
}

// Faint colour counts as plain ink. A little vivid colour is enough, because scanners don't invent it.
bool CarriesColor(PixelView<const uint8_t> area, const PixelCensus& census) {
    const int64_t color = std::max<int64_t>(CountPixels(area, kVisited) - census.faintPixels, 0);
    const int64_t ink = std::max<int64_t>(area.Area() - CountPixels(area, kBackground) - color, 1);
    return Percent(color, ink) >= 0.4 || Percent(census.vividPixels, ink) > 0.1;
}

// Whether the vivid colour alone settles it before the specks are removed. Removing them takes as much from the colour
// as from the ink that is not background, so the ink that `CarriesColor` weighs the vivid pixels against is the dark
// and faint pixels as long as any colour is left, and less than that otherwise.
bool CarriesVividColor(PixelView<const uint8_t> area, const PixelCensus& census) {
    const int64_t inkAndColor = std::accumulate(census.levelBins.begin(), census.levelBins.end(), int64_t{0});
    const int64_t dark = inkAndColor - CountPixels(area, kIsland);
    const int64_t mostInk = std::max<int64_t>(dark + census.faintPixels, 1);
    return Percent(census.vividPixels, mostInk) > 0.1;
}

}  // namespace

void CGMBuildColorIslands::Process() {
    if (!HasInput() || m_input->GetBpp() != sizeof(tagRGBQUAD)) return;
    const PixelView<const tagRGBQUAD> page = ColorViewOf(*m_input);
    m_output = NewMap(L"BuildColorIslands", page.Width(), page.Height(), *m_input);
    if (!m_output) return;

    const PixelView<uint8_t> map = ViewOf(*m_output);
    const PixelCensus census = ClassifyPixels(page, AreaOf(map));
    m_threshold = SuggestThreshold(census);
    if (!m_mapWanted && CarriesVividColor(AreaOf(map), census)) {
        m_hasColor = true;
        m_output.reset();
        return Succeed();
    }
    RemoveSpecks(map, MinIslandPixels(m_input->GetXDpi()));
    m_hasColor = CarriesColor(AreaOf(map), census);
    if (!m_mapWanted) {
        m_output.reset();
    } else if (m_hasColor) {
        SolidifyIslands();
        if (m_growIslands) Spread(map, kIsland, kBackground);
    } else {
        Replace(map, kVisited, kIsland);
    }
    Succeed();
}

// Makes islands of the visited pixels and the dark ink connected to them. A page that is nearly all islands, or a
// dense spatter of small ones, is one picture.
void CGMBuildColorIslands::SolidifyIslands() {
    const PixelView<uint8_t> map = ViewOf(*m_output);
    const auto isInk = [](uint8_t value) { return value == kDark || value == kVisited; };
    FillWorkBuffer work;
    int32_t islandCount = 0;
    int32_t filled = 0;
    ForEachPixelOf(map, kVisited, [&](int x, int y) {
        filled += FloodFill<Connectivity::Eight>(map, x, y, isInk, kIsland, work).pixels;
        ++islandCount;
    });
    if (islandCount == 0) return;

    const int32_t averagePixels = filled / islandCount;
    const double filledPercent = Percent(filled, map.Area());
    const bool isSpatter = islandCount > 500 && averagePixels < 100 && filledPercent > 60.0;
    if (!isSpatter && filledPercent <= 98.5) return;

    const auto ink = static_cast<int32_t>(map.Area() - CountPixels(map, kBackground));
    Trace(L"CGMBuildColorIslands::SolidfyIslands() - All Color: %ld, %ld, %ld, %ld, %lf", islandCount, filled, ink,
          averagePixels, filledPercent);
    AreaOf(map).Fill(kIsland);
    m_output->SetDCTCompression(true, 80);
}
