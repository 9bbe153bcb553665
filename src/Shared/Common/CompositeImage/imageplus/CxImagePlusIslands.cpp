#include <unordered_set>
#include <vector>

#include "core/Units.h"
#include "imageplus/CxImagePlus.h"
#include "imageplus/ImageRows.h"
#include "imageplus/IslandMap.h"

using namespace imageplus;

namespace {

using Point = CWalkBuffer::Point;

struct Step {
    int32_t dx;
    int32_t dy;
};

// In the order in which WalkShape lists them.
constexpr std::array<Step, 8> kNeighbors{{{-1, -1}, {0, -1}, {1, -1}, {-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}}};
constexpr std::array<DWORD, 6> kLabelColors{0x000000, 0xFFFFFF, 0xFF00FF, 0xFF0000, 0x0000FF, 0xFF0000};

constexpr double kSolidGrayPercent = 60.0;

constexpr auto kIsIsland = [](uint8_t label) { return label == kIsland; };
constexpr auto kIsIslandOrDark = [](uint8_t label) { return label == kIsland || label == kDark; };

// A step off the left or the first row wraps round to a coordinate that no image has.
Point Moved(Point point, Step step) { return {point.x + step.dx, point.y + step.dy}; }

// Whether `map` has an inside, and a frame that stops a flood of the labels for which `follows` holds.
template <typename Follows>
bool IsFramedMap(const CxImage& map, Follows follows) {
    if (map.GetBpp() != 8 || map.GetWidth() < 3 || map.GetHeight() < 3) return false;
    for (DWORD y = 0; y < map.GetHeight(); ++y) {
        const auto row = Row(map, y);
        const bool isFrameRow = y == 0 || y == map.GetHeight() - 1;
        if (isFrameRow ? std::ranges::any_of(row, follows) : follows(row.front()) || follows(row.back())) return false;
    }
    return true;
}

uint64_t PixelCount(const CxImage& map) { return uint64_t{map.GetWidth()} * map.GetHeight(); }

void TurnMarksIntoIslands(CxImage& map) {
    for (DWORD y = 1; y + 1 < map.GetHeight(); ++y) {
        for (uint8_t& label : Row(map, y).subspan(1, map.GetWidth() - 2)) label = label == kMarked ? kIsland : label;
    }
}

// Floods the islands of a framed map one by one. It remembers the pixels of those up to a given size, so that a small
// island can be labelled anew, once its size is known, without a second flood.
class IslandFlood {
public:
    IslandFlood(CxImage& map, CWalkBuffer* buffer, uint64_t rememberedPixels)
        : m_map(map), m_stack(buffer ? *buffer : m_ownStack), m_rememberedPixels(rememberedPixels) {
        m_stack.Clear();
    }

    // Each island, with what it reaches over the labels for which `follows` holds, becomes `label`; then `onIsland`
    // hears its number of pixels.
    template <typename Follows, typename OnIsland>
    void LabelAll(Follows follows, uint8_t label, OnIsland onIsland) {
        for (DWORD y = 0; y < m_map.GetHeight(); ++y) {
            const auto row = Row(m_map, y);
            for (DWORD x = 0; x < row.size(); ++x) {
                if (row[x] == kIsland) onIsland(Flood({x, y}, follows, label));
            }
        }
    }

    void RelabelLast(uint8_t label) {
        for (uint8_t* pixel : m_remembered) *pixel = label;
    }

private:
    template <typename Follows>
    uint64_t Flood(Point seed, Follows follows, uint8_t label) {
        const ptrdiff_t rowBytes = m_map.GetEffWidth();
        uint64_t pixels = 0;
        m_remembered.clear();
        m_map.GetBits(seed.y)[seed.x] = label;
        m_stack.Push(seed);
        while (!m_stack.IsEmpty()) {
            const Point point = m_stack.Pop();
            uint8_t* pixel = m_map.GetBits(point.y) + point.x;
            if (++pixels <= m_rememberedPixels) m_remembered.push_back(pixel);
            for (const Step step : kNeighbors) {
                uint8_t& neighbor = pixel[step.dy * rowBytes + step.dx];
                if (!follows(neighbor)) continue;
                neighbor = label;
                m_stack.Push(Moved(point, step));
            }
        }
        return pixels;
    }

    CxImage& m_map;
    CWalkBuffer m_ownStack;
    CWalkBuffer& m_stack;
    uint64_t m_rememberedPixels;
    std::vector<uint8_t*> m_remembered;
};

// Colour that is nearly all the content, or most of it in many small dots, as in a halftone.
bool IsAllOnePicture(uint64_t islands, uint64_t islandPixels, uint64_t contentPixels) {
    const double sharePercent = Percent(islandPixels, contentPixels);
    return (islands > 500 && islandPixels / islands < 100 && sharePercent > 60.0) || sharePercent > 95.0;
}

uint64_t KeyOf(DWORD x, DWORD y) { return uint64_t{y} << 32 | x; }

}  // namespace

// All background, with colours for the labels up to `lastLabel`.
void CxImagePlus::ClearMap(uint8_t lastLabel) {
    for (uint8_t label = 0; label <= lastLabel; ++label) SetPaletteColor(label, kLabelColors[label]);
    SetJpegQuality(kMapJpegQuality);
    FillRectangleIndex(0, 0, GetWidth(), GetHeight(), kBackground);
}

// Everything inside the frame.
void CxImagePlus::FillMap(uint8_t label) {
    FillRectangleIndex(1, 1, GetWidth() - 2, GetHeight() - 2, label);
    SetJpegQuality(kMapJpegQuality);
}

void CxImagePlus::BuildGrayIslands(const CxImagePlus& source) {
    if (source.GetBpp() != 8 || !IsMapOf(*this, source)) return;
    ClearMap(kGrayArea);
    for (DWORD y = 0; y < source.GetHeight(); ++y) {
        std::ranges::transform(Row(source, y), GetBits(y + 1) + 1,
                               [](uint8_t level) { return level < kPaperLevel ? kIsland : kBackground; });
    }
    DilateIslands();
    if (Percent(CountLabel(*this, kIsland), PixelCount(*this)) >= kSolidGrayPercent) {
        FillMap(kGrayArea);
    } else {
        SplitIslands(nullptr);
    }
}

void CxImagePlus::DilateIslands() {
    if (!IsFramedMap(*this, kIsIsland)) return;
    const size_t width = GetWidth();
    std::vector<uint8_t> columns(width);
    uint8_t* hasIsland = columns.data();
    for (DWORD y = 1; y + 1 < GetHeight(); ++y) {
        const uint8_t* previous = GetBits(y - 1);
        const uint8_t* next = GetBits(y + 1);
        uint8_t* row = GetBits(y);
        for (size_t x = 0; x < width; ++x)
            hasIsland[x] = kIsIsland(previous[x]) | kIsIsland(row[x]) | kIsIsland(next[x]);
        for (size_t x = 1; x + 1 < width; ++x) {
            const bool touchesIsland = hasIsland[x - 1] | hasIsland[x] | hasIsland[x + 1];
            row[x] = touchesIsland && row[x] == kBackground ? kMarked : row[x];
        }
        row[0] = row[width - 1] = kBackground;
    }
    std::ranges::fill(Row(*this, 0), kBackground);
    std::ranges::fill(Row(*this, GetHeight() - 1), kBackground);
    TurnMarksIntoIslands(*this);
}

void CxImagePlus::SolidifyIslands(CWalkBuffer* buffer) {
    if (!IsFramedMap(*this, kIsIslandOrDark)) return;
    uint64_t islands = 0;
    IslandFlood(*this, buffer, 0).LabelAll(kIsIslandOrDark, kMarked, [&](uint64_t) { ++islands; });
    TurnMarksIntoIslands(*this);

    const uint64_t contentPixels = PixelCount(*this) - CountLabel(*this, kBackground);
    if (islands > 0 && IsAllOnePicture(islands, CountLabel(*this, kIsland), contentPixels)) FillMap(kIsland);
}

void CxImagePlus::SplitIslands(CWalkBuffer* buffer) {
    if (!IsFramedMap(*this, kIsIsland)) return;
    const DWORD pixelsPerSquareInch = static_cast<DWORD>(GetXDPI()) * static_cast<DWORD>(GetYDPI());
    const DWORD minTextPixels = pixelsPerSquareInch / 5000;
    const DWORD maxTextPixels = pixelsPerSquareInch / 4;
    IslandFlood flood(*this, buffer, maxTextPixels);
    flood.LabelAll(kIsIsland, kGrayArea, [&](uint64_t pixels) {
        if (pixels >= minTextPixels && pixels <= maxTextPixels) flood.RelabelLast(kGrayText);
    });
}

void CxImagePlus::EnhanceIslandMap() {
    SolidifyIslands(nullptr);
    DilateIslands();
}

void CxImagePlus::RemoveSmallIslands(DWORD /*radius*/, DWORD limit) {
    if (!IsFramedMap(*this, kIsIsland)) return;
    IslandFlood flood(*this, nullptr, limit);
    flood.LabelAll(kIsIsland, kMarked, [&](uint64_t pixels) {
        if (pixels < limit) flood.RelabelLast(kBackground);
    });
    TurnMarksIntoIslands(*this);
}

// Depth first, on a stack of its own: the limit is the host's and may be far more than the call stack would bear.
void CxImagePlus::WalkShape(DWORD x, DWORD y, DWORD* count, DWORD limit, uint8_t value, PixelWalker* list,
                            DWORD* listCount) const {
    if (GetBpp() != 8 || !count || !list || !listCount) return;
    std::unordered_set<uint64_t> visited;
    for (const PixelWalker& record : std::span(list, *listCount)) {
        if (record.visited) visited.insert(KeyOf(record.x, record.y));
    }

    std::vector<Point> pending{{x, y}};
    do {
        const Point point = pending.back();
        pending.pop_back();
        if (point.x >= GetWidth() || point.y >= GetHeight() || !visited.insert(KeyOf(point.x, point.y)).second)
            continue;
        const uint8_t found = GetBits(point.y)[point.x];
        list[(*listCount)++] = {point.x, point.y, found, 1};
        if (found != value) continue;
        ++*count;
        for (auto step = kNeighbors.rbegin(); step != kNeighbors.rend(); ++step) pending.push_back(Moved(point, *step));
    } while (!pending.empty() && *count < limit);
}
