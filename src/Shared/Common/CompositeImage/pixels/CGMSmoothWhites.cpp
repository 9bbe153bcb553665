/*
 * Snaps pixels near either end of the range to pure white or black and copies the others. Limits
 * holds the two bounds for all layouts: colours are tested on three channels at once, palette
 * entries by their colour, and plain grey levels through a table.
 */
#include "pixels/CGMSmoothWhites.h"

#include "pixels/PixelLoops.h"

using namespace pixels;

namespace {

// One bit for each channel that is above `level`. Adding the rest of the range makes just those carry into the byte
// above, which has been cleared for it.
constexpr uint32_t ChannelsAbove(uint32_t color, uint32_t level) {
    // For level 12 the rest is 243: a channel of 13 reaches 256 and carries, while 12 stops at
    // 255. Red and blue are added together and green apart, so that each has a free byte above it.
    const uint32_t rest = 255 - level;
    return (((color & 0xFF00FF) + rest * 0x010001) & 0x1000100) | (((color & 0x00FF00) + rest * 0x000100) & 0x0010000);
}

struct Limits {
    uint8_t blackUpTo;
    uint8_t whiteFrom;

    bool IsBlack(uint32_t color) const { return ChannelsAbove(color, blackUpTo) == 0; }
    // Inverting turns the distance from white into a distance from 0. With whiteFrom at 243, a
    // channel of 243 becomes 12 and passes, while 242 becomes 13 and fails.
    bool IsWhite(uint32_t color) const { return ChannelsAbove(~color, kGrayWhite - whiteFrom) == 0; }
};

void SmoothIndexed(const CGMBitmap& input, PixelView<uint8_t> out, Limits limits) {
    bool noWhite = false;
    bool noBlack = false;
    const uint8_t white = input.GetWhiteIndex(noWhite);
    const uint8_t black = input.GetBlackIndex(noBlack);
    const PaletteTable palette = PaletteTableOf(input);
    MapBytes(ViewOf(input), out, [&](uint8_t index) {
        // Pixels can only move to entries that the palette has; without a white or black entry
        // they keep their index.
        if (!noWhite && limits.IsWhite(Packed(palette[index]))) return white;
        return !noBlack && limits.IsBlack(Packed(palette[index])) ? black : index;
    });
}

}  // namespace

std::array<uint8_t, 256> CGMSmoothWhites::GrayLevels(uint8_t threshold) {
    // A threshold of 12 blackens levels up to 12 and whitens those from 243. From 128 on the two
    // ranges overlap, and white wins because it is tested first.
    const Limits limits{threshold, static_cast<uint8_t>(kGrayWhite - threshold)};
    std::array<uint8_t, 256> levels{};
    for (int level = 0; level < 256; ++level)
        levels[level] = level >= limits.whiteFrom   ? kGrayWhite
                        : level <= limits.blackUpTo ? kGrayBlack
                                                    : static_cast<uint8_t>(level);
    return levels;
}

void CGMSmoothWhites::Process() {
    if (!HasInput()) return;
    m_output = NewBitmapLike(L"SmoothWhite", *m_input, m_input->GetBpp(), NewPixels::Unset);
    if (!m_output) return;

    const Limits limits{m_threshold, static_cast<uint8_t>(kGrayWhite - m_threshold)};
    if (m_input->GetBpp() == 4) {
        TransformPacked(ColorViewOf(*m_input), ColorViewOf(*m_output), [limits](uint32_t color) {
            const uint32_t unlessWhite = limits.IsBlack(color) ? Packed(kBlack) : color;
            return limits.IsWhite(color) ? kPackedWhite : unlessWhite;
        });
    } else if (m_input->IsIndexed()) {
        SmoothIndexed(*m_input, ViewOf(*m_output), limits);
    } else {
        const std::array<uint8_t, 256> levels = GrayLevels(m_threshold);
        TransformPixels(ViewOf(*m_input), ViewOf(*m_output), [&levels](uint8_t level) { return levels[level]; });
    }
    Succeed();
}
