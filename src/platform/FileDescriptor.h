#pragma once

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace orvand::pal {

// Owns an open file. A negative number, as a failed open() gives, stands for none.
class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) noexcept : m_descriptor(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (*this) close(m_descriptor);
    }

    explicit operator bool() const noexcept { return m_descriptor >= 0; }
    int Get() const noexcept { return m_descriptor; }
    int Release() noexcept { return std::exchange(m_descriptor, -1); }

private:
    int m_descriptor;
};

// Repeats a system call that one of the host's signals has interrupted.
template <class Call>
auto Uninterrupted(Call call) noexcept {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

// False when not every byte could be written.
inline bool WriteAll(int descriptor, const void* data, size_t size) noexcept {
    for (size_t done = 0; done < size;) {
        const ssize_t count =
            Uninterrupted([&] { return write(descriptor, static_cast<const char*>(data) + done, size - done); });
        if (count <= 0) return false;
        done += static_cast<size_t>(count);
    }
    return true;
}

}  // namespace orvand::pal
