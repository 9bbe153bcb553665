/*
 * Checks how large pixel arrays are placed in the session's chain of big buffers. Requests are
 * rounded up to granules and put into the tightest gap, and freed neighbours merge. Defragmenting
 * moves relocatable arrays towards the front, so their pixels may be read only while pinned. The
 * later tests restrict the process's address space to see which buffer sizes are tried, when the
 * new handler is called and what the log says after a failure. The fixture holds a session
 * reference, so the buffers live as long as a test.
 */
#include <gmock/gmock.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <regex>

#include "core/BYTEChunkBuffer.h"
#include "core/OCRFontBitmap.h"
#include "core/RGBQUADArray.h"
#include "platform/MemoryStatus.h"
#include "support/LogCapture.h"
#include "support/TestRasters.h"

namespace {

using testing::HasSubstr;

constexpr int kGranule = BYTEChunkBuffer::kGranule;
constexpr int kMegabyte = 1 << 20;

class PixelMemory : public testing::Test {
protected:
    const BYTEChunkBuffer& First() const { return m_session->GetByteArrayAllocator()->first; }
    BYTEArrayPtr Array(int bytes, CGMBitmap* owner = nullptr) const {
        return BYTEArrayPtr(m_session->NewBYTEArray(bytes, owner));
    }
    // Takes a slot of exactly so many granules.
    BYTEArrayPtr Granules(int count) const { return Array(count * kGranule - 1); }

    static BitmapPtr Relocatable(uint32_t seed) {
        BitmapPtr bitmap = support::NoiseBitmap(400, 300, 1, seed);
        bitmap->GetDataArray()->SetRelocatable(true);
        return bitmap;
    }
    // Nothing holds the pixels in place once the address is returned, so use it for comparing and
    // not for access.
    static unsigned char* AddressOf(const CGMBitmap& bitmap) { return bitmap.GetDataArrayEx(); }
    static bool HoldsNoise(const CGMBitmap& bitmap, uint32_t seed) {
        // The pin must last through the comparison, because reading unpinned relocatable pixels
        // throws.
        const BYTEArrayAutoPin pin = bitmap.GetDataArrayEx();
        return support::SamePixels(bitmap, *support::NoiseBitmap(400, 300, 1, seed));
    }

    CGMSessionReference m_session{L"Test"};
};

TEST_F(PixelMemory, LargeRequestsTakeWholeGranulesAndSmallOnesTheHeap) {
    // With granules of 32768 bytes, 65535 still fits two, while 65536 takes three. One byte below
    // a granule, in the request further down, goes to the heap.
    for (const auto& [request, slot] : {std::pair{32768, 65536}, {65535, 65536}, {65536, 98304}}) {
        const BYTEArrayPtr array = Array(request);
        EXPECT_EQ(First().GetUsedSlots().at(0).size, slot) << request;
    }
    const BYTEArrayPtr small = Array(32767);
    EXPECT_TRUE(small->HasData());
    EXPECT_TRUE(First().GetUsedSlots().empty());

    // Four bytes per entry make this exactly one granule, so palettes follow the same rule as
    // pixels.
    RGBQUADArray* palette = m_session->NewRGBQUADArray(kGranule / 4, nullptr);
    EXPECT_EQ(First().GetUsedSlots().size(), 1u);
    m_session->DeleteRGBQUADArray(palette);
    EXPECT_TRUE(First().GetUsedSlots().empty());
}

TEST_F(PixelMemory, TheTightestGapIsUsedAndTheEarlierFreedOfEqualOnes) {
    std::vector<BYTEArrayPtr> arrays;
    for (const int granules : {6, 2, 4, 2, 4, 2}) arrays.push_back(Granules(granules));
    const unsigned char* expected = arrays[4]->Get();
    // The arrays of two granules between them stay, which keeps the gaps of 6, 4 and 4 granules
    // apart. For 3 granules both gaps of 4 are tightest, and the one freed first, at index 4, must
    // win.
    for (const int i : {0, 4, 2}) arrays[i].reset();
    EXPECT_EQ(Granules(3)->Get(), expected);
}

TEST_F(PixelMemory, NeighboursCoalesceInAnyOrder) {
    std::array order{0, 1, 2};
    do {
        std::array arrays{Granules(2), Granules(3), Granules(4), Granules(2)};
        for (const int i : order) arrays[i].reset();
        // The fourth array separates the merged 2 + 3 + 4 granules from the unused rest of the
        // buffer, so two free slots remain whichever is freed last.
        ASSERT_EQ(First().GetFreeSlots().size(), 2u);
        EXPECT_EQ(First().GetFreeSlots().back().size, 9 * kGranule);
    } while (std::ranges::next_permutation(order).found);
}

TEST_F(PixelMemory, DefragmentingMovesOnlyUnpinnedRelocatablePixels) {
    BYTEArrayPtr firstGap = Granules(2);
    const BitmapPtr moving = Relocatable(1);
    BYTEArrayPtr secondGap = Granules(2);
    const BitmapPtr pinned = Relocatable(2);
    BYTEArrayPtr thirdGap = Granules(2);
    // It has the owner of a movable array, but is not that owner's pixels.
    const BYTEArrayPtr temporary = Array(400 * 300, moving.get());

    const unsigned char* start = firstGap->Get();
    const unsigned char* pinnedAt = pinned->Pin();
    const unsigned char* temporaryAt = temporary->Get();
    for (BYTEArrayPtr* gap : {&firstGap, &secondGap, &thirdGap}) gap->reset();
    BYTEChunkBuffer::DefragmentAll(L"Test");

    // The raster takes 4 granules but moves down by 2, so its old and new places overlap and the
    // copy has to cope with that.
    EXPECT_EQ(AddressOf(*moving), start);
    EXPECT_TRUE(HoldsNoise(*moving, 1));
    EXPECT_EQ(pinned->GetDataBytes(), pinnedAt);
    EXPECT_EQ(temporary->Get(), temporaryAt);
    pinned->Unpin();
    // Reading a relocatable raster without a pin is an error even though its pixels have not
    // moved.
    EXPECT_THROW(pinned->GetPixel(0, 0), std::exception);
}

TEST_F(PixelMemory, ArraysMoveIntoThePreviousBuffer) {
    const support::LogCapture log;
    BYTEArrayPtr filler = Array(300 * kMegabyte);
    // 300 MB plus one granule needs a buffer of 301 MB. That leaves 31 granules, which this array
    // fills, so the next raster has to go into a second buffer.
    const BYTEArrayPtr rest = Granules(31);
    const BitmapPtr bitmap = Relocatable(3);
    EXPECT_THAT(log.Text(), HasSubstr("BYTEChunkBuffer[0]: allocated 301MB buffer"));
    EXPECT_THAT(log.Text(), HasSubstr("BYTEChunkBuffer[1]: allocated 256MB buffer"));

    const unsigned char* start = filler->Get();
    filler.reset();
    BYTEChunkBuffer::DefragmentAll(L"Test");
    EXPECT_EQ(AddressOf(*bitmap), start);
    EXPECT_TRUE(HoldsNoise(*bitmap, 3));
    // The emptied second buffer is kept as one free slot and not returned to the system.
    EXPECT_EQ(First().GetNext()->GetFreeSlots().at(0).size, 256 * kMegabyte);
}

TEST_F(PixelMemory, TheMapShortensRunsOfGlyphRasters) {
    std::vector<BitmapPtr> rasters;
    // At four pixels to a byte each raster needs about 40,000 bytes, so two granules. The slots
    // therefore start at 0, 2, 4, 6 and 8, and the map shortens the three in the middle to two
    // dots.
    for (unsigned i = 0; i < 5; ++i) rasters.emplace_back(m_session->CreateOCRFontBitmap(L"", 400, 400 + i, 300, 300));
    BYTEArrayPtr gap = Granules(2);
    rasters.push_back(Relocatable(1));
    gap.reset();

    const support::LogCapture log;
    // The replacement strips the varying time stamp from the log, leaving text that can be
    // compared exactly.
    First().Dump(L"map");
    EXPECT_EQ(std::regex_replace(log.Text(), std::regex(R"(\[\d{4}-.*?\]: \t)"), ""),
              "\nBYTEChunkBuffer[0] Dump(map) 256MB:"
              "\n  BYTEArray slot[0:0]:\t64.0KB [(null):0 400x400]"
              "\n  BYTEArray .."
              "\n  BYTEArray slot[0:8]:\t64.0KB [(null):0 400x404]"
              "\n  BYTEArray slot[0:10]:\t64.0KB ... Free ..."
              "\n  BYTEArray slot[0:12]:\t128.0KB [(null):1 400x300] Relocatable"
              "\n  BYTEArray slot[0:16]:\t261632.0KB ... Free ..."
              "\n      261696.0KB free but fragmented into 2 chunks (of which the largest is 261632.0KB)");
}

// Leaves the process only so much more address space than it uses now.
class AddressSpaceLimit {
public:
    explicit AddressSpaceLimit(uint64_t spareBytes) {
        const orvand::pal::GlobalMemoryStatus status = orvand::pal::QueryGlobalMemoryStatus().value();
        getrlimit(RLIMIT_AS, &m_before);
        // Only the soft limit is lowered. The hard limit stays, so that the destructor can raise
        // the soft one again without privileges.
        const rlimit limit{status.totalVirtual - status.freeVirtual + spareBytes, m_before.rlim_max};
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_before); }

private:
    rlimit m_before{};
};

TEST_F(PixelMemory, UnderAnAddressSpaceLimitBlocksShrinkAndThenTheLogReports) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers need address space of their own";
#endif
    const support::LogCapture log;
    {
        const AddressSpaceLimit limit(80 * kMegabyte);
        // The usual 256 MB buffer cannot be had with 80 MB to spare, so a smaller one of 64 MB is
        // made.
        const BYTEArrayPtr most = Array(60 * kMegabyte);
        EXPECT_TRUE(most->HasData());
        // The raster needs 8224 KB but the first buffer has 4064 KB left, and even a 32 MB buffer
        // no longer fits below the limit. The raster then has no pixels, though it still reports
        // the size it should have.
        const BitmapPtr page(m_session->CreateCGMBitmap(L"", 2048, 1024, 300, 300, 4, nullptr, true));
        EXPECT_FALSE(page->HasData());
        EXPECT_EQ(page->GetDataBytesSize(), 8u * kMegabyte);
    }
    EXPECT_TRUE(Array(8 * kMegabyte)->HasData());

    const std::string text = log.Text();
    size_t position = 0;
    for (const char* line : {"BYTEChunkBuffer[0]: allocated 64MB buffer",
                             "BYTEChunkBuffer[1]: allocation exception - failed to allocate 32MB buffer (for 8224.0KB)",
                             "BYTEChunkBuffer[0] Dump() 64MB:", "slot[0:0]:\t61472.0KB", "percent of memory in use.",
                             "free  KB of virtual memory.", "Process has 1 heaps.", "bytes committed"}) {
        // Each search starts at the previous match, so the lines must also appear in this order.
        position = text.find(line, position);
        ASSERT_NE(position, std::string::npos) << line << " is missing from" << text;
    }
}

// A block that the system refuses is no shortage while a smaller one will do. Only a request that no block can meet
// asks the program's new handler, as operator new does, and is made again when the handler has made room.
TEST_F(PixelMemory, TheNewHandlerIsAskedOnlyWhenNoBlockWillDo) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "The sanitizers need address space of their own";
#endif
    static int calls = 0;
    // The handler becomes a plain function pointer and can capture nothing, so what it works on
    // has to be static.
    static std::unique_ptr<char[]> reserve;
    const std::new_handler previous = std::set_new_handler([] {
        ++calls;
        if (!reserve) throw std::bad_alloc();
        reserve.reset();
    });
    // Puts the former handler back however the test ends.
    struct Restore {
        std::new_handler handler;
        ~Restore() { std::set_new_handler(handler); }
    } restore{previous};

    const support::LogCapture log;
    const AddressSpaceLimit limit(120 * kMegabyte);
    reserve.reset(new char[40 * kMegabyte]);  // beyond what the heap keeps, so it is mapped and unmapped on its own
    const BYTEArrayPtr most = Array(60 * kMegabyte);
    EXPECT_TRUE(most->HasData());
    EXPECT_EQ(calls, 0);

    // Reserve and first buffer take 104 of the 120 MB, too much for another 32 MB buffer. The
    // handler frees the reserve and the repeated request succeeds.
    const BYTEArrayPtr more = Array(8 * kMegabyte);
    EXPECT_TRUE(more->HasData());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(reserve);

    // The reserve is gone, so the handler throws, and the caller sees an array without data rather
    // than an exception.
    EXPECT_FALSE(Array(100 * kMegabyte)->HasData());
    EXPECT_EQ(calls, 2);
}

}  // namespace
