#pragma once

#include <cstdint>

#include "core/CGMExtents.h"
#include "page/PageOptions.h"

// The decisions that are left once a block has been given to a builder. Like the block rules they see measures only.
namespace page {

struct TextMeasures {
    double inkPercent = 0;
    double areaSqIn = 0;
    bool singleShape = false;
    bool firstInContext = false;  // no other text has been found in the page context
};

// Light type on a dark ground, as opposed to one heavy glyph such as a bullet.
bool IsInverseText(const TextMeasures& text);

// Whether a picture has about as much ink as type on a grey tint.
bool MayBeShadedText(double inkPercent, double areaSqIn);

// The bits per pixel that a grey picture is reduced to; 0 keeps all its levels. The two figures are those of sixteen
// levels.
uint8_t GrayPictureBits(ENUM_CXIMAGEPLUS_TYPES type, double dominantPercent, double error);

// The two tests of a grey picture's levels, as its reduction to sixteen levels measures them: the share of the
// commonest of eight levels, and the error of sixteen. A picture the block rules took for a possible line is worth
// showing to the line builder only when a level clearly stands out; the line builder itself takes a picture whose
// levels reach the same bounds.
bool MayBeGrayLine(double dominantPercentOf8, double errorOf16);
bool HasLineLevels(double dominantPercentOf8, double errorOf16);

// A block this dark may be one dark band with light type in it.
bool MayHoldInverseText(double inkPercent);

// A line of type found in a picture can be lifted off it only where enough of its ground is light; over a dark part
// of the picture it belongs to the picture. Light is near the paper: on white paper from 224 up, on grey paper as far
// below the paper's own level.
uint8_t LightGroundLevel(uint8_t paperLevel);
bool IsOnLightGround(double lightPercent);

// A picture that a palette of 256 colours shows well, judged by how many of its pixels the palette counts.
bool ShowsInPalette(uint32_t countedPixels, uint32_t width, uint32_t height);

// A picture that may be a line of one colour.
struct LineMeasures {
    double shortSidePt = 0;
    double longSidePt = 0;
    double sideRatio = 0;  // short to long
    // The rest is known once the picture has been cropped.
    double whiteDepth = 0;  // pixels: the white inside the crop, spread evenly along its edge
    double fill = 1;        // the share of the commonest dark colour, from 0 to 1
    bool colorful = false;
};

bool IsSlender(const LineMeasures& line);
bool IsSolidLine(const LineMeasures& line);
// The box of a solid line without the ragged outermost pixels, when it has those.
CGMExtents CoreOfLine(const CGMExtents& box, const LineMeasures& line);

// What is painted over to erase a check box from the page: its inside, widened by a little more than the stroke. Box
// and stroke are in pixels of the mono, which `scale` turns into those of the page. `pagePlace` is the page raster's
// place on the sheet, and the result counts from its corner.
CGMExtents CheckBoxFootprint(const CGMExtents& box, int32_t stroke, double scale, const CGMExtents& pagePlace);

// A coloured area of the page that no component took, measured over the part that none covers: its size, and how far
// the hues of its cells spread (the standard deviation of blue, green and red, each less the luma, as one distance).
struct ColorAreaMeasures {
    double uncoveredSqIn = 0;
    double hueSpread = 0;
};

// A picture too pale to leave ink in the mono, as opposed to tinted paper or a flat tinted panel. Paper that has
// yellowed or browned, and lies under uneven light, varies in lightness but keeps its one hue; a pale watercolour or
// photograph mixes hues.
bool IsUncoveredPicture(const ColorAreaMeasures& area);

}  // namespace page
