/*
 * Sorts blocks and single shapes into text, pictures, lines, check boxes and tints, from measures
 * alone. ClassifyBlock runs from the plainest case to the most doubtful: blocks without large
 * shapes or much dust, then text that may stand in a frame, then forms, and last the kinds of
 * picture. Its verdict may name a probe, a further search for a border or for underlines. Two
 * tables hold alternative rules, of which one match is enough. The functions keep no state, so the
 * order of the tests carries the meaning.
 */
#include "page/ClassificationRules.h"

#include <algorithm>
#include <limits>

namespace page {
namespace {

constexpr int32_t kAny = std::numeric_limits<int32_t>::max();

// Both ends count as inside.
struct CountRange {
    int32_t least;
    int32_t most;

    bool Contains(int32_t count) const { return count >= least && count <= most; }
};

// A row matches when all its bounds hold. A block of 0.1 square inch with 20 dots has 200 per
// square inch; with 5 text shapes, 25 shapes in all, no glyph and 40 percent ink it meets the
// sixth row.
struct TintRule {
    double dotsPerSqInAbove;
    int32_t dotsAbove;
    CountRange text;
    CountRange shapes;
    int32_t mostGlyphs;
    double inkPercentAbove;

    bool Matches(const BlockMeasures& block) const {
        return Ratio(block.dots, block.areaSqIn) > dotsPerSqInAbove && block.dots > dotsAbove &&
               text.Contains(block.text) && shapes.Contains(block.shapes) && block.glyphs <= mostGlyphs &&
               block.inkPercent > inkPercentAbove;
    }
};

// The dots of a screen run together into shapes as it gets darker, and now and then one of those passes for a glyph.
// clang-format off
constexpr TintRule kTintRules[] = {
    // dots/sq in  dots  text        shapes      glyphs  ink %
    {  1500,       0,    {0, 3},     {0, 5},     0,      20},
    {  2000,       0,    {0, 4},     {0, 10},    0,      20},
    {  2000,       1000, {0, 9},     {0, 20},    0,      20},
    {  500,        100,  {21, kAny}, {0, kAny},  0,      20},
    {  400,        30,   {6, kAny},  {11, kAny}, 0,      20},
    {  160,        8,    {3, 14},    {6, 29},    0,      35},
    {  200,        15,   {4, 24},    {11, 49},   0,      35},
    {  250,        50,   {4, 29},    {11, 59},   0,      38},
    {  300,        20,   {2, 9},     {11, 19},   0,      35},
    {  650,        40,   {2, 9},     {6, 19},    0,      18},
    {  160,        10,   {3, 9},     {6, 19},    2,      35},
    {  170,        18,   {3, 17},    {6, 29},    1,      35},
    {  250,        100,  {4, 34},    {11, 59},   1,      38},
    {  300,        50,   {4, 19},    {11, 49},   2,      38},
    {  400,        30,   {4, 19},    {11, 39},   1,      30},
    {  500,        75,   {4, 34},    {11, 54},   2,      34},
};
// clang-format on

struct FramedTextRule {
    // Below any density or percentage, so that a bound left out of a row is met even by a measure
    // of 0, which a strict comparison with 0 would reject.
    static constexpr double kNoLimit = -1;

    double textPerSqInAbove = kNoLimit;
    double glyphPercentAbove = kNoLimit;
    // Has no default that lets blocks pass: a row without it would get 0, and no block has less
    // dust than that.
    double dustPercentBelow;
    double textPercentAbove = kNoLimit;

    bool Matches(const BlockMeasures& block) const {
        return block.TextPerSqIn() > textPerSqInAbove && block.GlyphPercent() > glyphPercentAbove &&
               block.DustPercent() < dustPercentBelow && block.TextPercent() > textPercentAbove;
    }
};

// The sparser the text, the cleaner it has to be.
constexpr FramedTextRule kFramedTextRules[] = {
    {.textPerSqInAbove = 15.0, .dustPercentBelow = 50.0},
    {.glyphPercentAbove = 30.0, .dustPercentBelow = 15.0, .textPercentAbove = 70.0},
    {.textPerSqInAbove = 5.0, .dustPercentBelow = 50.0, .textPercentAbove = 70.0},
    {.textPerSqInAbove = 2.6, .dustPercentBelow = 4.75, .textPercentAbove = 87.0},
    {.textPerSqInAbove = 2.5, .dustPercentBelow = 5.0, .textPercentAbove = 90.0},
    {.textPerSqInAbove = 2.0, .dustPercentBelow = 15.0, .textPercentAbove = 95.0},
};

constexpr double kLargestSearchedAreaSqIn = 2000.0;

// Neither end counts as between.
bool IsBetween(double value, double low, double high) { return value > low && value < high; }

double SquarenessPercent(const ShapeMeasures& shape) {
    return Percent(std::min(shape.width, shape.height), std::max(shape.width, shape.height));
}

// On a page set in large type a few large shapes are just letters.
bool HasLargeShapes(const BlockMeasures& block, const PageTraits& traits) {
    // Dust is left out of the total, so that specks do not hide large shapes. Two large ones among
    // 50 shapes, 40 of them dust, make 20 percent: enough on an ordinary page, too few on one in
    // large type.
    const double largePercent = Percent(block.large, block.shapes - block.dust);
    return traits.largeText ? largePercent >= 30.0 : largePercent > 0.0;
}

// Clean text may carry much dust of its own: dots, accents and leaders.
bool IsDusty(const BlockMeasures& block) {
    const double dust = block.DustPercent();
    const double text = block.TextPercent();
    const double glyphs = block.GlyphPercent();
    // The cleaner the rest, the more dust is excused. At 60 percent dust, a block with 99.5
    // percent text passes at once, while one with 95 percent needs the last excuse, for long,
    // shallow blocks.
    const bool excused = (text > 99.0 && dust < 65.0) || (text > 90.0 && dust < 55.0 && glyphs > 4.0) ||
                         (block.shapes <= 5 && text > 99.0 && dust < 75.0) ||
                         (block.shapes > 20 && text > 79.0 && dust < 95.0 && block.aspect < 0.05 && glyphs > 2.5);
    return dust >= 50.0 && !excused;
}

// For a block without large shapes or much dust.
BlockKind ClassifyPlainBlock(const BlockMeasures& block, const PageTraits& traits) {
    const double text = block.TextPercent();
    if (text == 100.0 || (text > 85.0 && block.WidePercent() < 15.0))
        return block.shapes == 1 && block.text == 1 ? BlockKind::SingleGlyph : BlockKind::Text;
    // Where the measures leave doubt, the page decides: only one without text makes the block a
    // picture.
    return traits.noText ? BlockKind::Picture : BlockKind::Text;
}

// Many glyph-sized shapes beside a large one: probably text inside a frame or a table.
bool MayBeFramedText(const BlockMeasures& block) {
    return std::ranges::any_of(kFramedTextRules, [&](const FramedTextRule& rule) { return rule.Matches(block); });
}

// For a block that looked like framed text but has no frame to take out.
BlockKind ClassifyUnframedBlock(const BlockMeasures& block, const PageTraits& traits) {
    const double density = block.TextPerSqIn();
    const double dust = block.DustPercent();
    const bool denseAndClean = (density > 15.0 && dust < 5.0) || (traits.largeText && density > 6.0 && dust < 7.5);
    // Flat shapes help above 25 percent and otherwise hurt: at 10 percent the block is a picture
    // however dense its text, as the second way requires none at all.
    const bool readsAsText =
        block.FlatPercent() > 25.0 || (denseAndClean && block.TextPercent() > 90.0 && block.FlatPercent() == 0.0);
    // A heavily inked largest shape overrules both ways.
    return readsAsText && block.largestInkPercent <= 30.0 ? BlockKind::Text : BlockKind::Picture;
}

// Blanks to fill in, with or without a few words beside them.
bool IsFormLine(const BlockMeasures& block) {
    if (block.IsAllDust() && block.HasOnlyFlatLines()) return true;
    // The last two conditions together require a shape that is not text, and each such shape to be
    // flat.
    return block.inkPercent < 20.0 && block.text > 0 && block.text < 20 && block.dust < 5 && block.nonText >= 1 &&
           block.flat == block.nonText;
}

// An underline that touches its letters makes one wide shape of them.
bool MayBeUnderlinedText(const BlockMeasures& block) {
    if (block.DustPercent() >= 75.0 || block.areaSqIn >= kLargestSearchedAreaSqIn) return false;
    if (block.WidePercent() > 10.0 && IsBetween(block.inkPercent, 10.0, 70.0)) return true;
    // Without enough wide shapes, each shape that is not text has to be line-like, with none large
    // or thin beside them.
    return block.lineLike >= 1 && block.nonText == block.lineLike && block.large == 0 && block.thin == 0 &&
           IsBetween(block.inkPercent, 10.0, 50.0) && block.GlyphPercent() > 1.0;
}

bool MayBeLine(const BlockMeasures& block, const PageTraits& traits) {
    // A block that fails the first test can still be a line if it is very slender, heavily inked
    // and free of text.
    return (!HasLargeShapes(block, traits) && block.DustPercent() < 50.0) ||
           (block.sideRatio < 0.1 && block.inkPercent > 65.0 && block.NonTextPercent() == 100.0);
}

}  // namespace

bool IsPunctuation(const ShapeMeasures& shape) {
    const double density = shape.Density();
    const double aspect = shape.Aspect();
    // Box area times density gives the ink in square points: a box of 4 at density 0.95 holds 3.8,
    // enough for a hyphen but not for a dot.
    const double inkSqPt = shape.SquarePoints(shape.BoxArea()) * density;
    const bool dot = density > 0.6 && shape.compactness > 0.6 && inkSqPt > 4.0;
    const bool hyphen = density > 0.9 && aspect < 0.42 && inkSqPt > 2.5;
    const bool raggedDash = density > 0.5 && aspect < 0.26 && IsBetween(inkSqPt, 5.0, 10.0);
    return dot || hyphen || raggedDash;
}

bool MayBeCheckBox(const ShapeMeasures& shape) {
    const auto [shortSide, longSide] = std::minmax(shape.width, shape.height);
    // At 300 dpi this admits sides from 17 to 83 pixels, the x resolution serving both.
    return SquarenessPercent(shape) > 85.0 && shortSide >= PointsToPixels(4, shape.xDpi) &&
           longSide <= PointsToPixels(20, shape.xDpi);
}

std::optional<double> CheckBoxStrokePt(const ShapeMeasures& shape) {
    if (!MayBeCheckBox(shape) || shape.compactness >= 0.085) return std::nullopt;

    // A hollow square has two outlines, each about as long as the edge of its box.
    const int32_t sides = shape.width + shape.height;
    // For a box of 40 by 40 the divisor is 4 * 78 = 312, twice the 156 pixels along its edge. The
    // inner outline is shorter, so even a clean box stays under 100.
    const double outlinePercent = Percent(shape.borderPixels, 4.0 * (sides - 2));
    // A broken outline is forgiven when the shape is very nearly square.
    const bool outlined = outlinePercent > 85.0 || (outlinePercent > 65.0 && SquarenessPercent(shape) > 94.0);
    // Ink divided by the perimeter: 576 pixels in a box of 40 by 40 give 576 / 160 = 3.6 pixels,
    // or 0.86 pt at 300 dpi. The corners count twice in the perimeter, so the result is a little
    // under the true stroke.
    const double strokePt = PixelsToPoints(Ratio(shape.inkPixels, 2.0 * sides), shape.xDpi);
    if (!outlined || !IsBetween(strokePt, 0.3, 2.5)) return std::nullopt;
    return strokePt;
}

bool IsScreenedTint(const BlockMeasures& block) {
    // The rows set the lower bound for ink, so together with this one a tint lies between 18 and
    // 60 percent at the widest.
    return block.areaSqIn > 0.025 && IsBetween(block.aspect, 0.1, 5.0) && block.inkPercent < 60.0 &&
           std::ranges::any_of(kTintRules, [&](const TintRule& rule) { return rule.Matches(block); });
}

bool IsThinRule(int32_t widthPt, int32_t heightPt) {
    // A rule 2 pt high must be over 10 pt wide, one 4 pt high over 40. Upright rules do not pass.
    return (heightPt < 3 && widthPt > 10) || (heightPt < 5 && widthPt > 40);
}

bool IsDustWorthKeeping(std::span<const ShapeMeasures> shapes) {
    const auto inkSqPt = [](const ShapeMeasures& shape) { return shape.SquarePoints(shape.inkPixels); };
    if (shapes.size() == 1) return inkSqPt(shapes[0]) > 7.0 && shapes[0].Density() > 0.75;

    const auto isBar = [&](const ShapeMeasures& shape) {
        return inkSqPt(shape) > 4.0 && shape.Density() > 0.85 && shape.Aspect() < 0.25;
    };
    // The count is tested first, since the next line reads two shapes; an empty span ends here as
    // well.
    if (shapes.size() != 2 || !std::ranges::all_of(shapes, isBar)) return false;
    const auto [smaller, larger] = std::minmax({inkSqPt(shapes[0]), inkSqPt(shapes[1])});
    // Two bars must match in ink, as those of an equals sign do: 5 and 6 square points give 83
    // percent.
    return Percent(smaller, larger) > 80.0;
}

bool HoldsSolidPicture(const BlockMeasures& block) {
    const ShapeMeasures& shape = block.largest;
    // More than one square inch of ink, 72 * 72 = 5184 square points, in a box no longer than five
    // times its short side.
    return shape.SquarePoints(shape.inkPixels) > kPointsPerInch * kPointsPerInch && shape.Density() >= 0.5 &&
           SquarenessPercent(shape) >= 20.0;
}

bool HoldsDrawnPicture(const BlockMeasures& block) {
    const ShapeMeasures& shape = block.largest;
    const double boxSqIn = Ratio(shape.BoxArea(), static_cast<double>(shape.xDpi) * shape.yDpi);
    // Line art has less ink, so density may fall to 0.2. A frame around the block's text would be
    // as sparse, but its box fills most of the block; here the box may take up half at most, such
    // as 8 of 20 square inches.
    return shape.SquarePoints(shape.inkPixels) > kPointsPerInch * kPointsPerInch && shape.Density() >= 0.2 &&
           SquarenessPercent(shape) >= 20.0 && boxSqIn <= 0.5 * block.areaSqIn;
}

bool IsShortRule(const ShapeMeasures& shape) {
    const auto [shortSide, longSide] = std::minmax(shape.width, shape.height);
    // The low density leaves room for the white in the box of a slightly tilted rule.
    return PixelsToPoints(longSide, shape.xDpi) >= 36.0 && Ratio(shortSide, longSide) <= 0.1 && shape.Density() >= 0.4;
}

BlockVerdict ClassifyBlock(const BlockMeasures& block, const PageTraits& traits) {
    // A lone wide shape without any text is kept from the plain path, which could call it text.
    const bool oneWideShape = block.TextPercent() == 0.0 && block.wide == 1;
    if (!HasLargeShapes(block, traits) && !oneWideShape && !IsDusty(block)) return {ClassifyPlainBlock(block, traits)};

    if (MayBeFramedText(block)) {
        // On a page without text neither the check for a picture beside the text nor the border
        // probe applies.
        if (traits.noText) return {ClassifyUnframedBlock(block, traits)};
        // When the large shape is no frame but a photograph or a drawing, the text builder would take it for text.
        const BlockKind kind = ClassifyUnframedBlock(block, traits);
        const bool besidePicture = HoldsSolidPicture(block) || HoldsDrawnPicture(block);
        // Only a verdict of text gives way to the picture; a block already judged a picture stays
        // one. Both ask for the border probe.
        return {kind == BlockKind::Text && besidePicture ? BlockKind::TextBesidePicture : kind, BlockProbe::Border};
    }
    if (traits.scriptIsText || IsFormLine(block)) return {BlockKind::Text};
    // What is left is filed as a picture, with the underline probe where letters may have run
    // together with a line.
    return {MayBeLine(block, traits) ? BlockKind::ThinPicture : BlockKind::Picture,
            MayBeUnderlinedText(block) ? BlockProbe::Underlines : BlockProbe::None};
}

}  // namespace page
