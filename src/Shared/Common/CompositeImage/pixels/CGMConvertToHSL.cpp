/*
 * Process fills a one-byte lightness map; for a colour raster, FindDominantColor then counts the
 * levels of that map, picks the fullest middle one and averages the input's colours there.
 * PaintDominantColor reads the same map later to decide which pixels of a target become white,
 * black or dominant, so it does nothing until an output exists.
 */
#include "pixels/CGMConvertToHSL.h"

#include <algorithm>
#include <numeric>

#include "core/Units.h"
#include "pictrix/CxImage.h"
#include "pixels/PixelLoops.h"

using namespace pixels;

namespace {

constexpr uint8_t kDarkLimit = 35;
constexpr uint8_t kLightLimit = 220;
constexpr uint64_t kMaxSamples = 101;

tagRGBQUAD MeanColorAt(uint8_t level, std::span<const uint8_t> levels, std::span<const tagRGBQUAD> colors) {
    ColorSum sum;
    for (size_t i = 0; i < levels.size() && sum.count < kMaxSamples; ++i)
        if (levels[i] == level) sum.Add(colors[i]);
    return sum.Mean();
}

}  // namespace

void CGMConvertToHSL::Process() {
    if (!HasInput()) return;
    // Only a colour raster has lightness to measure: any other gets a black map, and no colour is found in it.
    const bool isColor = m_input->GetBpp() == sizeof(tagRGBQUAD);
    m_output = NewBitmapLike(L"ConvertToHSL", *m_input, 1, isColor ? NewPixels::Unset : NewPixels::Zero);
    if (!m_output) return;

    m_output->SetGray();
    if (isColor) {
        MapPixels(ColorViewOf(*m_input), ViewOf(*m_output), [](tagRGBQUAD color) {
            const uint8_t lightness = CxImage::Lightness(color);
            return lightness > kLightLimit ? kGrayWhite : lightness;
        });
        FindDominantColor();
    }
    Succeed();
}

void CGMConvertToHSL::FindDominantColor() {
    const PixelView<const uint8_t> levels = ViewOf(*m_output);
    const LevelCounts counts = CountLevels(levels);
    // Levels 36 to 220 compete, for the end is one past 220. Equal counts go to the darker level,
    // as max_element returns the first maximum.
    const auto first = counts.begin() + kDarkLimit + 1;
    const auto last = counts.begin() + kLightLimit + 1;
    const auto peak = std::max_element(first, last);
    if (*peak == 0) return;

    m_dominantLevel = static_cast<int>(peak - counts.begin());
    m_shareOfCounted = Percent(*peak, std::accumulate(first, last, 0.0));
    m_shareOfAll = Percent(*peak, static_cast<double>(levels.Area()));
    // Both shares must pass: of 1000 pixels with 800 in the range, a peak of 360 gives 45 % and 36
    // % and is accepted, while 340 gives 42.5 % and 34 % and is not.
    m_found = m_shareOfCounted > 40.0 && m_shareOfAll > 35.0;
    // Must come after m_found is set, since GetDominantLightness returns 0 until then.
    if (m_found) m_dominantColor = MeanColorAt(GetDominantLightness(), levels.Pixels(), ColorViewOf(*m_input).Pixels());
}

void CGMConvertToHSL::PaintDominantColor(CGMBitmap* target) const {
    if (!m_output || !target) return;
    TransformPixels(ViewOf(*m_output), ColorViewOf(*target), [dominant = Packed(m_dominantColor)](uint8_t level) {
        return Unpacked(level > kLightLimit ? kPackedWhite : level < kDarkLimit ? Packed(kBlack) : dominant);
    });
}
