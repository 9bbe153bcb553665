/*
 * Draws letters and marks into a one-bit picture and checks which text lines are found there. Each
 * box is painted as ink and listed as a shape, and letters that count as read are listed as glyphs
 * too; the search gets both lists and the pixels. Boxes use page coordinates, and a found line
 * reaches one pixel beyond its shapes unless the picture ends there.
 */
#include <gmock/gmock.h>

#include "glyphs/PictureLines.h"
#include "glyphs/PictureWords.h"
#include "support/TestRasters.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

CGMExtents BoxAt(int x, int y, int width, int height) { return CGMExtents::FromSize(x, y, width, height); }

// A picture that lies at (100, 100) on a page of 300 dpi.
class PictureLines : public testing::Test {
protected:
    PictureLines() { m_picture->SetOffset(100, 100); }

    // The picture's own pixels start at zero, so its offset on the page has to come off again.
    void AddInk(const CGMExtents& box) { FillBytes(*m_picture, box.Translated(-100, -100), kMonoBlack); }
    void AddShape(const CGMExtents& box) {
        AddInk(box);
        m_shapes.push_back({box});
    }
    // Letters 20 pixels wide and 4 apart.
    void AddWord(int x, int y, int letters, int height = 30) {
        for (int i = 0; i < letters; ++i) {
            AddShape(BoxAt(x + 24 * i, y, 20, height));
            m_glyphs.push_back(m_shapes.back());
        }
    }
    std::vector<CGMExtents> Lines(unsigned dpi = 300) const {
        return glyphs::FindPictureLines(m_glyphs, m_shapes, *m_picture, dpi);
    }

    BitmapPtr m_picture = support::MonoBitmap(1000, 1000);
    std::vector<CGMGlyphEntry> m_glyphs;
    std::vector<CGMGlyphEntry> m_shapes;
};

// Unread neighbors, a lone glyph and a word that crosses the right edge at x = 1099 give no line.
TEST_F(PictureLines, NeedAGlyphWithANeighborInsideThePicture) {
    AddShape(BoxAt(200, 200, 20, 30));
    AddShape(BoxAt(224, 200, 20, 30));
    AddWord(600, 600, 1);
    AddWord(1090, 800, 5);
    EXPECT_THAT(Lines(), IsEmpty());

    // Marking one of the two unread shapes as a glyph is enough to make a line of both.
    m_glyphs.push_back(m_shapes.front());
    EXPECT_THAT(Lines(), ElementsAre(CGMExtents(199, 199, 244, 230)));
}

// The first gap has 149 empty columns and is bridged. The second has 150, five times the letter
// height of 30, and already splits the line.
TEST_F(PictureLines, ChainWordsUpToFiveHeightsApartAndAreClippedToThePicture) {
    AddWord(100, 100, 2);
    AddWord(144 + 149, 100, 2);
    AddWord(337 + 150, 100, 2);
    EXPECT_THAT(Lines(), ElementsAre(CGMExtents(100, 100, 337, 130), CGMExtents(486, 100, 531, 130)));
}

TEST_F(PictureLines, AreBrokenByInkBetweenTheirWords) {
    AddWord(200, 200, 2);
    AddWord(300, 200, 2);
    AddInk(BoxAt(244, 210, 1, 1));
    EXPECT_THAT(Lines(), SizeIs(1));
    AddInk(BoxAt(245, 210, 1, 1));
    EXPECT_THAT(Lines(), SizeIs(2));
}

TEST_F(PictureLines, TakeInUnreadLettersAndPunctuationButNoTallShape) {
    AddShape(BoxAt(172, 190, 20, 40));
    AddWord(200, 200, 3);
    AddShape(BoxAt(275, 200, 5, 5));
    AddShape(BoxAt(400, 150, 30, 130));
    EXPECT_THAT(Lines(), ElementsAre(CGMExtents(171, 189, 280, 230)));
}

// The pair at y = 250 lies 20 empty rows from the line and is gathered; the pair at y = 400 lies
// 170 rows away and is not.
TEST_F(PictureLines, GatherUnreadShapesJustAboveALineIntoALineOfTheirOwn) {
    AddWord(200, 200, 4);
    for (const int y : {250, 400}) {
        AddShape(BoxAt(200, y, 20, 30));
        AddShape(BoxAt(224, y, 20, 30));
    }
    EXPECT_THAT(Lines(), ElementsAre(CGMExtents(199, 199, 292, 230), CGMExtents(199, 249, 244, 280)));
}

TEST_F(PictureLines, DropAWordThatIsMostlySpecks) {
    AddWord(200, 200, 2);
    for (int i = 0; i < 6; ++i) AddShape(BoxAt(250 + 6 * i, 210, 3, 3));
    EXPECT_THAT(Lines(), IsEmpty());
}

TEST_F(PictureLines, OfSmallPrintCountOnlyWhereThereIsMuchOfIt) {
    // At 600 dpi these are 3.6 points high.
    for (int line = 0; line < 10; ++line) AddWord(200, 200 + 70 * line, 12);
    // 120 small letters are too few, while the 132 after the next word are enough.
    EXPECT_THAT(Lines(600), IsEmpty());
    AddWord(200, 900, 12);
    EXPECT_THAT(Lines(600), SizeIs(11));
    // Letters of 24 pixels, 2.9 points, form no line even beside so much small print.
    AddWord(200, 1000, 12, 24);
    EXPECT_THAT(Lines(600), SizeIs(11));
}

// The ink object sees pixels that are painted after its construction, so one object serves all the
// checks.
TEST(PictureInk, AGapIsBlockedByInkOfATwentiethOfItsHeight) {
    const BitmapPtr picture = support::MonoBitmap(60, 100);
    const glyphs::PictureInk ink{ViewOf(*picture), BoundsOf(*picture)};
    const CGMExtents left = BoxAt(0, 0, 10, 100);
    const CGMExtents right = BoxAt(50, 0, 10, 100);

    FillBytes(*picture, BoxAt(30, 40, 1, 4), kMonoBlack);
    EXPECT_TRUE(ink.IsGapClear(left, right));
    FillBytes(*picture, BoxAt(30, 44, 1, 1), kMonoBlack);
    EXPECT_FALSE(ink.IsGapClear(left, right));
    EXPECT_FALSE(ink.IsGapClear(right, left));
    // Only the rows that both boxes share matter: this box ends at row 39 and the ink starts at
    // row 40.
    EXPECT_TRUE(ink.IsGapClear(left, BoxAt(50, 0, 10, 40)));
}

}  // namespace
