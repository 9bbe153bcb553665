#include "core/BYTEChunkBuffer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <new>

#include "core/CGMBitmap.h"
#include "core/CGMSession.h"
#include "platform/LargePages.h"
#include "tracing/CTracer.h"

#if __has_include(<sanitizer/asan_interface.h>)
#include <sanitizer/asan_interface.h>
#else
#define ASAN_POISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#define ASAN_UNPOISON_MEMORY_REGION(address, size) ((void)(address), (void)(size))
#endif

namespace {

constexpr int64_t kMegabyte = 1 << 20;
constexpr int64_t kSmallestSlot = 256;
constexpr int64_t kDefaultBlockMegabytes = 256;
constexpr int64_t kFallBackMegabytes = 32;
constexpr int64_t kDefragmentFrom = 0xFD8000;
constexpr int64_t kWorstExcess = 0x20000000;

int64_t SlotSizeFor(int request) {
    const int64_t powerOfTwo = std::bit_ceil(static_cast<uint32_t>(std::max(request, 1)));
    if (powerOfTwo < BYTEChunkBuffer::kGranule) return std::max(powerOfTwo, kSmallestSlot);
    return (int64_t{request} / BYTEChunkBuffer::kGranule + 1) * BYTEChunkBuffer::kGranule;
}

// The bytes that chunk buffers hold from the system, over all sessions.
constinit std::atomic<int64_t> g_mappedBytes = 0;

bool StartSession() {
    try {
        CGMSession::Instance();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// The address sanitizer sees one block; these tell it where the arrays in it end. Elsewhere they compile to nothing.
void Allow(const unsigned char* begin, const unsigned char* end) { ASAN_UNPOISON_MEMORY_REGION(begin, end - begin); }
void Forbid(const unsigned char* begin, const unsigned char* end) { ASAN_POISON_MEMORY_REGION(begin, end - begin); }

// As operator new does when memory runs out: the program's new handler may free some and have the request made again,
// or give up by throwing.
bool NewHandlerMadeRoom() noexcept {
    const std::new_handler handler = std::get_new_handler();
    if (!handler) return false;
    try {
        handler();
        return true;
    } catch (...) {
        return false;
    }
}

bool IsRelocatable(const BYTEChunkSlot& slot) { return slot.owner && slot.array && slot.array->IsRelocatable(); }

// Moves the slot's array and updates the slot; false when the array has to stay.
bool Relocate(BYTEChunkSlot& slot, unsigned char* address) {
    if (!IsRelocatable(slot)) return false;
    const int32_t bytes = slot.array->GetSize();
    Allow(address, address + bytes);
    if (!slot.array->Relocate(address, slot.address)) return false;
    slot.address = address;
    Forbid(address + bytes, slot.End());
    return true;
}

}  // namespace

// Chunks are the process-wide session's, which need not exist yet when a host works with a session of its own.
std::shared_ptr<BYTEArrayAllocator> BYTEChunkBuffer::SessionAllocator() {
    std::shared_ptr<BYTEArrayAllocator> allocator = CGMSession::CurrentAllocator();
    if (!allocator && StartSession()) allocator = CGMSession::CurrentAllocator();
    return allocator;
}

BYTEChunkBuffer::BYTEChunkBuffer(BYTEChunkBuffer* previous)
    : m_index(previous ? previous->m_index + 1 : 0), m_previous(previous) {}

BYTEChunkBuffer::~BYTEChunkBuffer() {
    if (!m_retired) {
        Unmap(m_memory, m_size);
        return;
    }
    for (const BYTEChunkSlot& slot : m_used) Unmap(slot.address, slot.size);
}

int64_t BYTEChunkBuffer::MappedBytes() { return g_mappedBytes; }

unsigned char* BYTEChunkBuffer::New(int size, const CGMBitmap* owner, BYTEArray* array,
                                    std::shared_ptr<BYTEArrayAllocator>& madeBy) {
    BYTEChunkSlot slot{.size = SlotSizeFor(size), .array = array};
    if (owner) slot.owner = {owner->GetBpp(), owner->GetWidth(), owner->GetHeight()};
    if (size < 0) return nullptr;

    // Only a request that the whole chain, with every size of block, has failed is short of memory. The handler runs
    // without the lock, for it may delete rasters of its own to make room.
    unsigned char* address = nullptr;
    while (!(address = NewInSession(slot, size, madeBy)) && NewHandlerMadeRoom()) continue;
    return address;
}

unsigned char* BYTEChunkBuffer::NewInSession(const BYTEChunkSlot& slot, int size,
                                             std::shared_ptr<BYTEArrayAllocator>& madeBy) {
    std::shared_ptr<BYTEArrayAllocator> allocator = SessionAllocator();
    std::unique_lock lock = allocator ? std::unique_lock(allocator->mutex) : std::unique_lock<std::mutex>();
    // The session may have ended on another thread since it handed its allocator out.
    while (allocator && allocator->retired) {
        lock = {};
        allocator = SessionAllocator();
        if (allocator) lock = std::unique_lock(allocator->mutex);
    }
    if (!allocator) return nullptr;
    unsigned char* address = allocator->first.New(slot);
    if (address) {
        Allow(address, address + size);
        Forbid(address + size, address + slot.size);
        madeBy = allocator;
    }
    return address;
}

void BYTEChunkBuffer::Delete(BYTEArrayAllocator& allocator, unsigned char* address) {
    const std::scoped_lock lock(allocator.mutex);
    Delete(&allocator.first, address);
}

void BYTEChunkBuffer::DefragmentAll(const wchar_t* /*label*/) {
    const std::shared_ptr<BYTEArrayAllocator> allocator = CGMSession::CurrentAllocator();
    if (!allocator) return;
    const std::scoped_lock lock(allocator->mutex);
    if (allocator->retired) return;
    for (BYTEChunkBuffer* buffer = &allocator->first; buffer; buffer = buffer->m_next.get())
        while (buffer->Defragment() > 0) continue;
}

unsigned char* BYTEChunkBuffer::New(BYTEChunkSlot slot) {
    if (slot.size >= kDefragmentFrom)
        while (Defragment() > 0) continue;
    if (!MakeRoomForSlot() || (!m_memory && !AllocateBlock(slot.size))) return nullptr;

    const SlotIterator range = FindBestFit(slot.size);
    if (range == m_free.end()) {
        if (!m_next) m_next.reset(new (std::nothrow) BYTEChunkBuffer(this));
        return m_next ? m_next->New(slot) : nullptr;
    }

    slot.address = range->address;
    range->address += slot.size;
    range->size -= slot.size;
    if (range->size == 0) m_free.erase(range);
    m_used.push_back(slot);
    return slot.address;
}

void BYTEChunkBuffer::Delete(BYTEChunkBuffer* first, unsigned char* address) {
    for (BYTEChunkBuffer* buffer = first; buffer; buffer = buffer->m_next.get()) {
        // Most arrays are short-lived, so the search starts with the youngest.
        const auto slot =
            std::ranges::find(buffer->m_used.rbegin(), buffer->m_used.rend(), address, &BYTEChunkSlot::address);
        if (slot == buffer->m_used.rend()) continue;
        Forbid(slot->address, slot->End());
        // The free neighbours of a retired buffer are unmapped already, and their addresses may be another's by now.
        if (buffer->m_retired) buffer->Unmap(slot->address, slot->size);
        buffer->AddFreeRange(slot->address, slot->size);
        buffer->m_used.erase(std::next(slot).base());
        return;
    }
}

int BYTEChunkBuffer::Defragment() {
    const int moves = m_previous ? MoveIntoPrevious() : 0;
    return moves + CloseGaps();
}

// Grows both lists ahead of one more used slot. Free ranges never outnumber the used slots by more than one, so giving
// memory back, which destructors do, needs no memory itself.
bool BYTEChunkBuffer::MakeRoomForSlot() {
    const size_t needed = m_used.size() + 2;
    try {
        for (std::vector<BYTEChunkSlot>* slots : {&m_used, &m_free})
            if (slots->capacity() < needed) slots->reserve(2 * needed);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool BYTEChunkBuffer::AllocateBlock(int64_t request) {
    int64_t megabytes = request > kDefaultBlockMegabytes * kMegabyte ? request / kMegabyte + 1 : kDefaultBlockMegabytes;
    for (; megabytes >= kFallBackMegabytes && megabytes * kMegabyte >= request; megabytes -= kFallBackMegabytes) {
        m_memory = orvand::pal::MapLargeBlock(static_cast<size_t>(megabytes * kMegabyte));
        if (!m_memory) continue;
        m_size = megabytes * kMegabyte;
        g_mappedBytes += m_size;
        m_free.push_back({m_memory, m_size});
        Trace(L"BYTEChunkBuffer[%ld]: allocated %ldMB buffer", m_index, static_cast<int32_t>(megabytes));
        return true;
    }
    ReportOutOfMemory(std::max(megabytes, kFallBackMegabytes), request);
    return false;
}

void BYTEChunkBuffer::Retire() {
    // Where a granule is not made of whole pages, the blocks stay whole until their last array goes.
    if (kGranule % orvand::pal::PageBytes() != 0) return;
    for (BYTEChunkBuffer* buffer = this; buffer && !buffer->m_retired; buffer = buffer->m_next.get()) {
        buffer->m_retired = true;
        for (const BYTEChunkSlot& range : buffer->m_free) buffer->Unmap(range.address, range.size);
    }
}

// Slots and free ranges start and end on whole granules of the block, and so on whole pages.
void BYTEChunkBuffer::Unmap(unsigned char* address, int64_t size) {
    if (!address || size <= 0) return;
    Allow(address, address + size);  // the sanitizer's marks would outlive the mapping
    orvand::pal::UnmapPages(address, static_cast<size_t>(size));
    g_mappedBytes -= size;
}

BYTEChunkBuffer::SlotIterator BYTEChunkBuffer::FindBestFit(int64_t size) {
    auto best = m_free.end();
    int64_t bestExcess = kWorstExcess;
    for (auto range = m_free.begin(); range != m_free.end() && bestExcess > 0; ++range) {
        const int64_t excess = range->size - size;
        if (excess < 0 || excess >= bestExcess) continue;
        best = range;
        bestExcess = excess;
    }
    return best;
}

// Free ranges never touch each other, so a new one has at most one neighbour on each side.
void BYTEChunkBuffer::AddFreeRange(unsigned char* address, int64_t size) {
    BYTEChunkSlot merged{address, size};
    std::erase_if(m_free, [&](const BYTEChunkSlot& range) {
        if (range.End() != address && range.address != address + size) return false;
        merged.address = std::min(merged.address, range.address);
        merged.size += range.size;
        return true;
    });
    m_free.push_back(merged);
}

// Fills the lowest gap of the previous buffer that is of any use with arrays from this one.
int BYTEChunkBuffer::MoveIntoPrevious() {
    int64_t smallest = m_size;
    for (const BYTEChunkSlot& slot : m_used)
        if (IsRelocatable(slot) && !slot.array->IsPinned()) smallest = std::min(smallest, slot.size);

    std::vector<BYTEChunkSlot>& gaps = m_previous->m_free;
    std::optional<size_t> lowest;
    for (size_t i = 0; i < gaps.size(); ++i)
        if (gaps[i].size >= smallest && (!lowest || gaps[i].address < gaps[*lowest].address)) lowest = i;
    if (!lowest) return 0;

    int moves = 0;
    for (auto slot = m_used.begin(); slot != m_used.end() && m_previous->MakeRoomForSlot();) {
        BYTEChunkSlot& gap = gaps[*lowest];
        unsigned char* const oldAddress = slot->address;
        if (slot->size >= gap.size || !Relocate(*slot, gap.address)) {
            ++slot;
            continue;
        }
        gap.address += slot->size;
        gap.size -= slot->size;
        m_previous->m_used.push_back(*slot);
        Forbid(oldAddress, oldAddress + slot->size);
        AddFreeRange(oldAddress, slot->size);
        slot = m_used.erase(slot);
        ++moves;
    }
    return moves;
}

// Slides arrays down over the free ranges just before them, until none can move.
int BYTEChunkBuffer::CloseGaps() {
    int moves = 0;
    for (int movesBefore = -1; moves != movesBefore;) {
        movesBefore = moves;
        for (BYTEChunkSlot& slot : m_used) {
            if (!IsRelocatable(slot)) continue;
            const auto gap = std::ranges::find(m_free, slot.address, &BYTEChunkSlot::End);
            if (gap == m_free.end() || !Relocate(slot, gap->address)) continue;
            const int64_t gapSize = gap->size;
            m_free.erase(gap);
            Forbid(slot.End(), slot.End() + gapSize);
            AddFreeRange(slot.End(), gapSize);
            ++moves;
        }
    }
    return moves;
}
