// What the allocator writes to the log when memory runs out. Nothing here allocates.

#include <algorithm>
#include <optional>

#include "core/BYTEArray.h"
#include "core/BYTEChunkBuffer.h"
#include "platform/MemoryStatus.h"
#include "tracing/CTracer.h"

namespace {

// Turns the slot lists of a chain into text: a map of each buffer that has a block, then the
// figures of the system and of the process heap. ReportOutOfMemory drives the whole report, going
// back to the first buffer and calling Dump on each in turn; Dump can also be called alone. Dump
// feeds the slots in address order to a SlotLines, which keeps the state of a glyph run between
// calls and must be told when the run is over. The slot lists are read in place, so the allocator
// has to stay locked throughout.
constexpr const wchar_t* kRule = L"**********************************";
constexpr const wchar_t* kRuleAfterGap = L"\n**********************************";

double Kilobytes(int64_t bytes) { return static_cast<double>(bytes) / 1024.0; }

// Writes the lines of a buffer's map. Of a run of slots whose owners are packed glyph rasters, which come by the
// hundred, only the first and the last are shown.
class SlotLines {
public:
    SlotLines(int32_t bufferIndex, const unsigned char* memory) : m_bufferIndex(bufferIndex), m_memory(memory) {}

    // The first glyph slot of a run is written at once and each later one only replaces
    // m_heldBack. Four in a row, A to D, thus give A, a line with two dots, and D.
    void AddUsed(const BYTEChunkSlot& slot) {
        const bool isGlyph = slot.owner && slot.owner->bytesPerPixel == 0;
        if (isGlyph && m_inRun) {
            // Points into the buffer's own vector, which must not change before EndRun has written
            // the slot.
            m_heldBack = &slot;
            return;
        }
        EndRun();
        WriteUsed(slot);
        m_inRun = isGlyph;
    }

    void AddFree(const BYTEChunkSlot& slot) {
        EndRun();
        Trace(L"  BYTEArray slot[%ld:%ld]:\t%0.1lfKB ... Free ...", m_bufferIndex, GranuleOf(slot),
              Kilobytes(slot.size));
    }

    // Harmless without a run. A run of one slot has nothing held back, so no dots follow it.
    void EndRun() {
        if (m_heldBack) {
            Trace(L"  BYTEArray ..");
            WriteUsed(*m_heldBack);
        }
        m_heldBack = nullptr;
        m_inRun = false;
    }

    // Slots are told apart in the log by where they start: one that begins 98304 bytes into the
    // block is granule 3.
    int32_t GranuleOf(const BYTEChunkSlot& slot) const {
        return static_cast<int32_t>((slot.address - m_memory) / BYTEChunkBuffer::kGranule);
    }

private:
    void WriteUsed(const BYTEChunkSlot& slot) const {
        if (!slot.owner) {
            Trace(L"  BYTEArray slot[%ld:%ld]:\t%0.1lfKB", m_bufferIndex, GranuleOf(slot), Kilobytes(slot.size));
            return;
        }
        const wchar_t* const noName = nullptr;
        // The size and depth come from the copy in the slot. The array is followed only for its
        // flags, and it is null for a palette.
        Trace(L"  BYTEArray slot[%ld:%ld]:\t%0.1lfKB [%s:%ld %ldx%ld]%s%s", m_bufferIndex, GranuleOf(slot),
              Kilobytes(slot.size), noName, slot.owner->bytesPerPixel, slot.owner->width, slot.owner->height,
              slot.array && slot.array->IsRelocatable() ? L" Relocatable" : L"",
              slot.array && slot.array->IsPinned() ? L" Pinned!" : L"");
    }

    int32_t m_bufferIndex;
    const unsigned char* m_memory;
    bool m_inRun = false;
    const BYTEChunkSlot* m_heldBack = nullptr;
};

void ReportFragmentation(const std::vector<BYTEChunkSlot>& freeSlots) {
    // A single free range is not fragmented, so its line in the map says enough.
    if (freeSlots.size() < 2) return;
    int64_t total = 0;
    int64_t largest = 0;
    for (const BYTEChunkSlot& slot : freeSlots) {
        total += slot.size;
        // The largest range decides whether a request can be met: free ranges of 64, 32 and 32 KB
        // add up to 128 KB but can't hold 96 KB.
        largest = std::max(largest, slot.size);
    }
    Trace(L"      %0.1lfKB free but fragmented into %ld chunks (of which the largest is %0.1lfKB)", Kilobytes(total),
          static_cast<int32_t>(freeSlots.size()), Kilobytes(largest));
}

void ReportGlobalMemory() {
    const std::optional<orvand::pal::GlobalMemoryStatus> status = orvand::pal::QueryGlobalMemoryStatus();
    if (!status) {
        Trace(L"globalMemoryStatus() returns an error.");
        return;
    }
    constexpr int kWidth = 7;
    Trace(L"There is  %*ld percent of memory in use.", kWidth, status->loadPercent);
    Trace(L"There are %*I64d total KB of physical memory.", kWidth, status->totalPhysical / 1024);
    Trace(L"There are %*I64d free  KB of physical memory.", kWidth, status->freePhysical / 1024);
    Trace(L"There are %*I64d total KB of paging file.", kWidth, status->totalPaging / 1024);
    Trace(L"There are %*I64d free  KB of paging file.", kWidth, status->freePaging / 1024);
    Trace(L"There are %*I64d total KB of virtual memory.", kWidth, status->totalVirtual / 1024);
    Trace(L"There are %*I64d free  KB of virtual memory.", kWidth, status->freeVirtual / 1024);
    // Nothing is queried for this line; the figure is a constant zero.
    Trace(L"There are %*I64d free  KB of extended memory.", kWidth, uint64_t{0});
}

// The blocks of the heap can't be walked here, so there is only the summary: the heap as one region.
void ReportHeap(const orvand::pal::HeapStatus& heap) {
    Trace(L"Walking heap %#p...", heap.address);
    Trace(
        L"\nRegion\n  %I64d bytes committed\n  %I64d bytes uncommitted\n  First block address: %#p\n"
        L"  Last block address: %#p",
        heap.committedBytes, heap.uncommittedBytes, heap.firstBlock, heap.lastBlock);
}

void ReportProcessHeaps() {
    // One query serves both the list of heaps and the summary. The count and the index in the
    // lines below are constants.
    const orvand::pal::HeapStatus heap = orvand::pal::QueryProcessHeap();
    Trace(L"Process has %d heaps.", 1);
    Trace(L"Heap %d at address: %#p.", 0, heap.address);
    Trace(kRule);
    Trace(L"Heap %d at address: %#p.", 0, heap.address);
    ReportHeap(heap);
}

}  // namespace

void BYTEChunkBuffer::Dump(const wchar_t* label) const {
    // A buffer that has had no request yet has no block, and no map.
    if (!m_memory) return;
    Trace(L"BYTEChunkBuffer[%ld] Dump(%s) %ldMB:", m_index, label, static_cast<int32_t>(m_size >> 20));

    SlotLines lines(m_index, m_memory);
    // The lists are in the order of handing out and freeing, so each granule searches both of
    // them; that gives address order without a sorted copy. The bound is inclusive to reach a slot
    // that starts in a last, partial granule.
    for (int32_t granule = 0; granule <= m_size / kGranule; ++granule) {
        for (const BYTEChunkSlot& slot : m_used)
            if (lines.GranuleOf(slot) == granule) lines.AddUsed(slot);
        for (const BYTEChunkSlot& slot : m_free)
            if (lines.GranuleOf(slot) == granule) lines.AddFree(slot);
    }
    // Without this, the last glyph slot of a run that reaches the end of the buffer would be
    // missing from the map.
    lines.EndRun();
    ReportFragmentation(m_free);
}

void BYTEChunkBuffer::ReportOutOfMemory(int64_t stoppedAtMegabytes, int64_t request) const {
    Trace(L"BYTEChunkBuffer[%ld]: allocation exception - failed to allocate %ldMB buffer (for %0.1lfKB)", m_index,
          static_cast<int32_t>(stoppedAtMegabytes), Kilobytes(request));
    Trace(kRuleAfterGap);

    // The report may start at any buffer of the chain, so it first walks back to the head; the
    // maps then cover the buffers before and after this one too.
    const BYTEChunkBuffer* buffer = this;
    while (buffer->m_previous) buffer = buffer->m_previous;
    for (; buffer; buffer = buffer->GetNext()) {
        buffer->Dump(L"");
        Trace(L"");
    }

    Trace(kRuleAfterGap);
    ReportGlobalMemory();
    Trace(kRuleAfterGap);
    ReportProcessHeaps();
    Trace(kRule);
}
