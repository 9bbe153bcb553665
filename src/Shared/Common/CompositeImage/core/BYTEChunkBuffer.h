#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class BYTEArray;
class BYTEArrayAllocator;
class CGMBitmap;

// A range of a chunk buffer, handed out or free.
struct BYTEChunkSlot {
    // The raster for which the slot was taken, as it was then. The allocator never follows a pointer to a raster, for
    // another thread may be changing or deleting it.
    struct Owner {
        uint32_t bytesPerPixel;
        uint32_t width;
        uint32_t height;
    };

    unsigned char* address = nullptr;
    int64_t size = 0;
    std::optional<Owner> owner;
    BYTEArray* array = nullptr;  // the array that points here; null for a palette, which therefore never moves

    unsigned char* End() const { return address + size; }
};

// One large block from which the arrays of a page's many rasters are cut, best fit first, so that they reuse the same
// memory. Buffers form a chain; freed neighbours coalesce at once, and relocatable arrays can be moved towards the
// start of the chain. The static operations lock the allocator; the others need it locked. None of them throws.
//
// When its session has ended, a buffer keeps from the system only the pages of the arrays still cut from it, which
// stay where they are, and gives each of those back as its array goes. Where the system's pages are larger than a
// granule, it keeps its whole block until the last of them goes.
class BYTEChunkBuffer {
public:
    // Arrays below this size come from the heap, and slots are whole multiples of it.
    static constexpr int32_t kGranule = 32768;

    explicit BYTEChunkBuffer(BYTEChunkBuffer* previous = nullptr);
    BYTEChunkBuffer(const BYTEChunkBuffer&) = delete;
    BYTEChunkBuffer& operator=(const BYTEChunkBuffer&) = delete;
    ~BYTEChunkBuffer();

    // Null, after a report in the log, when there is no memory and the program's new handler, if it has one, has given
    // up; a handler that returns has the request made again, as operator new does. Sets madeBy to the allocator that
    // the memory belongs to, which may outlive its session: memory goes back to it, and no other, with Delete.
    static unsigned char* New(int size, const CGMBitmap* owner, BYTEArray* array,
                              std::shared_ptr<BYTEArrayAllocator>& madeBy);
    static void Delete(BYTEArrayAllocator& allocator, unsigned char* address);
    static void DefragmentAll(const wchar_t* label);

    // Places a slot, whose size is set, in this buffer or a later one.
    unsigned char* New(BYTEChunkSlot slot);
    // An address that no buffer of the chain holds is ignored.
    static void Delete(BYTEChunkBuffer* first, unsigned char* address);
    // Returns the number of arrays moved.
    int Defragment();
    // Writes the map of the buffer to the log.
    void Dump(const wchar_t* label) const;
    // From here on, free memory of this buffer and the later ones goes back to the system. No array is placed or moved
    // in them any more.
    void Retire();

    // The bytes that all buffers of the process hold from the system.
    static int64_t MappedBytes();

    const BYTEChunkBuffer* GetNext() const { return m_next.get(); }
    const std::vector<BYTEChunkSlot>& GetUsedSlots() const { return m_used; }
    const std::vector<BYTEChunkSlot>& GetFreeSlots() const { return m_free; }

private:
    using SlotIterator = std::vector<BYTEChunkSlot>::iterator;

    static std::shared_ptr<BYTEArrayAllocator> SessionAllocator();
    // One attempt, under the allocator's lock.
    static unsigned char* NewInSession(const BYTEChunkSlot& slot, int size,
                                       std::shared_ptr<BYTEArrayAllocator>& madeBy);

    bool MakeRoomForSlot();
    bool AllocateBlock(int64_t request);
    SlotIterator FindBestFit(int64_t size);
    void AddFreeRange(unsigned char* address, int64_t size);
    int MoveIntoPrevious();
    int CloseGaps();
    void ReportOutOfMemory(int64_t stoppedAtMegabytes, int64_t request) const;
    void Unmap(unsigned char* address, int64_t size);

    unsigned char* m_memory = nullptr;  // null until the first request
    int64_t m_size = 0;
    bool m_retired = false;  // free ranges are then no longer mapped
    int32_t m_index;
    std::unique_ptr<BYTEChunkBuffer> m_next;
    BYTEChunkBuffer* m_previous;
    std::vector<BYTEChunkSlot> m_used;  // in the order of their handing out
    std::vector<BYTEChunkSlot> m_free;  // in the order of their freeing
};

// A session's chain of buffers. Its mutex is taken before that of any array.
class BYTEArrayAllocator {
public:
    // Called when the session lets go of it; the arrays still cut from it keep it alive.
    void Retire() {
        const std::scoped_lock lock(mutex);
        retired = true;
        first.Retire();
    }

    std::mutex mutex;
    BYTEChunkBuffer first;
    bool retired = false;  // guarded by the mutex
};
