#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/LargePages.h"

namespace pictrix {

// A block of zeroed bytes. Unlike a vector it doesn't write the zeros itself, so the memory of a large image is first
// touched by the decoder, and a file that only claims to be large costs nothing.
class ByteBuffer {
public:
    ByteBuffer() = default;
    // Stays empty when the memory can't be had.
    explicit ByteBuffer(size_t size) : m_bytes(static_cast<uint8_t*>(std::calloc(size, 1))), m_size(size) {
        orvand::pal::PreferLargePages(Data(), Size());
    }

    uint8_t* Data() const { return m_bytes.get(); }
    size_t Size() const { return m_bytes ? m_size : 0; }

private:
    struct Free {
        void operator()(uint8_t* bytes) const { std::free(bytes); }
    };

    std::unique_ptr<uint8_t, Free> m_bytes;
    size_t m_size = 0;
};

}  // namespace pictrix
