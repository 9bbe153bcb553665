/*
 * Runs the orientation vote and the text detector on pages drawn to known measures and compares
 * what they report with what was drawn. Both work on a raster given to them by pointer; Succeeds
 * runs them and the getters then describe that run, so a run comes before the checks. Drawing
 * measures are points and the drawn pages have 300 dpi, so 0.24 points make one pixel, and the
 * expected boxes and counts follow from the drawing.
 */
#include <gmock/gmock.h>

#include "glyphs/CGMDarkForestAutoRotate.h"
#include "glyphs/CGMDarkForestText.h"
#include "support/DrawnPage.h"
#include "support/TestRasters.h"

namespace {

using support::DrawnPage;
using testing::IsEmpty;
using testing::SizeIs;

DrawnPage ProsePage(double sizePt = 11) {
    DrawnPage page(400, 360, 300);
    page.Prose({20, 20, 360, 240}, {.sizePt = sizePt});
    return page;
}

TEST(CGMDarkForestAutoRotate, FindsEveryTurnOfProse) {
    const DrawnPage drawn = ProsePage();
    for (const double angle : {0.0, 90.0, 180.0, -90.0}) {
        const BitmapPtr page = drawn.ToMono();
        // ToMono gives an unturned raster in each pass, so the turns don't add up and the vote has
        // to answer the very angle passed here.
        page->FlipInPlace(angle);
        CGMDarkForestAutoRotate vote(page.get());
        EXPECT_TRUE(Succeeds(vote));
        EXPECT_EQ(vote.GetAngle(), angle);
        EXPECT_EQ(vote.GetConfidence(), 1);
        EXPECT_TRUE(vote.IsDeskewWanted());
        EXPECT_NEAR(vote.GetTextHeight(), 6.5, 2);
    }
}

TEST(CGMDarkForestAutoRotate, GivesUpWhenAsMuchTextLiesSidewaysAsUpright) {
    const BitmapPtr half = ProsePage().ToMono();
    const BitmapPtr page = support::MonoBitmap(3300, 1700);
    CopyPixels(*half, BoundsOf(*half), *page, 0, 0);
    half->FlipInPlace(90);
    CopyPixels(*half, BoundsOf(*half), *page, 1700, 0);

    CGMDarkForestAutoRotate vote(page.get());
    EXPECT_FALSE(Succeeds(vote));
    EXPECT_EQ(vote.GetConfidence(), 0);
}

TEST(CGMDarkForestAutoRotate, LeavesAPageWithoutGlyphsAsItIs) {
    const BitmapPtr page = support::MonoBitmap(400, 400);
    for (const double confidence : {1.0, 0.0}) {
        CGMDarkForestAutoRotate vote(page.get());
        EXPECT_TRUE(Succeeds(vote));
        EXPECT_EQ(vote.GetAngle(), 0);
        EXPECT_EQ(vote.GetConfidence(), confidence);
        EXPECT_FALSE(vote.IsDeskewWanted());
        // Runs after the checks, so the first pass sees a blank page, voted upright with
        // confidence 1, and the second a solid block that is no glyph, with confidence 0.
        FillBytes(*page, {50, 50, 349, 349}, kMonoBlack);
    }
    EXPECT_FALSE(Succeeds(CGMDarkForestAutoRotate(support::GrayBitmap(10, 10).get())));
}

TEST(CGMDarkForestText, ReadsProseAndDescribesOnlyItsLatestRun) {
    BitmapPtr page = ProsePage().ToMono();
    CGMDarkForestText detector(page.get());
    ASSERT_TRUE(Succeeds(detector));
    const size_t upright = detector.GetUprightGlyphs().size();
    EXPECT_GT(detector.GetRecognizedPercent(), 35);
    EXPECT_EQ(detector.GetGlyphCount(), upright);
    EXPECT_NEAR(detector.GetModalHeight(), 6.5, 2);
    EXPECT_EQ(detector.GetScriptBits(), 0u);
    EXPECT_FALSE(detector.HasLargeText());

    // The detector still points to this raster and needs no new input; what was upright now has to
    // turn up in the 270 list.
    page->FlipInPlace(90);
    ASSERT_TRUE(Succeeds(detector));
    EXPECT_THAT(detector.GetGlyphs270(), SizeIs(upright));
    EXPECT_LT(detector.GetGlyphCount(), upright / 4);

    page = support::MonoBitmap(50, 50);
    // The assignment above gave up the raster the detector pointed to, so the new one must be set
    // before the next run.
    detector.SetInput(page.get());
    ASSERT_TRUE(Succeeds(detector));
    EXPECT_THAT(detector.GetAllShapes(), IsEmpty());
    EXPECT_THAT(detector.GetGlyphs270(), IsEmpty());
    EXPECT_EQ(detector.GetRecognizedPercent(), 0);

    page = support::GrayBitmap(50, 50);
    detector.SetInput(page.get());
    EXPECT_FALSE(Succeeds(detector));
}

TEST(CGMDarkForestText, ListsCheckBoxesApartAndLeavesOutDotsAndLargeShapes) {
    DrawnPage drawn(200, 100, 300);
    drawn.Frame({12, 12, 14.4, 14.4}, 1.2);
    // This is 2 by 2 pixels and counts as a dot, while the next one is 5 by 5 and gives the 25
    // pixels of the smallest shape.
    drawn.Fill({48, 12, 0.48, 0.48});
    drawn.Fill({60, 12, 1.2, 1.2});
    drawn.Fill({96, 12, 73, 20});
    drawn.Fill({180, 12, 10, 55});
    const BitmapPtr page = drawn.ToMono();
    page->SetOffset(1000, 2000);

    CGMDarkForestText detector(page.get());
    ASSERT_TRUE(Succeeds(detector));
    ASSERT_THAT(detector.GetCheckBoxes(), SizeIs(1));
    // Results carry the raster's offset: 12 points are 50 pixels, so the frame starts at 1050,
    // 2050.
    EXPECT_EQ(detector.GetCheckBoxes()[0].extents, drawn.PixelsOf({12, 12, 14.4, 14.4}).Translated(1000, 2000));
    EXPECT_THAT(detector.GetUprightGlyphs(), IsEmpty());
    EXPECT_THAT(detector.GetUnrecognized(), IsEmpty());
    EXPECT_THAT(detector.GetAllShapes(), SizeIs(2));
    EXPECT_EQ(detector.GetDotCount(), 1);
    EXPECT_EQ(detector.GetSmallestShapePixels(), 25);
}

TEST(CGMDarkForestText, FindsTheCaptionOfAPicture) {
    DrawnPage drawn(300, 200, 300);
    drawn.Text(20, 30, "Outside the area that is searched");
    drawn.Fill({30, 70, 200, 70});
    const double width = drawn.Text(30, 160, "Annual rainfall between the mountains");
    const BitmapPtr page = drawn.ToMono();
    CGMDarkForestText detector(page.get());
    ASSERT_TRUE(Succeeds(detector));

    // The cut starts at 10, 60 on the page, which keeps the first text out, yet the line found is
    // compared in page pixels.
    const OCRBitmapPtr picture = CutBitmap(L"Picture", *page, drawn.PixelsOf({10, 60, 280, 120}));
    const std::vector<CGMExtents> lines = detector.FindTextLines(picture.get());
    ASSERT_THAT(lines, SizeIs(1));
    EXPECT_TRUE(lines[0].Contains(drawn.PixelsOf({32, 154, width - 4, 6})));
    EXPECT_TRUE(drawn.PixelsOf({28, 148, width + 4, 16}).Contains(lines[0]));
}

TEST(CGMDarkForestText, RemovesSpecklesFromBothRastersOfTheSameResolution) {
    DrawnPage drawn(500, 180, 300);
    drawn.Prose({20, 20, 460, 80}, {.sizePt = 13, .font = support::Font::Sans});
    const support::Box strip{12, 108, 480, 60};
    // Specks of 2 by 2 pixels repeat every 4 pixels, 499 to a row in 62 rows, and the last still
    // ends inside the strip.
    for (double y = strip.y; y < strip.y + strip.height - 1; y += 0.96)
        for (double x = strip.x; x < strip.x + strip.width - 1; x += 0.96) drawn.Fill({x, y, 0.48, 0.48});

    for (const BitmapPtr& source : std::array{drawn.ToMono(), drawn.ToGray(), drawn.ToColor()}) {
        const BitmapPtr mono = drawn.ToMono();
        const auto inkIn = [&](const CGMExtents& box) { return CountPixels(ViewOf(*mono).Crop(box), kMonoBlack); };
        const int64_t speckInk = inkIn(drawn.PixelsOf(strip));
        const int64_t textInk = inkIn(BoundsOf(*mono)) - speckInk;
        CGMDarkForestText detector(mono.get());
        ASSERT_TRUE(Succeeds(detector));

        // The mismatch has to be tried first: with 600 against 300 dpi no speck may go, and the
        // matching call below would leave none to show it.
        source->SetDpi(600);
        detector.RemoveSpeckles(source.get(), mono.get());
        EXPECT_EQ(inkIn(drawn.PixelsOf(strip)), speckInk);

        source->SetDpi(300);
        detector.RemoveSpeckles(source.get(), mono.get());
        EXPECT_EQ(inkIn(BoundsOf(*mono)), textInk);
        const CGMExtents speck = drawn.PixelsOf({strip.x, strip.y, 0.48, 0.48});
        EXPECT_TRUE(SameRgb(source->GetPixelColor(speck.left, speck.top), kWhite));
    }
}

}  // namespace
