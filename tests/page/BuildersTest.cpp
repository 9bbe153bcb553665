// Every builder, reached as a host reaches it. Each page has a paragraph at its head, which keeps it upright and gives
// the text detector something to read, and below it the one thing under test.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/PixelView.h"
#include "core/Units.h"
#include "page/OrvandCGMImage.h"
#include "pictrix/CxImage.h"
#include "support/DrawnPage.h"

namespace {

using support::Box;
using support::DrawnPage;
using support::Font;
using support::PictureTones;

constexpr double kPageSidePt = 432;
// The paragraph ends at 100 points, so a component that reaches below 110 holds more than the
// paragraph.
constexpr double kSpecimenTopPt = 110;
constexpr tagRGBQUAD kBlue = Rgb(0, 0, 160);

DrawnPage SpecimenPage(unsigned dpi = 300) {
    DrawnPage drawn(kPageSidePt, kPageSidePt, dpi);
    drawn.Prose({36, 30, 360, 70});
    return drawn;
}

// Components measure upwards from the foot of the page, drawn boxes downwards from its head. At
// 300 dpi a component at 1100 with a height of 200 pixels has its top at 432 - 1300 * 0.24 = 120
// points. Using the component's own resolution keeps this right for a picture that was halved.
Box BoxOf(const CGMBitmap& component) {
    const auto points = [&](double pixels) { return PixelsToPoints(pixels, component.GetXDpi()); };
    return {points(component.GetDx()), kPageSidePt - points(component.GetDy() + component.GetHeight()),
            points(component.GetWidth()), points(component.GetHeight())};
}

testing::AssertionResult LiesAt(const CGMBitmap& component, const Box& box, double tolerancePt) {
    const Box at = BoxOf(component);
    // The error is the largest shift of any of the four edges, so a wrong size is noticed as well
    // as a wrong place.
    const double error =
        std::max({std::abs(at.x - box.x), std::abs(at.y - box.y), std::abs(at.x + at.width - box.x - box.width),
                  std::abs(at.y + at.height - box.y - box.height)});
    if (error <= tolerancePt) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "lies at " << at.x << ", " << at.y << ", " << at.width << " x " << at.height;
}

bool HasColor(const CGMBitmap& graphic, tagRGBQUAD color) {
    // The first palette entry holds the colour of a graphic. The limit equals a difference of 48
    // in each of three channels, which leaves room for colours averaged from a scan.
    return SquaredDistance(graphic.GetPalette()[0], color) < 3 * 48 * 48;
}

// The components that reach below the paragraph, by kind.
class Specimen {
public:
    // Runs the whole conversion, then sorts the components into the lists. The checks are EXPECT
    // because ASSERT can't be used in a constructor; a failed conversion therefore shows up again
    // as missing components. The drawn page is needed only during this call, so a temporary will
    // do.
    explicit Specimen(const DrawnPage& drawn, int bitsPerPixel = 8,
                      ENUM_CXIMAGEPLUS_TYPES type = CXIMAGEPLUS_TYPE_COLORORBETTER, DWORD flags = OCR_FLAG_CGM) {
        CxImage image = drawn.ToImage(bitsPerPixel);
        EXPECT_TRUE(m_page.Initialize(image, type, flags, CXIMAGEPLUS_ORDER_IVT, 1, L""));
        EXPECT_TRUE(m_page.Process(nullptr));
        for (uint64_t i = 0; i < m_page.Count(); ++i) {
            const CGMBitmap* component = m_page.GetCGMComponent(i);
            const Box box = BoxOf(*component);
            // The lower edge decides. Text that was merged with the paragraph is therefore listed
            // too, which is why tests ask for the ink within a box rather than for the number of
            // texts.
            if (box.y + box.height > kSpecimenTopPt) ListFor(*component).push_back(component);
        }
    }

    // The dark pixels of the text components, or of the pictures, within a box of the page.
    int64_t TextInkIn(const Box& box) const { return InkIn(texts, box); }
    int64_t PictureInkIn(const Box& box) const { return InkIn(pictures, box); }

    using List = std::vector<const CGMBitmap*>;
    List texts;
    List pictures;
    List strokes;
    List rectangles;

private:
    // Counts in the pixels of each component, so the same mark gives a quarter of the ink in a
    // picture of half the resolution. Overlapping components each add their own ink.
    static int64_t InkIn(const List& components, const Box& box) {
        int64_t ink = 0;
        for (const CGMBitmap* component : components) {
            const BYTEArrayAutoPin pin = component->GetDataArrayEx();
            const auto pixels = [&](double points) { return Round(PointsToPixels(points, component->GetXDpi())); };
            const CGMExtents place = PlacementOf(*component);
            // The box is turned over to the upward rows of the components and then clipped to the
            // component, since GetPixelColor is asked relative to its corner.
            const CGMExtents area = CGMExtents::FromSize(pixels(box.x), pixels(kPageSidePt - box.y - box.height),
                                                         pixels(box.width), pixels(box.height))
                                        .Intersection(place);
            for (int y = area.top; y <= area.bottom; ++y) {
                for (int x = area.left; x <= area.right; ++x)
                    ink += Luma(component->GetPixelColor(x - place.left, y - place.top)) < 128;
            }
        }
        return ink;
    }

    // The order of the questions matters: text comes first whatever else it is, and a picture is
    // what answers to none of them.
    List& ListFor(const CGMBitmap& component) {
        if (component.GetMustOCR()) return texts;
        if (component.IsVectorComponent()) return strokes;
        return component.IsRectangleComponent() ? rectangles : pictures;
    }

    // The lists hold plain pointers to components of this page, so they are good only as long as
    // the Specimen lives.
    OrvandCGMImage m_page;
};

TEST(TextBuilder, AnUnderlineBecomesAStrokeInItsColour) {
    DrawnPage drawn = SpecimenPage();
    const double width = drawn.Text(72, 150, "the total amount owed on this account");
    // 0.96 points are 4 pixels at 300 dpi.
    const Box underline{72, 153, width, 0.96};
    drawn.Fill(underline, kBlue);

    const Specimen specimen(drawn, 24);
    ASSERT_EQ(specimen.strokes.size(), 1u);
    EXPECT_TRUE(specimen.strokes[0]->IsUnderlineComponent());
    EXPECT_TRUE(LiesAt(*specimen.strokes[0], underline, 1.5));
    EXPECT_TRUE(HasColor(*specimen.strokes[0], kBlue));
    // The rule must leave the text as well as become a stroke, or it would be drawn twice.
    EXPECT_EQ(specimen.TextInkIn(underline), 0);
    EXPECT_GT(specimen.TextInkIn({72, 140, width, 10}), 5000);

    // Searchable text wants no graphics, but the rule still has to be taken out of the text.
    const Specimen searchable(drawn, 24, CXIMAGEPLUS_TYPE_COLORORBETTER, OCR_FLAG_SEARCHABLE_TEXT);
    EXPECT_TRUE(searchable.strokes.empty());
    EXPECT_EQ(searchable.TextInkIn(underline), 0);
}

TEST(TextBuilder, ABoxAmongWordsBecomesFourStrokes) {
    constexpr Box kBox{72, 140, 12, 12};
    DrawnPage drawn = SpecimenPage();
    drawn.Frame(kBox, 0.96);
    drawn.Text(88, 150, "Send me the annual statement");

    const Specimen specimen(drawn);
    EXPECT_EQ(specimen.strokes.size(), 4u);
    // The sides are gone from the text, while the words beside the box, checked next, keep their
    // ink.
    EXPECT_EQ(specimen.TextInkIn(kBox), 0);
    EXPECT_GT(specimen.TextInkIn({88, 140, 170, 12}), 4000);
}

TEST(TextBuilder, ADarkBandIsInverseText) {
    constexpr Box kBand{72, 140, 220, 26};
    DrawnPage drawn = SpecimenPage();
    drawn.Fill(kBand, kBlue);
    drawn.Text(80, 158, "Results of the third quarter", {.sizePt = 13, .font = Font::SansBold, .color = kWhite});

    // At one bit the blue band turns black, so the rule must work without any help from colour.
    for (const int bitsPerPixel : {1, 24}) {
        const Specimen specimen(drawn, bitsPerPixel);
        EXPECT_TRUE(specimen.pictures.empty());
        ASSERT_EQ(specimen.texts.size(), 1u);
        EXPECT_TRUE(specimen.texts[0]->IsInverseComponent());
        EXPECT_TRUE(LiesAt(*specimen.texts[0], kBand, 4));
    }
}

TEST(TextBuilder, AllTextOfADarkPageIsInverse) {
    // SpecimenPage won't do here, as it sets its paragraph on white paper. The prose starts at 120
    // points so that it counts as part of the specimen.
    DrawnPage drawn(kPageSidePt, kPageSidePt, 300, kBlack);
    drawn.Prose({36, 120, 360, 70}, {.color = kWhite});

    const Specimen specimen(drawn);
    EXPECT_TRUE(specimen.pictures.empty());
    ASSERT_FALSE(specimen.texts.empty());
    for (const CGMBitmap* text : specimen.texts) EXPECT_TRUE(text->IsInverseComponent());
}

TEST(TextBuilder, TypeOnATintIsTextOverARectangle) {
    // The tint is a mesh of two light greys, of which only the darker is ink for the working mono.
    constexpr Box kTint{72, 144, 288, 72};
    constexpr double kPitchPt = 1.92;
    DrawnPage drawn = SpecimenPage();
    drawn.Fill(kTint, GrayColor(200));
    // Stopping one point early keeps the last square, 1.44 points wide, inside the tint: the last
    // column starts at 286.56 and ends at 288.
    for (double y = 0.48; y < kTint.height - 1; y += kPitchPt) {
        for (double x = 0.48; x < kTint.width - 1; x += kPitchPt)
            drawn.Fill({kTint.x + x, kTint.y + y, 1.44, 1.44}, GrayColor(228));
    }
    drawn.Prose({80, 150, 272, 62});

    const Specimen specimen(drawn);
    EXPECT_TRUE(specimen.pictures.empty());
    ASSERT_EQ(specimen.rectangles.size(), 1u);
    EXPECT_TRUE(LiesAt(*specimen.rectangles[0], kTint, 4));
    // The rectangle takes the mean of the mesh. The squares cover 36 of 64 pixels, so it is about
    // 228 * 36 / 64 + 200 * 28 / 64 = 216.
    EXPECT_NEAR(specimen.rectangles[0]->GetPalette()[0].green, 217, 6);
    EXPECT_GT(specimen.TextInkIn(kTint), 20'000);
}

TEST(ImageBuilder, APhotographAsksForDct) {
    constexpr Box kPhoto{72, 140, 200, 150};
    DrawnPage drawn = SpecimenPage();
    drawn.Picture(kPhoto);

    const Specimen specimen(drawn, 24);
    ASSERT_EQ(specimen.pictures.size(), 1u);
    const CGMBitmap& photo = *specimen.pictures[0];
    EXPECT_TRUE(LiesAt(photo, kPhoto, 1));
    // Four bytes a pixel, so the photograph keeps its full colour instead of getting a palette.
    EXPECT_EQ(photo.GetBpp(), 4);
    EXPECT_TRUE(photo.UseDCTCompression());
    EXPECT_EQ(photo.GetDCTQuality(), 80);
    EXPECT_TRUE(specimen.texts.empty());
}

TEST(ImageBuilder, ASmallFlatPictureGetsAPalette) {
    constexpr Box kFlag{72, 140, 54, 48};
    DrawnPage drawn = SpecimenPage();
    drawn.Fill(kFlag, Rgb(200, 0, 0));
    // The blue stripe covers the middle third, which leaves two flat colours in three stripes.
    drawn.Fill({90, 140, 18, 48}, kBlue);

    const Specimen specimen(drawn, 24);
    ASSERT_EQ(specimen.pictures.size(), 1u);
    const CGMBitmap& flag = *specimen.pictures[0];
    EXPECT_TRUE(LiesAt(flag, kFlag, 0.5));
    EXPECT_TRUE(flag.IsIndexed());
    EXPECT_FALSE(flag.UseDCTCompression());
    // A picture that doesn't use DCT reports 100, where the photograph reports 80.
    EXPECT_EQ(flag.GetDCTQuality(), 100);
}

TEST(ImageBuilder, TheColourClassLimitsTheLevelsAndALargePictureIsHalved) {
    constexpr Box kPhoto{72, 140, 200, 150};
    DrawnPage drawn = SpecimenPage();
    drawn.Picture(kPhoto);

    // A mono class leaves 2 levels and fake mono 4, both at full resolution. Grey keeps its
    // levels, reported as 0 palette colours, and is halved to 150 dpi instead.
    const struct {
        ENUM_CXIMAGEPLUS_TYPES type;
        unsigned paletteColors;
        unsigned dpi;
    } cases[] = {
        {CXIMAGEPLUS_TYPE_GRAYORBETTER, 0, 150},
        {CXIMAGEPLUS_TYPE_FAKEMONO, 4, 300},
        {CXIMAGEPLUS_TYPE_MONO, 2, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const Specimen specimen(drawn, 24, c.type);
        ASSERT_EQ(specimen.pictures.size(), 1u);
        // The cast is to a reference, so a component of another class throws and fails the test.
        const auto& photo = dynamic_cast<const CGMOCRBitmap&>(*specimen.pictures[0]);
        EXPECT_EQ(photo.GetBpp(), 1);
        EXPECT_EQ(photo.GetPaletteColors(), c.paletteColors);
        EXPECT_EQ(photo.GetXDpi(), c.dpi);
        // The scale is the factor by which the page is finer than the picture: 300 / 150 gives 2.
        EXPECT_EQ(photo.GetScale(), 300 / c.dpi);
        EXPECT_FALSE(photo.UseDCTCompression());
    }
}

// A picture with two lines of text on a white label inside it.
constexpr Box kLabelledPhoto{40, 130, 350, 270};
// The boxes enclose the two baselines at 250 and 266 without touching each other, so each line is
// shown to be found by itself.
constexpr Box kLabelLines[] = {{110, 240, 200, 13}, {110, 256, 200, 13}};

DrawnPage LabelledPhotoPage(unsigned dpi, tagRGBQUAD paper = kWhite) {
    DrawnPage drawn(kPageSidePt, kPageSidePt, dpi, paper);
    drawn.Prose({36, 30, 360, 70});
    drawn.Picture(kLabelledPhoto);
    // The label takes the colour of the paper, so on grey paper it is no lighter than its
    // surroundings.
    drawn.Fill({100, 230, 100, 50}, paper);
    drawn.Text(110, 250, "The harbour", {.font = Font::Sans});
    drawn.Text(110, 266, "before noon", {.font = Font::Sans});
    return drawn;
}

// On grey paper the label is as light as the paper, which is light enough.
TEST(ImageBuilder, LinesOfTextAreLiftedOffAPicture) {
    const struct {
        unsigned dpi;
        tagRGBQUAD paper;
    } cases[] = {{300, kWhite}, {400, kWhite}, {300, Rgb(196, 196, 196)}};
    for (const auto& [dpi, paper] : cases) {
        SCOPED_TRACE(testing::Message() << dpi << " dpi, paper " << int{paper.green});
        const Specimen specimen(LabelledPhotoPage(dpi, paper), 24);
        ASSERT_EQ(specimen.pictures.size(), 1u);
        for (const Box& line : kLabelLines) EXPECT_GT(specimen.TextInkIn(line), 1500);

        const CGMBitmap& photo = *specimen.pictures[0];
        // The picture may have a lower resolution than the page, so its own is used.
        const auto pixels = [&](double points) { return Round(PointsToPixels(points, photo.GetXDpi())); };
        // The area lies 4 points inside the label on every side, which keeps the dark tones around
        // the label out of the search.
        const CGMExtents label = CGMExtents::FromSize(
            pixels(104) - photo.GetDx(), pixels(kPageSidePt - 276) - photo.GetDy(), pixels(92), pixels(42));
        // Lifting the text must also clear it from the picture: no dark pixel may be left where
        // the letters stood.
        EXPECT_FALSE(BoundingBox(ColorViewOf(photo).Crop(label), [](tagRGBQUAD c) { return Luma(c) < 128; }).valid);
    }
}

// Nothing of it is as dark as print, or only a speck.
TEST(ImageBuilder, APalePictureIsKeptWhole) {
    constexpr Box kPale{40, 130, 350, 270};
    for (const bool speck : {false, true}) {
        SCOPED_TRACE(speck ? "a dark speck" : "no dark speck");
        DrawnPage drawn = SpecimenPage();
        drawn.Picture(kPale, 1, {.middle = 200, .swing = 30});
        // The speck, at 90, is far darker than tones that swing by 30 about 200. It must neither
        // be cut out by itself nor shrink the picture to its own size.
        if (speck) drawn.Fill({200, 250, 4, 4}, Rgb(90, 90, 90));
        const Specimen specimen(drawn, 8);
        ASSERT_EQ(specimen.pictures.size(), 1u);
        EXPECT_TRUE(LiesAt(*specimen.pictures[0], kPale, 2));
    }
}

// In colour, a picture this light leaves no ink in the mono that blocks are cut from. It is filed whole and once: at
// low resolutions, where the cells of the colour mask are large, with a darker part that is cut as a block of its own,
// under a title that becomes text, and round a second pale picture set into a bay of it.
TEST(ImageBuilder, APaleColourPictureIsKeptWhole) {
    constexpr Box kPale{40, 130, 350, 270};
    constexpr Box kTitle{70, 180, 300, 26};
    constexpr PictureTones kPaleTones{.middle = 205, .swing = 28};
    enum class Beside { Nothing, DarkerPart, Title, SecondPicture };
    const struct {
        const char* name;
        unsigned dpi;
        Beside beside;
    } cases[] = {
        {"pale all over", 300, Beside::Nothing}, {"at 100 dpi", 100, Beside::Nothing},
        {"at 75 dpi", 75, Beside::Nothing},      {"with a darker part", 300, Beside::DarkerPart},
        {"under a title", 300, Beside::Title},   {"round a second one", 300, Beside::SecondPicture},
    };
    for (const auto& [name, dpi, beside] : cases) {
        SCOPED_TRACE(name);
        DrawnPage drawn = SpecimenPage(dpi);
        if (beside == Beside::SecondPicture) {
            // The first two pieces form an angle, and the third stands in its bay, 50 points from
            // the upright part and 40 below the upper one. Together they reach exactly the edges
            // of kPale, so one picture must cover them all.
            drawn.Picture({40, 130, 350, 110}, 1, kPaleTones);
            drawn.Picture({40, 240, 120, 160}, 3, kPaleTones);
            drawn.Picture({210, 280, 180, 120}, 5, kPaleTones);
        } else {
            drawn.Picture(kPale, 1, kPaleTones);
        }
        // This part fills the lower right corner, with its edges on those of kPale, so the
        // expected box stays the same.
        if (beside == Beside::DarkerPart) drawn.Picture({250, 250, 140, 150}, 2);
        if (beside == Beside::Title)
            drawn.Text(70, 200, "A title over the picture", {.sizePt = 20, .font = Font::SansBold});
        const Specimen specimen(drawn, 24);
        ASSERT_EQ(specimen.pictures.size(), 1u);
        EXPECT_TRUE(LiesAt(*specimen.pictures[0], kPale, 1));
        if (beside == Beside::Title) {
            EXPECT_GT(specimen.TextInkIn(kTitle), 20'000);
            // The title must be in the text alone; ink here would mean that it is also left in the
            // picture.
            EXPECT_EQ(specimen.PictureInkIn(kTitle), 0);
        } else {
            EXPECT_EQ(specimen.TextInkIn(kPale), 0);
        }
    }
}

TEST(ImageBuilder, SearchableTextDropsAPictureButKeepsItsLines) {
    const Specimen specimen(LabelledPhotoPage(300), 24, CXIMAGEPLUS_TYPE_COLORORBETTER, OCR_FLAG_SEARCHABLE_TEXT);
    EXPECT_TRUE(specimen.pictures.empty());
    // This strip ends at 225 points, above the label, so it holds nothing but picture, and none of
    // it may turn into text.
    EXPECT_EQ(specimen.TextInkIn({40, 130, 350, 95}), 0);
    for (const Box& line : kLabelLines) EXPECT_GT(specimen.TextInkIn(line), 1500);
}

TEST(ImageBuilder, ALongBarBecomesAGraphicAndAShortOneStaysAPicture) {
    // The long bar is 4.8 points thick and 75 times as long. The short one is 12 points thick, too
    // much for a line, though it is drawn in the same colour.
    constexpr Box kLongBar{36, 144, 360, 4.8};
    constexpr Box kShortBar{72, 240, 144, 12};
    DrawnPage drawn = SpecimenPage();
    drawn.Fill(kLongBar, kBlue);
    drawn.Fill(kShortBar, kBlue);

    for (const int bitsPerPixel : {8, 24}) {
        SCOPED_TRACE(bitsPerPixel);
        const Specimen specimen(drawn, bitsPerPixel);
        ASSERT_EQ(specimen.strokes.size(), 1u);
        EXPECT_TRUE(LiesAt(*specimen.strokes[0], kLongBar, 0.5));
        // An 8-bit page has lost the blue, so the stroke can only show the grey of the same luma.
        EXPECT_TRUE(HasColor(*specimen.strokes[0], bitsPerPixel == 8 ? GrayColor(Luma(kBlue)) : kBlue));
        ASSERT_EQ(specimen.pictures.size(), 1u);
        EXPECT_TRUE(LiesAt(*specimen.pictures[0], kShortBar, 0.5));
    }
}

TEST(GradientBuilder, AScreenOfDotsBecomesOneGreyOnlyWhereThePageHasNoColour) {
    // Dots of 4 by 4 pixels, 6 apart: 44 % ink.
    constexpr Box kScreen{72, 144, 144, 96};
    DrawnPage drawn = SpecimenPage();
    // 67 rows of 1.44 points, the last dot 0.96 high, end exactly at the 96 points of kScreen.
    for (int row = 0; row < 67; ++row) {
        for (int column = 0; column < 100; ++column) drawn.Fill({72 + column * 1.44, 144 + row * 1.44, 0.96, 0.96});
    }

    // A true-colour scan may hold colour anywhere, so its screens are left to the other rules, which drop this one.
    for (const int bitsPerPixel : {1, 8, 24}) {
        SCOPED_TRACE(bitsPerPixel);
        const Specimen specimen(drawn, bitsPerPixel);
        EXPECT_TRUE(specimen.pictures.empty());
        EXPECT_TRUE(specimen.texts.empty());
        if (bitsPerPixel == 24) {
            EXPECT_TRUE(specimen.rectangles.empty());
            continue;
        }
        ASSERT_EQ(specimen.rectangles.size(), 1u);
        EXPECT_TRUE(LiesAt(*specimen.rectangles[0], kScreen, 4));
        // With 16 of every 36 pixels black, the mean is 255 * 20 / 36, about 142.
        EXPECT_NEAR(specimen.rectangles[0]->GetPalette()[0].green, 142, 5);
    }
}

TEST(CheckBoxBuilder, ALoneSquareBecomesFourStrokesAndLeavesThePage) {
    constexpr Box kBox{144, 144, 14.4, 14.4};
    for (const unsigned dpi : {300u, 400u}) {
        SCOPED_TRACE(dpi);
        DrawnPage drawn = SpecimenPage(dpi);
        drawn.Frame(kBox, 1.08, kBlue);
        // Merged with the paragraph, this takes in the place of the box.
        drawn.Prose({36, 220, 360, 30});

        const Specimen specimen(drawn, 24);
        // One stroke for each side. The first is the bottom, from 157.3 to 158.4 points, and the
        // last is the right side.
        ASSERT_EQ(specimen.strokes.size(), 4u);
        EXPECT_TRUE(LiesAt(*specimen.strokes[0], {144, 157.3, 14.4, 1.1}, 1));
        EXPECT_TRUE(LiesAt(*specimen.strokes[3], {157.3, 144, 1.1, 14.4}, 1));
        EXPECT_TRUE(HasColor(*specimen.strokes[0], kBlue));
        // The area reaches about 2 points beyond the box, so remains of its edges in the merged
        // text would be found too.
        EXPECT_EQ(specimen.TextInkIn({142, 142, 19, 19}), 0);
    }
}

constexpr Box kTable{60, 140, 300, 120};

DrawnPage TablePage() {
    DrawnPage drawn = SpecimenPage();
    drawn.Table(kTable, 3, 2, 0.96);
    // Rows are 40 points high and columns 150 wide, so each text starts 10 points inside its cell
    // and stands clear of the rules.
    for (int row = 0; row < 3; ++row) {
        drawn.Text(70, 165 + 40 * row, "Number of shares");
        drawn.Text(220, 165 + 40 * row, "about three hundred");
    }
    return drawn;
}

TEST(BorderBuilder, ATableBecomesGridLinesAroundText) {
    const Specimen specimen(TablePage());
    EXPECT_TRUE(specimen.pictures.empty());
    // Three rows and two columns need four rules across and three upright; the left border comes
    // first.
    ASSERT_EQ(specimen.strokes.size(), 7u);
    EXPECT_TRUE(LiesAt(*specimen.strokes[0], {60, 140, 1, 120}, 1.5));
    // This strip lies between the words of two rows and contains the rule at 180 points, so ink
    // here could only come from the grid.
    EXPECT_EQ(specimen.TextInkIn({60, 175, 300, 10}), 0);
    EXPECT_GT(specimen.TextInkIn(kTable), 15'000);
}

TEST(BorderBuilder, SearchableTextKeepsOnlyTheCells) {
    const Specimen specimen(TablePage(), 8, CXIMAGEPLUS_TYPE_COLORORBETTER, OCR_FLAG_SEARCHABLE_TEXT);
    EXPECT_TRUE(specimen.strokes.empty());
    EXPECT_EQ(specimen.TextInkIn({60, 175, 300, 10}), 0);
    EXPECT_GT(specimen.TextInkIn(kTable), 15'000);
}

TEST(BorderBuilder, RulesThatCloseNoFrameBecomeStrokes) {
    constexpr Box kUpright{210, 130, 0.96, 220};
    constexpr Box kAcross{50, 170, 320, 0.96};
    DrawnPage drawn = SpecimenPage();
    drawn.Fill(kUpright);
    drawn.Fill(kAcross);
    // The columns of prose end at 202 and begin at 218 points, which leaves the upright rule at
    // 210 alone in the gap between them.
    for (const double x : {54.0, 218.0}) drawn.Prose({x, 178, 148, 165});

    const Specimen specimen(drawn);
    EXPECT_TRUE(specimen.pictures.empty());
    ASSERT_EQ(specimen.strokes.size(), 2u);
    EXPECT_TRUE(LiesAt(*specimen.strokes[0], kUpright, 1.5));
    EXPECT_TRUE(LiesAt(*specimen.strokes[1], kAcross, 1.5));
    // A text component may span both columns and so take in the place of the rule; its ink must be
    // gone from there.
    EXPECT_EQ(specimen.TextInkIn(kUpright), 0);
}

TEST(BlockClassification, ASpeckIsErasedFromTheTextAroundIt) {
    DrawnPage drawn = SpecimenPage();
    drawn.Fill({200, 160, 1.2, 1.2});
    // The second paragraph makes the text reach past the speck, which then lies inside the merged
    // component and has to be erased from it.
    drawn.Prose({36, 220, 360, 30});

    const Specimen specimen(drawn);
    ASSERT_EQ(specimen.texts.size(), 1u);
    // The wide tolerance only asks that one text spans both paragraphs, from 30 to 250 points.
    EXPECT_TRUE(LiesAt(*specimen.texts[0], {36, 30, 360, 220}, 20));
    EXPECT_EQ(specimen.TextInkIn({190, 150, 20, 20}), 0);
    EXPECT_TRUE(specimen.pictures.empty());
}

}  // namespace
