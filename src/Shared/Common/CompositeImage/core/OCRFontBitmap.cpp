/*
 * Stores four two-bit pixels in a byte and finds each one by a byte index and a bit shift. The
 * constructor takes the memory from the session and records the byte total last. Reads and writes
 * check their index against that total, so a raster left without memory reads as 0 and refuses
 * writes.
 */
#include "core/OCRFontBitmap.h"

#include <cstring>
#include <limits>
#include <stdexcept>

#include "core/CGMSession.h"

namespace {

constexpr unsigned kPixelsPerByte = 4;
constexpr unsigned kPixelMask = 3;
// Binary 01010101, which is four pixels of value 1.
constexpr uint8_t kAllOnes = 0x55;

// Columns 0 to 3 give shifts 0, 2, 4 and 6.
unsigned ShiftOf(unsigned x) { return x % kPixelsPerByte * 2; }

[[noreturn]] void Unsupported() { throw std::logic_error("OCRFontBitmap does not support this operation"); }

}  // namespace

OCRFontBitmap::OCRFontBitmap(CGMSession* session, const wchar_t* /*name*/, unsigned width, unsigned height,
                             unsigned xDpi, unsigned yDpi)
    : CGMBitmap(session, width, height, xDpi, yDpi), m_rowBytes(width / kPixelsPerByte) {
    const uint64_t bytes = uint64_t{width} * height / kPixelsPerByte;
    // The session takes the size as an int. Leaving here keeps m_totalBytes at 0.
    if (bytes > std::numeric_limits<int32_t>::max()) return;
    AdoptPixels(session->NewBYTEArray(static_cast<int>(bytes), this));
    if (!HasData()) return;
    // The base version is named because this class's own GetDataBytes throws.
    std::memset(CGMBitmap::GetDataBytes(), kAllOnes, bytes);
    m_totalBytes = m_rowBytes * height;
}

unsigned char* OCRFontBitmap::GetPackedBytes() const { return CGMBitmap::GetDataBytes(); }

unsigned char OCRFontBitmap::GetPixel(unsigned x, unsigned y) const {
    const uint64_t index = uint64_t{y} * m_rowBytes + x / kPixelsPerByte;
    return index < m_totalBytes ? (GetPackedBytes()[index] >> ShiftOf(x)) & kPixelMask : 0;
}

bool OCRFontBitmap::SetPixel(unsigned x, unsigned y, unsigned char value, bool /*onlyIf*/, unsigned char /*ifValue*/) {
    const uint64_t index = uint64_t{y} * m_rowBytes + x / kPixelsPerByte;
    if (index >= m_totalBytes) return false;
    unsigned char& byte = GetPackedBytes()[index];
    // Clears the pixel's two bits before setting them, so its three neighbours survive. Column 6
    // has shift 4: writing 3 turns 0x55 into 0x45, then 0x75.
    byte = static_cast<unsigned char>((byte & ~(kPixelMask << ShiftOf(x))) | (value & kPixelMask) << ShiftOf(x));
    return true;
}

unsigned char* OCRFontBitmap::GetDataBytes() const { Unsupported(); }
int OCRFontBitmap::DrawLine(unsigned, unsigned, unsigned, unsigned, unsigned char, bool, unsigned char) {
    Unsupported();
}
void OCRFontBitmap::DrawExtents(const CGMExtents&, unsigned char, bool, unsigned char, bool) { Unsupported(); }
void OCRFontBitmap::FillExtents(const CGMExtents&, unsigned char, bool, unsigned char, bool) { Unsupported(); }
void OCRFontBitmap::ReservedSlot41() { Unsupported(); }
void OCRFontBitmap::ReservedSlot42() { Unsupported(); }
