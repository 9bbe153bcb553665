#include "pixels/CGMHeavyMonoNoiseFilter.h"

#include <algorithm>

namespace {

// 0 when there is none.
int LastInkedColumn(PixelView<const uint8_t> view) {
    int last = 0;
    for (int y = 0; y < view.Height(); ++y) {
        const std::span<const uint8_t> rest = view.Row(y).subspan(last);
        if (CountBytes(rest, kMonoBlack) == 0) continue;
        last += static_cast<int>(rest.rend() - std::find(rest.rbegin(), rest.rend(), kMonoBlack)) - 1;
    }
    return last;
}

}  // namespace

// The last inked column keeps its ink, and no hole can lie in it or beyond.
void CGMHeavyMonoNoiseFilter::ProcessPixels() { RemoveAndFill(2, 7, LastInkedColumn(ReadCopy())); }
