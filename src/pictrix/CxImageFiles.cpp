/*
 * Loads images from named files, saves them, or encodes them into a malloc'd buffer, leaving the
 * PNG and JPEG work to the codec functions. The helpers throw on failure, and the CxImage methods
 * catch std::exception and pass its message to Fail. Saving encodes in memory before the target is
 * opened, so an image that can't be encoded leaves an existing file untouched. The pixel limit is
 * a single atomic shared by all images, and RequireLoadableSize checks claimed dimensions against
 * it.
 */
#include <atomic>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "pictrix/Codecs.h"
#include "pictrix/CxImage.h"
#include "platform/Text.h"

namespace {

struct CloseFile {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, CloseFile>;

constexpr char kUnknownFormat[] = "The format is neither PNG nor JPEG";

std::atomic<uint64_t> g_maxFilePixels = CxImage::kDefaultMaxFilePixels;

// File names are UTF-8 whatever the host's locale.
std::string FileName(const wchar_t* path) { return orvand::pal::ToUtf8(path ? path : L""); }

File Open(const std::string& name, const char* mode) {
    File file(std::fopen(name.c_str(), mode));
    if (!file) throw std::runtime_error("The file can't be opened");
    return file;
}

// One byte tells the formats apart, and can be put back even into a pipe. The reader checks the rest of the signature.
DWORD PeekFormat(std::FILE* file) {
    // For an empty file fgetc gives EOF, which ungetc returns without pushing anything back, so
    // the result is the unknown format.
    switch (std::ungetc(std::fgetc(file), file)) {
        case 0x89: return CXIMAGE_FORMAT_PNG;
        case 0xFF: return CXIMAGE_FORMAT_JPG;
        default: return CXIMAGE_FORMAT_UNKNOWN;
    }
}

// Nothing is guessed when encoding: CXIMAGE_FORMAT_UNKNOWN ends in the exception, unlike in Load.
pictrix::Bytes Encoded(const CxImage& image, DWORD type) {
    if (!image.IsValid()) throw std::runtime_error("There is no image to encode");
    switch (type) {
        case CXIMAGE_FORMAT_PNG: return pictrix::WritePng(image);
        case CXIMAGE_FORMAT_JPG: return pictrix::WriteJpeg(image);
        default: throw std::runtime_error(kUnknownFormat);
    }
}

void WriteFile(const std::string& name, const pictrix::Bytes& bytes) {
    File file = Open(name, "wb");
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
    // fclose flushes what is still buffered, so it can fail even after a complete fwrite.
    // release() keeps the deleter from closing the file a second time.
    if (std::fclose(file.release()) == 0 && written) return;

    std::error_code ignored;
    // A partly written regular file is removed, while a device or pipe given as the target stays.
    // With the error_code these calls report no failure of their own, so the message below gets
    // through.
    if (std::filesystem::is_regular_file(name, ignored)) std::filesystem::remove(name, ignored);
    throw std::runtime_error("The file can't be written");
}

}  // namespace

void pictrix::RequireLoadableSize(uint64_t width, uint64_t height) {
    // Read once, so that the comparison and the message use the same bound even if another thread
    // changes it.
    const uint64_t bound = g_maxFilePixels;
    if (width * height <= bound) return;
    std::array<char, 160> message{};
    std::snprintf(message.data(), message.size(), "The file claims %llu x %llu pixels, more than the %llu allowed",
                  static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                  static_cast<unsigned long long>(bound));
    throw std::runtime_error(message.data());
}

void CxImage::SetMaxFilePixels(uint64_t pixels) { g_maxFilePixels = pixels; }

uint64_t CxImage::GetMaxFilePixels() { return g_maxFilePixels; }

void CxImage::Load(const wchar_t* path, DWORD type) {
    try {
        const File file = Open(FileName(path), "rb");
        switch (type == CXIMAGE_FORMAT_UNKNOWN ? PeekFormat(file.get()) : type) {
            case CXIMAGE_FORMAT_PNG: pictrix::ReadPng(file.get(), *this); break;
            case CXIMAGE_FORMAT_JPG: pictrix::ReadJpeg(file.get(), *this); break;
            default: Fail(kUnknownFormat);
        }
    } catch (const std::exception& error) {
        Startup(type);
        Fail(error.what());
    }
}

bool CxImage::Save(const wchar_t* path, DWORD type) {
    try {
        WriteFile(FileName(path), Encoded(*this, type));
        return true;
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}

bool CxImage::Encode(uint8_t*& buffer, int32_t& size, DWORD type) {
    // Cleared first, so that the caller finds null and 0 after a failure.
    buffer = nullptr;
    size = 0;
    try {
        const pictrix::Bytes bytes = Encoded(*this, type);
        if (bytes.size() > std::numeric_limits<int32_t>::max()) return Fail("The encoded image is too large");
        // The caller owns this block and gives it back through FreeMemory, which matches malloc
        // with free.
        buffer = static_cast<uint8_t*>(std::malloc(bytes.size()));
        if (!buffer) return Fail(pictrix::kNoMemoryToEncode);
        std::memcpy(buffer, bytes.data(), bytes.size());
        size = static_cast<int32_t>(bytes.size());
        return true;
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
}

void CxImage::FreeMemory(void* buffer) { std::free(buffer); }
