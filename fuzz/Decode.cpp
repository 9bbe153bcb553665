// The bytes as a PNG or JPEG file given to CxImage, and whatever loads saved again in both formats. The lossless format
// must give back the very pixels that it was given.
//
// A small image then goes on as a page, on both roads: files bring palettes, transparency and resolutions that drawn
// pages don't.
//
// The checksums of a PNG's chunks are made right before it is loaded: the fuzzer can't compute them, and a file whose
// every change fails its checksum would never get further.

#include <sys/mman.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "page/OrvandCGMImage.h"
#include "pictrix/CxImage.h"

namespace {

// A file that lives in memory only, named by a path that any code that opens files can use.
class MemoryFile {
public:
    MemoryFile() : m_descriptor(memfd_create("fuzz-image", 0)) {}
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile() {
        if (m_descriptor >= 0) close(m_descriptor);
    }

    bool Write(const uint8_t* data, size_t size) {
        if (m_descriptor < 0 || ftruncate(m_descriptor, 0) != 0) return false;
        return pwrite(m_descriptor, data, size, 0) == static_cast<ssize_t>(size);
    }

    std::wstring Path() const {
        const std::string path = "/proc/self/fd/" + std::to_string(m_descriptor);
        return {path.begin(), path.end()};
    }

private:
    int m_descriptor;
};

std::vector<uint8_t> WithChunkChecksums(const uint8_t* data, size_t size) {
    std::vector<uint8_t> file(data, data + size);
    constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return file;
    // Each chunk is its length, its type, its data and the checksum of type and data.
    for (size_t at = sizeof kSignature; at + 12 <= size;) {
        const size_t length =
            size_t{file[at]} << 24 | size_t{file[at + 1]} << 16 | size_t{file[at + 2]} << 8 | file[at + 3];
        if (length > size - at - 12) break;
        const uLong sum = crc32(0, &file[at + 4], static_cast<uInt>(length + 4));
        for (int i = 0; i < 4; ++i) file[at + 8 + length + i] = static_cast<uint8_t>(sum >> (24 - 8 * i));
        at += length + 12;
    }
    return file;
}

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool SamePixels(const CxImage& a, const CxImage& b) {
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBpp() != b.GetBpp()) return false;
    for (DWORD y = 0; y < a.GetHeight(); ++y) {
        const auto row = static_cast<int32_t>(y);
        if (a.IsIndexed()) {
            for (DWORD x = 0; x < a.GetWidth(); ++x) {
                const auto column = static_cast<int32_t>(x);
                if (a.GetPixelIndex(column, row) != b.GetPixelIndex(column, row)) return false;
            }
        } else if (std::memcmp(a.GetBits(y), b.GetBits(y), size_t{a.GetWidth()} * a.GetBpp() / 8) != 0) {
            return false;
        }
        if (a.AlphaIsValid() != b.AlphaIsValid()) return false;
        if (a.AlphaIsValid() && std::memcmp(a.AlphaGetPointer(0, row), b.AlphaGetPointer(0, row), a.GetWidth()) != 0)
            return false;
    }
    return true;
}

void CheckRoundTrip(CxImage& image, MemoryFile& file) {
    if (!image.Save(file.Path().c_str(), CXIMAGE_FORMAT_PNG)) Fail("A decoded image could not be saved as PNG");
    const CxImage again(file.Path().c_str(), CXIMAGE_FORMAT_UNKNOWN);
    if (!again.IsValid()) Fail("A saved PNG could not be loaded");
    if (!SamePixels(image, again)) Fail("A PNG came back with other pixels");

    uint8_t* jpeg = nullptr;
    int32_t size = 0;
    if (!image.Encode(jpeg, size, CXIMAGE_FORMAT_JPG)) Fail("A decoded image could not be encoded as JPEG");
    const bool written = file.Write(jpeg, static_cast<size_t>(size));
    CxImage::FreeMemory(jpeg);
    if (!written) return;
    const CxImage decoded(file.Path().c_str(), CXIMAGE_FORMAT_JPG);
    if (!decoded.IsValid() || decoded.GetWidth() != image.GetWidth() || decoded.GetHeight() != image.GetHeight())
        Fail("An encoded JPEG could not be loaded");
}

void Segment(const CxImage& image) {
    constexpr uint64_t kMaxPixels = 256 * 256;
    if (uint64_t{image.GetWidth()} * image.GetHeight() > kMaxPixels) return;
    for (const DWORD flags : {DWORD{0}, OCR_FLAG_CGM | OCR_FLAG_AUTOROTATE}) {
        CxImage copy(image);
        OrvandCGMImage page;
        try {
            if (page.Initialize(copy, CXIMAGEPLUS_TYPE_COLORORBETTER, flags, CXIMAGEPLUS_ORDER_IVT, 1, nullptr))
                (void)page.Process(nullptr);
        } catch (const std::bad_alloc&) {
            // A clean failure that hosts are told to expect.
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    MemoryFile file;
    const std::vector<uint8_t> bytes = WithChunkChecksums(data, size);
    if (!file.Write(bytes.data(), bytes.size())) return 0;
    CxImage image(file.Path().c_str(), CXIMAGE_FORMAT_UNKNOWN);
    if (!image.IsValid()) return 0;
    CheckRoundTrip(image, file);
    Segment(image);
    return 0;
}
