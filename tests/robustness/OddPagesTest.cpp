/*
 * Sends pages of extreme size, resolution or content through segmentation and through the engine's
 * passes. OddCases lists the pages as named factories, and each test builds one image at a time
 * from them. The first test runs every entry of kPasses directly on a page object; the second goes
 * through envelopes and compares the records with the components found. A last test takes a single
 * very large sheet through two passes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "ocr/IdleEngine.h"
#include "robustness/PageChecks.h"
#include "support/DrawnPage.h"
#include "support/OddPages.h"

namespace {

using namespace robustness;
using namespace support;

// Holds a factory and not an image, so that the large pages are not all in memory together.
struct OddCase {
    std::string name;
    std::function<CxImage()> image;
};

// Fills whole rows with one byte, whatever the pixel depth: 255 is white, and at 1 bit 0x5A is
// 01011010, which makes vertical stripes over eight pixels. Indexed images need the gray palette
// first, or their pixel values have no defined colours.
CxImage PlainImage(DWORD width, DWORD height, DWORD bitsPerPixel, int32_t dpi, uint8_t byte = 255) {
    CxImage image(width, height, bitsPerPixel);
    image.SetXDPI(dpi);
    image.SetYDPI(dpi);
    if (image.IsIndexed()) image.SetGrayPalette();
    for (DWORD y = 0; y < height; ++y) std::fill_n(image.GetBits(y), image.GetEffWidth(), byte);
    return image;
}

// The prose leaves a margin of a tenth of the page on each side.
DrawnPage ProseSheet(double widthPt, double heightPt, unsigned dpi) {
    DrawnPage page(widthPt, heightPt, dpi);
    page.Prose({widthPt / 10, heightPt / 10, widthPt * 0.8, heightPt * 0.8});
    return page;
}

// Prose drawn at 200 dpi, and then said to have other resolutions.
CxImage Relabelled(int32_t xDpi, int32_t yDpi) {
    // The sheet is 5 x 4 inches, thus 1000 x 800 pixels. Only the label changes afterwards: at 100
    // x 100 dpi the same pixels would claim to be 10 x 8 inches.
    CxImage image = ProseSheet(360, 288, 200).ToImage(8);
    image.SetXDPI(xDpi);
    image.SetYDPI(yDpi);
    return image;
}

std::vector<OddCase> OddCases() {
    std::vector<OddCase> cases = {
        {"1 x 1", [] { return PlainImage(1, 1, 24, 300); }},
        {"one pixel high", [] { return PlainImage(2550, 1, 8, 300); }},
        {"one pixel wide", [] { return PlainImage(1, 3300, 1, 300); }},
        // At one dot to the inch they are not too small to segment.
        {"black 1 x 1 at 1 dpi", [] { return PlainImage(1, 1, 8, 1, 0); }},
        {"black 2 x 2 at 1 dpi", [] { return PlainImage(2, 2, 24, 1, 0); }},
        {"black and one pixel high at 1 dpi", [] { return PlainImage(2550, 1, 24, 1, 0); }},
        {"grey and one pixel wide at 0 dpi", [] { return PlainImage(1, 3300, 8, 0, 128); }},
        {"striped and one pixel wide at 1 dpi", [] { return PlainImage(8, 3300, 1, 1, 0x5A); }},
        {"just over three quarters of an inch",
         [] {
             // 54.5 points are 0.757 inch, about 227 pixels at 300 dpi.
             DrawnPage page(54.5, 54.5, 300);
             page.Text(6, 30, "Ab", {.sizePt = 20});
             return page.ToImage(24);
         }},
        {"72 dpi", [] { return ProseSheet(612, 792, 72).ToImage(24); }},
        {"1200 dpi", [] { return ProseSheet(144, 108, 1200).ToImage(8); }},
    };
    // Covers missing and absurd resolutions, then ones that differ between the axes in either
    // direction.
    for (const auto& [xDpi, yDpi] : {std::pair{0, 0}, {1, 1}, {200, 100}, {100, 200}, {300, 200}})
        cases.push_back({"prose at " + std::to_string(xDpi) + " x " + std::to_string(yDpi) + " dpi",
                         [=] { return Relabelled(xDpi, yDpi); }});
    // Relies on the patterns counting up from 0 without gaps and on Transparent being the last;
    // one added after it would not be tested.
    for (int i = 0; i <= static_cast<int>(OddPattern::Transparent); ++i) {
        const auto pattern = static_cast<OddPattern>(i);
        cases.push_back({std::string(NameOf(pattern)), [=] { return OddPage(pattern, 360, 288, 200); }});
    }
    return cases;
}

TEST(OddPages, EveryPassGivesSoundComponentsOrFailsCleanly) {
    for (const OddCase& odd : OddCases()) {
        CxImage image = odd.image();
        // All passes share one image object, so a pass that altered it would affect those that
        // follow.
        for (const Pass& pass : kPasses) {
            SCOPED_TRACE(testing::Message() << odd.name << ", " << pass.name);
            ExpectSoundPass(image, pass);
        }
    }
}

TEST(OddPages, EnginePassesRecordEveryComponent) {
    constexpr DWORD kAllAngles = OCR_FLAG_DESKEW | OCR_FLAG_AUTOROTATE;
    constexpr auto kColor = CXIMAGEPLUS_TYPE_COLORORBETTER;
    IdleEngine engine;
    for (const OddCase& odd : OddCases()) {
        SCOPED_TRACE(odd.name);
        const CxImage image = odd.image();
        // Segmentation and recognition run as two steps on one envelope, which carries the
        // composite from the first to the second.
        for (const bool searchable : {false, true}) {
            const DWORD flags = OCR_FLAG_CGM | kAllAngles | (searchable ? OCR_FLAG_SEARCHABLE_TEXT : 0);
            const EnvelopePtr envelope = EnvelopeWith(engine, image);
            engine.DoCGMOnly(*envelope, kColor, flags, searchable);
            const OrvandCGMImage* composite = envelope->GetComposite();
            // Components not marked for OCR: of 5 components with 3 marked, 2 remain. They have to
            // be counted now, because the composite is gone from the envelope after DoOCROnly.
            const size_t pictures = composite ? composite->Count() -
                                                    [&] {
                                                        size_t text = 0;
                                                        for (uint64_t i = 0; i < composite->Count(); ++i)
                                                            text += composite->GetComponentMustOCR(i);
                                                        return text;
                                                    }()
                                              : 0;
            engine.DoOCROnly(*envelope, kColor, flags, false);
            // The idle engine reads nothing, so text may leave no record, but everything else does.
            EXPECT_GE(envelope->GetPageResults().records.size(), pictures);
            EXPECT_EQ(envelope->GetComposite(), nullptr);
        }

        // A fresh envelope keeps the records of the two-step road out of this check.
        const EnvelopePtr envelope = EnvelopeWith(engine, image);
        engine.DoCGMPassOnly(*envelope, kColor, OCR_FLAG_AUTOROTATE);
        EXPECT_GT(envelope->GetPageResults().width, 0u);
        // The angle is judged only when GetRotation reports success. It works on a copy because it
        // takes a pointer to a mutable image.
        double angle = -1;
        CxImage copy = image;
        if (engine.GetRotation(&copy, angle, OCR_FLAG_CGM | kAllAngles)) {
            EXPECT_TRUE(std::isfinite(angle));
        }
    }
}

TEST(OddPages, A0SheetAt300DpiGoesThroughTheOcrRoadAndAsMono) {
#ifdef __SANITIZE_THREAD__
    GTEST_SKIP() << "one page on a single thread is all pixel work, which would take minutes here";
#endif
    CxImage sheet = A0TextSheet(300);
    // Picked by position in kPasses, "ocr" and "mono", so reordering that table changes what runs
    // here. An A0 sheet at 300 dpi has about 140 million pixels.
    for (const Pass& pass : {kPasses[0], kPasses[4]}) {
        SCOPED_TRACE(pass.name);
        ExpectSoundPass(sheet, pass);
    }
}

}  // namespace
