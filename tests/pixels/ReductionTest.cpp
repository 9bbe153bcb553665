/*
 * Tests the search for the nearest palette entry, the reduction of color to 256 or 16 entries and
 * the reduction of gray to four bits or fewer. The fast search is compared with slower ones over
 * the same palette. The color pictures are laid out in runs of one color, so that a coordinate
 * stands for a known ink. The gray step is run once to measure its input, and ApplyReduction then
 * maps a bitmap for a given number of bits, so one measured step serves several depths.
 */
#include <cmath>
#include <optional>

#include "pixels/CGMColorReductionto256.h"
#include "pixels/CGMGrayReduction256to16.h"
#include "pixels/NearestColor.h"
#include "pixels/Rasters.h"

namespace {

TEST(NearestColor, AgreesWithTryingEveryEntry) {
    const Colors colors = ColorsOf(*NoiseBitmap(100, 100, 4, 1));
    for (const int size : {1, 16, 256}) {
        // Coarse channels give duplicates and ties.
        Colors palette = ColorsOf(*NoiseBitmap(size, 1, 4, 2));
        // The masks leave 8 values of red, 16 of green and 4 of blue, 512 colors in all.
        for (tagRGBQUAD& entry : palette) entry = Rgb(entry.red & 0xE0, entry.green & 0xF0, entry.blue & 0xC0);
        const BitmapPtr plain = IndexedRows({{0}}, palette);
        pixels::NearestColor fast(palette);
        // With a single entry this excludes the whole palette. No best entry is then found below,
        // and Find has to answer 0.
        const uint8_t excluded = static_cast<uint8_t>(size - 1);
        pixels::NearestColor fastWithout(palette, excluded);
        for (const tagRGBQUAD color : colors) {
            const pixels::NearestColor::Match match = fast.Find(color);
            ASSERT_EQ(match.index, plain->GetBestColorIndex(color));
            ASSERT_EQ(match.squaredDistance, SquaredDistance(color, palette[match.index]));

            std::optional<size_t> best;
            // The strict comparison keeps the lowest index among entries equally far away, so the
            // fast search must settle ties the same way.
            for (size_t i = 0; i < palette.size(); ++i)
                if (i != excluded &&
                    (!best || SquaredDistance(color, palette[i]) < SquaredDistance(color, palette[*best])))
                    best = i;
            ASSERT_EQ(fastWithout.Find(color).index, best.value_or(0));
        }
    }
}

TEST(ColorReduction, MovesEntriesTowardsTheColorsInUse) {
    const Colors inks = {kWhite, kBlack, Rgb(200, 20, 40), Rgb(20, 90, 130)};
    Colors colors;
    // 5000 pixels at width 200 are 25 rows, so the inks begin at rows 0, 25, 50 and 75.
    for (const tagRGBQUAD ink : inks) colors.insert(colors.end(), 5000, ink);
    const BitmapPtr picture = ColorRows(200, colors);
    CGMColorReductionto256 step(picture.get());
    ASSERT_TRUE(Succeeds(step));
    EXPECT_TRUE(step.HasFewColors() && step.HasSixteenColors() && step.HasSmallError());
    EXPECT_EQ(step.GetCounted(), 15000u);
    EXPECT_FALSE(step.GetOutput()->IsTransparent());
    EXPECT_EQ(step.GetOutput()->GetPaletteColors(), 256u);
    EXPECT_EQ(step.GetOutput()->GetPixelColor(0, 0), kWhite);
    EXPECT_EQ(step.GetOutput()->GetPixelColor(0, 25), kBlack);
    // From (182, 36, 0), by eight moves of 8, 4, 2 and then 1 in every channel.
    EXPECT_EQ(step.GetOutput()->GetPixelColor(0, 50), Rgb(201, 21, 19));
    // The squared distance from (200, 20, 40) to (201, 21, 19) is 1 + 1 + 441 = 443. Two of the
    // four equally common inks miss by that much, while white and black are met exactly.
    EXPECT_EQ(step.GetMeanError(), 2 * 443u / 4);
}

TEST(ColorReduction, DeclinesNoiseAndSmallRasters) {
    const auto hasFewColors = [](const BitmapPtr& picture, bool wantSixteen) {
        CGMColorReductionto256 step(picture.get(), wantSixteen);
        // A step that fails and one that finds too many colors both give false.
        return Succeeds(step) && step.HasFewColors();
    };
    EXPECT_FALSE(hasFewColors(NoiseBitmap(150, 150, 4, 3), true));
    EXPECT_FALSE(hasFewColors(ColorBitmap(100, 100, kRed), false));
    // The same 10000 red pixels are declined for 256 entries and accepted for sixteen.
    EXPECT_TRUE(hasFewColors(ColorBitmap(100, 100, kRed), true));
}

TEST(ColorReduction, SixteenEntriesKeepTheCommonestColorsAndATransparentPixelThatTheSampleMissed) {
    Colors colors(2000, kWhite);
    const auto ink = [](int i) {
        return Rgb(i % 5 == 0 ? 0 : 109, i < 10 ? 36 : 145, static_cast<uint8_t>(i % 4 * 85));
    };
    // White fills rows 0 and 1, inks 0 to 18 take a row each, and ink 19 has rows 21 to 30, which
    // is where (0, 30) finds it.
    for (int i = 0; i < 20; ++i) colors.insert(colors.end(), i == 19 ? 10000 : 1000, ink(i));
    colors[1] = kClear;
    // An opaque gray beside the clear pixel. The count of 1 below fails if it is given the
    // transparent index too.
    colors[2] = GrayColor(253);
    const BitmapPtr picture = ColorRows(1000, colors);
    const BitmapPtr reduced = OutputOf(CGMColorReductionto256(picture.get(), true));

    ASSERT_EQ(reduced->GetPaletteColors(), 16u);
    EXPECT_LT(std::ranges::max(ViewOf(*reduced).Pixels()), 16);
    ASSERT_TRUE(reduced->IsTransparent());
    EXPECT_EQ(reduced->GetPixel(1, 0), reduced->GetTransparentIndex());
    EXPECT_EQ(CountPixels(ViewOf(*reduced), reduced->GetTransparentIndex()), 1);
    EXPECT_EQ(reduced->GetPixelColor(0, 0), kWhite);
    EXPECT_EQ(reduced->GetPixelColor(0, 30), ink(19));
}

TEST(ColorReduction, KeepsAnyTransparentColorTransparent) {
    for (const tagRGBQUAD clear : {Rgb(255, 0, 255), kWhite, kBlack}) {
        Colors colors(20000, Rgb(109, 36, 85));
        // Half of the first row. The count must come out at exactly 100, so no clear pixel may be
        // lost and no opaque one gained.
        std::fill_n(colors.begin(), 100, clear);
        const BitmapPtr picture = ColorRows(200, colors);
        picture->SetTransparentColor(clear);
        for (const bool wantSixteen : {false, true}) {
            const BitmapPtr reduced = OutputOf(CGMColorReductionto256(picture.get(), wantSixteen));
            EXPECT_EQ(CountPixels(ViewOf(*reduced), reduced->GetTransparentIndex()), 100);
        }
    }
}

// Applies an already measured step to a bitmap made from the row, which may hold levels that the
// measured input lacked. Neither the step nor its input is changed.
std::vector<int> Reduced(const CGMGrayReduction256to16& step, const std::vector<int>& row, uint8_t bits, bool indexed) {
    const BitmapPtr target = GrayFromRows({row});
    step.ApplyReduction(target.get(), bits, indexed);
    return ByteRowsOf(*target).front();
}

TEST(GrayReduction, MergesTheClosestLevelsIntoTheCommoner) {
    const std::vector<int> row = {10, 20, 100, 130, 130, 200, 240, 240};
    const BitmapPtr gray = GrayFromRows({row});
    CGMGrayReduction256to16 step(gray.get());
    ASSERT_TRUE(Succeeds(step));
    EXPECT_EQ(Reduced(step, row, 4, false), row);
    // Six levels have to become four. 10 and 20 are closest and equally common, and the lower
    // stays; next come 100 and 130, 30 apart, where 130 has two pixels against one.
    EXPECT_THAT(Reduced(step, row, 2, false), ElementsAre(10, 10, 130, 130, 130, 200, 240, 240));
    EXPECT_THAT(Reduced(step, row, 2, true), ElementsAre(0, 0, 1, 1, 1, 2, 3, 3));
    // Going on, 200 joins 240 at a distance of 40, and 130 joins 240 at 110, as 10 is 120 away.
    // The two levels left are written as black and white.
    EXPECT_THAT(Reduced(step, row, 1, false), ElementsAre(0, 0, 255, 255, 255, 255, 255, 255));
    // A level that the input lacked follows its nearest measured neighbor: 59 is closer to 20,
    // which became 10, and 61 is closer to 100, which became 130.
    EXPECT_THAT(Reduced(step, {0, 59, 61, 255}, 2, false), ElementsAre(10, 10, 130, 240));
    EXPECT_EQ(step.GetError(3), 0);
    // 20 moved by 10 and 100 by 30, hence the squares 100 and 900. Each is one pixel in eight, or
    // 0.125.
    EXPECT_DOUBLE_EQ(step.GetError(2), std::sqrt((100 + 900) / 6.0 * 0.125));
    // Three of the eight pixels end up at 130.
    EXPECT_EQ(step.GetDominantShare(2), 37.5);
}

TEST(GrayReduction, MeasuresAlikeWithoutACopy) {
    const std::vector<int> row = {10, 20, 100, 130, 130, 200, 240, 240};
    const BitmapPtr gray = GrayFromRows({row});
    CGMGrayReduction256to16 copied(gray.get());
    CGMGrayReduction256to16 measured(gray.get(), CGMGrayReduction256to16::Output::None);
    ASSERT_TRUE(Succeeds(copied));
    ASSERT_TRUE(Succeeds(measured));
    ASSERT_NE(copied.GetOutput(), nullptr);
    EXPECT_EQ(ByteRowsOf(*copied.GetOutput()), ByteRows{row});
    EXPECT_EQ(measured.GetOutput(), nullptr);
    for (const uint8_t bits : {1, 2, 3, 4}) {
        EXPECT_EQ(measured.GetError(bits), copied.GetError(bits));
        EXPECT_EQ(measured.GetDominantShare(bits), copied.GetDominantShare(bits));
        EXPECT_EQ(Reduced(measured, row, bits, true), Reduced(copied, row, bits, true));
    }
}

TEST(GrayReduction, SpreadsFewLevelsOverThePalette) {
    const BitmapPtr gray = GrayBitmap(2, 2, 100);
    CGMGrayReduction256to16 step(gray.get());
    ASSERT_TRUE(Succeeds(step));
    step.ApplyReduction(gray.get(), 3, true);
    std::vector<int> levels;
    for (const tagRGBQUAD entry : PaletteOf(*gray)) levels.push_back(entry.blue);
    // Level 100 sits at index 4, with equal steps on either side: 25 below it, and 155 / 3 above
    // it, rounded down to 151 and 203.
    EXPECT_THAT(levels, ElementsAre(0, 25, 50, 75, 100, 151, 203, 255));
    EXPECT_EQ(gray->GetPixel(0, 0), 4);
}

TEST(GrayReduction, KeepsTheTransparentLevelApart) {
    const std::vector<int> row = {0, 100, 200, 253, 254, 255, 255};
    const BitmapPtr gray = GrayFromRows({row});
    gray->SetTransparentIndex(254);
    CGMGrayReduction256to16 step(gray.get());
    ASSERT_TRUE(Succeeds(step));
    // The transparent level takes one of the four places. 253 and then 200 join 255, which leaves
    // 0, 100 and 255 for the opaque pixels.
    EXPECT_THAT(Reduced(step, row, 2, false), ElementsAre(0, 100, 255, 255, 254, 255, 255));
    EXPECT_EQ(step.GetError(1), 1024);

    // The levels come first and the indexes second: after an indexed pass the pixels hold 0 to 3
    // and can no longer be looked up as levels.
    step.ApplyReduction(gray.get(), 2, false);
    EXPECT_EQ(gray->GetTransparentIndex(), 254);
    step.ApplyReduction(gray.get(), 2, true);
    EXPECT_EQ(ByteRowsOf(*gray), (ByteRows{{0, 1, 3, 3, 2, 3, 3}}));
    EXPECT_EQ(gray->GetTransparentIndex(), 2);
}

}  // namespace
