/*
 * Cleans the margins and specks of a page or layer and cuts it down to its content. The work
 * happens in place, and the callers clean before they crop, because a leftover speck or scan
 * shadow would count as content and widen the box. Cropping swaps in a new, smaller image whose
 * offset records where the content lay.
 */
#include "core/Units.h"
#include "imageplus/CxImagePlus.h"
#include "imageplus/ImageRows.h"

using namespace imageplus;

namespace {

enum class Edge { Left, Right, FirstRows, LastRows };

// The wider a strip, the cleaner it must be to count as empty.
struct StripRule {
    int32_t sixteenthsOfInch;
    double whitePercent;
};

// Widest first: an edge is cleared by the widest strip that passes, and narrower ones are then
// skipped. At 300 dpi the strips are 75, 56, 37 and 18 pixels deep.
constexpr std::array<StripRule, 4> kStripRules{{{4, 99.9}, {3, 99.85}, {2, 99.25}, {1, 98.5}}};

// None when the strip is empty or larger than the image.
std::optional<Box> StripAlong(Edge edge, const CxImage& image, int32_t sixteenthsOfInch) {
    const bool isSide = edge == Edge::Left || edge == Edge::Right;
    const DWORD extent = isSide ? image.GetWidth() : image.GetHeight();
    const int64_t depth = int64_t{isSide ? image.GetXDPI() : image.GetYDPI()} * sixteenthsOfInch / 16;
    if (depth <= 0 || depth > extent) return std::nullopt;

    const auto size = static_cast<DWORD>(depth);
    // For the right and last edges the strip ends at the border: 75 pixels of a width of 2550
    // start at 2475.
    const DWORD start = edge == Edge::Left || edge == Edge::FirstRows ? 0 : extent - size;
    return isSide ? Box{start, 0, size, image.GetHeight()} : Box{0, start, image.GetWidth(), size};
}

// In a grey layer, 0 is transparent and shows the paper.
double WhitePercent(const CxImage& image, const Box& box) {
    uint64_t white = 0;
    for (DWORD y = box.y; y < box.y + box.height; ++y) {
        if (image.IsIndexed()) {
            white += std::ranges::count_if(Row(image, y).subspan(box.x, box.width),
                                           [](uint8_t level) { return level == 0 || level >= kPaperLevel; });
        } else {
            const uint8_t* row = image.GetBits(y);
            for (DWORD x = box.x; x < box.x + box.width; ++x) white += Luma(ColorAt(row, x)) >= kPaperLevel;
        }
    }
    return Percent(white, uint64_t{box.width} * box.height);
}

}  // namespace

void CxImagePlus::RemoveScanBoundaryNoise(uint8_t fill) {
    if (GetBpp() != 8 && GetBpp() != 24) return;
    std::array<bool, 4> cleaned{};
    for (const StripRule& rule : kStripRules) {
        for (const Edge edge : {Edge::Left, Edge::Right, Edge::FirstRows, Edge::LastRows}) {
            bool& isCleaned = cleaned[static_cast<size_t>(edge)];
            const std::optional<Box> strip = StripAlong(edge, *this, rule.sixteenthsOfInch);
            // The share must exceed the rule's percentage. It is measured on the current pixels,
            // so corners whitened along one edge already count as white for the next.
            if (isCleaned || !strip || WhitePercent(*this, *strip) <= rule.whitePercent) continue;
            if (IsIndexed()) {
                FillRectangleIndex(strip->x, strip->y, strip->width, strip->height, fill);
            } else {
                FillRectangleRGB(strip->x, strip->y, strip->width, strip->height, 0xFFFFFF);
            }
            isCleaned = true;
        }
    }
}

void CxImagePlus::SmoothWhitePaperNoise(uint8_t whiteIndex, uint8_t threshold) {
    if (GetBpp() != 8) return;
    for (DWORD y = 0; y < GetHeight(); ++y) {
        const auto row = Row(*this, y);
        for (DWORD x = 0; x < row.size(); ++x) {
            if (row[x] < threshold || row[x] == whiteIndex) continue;
            // Changes show at once to the pixels that follow. In a lone row of three light pixels
            // the first scores 2 and turns white, which leaves the second with 2 and the third
            // with 1, so all three vanish.
            const int32_t speckPixels = IsWhiteNoiseIndex(x, y, threshold, whiteIndex);
            if (speckPixels == 1 || speckPixels == 2) row[x] = whiteIndex;
        }
    }
}

int32_t CxImagePlus::IsWhiteNoiseIndex(DWORD x, DWORD y, uint8_t threshold, uint8_t whiteIndex,
                                       const uint8_t* bits) const {
    if (GetBpp() != 8 || x >= GetWidth() || y >= GetHeight()) return 0;
    if (!bits) bits = GetBits();
    int32_t speckPixels = 1;
    for (DWORD row = y > 0 ? y - 1 : 0; row <= y + 1 && row < GetHeight(); ++row) {
        for (DWORD column = x > 0 ? x - 1 : 0; column <= x + 1 && column < GetWidth(); ++column) {
            const uint8_t level = bits[size_t{row} * GetEffWidth() + column];
            // White is tested before darkness because the white index may be 0, which would
            // otherwise pass for a dark level. Neighbours beyond the image are never visited.
            if (level == whiteIndex || (row == y && column == x)) continue;
            if (level <= threshold) return 0;
            ++speckPixels;
        }
    }
    return speckPixels;
}

void CxImagePlus::CropWhiteSpace(uint8_t whiteIndex, uint8_t threshold) {
    if (GetBpp() != 8) return;
    const auto isContent = [=](uint8_t level) {
        return whiteIndex == kGrayWhite ? level < threshold : level != whiteIndex;
    };
    // An image without content has no box and keeps its size.
    if (const std::optional<Box> box = ContentBox(*this, isContent)) CropTo(*box);
    SetClrImportant(256);
}

// Without memory for the smaller image this one stays whole.
void CxImagePlus::CropTo(const Box& box) {
    CxImagePlus cropped(*this, GetNumColors(), box.width, box.height);
    if (!cropped.IsValid()) return;
    if (IsIndexed()) {
        // The constructor gave the new image a plain grey palette, so the real one and the
        // transparent index must be carried over.
        cropped.SetPalette(GetPalette(), GetNumColors());
        cropped.SetTransIndex(GetTransIndex());
    }
    // Counted in pixels of the image before the crop; it replaces any earlier offset.
    cropped.SetOffset(static_cast<int32_t>(box.x), static_cast<int32_t>(box.y));
    const size_t pixelBytes = BytesPerPixel(*this);
    for (DWORD y = 0; y < box.height; ++y) {
        std::copy_n(GetBits(box.y + y) + box.x * pixelBytes, box.width * pixelBytes, cropped.GetBits(y));
    }
    Transfer(cropped);
}
