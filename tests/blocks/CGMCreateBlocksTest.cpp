/*
 * Checks how CGMCreateBlocks cuts a page into text blocks, on rasters that are drawn or filled for
 * each case. A test sets m_page and m_mono, mostly through UseInk or UseDrawing, and then calls
 * Cut, which runs a new step and returns the extents of its blocks. The step stays in m_step, to
 * be asked for its layout code, angles and extracted bitmaps. Detector() reads m_mono as it is at
 * the call, so it has to come after the page is set.
 */
#include <gmock/gmock.h>

#include "blocks/CGMCreateBlocks.h"
#include "islands/IslandMap.h"
#include "support/DrawnPage.h"
#include "support/TestRasters.h"

namespace {

using support::Box;
using support::DrawnPage;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

CGMExtents BoxAt(int x, int y, int width, int height) { return CGMExtents::FromSize(x, y, width, height); }

class BlockCutting : public testing::Test {
protected:
    // At this resolution the map is the unfiltered mono, and a pixel is a point.
    void UseInk(std::initializer_list<CGMExtents> boxes, int width = 300, int height = 200) {
        m_page = support::GrayBitmap(width, height, kGrayWhite, 72);
        m_mono = support::MonoBitmap(width, height, kMonoWhite, 72);
        for (const CGMExtents& box : boxes) FillBytes(*m_mono, box, kMonoBlack);
    }
    void UseDrawing(const DrawnPage& drawn) {
        m_page = drawn.ToGray();
        m_mono = drawn.ToMono();
    }
    // Runs the one detector of the fixture again on the current mono. The pointer stays valid for
    // the whole test, so later cuts can reuse the result.
    const CGMDarkForestText* Detector() {
        m_detector.SetInput(m_mono.get());
        EXPECT_TRUE(Succeeds(m_detector));
        return &m_detector;
    }
    std::vector<CGMExtents> Cut(CGMCreateBlocks::Options options = {}) {
        // Replaces the step of the previous cut, so references taken from its GetBlocks() end
        // here.
        m_step.emplace(m_page.get(), m_mono, m_colorMask, std::move(options));
        EXPECT_TRUE(Succeeds(*m_step));
        std::vector<CGMExtents> boxes;
        for (const CGMTextBlock& block : m_step->GetBlocks()) boxes.push_back(block.extents);
        return boxes;
    }

    BitmapPtr m_page;
    BitmapPtr m_mono;
    BitmapPtr m_colorMask;
    CGMDarkForestText m_detector;
    // Declared last and so destroyed first, before the page and the detector whose pointers it was
    // given.
    std::optional<CGMCreateBlocks> m_step;
};

TEST_F(BlockCutting, TwoColumnsUnderAHeadingGiveThreeBlocksThatHoldAllInk) {
    DrawnPage drawn(400, 300, 300);
    drawn.Text(30, 50, "Report", {.sizePt = 20, .font = support::Font::SansBold});
    drawn.Prose({30, 80, 160, 190}, {.sizePt = 7});
    drawn.Prose({210, 80, 160, 190}, {.sizePt = 7});
    UseDrawing(drawn);

    ASSERT_THAT(Cut({.darkForestText = Detector()}), SizeIs(3));
    EXPECT_EQ(m_step->GetLayoutCode(), L"R1");
    EXPECT_EQ(m_step->GetReductionFactor(), 2);

    // In the order of the blocks: both columns, then the heading. A column's area is its prose box
    // with 2 more on every side, so {30, 80, 160, 190} becomes {28, 78, 164, 194}.
    const Box areas[] = {{28, 78, 164, 194}, {208, 78, 164, 194}, {28, 30, 100, 28}};
    int64_t ink = 0;
    for (size_t i = 0; i < 3; ++i) {
        const OCRBitmapPtr gray = m_step->ExtractBlock(i);
        const OCRBitmapPtr mono = m_step->ExtractBlockMono(i);
        EXPECT_TRUE(drawn.PixelsOf(areas[i]).Contains(PlacementOf(*gray))) << i;
        EXPECT_EQ(PlacementOf(*mono), PlacementOf(*gray));
        EXPECT_EQ(m_step->MapToPage(m_step->GetBlocks()[i].extents), PlacementOf(*gray));
        EXPECT_TRUE(gray->IsGray() && mono->IsMono());
        EXPECT_EQ(m_step->GetBlockAngle(i), 0);
        ink += CountPixels(ViewOf(*mono), kMonoBlack);
    }
    // Ink that was lost between blocks, or that went into two of them, would change the sum.
    EXPECT_EQ(ink, CountPixels(ViewOf(*m_mono), kMonoBlack));
}

TEST_F(BlockCutting, TurnedTextGetsItsAngle) {
    DrawnPage drawn(200, 200, 300);
    drawn.Prose({10, 10, 180, 180});
    for (const int angle : {90, -90}) {
        // Taken anew for each angle, because FlipInPlace turns the copy itself. The upright text
        // goes to the left half of the page and the turned text to the right.
        const BitmapPtr text = drawn.ToMono();
        m_page = support::GrayBitmap(1800, 900);
        m_mono = support::MonoBitmap(1800, 900);
        CopyPixels(*text, BoundsOf(*text), *m_mono, 0, 0);
        // The expected angle is the opposite of the turn: text flipped by -90 reports 90.
        text->FlipInPlace(-angle);
        CopyPixels(*text, BoundsOf(*text), *m_mono, 900, 0);

        const std::vector<CGMExtents> blocks = Cut({.darkForestText = Detector()});
        ASSERT_GE(blocks.size(), 2u);
        // Blocks are measured on the reduced map, where the page's column 900 is column 450.
        for (size_t i = 0; i < blocks.size(); ++i)
            EXPECT_EQ(m_step->GetBlockAngle(i), blocks[i].left < 450 ? 0 : angle) << i;
    }
}

TEST_F(BlockCutting, LargeTextIsNotCutIntoNarrowColumns) {
    DrawnPage drawn(1100, 900, 100);
    drawn.Prose({20, 20, 1060, 860}, {.sizePt = 44, .font = support::Font::Sans});
    UseDrawing(drawn);
    // The baseline: with the detector's finding of large text, the same page must give less than
    // half as many blocks.
    const size_t withoutDetector = Cut().size();

    ASSERT_TRUE(Detector()->HasLargeText());
    EXPECT_LT(Cut({.darkForestText = &m_detector}).size(), withoutDetector / 2);
}

TEST_F(BlockCutting, APageWithoutTextIsNotCutAtAll) {
    m_page = support::GrayBitmap(1600, 1600);
    m_mono = support::MonoBitmap(1600, 1600);
    for (int y = 10; y < 1600; y += 40)
        for (int x = 10; x < 1600; x += 40) FillBytes(*m_mono, BoxAt(x, y, 10, 10), kMonoBlack);
    EXPECT_THAT(Cut({.darkForestText = Detector()}), testing::Not(IsEmpty()));

    // The cut above shows that these marks do divide, so it is the flag alone that leaves no
    // blocks here, even with a retry.
    m_detector.UpdateNoTextFlag(true);
    EXPECT_THAT(Cut({.allowRetry = true, .darkForestText = &m_detector}), IsEmpty());
    m_step->AddWholeAreaBlock();
    EXPECT_EQ(PlacementOf(*m_step->ExtractBlock(0)), BoundsOf(*m_page));
}

TEST_F(BlockCutting, NumbersItsBlocksAndKeepsTheWordsOfALineTogether) {
    // The gaps are 7 wide in both rows, but the upper boxes are 10 high and pass for words, while
    // the lower ones are 40 high and become columns. The line of words takes the full width of the
    // page.
    UseInk({BoxAt(10, 20, 30, 10), BoxAt(47, 20, 30, 10), BoxAt(84, 20, 30, 10), BoxAt(10, 60, 30, 40),
            BoxAt(47, 60, 30, 40)});
    ASSERT_THAT(Cut(), ElementsAre(BoxAt(0, 20, 300, 10), BoxAt(10, 60, 30, 40), BoxAt(47, 60, 30, 40)));

    const std::vector<CGMTextBlock>& blocks = m_step->GetBlocks();
    EXPECT_TRUE(blocks[0].lineOfWords);
    EXPECT_EQ(blocks[1].level, 2);
    // The link holds the sequence number of the following block, not its index, and 0 ends the
    // chain.
    EXPECT_EQ(blocks[1].next, blocks[2].sequence);
    EXPECT_EQ(blocks[2].next, 0);
}

TEST_F(BlockCutting, APageThatDoesNotDivideLeavesItsAreaForOneBlock) {
    UseInk({BoxAt(0, 20, 100, 50)});
    // Only the page is moved, so the gray and the mono extract must differ by exactly this offset.
    m_page->SetOffset(1000, 2000);
    EXPECT_THAT(Cut({.allowRetry = true}), IsEmpty());
    EXPECT_EQ(m_step->GetLayoutCode(), L"C2");
    EXPECT_EQ(m_step->GetOutput(), nullptr);

    m_step->AddWholeAreaBlock();
    ASSERT_EQ(m_step->GetBlockCount(), 1u);
    EXPECT_EQ(m_step->GetBlocks()[0].extents, CGMExtents(-1, 19, 100, 70));
    // An extract reaches one pixel beyond the block, from 19 to 18 and from 70 to 71, but stops at
    // the edge of the page: the left side is 0, not -2. The page's offset then makes it 1000 and
    // 2018.
    EXPECT_EQ(PlacementOf(*m_step->ExtractBlock(0)), CGMExtents(1000, 2018, 1101, 2071));
    EXPECT_EQ(PlacementOf(*m_step->ExtractBlockMono(0)), CGMExtents(0, 18, 101, 71));
}

TEST_F(BlockCutting, TriesColumnsFirstAndThenNarrowerGaps) {
    UseInk({BoxAt(10, 0, 50, 200), BoxAt(66, 0, 50, 200)});
    EXPECT_THAT(Cut(), SizeIs(2));
    EXPECT_EQ(m_step->GetLayoutCode(), L"C1");

    // The gap shrinks from 6 to 3 pixels, which only parts the columns once a retry is allowed.
    UseInk({BoxAt(10, 20, 50, 100), BoxAt(63, 20, 50, 100)});
    EXPECT_THAT(Cut(), IsEmpty());
    EXPECT_THAT(Cut({.allowRetry = true}), SizeIs(2));
    EXPECT_EQ(m_step->GetLayoutCode(), L"R2");
}

TEST_F(BlockCutting, AStrokeTakenOutOfThePageStillPartsColumns) {
    UseInk({BoxAt(10, 20, 50, 100), BoxAt(63, 20, 50, 100)});
    // At 288 dpi, four times the page's 72, the stroke covers one column of the page, 61, from row
    // 10 down. It lies in the 3 pixel gap that the test above can't part without a retry.
    const BitmapPtr stroke = support::MonoBitmap(4, 2000, kMonoBlack, 288);
    stroke->SetOffset(61 * 4, 40);
    EXPECT_THAT(Cut({.vectorComponents = {stroke.get()}}), ElementsAre(BoxAt(10, 20, 50, 100), BoxAt(63, 20, 50, 100)));
}

TEST_F(BlockCutting, ColorHoldsABlockTogetherAndInksWhatWasTooPale) {
    // Two marks on a band of colour, and beside it a patch of colour without ink.
    UseInk({BoxAt(20, 20, 10, 60), BoxAt(200, 20, 10, 60), BoxAt(20, 150, 50, 30)});
    // At 36 dpi a pixel of the mask covers two of the page each way, so the band spans columns 0
    // to 239 and the patch 244 to 299, both from row 20 to 79.
    m_colorMask = support::MonoBitmap(150, 100, kMonoWhite, 36);
    FillBytes(*m_colorMask, BoxAt(0, 10, 120, 30), islands::kIsland);
    FillBytes(*m_colorMask, BoxAt(122, 10, 28, 30), islands::kIsland);

    ASSERT_THAT(Cut(), ElementsAre(BoxAt(0, 20, 240, 60), BoxAt(244, 20, 56, 60), BoxAt(20, 150, 50, 30)));
    EXPECT_TRUE(m_step->GetBlocks()[0].colorBlock);
    EXPECT_FALSE(m_step->GetBlocks()[2].colorBlock);
    // The band keeps just the ink of its two marks, whereas the patch, which had none, is filled
    // entirely.
    EXPECT_EQ(CountPixels(ViewOf(*m_step->ExtractBlockMono(0)), kMonoBlack), 2 * 10 * 60);
    EXPECT_EQ(CountPixels(ViewOf(*m_step->ExtractBlockMono(1)), kMonoBlack), 56 * 60);
    // The filling shows in the mono that was passed in, not only in the extract.
    EXPECT_EQ(ViewOf(*m_mono)(250, 50), kMonoBlack);
}

TEST_F(BlockCutting, StaysInsideColorMasksOfAnySizeAndResolution) {
    for (const unsigned dpi : {0u, 1u, 25u, 50u, 100u, 1000u}) {
        for (const int size : {1, 60, 500}) {
            UseInk({BoxAt(0, 0, 20, 20), BoxAt(280, 180, 20, 20)});
            // The mask can fall far short of the page or go far beyond it: 500 pixels at 25 dpi
            // span 1440 of the page's.
            m_colorMask = support::MonoBitmap(size, size, islands::kIsland, dpi);
            const size_t count = Cut().size();
            // With the ink gone after the cut, extracting must still return a bitmap.
            ViewOf(*m_mono).Fill(kMonoWhite);
            for (size_t i = 0; i < count; ++i) EXPECT_TRUE(m_step->ExtractBlockMono(i));
        }
    }
}

TEST_F(BlockCutting, ReducesTheMapUnlessTheTextIsSmallOrThePageTiny) {
    const struct {
        unsigned pageDpi;
        unsigned monoDpi;
        int size;
        int factor;
    } cases[] = {{150, 150, 64, 1}, {151, 151, 64, 2}, {300, 300, 64, 2}, {301, 301, 64, 4},
                 {600, 300, 64, 1}, {400, 400, 3, 1},  {1, 1, 1, 1}};
    for (const auto& c : cases) {
        m_page = support::GrayBitmap(c.size, c.size, kGrayWhite, c.pageDpi);
        m_mono = support::MonoBitmap(c.size, c.size, kMonoBlack, c.monoDpi);
        Cut({.allowRetry = true});
        EXPECT_EQ(m_step->GetReductionFactor(), c.factor) << c.pageDpi << " and " << c.monoDpi;
    }
}

TEST_F(BlockCutting, RefusesPagesWithAPaletteOrTransparency) {
    UseInk({});
    // Here the mono serves as the page with a palette. The steps are built directly because Cut
    // expects success.
    EXPECT_FALSE(Succeeds(CGMCreateBlocks(m_mono.get(), m_mono, m_colorMask, {})));
    m_page->SetTransparentIndex(kGrayTransparent);
    EXPECT_FALSE(Succeeds(CGMCreateBlocks(m_page.get(), m_mono, m_colorMask, {})));
}

}  // namespace
