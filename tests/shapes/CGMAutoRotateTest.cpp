/*
 * Runs CGMAutoRotate on drawn pages and checks the angle it reports. Prose covers the plain case
 * in four turns, pages of letter pairs probe the count at which the step changes its way of
 * judging, and nearly empty or grey pages cover the extremes.
 */
#include <gtest/gtest.h>

#include "shapes/CGMAutoRotate.h"
#include "support/DrawnPage.h"
#include "support/TestRasters.h"

namespace {

double AngleOf(CGMBitmap& page) {
    CGMAutoRotate step(&page);
    EXPECT_TRUE(Succeeds(step));
    return step.GetAngle();
}

// Pairs of a short and a tall letter on one baseline, most of them in the right half of the page.
BitmapPtr PageOfPairs(int pairs) {
    BitmapPtr page = support::MonoBitmap(2000, 2000);
    for (int i = 0; i < pairs; ++i) {
        // The first 20 pairs form a column on the left, later ones columns of 20 from x = 1100 on.
        // With 200 pairs, 180 lie on the right; pair 201 opens a column at 1100 + 9 * 70 = 1730.
        const int x = i < 20 ? 200 : 1100 + (i - 20) / 20 * 70;
        const int y = 200 + i % 20 * 80;
        FillBytes(*page, CGMExtents::FromSize(x, y, 10, 14), kMonoBlack);
        FillBytes(*page, CGMExtents::FromSize(x + 13, y, 10, 22), kMonoBlack);
    }
    return page;
}

TEST(CGMAutoRotate, FindsTheBaselineOfProseInEveryTurn) {
    support::DrawnPage drawn(400, 300, 200);
    drawn.Prose({40, 40, 320, 220});
    for (const double angle : {0.0, 90.0, 180.0, -90.0}) {
        const BitmapPtr page = drawn.ToMono();
        page->FlipInPlace(angle);
        EXPECT_EQ(AngleOf(*page), angle);
    }
}

TEST(CGMAutoRotate, TrustsEdgesOnlyBeyondTwoHundredPairsAndTheWeightOfInkBefore) {
    const BitmapPtr many = PageOfPairs(201);
    CGMAutoRotate step(many.get());
    ASSERT_TRUE(Succeeds(step));
    EXPECT_EQ(step.GetPairs(), 201);
    EXPECT_EQ(step.GetRatio(), 1.0);
    EXPECT_EQ(step.GetAngle(), 0);

    // One pair fewer turns the answer from 0 to 180, and the quarter turns below carry it on to
    // -90 and 0.
    const BitmapPtr few = PageOfPairs(200);
    EXPECT_EQ(AngleOf(*few), 180);
    few->FlipInPlace(90);
    EXPECT_EQ(AngleOf(*few), -90);
    few->FlipInPlace(90);
    EXPECT_EQ(AngleOf(*few), 0);

    few->SetOffset(5000, 5000);
    EXPECT_EQ(AngleOf(*few), 0);
}

TEST(CGMAutoRotate, CopesWithInkInTheMarginAloneAndWithNoInk) {
    const BitmapPtr page = support::MonoBitmap(300, 300);
    EXPECT_EQ(AngleOf(*page), 0);

    FillBytes(*page, CGMExtents::FromSize(200, 0, 10, 14), kMonoBlack);
    FillBytes(*page, CGMExtents::FromSize(213, 0, 10, 14), kMonoBlack);
    EXPECT_EQ(AngleOf(*page), 180);

    EXPECT_EQ(AngleOf(*support::MonoBitmap(2, 1, kMonoBlack, 1)), 0);
    EXPECT_FALSE(Succeeds(CGMAutoRotate(support::GrayBitmap(10, 10).get())));
}

}  // namespace
