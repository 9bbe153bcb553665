#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "platform/Export.h"

namespace orvand::pal {

// A view of a named block of memory that only the current user can reach, and that lives as long as somebody has it
// open. Every view holds a shared file lock, which the kernel drops when a process dies: a block that nobody has
// locked is a leftover, and is replaced instead of being believed.
class ORVAND_API SharedMemory {
public:
    // Fills a new block, which starts as zeros, before anybody else can see it.
    using Initializer = std::function<void(std::span<std::byte>)>;

    SharedMemory() = default;
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;
    ~SharedMemory() { Close(); }

    // Closes the present view, then joins the block or creates it. Refuses a block that belongs to another user, is
    // open to other users or is too small.
    bool Open(const std::string& name, size_t size, const Initializer& initialize);
    // The last view to close removes the block.
    void Close() noexcept;

    // Null without a view.
    void* Data() const noexcept { return m_data; }

private:
    std::string m_path;
    void* m_data = nullptr;
    size_t m_size = 0;
    int m_descriptor = -1;
    uint32_t m_openerId = 0;
};

}  // namespace orvand::pal
