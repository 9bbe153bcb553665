#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/Export.h"

class BYTEArrayAllocator;
class CGMBitmap;

// The pixel memory of one raster, made and deleted by CGMSession. Small arrays live on the heap and large ones in the
// session's chunk buffers. An array that is marked relocatable may be moved by the defragmenter on any thread, so it
// can be read only while it is pinned.
class ORVAND_API BYTEArray {
public:
    BYTEArray() = default;
    BYTEArray(const BYTEArray&) = delete;
    BYTEArray& operator=(const BYTEArray&) = delete;
    ~BYTEArray() { Release(); }

    // Without memory to be had, this logs and leaves the array without data. An array without owner never moves.
    void Create(int size, CGMBitmap* owner);
    void Release();

    // Throws std::exception when the array is relocatable and not pinned.
    unsigned char* Get() const;
    bool HasData() const { return m_data != nullptr; }
    int32_t GetSize() const { return m_size; }

    bool IsRelocatable() const { return m_relocatable; }
    void SetRelocatable(bool relocatable);

    unsigned char* Pin();
    void Unpin();
    bool IsPinned() const;

    // Moves the bytes, unless the array is pinned or not relocatable. The two ranges may overlap.
    bool Relocate(unsigned char* newAddress, unsigned char* oldAddress);

private:
    // The atomics are written under the mutex and read without it.
    std::atomic<unsigned char*> m_data = nullptr;
    int32_t m_size = 0;
    // The chunk memory's own, which stays while the array holds it, even when its session has ended.
    std::shared_ptr<BYTEArrayAllocator> m_allocator;
    std::atomic<bool> m_relocatable = false;
    std::atomic<int32_t> m_pinCount = 0;
    mutable std::mutex m_mutex;
};

// Keeps a relocatable array in its place for the length of a scope.
class ORVAND_API BYTEArrayAutoPin {
public:
    explicit BYTEArrayAutoPin(BYTEArray* array) : m_array(array), m_pinned(array && array->IsRelocatable()) {
        if (m_pinned) m_array->Pin();
    }
    BYTEArrayAutoPin(const BYTEArrayAutoPin&) = delete;
    BYTEArrayAutoPin& operator=(const BYTEArrayAutoPin&) = delete;
    ~BYTEArrayAutoPin() {
        if (m_pinned) m_array->Unpin();
    }

    operator unsigned char*() const { return m_array ? m_array->Get() : nullptr; }

private:
    BYTEArray* m_array;
    bool m_pinned;
};
