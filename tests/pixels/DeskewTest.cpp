#include <cmath>

#include "core/Units.h"
#include "pixels/CGMDeskew.h"
#include "pixels/Rasters.h"
#include "pixels/ShearScorer.h"
#include "support/DrawnPage.h"

namespace {

double SkewOf(const BitmapPtr& page) {
    CGMDeskew step(page.get());
    EXPECT_TRUE(Succeeds(step));
    return step.GetSkewAngle();
}

// Six lines of text across a strip of six by two inches.
DrawnPage ProseAt(unsigned dpi) {
    DrawnPage page(432, 144, dpi);
    page.Prose({18, 24, 396, 96});
    return page;
}

BitmapPtr TiltedProse(unsigned dpi, double degrees) {
    DrawnPage page = ProseAt(dpi);
    page.Tilt(degrees);
    return page.ToMono();
}

TEST(ShearScorer, AgreesWithScoringAShearedCopy) {
    // The last raster has more ink in a row than 16 bits can count.
    for (const auto& [width, height] : {std::pair(301, 77), {900, 5}, {1, 40}, {70000, 4}}) {
        const BitmapPtr page = MonoNoiseBitmap(width, height, 40, 1);
        ViewOf(*page).Crop({0, 1, width - 1, 1}).Fill(kMonoBlack);
        const BitmapPtr sheared = MonoBitmap(width, height);
        const pixels::ShearScorer scorer(ViewOf(*page));
        for (const double degrees : {-5.0, -0.984375, 0.0, 0.015625, 0.5, 3.25}) {
            std::vector<unsigned> rowCounts;
            page->VShear(sheared.get(), 0, degrees * kPi / 180);
            EXPECT_EQ(scorer.Score(degrees), sheared->FindDifferentialSquareSum(rowCounts)) << width << ' ' << degrees;
        }
    }
}

// The tilts lie all over the range and mostly off the grid of the search. Turning the page back as the segmentation
// does must leave no skew to find, which pins down the sign.
TEST(Deskew, FindsTheTiltOfTextAtEveryResolution) {
    const double tilts[] = {-4.0, -3.55, -3.1, -2.6, -2.1, -1.7, -1.2, -0.75, -0.4, -0.1,
                            0.0,  0.3,   0.8,  1.25, 1.5,  2.2,  2.9,  3.4,   3.8,  4.0};
    for (const unsigned dpi : {150u, 300u, 600u}) {
        const DrawnPage level = ProseAt(dpi);
        for (const double tilt : tilts) {
            SCOPED_TRACE(testing::Message() << tilt << " degrees at " << dpi << " dpi");
            DrawnPage tilted = level;
            tilted.Tilt(tilt);
            const BitmapPtr page = tilted.ToMono();
            const double skew = SkewOf(page);
            EXPECT_NEAR(skew, -tilt, 0.1);
            EXPECT_EQ(std::fmod(skew * 64, 1.0), 0.0);
            page->RotateShearInPlace(0, 0, -skew, false, false);
            EXPECT_EQ(SkewOf(page), 0);
        }
    }
}

TEST(Deskew, ReportsNoSkewWithoutInkOrAtTheEndOfItsRange) {
    EXPECT_EQ(SkewOf(MonoBitmap(200, 200)), 0);
    EXPECT_EQ(SkewOf(TiltedProse(150, 5)), 0);
    EXPECT_EQ(SkewOf(TiltedProse(150, -5)), 0);
    EXPECT_FALSE(Succeeds(CGMDeskew(GrayBitmap(200, 200).get())));
}

}  // namespace
