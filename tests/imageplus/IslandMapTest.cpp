/*
 * Exercises the map that marks where a page has color or gray areas. In it 1 is background, 0 is
 * dark and 2 is a color island, while splitting relabels islands as 4 for text or 5 for larger
 * areas and specks. The outermost pixels form a frame of background that the operations rely on
 * and leave untouched. Most tests build a small map by hand, run one step and compare the pixels.
 */
#include <gtest/gtest.h>

#include <array>

#include "TestImages.h"

namespace {

using namespace support;

CxImagePlus EmptyMap(DWORD width, DWORD height) {
    CxImagePlus map = BlankImage(width, height, 8);
    map.FillRectangleIndex(0, 0, width, height, 1);
    return map;
}

// A map with one island of that many pixels, in rows of 200 from (1, 1).
CxImagePlus MapWithIsland(DWORD pixels) {
    // The size leaves a frame around rows of 200. For 450 pixels this draws two full rows and 50
    // pixels in a third.
    CxImagePlus map = EmptyMap(202, 120);
    map.FillRectangleIndex(1, 1, 200, pixels / 200, 2);
    map.FillRectangleIndex(1, 1 + pixels / 200, pixels % 200, 1, 2);
    return map;
}

// Diagonal neighbors count, so the pixel at (2, 2) is taken. It does not spread further in the
// same pass, and the dark pixel at (2, 1) is kept.
TEST(IslandMap, DilationGrowsOnePixelIntoBackgroundAndSparesTheFrame) {
    CxImagePlus map = ImageOf({{1, 1, 1, 1, 1}, {1, 2, 0, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}});
    map.DilateIslands();
    EXPECT_EQ(BytesOf(map),
              (Levels{{1, 1, 1, 1, 1}, {1, 2, 0, 1, 1}, {1, 2, 2, 1, 1}, {1, 1, 1, 1, 1}, {1, 1, 1, 1, 1}}));
}

// Color travels along touching dark pixels, also diagonally: from (1, 1) to (2, 2) and on to (3,
// 1). The dark pixel at (5, 1) touches none of them and stays.
TEST(IslandMap, SolidifyingTakesOnlyTheDarkPixelsThatTouchColor) {
    CxImagePlus map =
        ImageOf({{1, 1, 1, 1, 1, 1, 1}, {1, 2, 1, 0, 1, 0, 1}, {1, 1, 0, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1}});
    CWalkBuffer buffer;
    map.SolidifyIslands(&buffer);
    EXPECT_EQ(BytesOf(map)[1], (std::vector{1, 2, 1, 2, 1, 0, 1}));
    EXPECT_EQ(map.GetPixelIndex(2, 2), 2);
}

// Color wins with more than 95 percent of the marked pixels: 20 to 1 passes, 19 to 1 does not.
// More than 500 separate dots need only over 60 percent: 501 to 333 passes, 501 to 334 is exactly
// 60 percent and fails.
TEST(IslandMap, MostlyColorOrAHalftoneBecomesOnePicture) {
    struct Case {
        DWORD dots;
        DWORD darkPixels;
        bool becomesSolid;
    };
    for (const Case& each :
         {Case{19, 1, false}, {20, 1, true}, {500, 300, false}, {501, 333, true}, {501, 334, false}}) {
        CxImagePlus map = EmptyMap(1100, 6);
        for (DWORD i = 0; i < each.dots; ++i) map.SetPixelIndex(1 + 2 * i, 1, 2);
        map.FillRectangleIndex(1, 4, each.darkPixels, 1, 0);
        map.EnhanceIslandMap();
        EXPECT_EQ(map.GetPixelIndex(1098, 4), each.becomesSolid ? 2 : 1) << each.dots << " " << each.darkPixels;
        EXPECT_EQ(map.GetPixelIndex(1099, 4), 1);
    }
}

TEST(IslandMap, SplittingCallsMiddleSizedIslandsText) {
    for (const auto& [pixels, label] : {std::pair{17u, 5}, {18u, 4}, {22500u, 4}, {22501u, 5}}) {
        CxImagePlus map = MapWithIsland(pixels);
        Levels expected = BytesOf(map);
        for (auto& row : expected) std::ranges::replace(row, 2, label);
        map.SplitIslands(nullptr);
        EXPECT_TRUE(BytesOf(map) == expected) << pixels;
    }
}

// An island of exactly the limit survives. One that is removed turns back into background.
TEST(IslandMap, RemovesExactlyTheIslandsBelowTheLimitWhateverTheRadius) {
    for (const DWORD limit : {7, 20000}) {
        CxImagePlus map = MapWithIsland(limit);
        map.RemoveSmallIslands(0, limit);
        EXPECT_TRUE(BytesOf(map) == BytesOf(MapWithIsland(limit)));
        map.RemoveSmallIslands(0, limit + 1);
        EXPECT_TRUE(BytesOf(map) == BytesOf(MapWithIsland(0)));
    }
}

// The dark rows cover 48 of 64 pixels, and the area grows one row past them but no further. Two
// more dark pixels make it 50 of 64, and the whole inside becomes one area.
TEST(IslandMap, AMostlyDarkPageIsOneGrayArea) {
    CxImagePlus page = BlankImage(8, 8, 8);
    page.FillRectangleIndex(0, 0, 8, 6, 223);
    CxImagePlus map(page, 256, 10, 10);
    map.BuildGrayIslands(page);
    EXPECT_EQ(map.GetPixelIndex(8, 7), 4);
    EXPECT_EQ(map.GetPixelIndex(8, 8), 1);

    page.SetPixelIndex(0, 7, 0);
    page.SetPixelIndex(2, 7, 0);
    map.BuildGrayIslands(page);
    EXPECT_EQ(map.GetPixelIndex(8, 8), 5);
    EXPECT_EQ(map.GetPixelIndex(9, 9), 1);
}

TEST(IslandMap, WalkGoesDepthFirstStopsAtTheLimitAndKeepsInside) {
    const CxImagePlus map = ImageOf({{2, 2, 1}, {1, 2, 2}});
    // The list also takes neighbors that do not match, such as the 1 at (0, 1), so it has nine
    // entries for each of the three pixels allowed.
    std::array<PixelWalker, 27> list{};
    DWORD count = 0;
    DWORD listed = 0;
    map.WalkShape(0, 0, &count, 3, 2, list.data(), &listed);
    Levels walked;
    for (DWORD i = 0; i < listed; ++i) walked.push_back({int(list[i].x), int(list[i].y), list[i].value});
    EXPECT_EQ(walked, (Levels{{0, 0, 2}, {0, 1, 1}, {1, 1, 2}, {1, 0, 2}}));

    map.WalkShape(1, 1, &count, 9, 2, list.data(), &listed);
    EXPECT_EQ(count, 3u);
}

// The first map has no room for a frame, and the next two have an island pixel in it. A page of 3
// x 3 would need a map of 5 x 5.
TEST(IslandMap, MapsWithoutAFrameOrOfAnotherSizeAreLeftAlone) {
    for (const Levels& rows :
         {Levels{{2}}, Levels{{1, 1, 1}, {2, 2, 1}, {1, 1, 1}}, Levels{{1, 1, 1}, {1, 2, 1}, {1, 2, 1}}}) {
        CxImagePlus map = ImageOf(rows);
        map.EnhanceIslandMap();
        map.SplitIslands(nullptr);
        map.RemoveSmallIslands(6, 7);
        map.BuildGrayIslands(BlankImage(3, 3, 8));
        EXPECT_EQ(BytesOf(map), rows);
    }
    // The dark corner touches the island diagonally and would turn into color if the frame were
    // not checked first.
    const Levels darkFrame{{1, 1, 0}, {1, 2, 1}, {1, 1, 1}};
    CxImagePlus map = ImageOf(darkFrame);
    map.SolidifyIslands(nullptr);
    EXPECT_EQ(BytesOf(map), darkFrame);
}

}  // namespace
