/*
 * Changes the tones of 8-bit and 24-bit images: colour to grey, grey to fewer shades or to packed
 * 1-bit and 4-bit pixels, and contrast stretching and smoothing in place. Conversions that depend
 * only on a pixel's level go through a function from level to new value, which is applied either
 * by a lookup table or while packing. Where shades are reduced, the same object gives both the
 * indexes and the palette, so the two must be changed together. An image of the wrong depth is
 * left as it is.
 */
#include <vector>

#include "imageplus/CxImagePlus.h"
#include "imageplus/ImageRows.h"

using namespace imageplus;

namespace {

// The reduction of 256 grey levels to 4, 8 or 16 palette entries. With transparency, level 0 and entry 0 are the
// transparent ones, and black moves to entry 1.
class Shades {
public:
    Shades(uint8_t levels, bool transparent)
        : m_count(levels == 4 || levels == 8 ? levels : 16), m_transparent(transparent) {}

    DWORD Count() const { return m_count; }

    // Opaque levels are cut into equal ranges: with 16 entries, level 200 gives 200 * 16 / 256 =
    // 12. With transparency, a dark level such as 5 would also fall to 0 and vanish, so it is
    // raised to 1.
    uint8_t IndexOf(uint8_t level) const {
        const auto plain = static_cast<uint8_t>(level * m_count / 256);
        if (!m_transparent || level == 0) return plain;
        if (m_count == 4) return level < 64 ? 1 : (level < 192 ? 2 : 3);
        return std::max<uint8_t>(plain, 1);
    }

    void SetPaletteOf(CxImage& image) const {
        for (uint8_t index = 0; index < m_count; ++index) {
            image.SetPaletteColor(index, GrayColor(static_cast<uint8_t>(LevelOf(index))));
        }
        if (m_transparent) image.SetTransIndex(0);
    }

private:
    // Each formula ends at 255 for the last index, so white stays white: 36 * 7 + 3 with 8
    // transparent entries, 18 * 15 - 15 with 16. The transparent entry 0 is given black as well,
    // like entry 1.
    int32_t LevelOf(int32_t index) const {
        if (index <= (m_transparent ? 1 : 0)) return kGrayBlack;
        switch (m_count) {
            case 4: return m_transparent ? (index == 2 ? 127 : 255) : 85 * index;
            case 8: return m_transparent ? 36 * index + 3 : 17 * (2 * index + 1);
            default: return m_transparent ? 18 * index - 15 : 17 * index;
        }
    }

    uint8_t m_count;
    bool m_transparent;
};

// Fills an image of `kBpp` bits from a grey one of its size, and gives it the same offset. False for any other pair.
template <DWORD kBpp, typename IndexOf>
bool Pack(const CxImage& gray, CxImage& out, IndexOf indexOf) {
    if (gray.GetBpp() != 8 || out.GetBpp() != kBpp || !SameSize(gray, out)) return false;
    int32_t xOffset = 0;
    int32_t yOffset = 0;
    gray.GetOffset(&xOffset, &yOffset);
    out.SetOffset(xOffset, yOffset);

    // The leftmost pixel of a byte goes into its highest bits; a row's last byte is filled up with 0.
    constexpr size_t kPixelsPerByte = 8 / kBpp;
    const auto packed = [&](const uint8_t* levels, size_t pixels) {
        uint32_t byte = 0;
        for (size_t i = 0; i < kPixelsPerByte; ++i) {
            // Two 4-bit indexes 3 and 10 become 0x3A. The test of `i` also keeps a short last
            // group from reading past the row's pixels.
            byte = byte << kBpp | (i < pixels ? indexOf(levels[i]) & ((1u << kBpp) - 1) : 0u);
        }
        return static_cast<uint8_t>(byte);
    };
    const size_t wholeBytes = gray.GetWidth() / kPixelsPerByte;
    const size_t lastPixels = gray.GetWidth() % kPixelsPerByte;
    for (DWORD y = 0; y < gray.GetHeight(); ++y) {
        const uint8_t* levels = gray.GetBits(y);
        uint8_t* row = out.GetBits(y);
        for (size_t i = 0; i < wholeBytes; ++i) row[i] = packed(levels + i * kPixelsPerByte, kPixelsPerByte);
        // Clears the partly used byte and the padding, so it has to come before the last pixels
        // are written. A 4-bit row of 5 pixels has 2 whole bytes and 1 pixel left over.
        std::fill(row + wholeBytes, row + out.GetEffWidth(), 0);
        if (lastPixels != 0) row[wholeBytes] = packed(levels + wholeBytes * kPixelsPerByte, lastPixels);
    }
    return true;
}

// The dark and the light half of the scale are stretched apart, so that middle grey stays where it is.
uint8_t Stretched(int32_t level, int32_t lowest, int32_t highest) {
    const auto scaled = [](int32_t part, int32_t range) { return part * 127 / (range != 0 ? range : 1); };
    // With 40 as lowest and 216 as highest, level 84 becomes 44 * 127 / 87 = 64 and level 172
    // becomes 44 * 127 / 88 + 128 = 191. Level 50 reaches only 14 and so snaps to black.
    const int32_t stretched =
        level < 128 ? scaled(level - lowest, 127 - lowest) : scaled(level - 128, highest - 128) + 128;
    if (stretched >= 230) return kGrayWhite;
    return stretched < 26 ? kGrayBlack : static_cast<uint8_t>(stretched);
}

// Near-black stops at 1, since the text layers keep 0 for transparency.
uint8_t SnappedGray(uint8_t level) {
    if (level >= 240) return kGrayWhite;
    return level <= 20 ? 1 : level;
}

}  // namespace

void CxImagePlus::GrayFrom(const CxImagePlus& source) {
    if (GetBpp() != 8 || source.GetBpp() != 24) return;
    if (source.GetWidth() < GetWidth() || source.GetHeight() < GetHeight()) return;
    for (DWORD y = 0; y < GetHeight(); ++y) {
        const uint8_t* colors = source.GetBits(y);
        const auto row = Row(*this, y);
        for (size_t x = 0; x < row.size(); ++x) row[x] = Luma(ColorAt(colors, x));
    }
}

// Pixels darker than the threshold become 1, the others 0. The palette of `out` is not set here.
void CxImagePlus::Convert8bppGrayTo1bppGray(CxImagePlus& out, uint8_t threshold) const {
    Pack<1>(*this, out, [=](uint8_t level) { return level < threshold; });
}

void CxImagePlus::Convert8bppGrayTo4bppGray(CxImagePlus& out, uint8_t levels) const {
    const Shades shades(levels, IsTransparent());
    // Packing comes first, so that an `out` of the wrong depth or size keeps its palette.
    if (!Pack<4>(*this, out, [=](uint8_t level) { return shades.IndexOf(level); })) return;
    shades.SetPaletteOf(out);
    out.SetClrImportant(shades.Count());
    out.SetJpegQuality(kBestJpegQuality);
}

void CxImagePlus::Convert8bppGrayToLessShades(uint8_t levels) {
    if (GetBpp() != 8) return;
    const Shades shades(levels, IsTransparent());
    MapLevels(*this, [=](uint8_t level) { return shades.IndexOf(level); });
    shades.SetPaletteOf(*this);
    SetClrImportant(256);
}

// Analyze must have run on the histogram, since it is what sets the two levels used here.
void CxImagePlus::Threshold(const GrayScaleHistogram& histogram) {
    if (GetBpp() != 8) return;
    MapLevels(*this, [&](uint8_t level) { return Stretched(level, histogram.lowest, histogram.highest); });
}

void CxImagePlus::SmoothGrays(uint8_t spread) {
    if (GetBpp() != 24) return;
    const size_t width = GetWidth();
    for (DWORD y = 0; y < GetHeight(); ++y) {
        uint8_t* row = GetBits(y);
        for (size_t x = 0; x < width; ++x) {
            const tagRGBQUAD color = ColorAt(row, x);
            // With a spread of 10, the channels 100, 104 and 108 all become 104. The comparison is
            // strict, so a spread of 0 changes nothing.
            if (!IsNeutral(color) && Spread(color) < spread)
                std::fill_n(row + 3 * x, 3, SnappedGray(ChannelMean(color)));
        }
    }
}

// Weights the 3 x 3 neighbourhood 1-2-1 both ways, 16 in all: a lone 160 on 0 becomes 40, its
// direct neighbours 20 and the diagonal ones 10. The outermost rows and columns keep their values.
void CxImagePlus::GrayGaussianSmooth() {
    if (GetBpp() != 8) return;
    const size_t width = GetWidth();
    // The row before the current one as it was before smoothing.
    std::vector<uint8_t> previous(GetBits(), GetBits() + width);
    std::vector<uint16_t> columns(width);
    for (DWORD y = 1; y + 1 < GetHeight(); ++y) {
        uint8_t* row = GetBits(y);
        const uint8_t* next = GetBits(y + 1);
        // The vertical sums are finished before the row is overwritten, so the horizontal step
        // sees no smoothed pixel. A sum is at most 4 * 255 = 1020.
        for (size_t x = 0; x < width; ++x) columns[x] = static_cast<uint16_t>(previous[x] + 2 * row[x] + next[x]);
        std::copy_n(row, width, previous.begin());
        const uint16_t* sums = columns.data();
        for (size_t x = 1; x + 1 < width; ++x)
            row[x] = static_cast<uint8_t>((sums[x - 1] + 2 * sums[x] + sums[x + 1]) / 16);
    }
}
