#include "islands/CGMBlackBackgroundImage.h"

#include <algorithm>

#include "core/Units.h"
#include "islands/CGMBuildColorMap.h"
#include "islands/CGMRectangularizeMap.h"
#include "islands/IslandMap.h"
#include "pixels/CGMConvertToGray.h"

using namespace islands;

namespace {

constexpr uint8_t LevelOf(uint8_t gray) { return gray; }
constexpr uint8_t LevelOf(tagRGBQUAD color) { return Luma(color); }

// A grey pixel that stays must not be taken for a transparent one.
constexpr uint8_t Opaque(uint8_t gray) { return gray == kGrayTransparent ? kGrayWhite : gray; }
constexpr tagRGBQUAD Opaque(tagRGBQUAD color) { return color; }

// Splits the rectangle between the page and the layer, in which it is white so far. `cells` is the rectangle's colour
// map without its frame.
template <class Pixel>
void SplitRectangle(PixelView<Pixel> page, PixelView<uint8_t> layer, const CGMExtents& rectangle,
                    PixelView<const uint8_t> cells, int scale, Pixel transparent) {
    const CGMExtents inside = rectangle.Intersection(page.Bounds());
    for (int y = inside.top; y <= inside.bottom; ++y) {
        const int cellY = y / scale - rectangle.top / scale;
        for (int x = inside.left; x <= inside.right; ++x) {
            // On a page whose size is no multiple of the scale, a rectangle may reach a little beyond its cells.
            // Nothing is known about that strip, so it is kept in the layer.
            const uint8_t cell = cells.At(x / scale - rectangle.left / scale, cellY, kMovable);
            Pixel& pixel = page(x, y);
            // The darker level wins, in case a neighbouring rectangle has moved this pixel already.
            if (cell == kMovable) layer(x, y) = std::min(layer(x, y), LevelOf(pixel));
            pixel = cell == kMovable || cell == kOutside ? transparent : Opaque(pixel);
        }
    }
}

}  // namespace

void CGMBlackBackgroundImage::SetRectangles(const CGMRectangularizeMap& rectangles, const CGMBitmap* reference) {
    const bool isScaled = reference && m_input;
    const double scaleX = isScaled ? Ratio(m_input->GetWidth(), reference->GetWidth()) : 1;
    const double scaleY = isScaled ? Ratio(m_input->GetHeight(), reference->GetHeight()) : 1;
    m_islandMap = rectangles.GetOutput();
    m_scale = static_cast<uint32_t>(Truncate(scaleX + 0.00001));

    m_rectangles.clear();
    for (const auto& [box, flags] : rectangles.GetRectangles()) {
        m_rectangles.emplace_back(CGMExtents(Truncate((box.left - 1) * scaleX), Truncate((box.top - 1) * scaleY),
                                             Round(box.right * scaleX) - 1, Round(box.bottom * scaleY) - 1),
                                  flags);
    }
}

void CGMBlackBackgroundImage::Process() {
    if (!HasInput()) return;
    m_transparencyUsed = m_input->IsTransparent();
    m_output = MakeWhitenedLayer();
    if (!m_output) return;

    if (m_input->IsColor() || m_input->IsGray()) {
        for (CGMRegionExtents& rectangle : m_rectangles)
            if ((rectangle.flags & kRectangleMixed) && !MoveFreeInk(rectangle)) return;
    }
    Succeed();
}

BitmapPtr CGMBlackBackgroundImage::MakeWhitenedLayer() const {
    BitmapPtr layer = m_input->IsIndexed() || m_input->IsGray() ? CopyBitmap(L"BlackBackgroundImage", *m_input)
                                                                : Run(CGMConvertToGray(m_input));
    if (!layer) return nullptr;
    bool notFound = false;
    const uint8_t white = layer->GetWhiteIndex(notFound);
    for (const CGMRegionExtents& rectangle : m_rectangles) FillBytes(*layer, rectangle, white);
    return layer;
}

// False when the rectangle's colour map can't be made.
bool CGMBlackBackgroundImage::MoveFreeInk(CGMRegionExtents& rectangle) {
    const BitmapPtr colorMap = Run(CGMBuildColorMap(m_islandMap, rectangle, m_scale));
    if (!colorMap) return false;
    const bool isScaleSupported = m_input->IsGray() ? m_scale == 1 : m_scale == 2 || m_scale == 4;
    if (!(rectangle.flags & kRectangleHasMovable) || !isScaleSupported) return true;

    const PixelView<const uint8_t> cells = AreaOf(ViewOf(*colorMap));
    const PixelView<uint8_t> layer = ViewOf(*m_output);
    if (m_input->IsGray()) {
        SplitRectangle(ViewOf(*m_input), layer, rectangle, cells, 1, kGrayTransparent);
    } else {
        // A page has one transparent colour: any other would hide the moved ink.
        const tagRGBQUAD transparent =
            m_input->IsTransparent() ? m_input->GetTransparentColor() : GrayColor(kGrayTransparent);
        SplitRectangle(ColorViewOf(*m_input), layer, rectangle, cells, static_cast<int>(m_scale), transparent);
    }
    m_transparencyUsed = true;
    return true;
}
