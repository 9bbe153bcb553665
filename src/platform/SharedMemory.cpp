#include "platform/SharedMemory.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <vector>

#include "platform/FileDescriptor.h"
#include "platform/Process.h"

namespace orvand::pal {
namespace {

constexpr mode_t kOwnerOnly = S_IRUSR | S_IWUSR;
// An attempt is repeated only after a leftover, or when the block was removed under it.
constexpr int kMaxAttempts = 16;

enum class Outcome { Joined, Refused, Removed };

bool Lock(int descriptor, int operation) {
    return Uninterrupted([&] { return flock(descriptor, operation); }) == 0;
}

// The contents are written, not stored through the view: on a full file system a write fails where a store faults.
bool Fill(int descriptor, size_t size, const SharedMemory::Initializer& initialize) {
    std::vector<std::byte> contents(size);
    initialize(contents);
    return fchmod(descriptor, kOwnerOnly) == 0 && WriteAll(descriptor, contents.data(), size);
}

// Makes the open file a block that is ready for use, with a shared lock on it.
Outcome Join(int descriptor, const std::string& path, size_t size, const SharedMemory::Initializer& initialize) {
    struct stat status {};
    // The owner comes first: a stranger could hold the lock for ever.
    if (fstat(descriptor, &status) != 0 || status.st_uid != geteuid()) return Outcome::Refused;

    const bool isAlone = Lock(descriptor, LOCK_EX | LOCK_NB);
    const bool isPrivate = (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    if (!isAlone && !(isPrivate && Lock(descriptor, LOCK_SH))) return Outcome::Refused;
    if (fstat(descriptor, &status) != 0) return Outcome::Refused;
    if (status.st_nlink == 0) return Outcome::Removed;
    if (!isAlone) return static_cast<size_t>(status.st_size) >= size ? Outcome::Joined : Outcome::Refused;

    const bool isLeftover = status.st_size != 0 || !isPrivate;
    if (!isLeftover && Fill(descriptor, size, initialize) && Lock(descriptor, LOCK_SH)) return Outcome::Joined;
    shm_unlink(path.c_str());
    return isLeftover ? Outcome::Removed : Outcome::Refused;
}

}  // namespace

bool SharedMemory::Open(const std::string& name, size_t size, const Initializer& initialize) {
    Close();
    m_path = "/" + name;
    for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
        FileDescriptor file(shm_open(m_path.c_str(), O_RDWR | O_CREAT, kOwnerOnly));
        const Outcome outcome = file ? Join(file.Get(), m_path, size, initialize) : Outcome::Refused;
        if (outcome == Outcome::Refused) break;
        if (outcome == Outcome::Removed) continue;

        m_descriptor = file.Release();
        m_openerId = CurrentProcessId();
        void* const data = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_SHARED, m_descriptor, 0);
        if (data == MAP_FAILED) break;
        m_data = data;
        m_size = size;
        return true;
    }
    Close();
    return false;
}

void SharedMemory::Close() noexcept {
    if (m_data) munmap(std::exchange(m_data, nullptr), m_size);
    const std::string path = std::move(m_path);
    const FileDescriptor file(std::exchange(m_descriptor, -1));
    // A forked child shares its parent's lock, and would take itself for the last holder.
    if (!file || m_openerId != CurrentProcessId() || !Lock(file.Get(), LOCK_EX | LOCK_NB)) return;
    // Once this block has lost its name, the name may belong to a newer one.
    if (struct stat status{}; fstat(file.Get(), &status) == 0 && status.st_nlink != 0) shm_unlink(path.c_str());
}

}  // namespace orvand::pal
