#pragma once

#include <cstddef>
#include <cstdint>

// A program that links FailingAllocation.cpp replaces the global allocation functions, which the library's shared
// objects and its plug-ins then use too, so that any one allocation can be made to fail.

namespace support {

// Counts the allocations of at least the given size while it lives, and fails the given one.
class FailingAllocation {
public:
    // The call is counted from 1; 0 lets every call succeed.
    FailingAllocation(int64_t call, size_t countedSize);
    FailingAllocation(const FailingAllocation&) = delete;
    FailingAllocation& operator=(const FailingAllocation&) = delete;
    ~FailingAllocation();

    static int64_t Calls();
};

}  // namespace support
