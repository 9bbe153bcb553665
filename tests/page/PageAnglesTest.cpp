/*
 * Checks how the rotation and skew of a page are found, taken out and reported. The first tests
 * run OrvandCGMAutoRotate and OrvandCGMDeskew directly on a page with its working mono; the later
 * ones send a whole scan through Initialized, which is enough to ask for the angles, or through
 * Processed, which yields the components too. A scan is drawn upright, tilted and then turned, so
 * the expected angles are known. Some tests pass in a FixedDetector, whose set answer competes
 * with the page's own vote.
 */
#include <gtest/gtest.h>

#include "PageRun.h"
#include "glyphs/CGMDarkForestAutoRotate.h"
#include "page/OrvandCGMAutoRotate.h"
#include "page/OrvandCGMDeskew.h"
#include "pixels/CGMDilateMono.h"
#include "shapes/CGMAutoRotate.h"
#include "support/TestRasters.h"

namespace {

using namespace support;

// Brings the signed angle into 0 to 359, so that -90 and 270 compare as equal: (-90 + 360) % 360
// is 270.
int Rotation(OrvandCGMImage& page) { return (static_cast<int>(page.GetWasAutoRotated()) + 360) % 360; }

// Takes the page by value, so the caller's drawing stays upright for the comparison afterwards.
// The tilt goes in before the turn.
CxImage Scanned(DrawnPage page, int turn, double tilt = 0) {
    if (tilt != 0) page.Tilt(tilt);
    page.Turn(turn);
    return page.ToImage(8);
}

class FixedDetector : public CDetectorOSDEngine {
public:
    explicit FixedDetector(const OSDResults& answer) : m_answer(answer) {}

    // Each call hands out a new object that the detector keeps no hold of, so it belongs to the
    // caller. The checks inside pin down what the page run passes in: a grey raster and the page
    // number 7.
    OSDResults* DetectOSD(CGMBitmap* grayPage, int pageNumber) override {
        EXPECT_TRUE(grayPage->IsGray());
        EXPECT_EQ(pageNumber, 7);
        return new OSDResults(m_answer);
    }

private:
    OSDResults m_answer;
};

// The turn that the glyph vote and the alignment of the shapes decide together, and whether the vote alone was split.
struct Chain {
    double angle;
    bool voteSplit;
    double alignmentAlone;
};

Chain TurnUpright(const CGMBitmap& mono) {
    // Both steps get a copy of their own, because a step may turn the mono in place and the second
    // must not see the work of the first.
    BitmapPtr working = CopyBitmap(L"Working", mono);
    BitmapPtr noMask;
    OrvandCGMAutoRotate rotate(working.get(), working, noMask, true);
    EXPECT_TRUE(Succeeds(rotate));
    BitmapPtr alone = CopyBitmap(L"Alone", mono);
    CGMAutoRotate alignment(alone.get());
    EXPECT_TRUE(Succeeds(alignment));
    return {rotate.GetAngle(), rotate.WasVoteSplit(), alignment.GetAngle()};
}

// A page that stays as it is is not copied: the steps make no output, and the caller keeps its page.
TEST(PageAngles, OnlyATurnedOrLevelledPageIsCopied) {
    DrawnPage upright(400, 300, 300);
    upright.Prose({20, 20, 360, 260});
    const BitmapPtr page = upright.ToGray();
    BitmapPtr mono = upright.ToMono();
    BitmapPtr noMask;
    OrvandCGMAutoRotate rotate(page.get(), mono, noMask, true);
    ASSERT_TRUE(Succeeds(rotate));
    EXPECT_EQ(rotate.GetAngle(), 0);
    EXPECT_EQ(rotate.GetOutput(), nullptr);
    OrvandCGMDeskew level(page.get(), mono, noMask, {.apply = true});
    ASSERT_TRUE(Succeeds(level));
    EXPECT_EQ(level.GetAngle(), 0);
    EXPECT_EQ(level.GetOutput(), nullptr);

    upright.Tilt(1.5);
    const BitmapPtr tilted = upright.ToGray();
    tilted->SetInverseComponent(true);
    for (const bool noPadding : {false, true}) {
        BitmapPtr tiltedMono = upright.ToMono();
        OrvandCGMDeskew deskew(tilted.get(), tiltedMono, noMask, {.apply = true, .noPadding = noPadding});
        ASSERT_TRUE(Succeeds(deskew));
        EXPECT_NE(deskew.GetAngle(), 0);
        ASSERT_NE(deskew.GetOutput(), nullptr);
        // With padding the tilted sheet gets 30 pixels more width to turn in, and the mono has to
        // grow with it, since both must keep covering the same area.
        const unsigned padding = noPadding ? 0 : 30;
        EXPECT_EQ(deskew.GetOutput()->GetWidth(), tilted->GetWidth() + padding);
        EXPECT_EQ(tiltedMono->GetWidth(), tilted->GetWidth() + padding);
        EXPECT_TRUE(deskew.GetOutput()->IsInverseComponent());
        // The pass in place is run without padding, so its result can be compared with the
        // unpadded copy alone.
        if (!noPadding) continue;

        // Turned where it lies, the caller's copy comes out as the copy that the step would have made.
        const BitmapPtr own = CopyBitmap(L"Own", *tilted);
        BitmapPtr ownMono = upright.ToMono();
        OrvandCGMDeskew inPlace(own.get(), ownMono, noMask, {.apply = true, .noPadding = true, .turnInput = true});
        ASSERT_TRUE(Succeeds(inPlace));
        EXPECT_EQ(inPlace.GetAngle(), deskew.GetAngle());
        EXPECT_EQ(inPlace.GetOutput(), nullptr);
        EXPECT_TRUE(SamePixels(*own, *deskew.GetOutput()));
        EXPECT_TRUE(SamePixels(*ownMono, *tiltedMono));
    }
}

TEST(PageAngles, ShapeAlignmentOnlyBreaksATieOfTheGlyphs) {
    // Specks that clump into a few thousand shapes: a handful of them read as letters, in every turn.
    for (const uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        const Chain clutter = TurnUpright(*support::MonoNoiseBitmap(1200, 1200, 20, seed, 200));
        EXPECT_TRUE(clutter.voteSplit);
        // The alignment by itself would turn this clutter. The angle stays 0 all the same, which
        // shows that a vote with so few letters gives it no say.
        EXPECT_NE(clutter.alignmentAlone, 0);
        EXPECT_EQ(clutter.angle, 0);
    }

    // As much prose upright as turned by a quarter: the alignment picks one of the two.
    DrawnPage half(400, 360, 300);
    half.Prose({20, 20, 360, 240});
    // The prose is 1667 by 1500 pixels, and 1500 by 1667 once turned, so the two copies fit side
    // by side with the second starting at 1700.
    BitmapPtr mixed = support::MonoBitmap(3300, 1700);
    const BitmapPtr prose = half.ToMono();
    CopyPixels(*prose, BoundsOf(*prose), *mixed, 0, 0);
    prose->FlipInPlace(90);
    CopyPixels(*prose, BoundsOf(*prose), *mixed, 1700, 0);
    for (const double turn : {0.0, 180.0}) {
        SCOPED_TRACE(turn);
        // The turns add up on the one bitmap: the first pass leaves it as drawn and the second
        // puts it upside down.
        mixed->FlipInPlace(turn);
        const Chain tie = TurnUpright(*mixed);
        EXPECT_TRUE(tie.voteSplit);
        EXPECT_EQ(tie.angle, tie.alignmentAlone);
        EXPECT_NE(tie.angle, 0);

        // Where a lighter copy of the page keeps no shape at all, the tie stays the alignment's to break, and the
        // text of the working mono is still worth deskewing.
        CGMDarkForestAutoRotate vote(mixed.get());
        vote.Process();
        const BitmapPtr faint = support::GrayBitmap(3300, 1700);
        BitmapPtr working = CopyBitmap(L"Working", *mixed);
        BitmapPtr noMask;
        OrvandCGMAutoRotate rotate(faint.get(), working, noMask, true);
        ASSERT_TRUE(Succeeds(rotate));
        EXPECT_TRUE(rotate.WasVoteSplit());
        EXPECT_EQ(rotate.GetAngle(), tie.angle);
        EXPECT_TRUE(vote.IsDeskewWanted());
        EXPECT_TRUE(rotate.IsDeskewWanted());
    }
}

// Where the working mono makes the letters of light print swell into each other, too few of them vote, and a vote on a
// lighter mono of the page decides. Without the page's grey there is no second vote.
TEST(PageAngles, LettersThatRunTogetherInTheWorkingMonoAreCountedAgainApart) {
    DrawnPage upright(400, 300, 100);
    upright.Prose({20, 20, 360, 260});
    // Pairs of the turn given to the page and the angle that undoes it: a turn of 90 needs -90,
    // one of 270 needs 90.
    const std::pair<int, double> turns[] = {{0, 0}, {90, -90}, {180, 180}, {270, 90}};
    for (const auto& [turn, angle] : turns) {
        SCOPED_TRACE(turn);
        DrawnPage page = upright;
        page.Turn(turn);
        const BitmapPtr gray = page.ToGray();
        // A threshold of 254 takes all but the lightest pixels as ink, and three dilations on top
        // close the gaps between letters.
        BitmapPtr swollen = page.ToMono(254);
        for (int i = 0; i < 3; ++i) swollen = ::Run(CGMDilateMono(swollen.get(), 3));

        CGMDarkForestAutoRotate alone(swollen.get());
        alone.Process();
        const bool decidedAlone = alone.GetResult() && alone.GetConfidence() > 0;
        // For the sideways pages the swollen mono may or may not decide alone, so nothing is
        // demanded of it there.
        if (turn % 180 == 0) {
            EXPECT_FALSE(decidedAlone);
        }

        BitmapPtr noMask;
        // The step may turn the mono it is given, and the swollen one is needed again below.
        BitmapPtr mono = CopyBitmap(L"Swollen", *swollen);
        OrvandCGMAutoRotate rotate(gray.get(), mono, noMask, true);
        ASSERT_TRUE(Succeeds(rotate));
        EXPECT_EQ(rotate.GetAngle(), angle);
        EXPECT_FALSE(rotate.WasVoteSplit());

        if (decidedAlone) continue;
        // The mono stands in for the page here, so there is no grey to make a lighter mono from
        // and the vote stays split.
        OrvandCGMAutoRotate withoutGray(swollen.get(), swollen, noMask, true);
        ASSERT_TRUE(Succeeds(withoutGray));
        EXPECT_TRUE(withoutGray.WasVoteSplit());
    }
}

TEST(PageAngles, BothRoadsTurnThePageUpright) {
    const DrawnPage upright = ProsePage();
    for (const DWORD flags : {OCR_FLAG_AUTOROTATE, kOcrRoad}) {
        for (const int turn : {0, 90, 180, 270}) {
            SCOPED_TRACE(testing::Message() << "flags " << flags << ", turn " << turn);
            const auto page = Processed(Scanned(upright, turn), {.flags = flags});
            EXPECT_EQ(Rotation(*page), turn);
            EXPECT_EQ(page->GetFinalHeight(), static_cast<uint64_t>(upright.Height()));
            EXPECT_GT(InkKept(*upright.ToColor(), *Recomposed(*page)), 0.95);
        }
    }
}

TEST(PageAngles, OcrRoadTurnsByHalfOnlyWhenAsked) {
    // The page lies upside down and is still reported with 0, for OCR_FLAG_CGM alone leaves a half
    // turn be. The quarter turn of the next line is taken out under the same flag.
    EXPECT_EQ(Rotation(*Processed(Scanned(ProsePage(), 180), {.flags = OCR_FLAG_CGM})), 0);
    EXPECT_EQ(Rotation(*Processed(Scanned(ProsePage(), 90), {.flags = OCR_FLAG_CGM})), 90);
}

TEST(PageAngles, OcrRoadTakesOutTheSkewThatTheAnglePassOnlyMeasures) {
    for (const double tilt : {-1.5, 2.0}) {
        SCOPED_TRACE(tilt);
        const CxImage image = Scanned(ProsePage(), 0, tilt);
        EXPECT_NEAR(Initialized(image)->GetWasDeskewed(), tilt, 0.15);

        const auto page = Processed(image, {.flags = kOcrRoad});
        EXPECT_NEAR(page->GetWasDeskewed(), tilt, 0.15);
        EXPECT_EQ(page->GetFinalWidth(), image.GetWidth() + 20) << "what is no whole sheet gets room to turn in";
        // The output is measured afresh like a new scan, which tells a skew that was taken out
        // from one that was merely reported.
        CxImage levelled;
        CGMBitmap::Convert2CxImage(*Recomposed(*page), &levelled);
        EXPECT_NEAR(Initialized(levelled)->GetWasDeskewed(), 0, 0.15);
    }
}

TEST(PageAngles, LatePassLeavesTheFinalPageAlone) {
    const CxImage image = Scanned(ProsePage(600), 90);
    const auto page = Processed(image, {.type = CXIMAGEPLUS_TYPE_MONO});
    EXPECT_EQ(Rotation(*page), 90);
    // The rotation is reported, yet the final size is still that of the sideways scan: here the
    // pixels are not turned.
    EXPECT_EQ(page->GetFinalWidth(), image.GetWidth());
    EXPECT_EQ(page->GetFinalHeight(), image.GetHeight());
    EXPECT_EQ(page->GetFinalDpi(), 600u);
}

TEST(PageAngles, EarlyPassIsNotForgottenByProcess) {
    for (const DWORD flags : {OCR_FLAG_AUTOROTATE, kOcrRoad}) {
        const auto page = Initialized(Scanned(ProsePage(), 270), {.flags = flags});
        EXPECT_EQ(Rotation(*page), 270);
        ASSERT_TRUE(page->Process(nullptr));
        EXPECT_EQ(Rotation(*page), 270);
        // The drawing is wider than high, and once the turn of 270 is undone the final page has to
        // be so again.
        EXPECT_GT(page->GetFinalWidth(), page->GetFinalHeight());
    }
}

TEST(PageAngles, ConfidentDetectorGoesBeforeTheOwnVote) {
    // The page is upright, so its own vote gives 0 and any other result must come from the
    // detector. An angle of 178 is taken as 180, and one of 270 is reported as 90. The last two
    // rows hold answers that are passed over, one for its script and one because its orientation
    // is not reliable.
    const struct {
        int angle;
        int script;
        bool reliable;
        DWORD flags;
        int rotation;
    } cases[] = {
        {178, kScriptKorean, true, kOcrRoad, 180},  {178, kScriptKorean, true, OCR_FLAG_CGM, 0},
        {270, kScriptArabic, true, kOcrRoad, 90},   {180, 0x80, true, kOcrRoad, 0},
        {180, kScriptJapanese, false, kOcrRoad, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        FixedDetector detector({.angle = c.angle,
                                .orientationConfidence = 0.5,
                                .orientationReliable = c.reliable,
                                .script = c.script,
                                .scriptConfidence = 0.5,
                                .valid = true});
        EXPECT_EQ(Rotation(*Processed(ProsePage().ToImage(24), {.flags = c.flags, .detector = &detector})), c.rotation);
    }
}

// Old books come on paper so grey that every fixed threshold reads it as ink.
TEST(PageAngles, TextOnGreyPaperIsTurnedAndStraightenedAndRead) {
    DrawnPage grey(360, 288, 150, GrayColor(150));
    grey.Prose({36, 36, 288, 216});
    for (const int turn : {0, 90, 180, 270}) {
        SCOPED_TRACE(turn);
        const CxImage image = Scanned(grey, turn, 1.0);
        const auto angles = Initialized(image, {.flags = OCR_FLAG_AUTOROTATE});
        EXPECT_EQ(Rotation(*angles), turn);
        EXPECT_NEAR(angles->GetWasDeskewed(), 1.0, 0.15);

        const auto page = Processed(image, {.flags = kOcrRoad});
        EXPECT_EQ(Rotation(*page), turn);
        EXPECT_EQ(Kinds(*page).find('I'), std::string::npos) << Kinds(*page);
        EXPECT_NE(Kinds(*page).find('T'), std::string::npos);
    }
}

TEST(PageAngles, PageWithoutComponentsLiesAsItIsReported) {
    FixedDetector detector({90, 0.5, true, kScriptGreek, 0.5, true});
    const auto page = Processed(DrawnPage(360, 288, 100).ToImage(8), {.flags = kOcrRoad, .detector = &detector});
    ASSERT_EQ(Kinds(*page), "I");
    EXPECT_EQ(Rotation(*page), 270);
    // The blank sheet is 500 by 400 pixels. The detector's quarter turn makes its height the
    // width, and the single picture has to lie the same way as the reported size.
    EXPECT_EQ(page->GetFinalWidth(), 400u);
    EXPECT_EQ(page->GetCGMComponent(0)->GetWidth(), 400u);
}

// Whether the angles are asked for before Process or not, the rotation is counted once, and the components lie as it
// says: upright text on a page of the final size, or the whole page turned by it.
TEST(PageAngles, RotationIsCountedOnceAndMatchesTheComponentsInEitherOrder) {
    FixedDetector detector({90, 0.5, true, kScriptGreek, 0.5, true});
    const DrawnPage prose = ProsePage();
    const DrawnPage blank(360, 288, 100);
    const struct {
        const DrawnPage& upright;
        int turn;
        CDetectorOSDEngine* detector;
        int rotation;
    } cases[] = {{prose, 90, nullptr, 90}, {prose, 180, nullptr, 180}, {blank, 0, &detector, 270}};
    for (const auto& c : cases) {
        for (const bool anglesFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << "case " << &c - cases << (anglesFirst ? ", angles first" : ""));
            const auto page = Initialized(Scanned(c.upright, c.turn), {.flags = kOcrRoad});
            // Called for its effect alone: the angles are asked for before Process runs.
            if (anglesFirst) page->GetWasAutoRotated();
            ASSERT_TRUE(page->Process(c.detector));
            for (size_t i = 0; i < page->Count(); ++i) page->GetCGMComponent(i)->Pin();
            EXPECT_EQ(Rotation(*page), c.rotation);
            EXPECT_EQ(Rotation(*page), c.rotation) << "asked again";

            // True if the final page lies across the drawing. Prose scanned at 90 and turned back
            // does not. The blank sheet, scanned at 0 and then turned by 270, does, and its 500 by
            // 400 pixels become 400 by 500.
            const bool sideways = c.rotation % 180 != 0 && c.turn % 180 == 0;
            const CGMExtents upright = CGMExtents::FromSize(0, 0, c.upright.Width(), c.upright.Height());
            const CGMExtents final = CGMExtents::FromSize(0, 0, static_cast<int32_t>(page->GetFinalWidth()),
                                                          static_cast<int32_t>(page->GetFinalHeight()));
            EXPECT_EQ(final.Width(), sideways ? upright.Height() : upright.Width());
            for (size_t i = 0; i < page->Count(); ++i)
                EXPECT_TRUE(final.Contains(PlacementOf(*page->GetCGMComponent(i))));
            if (c.detector) {
                EXPECT_EQ(Kinds(*page), "I");
                EXPECT_EQ(PlacementOf(*page->GetCGMComponent(0)), final);
            } else {
                EXPECT_GT(InkKept(*c.upright.ToColor(), *Recomposed(*page)), 0.95);
            }
        }
    }
}

}  // namespace
