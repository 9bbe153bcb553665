/*
 * Pins down the numeric rules by which page parts are classified, without building a page. Most
 * tests give a rule values on both sides of a limit, so that a changed limit or a swap of "above"
 * and "at least" fails. The last two check how boxes of pixels are shrunk or widened.
 */
#include <gtest/gtest.h>

#include "page/BuilderRules.h"

namespace page {
namespace {

// Above 70 percent ink is inverse, 70 is not. For the first text in its context 66 is enough at
// 1.5 square inches, but not at 2. A single shape with 90 percent must be both first and at least
// 0.25 square inches.
TEST(BuilderRules, DarkTextIsInverseUnlessItIsOneGlyph) {
    const struct {
        TextMeasures text;
        bool inverse;
    } cases[] = {
        {{.inkPercent = 70.1, .areaSqIn = 9}, true},
        {{.inkPercent = 70, .areaSqIn = 1}, false},
        {{.inkPercent = 66, .areaSqIn = 1.5, .firstInContext = true}, true},
        {{.inkPercent = 65, .areaSqIn = 1.5, .firstInContext = true}, false},
        {{.inkPercent = 66, .areaSqIn = 2, .firstInContext = true}, false},
        {{.inkPercent = 90, .areaSqIn = 0.2, .singleShape = true, .firstInContext = true}, false},
        {{.inkPercent = 90, .areaSqIn = 0.25, .singleShape = true, .firstInContext = true}, true},
        {{.inkPercent = 90, .areaSqIn = 0.25, .singleShape = true}, false},
    };
    // c refers into the array, so the difference of addresses is the index of the case.
    for (const auto& c : cases) EXPECT_EQ(IsInverseText(c.text), c.inverse) << "case " << &c - cases;
}

TEST(BuilderRules, AGreyPictureMayBeTypeOnATintOrLoseLevelsItCanSpare) {
    // The limits belong to the range: 26 and 62 percent pass, and so does 2000.
    EXPECT_TRUE(MayBeShadedText(26, 2000));
    EXPECT_TRUE(MayBeShadedText(62, 0.5));
    EXPECT_FALSE(MayBeShadedText(25.9, 0.5));
    EXPECT_FALSE(MayBeShadedText(62.1, 0.5));
    EXPECT_FALSE(MayBeShadedText(40, 2000.1));

    // The two mono classes fix the bits whatever the measures are. A grey picture gets 4 bits only
    // above 20 and below 4; otherwise the answer is 0.
    EXPECT_EQ(GrayPictureBits(CXIMAGEPLUS_TYPE_MONO, 0, 99), 1);
    EXPECT_EQ(GrayPictureBits(CXIMAGEPLUS_TYPE_FAKEMONO, 90, 0), 2);
    EXPECT_EQ(GrayPictureBits(CXIMAGEPLUS_TYPE_GRAYORBETTER, 20.1, 3.9), 4);
    EXPECT_EQ(GrayPictureBits(CXIMAGEPLUS_TYPE_REALGRAYORBETTER, 20, 3.9), 0);
    EXPECT_EQ(GrayPictureBits(CXIMAGEPLUS_TYPE_COLORORBETTER, 20.1, 4), 0);
}

TEST(BuilderRules, TheLineBuilderTakesTheGreyLevelsThatThePictureBuilderOnlyOffersAboveThem) {
    EXPECT_TRUE(MayBeGrayLine(20.1, 4.9));
    EXPECT_FALSE(MayBeGrayLine(20, 4.9));
    EXPECT_FALSE(MayBeGrayLine(20.1, 5));
    // Here the limits themselves pass, while MayBeGrayLine wants more than 20 and less than 5.
    EXPECT_TRUE(HasLineLevels(20, 5));
    EXPECT_FALSE(HasLineLevels(19.9, 5));
    EXPECT_FALSE(HasLineLevels(20, 5.1));
}

TEST(BuilderRules, APictureIsSearchedForInverseTypeAndLinesOfTextAndPaletted) {
    EXPECT_TRUE(MayHoldInverseText(70.1));
    EXPECT_FALSE(MayHoldInverseText(70));
    EXPECT_TRUE(IsOnLightGround(25.1));
    EXPECT_FALSE(IsOnLightGround(25));
    // 7000 is exactly 70 percent of 100 x 100, and the share must be larger.
    EXPECT_TRUE(ShowsInPalette(7001, 100, 100));
    EXPECT_FALSE(ShowsInPalette(7000, 100, 100));
}

TEST(BuilderRules, ALightGroundIsNearThePaper) {
    // The ground lies 31 levels below the paper and stops at 0, where 20 would give -11.
    EXPECT_EQ(LightGroundLevel(255), 224);
    EXPECT_EQ(LightGroundLevel(250), 219);
    EXPECT_EQ(LightGroundLevel(196), 165);
    EXPECT_EQ(LightGroundLevel(20), 0);
}

// The borders lie between what the pages showed: one hue on tinted paper and panels, many in a pale picture.
TEST(BuilderRules, AnUncoveredColourAreaIsAPictureWhenItMixesHues) {
    // Both limits must be reached, and both count as reached at the value itself: 4 square inches
    // and a spread of 12.
    const struct {
        ColorAreaMeasures area;
        bool picture;
    } cases[] = {
        {{.uncoveredSqIn = 38.8, .hueSpread = 29.3}, true},  // a pale watercolour
        {{.uncoveredSqIn = 20.1, .hueSpread = 21.5}, true},  // the pale part of a darker one
        {{.uncoveredSqIn = 11.7, .hueSpread = 7.7}, false},  // brown paper under uneven light
        {{.uncoveredSqIn = 19.8, .hueSpread = 5.2}, false},  // a pale tinted panel
        {{.uncoveredSqIn = 4, .hueSpread = 12}, true},      {{.uncoveredSqIn = 3.9, .hueSpread = 40}, false},
        {{.uncoveredSqIn = 40, .hueSpread = 11.9}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsUncoveredPicture(c.area), c.picture) << "case " << &c - cases;
}

TEST(BuilderRules, ASolidLineHasLittleWhiteAlongIt) {
    const auto line = [](double shortPt, double longPt, double whiteDepth, double fill = 1, bool colorful = false) {
        return LineMeasures{shortPt, longPt, shortPt / longPt, whiteDepth, fill, colorful};
    };
    // Fill matters only for a colourful line. Thickness needs length: 5 points pass at 251 but not
    // at 250, 8 pass at 361, and 8.1 fail even at 500.
    const struct {
        LineMeasures line;
        bool solid;
    } cases[] = {
        {line(1, 216, 0), true},       {line(1, 216, 0, 0.1), true}, {line(1, 216, 0, 0.1, true), false},
        {line(2, 216, 1.4), true},     {line(2, 216, 1.41), false},  {line(2.1, 216, 1.25), true},
        {line(2.1, 216, 1.26), false}, {line(5, 251, 0), true},      {line(5, 250, 0), false},
        {line(6, 360, 0), false},      {line(8, 361, 2.9), true},    {line(8, 361, 3), false},
        {line(8.1, 500, 0), false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSolidLine(c.line), c.solid) << "case " << &c - cases;
}

TEST(BuilderRules, ARaggedLineLosesItsOutermostPixels) {
    const CGMExtents box(10, 20, 109, 24);
    // One pixel goes from each side, but only if the white is deeper than 0.5 and the line no
    // longer than 288 points.
    EXPECT_EQ(CoreOfLine(box, {.longSidePt = 288, .whiteDepth = 0.6}), CGMExtents(11, 21, 108, 23));
    EXPECT_EQ(CoreOfLine(box, {.longSidePt = 288, .whiteDepth = 0.5}), box);
    EXPECT_EQ(CoreOfLine(box, {.longSidePt = 289, .whiteDepth = 0.9}), box);
    // With two rows, trimming top and bottom would leave nothing, so only the ends are cut.
    EXPECT_EQ(CoreOfLine({10, 20, 109, 21}, {.whiteDepth = 1}), CGMExtents(11, 20, 108, 21));
}

TEST(BuilderRules, ACheckBoxIsErasedWithAMarginWhereThereIsRoom) {
    const CGMExtents box(100, 200, 139, 239);
    EXPECT_EQ(CheckBoxFootprint(box, 4, 1, {0, 0, 999, 999}), CGMExtents(99, 199, 140, 240));
    // At scale 2 the left edge 100 becomes 200, less 50 for the place is 150, less a margin of 2
    // is 148. The last column 139 ends at 279, which gives 279 - 50 + 2 = 231.
    EXPECT_EQ(CheckBoxFootprint(box, 4, 2, {50, 60, 999, 999}), CGMExtents(148, 338, 231, 421));
    // The box touches the left edge of the page raster, and its last row.
    EXPECT_EQ(CheckBoxFootprint(box, 4, 1, {100, 0, 999, 239}), CGMExtents(4, 199, 40, 230));
}

}  // namespace
}  // namespace page
