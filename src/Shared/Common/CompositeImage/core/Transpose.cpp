#include "core/Transpose.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

constexpr int kBlock = 16;
using Block = std::array<uint8_t, kBlock * kBlock>;

// Shuffles the two halves together like a pack of cards, which rotates the bits of every index by one.
Block Interleave(const Block& in) {
    Block out;
    constexpr size_t kHalf = Block().size() / 2;
    for (size_t i = 0; i < kHalf; ++i) {
        out[2 * i] = in[i];
        out[2 * i + 1] = in[kHalf + i];
    }
    return out;
}

// Four shuffles exchange the row bits of an index with its column bits, and each is a few vector instructions.
void TransposeBlock(const uint8_t* from, ptrdiff_t fromStride, uint8_t* to, ptrdiff_t toStride) {
    Block block;
    for (int row = 0; row < kBlock; ++row) std::memcpy(&block[row * kBlock], from + row * fromStride, kBlock);
    block = Interleave(Interleave(Interleave(Interleave(block))));
    for (int row = 0; row < kBlock; ++row) std::memcpy(to + row * toStride, &block[row * kBlock], kBlock);
}

}  // namespace

void Transpose(PixelView<const uint8_t> source, PixelView<uint8_t> target) {
    const int width = source.Width();
    const int height = source.Height();
    if (width < kBlock || height < kBlock) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) target(y, x) = source(x, y);
        return;
    }

    // A band is high enough to fill whole cache lines of the target. The last blocks overlap their neighbours.
    constexpr int kBand = 8 * kBlock;
    for (int band = 0; band < height; band += kBand) {
        for (int left = 0; left < width; left += kBlock) {
            const int x = std::min(left, width - kBlock);
            for (int top = band; top < std::min(band + kBand, height); top += kBlock) {
                const int y = std::min(top, height - kBlock);
                TransposeBlock(&source(x, y), source.Stride(), &target(y, x), target.Stride());
            }
        }
    }
}
