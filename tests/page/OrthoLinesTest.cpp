/*
 * Checks how OrvandCGMOrthoLines takes the straight rules of a table out of a block and turns them
 * into line art. The step is built from a block and its mono, run once, and then asked for the
 * masked block, the tables and the grid images. GridLinePlace and GridImages are also tested on
 * their own, with tables written by hand in points. Places are compared in pixels of line art,
 * which can differ from those of the scan.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "core/PixelView.h"
#include "page/Graphics.h"
#include "page/OrvandCGMOrthoLines.h"
#include "support/DrawnPage.h"

namespace {

using support::Box;
using support::DrawnPage;

int64_t BlackIn(const CGMBitmap& gray, const CGMExtents& area) {
    return CountPixels(ViewOf(gray).Crop(area), kGrayBlack);
}

TEST(OrthoLines, AGridLineIsWidenedToAnEvenThickness) {
    OrthoTable table{.xOrigin = 72, .yOrigin = 144, .resolution = 200};
    // Points become pixels of line art at 300 dpi, although the table states 200: x1 is (72 + 10)
    // * 300 / 72, or 342 when rounded, and y1 is 683. The reach then goes to both sides, so lines
    // are 1, 3 or 5 pixels thick and keep their middle.
    const OrthoLine line{.x1 = 10, .y1 = 20, .x2 = 110, .y2 = 20};
    for (const auto& [halfThicknessPt, reach] : {std::pair{0.0, 0}, {0.25, 1}, {0.5, 1}, {0.75, 2}}) {
        table.halfLineThickness = halfThicknessPt;
        EXPECT_EQ(page::GridLinePlace(table, line), CGMExtents(342, 683, 758, 683).Inflated(reach, reach));
    }
}

TEST(OrthoLines, GridImagesAreOneColourGraphicsOnThePage) {
    const tagRGBQUAD kColor = Rgb(10, 20, 200);
    const OrthoLine across{.x1 = 10, .y1 = 20, .x2 = 110, .y2 = 20};
    const OrthoLine down{.x1 = 10, .y1 = 20, .x2 = 10, .y2 = 100};
    const OrthoTable table{
        .bottom = 100, .right = 110, .halfLineThickness = 0.5, .lines = {across, down}, .resolution = 300};
    const OrthoTable broken{.bottom = 10, .right = -0.5, .lines = {across}, .resolution = 300};
    // Three tables go in and two images come out, one for each line of the first. The table whose
    // right edge is negative gives none, and neither does the one after it.
    const std::vector<OCRBitmapPtr> images = page::GridImages(std::vector{table, broken, table}, kColor);
    ASSERT_EQ(images.size(), 2u);
    // The line runs from 10 to 110 points, which is 42 to 458 pixels. A reach of 1 makes that 41
    // to 459, or 419 pixels, and widens the row 83 to 82 to 84.
    EXPECT_EQ(PlacementOf(*images[0]), CGMExtents::FromSize(41, 82, 419, 3));
    EXPECT_EQ(PlacementOf(*images[1]), CGMExtents::FromSize(41, 82, 3, 337));
    for (const OCRBitmapPtr& image : images) {
        EXPECT_EQ(image->GetBpp(), 1);
        EXPECT_EQ(image->GetXDpi(), 300u);
        EXPECT_EQ(image->GetYDpi(), 300u);
        EXPECT_EQ(image->GetPalette()[0], kColor);
        EXPECT_EQ(CountPixels(ViewOf(*image), 0), BoundsOf(*image).Area());
        EXPECT_TRUE(image->IsVectorComponent());
        EXPECT_FALSE(image->GetMustOCR());
        EXPECT_FALSE(image->IsMergeable());
    }

    // A line that would start left of and below the page keeps only what lies on it.
    OrthoTable shifted = table;
    // The origin is added to the ends of the line, so it now starts at -2 points and lies at a
    // height of 0.
    shifted.xOrigin = -12;
    shifted.yOrigin = -20;
    shifted.lines = {across};
    const std::vector<OCRBitmapPtr> clipped = page::GridImages(std::vector{shifted}, kColor);
    ASSERT_EQ(clipped.size(), 1u);
    EXPECT_EQ(PlacementOf(*clipped[0]), CGMExtents(0, 0, 410, 2));
}

TEST(OrthoLines, LiftsATableOffItsText) {
    DrawnPage drawn(300, 200, 300);
    drawn.Table({20, 20, 240, 120}, 2, 2, 1, Rgb(0, 0, 160));
    drawn.Text(40, 55, "Apples");
    drawn.Fill({280, 10, 1, 180}, Rgb(0, 0, 160));
    const BitmapPtr block = drawn.ToColor();
    BitmapPtr mono = drawn.ToMono();

    OrvandCGMOrthoLines lines(block.get(), mono);
    // Run needs its leading colons here: inside a test body the bare name would find the member of
    // testing::Test.
    const BitmapPtr masked = ::Run(lines);
    ASSERT_TRUE(masked);
    EXPECT_EQ(lines.GetTables().size(), 1u);
    EXPECT_FALSE(lines.RulesFound());
    EXPECT_LT(SquaredDistance(lines.GetLineColor(), Rgb(0, 0, 160)), 400);

    const CGMExtents frame = drawn.PixelsOf({20, 20, 240, 120});
    const CGMExtents word = drawn.PixelsOf({38, 42, 45, 18});
    const auto inkBox = [&](const CGMBitmap& raster, const CGMExtents& area) {
        return BoundingBox(ColorViewOf(raster).Crop(area), [](tagRGBQUAD pixel) { return Luma(pixel) < 128; })
            .Translated(area.left, area.top);
    };
    // Equal boxes prove two things at once: no dark trace of the rules is left within the frame,
    // and the word has lost none of its outer edges.
    EXPECT_EQ(inkBox(*masked, frame), inkBox(*block, word));

    const std::vector<OCRBitmapPtr> grid = lines.CreateGridImages();
    // Two rows and two columns have three rules each way. The lone stroke at the right adds no
    // image.
    ASSERT_EQ(grid.size(), 6u);
    CGMExtents covered;
    for (const OCRBitmapPtr& line : grid) covered = covered.Union(PlacementOf(*line));
    EXPECT_TRUE(frame.Inflated(8, 8).Contains(covered));
    EXPECT_TRUE(covered.Contains(frame.Inflated(-8, -8)));
}

// A rule of ink on the page, in pixels of line art: across its middle, along the span from one end to the other.
struct InkRule {
    bool horizontal;
    double middle;
    double from;
    double to;
};

// The rows and columns of the box that are nine tenths ink, each group of neighbours one rule.
std::vector<InkRule> RulesOf(const CGMBitmap& mono, const CGMExtents& box) {
    const PixelView<const uint8_t> view = ViewOf(mono);
    const double scale = Ratio(page::kGraphicDpi, mono.GetXDpi());
    const auto toPage = [scale](int32_t low, int32_t high, int32_t offset) {
        // A pixel covers the space up to the next one, so the far end is taken one further before
        // scaling and one back after it. Rows 10 to 11 at 150 dpi, with an offset of 23, become 66
        // to 69 and not 66 to 68.
        return std::pair((low + offset) * scale, (high + offset + 1) * scale - 1);
    };
    std::vector<InkRule> rules;
    for (const bool horizontal : {true, false}) {
        const int32_t first = horizontal ? box.top : box.left;
        const int32_t last = horizontal ? box.bottom : box.right;
        const auto isRule = [&](int32_t i) {
            const CGMExtents strip =
                horizontal ? CGMExtents(box.left, i, box.right, i) : CGMExtents(i, box.top, i, box.bottom);
            // The check against the last row or column comes first and keeps the strip inside the
            // box while a group is being grown.
            return i <= last && CountPixels(view.Crop(strip), kMonoBlack) * 10 >= strip.Area() * 9;
        };
        for (int32_t i = first; i <= last; ++i) {
            if (!isRule(i)) continue;
            int32_t end = i;
            while (isRule(end + 1)) ++end;
            const auto [low, high] = toPage(i, end, horizontal ? mono.GetDy() : mono.GetDx());
            const auto [from, to] =
                horizontal ? toPage(box.left, box.right, mono.GetDx()) : toPage(box.top, box.bottom, mono.GetDy());
            rules.push_back({horizontal, (low + high) / 2, from, to});
            i = end;
        }
    }
    return rules;
}

// Every line of a drawn 3 x 3 table, the frame as well as the inner rules, becomes line art that lies on its own rule:
// within a pixel of line art of the rule's middle, and along the rule from one crossing rule to the other.
TEST(OrthoLines, EachGridImageLiesOnItsRule) {
    constexpr Box kTable{20, 20, 240, 120};
    for (const unsigned dpi : {300u, 200u, 150u}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        DrawnPage drawn(300, 160, dpi);
        drawn.Table(kTable, 3, 3, 1);
        const BitmapPtr block = drawn.ToGray();
        // Block and mono lie at the same place away from the origin, so a grid image that left out
        // the offset would miss its rule by far more than a pixel.
        block->SetOffset(37, 23);
        BitmapPtr mono = drawn.ToMono();
        mono->SetOffset(37, 23);
        const std::vector<InkRule> rules = RulesOf(*mono, drawn.PixelsOf(kTable));
        ASSERT_EQ(rules.size(), 8u);

        OrvandCGMOrthoLines lines(block.get(), mono);
        ASSERT_TRUE(::Run(lines));
        const std::vector<OCRBitmapPtr> grid = lines.CreateGridImages();
        ASSERT_EQ(grid.size(), rules.size());
        const double scanPixel = Ratio(page::kGraphicDpi, dpi);
        const double thickness = drawn.PixelsOf({0, 0, 1, 1}).Width() * scanPixel;
        std::set<const InkRule*> matched;
        for (const OCRBitmapPtr& image : grid) {
            const CGMExtents place = PlacementOf(*image);
            const bool horizontal = place.Width() > place.Height();
            const double middle = horizontal ? (place.top + place.bottom) / 2.0 : (place.left + place.right) / 2.0;
            const auto [from, to] =
                horizontal ? std::pair(place.left, place.right) : std::pair(place.top, place.bottom);
            const InkRule* rule = nullptr;
            for (const InkRule& candidate : rules)
                if (candidate.horizontal == horizontal &&
                    (!rule || std::abs(candidate.middle - middle) < std::abs(rule->middle - middle)))
                    rule = &candidate;
            ASSERT_NE(rule, nullptr);
            SCOPED_TRACE(testing::Message() << (horizontal ? "row " : "column ") << rule->middle);
            // A rule may be matched once only. As there are as many images as rules, this makes
            // the matching one to one.
            EXPECT_TRUE(matched.insert(rule).second);
            EXPECT_LE(std::abs(middle - rule->middle), 1.0);
            // An end may reach one scan pixel beyond the rule, or fall short by the thickness of
            // the rule that crosses it there.
            EXPECT_GE(from, rule->from - scanPixel);
            EXPECT_LE(from, rule->from + thickness);
            EXPECT_LE(to, rule->to + scanPixel);
            EXPECT_GE(to, rule->to - thickness);
        }
    }
}

TEST(OrthoLines, SparesAnInverseBand) {
    constexpr Box kBand{1, 10, 298, 24};
    DrawnPage drawn(300, 160, 300);
    drawn.Table({1, 10, 298, 140}, 1, 2, 1);
    drawn.Fill(kBand);
    drawn.Text(20, 27, "Quarterly figures", {.font = support::Font::SansBold, .color = kWhite});
    const BitmapPtr block = drawn.ToGray();
    BitmapPtr mono = drawn.ToMono();

    const BitmapPtr masked = ::Run(OrvandCGMOrthoLines(block.get(), mono));
    ASSERT_TRUE(masked);
    const CGMExtents inside = drawn.PixelsOf(kBand).Inflated(-20, -20);
    EXPECT_EQ(BlackIn(*masked, inside), BlackIn(*block, inside));
    EXPECT_EQ(BlackIn(*masked, drawn.PixelsOf({0, 60, 300, 100})), 0);
}

TEST(OrthoLines, GivesNoOutputWithoutLinesAndRefusesAPalette) {
    DrawnPage drawn(200, 100, 300);
    drawn.Prose({10, 10, 180, 80});
    const BitmapPtr block = drawn.ToGray();
    BitmapPtr mono = drawn.ToMono();

    OrvandCGMOrthoLines plain(block.get(), mono);
    EXPECT_TRUE(Succeeds(plain));
    // No output is the sign of nothing to lift, and still a success. The caller goes on with its
    // own block.
    EXPECT_EQ(plain.GetOutput(), nullptr);
    EXPECT_FALSE(Succeeds(OrvandCGMOrthoLines(mono.get(), mono)));
}

}  // namespace
