#include <cmath>

#include "pixels/CGMContrastAdjustGray.h"
#include "pixels/CGMConvertToMono.h"
#include "pixels/CGMGrayHistogram.h"
#include "pixels/CGMLevelPaper.h"
#include "pixels/Rasters.h"
#include "support/DrawnPage.h"

namespace {

using paper::PaperVerdict;

TEST(PaperRules, LevelsOnlyGreyPaperOfEnoughCellsThatMostlyAgreeAndHoldInk) {
    struct Case {
        const char* name;
        paper::PaperMeasures measures;
        PaperVerdict verdict;
    };
    const Case cases[] = {
        {"grey paper", {.cells = 600, .paperLevel = 170, .agreeingCells = 560, .inkedCells = 400}, PaperVerdict::Level},
        {"just under light",
         {.cells = 600, .paperLevel = 199, .agreeingCells = 600, .inkedCells = 400},
         PaperVerdict::Level},
        {"light enough, and some cells off the surface",
         {.cells = 600, .paperLevel = 200, .agreeingCells = 569, .inkedCells = 400, .darkestPaper = 200},
         PaperVerdict::Light},
        // Light grey all over, one surface, and printed: the contrast step would leave it grey.
        {"light grey printed sheet",
         {.cells = 600, .paperLevel = 240, .agreeingCells = 570, .inkedCells = 300, .darkestPaper = 230},
         PaperVerdict::Level},
        {"light grey film, its print soft",
         {.cells = 600, .paperLevel = 240, .agreeingCells = 600, .darkestPaper = 230, .filmPrintCells = 300},
         PaperVerdict::Level},
        {"light grey, under half printed",
         {.cells = 600,
          .paperLevel = 240,
          .agreeingCells = 600,
          .inkedCells = 150,
          .darkestPaper = 230,
          .filmPrintCells = 149},
         PaperVerdict::Light},
        {"white paper",
         {.cells = 600, .paperLevel = 255, .agreeingCells = 600, .inkedCells = 400},
         PaperVerdict::Light},
        {"half agree", {.cells = 600, .paperLevel = 150, .agreeingCells = 300, .inkedCells = 400}, PaperVerdict::Level},
        {"under half agree",
         {.cells = 600, .paperLevel = 150, .agreeingCells = 299, .inkedCells = 400},
         PaperVerdict::Picture},
        {"a fifth inked",
         {.cells = 600, .paperLevel = 150, .agreeingCells = 600, .inkedCells = 120},
         PaperVerdict::Level},
        {"too little ink",
         {.cells = 600, .paperLevel = 150, .agreeingCells = 600, .inkedCells = 119},
         PaperVerdict::NoPrint},
        {"film, its print never inked",
         {.cells = 600, .paperLevel = 150, .agreeingCells = 600, .filmPrintCells = 120},
         PaperVerdict::Level},
        {"film with too little print",
         {.cells = 600, .paperLevel = 150, .agreeingCells = 600, .inkedCells = 60, .filmPrintCells = 59},
         PaperVerdict::NoPrint},
        {"light, with a dark corner",
         {.cells = 600,
          .paperLevel = 202,
          .agreeingCells = 540,
          .inkedCells = 300,
          .darkestPaper = 159,
          .shadedAgreeingCells = 540},
         PaperVerdict::Level},
        // The light falls off over a third of the page, and only the shades of the print follow it.
        {"light, falling off to a dark side",
         {.cells = 600,
          .paperLevel = 202,
          .agreeingCells = 480,
          .inkedCells = 300,
          .darkestPaper = 100,
          .shadedAgreeingCells = 540},
         PaperVerdict::Level},
        {"light, with a corner not so dark",
         {.cells = 600,
          .paperLevel = 202,
          .agreeingCells = 569,
          .inkedCells = 600,
          .darkestPaper = 160,
          .shadedAgreeingCells = 569},
         PaperVerdict::Light},
        {"light, and a picture besides",
         {.cells = 600,
          .paperLevel = 202,
          .agreeingCells = 500,
          .inkedCells = 600,
          .darkestPaper = 100,
          .shadedAgreeingCells = 539},
         PaperVerdict::Light},
        {"light, and hardly printed",
         {.cells = 600,
          .paperLevel = 202,
          .agreeingCells = 600,
          .inkedCells = 299,
          .darkestPaper = 100,
          .shadedAgreeingCells = 600},
         PaperVerdict::Light},
        // Soft print decides only between levelling and leaving a grey page alone; light paper stays as it is.
        {"light, with a dark corner, its print all soft",
         {.cells = 600,
          .paperLevel = 202,
          .agreeingCells = 600,
          .darkestPaper = 100,
          .filmPrintCells = 600,
          .shadedAgreeingCells = 600},
         PaperVerdict::Light},
        // Noise on a black ground reaches the smoothed black, and every cell looks inked.
        {"a noisy black ground",
         {.cells = 600, .paperLevel = 18, .agreeingCells = 500, .inkedCells = 500, .darkestPaper = 18},
         PaperVerdict::DarkGround},
        {"the darkest paper",
         {.cells = 600, .paperLevel = 64, .agreeingCells = 500, .inkedCells = 500, .darkestPaper = 64},
         PaperVerdict::Level},
        {"a small photograph",
         {.cells = 59, .paperLevel = 120, .agreeingCells = 59, .inkedCells = 59},
         PaperVerdict::TooSmall},
        {"the smallest page",
         {.cells = 60, .paperLevel = 120, .agreeingCells = 60, .inkedCells = 60},
         PaperVerdict::Level},
        {"the largest sheet",
         {.cells = 160'000, .paperLevel = 120, .agreeingCells = 160'000, .inkedCells = 160'000},
         PaperVerdict::Level},
        {"larger than any sheet",
         {.cells = 160'001, .paperLevel = 120, .agreeingCells = 160'001, .inkedCells = 160'001},
         PaperVerdict::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paper::DecidePaper(c.measures), c.verdict);
    }
}

// A grid of cells on a page of 20 by 20 units, whose levels `level` gives.
template <class Level>
paper::CellLevels Cells(Level level) {
    paper::CellLevels cells;
    for (int row = 0; row < 10; ++row) {
        for (int column = 0; column < 10; ++column) {
            cells.centreX.push_back(2 * column + 1);
            cells.centreY.push_back(2 * row + 1);
            cells.light.push_back(level(column, row));
        }
    }
    return cells;
}

TEST(PaperRules, SurfaceFollowsTheLightAndLeavesOutWhatDiffers) {
    // Light that falls off towards one side, with a dark photograph over a fifth of the cells.
    const auto lit = [](int column, int row) { return 200 - 3 * column - column * column / 2 + row; };
    const auto withPhotograph = [&](int column, int row) { return column < 4 && row < 5 ? 60 : lit(column, row); };
    const paper::SurfaceFit fit = paper::FitPaperSurface(Cells(withPhotograph), 10, 10);
    EXPECT_EQ(fit.agreeingCells, 80);
    EXPECT_EQ(fit.lowestAgreeing, lit(9, 0));
    EXPECT_NEAR(fit.surface.At(1, 1), lit(0, 0), 1.0) << "under the photograph, the paper is the fit's";
    EXPECT_NEAR(fit.surface.At(19, 19), lit(9, 9), 1.0);

    // A photograph's light levels follow no smooth surface.
    const auto photograph = [](int column, int row) { return 128 + static_cast<int>(100 * std::sin(column * row)); };
    const paper::SurfaceFit picture = paper::FitPaperSurface(Cells(photograph), 10, 10);
    EXPECT_LT(2 * picture.agreeingCells, 100);

    // One row of cells can't tell the curvature from top to bottom, and is still levelled along its length.
    paper::CellLevels row;
    for (int column = 0; column < 70; ++column) {
        row.centreX.push_back(column + 0.5);
        row.centreY.push_back(5);
        row.light.push_back(150 + column);
    }
    const paper::SurfaceFit thin = paper::FitPaperSurface(row, 35, 5);
    EXPECT_EQ(thin.agreeingCells, 70);
    EXPECT_NEAR(thin.surface.At(10.5, 5), 160, 0.5);
}

TEST(PaperRules, FilmPrintIsALongDarkTailUnderGrainyPaper) {
    struct Case {
        const char* name;
        int light, middle, dark;
        bool print;
    };
    const Case cases[] = {
        {"soft print on grey film", 151, 137, 89, true},
        {"just far enough under the median", 160, 155, 123, true},
        {"not quite a fifth of the light level", 160, 155, 124, false},
        {"blank grainy film", 151, 137, 125, false},
        {"a photograph's tones, spread both ways", 170, 140, 110, false},
        {"just twice the grain", 170, 150, 110, true},
        {"a flat sky", 140, 138, 130, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(paper::IsFilmPrint(c.light, c.middle, c.dark), c.print);
    }
}

TEST(PaperRules, LocalShadesFollowStainsOnPrintOnly) {
    const paper::Surface flat{.terms = {200, 0, 0, 0, 0, 0}};
    struct Cell {
        int light, middle, dark;
    };
    const Cell printed{200, 196, 40};
    const Cell stained{140, 136, 30};
    const Cell deepStain{60, 58, 10};
    const Cell sky{140, 138, 130};
    const Cell film{200, 188, 130};
    const Cell stainedFilm{140, 132, 90};
    // Ten by ten cells, with a block of three by three at the bottom left that `block` fills.
    const auto grid = [](Cell block, Cell rest) {
        paper::CellLevels cells = Cells([](int, int) { return 0; });
        cells.columns = 10;
        for (size_t i = 0; i < cells.Count(); ++i) {
            const Cell c = i % 10 < 3 && i / 10 < 3 ? block : rest;
            cells.light[i] = c.light;
            cells.middle.push_back(c.middle);
            cells.dark.push_back(c.dark);
        }
        return cells;
    };
    struct Case {
        const char* name;
        paper::CellLevels cells;
        double inStain;  // the shade of the block's corner cell
        double far;      // and of the opposite corner
    };
    const Case cases[] = {
        {"a stain over print", grid(stained, printed), 0.7, 1.0},
        {"a stain darker than any shade", grid(deepStain, printed), 0.6, 1.0},
        {"a smooth photograph, as flat as paper", grid(sky, printed), 1.0, 1.0},
        {"hardly any print nearby", grid(printed, sky), 1.0, 1.0},
        {"a stain over film, whose print is never inked", grid(stainedFilm, film), 0.7, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> shades = paper::LocalShades(c.cells, flat);
        EXPECT_DOUBLE_EQ(shades[0], c.inStain);
        EXPECT_DOUBLE_EQ(shades[99], c.far);
    }
}

TEST(PaperRules, GrainyBlankPaperIsDividedByItsMedian) {
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> cells;  // light, middle and dark levels
        double allowance;
    };
    const Case cases[] = {
        {"clean paper", {{200, 200, 196}, {200, 198, 190}, {200, 196, 40}}, 1.0},
        {"film grain", {{200, 180, 150}, {200, 178, 152}, {200, 176, 150}, {200, 199, 30}}, 0.89},
        {"more grain than paper", {{200, 120, 101}, {200, 140, 110}}, 0.8},
        {"all printed", {{200, 196, 40}, {180, 170, 30}}, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        paper::CellLevels cells;
        for (const auto& [light, middle, dark] : c.cells) {
            cells.light.push_back(light);
            cells.middle.push_back(middle);
            cells.dark.push_back(dark);
        }
        EXPECT_DOUBLE_EQ(paper::GrainAllowance(cells), c.allowance);
    }
}

// Prose on white paper, shaded by `shade` of (x, y) in inches, which gives the share of light that reaches the paper.
template <class Shade>
BitmapPtr ShadedPage(unsigned dpi, Shade shade) {
    support::DrawnPage drawn(360, 288, dpi);
    drawn.Prose({36, 36, 288, 216});
    BitmapPtr gray = drawn.ToGray();
    const PixelView<uint8_t> view = ViewOf(*gray);
    for (int y = 0; y < view.Height(); ++y)
        for (int x = 0; x < view.Width(); ++x)
            view(x, y) = static_cast<uint8_t>(view(x, y) * shade(x / double(dpi), y / double(dpi)));
    return gray;
}

struct Levelled {
    explicit Levelled(CGMBitmap& gray) : step(&gray) {
        succeeded = Succeeds(step);
        output.reset(step.TakeOutput());
    }

    CGMLevelPaper step;
    bool succeeded = false;
    BitmapPtr output;  // only for a page that was levelled
};

// The lightest and the darkest tenth of the text lines' pixels, as (paper, ink).
std::pair<int, int> PaperAndInk(const CGMBitmap& gray, CGMExtents lines) {
    std::vector<int> levels;
    const PixelView<const uint8_t> view = ViewOf(gray).Crop(lines);
    for (int y = 0; y < view.Height(); ++y) levels.insert(levels.end(), view.Row(y).begin(), view.Row(y).end());
    std::ranges::sort(levels);
    return {levels[levels.size() * 9 / 10], levels[levels.size() / 20]};
}

TEST(LevelPaper, MakesGreyAndUnevenPaperWhiteAndKeepsTheInkDark) {
    struct Case {
        const char* name;
        double (*shade)(double x, double y);
    };
    const Case cases[] = {
        {"grey", [](double, double) { return 0.66; }},
        {"dark towards one side", [](double x, double) { return 0.9 - 0.08 * x; }},
        {"a lamp in one corner", [](double x, double y) { return 0.85 - 0.012 * (x * x + y * y); }},
        {"a stain over the text",
         [](double x, double y) { return 0.72 - 0.35 * std::exp(-((x - 1.5) * (x - 1.5) + (y - 2) * (y - 2)) / 0.4); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BitmapPtr page = ShadedPage(100, c.shade);
        Levelled levelled(*page);
        ASSERT_TRUE(levelled.output);
        EXPECT_EQ(levelled.step.GetVerdict(), PaperVerdict::Level);
        EXPECT_LT(levelled.step.GetMeasures().paperLevel, 200);
        // Each half inch of the text.
        for (int x = 50; x < 400; x += 50) {
            for (int y = 50; y < 350; y += 50) {
                SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
                const auto [paper, ink] = PaperAndInk(*levelled.output, CGMExtents::FromSize(x, y, 50, 50));
                EXPECT_GE(paper, 212);
                EXPECT_LE(ink, 130);
            }
        }
        EXPECT_EQ(CountPixels(ViewOf(*levelled.output), kGrayTransparent), 0) << "254 is the pipeline's own";
    }
}

// A phone's photograph of a page: the light falls off over the third of it that lies farthest from the lamp, to half
// of the paper's level at the edge, more steeply than a quadratic over the page can follow.
TEST(LevelPaper, FollowsLightThatFallsOffOverAThirdOfThePage) {
    constexpr unsigned kDpi = 100;
    support::DrawnPage drawn(396, 684, kDpi);
    drawn.Prose({36, 36, 360, 648});
    const BitmapPtr page = drawn.ToGray();
    const PixelView<uint8_t> view = ViewOf(*page);
    const int third = view.Height() / 3;
    for (int y = 0; y < view.Height(); ++y) {
        // Row 0 is the page's foot; the light falls off towards its head.
        const double fromHead = std::min(1.0, (view.Height() - 1 - y) / static_cast<double>(third));
        const double light = 0.92 * (0.5 + 0.5 * std::pow(fromHead, 1.5));
        for (uint8_t& level : view.Row(y)) level = static_cast<uint8_t>(level * light);
    }
    Levelled levelled(*page);
    ASSERT_TRUE(levelled.output);
    const paper::PaperMeasures& measures = levelled.step.GetMeasures();
    EXPECT_LT(measures.agreeingCells * 10, measures.cells * 9) << "the quadratic alone must not follow the fixture";
    // Half inches of the text in the dark third.
    for (int x = 50; x < 500; x += 50) {
        for (int y = view.Height() - 150; y < view.Height() - 50; y += 50) {
            SCOPED_TRACE(testing::Message() << "at " << x << ", " << y);
            const auto [paper, ink] = PaperAndInk(*levelled.output, CGMExtents::FromSize(x, y, 50, 50));
            EXPECT_GE(paper, 200);
            EXPECT_LE(ink, 130);
        }
    }
}

// Film keeps its ink a grey not far under its paper, which is uneven and grainy.
TEST(LevelPaper, MakesGreyFilmWhiteThoughItsInkIsSoft) {
    const BitmapPtr page = ShadedPage(100, [](double x, double y) { return 0.6 - 0.03 * x + 0.02 * y; });
    const PixelView<uint8_t> view = ViewOf(*page);
    uint32_t seed = 12345;
    for (int y = 0; y < view.Height(); ++y) {
        for (int x = 0; x < view.Width(); ++x) {
            seed = seed * 1'103'515'245u + 12'345u;
            const int grain = static_cast<int>((seed >> 16) % 17) - 8;
            view(x, y) = static_cast<uint8_t>(std::clamp(75 + view(x, y) * 2 / 5 + grain, 0, 255));
        }
    }
    Levelled levelled(*page);
    ASSERT_TRUE(levelled.output);
    EXPECT_EQ(levelled.step.GetMeasures().inkedCells, 0) << "the fixture must hold no ink that paper would show";
    const auto [paper, ink] = PaperAndInk(*levelled.output, CGMExtents::FromSize(50, 50, 200, 150));
    EXPECT_GE(paper, 212);
    EXPECT_LE(ink, 170);
}

// Light grey paper whose grain reaches white here and there, so that stretching the contrast would not lift it.
TEST(LevelPaper, MakesLightGreyGrainyPaperWhite) {
    const BitmapPtr page = ShadedPage(100, [](double, double) { return 0.9; });
    const PixelView<uint8_t> view = ViewOf(*page);
    uint32_t seed = 54321;
    for (int y = 0; y < view.Height(); ++y) {
        for (int x = 0; x < view.Width(); ++x) {
            seed = seed * 1'103'515'245u + 12'345u;
            const int grain = static_cast<int>((seed >> 16) % 61) - 30;
            view(x, y) = static_cast<uint8_t>(std::clamp(view(x, y) + grain, 0, 255));
        }
    }
    // Blank paper in the left margin, within the measured cells, and how much of it a threshold of 225 takes for ink.
    const auto darkShare = [](const CGMBitmap& gray) {
        const PixelView<const uint8_t> margin = ViewOf(gray).Crop(CGMExtents::FromSize(27, 60, 20, 180));
        int dark = 0;
        for (int y = 0; y < margin.Height(); ++y)
            dark += static_cast<int>(std::ranges::count_if(margin.Row(y), [](uint8_t level) { return level < 225; }));
        return static_cast<double>(dark) / (margin.Width() * margin.Height());
    };
    ASSERT_GT(CountPixels(ViewOf(std::as_const(*page)), kGrayWhite), 0) << "the fixture must reach white";
    ASSERT_GT(darkShare(*page), 0.25);
    Levelled levelled(*page);
    ASSERT_TRUE(levelled.output);
    EXPECT_GE(levelled.step.GetMeasures().paperLevel, paper::kLightPaper);
    EXPECT_LT(darkShare(*levelled.output), 0.05);
    const auto [paper, ink] = PaperAndInk(*levelled.output, CGMExtents::FromSize(50, 50, 300, 200));
    EXPECT_LE(ink, 130);
}

// White words on a ground of 15 with the noise of a sensor, whose near-blacks the white smoothing has made black.
BitmapPtr NoisyPoster() {
    support::DrawnPage poster(360, 288, 150, GrayColor(15));
    for (double baseline = 60; baseline < 280; baseline += 80)
        poster.Text(20, baseline, "Harvest festival", {.sizePt = 40, .color = kWhite});
    BitmapPtr gray = poster.ToGray();
    uint32_t seed = 777;
    TransformPixels(ViewOf(std::as_const(*gray)), ViewOf(*gray), [&](uint8_t level) {
        seed = seed * 1'103'515'245u + 12'345u;
        const int noisy = std::clamp(level + static_cast<int>((seed >> 16) % 13) - 6, 0, 255);
        return static_cast<uint8_t>(noisy <= 12 ? 0 : noisy);
    });
    return gray;
}

// The working mono of a grey raster as the pipeline makes it: the contrast stretched, then the fixed threshold.
BitmapPtr WorkingMonoOf(CGMBitmap& gray) {
    CGMGrayHistogram histogram(&gray);
    if (!Succeeds(histogram)) return nullptr;
    const BitmapPtr contrasted = Run(CGMContrastAdjustGray(&gray, &histogram));
    return contrasted ? Run(CGMConvertToMono(contrasted.get(), 225)) : nullptr;
}

// Light print under a paragraph of black print on light grey paper with some grain, levelled and then thresholded as
// the working mono is: the share of the print's pixels (those darker than the paper by 18) that are ink, and whether
// the blank paper between stays white.
struct LightPrint {
    double inkShare;
    bool paperWhite;
};

LightPrint LevelLightPrint(int paper, int print) {
    support::DrawnPage drawn(360, 288, 150);
    drawn.Prose({36, 36, 288, 164});
    // Drawn on white, then the page is darkened to the paper's grey.
    const auto drawnGrey = static_cast<uint8_t>(std::min(255, print * 255 / paper));
    drawn.Text(36, 262, "A caption set in a light grey under the text", {.sizePt = 12, .color = GrayColor(drawnGrey)});
    const BitmapPtr page = drawn.ToGray();
    uint32_t seed = 4242;
    TransformPixels(ViewOf(std::as_const(*page)), ViewOf(*page), [&](uint8_t level) {
        seed = seed * 1'103'515'245u + 12'345u;
        return static_cast<uint8_t>(std::clamp(level * paper / 255 + static_cast<int>((seed >> 16) % 7) - 3, 0, 255));
    });
    Levelled levelled(*page);
    if (!levelled.output) return {0, false};
    const BitmapPtr mono = WorkingMonoOf(*levelled.output);
    if (!mono) return {0, false};
    // Row 0 is the page's foot, so the caption lies in the rows under the paragraph.
    const CGMExtents caption = CGMExtents::FromSize(0, 30, 750, 80);
    const PixelView<const uint8_t> source = ViewOf(std::as_const(*page)).Crop(caption);
    const PixelView<const uint8_t> kept = ViewOf(std::as_const(*mono)).Crop(caption);
    int printed = 0;
    int inked = 0;
    for (int y = 0; y < source.Height(); ++y) {
        for (int x = 0; x < source.Width(); ++x) {
            if (source(x, y) >= paper - 18) continue;
            ++printed;
            inked += kept(x, y) == kMonoBlack;
        }
    }
    const PixelView<const uint8_t> margin = ViewOf(std::as_const(*mono)).Crop(CGMExtents::FromSize(20, 120, 700, 40));
    return {printed > 500 ? static_cast<double>(inked) / printed : 0, CountPixels(margin, kMonoBlack) == 0};
}

// What was clearly darker than its paper stays ink once the paper is levelled: captions an eighth under the paper, and
// grey lines of 185 on 216 and 195 on 228. Paper of 190, whose unlevelled mono is clean, keeps its caption too.
TEST(LevelPaper, KeepsLightPrintOnLightGreyPaperInk) {
    const struct {
        int paper;
        int print;
    } cases[] = {{216, 185}, {228, 195}, {236, 206}, {242, 212}, {205, 179}, {190, 165}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.print << " on " << c.paper);
        const LightPrint result = LevelLightPrint(c.paper, c.print);
        EXPECT_GT(result.inkShare, 0.75);
        EXPECT_TRUE(result.paperWhite);
    }
}

TEST(LevelPaper, LeavesWhitePaperSmallRastersAndPicturesAlone) {
    struct Case {
        const char* name;
        BitmapPtr page;
        PaperVerdict verdict;
    };
    support::DrawnPage photograph(360, 288, 100);
    photograph.Picture({0, 0, 360, 288});
    // Dark and smooth, it agrees with a surface as paper would.
    const BitmapPtr dark = photograph.ToGray();
    TransformPixels(ViewOf(std::as_const(*dark)), ViewOf(*dark), [](uint8_t level) { return level * 2 / 5; });
    // Grey paper, but at 2 dpi a pixel is more than a cell: the page would claim a sheet of 250 by 200 inches.
    const BitmapPtr understated = ShadedPage(100, [](double, double) { return 0.66; });
    understated->SetDpi(2);
    // Light words spaced out on a scanner's black, which is what agrees with a surface and holds no print.
    support::DrawnPage negative(360, 288, 150, GrayColor(30));
    for (double baseline = 30; baseline < 280; baseline += 36)
        negative.Text(20, baseline, "Light words spaced out on a dark ground", {.sizePt = 9, .color = kWhite});
    Case cases[] = {
        {"white paper", ShadedPage(100, [](double, double) { return 1.0; }), PaperVerdict::Light},
        {"a small grey raster", GrayBitmap(200, 200, 150, 100), PaperVerdict::TooSmall},
        {"a photograph", photograph.ToGray(), PaperVerdict::Picture},
        {"a dark photograph", CopyBitmap(L"Test", *dark), PaperVerdict::DarkGround},
        {"light words on a dark ground", negative.ToGray(), PaperVerdict::DarkGround},
        {"large white words on a noisy black ground", NoisyPoster(), PaperVerdict::DarkGround},
        {"a resolution stated far too low", CopyBitmap(L"Test", *understated), PaperVerdict::TooLarge},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Levelled levelled(*c.page);
        EXPECT_TRUE(levelled.succeeded);
        EXPECT_EQ(levelled.step.GetVerdict(), c.verdict);
        EXPECT_FALSE(levelled.output) << "the raster is best used as it is";
    }
}

TEST(LevelPaper, RefusesWhatIsNotGrey) {
    const BitmapPtr color = ColorBitmap(400, 400, kWhite, 100);
    EXPECT_FALSE(Succeeds(CGMLevelPaper(color.get())));
}

}  // namespace
