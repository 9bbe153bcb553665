/*
 * Draws tables, rules, hatching and noise, runs CGMMarkLines over them and checks the lines found
 * and the ink that the resulting mask removes. Most tests draw the same page more than once, with
 * and without ruling or text, so that the mask of the full page can be tried on one part alone.
 * Process comes before any result is read, and the rules are read after CollectOrthoLines as well.
 * The last test runs the page and block paths on rasters of extreme shape, resolution and
 * blackness.
 */
#include <gtest/gtest.h>

#include "glyphs/CGMDarkForestText.h"
#include "lines/CGMInverseCells.h"
#include "lines/CGMMarkLines.h"
#include "support/DrawnPage.h"
#include "support/TestRasters.h"

namespace {

using namespace support;

int64_t InkOf(const CGMBitmap& mono) { return CountPixels(ViewOf(mono), kMonoBlack); }

// Counts the ink that the mask takes away. The mask is applied to a copy, so the page can be used
// again.
int64_t MaskedInk(const CGMBitmap& mono, const CGMBitmap& mask) {
    const BitmapPtr rest = CopyBitmap(L"Rest", mono);
    rest->ApplyMask(&mask, nullptr);
    return InkOf(mono) - InkOf(*rest);
}

// Four rows of 30 points and three columns of 100.
BitmapPtr TablePage(unsigned dpi, bool worn, bool withRuling, bool withText) {
    DrawnPage page(340, 160, dpi);
    if (withRuling) page.Table({20, 20, 300, 120}, 4, 3, 0.96);
    if (worn) {
        // The first strip cuts all five rows at x 70, the second cuts two inner rows again at x
        // 250, and the third cuts all four columns. The text is drawn afterwards and stays whole;
        // the tilt comes last so that ruling, gaps and text turn together.
        for (const Box& gap : {Box{70, 15, 3, 130}, Box{250, 45, 4, 40}, Box{15, 64, 310, 1.5}}) page.Fill(gap, kWhite);
    }
    for (int cell = 0; withText && cell < 12; ++cell) page.Text(30 + cell % 3 * 100, 39 + cell / 3 * 30, "Entry 42");
    if (worn) page.Tilt(0.3);
    return page.ToMono();
}

class RuledTable : public testing::TestWithParam<std::tuple<unsigned, bool>> {};

TEST_P(RuledTable, IsFoundWithItsInnerLinesAndMaskedWithoutItsText) {
    const auto [dpi, worn] = GetParam();
    const BitmapPtr mono = TablePage(dpi, worn, true, true);
    CGMMarkLines step(mono.get(), {});
    ASSERT_TRUE(Succeeds(step));
    ASSERT_EQ(step.GetTables().size(), 1u);

    // Lines come out a point further from the corner than their ink.
    const std::vector<std::array<double, 4>> expected{{21, 21, 21, 141}, {321, 21, 321, 141}, {21, 141, 321, 141},
                                                      {21, 21, 321, 21}, {121, 21, 121, 141}, {221, 21, 221, 141},
                                                      {21, 51, 321, 51}, {21, 81, 321, 81},   {21, 111, 321, 111}};
    // The sides come first, as left, right, bottom and top, followed by the inner columns and then
    // the inner rows. The comparison goes by index, so this order is part of what is tested.
    const OrthoTable& table = step.GetTables()[0];
    ASSERT_EQ(table.lines.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const OrthoLine& line = table.lines[i];
        const std::array ends{line.x1, line.y1, line.x2, line.y2};
        for (size_t end = 0; end < ends.size(); ++end) EXPECT_NEAR(ends[end], expected[i][end], 1.5) << "line " << i;
    }

    double halfThickness = 0;
    const BitmapPtr mask = step.CreateMarkedLineMask({.tables = true}, &halfThickness);
    EXPECT_EQ(halfThickness, 0.5);
    EXPECT_EQ(table.halfLineThickness, 0.5);
    // The variants differ only in what is drawn, not in where, so the mask of the full page fits
    // them. The text must lose nothing, while the ruling must go entirely, or to 99 percent on the
    // worn page.
    EXPECT_EQ(MaskedInk(*TablePage(dpi, worn, false, true), *mask), 0);
    const BitmapPtr ruling = TablePage(dpi, worn, true, false);
    EXPECT_GE(Percent(MaskedInk(*ruling, *mask), InkOf(*ruling)), worn ? 99 : 100);
}

INSTANTIATE_TEST_SUITE_P(MarkLines, RuledTable, testing::Combine(testing::Values(150u, 300u), testing::Bool()));

TEST(MarkLines, MasksAWiderBandAcrossTheGapsOfATableOnASkewedPage) {
    const BitmapPtr mono = TablePage(150, true, true, false);
    const auto maskedPixels = [&](double deskewAngle) {
        CGMMarkLines step(mono.get(), {.deskewAngle = deskewAngle});
        step.Process();
        return InkOf(*step.CreateMarkedLineMask({.tables = true}, nullptr));
    };
    // An angle of 0.49 leaves the mask as it is without one, while -0.5 makes it larger.
    EXPECT_EQ(maskedPixels(0.49), maskedPixels(0));
    EXPECT_GT(maskedPixels(-0.5), maskedPixels(0));
}

TEST(MarkLines, BridgesWideGapsOnlyOnAHeavilyRuledPage) {
    const auto wholeColumns = [](int rows) {
        DrawnPage page(340, 340, 150);
        page.Table({20, 20, 300, 300}, rows, 3, 0.96);
        // The hole takes 20 points out of the inner column at x 120 and touches no row in either
        // table.
        page.Fill({115, 50, 10, 20}, kWhite);
        const BitmapPtr mono = page.ToMono();
        CGMMarkLines step(mono.get(), {});
        step.Process();
        return std::ranges::count_if(step.GetTables().at(0).lines, [](const OrthoLine& line) {
            return line.traceVertical && line.y2 - line.y1 > 295;
        });
    };
    // Three columns of cells have four upright lines. A count of 3 means that the cut line stayed
    // in pieces, and 4 that it was bridged, which here takes the two additional rows.
    EXPECT_EQ(wholeColumns(1), 3);
    EXPECT_EQ(wholeColumns(3), 4);
}

TEST(MarkLines, KeepsRulesWhereThereIsNoTable) {
    DrawnPage page(200, 200, 300);
    page.Fill({100, 10, 1.92, 180});
    page.Fill({20, 50, 80, 1.92});
    // This copy is made before the last row is drawn. That row touches no column, so it must
    // survive the mask, and the ink removed must equal the ink of this copy.
    const BitmapPtr ruling = page.ToMono();
    page.Fill({120, 100, 70, 1.92});
    const BitmapPtr mono = page.ToMono();

    CGMMarkLines step(mono.get(), {});
    step.Process();
    step.CollectOrthoLines();
    EXPECT_TRUE(step.GetTables().empty());
    ASSERT_EQ(step.GetVerticalRules().size(), 1u);
    ASSERT_EQ(step.GetHorizontalRules().size(), 1u);
    EXPECT_NEAR(step.GetVerticalRules()[0].x1, 102, 0.5);
    EXPECT_NEAR(step.GetHorizontalRules()[0].y1, 150, 0.5);

    double halfThickness = 0;
    const BitmapPtr mask = step.CreateMarkedLineMask({.rules = true}, &halfThickness);
    EXPECT_EQ(halfThickness, 1.0);
    EXPECT_EQ(MaskedInk(*mono, *mask), InkOf(*ruling));
}

TEST(MarkLines, GivesUpOnHatching) {
    DrawnPage page(200, 200, 150);
    page.Table({10, 10, 180, 180}, 45, 45, 0.96);
    const BitmapPtr mono = page.ToMono();
    CGMMarkLines step(mono.get(), {});
    // Giving up still counts as success, so a caller has to look at GetOutput to learn whether
    // there is a result.
    EXPECT_TRUE(Succeeds(step));
    step.CollectOrthoLines();
    EXPECT_EQ(step.GetOutput(), nullptr);
    EXPECT_TRUE(step.GetTables().empty());
    EXPECT_TRUE(step.GetVerticalRules().empty());
}

TEST(MarkLines, KeepsAFineGridWhenTheDetectorHasReadTextBesideIt) {
    DrawnPage page(300, 260, 300);
    page.Table({10, 10, 280, 140}, 25, 50, 0.48);
    page.Prose({10, 165, 280, 90}, {.sizePt = 9, .font = Font::Sans});
    const BitmapPtr mono = page.ToMono();
    // The detector has to be run before it is handed over, and it must outlive the steps that read
    // it.
    CGMDarkForestText detector(mono.get());
    detector.Process();
    const auto tablesWith = [&](const CGMDarkForestText* text) {
        CGMMarkLines step(mono.get(), {.darkForestText = text});
        step.Process();
        return step.GetTables().size();
    };

    EXPECT_EQ(tablesWith(nullptr), 0u);
    EXPECT_EQ(tablesWith(&detector), 1u);
    mono->SetOffset(5000, 0);  // away from the text that was read
    EXPECT_EQ(tablesWith(&detector), 0u);
}

TEST(MarkLines, FindsATableAmongThousandsOfLinesInEachDirection) {
    DrawnPage page(DrawnPage::kLetterWidthPt, DrawnPage::kLetterHeightPt, 300);
    page.Table({10, 10, 580, 110}, 3, 4, 0.48);
    // Small squares, far enough apart that none of their sides are joined: some 2,400 lines each way.
    for (int row = 0; row < 38; ++row)
        for (int column = 0; column < 32; ++column) page.Frame({10 + column * 18.5, 140 + row * 17.0, 12, 12}, 0.24);
    const BitmapPtr mono = page.ToMono();

    CGMMarkLines step(mono.get(), {});
    ASSERT_TRUE(Succeeds(step));
    // The 38 * 32 = 1216 squares add 2432 lines each way. Together with the table that stays below
    // the 3000 lines that the GiveUp test still lets pass, so there must be an output.
    ASSERT_NE(step.GetOutput(), nullptr);
    ASSERT_EQ(step.GetTables().size(), 1u);
    const OrthoTable& table = step.GetTables()[0];
    // Four sides, three inner columns and two inner rows.
    EXPECT_EQ(table.lines.size(), 4u + 3 + 2);
    EXPECT_NEAR(table.right - table.left, 580, 1.5);
    EXPECT_NEAR(table.bottom - table.top, 110, 1.5);
}

void RunEverything(CGMBitmap* mono) {
    EXPECT_TRUE(Succeeds(CGMInverseCells(mono)));
    CGMMarkLines page(mono, {});
    EXPECT_TRUE(Succeeds(page));
    page.CollectOrthoLines();
    // A mask is expected even from a blank raster, where there is nothing to mark.
    EXPECT_NE(page.CreateMarkedLineMask({.tables = !page.GetTables().empty(), .rules = true}, nullptr), nullptr);
    CGMMarkLines block(mono, {.sourceBitmap = mono});
    block.ProcessUnderlinesAndBoxes();
    EXPECT_TRUE(block.GetResult());
}

TEST(MarkLines, StaysInsideRastersOfAnySizeAndResolution) {
    for (const unsigned dpi : {1u, 7u, 72u, 300u, 1200u}) {
        for (const auto& [width, height] : {std::pair{1, 1}, {2, 300}, {300, 1}, {300, 2}, {160, 90}}) {
            for (const int blackPercent : {0, 3, 40, 97, 100}) {
                SCOPED_TRACE(testing::Message()
                             << dpi << " dpi, " << width << " by " << height << ", " << blackPercent);
                const BitmapPtr mono = MonoNoiseBitmap(width, height, blackPercent, dpi, dpi);
                RunEverything(mono.get());
                // The bounds drawn in black put ink on the outermost pixels, so the second run
                // meets lines that lie right at the edge of the raster.
                mono->DrawExtents(BoundsOf(*mono), kMonoBlack);
                RunEverything(mono.get());
            }
        }
    }
    // Without a raster, or with one in colour, the step has to report failure.
    EXPECT_FALSE(Succeeds(CGMMarkLines(nullptr, {})));
    EXPECT_FALSE(Succeeds(CGMMarkLines(ColorBitmap(9, 9).get(), {})));
}

}  // namespace
