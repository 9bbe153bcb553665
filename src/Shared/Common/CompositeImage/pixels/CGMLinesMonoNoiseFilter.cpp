#include "pixels/CGMLinesMonoNoiseFilter.h"

#include <algorithm>
#include <array>
#include <vector>

#include "concurrency/CConcurrencySections.h"
#include "pixels/PixelLoops.h"

namespace {

// Enough work to be worth handing to a thread; a raster of one band starts none.
constexpr int kRowsPerBand = 256;

// A straight edge on one side of a pixel, by the masks of black neighbours that make the pixel a flaw in it.
struct Edge {
    uint8_t notchMask;
    uint8_t bumpMask;
    // Towards the ink.
    int dx;
    int dy;
};

constexpr std::array<Edge, 4> kEdges = {{{31, 14, 0, -1}, {124, 56, -1, 0}, {199, 131, 1, 0}, {241, 224, 0, 1}}};

bool IsFlaw(uint8_t value, uint8_t mask) {
    const auto isAny = [mask](uint8_t Edge::*flaw) {
        return (mask == kEdges[0].*flaw) | (mask == kEdges[1].*flaw) | (mask == kEdges[2].*flaw) |
               (mask == kEdges[3].*flaw);
    };
    return ((value == kMonoWhite) & isAny(&Edge::notchMask)) | ((value == kMonoBlack) & isAny(&Edge::bumpMask));
}

// What the bump sits on is thicker or longer than the three pixels that it touches, and so more than a tiny mark.
bool SitsOnStroke(const auto& bump) {
    const Edge& edge = *std::ranges::find(kEdges, bump.GetBlackNeighborMask(), &Edge::bumpMask);
    const auto isBlack = [&](int inwards, int along) {
        return bump.IsBlack(inwards * edge.dx + along * edge.dy, inwards * edge.dy + along * edge.dx);
    };
    return (isBlack(2, -1) && isBlack(2, 0) && isBlack(2, 1)) || isBlack(1, -2) || isBlack(1, 2);
}

}  // namespace

void CGMLinesMonoNoiseFilter::ProcessLines() {
    RefreshReadCopy();
    CConcurrencySections::DoParallelIterations((GetHeight() + kRowsPerBand - 1) / kRowsPerBand, [this](int band) {
        StraightenRows(band * kRowsPerBand, std::min((band + 1) * kRowsPerBand, GetHeight()));
    });
}

// Writes only these rows of the output, and reads none of it.
void CGMLinesMonoNoiseFilter::StraightenRows(int begin, int end) {
    const PixelView<const uint8_t> in = ReadCopy();
    const PixelView<uint8_t> out = ViewOf(Target());
    const CGMExtents inner = out.Bounds().Inflated(-1, -1);
    std::vector<uint8_t> flaws(out.Width());
    for (int y = begin; y < end; ++y) {
        FilterRow(y, flaws, [](Neighborhood pixel) { return IsFlaw(pixel.Value(), pixel.GetBlackNeighborMask()); });
        pixels::ForEachFlag(flaws, [&](int x) {
            if (in(x, y) == kMonoWhite)
                out(x, y) = kMonoBlack;
            else if (!inner.Contains(x, y) || SitsOnStroke(Neighborhood{&in(x, y), in.Stride()}))
                out(x, y) = kMonoWhite;
        });
    }
}
