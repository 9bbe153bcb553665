/*
 * Splits and joins '/'-separated paths purely as text, without asking the file system anything.
 * The splitting helpers return views into their argument, so a result lives only as long as the
 * path it came from. The exported opal_Path functions turn null arguments into empty text and hand
 * the result to FillBuffer, which copies it out or reports false.
 */
#include "platform/Paths.h"

#include "platform/Opal.h"
#include "platform/Text.h"

namespace orvand::pal {
namespace {

std::wstring_view FileName(std::wstring_view path) {
    const size_t slash = path.rfind(L'/');
    return slash == path.npos ? path : path.substr(slash + 1);
}

std::wstring_view DirectoryName(std::wstring_view path) {
    const size_t slash = path.rfind(L'/');
    if (slash == path.npos) return {};
    return path.substr(0, std::max<size_t>(slash, 1));  // the root keeps its slash
}

// The dot that begins the name of a hidden file doesn't begin an extension.
std::wstring_view Extension(std::wstring_view path) {
    const std::wstring_view name = FileName(path);
    const size_t dot = name.rfind(L'.');
    // Only the file name is searched, so the dot in "a.d/b" doesn't count. "x.tar.gz" gives ".gz",
    // and "/home/.profile" gives nothing because its dot is at 0.
    return dot == name.npos || dot == 0 ? std::wstring_view() : name.substr(dot);
}

std::wstring_view WithoutExtension(std::wstring_view path) {
    return path.substr(0, path.size() - Extension(path).size());
}

std::wstring Combine(std::wstring_view directory, std::wstring_view name) {
    // An absolute name replaces the directory instead of being appended to it.
    if (directory.empty() || name.starts_with(L'/')) return std::wstring(name);
    std::wstring path(directory);
    if (!path.ends_with(L'/')) path += L'/';
    return path.append(name);
}

}  // namespace

std::wstring DottedExtension(std::wstring_view extension) {
    return std::wstring(extension.empty() || extension.starts_with(L'.') ? L"" : L".").append(extension);
}

std::wstring_view FileNameWithoutExtension(std::wstring_view path) noexcept { return WithoutExtension(FileName(path)); }

NativePath::NativePath(std::wstring_view path) noexcept {
    const size_t length = EncodeUtf8(path, m_bytes).size();
    // Encoding stops before a character that doesn't fit, and a character takes at most four
    // bytes, so a cut path still fills at least PATH_MAX + 1 bytes. A length below PATH_MAX
    // therefore proves that the path is whole.
    m_bytes[length < PATH_MAX ? length : 0] = '\0';
}

}  // namespace orvand::pal

using namespace orvand::pal;

bool opal_Path_GetDirectoryName(const wchar_t* path, size_t capacity, wchar_t* output) noexcept {
    return FillBuffer(output, capacity, [&] { return DirectoryName(OrEmpty(path)); });
}

bool opal_Path_GetFileNameWithoutExtension(const wchar_t* path, size_t capacity, wchar_t* output) noexcept {
    return FillBuffer(output, capacity, [&] { return FileNameWithoutExtension(OrEmpty(path)); });
}

bool opal_Path_GetExtension(const wchar_t* path, size_t capacity, wchar_t* output) noexcept {
    return FillBuffer(output, capacity, [&] { return Extension(OrEmpty(path)); });
}

bool opal_Path_ChangeExtension(const wchar_t* path, const wchar_t* extension, size_t capacity,
                               wchar_t* output) noexcept {
    return FillBuffer(output, capacity, [&] {
        // "a/b.txt" with "png" becomes "a/b.png"; with a null or empty extension it becomes "a/b".
        return std::wstring(WithoutExtension(OrEmpty(path))) + DottedExtension(OrEmpty(extension));
    });
}

bool opal_Path_Combine(const wchar_t* directory, const wchar_t* name, size_t capacity, wchar_t* output) noexcept {
    return FillBuffer(output, capacity, [&] { return Combine(OrEmpty(directory), OrEmpty(name)); });
}
