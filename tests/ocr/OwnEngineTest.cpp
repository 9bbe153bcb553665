/*
 * Runs the built-in engine on drawn pages and on a sample file, and looks for known words in what
 * it reads. The fixture opens the shared session for "en" before each test and closes it
 * afterwards. One Read sends a single bitmap straight to RecognizeImage; the other takes an
 * envelope through DoCGMOnly and DoOCROnly, with the page swapped out in between. Both collect
 * words through TextOf, so a failed recognition shows up as missing text. Other tests check
 * positions, angles, language codes and running out of memory.
 */
#include <gmock/gmock.h>

#include "IdleEngine.h"
#include "platform/Text.h"
#include "support/DrawnPage.h"
#include "support/FailingAllocation.h"

using namespace OrvandOCR;
using namespace support;
using testing::HasSubstr;

namespace {

constexpr auto kColor = CXIMAGEPLUS_TYPE_COLORORBETTER;
constexpr char kPhrase[] = "Seven ships left the harbour";

// Each word is followed by a blank.
std::string TextOf(const IOCRResults* results) {
    std::string text;
    // Null results give an empty string, and a region of another kind fails the cast and is passed
    // over by the inner loop.
    for (unsigned r = 0; results && r < results->GetRegionCount(); ++r) {
        const auto* region = dynamic_cast<IOCRResultsTextRegion*>(results->GetOCRRegion(r));
        for (unsigned l = 0; region && l < region->GetLineCount(); ++l)
            for (unsigned w = 0; w < region->GetLine(l)->GetWordCount(); ++w)
                text += orvand::pal::ToUtf8(region->GetLine(l)->GetWord(w)->GetCharString()) + ' ';
    }
    return text;
}

// One line near the top of a strip, at 4 pixels to the point.
DrawnPage Strip(tagRGBQUAD ink = kBlack, tagRGBQUAD paper = kWhite) {
    DrawnPage page(200, 60, 288, paper);
    // 288 dots per inch make 4 pixels of a point, so the strip measures 800 by 240 pixels and the
    // text starts at x 40 on a base line at y 80. The positions of the turned text further down
    // are worked out from these numbers.
    page.Text(10, 20, kPhrase, {.color = ink});
    return page;
}

class OwnEngine : public testing::Test {
protected:
    void SetUp() override {
        // A null result stays null through the cast, so the assertion below still catches a
        // session that did not start.
        engine = static_cast<COrvandOcrEngine*>(session.InitializeOCREngine("en", OCR_ENGINE_ORVAND));
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override { session.CloseOCRSession(); }

    auto Owned(IOCRResults* results) {
        // Unlike unique_ptr, a shared_ptr calls its deleter for a null pointer as well, so
        // DestroyOCRResults also receives the null of a page without text. The deleter needs the
        // engine, so the results must be gone before TearDown closes the session.
        return std::shared_ptr<IOCRResults>(results, [this](IOCRResults* r) { engine->DestroyOCRResults(r); });
    }

    std::string Read(const BitmapPtr& bitmap, DWORD flags = 0) {
        const std::unique_ptr<OCRImage> image(COrvandOcrEngine::CreateOCRImage(bitmap.get()));
        // The results live until the end of this expression and the image a little longer, so
        // nothing that they refer to in the image disappears while the text is gathered.
        return TextOf(Owned(engine->RecognizeImage(image.get(), kColor, flags)).get());
    }

    std::string Read(const EnvelopePtr& envelope, DWORD flags, bool mergeText, bool direct) {
        engine->DoCGMOnly(*envelope, kColor, flags, mergeText);
        // Makes the second pass work with a page that has been out on disk.
        envelope->SwapOutPageImage();
        engine->DoOCROnly(*envelope, kColor, flags, direct);
        std::string text;
        for (const OCRRegionRecord& record : envelope->GetPageResults().records) text += TextOf(record.results);
        return text;
    }

    IOrvandOcrDllInterface& session = *GetOrvandOcrDllInterface();
    COrvandOcrEngine* engine = nullptr;
};

class SamplePage : public OwnEngine, public testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(SamplePage, IsReadBack) {
    const auto [mergeText, direct] = GetParam();
    // The empty wide literal in front turns the path from the macro into a wide string by
    // concatenation.
    const EnvelopePtr envelope = EnvelopeWith(*engine, CxImage(L"" SAMPLE_PAGE, CXIMAGE_FORMAT_PNG));
    const std::string text = Read(envelope, OCR_FLAG_CGM | OCR_FLAG_AUTOROTATE, mergeText, direct);
    for (const char* words : {"The Harbour Gazette", "Cargo in tons", "Saltmarsh", "88,120", "end of the month",
                              "Send me the next edition by post"})
        EXPECT_THAT(text, HasSubstr(words));
    EXPECT_EQ(envelope->GetPageResults().rotation, 90);
    EXPECT_NEAR(envelope->GetPageResults().skew, 0.8, 0.1);
}

// Gives four runs, one for each pairing of mergeText and direct.
INSTANTIATE_TEST_SUITE_P(MergedAndDirect, SamplePage, testing::Combine(testing::Bool(), testing::Bool()));

TEST_F(OwnEngine, ReadsASwappedOutPageWhole) {
    EXPECT_THAT(Read(EnvelopeWith(*engine, Strip().ToImage(1)), 0, false, false), HasSubstr(kPhrase));
}

TEST_F(OwnEngine, ReadsEveryKindOfImage) {
    // The four sizes lead to indices of 1, 2, 4 and 8 bits, so each packed layout is read once.
    for (const unsigned colors : {2, 4, 16, 200}) {
        // The palette runs from white to black, so the indices alone would show the negative.
        std::vector<tagRGBQUAD> palette(colors, kBlack);
        palette[0] = kWhite;
        const BitmapPtr indexed = Strip().ToMono();
        // Paper takes entry 0, which is white, and ink takes the last entry, which is black.
        for (uint8_t& pixel : ViewOf(*indexed).Pixels()) pixel = pixel == kMonoWhite ? 0 : colors - 1;
        indexed->SetPalette(palette.data(), colors);
        EXPECT_THAT(Read(indexed), HasSubstr(kPhrase)) << colors;
    }
    EXPECT_THAT(Read(Strip().ToGray()), HasSubstr(kPhrase));
    EXPECT_THAT(Read(Strip(Rgb(200, 0, 0)).ToColor()), HasSubstr(kPhrase));
    EXPECT_THAT(Read(Strip(kWhite, Rgb(0, 0, 90)).ToColor(), OCR_FLAG_INVERSE), HasSubstr(kPhrase));

    // Only the transparency tells this ground from the ink.
    const BitmapPtr transparent = Strip().ToColor();
    // Ink and ground end up one step of blue apart, so the pixels are nearly all alike without the
    // transparent color.
    for (tagRGBQUAD& pixel : ColorViewOf(*transparent).Pixels()) pixel = Luma(pixel) < 128 ? kBlack : Rgb(0, 0, 1);
    transparent->SetTransparentColor(Rgb(0, 0, 1));
    EXPECT_THAT(Read(transparent), HasSubstr(kPhrase));
}

TEST_F(OwnEngine, GivesNothingForWhatHoldsNoText) {
    OCRImage withoutData;
    EXPECT_EQ(engine->RecognizeImage(&withoutData, kColor, 0), nullptr);
    EXPECT_EQ(engine->RecognizeImage(nullptr, kColor, 0), nullptr);
    EXPECT_EQ(engine->RecognizeBitmap(DrawnPage(72, 72, 200).ToGray().get(), kColor, 0), nullptr);
    // 72 points are one inch, so at 1 dot per inch the page is a single pixel; the page before it
    // is blank at an ordinary size.
    EXPECT_EQ(engine->RecognizeBitmap(DrawnPage(72, 72, 1).ToGray().get(), kColor, 0), nullptr);
}

// A component whose copy finds no memory must not pass for one without text, neither to the library nor to the host.
TEST_F(OwnEngine, ThrowsWhenThereIsNoMemoryToCopyARaster) {
    const BitmapPtr bitmap = Strip().ToGray();
    int64_t copying = 0;
    {
        // With zeros nothing is made to fail, and the guard merely counts. The number has to be
        // read before the block ends, while the guard is still in force.
        const FailingAllocation counting(0, 0);
        const std::unique_ptr<OCRImage> copy(COrvandOcrEngine::CreateOCRImage(bitmap.get()));
        copying = FailingAllocation::Calls();
    }
    ASSERT_GT(copying, 0);
    // Each run lets a later allocation fail, from the first up to as many as a copy takes, and
    // every one of them has to surface as bad_alloc rather than as null, which would mean a page
    // without text.
    for (int64_t call = 1; call <= copying; ++call) {
        const FailingAllocation failing(call, 0);
        EXPECT_THROW(Owned(engine->RecognizeBitmap(bitmap.get(), kColor, 0)), std::bad_alloc) << call;
    }

    // On the host's road the pixels of the copy are the first allocation of their size.
    for (const bool scarce : {false, true}) {
        const EnvelopePtr envelope = EnvelopeWith(*engine, Strip().ToImage(1));
        engine->DoCGMOnly(*envelope, kColor, OCR_FLAG_CGM, false);
        ASSERT_NE(envelope->GetComposite(), nullptr);
        ASSERT_EQ(envelope->GetComposite()->Count(), 1u);
        // Made only to learn how large the pixel block of a copy is, and made before the guard so
        // that it does not set off the failure itself.
        const std::unique_ptr<OCRImage> copy(
            COrvandOcrEngine::CreateOCRImage(envelope->GetComposite()->GetCGMComponent(0)));
        ASSERT_NE(copy, nullptr);
        // The bool becomes 0 or 1: the first round fails nothing and must read the phrase, which
        // shows that in the second round the lack of memory alone causes the exception. The size
        // is multiplied as size_t to keep it from overflowing 32 bits.
        const FailingAllocation failing(scarce, size_t{copy->GetByteWidth()} * copy->GetHeight());
        if (scarce) {
            EXPECT_THROW(engine->DoOCROnly(*envelope, kColor, OCR_FLAG_CGM, true), std::bad_alloc);
        } else {
            engine->DoOCROnly(*envelope, kColor, OCR_FLAG_CGM, true);
            ASSERT_EQ(envelope->GetPageResults().records.size(), 1u);
            EXPECT_THAT(TextOf(envelope->GetPageResults().records[0].results), HasSubstr(kPhrase));
        }
    }
}

TEST_F(OwnEngine, PlacesTurnedTextInTheRasterAsSeen) {
    // The first letter is about 30 by 32 pixels, and starts at (40, 80) on the upright strip of 800 by 240.
    const struct {
        // Upright, the middle of the letter is (40 + 15, 80 - 16) = (55, 64). A turn by 90 takes
        // (x, y) to (y, 800 - x), giving (64, 745), and a turn by -90 takes it to (240 - y, x),
        // giving (176, 55). The base line of turned text is an x coordinate: 80 for the first turn
        // and 240 - 80 = 160 for the other.
        int angle;
        OCRPoint inFirstLetter;
        int baseLine;
    } cases[] = {{0, {55, 64}, 80}, {90, {64, 745}, 80}, {-90, {176, 55}, 160}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        DrawnPage page = Strip();
        // Turn is given angles from 0 to 270, so -90 becomes 270, while the component below keeps
        // the signed angle.
        page.Turn((c.angle + 360) % 360);
        const BitmapPtr bitmap = page.ToGray();
        bitmap->SetComponentTextAngle(c.angle);
        const auto results = Owned(engine->RecognizeBitmap(bitmap.get(), kColor, 0));
        ASSERT_THAT(TextOf(results.get()), HasSubstr(kPhrase));

        const IOCRResultsTextLine& line = *static_cast<IOCRResultsTextRegion*>(results->GetOCRRegion(0))->GetLine(0);
        const OCRRectangle box = line.GetWord(0)->GetChar(0)->GetBounds();
        EXPECT_NEAR((box.left + box.right) / 2, c.inFirstLetter.x, 5);
        EXPECT_NEAR((box.top + box.bottom) / 2, c.inFirstLetter.y, 5);
        EXPECT_NEAR(line.GetBaseLine(), c.baseLine, 2);
        EXPECT_NEAR(line.GetWord(0)->GetBaseLine(), c.baseLine, 2);
        EXPECT_GT(line.GetWord(0)->GetWordConfidence(), 80u);
    }
}

TEST_F(OwnEngine, ReadsSidewaysBlocksByTheAngleThatTheLibraryFinds) {
    for (const int turn : {90, 270}) {
        // The prose ends up upright, and the phrase on its side.
        DrawnPage page(400, 400, 300);
        page.Prose({110, 110, 180, 180});
        // The two turns add up to a full circle for the prose, while the phrase, drawn between
        // them, gets only the second. The square page keeps its size through both.
        page.Turn(360 - turn);
        page.Text(110, 50, kPhrase);
        page.Turn(turn);
        EXPECT_THAT(Read(EnvelopeWith(*engine, page.ToImage(8)), OCR_FLAG_CGM, false, true), HasSubstr(kPhrase))
            << turn;
    }
}

TEST_F(OwnEngine, DetectsRotationByReading) {
    for (const int turn : {0, 90, 180, 270}) {
        DrawnPage page(220, 70, 200);
        page.Prose({10, 10, 200, 50});
        page.Tilt(1);
        page.Turn(turn);
        CxImage image = page.ToImage(8);
        // No expected angle is near -1, so a call that leaves the variable alone fails the check.
        double angle = -1;
        // Without OCR_FLAG_CGM the question goes to the engine's own DetectRotation and not to
        // segmentation. The tilt of 1 is added to the turn, so 270 is expected to come out as
        // about 271.
        EXPECT_TRUE(engine->GetRotation(&image, angle, OCR_FLAG_AUTOROTATE | OCR_FLAG_DESKEW));
        EXPECT_NEAR(angle, turn + 1, 0.3);
    }
}

TEST_F(OwnEngine, SpeaksTheTablesCodes) {
    char** codes = nullptr;
    const unsigned count = session.GetOCRLangs(&codes);
    for (const char* code : std::span(codes, count)) EXPECT_NE(session.GetOCRLanguageName(code), nullptr) << code;
    EXPECT_TRUE(session.IsOCRLanguageSupported("en"));
    EXPECT_EQ(session.GetOCREngine("en-gb"), engine);
    // An unknown code yields null instead of the engine in use, and must leave the current
    // language as it was.
    EXPECT_EQ(session.GetOCREngine("eng"), nullptr);
    EXPECT_STREQ(engine->GetLanguage(), "en-gb");

    // TearDown closes the session once more, so closing has to work twice in a row.
    session.CloseOCRSession();
    EXPECT_EQ(session.InitializeOCREngine("xx", OCR_ENGINE_ORVAND), nullptr);
}

}  // namespace
