#include "pixels/CGMColorReductionto256.h"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>
#include <vector>

#include "core/Units.h"
#include "pixels/NearestColor.h"
#include "pixels/PixelLoops.h"

using namespace pixels;

namespace {

constexpr size_t kFullSize = 256;
constexpr size_t kSmallSize = 16;
constexpr uint8_t kBlackIndex = 0;
constexpr uint8_t kTransparentIndex = 254;
constexpr uint8_t kWhiteIndex = 255;
constexpr int kMaxSplits = 8;

struct Palette {
    std::vector<tagRGBQUAD> colors;
    uint8_t whiteIndex = kWhiteIndex;
    // No opaque pixel is mapped to this index. It lies beyond a palette that needs none.
    uint8_t transparentIndex = kTransparentIndex;
    // The raster's own transparent colour, which is mapped there as well as the usual one.
    tagRGBQUAD transparentColor = kTransparentColor;
};

// How well a palette fits the pixels that were mapped to it.
struct Fit {
    std::array<uint32_t, kFullSize> counts{};
    std::array<uint64_t, kFullSize> errors{};
    uint32_t mapped = 0;
    uint32_t white = 0;
    uint32_t transparent = 0;
    uint64_t totalError = 0;

    // The three fixed entries are always in use.
    Fit() { counts[kBlackIndex] = counts[kTransparentIndex] = counts[kWhiteIndex] = 1; }

    uint32_t Counted() const { return mapped - transparent - white; }
    uint32_t MeanError() const {
        return mapped == transparent ? 0 : static_cast<uint32_t>(totalError / (mapped - transparent));
    }
    size_t EntriesAbove(uint32_t count) const {
        return std::ranges::count_if(counts, [count](uint32_t c) { return c > count; });
    }
    size_t UsedEntries() const { return EntriesAbove(0); }
};

Palette EvenPalette() {
    Palette palette;
    const auto eighth = [](int step) { return static_cast<uint8_t>(step * 36.4); };
    for (int i = 0; i < static_cast<int>(kFullSize); ++i)
        palette.colors.push_back(Rgb(eighth(i / 32), eighth(i / 4 % 8), static_cast<uint8_t>(i % 4 * 85)));
    palette.colors[kTransparentIndex] = kTransparentColor;
    palette.colors[kWhiteIndex] = kWhite;
    return palette;
}

// Where a colour goes, and how far it lies from the entry that it goes to.
struct Mapping {
    NearestColor::Match match{kBlackIndex};
    enum class Kind { Transparent, White, Other } kind = Kind::Other;
};

Mapping MapColor(uint32_t color, const Palette& palette, NearestColor& nearest, bool remember) {
    if (color == Packed(kTransparentColor) || SameRgb(Unpacked(color), palette.transparentColor))
        return {{palette.transparentIndex}, Mapping::Kind::Transparent};
    if (color == kPackedWhite) return {{palette.whiteIndex}, Mapping::Kind::White};
    if (color == Packed(kBlack)) return {};
    return {remember ? nearest.Find(Unpacked(color)) : nearest.FindOnce(Unpacked(color))};
}

void Count(Fit& fit, const Mapping& mapping, uint32_t pixels) {
    const uint64_t error = static_cast<uint64_t>(mapping.match.squaredDistance) * pixels;
    fit.counts[mapping.match.index] += pixels;
    fit.errors[mapping.match.index] += error;
    fit.totalError += error;
    fit.transparent += mapping.kind == Mapping::Kind::Transparent ? pixels : 0;
    fit.white += mapping.kind == Mapping::Kind::White ? pixels : 0;
}

// Maps every colour of the raster, a run of equal ones at a time, and writes the index of each.
Fit Map(std::span<const tagRGBQUAD> colors, const Palette& palette, std::span<uint8_t> indices) {
    NearestColor nearest(palette.colors, palette.transparentIndex);
    Fit fit;
    fit.mapped = static_cast<uint32_t>(colors.size());
    for (uint32_t begin = 0, end = 0; begin < fit.mapped; begin = end) {
        const uint32_t color = Packed(colors[begin]) & kRgbBits;
        do ++end;
        while (end < fit.mapped && (Packed(colors[end]) & kRgbBits) == color);
        const Mapping mapping = MapColor(color, palette, nearest, /*remember=*/true);
        Count(fit, mapping, end - begin);
        std::fill_n(indices.begin() + begin, end - begin, mapping.match.index);
    }
    return fit;
}

// The distinct colours of every `step`-th pixel, each with the number of those pixels that have it. The refining
// passes map the same samples again and again, and a page has far fewer colours than samples; since a fit only sums
// over the samples, each colour needs to be mapped once a pass.
class SampleColors {
public:
    SampleColors(std::span<const tagRGBQUAD> colors, size_t step) : m_samples(colors.size() / step) {
        const auto sample = [&](size_t i) { return Packed(colors[i * step]) & kRgbBits; };
        for (size_t begin = 0, end = 0; begin < m_samples; begin = end) {
            const uint32_t color = sample(begin);
            do ++end;
            while (end < m_samples && sample(end) == color);
            Add(color, static_cast<uint32_t>(end - begin));
        }
        std::erase_if(m_slots, [](const Slot& slot) { return slot.color == kEmpty; });
    }

    Fit Map(const Palette& palette) const {
        NearestColor nearest(palette.colors, palette.transparentIndex);
        Fit fit;
        fit.mapped = static_cast<uint32_t>(m_samples);
        for (const Slot& slot : m_slots) Count(fit, MapColor(slot.color, palette, nearest, false), slot.pixels);
        return fit;
    }

private:
    static constexpr uint32_t kEmpty = UINT32_MAX;  // a colour has 24 bits

    struct Slot {
        uint32_t color = kEmpty;
        uint32_t pixels = 0;
    };

    void Add(uint32_t color, uint32_t pixels) {
        // At most half full, so that a colour is found a slot or two from where it hashes to.
        if (2 * (m_used + 1) > m_slots.size()) Grow();
        Slot& slot = SlotOf(color);
        m_used += slot.color == kEmpty;
        slot.color = color;
        slot.pixels += pixels;
    }

    // Fibonacci hashing, whose top bits depend on every bit of the colour, then the next slot that holds the colour or
    // none.
    Slot& SlotOf(uint32_t color) {
        const size_t mask = m_slots.size() - 1;
        size_t i = (color * 0x9E3779B1u) >> (32 - std::countr_zero(m_slots.size()));
        while (m_slots[i].color != kEmpty && m_slots[i].color != color) i = (i + 1) & mask;
        return m_slots[i];
    }

    void Grow() {
        std::vector<Slot> slots = std::exchange(m_slots, std::vector<Slot>(std::max<size_t>(2 * m_slots.size(), 1024)));
        for (const Slot& slot : slots)
            if (slot.color != kEmpty) SlotOf(slot.color) = slot;
    }

    size_t m_samples;
    size_t m_used = 0;
    std::vector<Slot> m_slots;
};

// Moves the unused entries to the corners of small cubes around the entries with the largest errors.
void Split(Palette& palette, const Fit& fit, int pass) {
    std::vector<size_t> unused;
    std::array<double, kFullSize> weights;
    for (size_t i = 0; i < kFullSize; ++i) {
        if (fit.counts[i] == 0) unused.push_back(i);
        weights[i] = fit.counts[i] * Ratio(static_cast<double>(fit.errors[i]), fit.counts[i]);
    }

    const int offset = (15 >> pass) + 1;
    for (size_t next = 0; next < unused.size();) {
        const auto worst = std::ranges::max_element(weights);
        if (*worst == 0) return;
        *worst = 0;
        const tagRGBQUAD center = palette.colors[worst - weights.begin()];
        for (int corner = 0; corner < 8 && next < unused.size(); ++corner) {
            const auto moved = [&](uint8_t channel, int bit) {
                return static_cast<uint8_t>(corner & bit ? channel - offset : channel + offset);
            };
            palette.colors[unused[next++]] = Rgb(moved(center.red, 4), moved(center.green, 2), moved(center.blue, 1));
        }
    }
}

Fit Refine(Palette& palette, std::span<const tagRGBQUAD> colors, size_t step) {
    const SampleColors samples(colors, step);
    double previousError = 100000.0;
    for (int splits = 0;;) {
        const Fit fit = samples.Map(palette);
        const uint32_t error = fit.MeanError();
        const bool stalled = error <= 8192 && error / previousError >= 0.95;
        if (fit.UsedEntries() >= 250 || error < 17 || splits >= kMaxSplits || stalled) return fit;
        Split(palette, fit, ++splits);
        previousError = error;
    }
}

// Black, white and the commonest of the other entries, among which the transparent one stays if it is needed.
Palette SmallPalette(const Palette& full, const Fit& fit, bool keepTransparent) {
    std::vector<size_t> kept;
    for (size_t i = kBlackIndex + 1; i < kWhiteIndex; ++i)
        if (fit.counts[i] != 0) kept.push_back(i);
    const auto rank = [&](size_t i) { return keepTransparent && i == kTransparentIndex ? UINT32_MAX : fit.counts[i]; };
    while (kept.size() + 2 > kSmallSize) kept.erase(std::ranges::min_element(kept, {}, rank));

    Palette small{.colors = {kBlack, kWhite}, .whiteIndex = 1, .transparentColor = full.transparentColor};
    for (const size_t i : kept) {
        if (keepTransparent && i == kTransparentIndex)
            small.transparentIndex = static_cast<uint8_t>(small.colors.size());
        if (full.colors[i] != kBlack && full.colors[i] != kWhite) small.colors.push_back(full.colors[i]);
    }
    small.colors.resize(kSmallSize, kBlack);
    return small;
}

bool HasTransparentPixel(std::span<const tagRGBQUAD> colors) {
    return std::ranges::any_of(colors, [](tagRGBQUAD color) { return SameRgb(color, kTransparentColor); });
}

}  // namespace

void CGMColorReductionto256::Process() {
    if (!HasInput() || m_input->GetBpp() != 4) return;
    m_output = NewBitmapLike(L"ColorReductionto256", *m_input, 1, NewPixels::Zero);
    if (!m_output) return;

    const std::span<const tagRGBQUAD> colors = ColorViewOf(*m_input).Pixels();
    const size_t step = std::clamp<size_t>(colors.size() >> 13, 1, 8);
    Palette palette = EvenPalette();
    if (m_input->IsTransparent()) palette.transparentColor = m_input->GetTransparentColor();
    Fit fit = Refine(palette, colors, step);

    m_smallError = fit.MeanError() * fit.UsedEntries() < 24576;
    m_fewColors = (step != 1 || m_wantSixteen) && (fit.MeanError() < 200 || m_smallError);
    if (m_fewColors) {
        m_sixteenColors = fit.EntriesAbove(fit.Counted() / 100) < 32 && fit.EntriesAbove(fit.Counted() / 200) < 64;
        if (m_wantSixteen && m_sixteenColors)
            palette = SmallPalette(palette, fit, m_input->IsTransparent() || HasTransparentPixel(colors));
        fit = Map(colors, palette, ViewOf(*m_output).Pixels());
    }
    m_meanError = fit.MeanError();
    m_counted = fit.Counted();

    m_output->SetPalette(palette.colors.data(), static_cast<unsigned>(palette.colors.size()));
    // A transparent input has passed on an index that would hide the pixels of some colour.
    if (fit.transparent != 0 || m_input->IsTransparent()) m_output->SetTransparentIndex(palette.transparentIndex);
    Succeed();
}
