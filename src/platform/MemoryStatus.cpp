/*
 * Gathers memory figures of the system and of this process from sysinfo, the kernel's text files
 * under /proc, the resource limit and the C library's allocator. KernelReport reads one such file
 * into a stack buffer and finds numbers in it, by label or by field position. A number that can't
 * be found falls back to zero or to a sysinfo figure, so only sysinfo can make the system query
 * return nothing.
 */
#include "platform/MemoryStatus.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "platform/FileDescriptor.h"
#include "platform/Opal.h"

namespace orvand::pal {
namespace {

constexpr uint64_t kUserAddressSpace = uint64_t{1} << 47;

// One of the kernel's text files about memory, read onto the stack. A file that can't be read is empty.
class KernelReport {
public:
    explicit KernelReport(const char* path) noexcept {
        const FileDescriptor file(open(path, O_RDONLY | O_CLOEXEC));
        if (!file) return;
        // A single read, so whatever lies past the first 4096 bytes goes unseen. An error gives
        // -1, which becomes a length of 0.
        const ssize_t length = Uninterrupted([&] { return read(file.Get(), m_text.data(), m_text.size()); });
        m_length = static_cast<size_t>(std::max<ssize_t>(length, 0));
    }

    // The value of a line such as "VmRSS:   1234 kB".
    std::optional<uint64_t> Bytes(std::string_view label) const noexcept {
        // Takes the first match anywhere in the text, so the label needs its colon to keep it from
        // matching the start of a longer name.
        const size_t start = Text().find(label);
        if (start == std::string_view::npos) return std::nullopt;
        const std::optional<uint64_t> kilobytes = NumberAt(start + label.size());
        return kilobytes ? std::optional(*kilobytes * 1024) : std::nullopt;
    }

    // A field of a process's "stat" line, counted from 1. Field 2, the name in parentheses, may hold blanks.
    std::optional<uint64_t> StatField(int number) const noexcept {
        // The name may itself hold a ')', so the search runs from the end. Each step then moves to
        // the blank before the next field: field 3 takes one step, field 47 takes 45.
        size_t position = Text().rfind(')');
        for (int field = 2; field < number && position != std::string_view::npos; ++field)
            position = Text().find(' ', position + 1);
        return NumberAt(position);
    }

private:
    std::string_view Text() const noexcept { return {m_text.data(), m_length}; }

    std::optional<uint64_t> NumberAt(size_t position) const noexcept {
        // A position of npos is brought down to the end of the text, where from_chars finds no
        // digits and the result is empty.
        position = std::min(Text().find_first_not_of(" \t", position), m_length);
        uint64_t number = 0;
        if (std::from_chars(m_text.data() + position, m_text.data() + m_length, number).ec != std::errc())
            return std::nullopt;
        return number;
    }

    // Left uninitialised; only the first m_length characters may be read.
    std::array<char, 4096> m_text;
    size_t m_length = 0;
};

uint64_t ProcessBytes(std::string_view label) { return KernelReport("/proc/self/status").Bytes(label).value_or(0); }

uint64_t AddressSpaceBytes() {
    rlimit limit{};
    // Without a limit, rlim_cur is RLIM_INFINITY, the largest value, so the minimum picks the
    // constant.
    return getrlimit(RLIMIT_AS, &limit) == 0 ? std::min<uint64_t>(limit.rlim_cur, kUserAddressSpace)
                                             : kUserAddressSpace;
}

double Megabytes(uint64_t bytes) { return static_cast<double>(bytes) / (1024 * 1024); }

}  // namespace

std::optional<GlobalMemoryStatus> QueryGlobalMemoryStatus() noexcept {
    struct sysinfo system {};
    if (sysinfo(&system) != 0 || system.totalram == 0) return std::nullopt;
    const uint64_t unit = system.mem_unit;

    GlobalMemoryStatus status{};
    status.totalPhysical = system.totalram * unit;
    // Unlike the free memory, the available memory includes the caches that the kernel would give up.
    const uint64_t available = KernelReport("/proc/meminfo").Bytes("MemAvailable:").value_or(system.freeram * unit);
    // The cap keeps the subtraction below from wrapping. With 16 GiB in all and 4 GiB free, the
    // load is 75.
    status.freePhysical = std::min(available, status.totalPhysical);
    status.loadPercent =
        static_cast<int32_t>((status.totalPhysical - status.freePhysical) * 100 / status.totalPhysical);
    status.totalPaging = system.totalswap * unit;
    status.freePaging = system.freeswap * unit;
    status.totalVirtual = AddressSpaceBytes();
    status.freeVirtual = status.totalVirtual - std::min(ProcessBytes("VmSize:"), status.totalVirtual);
    return status;
}

HeapStatus QueryProcessHeap() noexcept {
    constexpr int kHeapStartField = 47;
    const uintptr_t startAddress = KernelReport("/proc/self/stat").StatField(kHeapStartField).value_or(0);
    const auto* start = reinterpret_cast<const void*>(startAddress);
    // uordblks leaves out the blocks that malloc maps on their own; hblkhd counts those.
    const struct mallinfo2 heap = mallinfo2();
    return {.address = start,
            .committedBytes = heap.uordblks + heap.hblkhd,
            .uncommittedBytes = heap.fordblks,
            .firstBlock = start,
            .lastBlock = sbrk(0)};
}

}  // namespace orvand::pal

using namespace orvand::pal;

double opal_Memory_WorkingSet() noexcept { return Megabytes(ProcessBytes("VmRSS:")); }

double opal_Memory_PeakWorkingSet() noexcept { return Megabytes(ProcessBytes("VmHWM:")); }

double opal_Memory_PhysicalAvailable() noexcept {
    return Megabytes(QueryGlobalMemoryStatus().value_or(GlobalMemoryStatus{}).freePhysical);
}

bool opal_IsOSx64RunningLargeAddressAware32BitProcess(double* /*freeVirtualGB*/) noexcept {
    static_assert(sizeof(void*) == 8, "The framework is built for 64-bit processes only");
    return false;
}

void opal_MoveMemory(void* destination, const void* source, size_t count) noexcept {
    // memmove must not be given null pointers, even for no bytes.
    if (count != 0) std::memmove(destination, source, count);
}
