#include "page/BuilderRules.h"

#include <algorithm>

#include "core/Units.h"

namespace page {
namespace {

struct Span {
    int32_t start;
    int32_t length;
};

// Leaves out the margin on a side where it might not fit.
Span Widened(Span inner, int32_t margin, int32_t limit) {
    Span span = inner.start > margin ? Span{inner.start - margin, inner.length + 2 * margin}
                                     : Span{inner.start, inner.length + margin};
    if (span.start + span.length > limit) span.length = inner.length;
    return span;
}

}  // namespace

bool IsInverseText(const TextMeasures& text) {
    if (text.inkPercent <= 65.0 || (text.singleShape && text.areaSqIn < 0.25)) return false;
    return (text.inkPercent > 70.0 && !text.singleShape) || (text.areaSqIn < 2.0 && text.firstInContext);
}

bool MayBeShadedText(double inkPercent, double areaSqIn) {
    return inkPercent >= 26.0 && inkPercent <= 62.0 && areaSqIn <= 2000.0;
}

uint8_t GrayPictureBits(ENUM_CXIMAGEPLUS_TYPES type, double dominantPercent, double error) {
    if (type == CXIMAGEPLUS_TYPE_MONO) return 1;
    if (type == CXIMAGEPLUS_TYPE_FAKEMONO) return 2;
    return dominantPercent > 20.0 && error < 4.0 ? 4 : 0;
}

bool MayBeGrayLine(double dominantPercentOf8, double errorOf16) { return dominantPercentOf8 > 20.0 && errorOf16 < 5.0; }

bool HasLineLevels(double dominantPercentOf8, double errorOf16) {
    return dominantPercentOf8 >= 20.0 && errorOf16 <= 5.0;
}

bool MayHoldInverseText(double inkPercent) { return inkPercent > 70.0; }

uint8_t LightGroundLevel(uint8_t paperLevel) {
    constexpr int kLightOnWhite = 224;
    return static_cast<uint8_t>(std::clamp(paperLevel - (255 - kLightOnWhite), 0, kLightOnWhite));
}

bool IsOnLightGround(double lightPercent) { return lightPercent > 25.0; }

bool ShowsInPalette(uint32_t countedPixels, uint32_t width, uint32_t height) {
    return countedPixels > 0.7 * width * height;
}

bool IsSlender(const LineMeasures& line) { return line.shortSidePt <= 12.0 && line.sideRatio <= 0.1; }

bool IsSolidLine(const LineMeasures& line) {
    if (line.colorful && line.fill < 0.2) return false;
    // What is left of the skew puts more white beside a long line.
    if (line.longSidePt > 360.0 && line.shortSidePt <= 8.0 && line.whiteDepth < 3.0) return true;
    if (line.whiteDepth > (line.shortSidePt > 2.0 ? 1.25 : 1.4)) return false;
    return (line.shortSidePt < 4.0 && line.sideRatio < 0.01) || (line.shortSidePt < 6.0 && line.sideRatio < 0.02);
}

CGMExtents CoreOfLine(const CGMExtents& box, const LineMeasures& line) {
    if (line.whiteDepth <= (line.longSidePt > 288.0 ? 0.9 : 0.5)) return box;
    return box.Inflated(box.Width() > 2 ? -1 : 0, box.Height() > 2 ? -1 : 0);
}

CGMExtents CheckBoxFootprint(const CGMExtents& box, int32_t stroke, double scale, const CGMExtents& pagePlace) {
    const CGMExtents inside = box.Inflated(-stroke, -stroke);
    const int32_t margin = Truncate((stroke + 1) * scale);
    const auto along = [&](int32_t start, int32_t length, int32_t pageStart, int32_t pageLength) {
        return Widened({Truncate(start * scale) - pageStart, Truncate(length * scale)}, margin, pageLength);
    };
    const Span x = along(inside.left, inside.Width(), pagePlace.left, pagePlace.Width());
    const Span y = along(inside.top, inside.Height(), pagePlace.top, pagePlace.Height());
    return CGMExtents::FromSize(x.start, y.start, x.length, y.length);
}

// Measured on cells of the colour mask: old and yellowed book pages, brown paper under uneven light and pale tinted
// panels spread their hues by 1 to 7.7, pale watercolours by 21 to 35 and photographs by 26 and more. What the
// components of filed pictures and stamps leave uncovered around them is at most 1.5 square inches; the pale pictures
// left without a component are 20 and more.
bool IsUncoveredPicture(const ColorAreaMeasures& area) { return area.uncoveredSqIn >= 4.0 && area.hueSpread >= 12.0; }

}  // namespace page
