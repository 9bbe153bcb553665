#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "core/Units.h"

// What a block of the page is, judged by the sizes of its connected shapes. Text is many shapes of a glyph's size and
// little else; a large shape among them is a frame or a table; anything else is a picture. These rules see measures
// only, never a raster.
namespace page {

enum class BlockKind {
    Trash,
    Mark,  // a full stop, a dash or a thin rule: text, and too small to hold an underline
    Text,
    SingleGlyph,
    TextBesidePicture,  // text, once its largest shape has been lifted out as a picture
    Picture,
    ThinPicture,  // may turn out to be a line of one colour
};

// One connected shape.
struct ShapeMeasures {
    int32_t width = 0;  // pixels
    int32_t height = 0;
    int32_t inkPixels = 0;
    // These two are costly, and are measured only for a block's lone shape.
    int32_t borderPixels = 0;
    double compactness = 0;
    unsigned xDpi = 300;
    unsigned yDpi = 300;

    double Aspect() const { return Ratio(height, width); }
    double BoxArea() const { return static_cast<double>(width) * height; }
    double Density() const { return Ratio(inkPixels, BoxArea()); }
    double SquarePoints(double pixels) const {
        return Ratio(pixels * kPointsPerInch * kPointsPerInch, static_cast<double>(xDpi) * yDpi);
    }
};

// A block's mono raster and the census of its shapes; CGMExtractShapeExtents says what each class of shape is.
struct BlockMeasures {
    int32_t shapes = 0;
    int32_t text = 0;
    int32_t wide = 0;
    int32_t large = 0;
    int32_t flat = 0;
    int32_t lineLike = 0;
    int32_t thin = 0;
    int32_t nonText = 0;
    int32_t dust = 0;
    int32_t dots = 0;    // too small to count as shapes
    int32_t glyphs = 0;  // shapes that the page's text detector has recognised
    double inkPercent = 0;
    double largestInkPercent = 0;  // the share of the block that its largest shape covers
    ShapeMeasures largest;         // the shape with most ink
    double areaSqIn = 1;
    double aspect = 1;     // height to width
    double sideRatio = 1;  // short side to long side

    double TextPercent() const { return Percent(text, shapes - dust); }
    double WidePercent() const { return Percent(wide, shapes - dust); }
    double NonTextPercent() const { return Percent(nonText, shapes - dust); }
    double GlyphPercent() const { return Percent(glyphs, shapes); }
    double DustPercent() const { return Percent(dust, text + dust); }
    double FlatPercent() const { return Percent(flat, nonText); }
    double TextPerSqIn() const { return Ratio(text, areaSqIn); }
    bool IsAllDust() const { return dust == shapes; }
    bool HasOnlyFlatLines() const { return lineLike > 0 && flat == lineLike; }
};

// What is known about the page around the block.
struct PageTraits {
    bool noText = false;
    bool largeText = false;
    // The host wants blocks of this page's script read, although their shapes look nothing like Latin text.
    bool scriptIsText = false;
};

// A closer look that may overrule the census, and is too costly to take at every block.
enum class BlockProbe { None, Border, Underlines };

struct BlockVerdict {
    BlockKind kind;  // holds when the probe finds nothing
    BlockProbe probe = BlockProbe::None;

    friend bool operator==(const BlockVerdict&, const BlockVerdict&) = default;
};

// For the lone shape of a tiny block: a full stop or a hyphen, not a speck.
bool IsPunctuation(const ShapeMeasures& shape);

// By its box alone; only then is the shape worth measuring.
bool MayBeCheckBox(const ShapeMeasures& shape);
// The width in points of the outline, when the shape is a hollow square.
std::optional<double> CheckBoxStrokePt(const ShapeMeasures& shape);

// A grey area printed as a screen of dots, with nothing to read in it.
bool IsScreenedTint(const BlockMeasures& block);

// For a block without shapes. The sides are in whole points.
bool IsThinRule(int32_t widthPt, int32_t heightPt);

// For a block whose shapes are all dust: one solid dot, or the two bars of an equals sign.
bool IsDustWorthKeeping(std::span<const ShapeMeasures> shapes);

// For a block of text: a photograph set into it. It may cover little of the block, but it is one solid, compact shape
// that no letter or rule resembles.
bool HoldsSolidPicture(const BlockMeasures& block);
// For a block of text: a line drawing beside it. It is less solid than a photograph, but it inks a fair part of its
// box, which no frame or rule around text does, and it lies beside the text, not around it.
bool HoldsDrawnPicture(const BlockMeasures& block);

// For a block whose shapes are all dust: a rule too short for the line finder, such as the stroke between two columns
// of a small table. Its box is small, but it is line art, not a speck.
bool IsShortRule(const ShapeMeasures& shape);

// The page's text detector has seen enough shapes for its glyphs to be counted in a block.
constexpr bool HasGlyphCensus(size_t pageShapes) { return pageShapes > 10; }

BlockVerdict ClassifyBlock(const BlockMeasures& block, const PageTraits& traits);

// Whether a frame at this level of nesting, counted from 1, is still opened.
constexpr bool MayOpenBorder(int32_t depth, bool insideTable) { return depth <= (insideTable ? 12 : 3); }

}  // namespace page
