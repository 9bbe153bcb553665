/*
 * Tests for and deletes files and reserves temporary ones. A temporary file is created by the same
 * call that picks its name, so no other process can take the name in between.
 */
#include <fcntl.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "platform/FileDescriptor.h"
#include "platform/Opal.h"
#include "platform/Paths.h"
#include "platform/Text.h"

using namespace orvand::pal;

bool opal_File_Exists(const wchar_t* path) noexcept {
    struct stat status {};
    // stat follows symbolic links, so a link to a missing file doesn't count as existing.
    return stat(NativePath(OrEmpty(path)).Get(), &status) == 0 && !S_ISDIR(status.st_mode);
}

bool opal_File_Delete(const wchar_t* path) noexcept { return unlink(NativePath(OrEmpty(path)).Get()) == 0; }

namespace orvand::pal {
namespace {

std::string DefaultTempDirectory() {
    const char* directory = secure_getenv("TMPDIR");
    return directory && *directory ? directory : "/tmp";
}

}  // namespace

OrvandTempFileManager::OrvandTempFileManager(const wchar_t* directory)
    : m_directory(directory ? ToUtf8(directory) : DefaultTempDirectory()) {}

bool OrvandTempFileManager::MakeTempFile(size_t capacity, wchar_t* output, const wchar_t* prefix,
                                         const wchar_t* extension) const noexcept {
    // Set only once the file exists, and kept outside the lambda so that the file can be removed
    // when its path doesn't fit the output.
    std::string created;
    const bool named = FillBuffer(output, capacity, [&] {
        const std::string suffix = ToUtf8(DottedExtension(OrEmpty(extension)));
        // Absolute, because the host may change its working directory while the file is in use.
        std::string path = std::filesystem::absolute(m_directory) / (ToUtf8(OrEmpty(prefix)) + "XXXXXX" + suffix);
        // The suffix length tells mkostemps where the six X's end; it replaces them in place.
        const FileDescriptor file(mkostemps(path.data(), static_cast<int>(suffix.size()), O_CLOEXEC));
        if (file) created = std::move(path);
        return FromUtf8(created);
    });
    if (created.empty()) return false;
    if (!named) unlink(created.c_str());
    return named;
}

}  // namespace orvand::pal
