/*
 * Checks the limits at which shapes and blocks of a page change class. Each test feeds hand-made
 * measures to a rule and compares the answer. No image is drawn, so the pixel counts are chosen
 * for the limits alone. Many cases come in pairs that lie just on either side of one limit, so a
 * shifted limit, or a < turned into <=, shows up under the name of a case. The earlier tests put a
 * single question to a shape or block, while the verdict tests go through ExpectVerdicts to
 * ClassifyBlock, where kind and probe must both match.
 */
#include <gtest/gtest.h>

#include <vector>

#include "page/ClassificationRules.h"

namespace page {
namespace {

// At 360 dpi a point is 5 pixels and a square point 25.
ShapeMeasures Shape(int width, int height, int ink, int border = 0, double compactness = 0) {
    // The values are matched to the members of ShapeMeasures by position, so reordering those
    // members would silently change the meaning of every case built here. Cases that name their
    // members leave the resolution at its default instead.
    return {width, height, ink, border, compactness, 360, 360};
}

// A dot needs more than 4 square points: 101 pixels are 4.04, while 100 are exactly 4. The hyphen
// passes with 63 pixels, or 2.52 square points, and fails with 62, or 2.48. The ragged dash passes
// with 126, or 5.04, and fails with 124, or 4.96, and with 251, or 10.04.
TEST(ClassificationRules, TellsPunctuationFromSpecks) {
    const struct {
        const char* what;
        // Form counts as well as ink. The sparse dot inks 135 of 225 pixels, or 60 %, and fails
        // despite its 5.4 square points. The hyphen is 2.6 times as wide as high, the stubby one
        // only 2.33 times. The upright dash is the ragged dash with its sides swapped.
        ShapeMeasures shape;
        bool punctuation;
    } cases[] = {
        {"full stop", Shape(11, 11, 101, 0, 0.7), true},
        {"dot of 4 square points", Shape(10, 10, 100, 0, 0.7), false},
        {"frayed dot", Shape(11, 11, 101, 0, 0.6), false},
        {"sparse dot", Shape(15, 15, 135, 0, 0.7), false},
        {"hyphen", Shape(13, 5, 63), true},
        {"hyphen under 2.5 square points", Shape(13, 5, 62), false},
        {"stubby hyphen", Shape(14, 6, 84), false},
        {"ragged dash", Shape(30, 7, 126), true},
        {"ragged dash under 5 square points", Shape(30, 7, 124), false},
        {"ragged dash over 10 square points", Shape(40, 10, 251), false},
        {"upright dash", Shape(7, 30, 126), false},
    };
    // The rule is only expected, not asserted, so one failing case does not hide those after it,
    // and the name tells which one failed.
    for (const auto& c : cases) EXPECT_EQ(IsPunctuation(c.shape), c.punctuation) << c.what;
}

// The sides must lie between 4 and 20 points, both included: 20 and 100 pixels pass, 19 and 101
// fail. The less square the box, the more of its outline must be there: 275 border pixels are
// enough at 50 x 50 but not at 53 x 47.
TEST(ClassificationRules, KnowsACheckBoxByItsOutline) {
    const struct {
        const char* what;
        ShapeMeasures shape;
        // The widths equal ink divided by perimeter: 1000 / (2 * (50 + 50)) is 5 pixels, or 1
        // point, and 160 / 80 is 2 pixels, or 0.4. By the same sum the hairline has 0.3 points and
        // the heavy box 2.5, and neither is accepted.
        std::optional<double> strokePt;
    } cases[] = {
        {"10 point box", Shape(50, 50, 1000, 360, 0.08), 1.0},
        {"compact", Shape(50, 50, 1000, 360, 0.085), std::nullopt},
        {"square with 70 % of an outline", Shape(50, 50, 1000, 275, 0.08), 1.0},
        {"oblong with 70 % of an outline", Shape(53, 47, 1000, 275, 0.08), std::nullopt},
        {"oblong with a full outline", Shape(53, 47, 1000, 360, 0.08), 1.0},
        {"square with 60 % of an outline", Shape(50, 50, 1000, 235, 0.08), std::nullopt},
        {"too oblong", Shape(60, 51, 1000, 420, 0.08), std::nullopt},
        {"4 points", Shape(20, 20, 160, 150, 0.08), 0.4},
        {"under 4 points", Shape(20, 19, 160, 150, 0.08), std::nullopt},
        {"20 points", Shape(100, 100, 2000, 760, 0.08), 1.0},
        {"over 20 points", Shape(100, 101, 2000, 760, 0.08), std::nullopt},
        {"hairline", Shape(50, 50, 300, 360, 0.08), std::nullopt},
        {"heavy", Shape(100, 100, 5000, 760, 0.08), std::nullopt},
    };
    // Doubles are compared exactly here, so the inputs are chosen to give widths that come out
    // without a remainder. An empty optional equals only another empty one.
    for (const auto& c : cases) EXPECT_EQ(CheckBoxStrokePt(c.shape), c.strokePt) << c.what;
}

// The dot must have more than 7 square points: 176 pixels are 7.04 and 175 exactly 7. It must also
// be solid: 210 of 280 pixels, or 75 %, are too few.
TEST(ClassificationRules, KeepsOnlySolidDotsAndEqualsSignsOfDust) {
    // The partner of this bar needs about 80 % of its 240 pixels: 193 are 80.4 % and 191 are 79.6
    // %. The lump has the same ink as the bar but is only 4 times as wide as high.
    const ShapeMeasures bar = Shape(40, 6, 240);
    const struct {
        const char* what;
        std::vector<ShapeMeasures> shapes;
        bool kept;
    } cases[] = {
        {"dot", {Shape(14, 14, 176)}, true},
        {"dot of 7 square points", {Shape(14, 14, 175)}, false},
        {"sparse dot", {Shape(20, 14, 210)}, false},
        {"equals sign", {bar, Shape(40, 5, 193)}, true},
        {"unequal bars", {bar, Shape(40, 5, 191)}, false},
        {"a bar and a lump", {bar, Shape(32, 8, 240)}, false},
        {"three bars", {bar, bar, bar}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsDustWorthKeeping(c.shapes), c.kept) << c.what;
}

// The photograph inks 75 % of its box, the sparse drawing 49.5 %. The bar is dense but 5.7 times
// as long as high. The blot is almost solid, yet its 89000 pixels fall short of a square inch,
// which is 90000.
TEST(ClassificationRules, APhotographInTextIsOneSolidCompactShape) {
    // At 300 dpi an inch is 300 pixels.
    const struct {
        const char* what;
        ShapeMeasures largest;
        bool picture;
    } cases[] = {
        {"photograph", {.width = 500, .height = 400, .inkPixels = 150000}, true},
        {"sparse drawing", {.width = 500, .height = 400, .inkPixels = 99000}, false},
        {"long bar", {.width = 2000, .height = 350, .inkPixels = 600000}, false},
        {"small blot", {.width = 300, .height = 300, .inkPixels = 89000}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(HoldsSolidPicture({.largest = c.largest}), c.picture) << c.what;
}

// Length, slenderness and density must all hold, in either direction. 150 pixels are just long
// enough; at 16 pixels thick that length is only 9.4 times the thickness. The good stroke inks 64
// % of its box, the broken trail 38 %.
TEST(ClassificationRules, AShortRuleIsNoSpeck) {
    // At 300 dpi half an inch is 150 pixels.
    const struct {
        const char* what;
        ShapeMeasures shape;
        bool rule;
    } cases[] = {
        {"stroke between two columns", {.width = 8, .height = 330, .inkPixels = 1700}, true},
        {"the same across", {.width = 330, .height = 8, .inkPixels = 1700}, true},
        {"half an inch", {.width = 8, .height = 150, .inkPixels = 800}, true},
        {"shorter", {.width = 8, .height = 149, .inkPixels = 800}, false},
        {"too thick for its length", {.width = 16, .height = 150, .inkPixels = 2000}, false},
        {"a broken, slanting trail", {.width = 12, .height = 330, .inkPixels = 1500}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsShortRule(c.shape), c.rule) << c.what;
}

// The arguments are length and thickness in that order. At thickness 2 the length must exceed 10,
// at 4 a length of 41 is enough, and at 5 even 400 is not.
TEST(ClassificationRules, AThickerRuleMustBeLonger) {
    EXPECT_TRUE(IsThinRule(11, 2));
    EXPECT_FALSE(IsThinRule(10, 2));
    EXPECT_FALSE(IsThinRule(40, 3));
    EXPECT_TRUE(IsThinRule(41, 4));
    EXPECT_FALSE(IsThinRule(400, 5));
}

// The number of dots needed is not fixed. 1500 are too few at 40 % ink with four shapes, yet 401
// do for the clotted screen and 161 for the block with two glyphs. A third glyph rules out a tint
// even with 5000 dots.
TEST(ClassificationRules, RecognisesScreenedTints) {
    const struct {
        const char* what;
        // Members that a case does not name keep their defaults. The cases without aspect or area
        // count on defaults inside the limits, so changing a default can flip them.
        BlockMeasures block;
        bool tint;
    } cases[] = {
        {"fine screen", {.shapes = 4, .text = 3, .dots = 1501, .inkPercent = 40}, true},
        {"too few dots", {.shapes = 4, .text = 3, .dots = 1500, .inkPercent = 40}, false},
        {"a glyph on it", {.shapes = 4, .text = 3, .dots = 1501, .glyphs = 1, .inkPercent = 40}, false},
        {"too light", {.dots = 1501, .inkPercent = 20}, false},
        {"too dark", {.dots = 1501, .inkPercent = 60}, false},
        {"too wide", {.dots = 1501, .inkPercent = 40, .aspect = 0.1}, false},
        {"too tall", {.dots = 1501, .inkPercent = 40, .aspect = 5}, false},
        {"too small", {.dots = 1501, .inkPercent = 40, .areaSqIn = 0.025}, false},
        {"clotted screen", {.shapes = 900, .text = 500, .dots = 401, .inkPercent = 21}, true},
        {"two chance glyphs", {.shapes = 19, .text = 9, .dots = 161, .glyphs = 2, .inkPercent = 36}, true},
        {"three glyphs", {.shapes = 19, .text = 9, .dots = 5000, .glyphs = 3, .inkPercent = 50}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsScreenedTint(c.block), c.tint) << c.what;
}

struct VerdictCase {
    const char* what;
    BlockMeasures block;
    // A verdict written with a kind alone, such as {Text}, also expects the default probe, so an
    // unwanted probe fails the case too.
    BlockVerdict verdict;
    PageTraits traits{};
};

void ExpectVerdicts(const std::vector<VerdictCase>& cases) {
    for (const VerdictCase& c : cases) {
        const BlockVerdict verdict = ClassifyBlock(c.block, c.traits);
        EXPECT_EQ(verdict.kind, c.verdict.kind) << c.what;
        EXPECT_EQ(verdict.probe, c.verdict.probe) << c.what;
    }
}

using enum BlockKind;
using enum BlockProbe;

// Wide shapes count against text only on a page without text, where 15 of 100 tip the block to a
// picture and 14 do not. On a page with large type, 2 large shapes in 10 pass and 3 do not.
TEST(ClassificationRules, BlocksOfGlyphSizedShapesAreText) {
    ExpectVerdicts({
        {"paragraph", {.shapes = 100, .text = 100}, {Text}},
        {"one glyph", {.shapes = 1, .text = 1}, {SingleGlyph}},
        {"many wide shapes", {.shapes = 100, .text = 85, .wide = 15}, {Text}},
        {"the same, on a page without text", {.shapes = 100, .text = 85, .wide = 15}, {Picture}, {.noText = true}},
        {"few wide shapes there", {.shapes = 100, .text = 86, .wide = 14}, {Text}, {.noText = true}},
        {"large type", {.shapes = 10, .text = 8, .large = 2}, {Text}, {.largeText = true}},
        {"too many large shapes for that", {.shapes = 10, .text = 7, .large = 3}, {Picture}, {.largeText = true}},
    });
}

// Dust may reach 64 % when all else is text. Tiny blocks are excused beyond that: the accented
// letter is two thirds dust. With wide shapes present, 5 glyphs are needed to excuse 52 % dust. In
// a flat line of aspect 0.04, 3 glyphs excuse 90 %.
TEST(ClassificationRules, DustIsExcusedInCleanText) {
    ExpectVerdicts({
        {"64 % dust", {.shapes = 100, .text = 36, .dust = 64}, {Text}},
        {"65 % dust", {.shapes = 100, .text = 35, .dust = 65}, {Picture}},
        {"a letter with two accents", {.shapes = 3, .text = 1, .dust = 2}, {Text}},
        {"with glyphs", {.shapes = 100, .text = 46, .wide = 2, .dust = 52, .glyphs = 5}, {Text}},
        {"with too few", {.shapes = 100, .text = 46, .wide = 2, .dust = 52, .glyphs = 4}, {Picture}},
        {"a line with leaders", {.shapes = 100, .text = 10, .dust = 90, .glyphs = 3, .aspect = 0.04}, {Text}},
        {"no line", {.shapes = 100, .text = 10, .dust = 90, .glyphs = 3, .aspect = 0.05}, {Picture}},
    });
}

TEST(ClassificationRules, TextBesideALargeShapeMayBeFramed) {
    // Density is text shapes per square inch. These 100 make 16.7 on 6 square inches, which is
    // dense, and 14.3 on 7, which is loose. On 49 they make 2.04, and on 50 exactly 2, which no
    // longer earns a look for a border.
    const BlockMeasures table{.shapes = 101, .text = 100, .large = 1, .nonText = 1};
    const auto with = [&](double areaSqIn, double largestInkPercent = 0) {
        BlockMeasures block = table;
        block.areaSqIn = areaSqIn;
        block.largestInkPercent = largestInkPercent;
        return block;
    };
    // A solid square of 1.2 inches.
    const auto photographed = [](BlockMeasures block) {
        // At 300 dpi this is 1.44 square inches, or 24 % of a block of 6, which is the share the
        // cases pass along.
        block.largest = {.width = 360, .height = 360, .inkPixels = 360 * 360};
        return block;
    };
    // Beside twice the text of the table, a drawing that inks a share of its box, at most half of a block of 12 square
    // inches: 2 x 3 inches, or a little more.
    const auto drawn = [&](double density, int32_t height = 900, int32_t width = 600) {
        // Area, text and ink percentage stay the same for every drawing, so the verdicts differ
        // only through the largest shape. 200 shapes on 12 square inches keep the density of the
        // dense table.
        BlockMeasures block = with(12, 20);
        block.text = 200;
        block.shapes = 201;
        // A density of 0.2 on 600 x 750 gives 90000 pixels, exactly a square inch and not enough;
        // a height of 751 gives 90120. A height of 903 makes the box 6.02 square inches, more than
        // half the block.
        block.largest = {.width = width, .height = height, .inkPixels = static_cast<int32_t>(width * height * density)};
        return block;
    };
    ExpectVerdicts({
        {"dense", with(6), {Text, Border}},
        {"dense, beside much ink", with(6, 31), {Picture, Border}},
        {"dense, beside a photograph", photographed(with(6, 24)), {TextBesidePicture, Border}},
        {"dense, beside a photograph, on a page without text", photographed(with(6, 24)), {Text}, {.noText = true}},
        {"dense, beside a drawing", drawn(0.2), {TextBesidePicture, Border}},
        {"dense, beside an outline", drawn(0.19), {Text, Border}},
        {"dense, in a drawing's box", drawn(0.2, 903), {Text, Border}},
        {"dense, beside a drawing of a square inch of ink", drawn(0.2, 750), {Text, Border}},
        {"dense, beside a drawing of a little more", drawn(0.2, 751), {TextBesidePicture, Border}},
        {"dense, beside a drawing five times as high as wide", drawn(0.4, 1500, 300), {TextBesidePicture, Border}},
        {"dense, beside a taller one", drawn(0.4, 1501, 300), {Text, Border}},
        {"dense, on a page without text", with(6), {Text}, {.noText = true}},
        {"loose", with(7), {Picture, Border}},
        {"sparse", with(49), {Picture, Border}},
        {"too sparse", with(50), {Picture}},
        {"too sparse, in a script", with(50), {Text}, {.scriptIsText = true}},
        {"sparse glyphs", {.shapes = 10, .text = 9, .large = 1, .glyphs = 4, .areaSqIn = 50}, {Picture, Border}},
        {"loose large type", {.shapes = 110, .text = 100, .large = 10, .areaSqIn = 16}, {Text}, {.largeText = true}},
        {"flat shapes", {.shapes = 30, .text = 20, .large = 2, .flat = 1, .nonText = 3}, {Text, Border}},
    });

    // The flag raises the highest count allowed from 3 to 12.
    EXPECT_TRUE(MayOpenBorder(3, false));
    EXPECT_FALSE(MayOpenBorder(4, false));
    EXPECT_TRUE(MayOpenBorder(12, true));
    EXPECT_FALSE(MayOpenBorder(13, true));
}

// Ink decides between neighbours here. A long bar is thin from 66 %, a lone wide shape needs no
// search for underlines from 70 %, and a word with a long blank stays text up to 19 %.
TEST(ClassificationRules, TellsLinesFromPictures) {
    ExpectVerdicts({
        {"photograph", {.shapes = 1, .large = 1, .nonText = 1, .inkPercent = 90}, {Picture}},
        {"long bar", {.shapes = 1, .large = 1, .nonText = 1, .inkPercent = 66, .sideRatio = 0.09}, {ThinPicture}},
        {"faint bar", {.shapes = 1, .large = 1, .nonText = 1, .inkPercent = 65, .sideRatio = 0.09}, {Picture}},
        {"one wide shape", {.shapes = 1, .wide = 1, .inkPercent = 70}, {ThinPicture}},
        {"an underlined word", {.shapes = 1, .wide = 1, .inkPercent = 69}, {ThinPicture, Underlines}},
        {"a blank", {.shapes = 1, .flat = 1, .lineLike = 1, .nonText = 1, .dust = 1, .inkPercent = 50}, {Text}},
        {"a long blank after a word",
         {.shapes = 3, .text = 2, .large = 1, .flat = 1, .nonText = 1, .inkPercent = 19},
         {Text}},
        {"the same, darker",
         {.shapes = 3, .text = 2, .large = 1, .flat = 1, .nonText = 1, .inkPercent = 20},
         {Picture}},
        {"dusty glyphs on a line",
         {.shapes = 35, .text = 10, .lineLike = 1, .nonText = 1, .dust = 25, .glyphs = 1, .inkPercent = 30},
         {Picture, Underlines}},
    });
}

}  // namespace
}  // namespace page
