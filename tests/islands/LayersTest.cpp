/*
 * A page is split into a grey background and foreground pieces cut out at the rectangles of its
 * islands, and the layers are checked to add up to the page again. The fixture draws a page from a
 * small map and finds the rectangles first, because CGMBlackBackgroundImage needs them before it
 * runs. That step writes into the page as well, and the foreground steps then cut their pieces
 * from the changed page, so this order has to be kept. The marking of movable parts by
 * CGMBuildColorMap and the clipping of pieces are tested separately.
 */
#include <gtest/gtest.h>

#include "islands/CGMBlackBackgroundImage.h"
#include "islands/CGMBuildColorMap.h"
#include "islands/CGMColorForegroundImage.h"
#include "islands/CGMGrayForegroundImage.h"
#include "islands/CGMRectangularizeMap.h"
#include "islands/IslandMap.h"
#include "support/TestRasters.h"

using namespace islands;
using namespace support;

namespace {

// An island shaped like an L, with free ink in its corner and more ink beside its box.
BitmapPtr MixedMap() {
    // The island's box is cells 3 to 7 by 1 to 5, which is page pixels 2 to 6 by 0 to 4 without
    // the frame. The nine dark cells in its corner make the rectangle a mixed one.
    return MonoFromRows(
        {"..........", "...22222..", "...2......", ".#.2.###..", "...2.###..", "...2.###..", ".........."});
}

// The page that the map describes, `scale` times as large. What lies beyond the map is dark.
template <class Pixel>
void DrawMap(const CGMBitmap& map, PixelView<Pixel> page, int scale, Pixel dark, Pixel paper, Pixel island) {
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x) {
            // The division makes one cell cover scale by scale pixels, and AreaOf leaves out the
            // frame.
            const uint8_t cell = AreaOf(ViewOf(map)).At(x / scale, y / scale, kDark);
            page(x, y) = cell == kDark ? dark : cell == kIsland ? island : paper;
        }
}

class Layers : public testing::Test {
protected:
    // The rectangles must exist before a test hands them to a step.
    Layers() { m_rectangles.Process(); }

    BitmapPtr ColorPage(int scale, int extra = 0) const {
        BitmapPtr page = ColorBitmap(8 * scale + extra, 5 * scale + extra);
        DrawMap(*m_map, ColorViewOf(*page), scale, GrayColor(30), kWhite, Rgb(200, 0, 0));
        return page;
    }

    // Members are initialized in the order of declaration, so the map has to stand before
    // m_rectangles, which takes its pointer.
    const BitmapPtr m_map = MixedMap();
    // A page at the size of the map without its frame; rectangles are scaled by comparing the real
    // page with it.
    const BitmapPtr m_shrunk = ColorBitmap(8, 5);
    CGMRectangularizeMap m_rectangles{m_map.get()};
};

}  // namespace

TEST(ColorMap, MarksWhatLiesOpenOnTheRight) {
    const BitmapPtr map =
        MonoFromRows({"..........", ".#2#.###..", ".222.#.#..", ".2.2.###..", ".222......", ".........."});
    // At two page pixels per cell these 16 by 8 pixels are the 8 by 4 cells inside the frame.
    CGMRegionExtents all({0, 0, 15, 7}, kRectangleMixed);
    // Open background becomes 3. Ink that can be left towards the right becomes 4, and so does the
    // hole in the ring. The ink at cell (1, 1) has the island on its right and stays dark, and the
    // hole enclosed by the island stays background.
    EXPECT_EQ(MonoRows(*::Run(CGMBuildColorMap(map.get(), all, 2))),
              (TextRows{"3333333333", "3#24344433", "3222344433", "32.2344433", "3222333333", "3333333333"}));
    EXPECT_EQ(all.flags, kRectangleMixed | kRectangleHasMovable);

    // These are columns 1 and 2, whose ink is shut in by the island, so no movable flag is added.
    CGMRegionExtents left({0, 0, 1, 3}, kRectangleMixed);
    EXPECT_TRUE(Succeeds(CGMBuildColorMap(map.get(), left, 1)));
    EXPECT_EQ(left.flags, kRectangleMixed);
    // Zero pixels per cell can't be scaled by and is refused.
    EXPECT_FALSE(Succeeds(CGMBuildColorMap(map.get(), left, 0)));
}

TEST_F(Layers, AGrayPageIsSplit) {
    const BitmapPtr page = GrayBitmap(8, 5);
    DrawMap<uint8_t>(*m_map, ViewOf(*page), 1, 30, 255, 128);
    // This island pixel already has the value that will mean transparent. It has to become 255 in
    // the piece, or it would turn into a hole.
    ViewOf (*page)(3, 0) = 254;
    CGMBlackBackgroundImage step(page.get());
    step.SetRectangles(m_rectangles);
    ASSERT_TRUE(Succeeds(step));
    EXPECT_TRUE(step.IsTransparencyUsed());
    EXPECT_EQ(ByteRowsOf(*step.GetOutput())[0], std::vector(8, 255));
    // The ink inside the rectangle stays in the background at pixels 4 to 6, while the island at
    // pixel 2 is replaced by white.
    EXPECT_EQ(ByteRowsOf(*step.GetOutput())[2], (std::vector{30, 255, 255, 255, 30, 30, 30, 255}));

    const BitmapPtr piece = ::Run(CGMGrayForegroundImage(page.get(), step.GetRectangles().at(0)));
    EXPECT_EQ(ByteRowsOf(*piece)[0], (std::vector{128, 255, 128, 128, 128}));
    // In the piece the places of ink and paper are 254, so the background shows through them.
    EXPECT_EQ(ByteRowsOf(*piece)[2], (std::vector{128, 254, 254, 254, 254}));
    EXPECT_EQ(piece->GetDx(), 2u);
    EXPECT_TRUE(piece->IsGray() && piece->IsTransparent());
    EXPECT_EQ(piece->GetTransparentIndex(), 254);
    // This region lacks the mixed flag, so its piece is opaque.
    EXPECT_FALSE(::Run(CGMGrayForegroundImage(page.get(), {0, 0, 7, 0}))->IsTransparent());
}

TEST_F(Layers, TheLayersOfAColorPageAddUpToThePage) {
    for (const auto& [scale, extra] : {std::pair{1, 0}, {2, 0}, {2, 1}, {4, 0}, {4, 3}}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << ", extra " << extra);
        const BitmapPtr page = ColorPage(scale, extra);
        CGMBlackBackgroundImage step(page.get());
        step.SetRectangles(m_rectangles, m_shrunk.get());
        ASSERT_TRUE(Succeeds(step));
        // At scale 1 a colour page is split without transparency: the whole rectangle goes to the
        // piece, ink included, and the background is white there.
        ASSERT_EQ(step.IsTransparencyUsed(), scale != 1);
        // The piece takes its transparent colour from the page, so it has to be set before the
        // piece is cut.
        if (step.IsTransparencyUsed()) page->SetTransparentColor(GrayColor(kGrayTransparent));
        EXPECT_EQ(ViewOf(*step.GetOutput())(5 * scale, 3 * scale), scale == 1 ? 255 : 30);

        const BitmapPtr piece = ::Run(CGMColorForegroundImage(page.get(), step.GetRectangles().at(0)));
        // The step has altered the page, so the expected colours come from a fresh one.
        const BitmapPtr original = ColorPage(scale, extra);
        for (int y = 0; y < 5 * scale + extra; ++y)
            for (int x = 0; x < 8 * scale + extra; ++x) {
                const tagRGBQUAD expected = ColorViewOf(*original)(x, y);
                const uint8_t below = ViewOf(*step.GetOutput())(x, y);
                // Outside the piece the lookup gives the transparent colour, so one rule serves
                // there and in the holes: the background must show the pixel's luma. Elsewhere the
                // piece must have the exact colour.
                const tagRGBQUAD above =
                    ColorViewOf(*piece).At(x - piece->GetDx(), y - piece->GetDy(), piece->GetTransparentColor());
                if (above == piece->GetTransparentColor())
                    ASSERT_EQ(below, Luma(expected)) << x << ", " << y;
                else
                    ASSERT_EQ(above, expected) << x << ", " << y;
            }
    }
}

TEST_F(Layers, RectanglesAreScaledToThePage) {
    const BitmapPtr page = ColorPage(2, 1);
    CGMBlackBackgroundImage step(page.get());
    step.SetRectangles(m_rectangles, m_shrunk.get());
    // Doubling pixels 2 to 6 and 0 to 4 gives 4 to 13 and 0 to 9. The page of 17 by 11 is a little
    // more than twice 8 by 5, and the far edges move out to 14 and 10.
    EXPECT_EQ(static_cast<CGMExtents>(step.GetRectangles().at(0)), CGMExtents(4, 0, 14, 10));
}

TEST_F(Layers, APageKeepsItsOwnTransparentColor) {
    const BitmapPtr page = ColorPage(2);
    page->SetTransparentColor(Rgb(1, 2, 3));
    CGMBlackBackgroundImage step(page.get());
    step.SetRectangles(m_rectangles, m_shrunk.get());
    ASSERT_TRUE(Succeeds(step));
    // Pixel (10, 6) is ink inside the rectangle. It is blanked with the colour the page already
    // had, not with the step's own grey.
    EXPECT_EQ(ColorViewOf(*page)(10, 6), Rgb(1, 2, 3));
}

TEST(Foreground, IsClippedToThePage) {
    const BitmapPtr page = ColorBitmap(4, 4);
    EXPECT_EQ(PlacementOf(*::Run(CGMColorForegroundImage(page.get(), {-2, 1, 9, 2}))), CGMExtents(0, 1, 3, 2));
    // Column 4 is one past the last, so clipping leaves nothing and the step fails.
    EXPECT_FALSE(Succeeds(CGMColorForegroundImage(page.get(), {4, 0, 9, 2})));
    EXPECT_FALSE(Succeeds(CGMGrayForegroundImage(page.get(), {0, 0, 1, 1})));
}
