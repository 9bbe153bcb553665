/*
 * Decides whether a page has colour or grey areas and splits it into picture and text layers.
 * IsColor labels a shrunken page, and that map then steers two extractions from the full page:
 * coloured places go to the picture layer, the rest to the text layer. Grey pages follow the same
 * pattern with a map of their own size. Maps have a frame one pixel wide, hence the + 1 wherever
 * one is read. An extraction picks pixels, gives up if nothing is left, then cleans and crops; the
 * layer may already be changed when it returns false.
 */
#include "core/Units.h"
#include "imageplus/CxImagePlus.h"
#include "imageplus/ImageRows.h"
#include "imageplus/IslandMap.h"

using namespace imageplus;

namespace {

constexpr double kHistogramMarginInches = 0.25;
constexpr double kTextPeakFactor = 1.2;
constexpr double kGrayPeakFactor = 1.7;

constexpr int32_t kMinColorSpread = 16;
constexpr DWORD kColorSpeckRadius = 6;
constexpr DWORD kMinColorIslandPixels = 7;
constexpr double kMinColorPercentOfInk = 1.0;

// Picture layers finer than this are halved.
constexpr int32_t kMaxPictureDpi = 200;

// Text layers keep index 0 for transparency, so their black is index 1.
constexpr uint8_t kClear = 0;
constexpr uint8_t kTextBlack = 1;
constexpr uint8_t kLightestColorText = 240;

// Near black and near white a pixel needs more saturation to look coloured.
bool LooksColored(tagRGBQUAD color) {
    if (Spread(color) < kMinColorSpread) return false;
    const double fromMiddle = CxImage::Lightness(color) / 255.0 - 0.5;
    return CxImage::Saturation(color) / 255.0 >= 3.5 * fromMiddle * fromMiddle + 0.05;
}

uint8_t ColorLabel(tagRGBQUAD color) {
    if (LooksColored(color)) return kIsland;
    return ChannelMean(color) >= kPaperLevel ? kBackground : kDark;
}

// Black moves up to 1 because 0 would make it transparent. With a lightest text level of 240,
// level 0 gives 1, 240 stays 240 and 241 becomes clear.
uint8_t TextIndex(uint8_t level, uint8_t lightestText) {
    return level > lightestText ? kClear : std::max(level, kTextBlack);
}

bool AnalyzePage(GrayScaleHistogram& histogram, const CxImage& page) {
    return histogram.Build(page, kHistogramMarginInches) && histogram.Analyze();
}

// The labels that a quarter-scale map has for one row of the page. It keeps within the map, whatever its size.
class QuarterMapRow {
public:
    // Four page rows share one map row, and the + 1 skips the frame: page row 10 reads map row 3.
    // The span points into the map, which must outlive this object.
    QuarterMapRow(const CxImage& map, DWORD y) : m_labels(Row(map, std::min(map.GetHeight() - 1, y / 4 + 1))) {}

    bool IsColor(size_t x) const { return m_labels[std::min(m_labels.size() - 1, x / 4 + 1)] == kIsland; }

private:
    std::span<const uint8_t> m_labels;
};

void FillColorIslands(CxImage& layer, const CxImage& map, uint8_t fill) {
    for (DWORD y = 0; y < layer.GetHeight(); ++y) {
        const QuarterMapRow labels(map, y);
        const auto row = Row(layer, y);
        for (size_t x = 0; x < row.size(); ++x) row[x] = labels.IsColor(x) ? fill : row[x];
    }
}

// The map's size isn't compared, since QuarterMapRow clamps its reads. The layer's own depth is
// left to the callers.
bool FitsColorSource(const CxImage& layer, const CxImage& source, const CxImage& map) {
    return source.GetBpp() == 24 && SameSize(layer, source) && map.GetBpp() == 8;
}

// PickFromGray reads the map without clamping, so here the map must match the source exactly.
bool FitsGraySource(const CxImage& layer, const CxImage& source, const CxImage& map) {
    return layer.GetBpp() == 8 && source.GetBpp() == 8 && SameSize(layer, source) && IsMapOf(map, source);
}

// Sets each pixel of a grey layer to `pick(source level, is text)`.
template <typename Pick>
void PickFromGray(CxImage& layer, const CxImage& source, const CxImage& map, Pick pick) {
    for (DWORD y = 0; y < layer.GetHeight(); ++y) {
        const auto levels = Row(source, y);
        std::transform(levels.begin(), levels.end(), map.GetBits(y + 1) + 1, layer.GetBits(y),
                       [&](uint8_t level, uint8_t label) { return pick(level, label == kGrayText); });
    }
}

template <typename IsContent>
bool HasContent(const CxImage& layer, IsContent isContent) {
    for (DWORD y = 0; y < layer.GetHeight(); ++y) {
        if (std::ranges::any_of(Row(layer, y), isContent)) return true;
    }
    return false;
}

// Text layers use a grey ramp in which entry 1 would be slightly lighter than black, so that entry
// is set to real black.
void StartTextLayer(CxImage& layer) {
    layer.SetTransIndex(kClear);
    layer.SetPaletteColor(kTextBlack, kBlack);
}

}  // namespace

bool CxImagePlus::IsColor(CxImagePlus& map) {
    if (!IsAppropriate()) return true;
    if (GetBpp() != 24) return false;
    // Two pixels more each way make room for the frame, which stays background so that the floods
    // in RemoveSmallIslands stop there.
    CxImagePlus labels(*this, 256, GetWidth() + 2, GetHeight() + 2);
    if (!labels.IsValid()) return Fail(labels.GetLastError());
    labels.ClearMap(kMarked);
    const size_t width = GetWidth();
    for (DWORD y = 0; y < GetHeight(); ++y) {
        const uint8_t* colors = GetBits(y);
        uint8_t* row = labels.GetBits(y + 1) + 1;
        for (size_t x = 0; x < width; ++x) row[x] = ColorLabel(ColorAt(colors, x));
    }
    // Islands of six pixels or fewer go back to background, so stray specks don't make a page
    // count as coloured.
    labels.RemoveSmallIslands(kColorSpeckRadius, kMinColorIslandPixels);
    map.Transfer(labels);
    // Colour is weighed against the dark pixels, not the whole page: 50 coloured to 5000 dark is
    // just enough. The minimum of 1 avoids a division by zero on a page without dark pixels.
    return Percent(CountLabel(map, kIsland), std::max<uint64_t>(1, CountLabel(map, kDark))) >= kMinColorPercentOfInk;
}

bool CxImagePlus::IsGray(GrayScaleHistogram& histogram) const {
    if (GetBpp() != 24 || !AnalyzePage(histogram, *this)) return false;
    // The stretched copy has a new image's default resolution, not the page's: its histogram leaves out a quarter
    // inch at 96 dpi, whatever the page's resolution.
    CxImagePlus stretched(GetWidth(), GetHeight(), 8, CXIMAGE_FORMAT_PNG);
    stretched.SetGrayPalette();
    stretched.GrayFrom(*this);
    stretched.Threshold(histogram);
    GrayScaleHistogram levels(kGrayPeakFactor);
    // The page's own histogram drives the stretch; the verdict comes from a second one, taken of
    // the stretched copy with a stricter peak factor.
    return AnalyzePage(levels, stretched) && levels.peaks > 0;
}

bool CxImagePlus::ExtractColorLayerAsColor(const CxImagePlus& source, const CxImagePlus& map) {
    // Reset first, because a layer that ends up uncropped would otherwise keep an old offset.
    SetOffset(0, 0);
    if (GetBpp() != 24 || !FitsColorSource(*this, source, map)) return false;
    bool hasColor = false;
    const size_t width = GetWidth();
    for (DWORD y = 0; y < GetHeight(); ++y) {
        const QuarterMapRow labels(map, y);
        const uint8_t* colors = source.GetBits(y);
        uint8_t* row = GetBits(y);
        for (size_t x = 0; x < width; ++x) {
            const bool isColor = labels.IsColor(x);
            for (size_t i = 3 * x; i < 3 * x + 3; ++i) row[i] = isColor ? colors[i] : kGrayWhite;
            hasColor |= isColor;
        }
    }
    if (!hasColor) return false;

    // Halving comes before the crop, so the offset counts pixels of the halved layer.
    HalveWhenFine();
    RemoveScanBoundaryNoise(0);
    if (const auto box = ContentBox(*this, [](uint8_t channel) { return channel != kGrayWhite; })) CropTo(*box);
    // Set after the crop, which brings in a new image with settings of its own.
    SetClrImportant(0);
    SetJpegQuality(map.GetJpegQuality());
    return true;
}

bool CxImagePlus::ExtractColorTextLayerAsGray(const CxImagePlus& source, const CxImagePlus& map) {
    SetOffset(0, 0);
    if (GetBpp() != 8) return false;
    StartTextLayer(*this);
    if (!FitsColorSource(*this, source, map)) return false;
    GrayFrom(source);
    // Colour areas become white for now, so that they neither count as text nor weigh on the
    // histogram.
    FillColorIslands(*this, map, kGrayWhite);
    if (!HasContent(*this, [](uint8_t level) { return level <= kPaperLevel; })) return false;

    GrayScaleHistogram histogram(kTextPeakFactor);
    // If the page can't be analysed, the text keeps its levels unstretched.
    if (AnalyzePage(histogram, *this)) Threshold(histogram);
    MapLevels(*this, [](uint8_t level) { return TextIndex(level, kLightestColorText); });
    // Makes the colour areas transparent outright, whatever level the stretch left in them.
    FillColorIslands(*this, map, kClear);

    SmoothWhitePaperNoise(kClear, kPaperLevel);
    RemoveScanBoundaryNoise(kClear);
    FinishTextLayer(source);
    return true;
}

bool CxImagePlus::ExtractGrayAreaLayerAsGray(const CxImagePlus& source, const CxImagePlus& map) {
    if (!FitsGraySource(*this, source, map)) return false;
    // Must precede HalveWhenFine, which decides by this layer's own resolution.
    CopyResolution(source, *this);
    PickFromGray(*this, source, map, [](uint8_t level, bool isText) { return isText ? kGrayWhite : level; });
    if (!HasContent(*this, [](uint8_t level) { return level < kPaperLevel; })) return false;

    HalveWhenFine();
    SmoothWhitePaperNoise(kGrayWhite, kPaperLevel);
    CropWhiteSpace(kGrayWhite, kPaperLevel);
    SetJpegQuality(map.GetJpegQuality());
    return true;
}

bool CxImagePlus::ExtractGrayTextLayerAsGray(const CxImagePlus& source, const CxImagePlus& map) {
    if (GetBpp() != 8) return false;
    StartTextLayer(*this);
    if (!FitsGraySource(*this, source, map)) return false;
    PickFromGray(*this, source, map,
                 [](uint8_t level, bool isText) { return isText ? TextIndex(level, kPaperLevel) : kClear; });
    if (!HasContent(*this, [](uint8_t index) { return index != kClear; })) return false;

    // Anything lighter than kPaperLevel is clear already, so only lone pixels of exactly that
    // level can still be removed.
    SmoothWhitePaperNoise(kClear, kPaperLevel);
    FinishTextLayer(source);
    return true;
}

void CxImagePlus::HalveWhenFine() {
    // Both directions must exceed the limit: 300 dpi is halved once, 200 dpi is left alone, and
    // 800 dpi is also halved only once.
    if (GetXDPI() > kMaxPictureDpi && GetYDPI() > kMaxPictureDpi) Shrink2x(*this, 2);
}

void CxImagePlus::FinishTextLayer(const CxImage& source) {
    // With 0 as the white index the threshold plays no part: every pixel that isn't clear is
    // content. Quality comes after the crop, which would reset it.
    CropWhiteSpace(kClear, kPaperLevel);
    SetJpegQuality(kBestJpegQuality);
    CopyResolution(source, *this);
}
