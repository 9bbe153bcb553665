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

BitmapPtr TiltedProse(unsigned dpi, double degrees) {
    DrawnPage page(432, 144, dpi);
    page.Prose({18, 24, 396, 96});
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
            page->VShear(sheared.get(), 0, DegreesToRadians(degrees));
            EXPECT_EQ(scorer.Score(degrees), sheared->FindDifferentialSquareSum(rowCounts)) << width << ' ' << degrees;
        }
    }
}

TEST(Deskew, FindsTheTiltOfText) {
    for (const unsigned dpi : {150u, 300u, 600u})
        for (const double tilt : {-4.0, -2.6, -0.4, 0.0, 0.3, 1.5, 4.0})
            EXPECT_NEAR(SkewOf(TiltedProse(dpi, tilt)), -tilt, 0.1) << dpi << " dpi";
}

TEST(Deskew, ReportsNoSkewWithoutInkOrAtTheEndOfItsRange) {
    EXPECT_EQ(SkewOf(MonoBitmap(200, 200)), 0);
    EXPECT_EQ(SkewOf(TiltedProse(150, 5)), 0);
    EXPECT_EQ(SkewOf(TiltedProse(150, -5)), 0);
    EXPECT_FALSE(Succeeds(CGMDeskew(GrayBitmap(200, 200).get())));
}

}  // namespace
