/*
 * Takes palette memory from the heap for short arrays and from chunk memory for long ones, and
 * returns it to where it came from. No flag records the source: the entry count alone decides, so
 * m_count must describe the block as long as m_entries points to it.
 */
#include "core/RGBQUADArray.h"

#include <limits>
#include <new>

#include "core/BYTEChunkBuffer.h"
#include "core/Color.h"
#include "tracing/CTracer.h"

namespace {

constexpr int32_t kEntryBytes = sizeof(tagRGBQUAD);
constexpr int32_t kMostEntries = std::numeric_limits<int32_t>::max() / kEntryBytes;

bool LivesInChunk(int32_t entries) { return entries >= BYTEChunkBuffer::kGranule / kEntryBytes; }

}  // namespace

void RGBQUADArray::Create(int entries, CGMBitmap* owner) {
    Release();
    if (LivesInChunk(entries) && entries <= kMostEntries) {
        m_entries =
            reinterpret_cast<tagRGBQUAD*>(BYTEChunkBuffer::New(entries * kEntryBytes, owner, nullptr, m_allocator));
    } else {
        if (entries >= 0 && !LivesInChunk(entries)) m_entries = new (std::nothrow) tagRGBQUAD[entries];
        if (!m_entries) Trace(L"RGBQUADArray::Create: Failed to allocate %ld buffer", entries);
    }
    // The count is set only once memory is there; until then the 0 from Release stands.
    if (m_entries) m_count = entries;
}

void RGBQUADArray::Release() {
    if (!LivesInChunk(m_count))
        delete[] m_entries;
    else if (m_entries)
        BYTEChunkBuffer::Delete(*m_allocator, reinterpret_cast<unsigned char*>(m_entries));
    m_entries = nullptr;
    m_count = 0;
    m_allocator.reset();
}
