/*
 * Checks when the shared session ends and what becomes of the rasters it made, alone and with
 * several threads. A session ends with its last reference, while rasters made without a reference
 * must keep their memory beyond that. Several tests first take and drop a reference, which ends a
 * session left by earlier tests and gives them a fresh start. The last tests cover making rasters
 * from foreign images, the treatment of exceptions in the factory, and processing steps that hand
 * a page's findings to their output.
 */
#include <gmock/gmock.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "core/BYTEChunkBuffer.h"
#include "core/CGMProcess.h"
#include "core/OCRImageBase.h"
#include "core/OSDResults.h"
#include "support/LogCapture.h"
#include "support/TestRasters.h"

namespace {

using testing::HasSubstr;

// One pixel in each of two padded rows.
struct TinyImage : OrvandOCR::OCRImageBase {
    OrvandOCR::OCR_IMAGE_TYPE type = OrvandOCR::OCR_IMAGE_RGB24;
    // Runs whenever the pixel data is fetched, so that a test can throw from the middle of making
    // a raster.
    std::function<void()> onRead = [] {};
    // Each row is three colour bytes and one byte of padding, to match the byte width of 4.
    mutable unsigned char bytes[8] = {1, 2, 3, 0, 4, 5, 6, 0};

    unsigned GetDPI() const override { return 200; }
    unsigned GetWidth() const override { return 1; }
    unsigned GetHeight() const override { return 2; }
    OrvandOCR::OCR_IMAGE_TYPE GetImageDataType() const override { return type; }
    unsigned GetBPC() const override { return 8; }
    unsigned GetByteWidth() const override { return 4; }
    unsigned char* GetData() const override { return onRead(), bytes; }
    OrvandOCR::OCRColor* GetPalette() const override { return nullptr; }
    int32_t GetTransparentIndex() const override { return -1; }
};

BitmapPtr RasterOf(const TinyImage& image) { return BitmapPtr(CGMSession::Instance().CreateCGMBitmap(L"", &image)); }

// Of the pages that hold the range, how many the system still maps into the process, as it tells without touching
// them, and how many there are.
std::pair<int, int> MappedPages(const unsigned char* begin, size_t size) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t end = reinterpret_cast<uintptr_t>(begin) + size;
    std::pair<int, int> pages;
    for (uintptr_t at = reinterpret_cast<uintptr_t>(begin) / page * page; at < end; at += page, ++pages.second) {
        unsigned char resident = 0;
        // mincore fails for an address that is not mapped. The returned bit does not matter here:
        // a page that is mapped but not in memory counts too.
        pages.first += mincore(reinterpret_cast<void*>(at), page, &resident) == 0;
    }
    return pages;
}

TEST(Session, EndsWithItsLastReference) {
    // Once its arrays are freed, a buffer shows up as a free slot, so an empty list means that the
    // session has no buffer left.
    const auto hasBlock = [] { return !CGMSession::Instance().GetByteArrayAllocator()->first.GetFreeSlots().empty(); };
    std::optional<CGMSessionReference> first(std::in_place, L"Test");
    std::optional<CGMSessionReference> second(std::in_place, L"Test");
    // The raster is destroyed at once, but it has made the session allocate a buffer.
    support::GrayBitmap(300, 300);
    first.reset();
    EXPECT_TRUE(hasBlock());
    second.reset();
    EXPECT_FALSE(hasBlock());
    // Asking again after the end gives a session that can be used.
    EXPECT_TRUE(CGMSession::Instance().IsValid());
}

TEST(Session, AHostsOwnSessionGetsLargeRastersToo) {
    { const CGMSessionReference endsTheSharedSession(L"Test"); }
    // This session is not the shared one and has no reference, yet it must place arrays above the
    // heap limit as well.
    CGMSession own;
    EXPECT_NE(Usable(own.CreateCGMBitmap(L"", 300, 300, 300, 300, 1, nullptr, true)), nullptr);
}

// A host may keep rasters without a reference of its own, while pages come and go.
TEST(Session, RastersThatOutliveTheirSessionKeepTheirOwnMemory) {
    const auto pixels = [](const BitmapPtr& raster) {
        const unsigned char* begin = raster->GetDataArray()->Get();
        return std::pair(begin, begin + raster->GetDataArray()->GetSize());
    };
    const auto apart = [&](const BitmapPtr& a, const BitmapPtr& b) {
        // The ranges exclude their end, so two that merely touch count as apart.
        return pixels(a).second <= pixels(b).first || pixels(b).second <= pixels(a).first;
    };
    const auto make = [](unsigned char fill) {
        BitmapPtr raster(CGMSession::Instance().CreateCGMBitmap(L"", 300, 300, 300, 300, 1, nullptr, false));
        std::fill(raster->GetDataArray()->Get(), raster->GetDataArray()->Get() + raster->GetDataArray()->GetSize(),
                  fill);
        return raster;
    };

    { const CGMSessionReference endsTheSharedSession(L"Test"); }
    // No reference is held here, so the page that begins and ends next takes the session away from
    // under this raster.
    BitmapPtr host = make(1);
    { const CGMSessionReference page(L"Test"); }
    BitmapPtr later = make(2);
    ASSERT_TRUE(host->HasData() && later->HasData());
    EXPECT_TRUE(apart(host, later));
    EXPECT_EQ(*pixels(host).first, 1);
    // Freeing the older raster must not mark memory of the newer session as free, or the next
    // raster could land on top of the later one.
    host.reset();
    const BitmapPtr next = make(3);
    EXPECT_TRUE(apart(later, next));
    EXPECT_EQ(*pixels(later).first, 2);
}

// A host that keeps a small raster of each page, with no reference of its own, keeps only that raster's memory once the
// page's session has ended, and the pixels stay where they were.
TEST(Session, ARasterThatOutlivesItsSessionHoldsOnlyItsOwnMemory) {
    constexpr int64_t kSmallestBlock = int64_t{32} << 20;
    // Memory goes back to the system in whole pages, so a slot can be cut out exactly only if a
    // granule consists of whole pages.
    if (BYTEChunkBuffer::kGranule % sysconf(_SC_PAGESIZE) != 0) GTEST_SKIP() << "pages larger than a granule stay";
    { const CGMSessionReference endsTheSharedSession(L"Test"); }
    // Taken after the shared session has ended, so no leftover buffer counts towards the baseline.
    const int64_t before = BYTEChunkBuffer::MappedBytes();
    BitmapPtr kept;
    const unsigned char* pixels = nullptr;
    const unsigned char* gone = nullptr;
    {
        const CGMSessionReference page(L"Test");
        // This raster is destroyed before the page's reference, and its 6 MB must be unmapped with
        // the rest of the buffer.
        const BitmapPtr large = support::GrayBitmap(2000, 3000);
        gone = large->GetDataArray()->Get();
        kept = support::NoiseBitmap(300, 200, 1, 7);
        pixels = kept->GetDataArray()->Get();
        EXPECT_GE(BYTEChunkBuffer::MappedBytes() - before, kSmallestBlock);
    }
    // Asked first, before anything else can map the addresses again.
    EXPECT_EQ(MappedPages(gone, 2000 * 3000).first, 0);
    const auto [mapped, all] = MappedPages(pixels, 300 * 200);
    EXPECT_EQ(mapped, all);
    // 60,000 bytes take 60000 / 32768 + 1 = 2 granules, or 65,536 bytes.
    const int64_t slot = (kept->GetDataArray()->GetSize() / BYTEChunkBuffer::kGranule + 1) * BYTEChunkBuffer::kGranule;
    // This has to come before the comparison below, whose noise raster starts a new session and
    // maps a buffer of its own.
    EXPECT_EQ(BYTEChunkBuffer::MappedBytes() - before, slot);
    EXPECT_EQ(kept->GetDataArray()->Get(), pixels);
    EXPECT_TRUE(support::SamePixels(*kept, *support::NoiseBitmap(300, 200, 1, 7)));

    { const CGMSessionReference next(L"Test"); }
    // The reference just dropped ended the session that the comparison started, so the kept slot
    // is the last thing mapped beyond the baseline.
    kept.reset();
    EXPECT_EQ(MappedPages(pixels, 300 * 200).first, 0);
    EXPECT_EQ(BYTEChunkBuffer::MappedBytes(), before);
}

TEST(Session, ThreadsComeAndGoWhileOthersDefragment) {
    std::vector<std::jthread> threads;
    for (uint8_t level = 0; level < 4; ++level) {
        threads.emplace_back([level] {
            for (int page = 0; page < 25; ++page) {
                {
                    const CGMSessionReference session(L"Test");
                    BitmapPtr gap = support::GrayBitmap(200, 200);
                    const BitmapPtr kept = support::GrayBitmap(300, 200, level);
                    kept->GetDataArray()->SetRelocatable(true);
                    // Opens a gap in front of the kept raster, so that defragmenting here or on
                    // another thread has something to move.
                    gap.reset();
                    BYTEChunkBuffer::DefragmentAll(L"Test");
                    // From here on no thread may move the pixels. The view below takes a plain
                    // address and would go stale without the pin.
                    const BYTEArrayAutoPin pin = kept->GetDataArrayEx();
                    EXPECT_EQ(CountPixels(ViewOf(*kept), level), 300 * 200);
                }
                // Runs without a reference of its own, while other threads may be starting or
                // ending the session.
                BYTEChunkBuffer::DefragmentAll(L"Test");
            }
        });
    }
}

// A host thread makes and keeps rasters without a reference, while pages on another thread begin and end the session
// over and over: each raster is placed in memory that stays, and goes back to the allocator that made it.
TEST(Session, RastersWithoutAReferenceWhileSessionsEndOnAnotherThread) {
    std::atomic<int> ended = 0;
    const std::jthread pages([&ended](const std::stop_token& stop) {
        // The count goes up after the page's reference is gone, so it counts finished pages.
        for (; !stop.stop_requested(); ++ended) {
            const CGMSessionReference page(L"Test");
            support::GrayBitmap(400, 400);
        }
    });
    // Declared after the thread, so the rasters are freed while pages may still be running; the
    // jthread is then stopped and joined.
    std::vector<std::pair<uint8_t, BitmapPtr>> kept;
    for (uint8_t level = 0; ended < 1000; ++level) {
        kept.emplace_back(level, support::GrayBitmap(300, 200, level));
        // Dropping the oldest mixes frees with allocations, some of them into memory whose session
        // has long ended. The level wraps at 256, which does no harm as each raster is stored with
        // its own.
        if (kept.size() > 50) kept.erase(kept.begin());
    }
    for (const auto& [level, raster] : kept) EXPECT_EQ(CountPixels(ViewOf(*raster), level), 300 * 200);
}

TEST(Session, MakesRastersFromThreeByteOcrImagesLastRowFirst) {
    TinyImage image;
    // Row 0 of the raster is the image's second row. With the other byte order, the first row's 1,
    // 2, 3 reads as red 3, green 2, blue 1.
    EXPECT_EQ(RasterOf(image)->GetPixelColor(0, 0), Rgb(4, 5, 6));
    image.type = OrvandOCR::OCR_IMAGE_BGR24;
    EXPECT_EQ(RasterOf(image)->GetPixelColor(0, 1), Rgb(3, 2, 1));

    const support::LogCapture log;
    image.type = OrvandOCR::OCR_IMAGE_INDEXED8;
    // An unsupported type does not fail the call: the raster is made, black, and the log says why.
    EXPECT_EQ(RasterOf(image)->GetPixelColor(0, 0), kBlack);
    EXPECT_THAT(log.Text(), HasSubstr("Unexpected type of OCR Image"));
}

TEST(Session, TheFactorySortsExceptions) {
    const support::LogCapture log;
    TinyImage image;
    image.onRead = [] { throw std::bad_alloc(); };
    // Running out of memory passes through unlogged, and a CGMException is logged and passed on.
    // The error further down, from copying unpinned relocatable pixels, is logged and turned into
    // a null result.
    EXPECT_THROW(RasterOf(image), std::bad_alloc);
    EXPECT_EQ(log.Text(), "");

    image.onRead = [] { throw CGMException(); };
    EXPECT_THROW(RasterOf(image), CGMException);
    EXPECT_THAT(log.Text(), HasSubstr("CGMExceptionHandler: Shared/Common/CompositeImage/cgmsession(346)"));

    const BitmapPtr unpinned = support::GrayBitmap(4, 4);
    unpinned->GetDataArray()->SetRelocatable(true);
    EXPECT_EQ(CopyBitmap(L"", *unpinned), nullptr);
    EXPECT_THAT(log.Text(), HasSubstr("cgmsession(423)"));
}

class MakeOutput : public CGMProcess {
public:
    MakeOutput(CGMBitmap* input, bool succeed) : CGMProcess(input), m_succeed(succeed) {}
    const wchar_t* GetName() const override { return L"MakeOutput"; }
    void Process() override {
        // The output is set even when the step is to fail, so the test can tell that a failed
        // step's output is held back.
        m_output = support::GrayBitmap(1, 1);
        if (m_succeed) Succeed();
    }

private:
    bool m_succeed;
};

TEST(Step, HandsThePagesFindingsOnAndGivesNothingAfterFailing) {
    OSDResults results;
    const BitmapPtr page = support::GrayBitmap(2, 2);
    page->SetPageOSDResults(&results);
    page->SetUpscaled2X(true);

    // The global qualifier is needed because testing::Test has a member named Run, which would be
    // found first inside a test body. Process sets neither finding, so both must be carried over
    // from the input page.
    const BitmapPtr output = ::Run(MakeOutput(page.get(), true));
    EXPECT_EQ(output->GetPageOSDResults(), &results);
    EXPECT_TRUE(output->IsUpscaled2X());
    EXPECT_EQ(::Run(MakeOutput(page.get(), false)), nullptr);
}

}  // namespace
