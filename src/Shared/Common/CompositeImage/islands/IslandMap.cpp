#include "islands/IslandMap.h"

#include <array>
#include <vector>

namespace islands {
namespace {

// Only for looking at a map.
constexpr std::array kPalette = {kBlack, kWhite, Rgb(0xFF, 0x00, 0xFF), Rgb(0x88, 0xC4, 0xFF), Rgb(0x00, 0x00, 0xFF)};

// For each pixel inside the frame, whether it or a neighbour in its row holds `value`.
void FindInReach(std::span<const uint8_t> row, uint8_t value, std::span<uint8_t> inReach) {
    for (size_t x = 0; x < inReach.size(); ++x)
        inReach[x] = (row[x] == value) | (row[x + 1] == value) | (row[x + 2] == value);
}

}  // namespace

BitmapPtr NewMap(const wchar_t* name, int areaWidth, int areaHeight, const CGMBitmap& source) {
    BitmapPtr map = NewBitmap(name, static_cast<unsigned>(areaWidth) + 2, static_cast<unsigned>(areaHeight) + 2,
                              source.GetXDpi(), source.GetYDpi(), 1, NewPixels::Unset);
    if (!map) return nullptr;
    map->SetDCTCompression(false, 100);
    map->SetPalette(kPalette.data(), kPalette.size());
    ViewOf(*map).Fill(kBackground);
    return map;
}

void Spread(PixelView<uint8_t> map, uint8_t grower, uint8_t into) {
    const PixelView<uint8_t> area = AreaOf(map);
    if (area.IsEmpty()) return;

    // Each row is surveyed before it is changed, so three surveys stand in for a copy of the map.
    const auto width = static_cast<size_t>(area.Width());
    std::vector<uint8_t> surveys(3 * width);
    const auto surveyOf = [&](int y) { return std::span(surveys).subspan(y % 3 * width, width); };
    FindInReach(map.Row(0), grower, surveyOf(0));
    FindInReach(map.Row(1), grower, surveyOf(1));
    const uint8_t* const near = surveys.data();
    for (int y = 0; y < area.Height(); ++y) {
        FindInReach(map.Row(y + 2), grower, surveyOf(y + 2));
        uint8_t* const row = area.Row(y).data();
        for (size_t x = 0; x < width; ++x) {
            const uint8_t touches = near[x] | near[width + x] | near[2 * width + x];
            // Arithmetic, because a loop that stores only some pixels would not be vectorised.
            row[x] ^= static_cast<uint8_t>(-((row[x] == into) & touches) & (into ^ grower));
        }
    }
}

void Replace(PixelView<uint8_t> map, uint8_t from, uint8_t to) {
    TransformPixels(map, map, [=](uint8_t value) { return value == from ? to : value; });
}

int CellPixels(unsigned pageDpi, unsigned mapDpi) {
    constexpr int kMostHalvings = 16;
    int halvings = 0;
    while (halvings < kMostHalvings && (pageDpi >> halvings) > mapDpi) ++halvings;
    return 1 << halvings;
}

CGMExtents PixelsUnder(const CGMExtents& cells, int cellPixels) {
    return {(cells.left - 1) * cellPixels, (cells.top - 1) * cellPixels, cells.right * cellPixels - 1,
            cells.bottom * cellPixels - 1};
}

CGMExtents CellsOver(const CGMExtents& pixels, int cellPixels) {
    return {pixels.left / cellPixels + 1, pixels.top / cellPixels + 1, pixels.right / cellPixels + 1,
            pixels.bottom / cellPixels + 1};
}

}  // namespace islands
