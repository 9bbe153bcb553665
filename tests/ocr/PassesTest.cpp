/*
 * Checks how the passes of COrvandOcrEngine split a page into components and turn them into
 * records, with a scripted engine in place of real recognition. DoCGMOnly segments the page of an
 * envelope into a composite, DoOCROnly uses the composite up and leaves records and images, and
 * DoCGMPassOnly makes records without recognizing. ScriptedEngine notes the type and flags of each
 * call and answers as told, so the tests see what reaches an engine and what the passes do with
 * text, an empty answer, null or an exception. SessionUsers and the count of live detectors reveal
 * what is left behind.
 */
#include <gmock/gmock.h>

#include <stdexcept>

#include "IdleEngine.h"
#include "support/DrawnPage.h"

using namespace OrvandOCR;
using namespace support;
using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

namespace {

constexpr auto kColor = CXIMAGEPLUS_TYPE_COLORORBETTER;
constexpr ENUM_CXIMAGEPLUS_TYPES kNoType{};
constexpr DWORD kAllAngles = OCR_FLAG_DESKEW | OCR_FLAG_AUTOROTATE;

// Has no lines; a region of the text kind is enough for the records to be told apart.
struct EmptyText : COCRResultsTextRegion {
    int GetTextAngle() const override { return 0; }
    bool IsInverse() const override { return false; }
};

// Takes its answer from the fields that a test sets and keeps a log of what it was asked. Both
// ways of recognizing end in RecognizeImage, so calls holds them all in order.
class ScriptedEngine : public IdleEngine {
public:
    enum class Answer { Text, NoRegions, Null, Exception };

    Answer answer = Answer::Text;
    bool detectorThrows = false;
    std::vector<std::pair<ENUM_CXIMAGEPLUS_TYPES, DWORD>> calls;
    std::vector<int> detectedPages;
    // Rises and falls with the Detector objects, so zero after a pass means that each one created
    // was deleted.
    int liveDetectors = 0;

    IOCRResults* RecognizeImage(OCRImageBase* image, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) override {
        // Logged before the answer is chosen, so that runs ending in null or an exception leave an
        // entry too.
        calls.emplace_back(type, flags);
        if (answer == Answer::Exception) throw std::runtime_error("engine");
        if (answer == Answer::Null) return nullptr;
        auto* results = new COCRResults(image);
        if (answer == Answer::Text) results->AddRegion(new EmptyText);
        return results;
    }

    IOCRResults* RecognizeBitmap(CGMBitmap* bitmap, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) override {
        // The engine is given the bitmap itself here, so its pixels must not move during the call.
        EXPECT_TRUE(bitmap->GetDataArray()->IsPinned());
        return RecognizeImage(nullptr, type, flags);
    }

    bool DetectRotation(OCRImage* image, double& angle, DWORD) override {
        // The width serves as an angle that no real detection would give, which proves that an
        // answer came from here.
        angle = image ? static_cast<double>(image->GetWidth()) : -1;
        return image != nullptr;
    }

    // The caller owns the detector, which refers back to this engine and must not outlive it.
    CDetectorOSDEngine* CreateDetectorOSD() override { return new Detector(*this); }

private:
    struct Detector : CDetectorOSDEngine {
        explicit Detector(ScriptedEngine& owner) : engine(owner) { ++engine.liveDetectors; }
        ~Detector() override { --engine.liveDetectors; }

        OSDResults* DetectOSD(CGMBitmap*, int pageNumber) override {
            if (engine.detectorThrows) throw std::bad_alloc();
            engine.detectedPages.push_back(pageNumber);
            // Null stands for no finding, so any angle in these tests has to come from elsewhere.
            return nullptr;
        }

        ScriptedEngine& engine;
    };
};

using Answer = ScriptedEngine::Answer;

DrawnPage ProsePage() {
    // At 200 dots per inch, 360 by 288 points make 1000 by 800 pixels, the width and height that
    // the tests expect in the page results.
    DrawnPage page(360, 288, 200);
    page.Prose({30, 30, 300, 130});
    return page;
}

// One letter for each region: Text, Image or Graphic; '-' for a record without regions.
std::string KindsIn(IOCREnvelope& envelope) {
    std::string kinds;
    for (const OCRRegionRecord& record : envelope.GetPageResults().records)
        kinds += record.results->GetRegionCount() ? "?TIG"[record.results->GetOCRRegion(0)->GetRegionType()] : '-';
    return kinds;
}

std::array<int64_t, 4> PlaceOf(const OCRRegionRecord& r) { return {r.left, r.top, r.right, r.bottom}; }

class Passes : public testing::Test {
protected:
    // A composite of one text component.
    CGMBitmap& SegmentProse() {
        envelope = EnvelopeWith(engine, ProsePage().ToImage(8));
        engine.DoCGMOnly(*envelope, kColor, OCR_FLAG_CGM, true);
        EXPECT_EQ(envelope->GetComposite()->Count(), 1u);
        // The component belongs to the composite, which DoOCROnly takes out of the envelope.
        // Whatever a test needs from it afterwards has to be copied before that pass.
        return *envelope->GetComposite()->GetCGMComponent(0);
    }

    // Declared before the envelope and so destroyed after it, as the deleter of the envelope calls
    // the engine.
    ScriptedEngine engine;
    EnvelopePtr envelope;
};

TEST_F(Passes, EveryComponentGetsARecordAtItsPlace) {
    DrawnPage page = ProsePage();
    page.Picture({30, 180, 120, 80});
    page.Fill({180, 223, page.Text(180, 220, "before the end of March"), 0.9});
    page.Turn(90);
    envelope = EnvelopeWith(engine, page.ToImage(24));
    envelope->SetPageNumber(7);
    engine.DoCGMOnly(*envelope, kNoType, OCR_FLAG_CGM | kAllAngles, false);
    EXPECT_THAT(engine.detectedPages, ElementsAre(7));
    EXPECT_EQ(engine.liveDetectors, 0);

    const OrvandCGMImage* composite = envelope->GetComposite();
    ASSERT_NE(composite, nullptr);
    // Component 0 is the picture. Its compression and the quality of 61 have to reappear in the
    // region made from it.
    composite->GetCGMComponent(0)->SetDCTCompression(true, 61);
    // Noted down now, because the composite is gone after the second pass.
    std::vector<std::array<int64_t, 4>> places;
    for (size_t i = 0; i < composite->Count(); ++i) {
        const CGMBitmap& c = *composite->GetCGMComponent(i);
        places.push_back({c.GetDx(), c.GetDy(), c.GetDx() + c.GetWidth(), c.GetDy() + c.GetHeight()});
    }

    engine.DoOCROnly(*envelope, kNoType, OCR_FLAG_CGM | kAllAngles | OCR_FLAG_INVERSE, false);
    const OCRPageResults& results = envelope->GetPageResults();
    EXPECT_EQ(envelope->GetComposite(), nullptr);
    // The missing type has been replaced by color, and of the flags only OCR_FLAG_CGM is left: the
    // angles were dealt with in segmentation, and whether text is inverse is decided for each
    // component.
    EXPECT_THAT(engine.calls, Each(Pair(kColor, OCR_FLAG_CGM)));
    ASSERT_THAT(KindsIn(*envelope), testing::MatchesRegex("I+G+T+"));
    ASSERT_EQ(results.records.size(), places.size());
    for (size_t i = 0; i < places.size(); ++i) EXPECT_EQ(PlaceOf(results.records[i]), places[i]);
    EXPECT_EQ(envelope->GetImages().size(), places.size());
    const auto& picture = static_cast<COCRResultsImageRegion&>(*results.records[0].results->GetOCRRegion(0));
    EXPECT_EQ(picture.GetEncoderType(), PDF_ENCODER_DCT);
    EXPECT_EQ(picture.GetJpegQuality(), 61);
    EXPECT_EQ(picture.GetImage(), envelope->GetImages()[0]);
    // Point 2 is the corner opposite the origin, so the region covers its whole image.
    EXPECT_EQ(picture.GetPoint(2), (OCRPoint{picture.GetImage()->GetWidth(), picture.GetImage()->GetHeight()}));
    EXPECT_EQ(results.rotation, 90);
    EXPECT_EQ(results.yResolution, 200);
    // The page was turned by 90, yet the size is that of the upright page.
    EXPECT_EQ(results.width, 1000u);
    EXPECT_EQ(results.height, 800u);
}

// The count of the raster session's users, which keep its pixel memory.
int SessionUsers() {
    CGMSession& session = CGMSession::Instance();
    // The increment returns the new count, which includes this call, hence the 1 taken off. The
    // decrement that follows restores the count.
    const int users = session.IncReferenceCount(L"count") - 1;
    session.DecReferenceCount(L"count");
    return users;
}

TEST_F(Passes, SegmentingAgainLeavesNoPageBehind) {
    const int before = SessionUsers();
    envelope = EnvelopeWith(engine, ProsePage().ToImage(8));
    engine.DoCGMOnly(*envelope, kColor, OCR_FLAG_CGM, true);
    const int withOnePage = SessionUsers();
    EXPECT_GT(withOnePage, before);
    // The second segmentation replaces the first composite and has to release it, or the count
    // would rise again.
    engine.DoCGMOnly(*envelope, kColor, OCR_FLAG_CGM, true);
    EXPECT_EQ(SessionUsers(), withOnePage);
    // Without OCR_FLAG_CGM nothing is segmented, but the composite of the earlier pass must still
    // go.
    engine.DoCGMOnly(*envelope, kColor, 0, true);
    EXPECT_EQ(envelope->GetComposite(), nullptr);
    EXPECT_EQ(SessionUsers(), before);
}

// An envelope without room for a segmented page gets none, and the page is not left behind to hold the memory.
TEST_F(Passes, AnEnvelopeWithoutRoomForThePageLeavesNoneBehind) {
    const int before = SessionUsers();
    envelope = EnvelopePtr(new COcrEnvelope, {&engine});
    envelope->SetPageImage(new CxImage(ProsePage().ToImage(8)));
    engine.DoCGMOnly(*envelope, kColor, OCR_FLAG_CGM, true);
    EXPECT_EQ(envelope->GetComposite(), nullptr);
    EXPECT_EQ(SessionUsers(), before);
    // With no composite to work through, the second pass falls back to reading the page as a
    // whole, which makes one text record.
    engine.DoOCROnly(*envelope, kColor, 0, false);
    EXPECT_EQ(KindsIn(*envelope), "T");
}

// Between the passes a host may delete the segmented page itself, or take it out of the envelope and keep it past the
// envelope and past the next page.
TEST_F(Passes, HostMayDeleteOrKeepTheSegmentedPage) {
    const int before = SessionUsers();
    envelope = EnvelopeWith(engine, ProsePage().ToImage(8));
    engine.DoCGMOnly(*envelope, kColor, OCR_FLAG_CGM, true);
    delete envelope->GetComposite();
    // The pointer in the envelope dangles after the delete, and this call may only forget it.
    envelope->SetComposite(nullptr);
    EXPECT_EQ(SessionUsers(), before);

    engine.DoCGMOnly(*envelope, kColor, OCR_FLAG_CGM, true);
    std::unique_ptr<OrvandCGMImage> kept(envelope->GetComposite());
    envelope->SetComposite(nullptr);
    ASSERT_NE(kept, nullptr);
    const CGMBitmap& text = *kept->GetCGMComponent(0);
    // The pixels stay pinned until the copy has been made, since the pin lasts as long as the
    // lambda's local variable.
    const auto pixelsOf = [&text] {
        const BYTEArrayAutoPin pixels = text.GetDataArrayEx();
        const unsigned char* first = pixels;
        return std::vector<uint8_t>(first, first + text.GetDataBytesSize());
    };
    const std::vector<uint8_t> pixels = pixelsOf();

    // A further page is segmented, read and thrown away while the kept one is alive. Its pixels
    // must be unchanged afterwards, so it can share nothing that the envelope frees.
    engine.DoCGMOnly(*envelope, kColor, OCR_FLAG_CGM, true);
    engine.DoOCROnly(*envelope, kColor, 0, false);
    envelope.reset();
    ASSERT_EQ(kept->Count(), 1u);
    EXPECT_EQ(pixelsOf(), pixels);
    // Deleting the kept page gives up the last use of the session, which has to outlast the
    // envelope until then.
    kept.reset();
    EXPECT_EQ(SessionUsers(), before);
}

TEST_F(Passes, RecordsOfATextComponent) {
    const struct {
        bool inverse;
        bool direct;
        Answer answer;
        // Inverse text that is not read directly gets a graphic ground ahead of it, and the ground
        // stays even when the answer is null: GT and G. Read directly, it gets no ground, but an
        // answer without regions is followed by the component as an image: -I. Null adds no record
        // of its own in any case.
        const char* kinds;
    } cases[] = {
        {false, false, Answer::Null, ""}, {false, true, Answer::NoRegions, "-"}, {true, false, Answer::Text, "GT"},
        {true, false, Answer::Null, "G"}, {true, true, Answer::Text, "T"},       {true, true, Answer::NoRegions, "-I"},
        {true, true, Answer::Null, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        // Segments anew in each round, because the second pass has used up the composite of the
        // last one.
        SegmentProse().SetInverseComponent(c.inverse);
        engine.answer = c.answer;
        engine.DoOCROnly(*envelope, kColor, 0, c.direct);
        EXPECT_EQ(KindsIn(*envelope), c.kinds);
        // The host passes no flags, so the inverse flag can only stem from the component.
        EXPECT_EQ(engine.calls.back().second, c.inverse ? OCR_FLAG_INVERSE : 0);
    }
}

TEST_F(Passes, InverseTextIsReadOverAGroundAsLargeAsItsComponent) {
    CGMBitmap& component = SegmentProse();
    component.SetInverseComponent(true);
    const uint32_t width = component.GetWidth();
    const uint32_t height = component.GetHeight();
    engine.DoOCROnly(*envelope, kColor, 0, false);

    ASSERT_EQ(KindsIn(*envelope), "GT");
    const std::vector<OCRRegionRecord>& records = envelope->GetPageResults().records;
    EXPECT_EQ(PlaceOf(records[0]), PlaceOf(records[1]));
    // One image serves both records.
    EXPECT_EQ(records[0].results->GetBaseImage(), records[1].results->GetBaseImage());
    auto& ground = static_cast<IOCRResultsGraphicRegion&>(*records[0].results->GetOCRRegion(0));
    EXPECT_EQ(ground.GetGraphicType(), OCR_GRAPHIC_LINE);
    // The ground is a line as thick as the shorter side of the component, so that it fills the
    // whole of its bounds.
    EXPECT_EQ(ground.GetLineWidth(), std::min(width, height));
    EXPECT_EQ(ground.GetBounds(), (OCRRectangle{0, 0, width, height}));
}

TEST_F(Passes, OptionsReachTheEngineAsFlags) {
    // 0x80 sets 0x20000 by itself, whereas 0x400 has an effect only beside it: alone it gives 0,
    // and together they give 0x20000 + 0x40000 = 0x60000.
    const std::pair<DWORD, DWORD> cases[] = {{0x400, 0}, {0x80, 0x20000}, {0x480, 0x60000}};
    for (const auto& [options, flags] : cases) {
        SegmentProse();
        envelope->SetOptions(options);
        engine.DoOCROnly(*envelope, kColor, 0, true);
        EXPECT_EQ(engine.calls.back().second, flags);
    }
}

TEST_F(Passes, WithoutSegmentationTheWholePageIsRead) {
    CxImage page(30, 20, 24);
    page.SetYDPI(150);
    envelope = EnvelopeWith(engine, page);
    envelope->SetOptions(ENVELOPE_OPTION_FROM_VECTORS);
    engine.DoCGMOnly(*envelope, kNoType, OCR_FLAG_SEARCHABLE_TEXT, false);
    EXPECT_EQ(envelope->GetComposite(), nullptr);

    engine.DoOCROnly(*envelope, kNoType, OCR_FLAG_CGM | OCR_FLAG_SEARCHABLE_TEXT | kAllAngles, true);
    // No composite was made, so OCR_FLAG_CGM is taken out although the host passes it here, and
    // the searchable text flag goes with it. The angle flags stay, since no segmentation has
    // straightened the page, and the missing type is handed on as it is.
    EXPECT_THAT(engine.calls, ElementsAre(Pair(kNoType, kAllAngles)));
    ASSERT_EQ(KindsIn(*envelope), "T");
    EXPECT_THAT(PlaceOf(envelope->GetPageResults().records[0]), ElementsAre(0, 0, 30, 20));
    EXPECT_EQ(envelope->GetPageResults().yResolution, 150);
}

TEST_F(Passes, MissingOrInvalidPageLeavesNoRecord) {
    // One round has no page at all and the other a page without pixels, which the envelope takes
    // over and deletes.
    for (CxImage* page : {static_cast<CxImage*>(nullptr), new CxImage}) {
        envelope = EnvelopePtr(engine.CreateEnvelope(), {&engine});
        envelope->SetPageImage(page);
        engine.DoCGMOnly(*envelope, kColor, OCR_FLAG_CGM, false);
        engine.DoOCROnly(*envelope, kColor, OCR_FLAG_CGM, false);
        engine.DoCGMPassOnly(*envelope, kColor, OCR_FLAG_CGM);
        EXPECT_TRUE(envelope->IsEmpty());
    }
    EXPECT_EQ(engine.liveDetectors, 0);
}

TEST_F(Passes, PassOnlyRecognizesNothingAndDescribesThePageOnce) {
    envelope = EnvelopeWith(engine, ProsePage().ToImage(1));
    engine.DoCGMPassOnly(*envelope, CXIMAGEPLUS_TYPE_MONO, OCR_FLAG_CGM);
    EXPECT_THAT(KindsIn(*envelope), testing::MatchesRegex("I+"));
    EXPECT_THAT(engine.calls, IsEmpty());
    EXPECT_EQ(envelope->GetPageResults().width, 1000u);

    // A width that no pass would compute acts as a marker: if the next call described the page
    // again, it would be back at 1000.
    envelope->GetPageResults().width = 1;
    engine.DoCGMPassOnly(*envelope, CXIMAGEPLUS_TYPE_MONO, 0);
    EXPECT_EQ(envelope->GetPageResults().width, 1u);
}

TEST_F(Passes, ExceptionLeavesNoPinAndNoDetector) {
    const CGMBitmap& component = SegmentProse();
    engine.answer = Answer::Exception;
    // With direct set, the engine throws while the pixels are pinned, so the pin has to be undone
    // as the exception passes through.
    EXPECT_THROW(engine.DoOCROnly(*envelope, kColor, 0, true), std::runtime_error);
    // The component is a reference into the composite and may be looked at only if the composite
    // is still there.
    ASSERT_NE(envelope->GetComposite(), nullptr);
    EXPECT_FALSE(component.GetDataArray()->IsPinned());

    envelope = EnvelopeWith(engine, ProsePage().ToImage(8));
    // The detector exists by the time it throws, so the pass must delete it on the way out.
    engine.detectorThrows = true;
    EXPECT_THROW(engine.DoCGMOnly(*envelope, kColor, OCR_FLAG_CGM, false), std::bad_alloc);
    EXPECT_EQ(engine.liveDetectors, 0);
}

TEST_F(Passes, RotationAddsTheAnglesThatAreAskedFor) {
    DrawnPage drawn = ProsePage();
    drawn.Tilt(1);
    drawn.Turn(270);
    CxImage page = drawn.ToImage(8);
    double angle = 0;
    // The page is turned by 270 and tilted by 1. Neither counts without its flag, and with both
    // flags they add up to 271.
    const std::pair<DWORD, double> cases[] = {{0, 0}, {OCR_FLAG_AUTOROTATE, 270}, {kAllAngles, 271}};
    for (const auto& [flags, expected] : cases) {
        EXPECT_TRUE(engine.GetRotation(&page, angle, OCR_FLAG_CGM | flags));
        EXPECT_NEAR(angle, expected, 0.15);
    }

    EXPECT_TRUE(engine.GetRotation(&page, angle, kAllAngles));
    // Without OCR_FLAG_CGM the scripted DetectRotation answers, and its answer is the width of the
    // page.
    EXPECT_EQ(angle, page.GetWidth());
    EXPECT_FALSE(engine.GetRotation(nullptr, angle, OCR_FLAG_CGM));
    EXPECT_EQ(angle, -1);
}

}  // namespace
