#include "core/BYTEArray.h"

#include <new>
#include <stdexcept>

#include "core/BYTEChunkBuffer.h"
#include "platform/Opal.h"
#include "tracing/CTracer.h"

void BYTEArray::Create(int size, CGMBitmap* owner) {
    Release();
    m_relocatable = false;
    if (size >= BYTEChunkBuffer::kGranule) {
        m_size = size;
        m_data = BYTEChunkBuffer::New(size, owner, this, m_allocator);
        return;
    }

    m_data = size < 0 ? nullptr : new (std::nothrow) unsigned char[size];
    if (HasData())
        m_size = size;
    else
        Trace(L"BYTEArray::Create: Failed to allocate %ld buffer", size);
}

void BYTEArray::Release() {
    // The pin keeps the defragmenter from moving the memory between reading its address and giving it back.
    const BYTEArrayAutoPin pin(this);
    if (m_size < BYTEChunkBuffer::kGranule)
        delete[] m_data.load();
    else if (HasData())
        BYTEChunkBuffer::Delete(*m_allocator, m_data);
    m_data = nullptr;
    m_size = 0;
    m_allocator.reset();
}

unsigned char* BYTEArray::Get() const {
    if (m_relocatable && m_pinCount < 1) throw std::logic_error("A relocatable BYTEArray was read without a pin");
    return m_data;
}

void BYTEArray::SetRelocatable(bool relocatable) {
    const std::scoped_lock lock(m_mutex);
    m_relocatable = relocatable;
}

unsigned char* BYTEArray::Pin() {
    const std::scoped_lock lock(m_mutex);
    ++m_pinCount;
    return m_data;
}

void BYTEArray::Unpin() {
    const std::scoped_lock lock(m_mutex);
    --m_pinCount;
}

bool BYTEArray::IsPinned() const {
    const std::scoped_lock lock(m_mutex);
    return m_pinCount > 0;
}

bool BYTEArray::Relocate(unsigned char* newAddress, unsigned char* oldAddress) {
    const std::scoped_lock lock(m_mutex);
    if (m_pinCount != 0 || !m_relocatable) return false;
    opal_MoveMemory(newAddress, oldAddress, static_cast<size_t>(m_size));
    m_data = newAddress;
    return true;
}
