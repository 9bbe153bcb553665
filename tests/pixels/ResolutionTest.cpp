/*
 * Tests the steps that depend on resolution or size: halving a page, giving it one resolution for
 * both axes, and telling pages and blocks too small to matter. The shrinking tests work on cells
 * of two by two pixels whose means can be worked out by hand, and repeat the same cells in gray,
 * color, indexed and mono layouts. The resolution tests run a table of page sizes and stated
 * resolutions. A step that declines its input shows up as a null output.
 */
#include "pixels/CGMCheckForTrivial.h"
#include "pixels/CGMEqualizeDPI.h"
#include "pixels/CGMShrinkColor.h"
#include "pixels/CGMShrinkGray.h"
#include "pixels/CGMShrinkIndexed.h"
#include "pixels/CGMTrivialBlockCheck.h"
#include "pixels/Rasters.h"

namespace {

TEST(Shrink, ChoosesItsHalvingsByResolution) {
    // The pairs lie on both sides of a switch: 205 is halved once and 206 twice, 305 twice and 306
    // three times. The horizontal resolution stays at 100, so the vertical one brings the change
    // about.
    for (const auto& [dpi, factor] : {std::pair(205u, 2u), {206, 4}, {305, 4}, {306, 8}}) {
        const BitmapPtr page = GrayPage(35, 19, 100, dpi);
        page->SetOffset(17, 33);
        page->SetGGG(true);
        CGMShrinkGray step(page.get());
        const BitmapPtr small = OutputOf(step);
        EXPECT_EQ(step.GetFactor(), factor);
        // Offsets and sizes are rounded down. With factor 4, an offset of 17 by 33 becomes 4 by 8,
        // and a size of 35 by 19 becomes 8 by 4, dropping the incomplete cells at the edge.
        EXPECT_EQ(PlacementOf(*small), CGMExtents::FromSize(17 / factor, 33 / factor, 35 / factor, 19 / factor));
        EXPECT_EQ(small->GetYDpi(), dpi / factor);
        EXPECT_TRUE(small->IsGray() && small->IsGGG());
    }
}

TEST(Shrink, ColorAgreesWithMeansOfSingleChannels) {
    const BitmapPtr page = NoiseBitmap(75, 9, 4, 1);
    ColorViewOf(*page).Crop({0, 0, 1, 1}).Fill(kClear);
    // One halving turns 75 by 9 into 37 by 4; the odd last column and row go unused.
    const BitmapPtr small = OutputOf(CGMShrinkColor(page.get(), 1));
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 37; ++x) {
            ColorSum sum;
            // i runs through the cell row by row: 0 and 1 are its upper pixels, 2 and 3 its lower
            // ones.
            for (int i = 0; i < 4; ++i) sum.Add(page->GetPixelColor(2 * x + i % 2, 2 * y + i / 2));
            // The first cell, where kClear was filled in, is expected white and not as the mean of
            // its pixels.
            ASSERT_EQ(small->GetPixelColor(x, y), x + y == 0 ? kWhite : sum.Mean());
        }
    }
    EXPECT_FALSE(OutputOf(CGMShrinkColor(GrayBitmap(8, 8).get(), 1)));
}

TEST(Shrink, OneByteLayouts) {
    // Means are rounded down, 7 / 4 to 1. The second cell has 1018 / 4 = 254.5, yet comes out as
    // 255 and not as 254.
    EXPECT_EQ(ByteRowsOf(*OutputOf(CGMShrinkGray(GrayFromRows({{0, 1, 255, 255}, {2, 4, 255, 253}}).get(), 1))),
              (ByteRows{{1, 255}}));
    // One black pixel in four gives white, two give black.
    EXPECT_THAT(MonoRows(*OutputOf(CGMShrinkIndexed(MonoFromRows({"#.#.", "...#"}).get(), 1))), ElementsAre(".#"));
    const BitmapPtr indexed = IndexedRows({{0, 1, 0, 0}, {1, 0, 0, 0}}, {kWhite, kBlack, GrayColor(100)});
    // Two white and two black pixels have a mean of 127, and the nearest entry is the gray of 100
    // at index 2.
    EXPECT_EQ(ByteRowsOf(*OutputOf(CGMShrinkIndexed(indexed.get(), 1))), (ByteRows{{2, 0}}));
}

// Three cells: mostly transparent, half transparent, and opaque with a mean that equals the transparent value.
TEST(Shrink, TransparentPixelsCountAsWhiteUnlessTheyAreMostOfACell) {
    const ByteRows levels = {{100, 100, 100, 100, 0, 200}, {100, 0, 0, 0, 0, 200}};
    const BitmapPtr gray = GrayFromRows(levels);
    gray->SetTransparentIndex(100);
    const BitmapPtr smallGray = OutputOf(CGMShrinkGray(gray.get(), 1));
    // The middle cell is (255 + 255 + 0 + 0) / 4 = 127. The last has a mean of 100, which would
    // read as transparent, so it becomes white.
    EXPECT_EQ(ByteRowsOf(*smallGray), (ByteRows{{100, 127, 255}}));
    EXPECT_EQ(smallGray->GetTransparentIndex(), 100);

    const BitmapPtr color = ColorBitmap(6, 2);
    TransformPixels(ViewOf(*gray), ColorViewOf(*color), GrayColor);
    color->SetTransparentColor(GrayColor(100));
    const BitmapPtr smallColor = OutputOf(CGMShrinkColor(color.get(), 1));
    EXPECT_THAT(ColorsOf(*smallColor), ElementsAre(GrayColor(100), GrayColor(127), kWhite));
    EXPECT_EQ(smallColor->GetTransparentColor(), GrayColor(100));

    const BitmapPtr indexed = IndexedRows({{1, 1, 1, 1, 0, 3}, {1, 0, 0, 0, 0, 3}},
                                          {kBlack, GrayColor(100), GrayColor(130), GrayColor(200), kWhite});
    indexed->SetTransparentIndex(1);
    const BitmapPtr smallIndexed = OutputOf(CGMShrinkIndexed(indexed.get(), 1));
    // The mean of 127 takes the entry of 130. The mean of 100 would match entry 1 exactly, but
    // that one is transparent, so white at index 4 is used.
    EXPECT_EQ(ByteRowsOf(*smallIndexed), (ByteRows{{1, 2, 4}}));
    EXPECT_EQ(smallIndexed->GetTransparentIndex(), 1);

    const BitmapPtr mono = MonoFromRows({"2222", "2###"});
    mono->SetMonoTransparent();
    const BitmapPtr smallMono = OutputOf(CGMShrinkIndexed(mono.get(), 1));
    // In the second cell two transparent pixels count as white against two black ones, and half is
    // enough for black.
    EXPECT_THAT(MonoRows(*smallMono), ElementsAre("2#"));
    // The palette must reach as far as the transparent index that the pixels use.
    EXPECT_GT(smallMono->GetPaletteColors(), kMonoTransparent);
}

TEST(EqualizeDPI, RoundsTheResolutionAndMatchesPaper) {
    struct Case {
        // A dpi of 0 stands for a page that the step declines.
        unsigned width, height, xDpi, yDpi, dpi;
        std::wstring_view paper = L"";
        // True where the page fits a paper at its stated resolution. Where the resolution was
        // instead taken from the paper, the name is given but this stays false.
        bool matched = false;
    };
    // The pages of 9 by 9 pixels fit no paper and so show the rounding alone. 2550 by 3300 pixels
    // are 8.5 by 11 inches at 300 dpi, which is Letter; at 290 they would be about 8.8 by 11.4, so
    // the step takes 300 instead.
    const Case cases[] = {
        {9, 9, 204, 196, 200},
        {9, 9, 320, 290, 320},
        {9, 9, 576, 659, 640},
        {9, 9, 199, 229, 220},
        {9, 9, 72, 72, 70},
        {9, 9, 96, 96, 96},
        {9, 9, 299, 299, 290},
        {9, 9, 330, 330, 320},
        {9, 9, 4, 4, 4},
        {9, 9, 98, 200, 0},
        {9, 9, 300, 200, 0},
        {9, 9, 211, 100, 0},
        {9, 9, 0, 0, 0},
        {2550, 3300, 300, 300, 300, L"Letter Portrait", true},
        {1169, 827, 100, 100, 100, L"A4 Landscape", true},
        {1700, 1100, 200, 100, 200, L"Letter Portrait", true},
        {820, 1100, 100, 100, 100},
        {2550, 3300, 290, 290, 300, L"Letter Portrait"},
        {612, 792, 72, 72, 75, L"Letter Portrait"},
        // A2 at 150 dpi fits as well as A4 at 300 and comes first, but lies twice as far from 290.
        {2480, 3507, 290, 290, 300, L"A4 Portrait"},
        // A0 at 75 dpi fits a page of 7 by 10 inches at 350, which is A4 at 300 as well; 320 to 380 all take 300.
        {2483, 3510, 320, 320, 300, L"A4 Portrait"},
        {2483, 3510, 350, 350, 300, L"A4 Portrait"},
        {2483, 3510, 380, 380, 300, L"A4 Portrait"},
        // Only Letter at 100 dpi fits, a third of the stated resolution: the page keeps it.
        {850, 1100, 340, 340, 340},
        // A screen's default on a scan: Letter at 300 dpi.
        {2550, 3300, 72, 72, 300, L"Letter Portrait"},
        {2550, 3300, 96, 96, 300, L"Letter Portrait"},
        // From 100 dpi up the tag is the scanner's own: Legal at 300 dpi lies too far from 110.
        {2550, 4200, 110, 110, 110},
        // Half as far again is the farthest guess: 800 may mean 1200, 780 may not.
        {10200, 13200, 800, 800, 1200, L"Letter Portrait"},
        {10200, 13200, 780, 780, 780},
        {1785, 2310, 210, 210, 200, L"Letter Portrait"},
        // A2 at 100 dpi fits better than Letter at 200 and lies nearer 140, but below the resolution already taken.
        {1710, 2362, 140, 140, 200, L"Letter Portrait"},
        // Letter at 400 dpi fits too loosely to keep a better fit at a lower resolution out.
        {3576, 4651, 80, 80, 100, L"A0 Portrait"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " pixels at " << c.xDpi << " x " << c.yDpi);
        const BitmapPtr page = GrayPage(c.width, c.height, c.xDpi, c.yDpi);
        CGMEqualizeDPI step(page.get());
        const BitmapPtr even = OutputOf(step);
        EXPECT_EQ(even ? even->GetXDpi() : 0, c.dpi);
        EXPECT_EQ(even ? even->GetYDpi() : 0, c.dpi);
        EXPECT_EQ(step.GetPaperName(), c.paper);
        EXPECT_EQ(step.IsPaperMatched(), c.matched);
    }
    EXPECT_FALSE(OutputOf(CGMEqualizeDPI(MonoBitmap(9, 9).get())));
}

TEST(EqualizeDPI, DoublesTheRowsOrColumnsOfAFax) {
    const auto equalized = [](unsigned xDpi, unsigned yDpi) {
        const BitmapPtr page = GrayPage(2, 2, xDpi, yDpi);
        ViewOf(*page).CopyFrom(ViewOf(*GrayFromRows({{1, 2}, {3, 4}})));
        const BitmapPtr even = OutputOf(CGMEqualizeDPI(page.get()));
        EXPECT_TRUE(even->IsGray() && even->GetXDpi() == 200 && even->GetYDpi() == 200);
        return ByteRowsOf(*even);
    };
    // The axis with the lower resolution is doubled by repeating its pixels, here the rows, and
    // both axes end at 200.
    EXPECT_EQ(equalized(200, 100), (ByteRows{{1, 2}, {1, 2}, {3, 4}, {3, 4}}));
    EXPECT_EQ(equalized(100, 200), (ByteRows{{1, 1, 2, 2}, {3, 3, 4, 4}}));
}

TEST(TrivialChecks, PagesAndBlocks) {
    const auto trivial = [](unsigned width, unsigned xDpi, unsigned yDpi) {
        const BitmapPtr page = GrayPage(width, 225, xDpi, yDpi);
        CGMCheckForTrivial step(page.get());
        return Succeeds(step) && step.IsTrivial();
    };
    // The limit here is three quarters of an inch: 225 pixels at 300 dpi just reach it, while 224
    // pixels, or 225 at 301 dpi, fall short.
    EXPECT_TRUE(trivial(224, 300, 300));
    EXPECT_FALSE(trivial(225, 300, 300));
    EXPECT_TRUE(trivial(225, 300, 301));
    EXPECT_FALSE(trivial(225, 200, 100) || trivial(225, 100, 200) || trivial(225, 212, 200));
    // 225 pixels at 159 dpi are 1.4 inches, well past that limit, so these pages are trivial for
    // their low resolution.
    EXPECT_TRUE(trivial(225, 159, 150) && trivial(225, 100, 0));

    const auto smallAndNarrow = [](int width, int height) {
        const BitmapPtr block = MonoBitmap(width, height);
        CGMTrivialBlockCheck step(block.get());
        // The result of Process is left aside; the two flags are read either way.
        step.Process();
        return std::pair(step.IsTooSmall(), step.IsTooNarrow());
    };
    EXPECT_EQ(smallAndNarrow(8, 8), std::pair(true, true));
    EXPECT_EQ(smallAndNarrow(8, 9), std::pair(true, false));
    EXPECT_EQ(smallAndNarrow(44, 8), std::pair(false, false));
}

}  // namespace
