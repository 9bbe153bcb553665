#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Opal.h"
#include "platform/Paths.h"
#include "platform/Process.h"
#include "platform/Settings.h"
#include "platform/Text.h"

using namespace orvand::pal;

namespace {

using PathBuffer = std::array<char, PATH_MAX>;

PathBuffer FindOwnDirectory() noexcept {
    PathBuffer path{};
    Dl_info module{};
    if (!dladdr(reinterpret_cast<void*>(&FindOwnDirectory), &module) || !realpath(module.dli_fname, path.data()))
        return {};
    path[std::max<size_t>(std::string_view(path.data()).rfind('/'), 1)] = '\0';
    return path;
}

// Found while loading: the loader may know this library by a path relative to the working directory of that moment.
const PathBuffer kOwnDirectory = FindOwnDirectory();

}  // namespace

bool opal_Directory_GetSupportDirectory(wchar_t* buffer, size_t capacity) noexcept {
    return FillBuffer(buffer, capacity, [] { return FromUtf8(kOwnDirectory.data()); }) && buffer[0] != L'\0';
}

bool opal_Directory_GetIRISBinaryDirectory(wchar_t* buffer, size_t capacity) noexcept {
    return FillBuffer(buffer, capacity, [] { return Settings().GetString(L"IRISBinaryDirectory"); }) &&
           buffer[0] != L'\0';
}

void* opal_LoadLibraryW(const wchar_t* fileName, const wchar_t* directory) noexcept {
    const std::wstring_view name = OrEmpty(fileName);
    if (name.empty() || name.find(L'/') != name.npos || !OrEmpty(directory).starts_with(L'/')) return nullptr;

    std::array<wchar_t, PATH_MAX> path;
    if (!opal_Path_Combine(directory, fileName, path.size(), path.data())) return nullptr;
    const NativePath nativePath(path.data());
    // To dlopen, an empty path means the host program.
    if (*nativePath.Get() == '\0') return nullptr;
    // Binding now turns a missing symbol into a failed load; binding lazily would end the process at the first call.
    return dlopen(nativePath.Get(), RTLD_NOW | RTLD_LOCAL);
}

void* opal_FindSymbol(void* module, const char* name) noexcept {
    return module && name ? dlsym(module, name) : nullptr;
}

void opal_FreeLibrary(void* module) noexcept {
    if (module) dlclose(module);
}

namespace orvand::pal {

uint32_t CurrentProcessId() noexcept { return static_cast<uint32_t>(getpid()); }

std::wstring HostProgramName() {
    PathBuffer path;
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0) return {};
    return std::wstring(FileNameWithoutExtension(FromUtf8({path.data(), static_cast<size_t>(length)})));
}

}  // namespace orvand::pal
