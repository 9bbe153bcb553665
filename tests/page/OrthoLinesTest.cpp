#include <gtest/gtest.h>

#include <cmath>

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
    const std::vector<OCRBitmapPtr> images = page::GridImages(std::vector{table, broken, table}, kColor);
    ASSERT_EQ(images.size(), 2u);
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
    EXPECT_EQ(inkBox(*masked, frame), inkBox(*block, word));

    const std::vector<OCRBitmapPtr> grid = lines.CreateGridImages();
    ASSERT_EQ(grid.size(), 6u);
    CGMExtents covered;
    for (const OCRBitmapPtr& line : grid) covered = covered.Union(PlacementOf(*line));
    EXPECT_TRUE(frame.Inflated(8, 8).Contains(covered));
    EXPECT_TRUE(covered.Contains(frame.Inflated(-8, -8)));
}

// Where the grid images of a drawn table lie against its ink, on the page in graphic pixels: the mean shift of the two
// sides across and of the two along.
std::pair<double, double> GridShift(unsigned dpi) {
    constexpr Box kTable{20, 20, 240, 120};
    constexpr int32_t kDx = 37;
    constexpr int32_t kDy = 23;
    DrawnPage drawn(300, 160, dpi);
    drawn.Table(kTable, 3, 3, 1);
    const BitmapPtr block = drawn.ToGray();
    block->SetOffset(kDx, kDy);
    BitmapPtr mono = drawn.ToMono();
    mono->SetOffset(kDx, kDy);

    OrvandCGMOrthoLines lines(block.get(), mono);
    if (!::Run(lines) || lines.GetTables().size() != 1) return {1e9, 1e9};
    CGMExtents covered;
    for (const OCRBitmapPtr& line : lines.CreateGridImages()) covered = covered.Union(PlacementOf(*line));

    const double scale = static_cast<double>(page::kGraphicDpi) / dpi;
    const CGMExtents ink = drawn.PixelsOf(kTable).Translated(kDx, kDy);
    const auto shift = [scale](int32_t low, int32_t high, int32_t inkLow, int32_t inkHigh) {
        return (low - inkLow * scale + high - ((inkHigh + 1) * scale - 1)) / 2;
    };
    return {shift(covered.left, covered.right, ink.left, ink.right),
            shift(covered.top, covered.bottom, ink.top, ink.bottom)};
}

// Within a pixel of the block, whose place on the page is known to that pixel only.
TEST(OrthoLines, GridImagesCoverTheirInk) {
    for (const unsigned dpi : {300u, 200u, 150u}) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi");
        const double pixel = static_cast<double>(page::kGraphicDpi) / dpi;
        const auto [across, along] = GridShift(dpi);
        EXPECT_LE(std::abs(across), pixel);
        EXPECT_LE(std::abs(along), pixel);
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
    EXPECT_EQ(plain.GetOutput(), nullptr);
    EXPECT_FALSE(Succeeds(OrvandCGMOrthoLines(mono.get(), mono)));
}

}  // namespace
