// Any one allocation of a page is made to fail.

#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <new>
#include <utility>

#include "ocr/IdleEngine.h"
#include "robustness/PageChecks.h"
#include "support/FailingAllocation.h"

namespace {

using namespace robustness;
using support::FailingAllocation;

enum class Outcome { Done, False, BadAlloc, OtherException };

struct Attempt {
    Outcome outcome;
    uint64_t digest = 0;
    int64_t calls;
};

Attempt Segment(CxImage& image, const Pass& pass, int64_t failingCall = 0, size_t countedSize = 0) {
    std::unique_ptr<OrvandCGMImage> page;
    Outcome outcome;
    int64_t calls;
    {
        const FailingAllocation failing(failingCall, countedSize);
        try {
            page = std::make_unique<OrvandCGMImage>();
            const bool done =
                page->Initialize(image, pass.type, pass.flags, pass.order, 1, L"scarce") && page->Process(nullptr);
            outcome = done ? Outcome::Done : Outcome::False;
        } catch (const std::bad_alloc&) {
            outcome = Outcome::BadAlloc;
        } catch (...) {
            outcome = Outcome::OtherException;
        }
        calls = FailingAllocation::Calls();
    }
    if (outcome != Outcome::Done) return {outcome, 0, calls};
    ExpectSoundComponents(*page);
    return {outcome, DigestOf(*page), calls};
}

// Every one of the first allocations fails in turn, then every so many, up to the one after the last. Pixel memory,
// which comes in large pieces, fails piece by piece.
TEST(AllocationFailure, HostSeesFalseOrBadAllocAndTheNextPageIsTheSame) {
    constexpr int64_t kEachOfTheFirst = 40;
    constexpr int64_t kLaterTries = 50;
    constexpr size_t kPixelMemory = 32768;
    CxImage image = MixedSheet(100);
    for (const Pass& pass : {kPasses[0], kPasses[2], kPasses[3]}) {
        const Attempt reference = Segment(image, pass);
        ASSERT_EQ(reference.outcome, Outcome::Done);
        for (const size_t countedSize : {size_t{0}, kPixelMemory}) {
            SCOPED_TRACE(testing::Message() << pass.name << ", allocations of " << countedSize << " bytes or more");
            const int64_t calls = Segment(image, pass, 0, countedSize).calls;
            const int64_t stride = countedSize ? 1 : std::max<int64_t>(1, (calls - kEachOfTheFirst) / kLaterTries);
            int failures = 0;
            for (int64_t call = 1; call <= calls + 1; call += call < kEachOfTheFirst ? 1 : stride) {
                SCOPED_TRACE(testing::Message() << "allocation " << call << " of " << calls);
                const Attempt scarce = Segment(image, pass, call, countedSize);
                ASSERT_NE(scarce.outcome, Outcome::OtherException);
                failures += scarce.outcome != Outcome::Done;
                const Attempt next = Segment(image, pass);
                ASSERT_EQ(next.outcome, Outcome::Done);
                EXPECT_EQ(next.digest, reference.digest);
            }
            EXPECT_GT(failures, 0);
            std::cout << pass.name << ": " << calls << " allocations of " << countedSize << " bytes or more, stride "
                      << stride << ", " << failures << " failed pages\n";
        }
    }
}

// What an envelope holds after a pass; nothing when the pass threw.
struct PassOutcome {
    bool threw = false;
    size_t records = 0;
    size_t images = 0;
    int64_t calls = 0;

    bool operator==(const PassOutcome&) const = default;
};

// Recognises each component from a copy of its raster, as a plug-in does, and finds nothing in it.
class CopyingEngine : public IdleEngine {
public:
    OrvandOCR::IOCRResults* RecognizeBitmap(CGMBitmap* bitmap, ENUM_CXIMAGEPLUS_TYPES, DWORD) override {
        const std::unique_ptr<OrvandOCR::OCRImage> image(CreateOCRImage(bitmap));
        return image ? new COrvandOCRResults(nullptr) : nullptr;
    }
};

enum class Road { PassOnly, RecognizeCopies, RecognizeDirectly };

// The segmentation pass, or the recognition of a page segmented before, with the given allocation failing.
PassOutcome RunPass(IdleEngine& engine, const CxImage& image, Road road, int64_t failingCall) {
    const EnvelopePtr envelope = EnvelopeWith(engine, image);
    if (road != Road::PassOnly) engine.DoCGMOnly(*envelope, CXIMAGEPLUS_TYPE_COLORORBETTER, OCR_FLAG_CGM, false);
    PassOutcome outcome;
    {
        const FailingAllocation failing(failingCall, 0);
        try {
            if (road == Road::PassOnly)
                engine.DoCGMPassOnly(*envelope, CXIMAGEPLUS_TYPE_COLORORBETTER, 0);
            else
                engine.DoOCROnly(*envelope, CXIMAGEPLUS_TYPE_COLORORBETTER, OCR_FLAG_CGM,
                                 road == Road::RecognizeDirectly);
        } catch (const std::bad_alloc&) {
            outcome.threw = true;
        }
        outcome.calls = FailingAllocation::Calls();
    }
    if (!outcome.threw) {
        outcome.records = envelope->GetPageResults().records.size();
        outcome.images = envelope->GetImages().size();
    }
    return outcome;
}

// A pass that runs out of memory must say so, and not hand back a page with parts missing. Fails each allocation
// that comes after the page is segmented.
TEST(AllocationFailure, PassesThrowRatherThanLoseComponents) {
    CopyingEngine engine;
    CxImage image = MixedSheet(100);
    for (const auto& [road, name] :
         {std::pair(Road::PassOnly, "DoCGMPassOnly"), std::pair(Road::RecognizeCopies, "DoOCROnly"),
          std::pair(Road::RecognizeDirectly, "DoOCROnly, direct")}) {
        SCOPED_TRACE(name);
        PassOutcome reference = RunPass(engine, image, road, 0);
        ASSERT_FALSE(reference.threw);
        ASSERT_GT(reference.records, 1u);
        int64_t first = 1;
        if (road == Road::PassOnly) {
            OrvandCGMImage page;
            const FailingAllocation counting(0, 0);
            ASSERT_TRUE(page.Initialize(image, CXIMAGEPLUS_TYPE_COLORORBETTER, OCR_FLAG_PASS_ONLY,
                                        CXIMAGEPLUS_ORDER_ITV, 0, L"") &&
                        page.Process(nullptr));
            first = FailingAllocation::Calls();
        }
        for (int64_t call = first; call <= reference.calls; ++call) {
            SCOPED_TRACE(testing::Message() << "allocation " << call << " of " << reference.calls);
            PassOutcome scarce = RunPass(engine, image, road, call);
            if (scarce.threw) continue;
            scarce.calls = reference.calls;
            EXPECT_EQ(scarce, reference);
        }
    }
}

}  // namespace
