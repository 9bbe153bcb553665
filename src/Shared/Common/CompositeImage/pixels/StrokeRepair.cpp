#include "pixels/StrokeRepair.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "pixels/PixelLoops.h"

namespace pixels {
namespace {

constexpr int kMargin = 4;
constexpr uint8_t kRepairedLevel = 127;
// Below this resolution a white pixel between two black ones is a real gap.
constexpr unsigned kMinDpiForCuts = 300;

// The levels around one pixel.
struct Window {
    const uint8_t* center;
    ptrdiff_t stride;

    int operator()(int dx, int dy) const { return center[dy * stride + dx]; }
    // The darkest of the two pixels above and the two below.
    int DarkestInColumn() const { return std::min({(*this)(0, 1), (*this)(0, -1), (*this)(0, 2), (*this)(0, -2)}); }
};

constexpr bool IsWeak(int level) { return level >= 129 && level <= 184; }

bool BreaksLevelStroke(Window p) {
    const int left = p(-1, 0);
    const int right = p(1, 0);
    const bool partsTwoGlyphs = left <= 100 && right <= 100 && (left >= 64 || right >= 64 || p(0, 0) >= 158);
    return p(0, 0) < 170 && left < 128 && right < 128 && !partsTwoGlyphs && p.DarkestInColumn() >= 128;
}

// The stroke passes from one row to the next, and is weak in both.
bool BreaksSteppingStroke(Window p) {
    return IsWeak(p(0, 1)) && (p(0, 0) < 170 || p(0, 1) < 170) && p(-1, 0) < 32 && p(1, 1) < 32 &&
           std::min({p(0, 2), p(0, -1), p(0, 3), p(0, -2)}) >= 128;
}

bool BreaksShallowStroke(Window p) {
    return p(0, 0) < 170 && p(-1, -1) < 64 && p(1, 1) + p(1, 0) < 184 && p(-1, 0) >= 128 && p.DarkestInColumn() > 200;
}

bool BreaksDiagonalStroke(Window p) {
    const auto armIsInk = [p](int way) {
        const int first = p(way, way);
        const int second = p(2 * way, 2 * way);
        const int third = p(3 * way, 3 * way);
        return first + second < 128 && std::min({first, second, third}) < 8 && (first + second + third) / 3 < 40;
    };
    return p(0, 0) < 160 && p(-1, -1) + p(1, 1) < 128 && p(3, -3) > 200 && p(-3, 3) > 200 && armIsInk(-1) &&
           armIsInk(1);
}

bool BreaksSolidStroke(Window p) {
    return p(0, 0) < 150 && p(-1, 0) < 8 && p(1, 0) < 8 && (p(0, 1) < 150 || p(0, -1) < 150);
}

// For a white pixel between two black ones: they belong to a hairline that runs through clean paper.
bool CutsHairline(Window p) {
    constexpr std::pair<int, int> kPaper[] = {{0, 1}, {0, -1}, {-1, 1}, {-1, -1}, {1, 1},  {1, -1},  {-2, 1}, {-2, -1},
                                              {2, 1}, {2, -1}, {0, 2},  {0, -2},  {-1, 2}, {-1, -3}, {1, 2},  {1, -2}};
    return p(-2, 0) < 8 && p(2, 0) < 8 &&
           std::ranges::all_of(kPaper, [p](auto at) { return p(at.first, at.second) > 250; });
}

bool NeedsRepair(Window p, unsigned dpi) {
    if (!IsWeak(p(0, 0))) return dpi >= kMinDpiForCuts && CutsHairline(p);
    return BreaksLevelStroke(p) || BreaksSteppingStroke(p) || BreaksShallowStroke(p) || BreaksDiagonalStroke(p) ||
           BreaksSolidStroke(p);
}

// Flags the weak pixels, and the white ones between two black ones. No repair changes another pixel's flag.
void FlagSuspects(const uint8_t* row, std::span<uint8_t> flags) {
    for (size_t x = 0; x < flags.size(); ++x) {
        const uint8_t* pixel = row + x;
        flags[x] = IsWeak(*pixel) | ((*pixel > 250) & (pixel[-1] < 8) & (pixel[1] < 8));
    }
}

}  // namespace

void RepairStrokes(PixelView<uint8_t> page, unsigned dpi) {
    const PixelView<uint8_t> inner = page.Crop(page.Bounds().Inflated(-kMargin, -kMargin));
    std::vector<uint8_t> suspects(inner.Width());
    for (int y = 0; y < inner.Height(); ++y) {
        uint8_t* row = inner.Row(y).data();
        FlagSuspects(row, suspects);
        ForEachFlag(suspects, [&](int x) {
            if (NeedsRepair({row + x, inner.Stride()}, dpi)) row[x] = kRepairedLevel;
        });
    }
}

}  // namespace pixels
