/*
 * Works out how many processors the process can use, as the smallest of three counts: the
 * hardware's, the affinity mask's and the control group quota's. A count that can't be found out
 * is an empty optional and doesn't narrow the result, so failures to read or parse are passed
 * along as "no limit" rather than as errors. For the quota, the process's group is looked up in
 * /proc/self/cgroup, then the quota files of that group and its parents are read, in the unified
 * hierarchy first and in the older cpu hierarchy after it.
 */
#include "platform/Processors.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/FileDescriptor.h"

namespace orvand::pal {
namespace {

// A small kernel file, whole; empty when it can't be read.
std::string ReadSmallFile(const std::string& path) {
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!file) return {};
    std::array<char, 4096> buffer;
    const ssize_t length = Uninterrupted([&] { return read(file.Get(), buffer.data(), buffer.size()); });
    return length > 0 ? std::string(buffer.data(), static_cast<size_t>(length)) : std::string();
}

std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\n");
    if (first == text.npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n") + 1 - first);
}

std::optional<int64_t> NumberOf(std::string_view text) {
    text = Trimmed(text);
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number. "max" fails at its first letter, which is how a group
    // without a quota comes out as having none, and "12x" fails because parsing ends early.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<int> ProcessorsOf(std::optional<int64_t> quota, std::optional<int64_t> period) {
    // A quota of -1, the older hierarchy's way to say unlimited, ends here, and so does a zero
    // period, which would otherwise be divided by.
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    // Rounds up: 150000 of 100000 gives (150000 + 99999) / 100000 = 2. The cap is applied before
    // the cast, so a huge ratio can't wrap around.
    return static_cast<int>(std::min<int64_t>((*quota + *period - 1) / *period, INT32_MAX));
}

std::optional<int> Narrower(std::optional<int> a, std::optional<int> b) {
    if (!a) return b;
    if (!b) return a;
    return std::min(*a, *b);
}

std::optional<int> AffinityCount() noexcept {
    // Sets grow until the kernel's mask fits; machines with more than 1024 processors exist.
    for (int processors = 1024; processors <= (1 << 20); processors *= 2) {
        cpu_set_t* set = CPU_ALLOC(processors);
        if (!set) return std::nullopt;
        const size_t bytes = CPU_ALLOC_SIZE(processors);
        // The 0 asks for the calling thread's mask.
        const bool known = sched_getaffinity(0, bytes, set) == 0;
        const int count = known ? CPU_COUNT_S(bytes, set) : 0;
        // EINVAL means that the set is smaller than the kernel's mask, so the loop doubles it;
        // another error wouldn't go away with a larger set. errno is read before the set is freed,
        // since later calls may change it.
        const bool tooSmall = !known && errno == EINVAL;
        CPU_FREE(set);
        if (known) return count;
        if (!tooSmall) return std::nullopt;
    }
    return std::nullopt;
}

// The group of the given controller ("" for the unified hierarchy) in /proc/self/cgroup.
std::optional<std::string> GroupOf(std::string_view cgroups, std::string_view controller) {
    for (size_t start = 0; start < cgroups.size();) {
        size_t end = cgroups.find('\n', start);
        if (end == cgroups.npos) end = cgroups.size();
        const std::string_view line = cgroups.substr(start, end - start);
        start = end + 1;
        // In "4:cpu,cpuacct:/jobs/a" the colons at 1 and 13 enclose the controllers, and the rest
        // is the group. Only the first two colons are looked for, so a group name may contain more
        // of them. The unified hierarchy's line has nothing between its colons.
        const size_t first = line.find(':');
        const size_t second = first == line.npos ? line.npos : line.find(':', first + 1);
        if (second == line.npos) continue;
        const std::string_view controllers = line.substr(first + 1, second - first - 1);
        const bool matches = controller.empty() ? controllers.empty() : [&] {
            for (size_t at = 0; at <= controllers.size();) {
                size_t comma = controllers.find(',', at);
                if (comma == controllers.npos) comma = controllers.size();
                // Whole names between commas are compared, so that "cpu" matches neither "cpuset"
                // nor "cpuacct".
                if (controllers.substr(at, comma - at) == controller) return true;
                at = comma + 1;
            }
            return false;
        }();
        if (matches) return std::string(line.substr(second + 1));
    }
    return std::nullopt;
}

// A group and each of its parents, the group first; a quota anywhere above binds it as well.
template <typename Read>
std::optional<int> QuotaAlong(std::string group, Read read) {
    std::optional<int> narrowest;
    for (;;) {
        // The root is passed as empty text because the readers append "/cpu.max" or the like to
        // it. "/a/b" is read as "/a/b", "/a" and "".
        narrowest = Narrower(narrowest, read(group == "/" ? std::string() : group));
        const size_t slash = group.find_last_of('/');
        if (slash == group.npos || group == "/") return narrowest;
        // The parent of "/a" is "/", not an empty string, so the root gets its own turn before the
        // loop ends.
        group = slash == 0 ? "/" : group.substr(0, slash);
    }
}

std::optional<int> QuotaCount() {
    const std::string cgroups = ReadSmallFile("/proc/self/cgroup");
    if (const std::optional<std::string> group = GroupOf(cgroups, "")) {
        const std::optional<int> unified = QuotaAlong(*group, [](const std::string& path) {
            return ProcessorsOfQuota(ReadSmallFile("/sys/fs/cgroup" + path + "/cpu.max"));
        });
        // Without a quota here the search goes on, since a system may have both hierarchies
        // mounted and keep the cpu controller in the older one.
        if (unified) return unified;
    }
    if (const std::optional<std::string> group = GroupOf(cgroups, "cpu")) {
        // The older cpu controller may be mounted under either name; the first mount that yields a
        // quota decides.
        for (const char* mount : {"/sys/fs/cgroup/cpu", "/sys/fs/cgroup/cpu,cpuacct"}) {
            const std::optional<int> legacy = QuotaAlong(*group, [mount](const std::string& path) {
                const std::string folder = mount + path;
                return ProcessorsOfQuota(ReadSmallFile(folder + "/cpu.cfs_quota_us"),
                                         ReadSmallFile(folder + "/cpu.cfs_period_us"));
            });
            if (legacy) return legacy;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<int> ProcessorsOfQuota(std::string_view cpuMax) noexcept {
    cpuMax = Trimmed(cpuMax);
    const size_t blank = cpuMax.find(' ');
    // The empty text of an unreadable file also ends here.
    if (blank == cpuMax.npos) return std::nullopt;
    return ProcessorsOf(NumberOf(cpuMax.substr(0, blank)), NumberOf(cpuMax.substr(blank + 1)));
}

std::optional<int> ProcessorsOfQuota(std::string_view quota, std::string_view period) noexcept {
    return ProcessorsOf(NumberOf(quota), NumberOf(period));
}

int NarrowestProcessorCount(unsigned reported, std::optional<int> affinity, std::optional<int> quota) noexcept {
    std::optional<int> count =
        reported > 0 ? std::optional(static_cast<int>(std::min<unsigned>(reported, INT32_MAX))) : std::nullopt;
    // An empty optional compares as less than any number, so this one test leaves out both a
    // missing count and a zero. With 16 reported, a mask of 8 and a quota of 2 the result is 2;
    // with nothing known it is 1.
    if (affinity > 0) count = Narrower(count, affinity);
    if (quota > 0) count = Narrower(count, quota);
    return std::max(count.value_or(1), 1);
}

int UsableProcessorCount() noexcept {
    try {
        return NarrowestProcessorCount(std::thread::hardware_concurrency(), AffinityCount(), QuotaCount());
    } catch (...) {
        // Reading the control groups may run out of memory; the mask alone still tells.
        return NarrowestProcessorCount(std::thread::hardware_concurrency(), AffinityCount(), std::nullopt);
    }
}

}  // namespace orvand::pal
