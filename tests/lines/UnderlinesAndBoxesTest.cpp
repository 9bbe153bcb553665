/*
 * Checks underlines and small boxes twice over: on drawn text blocks, where the mask must remove
 * the line or box and leave the letters, and on hand-made lines and ink shapes, where single
 * limits are probed. MarkedBlock runs the whole block step on a page and applies the mask, so its
 * mono raster holds what is left while its step holds the findings. The tests with hand-made input
 * call TakeUnderlines and FindSmallBoxes directly, and both remove what they take from the lists.
 */
#include <gtest/gtest.h>

#include "core/OSDResults.h"
#include "lines/CGMMarkLines.h"
#include "lines/SmallBoxes.h"
#include "lines/TestLines.h"
#include "lines/Underlines.h"
#include "support/DrawnPage.h"

namespace {

using namespace support;

// The block, its findings and what is left of it under the mask.
struct MarkedBlock {
    explicit MarkedBlock(const DrawnPage& page, double maxRatio = 0.02, int script = 0)
        : source(page.ToGray()),
          mono(page.ToMono()),
          step(mono.get(), {.maxRatio = maxRatio, .sourceBitmap = source.get()}) {
        // The script and the offsets have to be set before the step runs. Both rasters get the
        // same offset because they show the same block.
        source->SetComponentTextLanguage(script);
        source->SetOffset(700, 900);
        mono->SetOffset(700, 900);
        step.ProcessUnderlinesAndBoxes();
        // There may be no mask, in which case the raster stays as drawn.
        if (step.GetOutput()) mono->ApplyMask(step.GetOutput(), nullptr);
    }

    BitmapPtr source;
    BitmapPtr mono;
    // The step keeps pointers to the two rasters, so it is declared after them and destroyed
    // first.
    CGMMarkLines step;
};

int64_t InkIn(const CGMBitmap& mono, const CGMExtents& area) {
    return CountPixels(ViewOf(mono).Crop(area), kMonoBlack);
}

DrawnPage TextLine() {
    DrawnPage page(220, 34, 300);
    page.Text(10, 20, "Paying the quarterly charges", {.sizePt = 12});
    return page;
}

constexpr Box kUnderline{10, 21, 175, 0.96};
// Reaches from 14 to 23.4 and so passes right through the underline, which lies between 21 and
// 21.96.
constexpr Box kLongDescender{46, 14, 1.2, 9.4};

TEST(Underlines, CrossedByDescendersAreMaskedWithoutTheLetters) {
    DrawnPage page = TextLine();
    page.Fill(kLongDescender);
    const BitmapPtr letters = page.ToMono();
    page.Fill(kUnderline);
    const MarkedBlock block(page);

    ASSERT_EQ(block.step.GetUnderlines().size(), 1u);
    const OrthoLine& underline = block.step.GetUnderlines()[0];
    EXPECT_NEAR(underline.x1, 11, 0.3);
    EXPECT_NEAR(underline.x2, 186, 0.3);
    // Levels count from the foot of the page and come out a point higher: 34 - 21.48 + 1 = 13.52.
    EXPECT_NEAR(underline.y1, 13.5, 1);  // runs that start on a descender lie up to a point off the line
    EXPECT_EQ(block.step.GetHalfLineThickness(), 0.5);

    const CGMExtents line = page.PixelsOf(kUnderline);
    const auto inkOffLine = [&](const CGMBitmap& mono) { return InkIn(mono, BoundsOf(mono)) - InkIn(mono, line); };
    // The tips of tails that end inside the halo go with the line.
    EXPECT_GT(Percent(inkOffLine(*block.mono), inkOffLine(*letters)), 98);
    const CGMExtents stem = page.PixelsOf(kLongDescender);
    // The stem must keep all its pixels, including those it shares with the underline.
    EXPECT_EQ(InkIn(*block.mono, stem), stem.Area());
    // Only the columns in which a descender crosses stay.
    EXPECT_GT(InkIn(*block.mono, line), 0);
    EXPECT_LT(InkIn(*block.mono, line), line.Area() / 10);
}

TEST(Underlines, AreDroppedWhenTooMuchInkTouchesThemOrTheScriptIsArabic) {
    DrawnPage page = TextLine();
    page.Fill({10, 21, 175, 0.72});
    // The same page passes with a ratio of 0.02, so the two refusals below come from the lower
    // limit and from the script alone.
    EXPECT_EQ(MarkedBlock(page, 0.02).step.GetUnderlines().size(), 1u);
    EXPECT_TRUE(MarkedBlock(page, 0.001).step.GetUnderlines().empty());
    EXPECT_TRUE(MarkedBlock(page, 0.02, kScriptArabic).step.GetUnderlines().empty());
}

TEST(Underlines, LeavePlainAndStruckOutTextAlone) {
    DrawnPage page = TextLine();
    EXPECT_TRUE(SamePixels(*MarkedBlock(page).mono, *page.ToMono()));
    // The stroke runs through the letters, above the baseline at 20. A ratio of 1 shows that it
    // isn't the limit on touching ink that keeps it from being taken.
    page.Fill({10, 16, 175, 0.72});
    EXPECT_TRUE(SamePixels(*MarkedBlock(page, 1).mono, *page.ToMono()));
}

TEST(Underlines, TakeAlongTheInkThatHasNoPaperBesideTheSidesOfTheBlock) {
    DrawnPage page(120, 48, 300);
    const auto strokesAt = [&](double left, double right) {
        for (const double baseline : {12, 28}) {
            page.Fill({left, baseline - 8, 0.72, 8});
            page.Fill({right, baseline - 8, 0.72, 8});
        }
    };
    // These strokes leave 3 points of paper at either side and have to survive. The outer pair
    // drawn next touches the sides and must go.
    strokesAt(3, 116.28);
    const BitmapPtr letters = page.ToMono();
    strokesAt(0, 119.28);  // within a point of the sides
    // The sides are sealed whether or not an underline is found.
    const MarkedBlock plain(page);
    EXPECT_TRUE(plain.step.GetUnderlines().empty());
    EXPECT_TRUE(SamePixels(*plain.mono, *letters));

    page.Fill({0, 42, 120, 0.72});
    const MarkedBlock block(page);
    EXPECT_EQ(block.step.GetUnderlines().size(), 1u);
    EXPECT_TRUE(SamePixels(*block.mono, *letters));
}

TEST(Underlines, AreJudgedByTheInkThatTouchesThem) {
    // The line lies in row 50 and starts in column 10.
    const struct {
        const char* name;
        double length;
        std::vector<lines::InkShape> shapes;
        bool isUnderline;
    } cases[] = {
        {"no longer than a letter", 17, {}, false},
        {"free", 18, {}, true},
        {"long, with much ink under it", 600, {{{10, 41, 609, 69}, 9000}}, true},
        {"shorter, with as much", 500, {{{10, 41, 509, 69}, 9000}}, false},
        {"a little too much under it", 120, {{{10, 44, 129, 71}, 3000}}, true},
        {"the same, but short", 90, {{{10, 44, 99, 71}, 3000}}, false},
        {"the same, but heavy", 120, {{{10, 44, 129, 71}, 3100}}, false},
        {"part of a wider shape", 90, {{{10, 50, 102, 70}, 900}}, false},
        {"most of a low shape", 90, {{{10, 50, 104, 58}, 900}}, true},
        {"beside a letter that reaches under it", 90, {{{10, 50, 104, 58}, 900}, {{107, 48, 112, 58}, 30}}, false},
        {"beside a letter that stands on it", 90, {{{10, 50, 104, 58}, 900}, {{107, 49, 112, 58}, 30}}, true},
    };
    for (const auto& [name, length, shapes, isUnderline] : cases) {
        // Lines lie a point beyond their pixels, hence 11 and 51 for column 10 and row 50.
        std::vector rows{Row(11, 11 + length, 51)};
        EXPECT_EQ(TakeUnderlines(rows, shapes, 18, PointGeometry(700, 100)).size(), isUnderline ? 1u : 0u) << name;
        EXPECT_EQ(rows.empty(), isUnderline) << name;
    }
}

TEST(Underlines, TakeAlongShortPiecesInLineWithThem) {
    const std::vector<lines::InkShape> letter{{{10, 60, 14, 68}, 20}};
    // Only the piece from 20 to 60 is long enough to be an underline by itself. It draws in the 10
    // points at its left, which lie 0.3 off its level, but not the piece of 9 points, nor the last
    // one, which is 0.5 off and 30 away.
    std::vector rows{Row(0, 10, 51.3), Row(20, 60, 51), Row(70, 79, 51), Row(90, 100, 50.5)};
    EXPECT_EQ(EndsOf(TakeUnderlines(rows, letter, 18, PointGeometry(200, 100))),
              (LineEnds{{20, 51, 60, 51}, {0, 51.3, 10, 51.3}}));
}

TEST(SmallBoxes, AreFoundAndMaskedBesideText) {
    DrawnPage page(200, 40, 300);
    page.Text(35, 24, "Send me a copy");
    const BitmapPtr letters = page.ToMono();
    page.Frame({12, 12, 14, 14}, 0.48);
    const MarkedBlock block(page);

    ASSERT_EQ(block.step.GetBoxes().size(), 1u);
    const OrthoTable& box = block.step.GetBoxes()[0];
    EXPECT_NEAR(box.left, 13, 0.3);
    EXPECT_NEAR(box.right, 27, 0.4);
    // The box spans 14 to 28 points from the foot of the 40 point page, plus the usual point. Top
    // is thus the smaller value.
    EXPECT_NEAR(box.top, 15, 0.3);
    EXPECT_NEAR(box.bottom, 29, 0.4);
    EXPECT_TRUE(block.step.GetUnderlines().empty());
    EXPECT_TRUE(SamePixels(*block.mono, *letters));
}

TEST(SmallBoxes, AreSmallSquaresOrFrameTheBlock) {
    const struct {
        double width;
        double height;
        double cornerGap;
        bool isGlyph;
        size_t boxes;
    } cases[] = {{12, 12, 0, false, 1},  {12, 12, 0, true, 0},   {19, 19, 0, false, 1},   {20, 20, 0, false, 0},
                 {4, 4, 0, false, 0},    {19, 17, 0, false, 0},  {12, 12, 1, false, 1},   {12, 12, 1.5, false, 0},
                 {170, 85, 0, false, 1}, {168, 85, 0, false, 0}, {170, 85, 3.2, false, 0}};
    for (const auto& c : cases) {
        // The gap shortens one row at one corner; the other three corners stay closed.
        lines::LineLists lists{{Row(c.cornerGap, c.width, 0), Row(0, c.width, c.height)},
                               {Column(0, 0, c.height), Column(c.width, 0, c.height)}};
        const auto isGlyph = [&](const CGMExtents&) { return c.isGlyph; };
        // Squares of 12 and 19 points pass, while 4 and 20 do not, and 19 by 17 is not square
        // enough. The large box passes at 85 percent of the block each way and fails when its
        // width drops to 84 percent. A corner may be open by 1 point but not by 1.5.
        EXPECT_EQ(FindSmallBoxes(lists, PointGeometry(200, 100), isGlyph).size(), c.boxes) << "case " << &c - cases;
        // A box that is found takes both its columns out of the list, and otherwise both stay.
        EXPECT_EQ(lists.vertical.size(), 2 - 2 * c.boxes);
    }
}

// The glyphs that a box is matched with lie on the page, so the box must lie where its ink does.
TEST(SmallBoxes, AreOfferedAsGlyphsWhereTheirInkLies) {
    const lines::WorkGeometry geometry(*MonoBitmap(600, 300, kMonoWhite, 300));
    const auto at = [&](int inputPixel) { return geometry.ToPoints(inputPixel + geometry.Margin()); };
    lines::LineLists lists{{Row(at(100), at(150), at(60)), Row(at(100), at(150), at(110))},
                           {Column(at(100), at(60), at(110)), Column(at(150), at(60), at(110))}};
    std::vector<CGMExtents> offered;
    // The callback notes the box and answers that it is a glyph. The extents it receives must be
    // input pixels, with the margin that was added for the lines taken off again.
    FindSmallBoxes(lists, geometry, [&](const CGMExtents& box) { return offered.push_back(box), true; });
    EXPECT_EQ(offered, std::vector{CGMExtents(100, 60, 150, 110)});
}

}  // namespace
