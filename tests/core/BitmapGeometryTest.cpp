/*
 * Checks how rasters are copied, cut, trimmed, dilated, turned, sheared and rotated. Small cases
 * compare whole rasters with rows written out by hand, which show where each pixel lands and what
 * fills the uncovered places. Larger noise rasters compare two routes to one result, such as
 * turning in place against turning into another raster, or a rotation against the shears it
 * consists of. Offsets, angles and centres include extreme values, so clipping has to work without
 * overflow.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>

#include "core/Units.h"
#include "support/TestRasters.h"

namespace {

using namespace support;

TEST(Copying, BlocksAreClippedOnEverySide) {
    const BitmapPtr source = GrayFromRows({{1, 2, 3}, {4, 5, 6}});
    // In the first case the block starts one column left of the target, so source column 0 is lost
    // and column 1 lands in column 0. In the last case nothing overlaps and the target must stay
    // zero.
    const struct {
        int x, y, sourceX;
        ByteRows expected;
    } cases[] = {
        {-1, 0, 0, {{2, 3, 0}, {5, 6, 0}}},
        {0, 1, -1, {{0, 0, 0}, {0, 1, 2}}},
        {2, -1, 1, {{0, 0, 5}, {0, 0, 0}}},
        {INT_MIN, INT_MAX, INT_MAX, {{0, 0, 0}, {0, 0, 0}}},
    };
    for (const auto& c : cases) {
        const BitmapPtr target = GrayBitmap(3, 2, 0);
        target->BlockCopy(c.x, c.y, 3, 2, source.get(), c.sourceX);
        EXPECT_EQ(ByteRowsOf(*target), c.expected) << c.x << ", " << c.y;
    }
}

TEST(Copying, RasterCopyFillsWhatTheSourceLacksInEitherRowOrder) {
    const BitmapPtr source = GrayFromRows({{1, 2}, {3, 4}, {5, 6}});
    BitmapPtr target = GrayBitmap(2, 3, 0);
    // The copy starts at source pixel (1,2), which is 6. The other three pixels of the block lie
    // beyond the source and get the fill value 9, while the target's third row is outside the
    // block and keeps its zeros.
    target->RasterCopy(0, 0, 2, 2, source.get(), 1, 2, 9, 1, false);
    EXPECT_EQ(ByteRowsOf(*target), (ByteRows{{6, 9}, {9, 9}, {0, 0}}));
    target = GrayBitmap(2, 3, 0);
    // With the last flag set, rows of both rasters count from the bottom: source row 2 is then {1,
    // 2}, and its pixel 2 lands in the target's last row.
    target->RasterCopy(0, 0, 2, 2, source.get(), 1, 2, 9, 1, true);
    EXPECT_EQ(ByteRowsOf(*target), (ByteRows{{0, 0}, {9, 9}, {2, 9}}));
}

TEST(Copying, ACutIsScaledClippedAndPlacedOnThePage) {
    const BitmapPtr page = GrayFromRows({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    page->SetOffset(100, 200);
    // The extents are inclusive and given at half the page's scale. Right 5 is clipped to the
    // page, and bottom 0 covers page rows 0 and 1, so a column of two pixels remains. The
    // placement adds the page's offset: 100 + 2 and 200 + 0.
    const OCRBitmapPtr part = CutBitmap(L"", *page, {1, -1, 5, 0}, 2);
    EXPECT_EQ(ByteRowsOf(*part), (ByteRows{{3}, {6}}));
    EXPECT_EQ(PlacementOf(*part), CGMExtents(102, 200, 102, 201));
    // Scaling INT_MAX by 4 would overflow an int. A cut wholly off the page gives a raster with no
    // bytes rather than a null pointer.
    EXPECT_EQ(CutBitmap(L"", *page, {7, 7, INT_MAX, INT_MAX}, 4)->GetByteCount(), 0);
}

TEST(Geometry, TrimsToTheInk) {
    int x = 0;
    int y = 0;
    bool allWhite = true;
    const BitmapPtr bitmap = GrayFromRows({{255, 255, 255}, {255, 254, 255}, {255, 255, 0}});
    // x and y receive the columns and rows removed at the left and top. A value of 254 already
    // counts as ink, so only pure white is trimmed.
    EXPECT_TRUE(bitmap->Trim(x, y, allWhite));
    EXPECT_EQ(std::tuple(x, y, allWhite), std::tuple(1, 1, false));
    EXPECT_EQ(ByteRowsOf(*bitmap), (ByteRows{{254, 255}, {255, 0}}));
    EXPECT_FALSE(bitmap->Trim(x, y, allWhite));
    EXPECT_EQ(std::tuple(x, y, allWhite), std::tuple(0, 0, false));
    // An all-white raster is reported through allWhite and through x and y equal to its full size,
    // while the return value says that nothing was trimmed.
    EXPECT_FALSE(GrayBitmap(3, 2)->Trim(x, y, allWhite));
    EXPECT_EQ(std::tuple(x, y, allWhite), std::tuple(3, 2, true));
}

TEST(Geometry, DilatesInnerInkOnlyAndInverts) {
    const BitmapPtr mono = MonoFromRows({".....#", ".#....", "......", "......", "#....2"});
    mono->Dilate();
    // Only the ink at (1,1) spreads to its eight neighbours; the black pixels on the border stay
    // single.
    EXPECT_EQ(MonoRows(*mono), (TextRows{"###..#", "###...", "###...", "......", "#....2"}));
    mono->Invert();
    mono->FlipVertical();
    // Inverting turns the 2 in the corner into black, just as it does white.
    EXPECT_EQ(MonoRows(*mono), (TextRows{".#####", "######", "...###", "...###", "...##."}));
}

TEST(Geometry, TurnsByQuarters) {
    const ByteRows start{{1, 2, 3}, {4, 5, 6}};
    // A turn by 90 makes the last column the first row; a turn by -90 makes the first column, read
    // from the bottom, the first row. An angle of 45 is no quarter turn and leaves the pixels as
    // they are.
    const ByteRows clockwise{{3, 6}, {2, 5}, {1, 4}};
    const ByteRows counterClockwise{{4, 1}, {5, 2}, {6, 3}};
    const std::pair<double, ByteRows> cases[] = {
        {90, clockwise},         {-270, clockwise}, {-90, counterClockwise},
        {270, counterClockwise}, {45, start},       {-180, {{6, 5, 4}, {3, 2, 1}}}};
    const BitmapPtr source = GrayFromRows(start);
    for (const auto& [degrees, expected] : cases) {
        const BitmapPtr bitmap = GrayFromRows(start);
        bitmap->FlipInPlace(degrees);
        EXPECT_EQ(ByteRowsOf(*bitmap), expected) << degrees;

        // Into a raster of the same number of pixels, whatever its shape, the source staying as it is.
        const BitmapPtr target = GrayFromRows({{0, 0}, {0, 0}, {0, 0}});
        target->FlipFrom(*source, degrees);
        EXPECT_EQ(ByteRowsOf(*target), expected) << degrees;
        EXPECT_EQ(ByteRowsOf(*source), start);
    }
    // The target must have as many pixels as the source and the same bytes per pixel: first 2
    // pixels meet 6, then the size fits but the depth does not.
    EXPECT_THROW(GrayFromRows({{0, 0}})->FlipFrom(*source, 90), std::invalid_argument);
    EXPECT_THROW(ColorBitmap(3, 2)->FlipFrom(*source, 90), std::invalid_argument);

    const BitmapPtr color = NoiseBitmap(150, 70, 4, 1);
    BYTEArray* scratch = nullptr;
    // The three turns add up to 360 degrees, so the noise must come back unchanged. The scratch
    // array is shared between the calls and stays the caller's to delete.
    for (const double degrees : {90, 90, 180}) color->FlipInPlace(degrees, &scratch);
    EXPECT_TRUE(SamePixels(*color, *NoiseBitmap(150, 70, 4, 1)));
    for (const double degrees : {90, -90, 180}) {
        const BitmapPtr turned = CopyBitmap(L"Turned", *color);
        turned->FlipInPlace(degrees);
        const BitmapPtr target = NewBitmapLike(L"Target", *color, 4, NewPixels::Unset);
        target->FlipFrom(*color, degrees);
        EXPECT_TRUE(SamePixels(*target, *turned)) << degrees;
    }
    color->FlipInPlace(45, &scratch);
    // Even an angle that turns nothing leaves a copy of the pixels in the scratch array.
    EXPECT_EQ(std::memcmp(scratch->Get(), color->GetDataBytes(), color->GetByteCount()), 0);
    CGMSession::Instance().DeleteBYTEArray(scratch);
}

TEST(Shear, MovesBandsByWholePixels) {
    // Bands of 2.2 lines about line 2 end before lines 1, 3 and 5.
    const double radians = std::atan(1 / 2.2);
    const BitmapPtr upright = MonoFromRows(TextRows(6, "..#.."));
    // A null first argument asks for a new raster, which the caller owns. Row 0 moves two pixels
    // left, rows 1 and 2 one, rows 3 and 4 none and row 5 one to the right; uncovered pixels
    // become 2.
    const BitmapPtr slanted(CGMBitmap::HShear(nullptr, upright.get(), 2, radians, 2, 1));
    EXPECT_EQ(MonoRows(*slanted), (TextRows{"#..22", ".#..2", ".#..2", "..#..", "..#..", "2..#."}));

    const BitmapPtr level = MonoFromRows({"......", "######", "......"});
    const BitmapPtr sloped(CGMBitmap::VShear(nullptr, level.get(), 2, radians, 2, 1));
    EXPECT_EQ(MonoRows(*sloped), (TextRows{"2..##.", ".##..2", "#..222"}));
    // The member form writes into its argument, moves the bands the opposite way from the static
    // call above and fills with white.
    level->VShear(sloped.get(), 2, radians);
    EXPECT_EQ(MonoRows(*sloped), (TextRows{"#.....", ".##...", "...##."}));
    level->VShear(sloped.get(), ~0u, kPi / 2);
    EXPECT_TRUE(sloped->IsNoInk());
}

TEST(Shear, RotatesClockwiseToWithinAPixel) {
    for (const double degrees : {0.05, 1.0, -2.5, 3.0, -12.0}) {
        const BitmapPtr page = ColorBitmap(601, 601);
        page->SetPixelColor(500, 450, kBlack);
        page->RotateShearInPlace(300, 300, degrees, false, false);

        const CGMExtents dot = BoundingBox(ColorViewOf(*page), [](tagRGBQUAD c) { return !SameRgb(c, kWhite); });
        const double radians = DegreesToRadians(degrees);
        // Shears move whole pixels and blend nothing, so the single dot must still be one pixel.
        EXPECT_EQ(dot.Area(), 1) << degrees;
        // The dot starts 200 right of and 150 below the centre. At 3 degrees it should arrive near
        // (507.6, 439.3); the tolerance allows for rounding in each shear.
        EXPECT_NEAR(dot.left, 300 + 200 * std::cos(radians) + 150 * std::sin(radians), 1.5) << degrees;
        EXPECT_NEAR(dot.top, 300 - 200 * std::sin(radians) + 150 * std::cos(radians), 1.5) << degrees;
        // Unless the turn is too small to make, a corner leaves the raster, and every byte of the fill that takes its
        // place is white.
        const tagRGBQUAD corner = degrees == 0.05 ? kWhite : tagRGBQUAD{255, 255, 255, 255};
        EXPECT_EQ(page->GetPixelColor(0, 0), corner) << degrees;
    }
}

TEST(Shear, RotatingInPlaceMatchesTheShearsThatMakeIt) {
    // Noise differs from pixel to pixel, so a band moved by one pixel too many shows. What the shears uncover is white.
    const struct {
        BitmapPtr raster;
        uint8_t fill;
    } cases[] = {{MonoNoiseBitmap(203, 157, 50, 7), kMonoWhite},
                 {NoiseBitmap(97, 131, 4, 8), 255},
                 {NoiseBitmap(1, 90, 4, 9), 255},
                 {MonoNoiseBitmap(90, 1, 50, 10), kMonoWhite},
                 {NoiseBitmap(70, 2, 4, 11), 255},
                 {MonoNoiseBitmap(2, 70, 50, 12), kMonoWhite}};
    for (const auto& c : cases) {
        const uint8_t bytes = c.raster->GetBpp();
        // Steep angles too, whose bands move by more than the raster is wide or high.
        for (const double degrees : {0.5, -2.0, 3.0, -40.0, 60.0, -75.0, 89.0, 135.0, -200.0}) {
            for (const auto& [cx, cy] : {std::pair(60u, 40u), {0u, 0u}}) {
                const double radians = DegreesToRadians(degrees);
                // The limit of 0.05 radians is about 2.87 degrees, so 0.5 and -2 take two shears
                // and the other angles three.
                const bool threeShears = std::abs(radians) >= 0.05;
                const CGMBitmap* source = c.raster.get();
                const BitmapPtr first(threeShears ? CGMBitmap::VShear(nullptr, source, cx, radians / 2, c.fill, bytes)
                                                  : CGMBitmap::HShear(nullptr, source, cy, radians, c.fill, bytes));
                const BitmapPtr second(
                    threeShears
                        ? CGMBitmap::HShear(nullptr, first.get(), cy, std::atan(std::sin(radians)), c.fill, bytes)
                        : CGMBitmap::VShear(nullptr, first.get(), cx, radians, c.fill, bytes));
                // The third shear reads second and reuses first as its destination, so the result
                // ends up in first here and in second after two shears.
                if (threeShears) CGMBitmap::VShear(first.get(), second.get(), cx, radians / 2, c.fill, bytes);

                const BitmapPtr turned = CopyBitmap(L"Turned", *c.raster);
                turned->RotateShearInPlace(cx, cy, degrees, false, false);
                EXPECT_TRUE(SamePixels(*turned, threeShears ? *first : *second))
                    << degrees << " about " << cx << "," << cy << " at " << int{bytes} << " bytes, "
                    << c.raster->GetWidth() << "x" << c.raster->GetHeight();
            }
        }
    }
}

TEST(Shear, AnItalicStrokeIsStraightenedOnceAndComesBack) {
    const BitmapPtr stroke = GrayBitmap(3, 15);
    // Five rows each in columns 0, 1 and 2 form the slant. Straightened, they share one column and
    // the raster shrinks to width 1; re-skewing depends on what the first call remembered.
    for (unsigned y = 0; y < 15; ++y) stroke->SetPixel(y / 5, y, 0);
    const ByteRows slanted = ByteRowsOf(*stroke);

    EXPECT_TRUE(stroke->ItalicDeSkew());
    EXPECT_EQ(ByteRowsOf(*stroke), ByteRows(15, {0}));
    EXPECT_FALSE(stroke->ItalicDeSkew());
    int x = 0;
    int y = 0;
    EXPECT_TRUE(stroke->ItalicReSkew(x, y));
    EXPECT_EQ(ByteRowsOf(*stroke), slanted);
}

}  // namespace
