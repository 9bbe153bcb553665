/*
 * Checks flood filling, line and rectangle drawing, masking and ink counting on small rasters.
 * Most are written as text rows in which '#' is black (0), '.' is white (1) and a digit is its own
 * value. Several tests draw repeatedly on one raster, so later expectations include what earlier
 * calls painted.
 */
#include <gtest/gtest.h>

#include <climits>

#include "support/TestRasters.h"

namespace {

using namespace support;

TEST(FloodFill, CrossesCornersOnlyWhenEightConnected) {
    const TextRows rows{"#.#..#", "###...", "...#2.", "..#.#."};
    FillWorkBuffer work;
    CGMExtents extents;

    BitmapPtr mono = MonoFromRows(rows);
    EXPECT_EQ(mono->FloodFill4WithExtents(0, 0, 0, 3, work, &extents), 5);
    EXPECT_EQ(extents, CGMExtents(0, 0, 2, 1));
    // Both 0 and 2 turn into 4. The black pixel at (2,3) touches the region only by a corner and
    // stays, so this fill goes by four neighbours.
    mono->FloodFillTwoTargets(3, 2, 0, 2, 4, work, true);
    EXPECT_EQ(MonoRows(*mono), (TextRows{"3.3..#", "333...", "...44.", "..#.4."}));

    mono = MonoFromRows(rows);
    EXPECT_EQ(mono->FloodFill8WithExtents(0, 0, 0, 3, work, &extents), 8);
    EXPECT_EQ(extents, CGMExtents(0, 0, 4, 3));

    // Three fills that must change nothing: the seed is not the target value, column 6 is outside
    // although a wrapped offset would reach a matching 3, and target equals replacement.
    EXPECT_EQ(mono->FloodFill8(1, 0, 0, 3, work), 0);
    EXPECT_EQ(mono->FloodFill8(6, 0, 3, 0, work), 0);
    EXPECT_EQ(mono->FloodFill4(5, 0, 0, 0, work), 0);
}

TEST(FloodFill, CoversACheckerboardThatOutgrowsTheFirstStack) {
    const BitmapPtr color = ColorBitmap(400, 400);
    // The varying fourth byte must not keep a black pixel from matching kBlack. Passing i as the
    // column relies on offsets wrapping into later rows.
    for (unsigned i = 0; i < 400 * 400; ++i)
        if ((i % 400 + i / 400) % 2 == 0) color->SetPixelColor(i, 0, {0, 0, 0, static_cast<uint8_t>(i)});
    FillWorkBuffer work;
    color->FloodFill8WithExtents(0, 0, kBlack, kWhite, work);
    EXPECT_TRUE(SamePixels(*color, *ColorBitmap(400, 400)));
}

TEST(Drawing, LinesFollowBresenhamWithGapsAndConditions) {
    const BitmapPtr mono = MonoBitmap(10, 4);
    mono->DrawLineDotted(0, 0, 9, 3, 0, false, 0, 1, false);
    EXPECT_EQ(mono->DrawLine(0, 0, 9, 3, 2, true, kMonoWhite), 5);
    EXPECT_EQ(MonoRows(*mono), (TextRows{"#2........", "..#2#.....", ".....2#2..", "........#2"}));
}

TEST(Drawing, RectanglesStayInsideTheMemoryWhateverTheirSize) {
    const BitmapPtr mono = MonoBitmap(5, 4);
    mono->DrawExtents({1, 1, 99, 99}, 0);
    mono->FillExtents({-9, 0, 2, 1}, 2, true, kMonoWhite);
    EXPECT_EQ(MonoRows(*mono), (TextRows{"222..", "2####", ".#..#", ".####"}));

    const CGMExtents everything(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    const BitmapPtr color = ColorBitmap(5, 4);
    color->DrawExtents(everything, kBlack, false, kWhite, false);
    color->FillExtents(everything, kBlack, false);
    EXPECT_TRUE(SamePixels(*color, *ColorBitmap(5, 4, kBlack)));
    // With both end rows outside nothing is drawn, even though the line would cross the raster.
    // With one end at row 1, it runs down to the last row.
    mono->DrawLine(2, INT_MAX, 2, INT_MIN, 3);
    EXPECT_EQ(MonoRows(*mono), (TextRows{"222..", "2####", ".#..#", ".####"})) << "both rows lie beyond the raster";
    mono->DrawLine(2, INT_MAX, 2, 1, 3);
    EXPECT_EQ(MonoRows(*mono), (TextRows{"222..", "2#3##", ".#3.#", ".#3##"}));
}

TEST(Mask, ReplacesMarkedPixelsByLightenedPaperAndReportsTheInk) {
    tagRGBQUAD ink = kWhite;
    const BitmapPtr gray = GrayFromRows({{1, 1, 200, 43, 200}});
    gray->ApplyMask(MonoFromRows({".#"}).get(), &ink);
    // Paper 200 is lightened by 8 to 208, and ink 43 is reported as 40. In the colour case below,
    // 250 + 8 stops at 255.
    EXPECT_EQ(ByteRowsOf(*gray), (ByteRows{{1, 1, 208, 208, 208}}));
    EXPECT_EQ(ink, GrayColor(40));

    const BitmapPtr color = ColorBitmap(2, 1, Rgb(250, 100, 34));
    color->SetPixelColor(1, 0, Rgb(250, 100, 33));
    color->ApplyMask(MonoBitmap(5, 5, kMonoBlack).get(), &ink);
    EXPECT_EQ(color->GetPixelColor(1, 0), Rgb(255, 108, 42));
    EXPECT_EQ(ink, Rgb(248, 100, 32));
    color->ApplyMask(MonoBitmap(0, 0).get(), nullptr);
}

TEST(Measures, RowDifferencesSkipTheMarginsAndRunsStopAtTheirLimit) {
    const BitmapPtr mono = MonoFromRows({"###.", "....", "##..", "#...", "####"});
    std::vector<unsigned> rows;
    // The squared steps between rows are 9, 4, 1 and 9, and the last one is left out.
    EXPECT_EQ(mono->FindDifferentialSquareSum(rows), 9 + 4 + 1);
    EXPECT_EQ(rows, (std::vector<unsigned>{3, 0, 2, 1, 4}));
    // The sign of the limit sets the direction: -3 counts leftwards and stops after three of the
    // four black pixels.
    EXPECT_EQ(mono->CountRow(3, 4, -3, kMonoBlack), 3);
    EXPECT_EQ(mono->CountCol(0, 2, INT_MAX, kMonoBlack), 3);
    EXPECT_EQ(mono->CountCol(3, 3, INT_MIN, kMonoWhite), 4);
}

}  // namespace
