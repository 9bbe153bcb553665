#pragma once

#include <cstdint>
#include <memory>

#include "platform/Export.h"
#include "platform/Types.h"

class BYTEArrayAllocator;
class CGMBitmap;

// The palette memory of one raster, made and deleted by CGMSession. It never moves.
class ORVAND_API RGBQUADArray {
public:
    RGBQUADArray() = default;
    RGBQUADArray(const RGBQUADArray&) = delete;
    RGBQUADArray& operator=(const RGBQUADArray&) = delete;
    ~RGBQUADArray() { Release(); }

    // Without memory to be had, this logs and leaves the array empty.
    void Create(int entries, CGMBitmap* owner);
    void Release();

    orvand::pal::tagRGBQUAD* Get() const { return m_entries; }
    int32_t GetCount() const { return m_count; }

private:
    orvand::pal::tagRGBQUAD* m_entries = nullptr;
    int32_t m_count = 0;
    std::shared_ptr<BYTEArrayAllocator> m_allocator;  // of chunk memory, which stays while the array holds it
};
