/*
 * Draws a heading bar and striped rasters, runs CGMInverseCells over them and checks the cells,
 * the inverted page and the cleared mask against values worked out from the drawing. The step must
 * run before its results are read, and it works on a raster that the test owns and keeps alive.
 * One test follows a single bar through all outputs, the other probes the limits of detection.
 */
#include <gmock/gmock.h>

#include "lines/CGMInverseCells.h"
#include "support/DrawnPage.h"
#include "support/TestRasters.h"

namespace {

using namespace support;

TEST(InverseCells, TurnsAHeadingBarIntoBlackTypeInAFrame) {
    const Box bar{0, 10, 200, 24};
    DrawnPage page(200, 70, 300);
    page.Fill(bar);
    page.Text(10, 26, "Quarterly figures", {.sizePt = 12, .font = Font::SansBold, .color = kWhite});
    page.Text(10, 55, "Plain text below");
    const BitmapPtr mono = page.ToMono();
    CGMInverseCells step(mono.get());
    ASSERT_TRUE(Succeeds(step));

    const CGMExtents cell = page.PixelsOf(bar).Inflated(-3, -4);
    EXPECT_THAT(step.GetCells(), testing::ElementsAre(cell));
    const BitmapPtr expected = page.ToMono();
    // The swapped area is pulled in by 4 pixels, so a black frame stays around the heading. The
    // comparison yields 1 for black and 0 otherwise, a swap that relies on white being stored as 1
    // and black as 0.
    const PixelView<uint8_t> inside = ViewOf(*expected).Crop(page.PixelsOf(bar).Inflated(-4, -4));
    TransformPixels(inside, inside, [](uint8_t value) { return value == kMonoBlack; });
    EXPECT_TRUE(SamePixels(*step.GetInverted(), *expected));
    // A second run starts from the input again.
    ASSERT_TRUE(Succeeds(step));
    EXPECT_TRUE(SamePixels(*step.GetInverted(), *expected));

    const BitmapPtr mask = MonoBitmap(page.Width(), page.Height(), kMonoBlack);
    step.ClearCells(mask.get());
    EXPECT_EQ(BoundingBox(ViewOf(*mask), [](uint8_t value) { return value == kMonoWhite; }), cell);
    // Together with the bounding box this proves a solid rectangle, since a hole would lower the
    // count.
    EXPECT_EQ(CountPixels(ViewOf(*mask), kMonoWhite), cell.Area());
}

TEST(InverseCells, KnowsABandByItsRows) {
    struct Stripe {
        int rows;
        int blackOf200;
    };
    // The first case sits on the limits and the next five each miss one of them: 6 rows to an
    // edge, 183 of 200 pixels black in it, 29 rows of body and 61 of 200 black there.
    const struct {
        const char* name;
        std::vector<Stripe> fromTheHead;
        size_t cells;
    } cases[] = {
        {"least edges and body", {{6, 183}, {29, 61}, {6, 183}, {9, 0}}, 1},
        {"thin first edge", {{5, 200}, {29, 61}, {6, 200}, {9, 0}}, 0},
        {"thin second edge", {{6, 200}, {29, 61}, {5, 200}, {9, 0}}, 0},
        {"low body", {{6, 200}, {28, 61}, {6, 200}, {9, 0}}, 0},
        {"light body", {{6, 200}, {29, 60}, {6, 200}, {9, 0}}, 0},
        {"edge with gaps", {{6, 182}, {29, 61}, {6, 200}, {9, 0}}, 0},
        {"down to the last row", {{9, 0}, {6, 200}, {29, 61}, {6, 200}}, 1},
        {"two plain bars", {{14, 200}, {9, 0}, {14, 200}, {2, 100}, {9, 0}}, 2},
        {"thick rule", {{12, 200}, {2, 100}, {40, 0}}, 0},
    };
    for (const auto& [name, stripes, cells] : cases) {
        TextRows rows;
        // Each stripe goes in before those already placed, so the first one listed ends up in the
        // last rows.
        for (const Stripe& stripe : stripes)
            rows.insert(rows.begin(), stripe.rows,
                        std::string(stripe.blackOf200, '#') + std::string(200 - stripe.blackOf200, '.'));
        const BitmapPtr mono = MonoFromRows(rows);
        CGMInverseCells step(mono.get());
        ASSERT_TRUE(Succeeds(step));
        EXPECT_EQ(step.GetCells().size(), cells) << name;
        EXPECT_EQ(SamePixels(*step.GetInverted(), *mono), cells == 0) << name;
        // Without a cell the input serves as it is.
        EXPECT_EQ(step.GetInverted() == mono.get(), cells == 0) << name;
    }
}

}  // namespace
