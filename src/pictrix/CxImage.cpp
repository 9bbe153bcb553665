/*
 * Manages the memory and the description of an image. The pixels, the alpha plane and m_format
 * belong together: Create replaces them, Transfer moves them and Destroy drops them. m_info, with
 * the resolution and the last error, survives Destroy, so a failed operation can empty the image
 * and still say why. Copies go through CreateLike, which relies on Create for the size checks and
 * the allocation.
 */
#include "pictrix/CxImage.h"

#include <cstdio>
#include <cstring>
#include <utility>

#include "pictrix/PackedRow.h"

namespace {

// Room for an A0 sheet at 600 dpi, while pixel counts and coordinates stay well within 32 bits.
constexpr uint64_t kMaxPixels = uint64_t{1} << 30;
// Together with kMaxPixels this lets an image of the full width have at most 1073 lines. It also
// keeps the bits of a row within 32 bits: 1,000,000 * 24 + 31 is 24,000,031.
constexpr DWORD kMaxSide = 1'000'000;

constexpr char kOutOfMemory[] = "Not enough memory for the image";

// Needs at least two colors, or it would divide by zero. Four colors give the levels 0, 85, 170
// and 255.
CxImage::Color RampColor(DWORD index, DWORD colors) {
    const auto level = static_cast<uint8_t>(index * 255 / (colors - 1));
    return {level, level, level, 0};
}

}  // namespace

CxImage::CxImage(DWORD type) { m_info.type = type; }

// A constructor has no result to return, so callers learn of a failure through IsValid.
CxImage::CxImage(DWORD width, DWORD height, DWORD bpp, DWORD type) { Create(width, height, bpp, type); }

CxImage::CxImage(const wchar_t* path, DWORD type) : CxImage(type) { Load(path, type); }

CxImage::CxImage(const CxImage& source) { Copy(source); }

CxImage::CxImage(CxImage&& source) noexcept { Transfer(source); }

CxImage& CxImage::operator=(const CxImage& source) {
    Copy(source);
    return *this;
}

CxImage& CxImage::operator=(CxImage&& source) noexcept {
    Transfer(source);
    return *this;
}

CxImage::~CxImage() = default;

void CxImage::Startup(DWORD type) {
    Destroy();
    // Destroy leaves m_info alone, so it is reset here.
    m_info = {.type = type};
}

// The old image goes first, so after any failure this one is empty and invalid, whatever it held
// before.
bool CxImage::Create(DWORD width, DWORD height, DWORD bpp, DWORD type) {
    Destroy();
    m_info.type = type;
    if (bpp != 1 && bpp != 2 && bpp != 4 && bpp != 8 && bpp != 24) return Fail("Unsupported number of bits per pixel");
    if (width == 0 || height == 0) return Fail("The image has no width or no height");
    if (width > kMaxSide || height > kMaxSide || uint64_t{width} * height > kMaxPixels) {
        return Fail("The image is too large");
    }

    const DWORD rowBytes = (width * bpp + 31) / 32 * 4;
    // The product is formed in size_t because 2^30 pixels of three bytes don't fit into 32 bits.
    m_pixels = pictrix::ByteBuffer(size_t{rowBytes} * height);
    if (!IsValid()) return Fail(kOutOfMemory);
    // Set only once the pixels exist, so a failed Create reports a size of 0. Naming just these
    // members puts the others back to their defaults, among them a black palette and no
    // transparency.
    m_format = {.width = width, .height = height, .bpp = bpp, .rowBytes = rowBytes, .colors = bpp <= 8 ? 1u << bpp : 0};
    return true;
}

// Everything of `model`, which is another image, but its size and its pixels.
bool CxImage::CreateLike(const CxImage& model, DWORD width, DWORD height, bool withAlpha) {
    // Comes before Create, since afterwards it would overwrite the error that Create may record.
    m_info = model.m_info;
    if (!Create(width, height, model.GetBpp(), model.GetType())) return false;
    m_format.importantColors = model.m_format.importantColors;
    m_format.transIndex = model.m_format.transIndex;
    m_format.transColor = model.m_format.transColor;
    m_format.palette = model.m_format.palette;
    // A copy that lacks the alpha plane asked for would pass for a complete one, so it is given
    // up. The error from AlphaCreate remains readable.
    if (withAlpha && model.AlphaIsValid() && !AlphaCreate()) Destroy();
    return IsValid();
}

void CxImage::Copy(const CxImage& source, bool pixels, bool /*selection*/, bool alpha) {
    // Without this, Create would destroy the pixels that are about to be copied.
    if (&source == this) return;
    if (!source.IsValid()) {
        Destroy();
        // The error of an invalid source travels along with its other settings.
        m_info = source.m_info;
        return;
    }
    if (!CreateLike(source, source.GetWidth(), source.GetHeight(), alpha)) return;
    // Both blocks have the same size, as width, height and depth are equal.
    if (pixels) std::memcpy(m_pixels.Data(), source.m_pixels.Data(), m_pixels.Size());
    if (AlphaIsValid()) std::memcpy(m_alpha.Data(), source.m_alpha.Data(), m_alpha.Size());
}

void CxImage::Transfer(CxImage& source) {
    if (&source == this) return;
    m_format = source.m_format;
    m_info = source.m_info;
    m_pixels = std::move(source.m_pixels);
    m_alpha = std::move(source.m_alpha);
    // The moved buffers are already gone, but m_format still describes them until this resets it.
    source.Destroy();
}

void CxImage::Destroy() {
    m_format = {};
    m_pixels = {};
    m_alpha = {};
}

void CxImage::GetOffset(int32_t* x, int32_t* y) const {
    if (x) *x = m_info.xOffset;
    if (y) *y = m_info.yOffset;
}

void CxImage::SetOffset(int32_t x, int32_t y) {
    m_info.xOffset = x;
    m_info.yOffset = y;
}

bool CxImage::IsGrayScale() const {
    const DWORD colors = m_format.colors;
    if (colors == 0) return false;
    // The first entry decides which direction to test. If it isn't black, four colors must run
    // 255, 170, 85, 0.
    const bool whiteFirst = m_format.palette[0].blue != 0;
    for (DWORD i = 0; i < colors; ++i) {
        Color entry = m_format.palette[i];
        // The reserved byte has no say in whether a color is grey.
        entry.reserved = 0;
        if (entry != RampColor(whiteFirst ? colors - 1 - i : i, colors)) return false;
    }
    return true;
}

bool CxImage::GetPaletteColor(uint8_t index, uint8_t* red, uint8_t* green, uint8_t* blue) const {
    if (index >= m_format.colors) return false;
    const Color entry = m_format.palette[index];
    if (red) *red = entry.red;
    if (green) *green = entry.green;
    if (blue) *blue = entry.blue;
    return true;
}

void CxImage::SetPalette(const Color* entries, DWORD count) {
    // The entries may come from this very palette, so the ranges can overlap, which memcpy doesn't
    // allow.
    if (entries) std::memmove(m_format.palette.data(), entries, std::min(count, m_format.colors) * sizeof(Color));
}

void CxImage::SetPaletteColor(uint8_t index, Color color) {
    if (index < m_format.colors) m_format.palette[index] = color;
}

void CxImage::SetPaletteColor(uint8_t index, DWORD rgb) {
    const auto byte = [rgb](int shift) { return static_cast<uint8_t>(rgb >> shift); };
    // Color starts with blue, which is the third byte of `rgb`: 0xFF8040 gives blue 0xFF, green
    // 0x80 and red 0x40.
    SetPaletteColor(index, Color{byte(16), byte(8), byte(0), 0});
}

void CxImage::SetGrayPalette() {
    for (DWORD i = 0; i < m_format.colors; ++i) m_format.palette[i] = RampColor(i, m_format.colors);
}

uint8_t CxImage::GetPixelIndex(int32_t x, int32_t y) const {
    return IsIndexed() && Contains(x, y) ? pictrix::IndexAt(RowAt(y), x, m_format.bpp) : 0;
}

void CxImage::SetPixelIndex(int32_t x, int32_t y, uint8_t index) {
    if (IsIndexed() && Contains(x, y)) pictrix::SetIndexAt(RowAt(y), x, m_format.bpp, index);
}

void CxImage::SetTransIndex(int32_t index) {
    if (index < 0 || (IsIndexed() && static_cast<DWORD>(index) >= m_format.colors)) {
        m_format.transIndex = -1;
    } else {
        // Without a palette the index is merely a flag that transColor counts, so every value from
        // 0 up is stored as 0.
        m_format.transIndex = IsIndexed() ? index : 0;
    }
}

CxImage::Color CxImage::GetTransColor() const {
    // An indexed image looks the color up in the palette on each call, so a later change of that
    // entry shows here.
    return IsIndexed() && IsTransparent() ? m_format.palette[m_format.transIndex] : m_format.transColor;
}

void CxImage::SetTransColor(Color color) {
    if (m_format.bpp != 24) return;
    m_format.transColor = color;
    m_format.transIndex = 0;
}

bool CxImage::AlphaCreate() {
    if (AlphaIsValid()) return true;
    if (!IsValid()) return false;
    m_alpha = pictrix::ByteBuffer(size_t{m_format.width} * m_format.height);
    if (!AlphaIsValid()) return Fail(kOutOfMemory);
    // ByteBuffer delivers zeros, which would make the whole image transparent.
    std::memset(m_alpha.Data(), 255, m_alpha.Size());
    return true;
}

uint8_t* CxImage::AlphaAt(int32_t x, int32_t y) const {
    // Contains also rejects negative coordinates, so the offset can't run backwards. Alpha rows
    // are `width` bytes apart, not rowBytes.
    return AlphaIsValid() && Contains(x, y) ? m_alpha.Data() + size_t{m_format.width} * y + x : nullptr;
}

bool CxImage::Fail(const char* reason) {
    // A reason longer than 255 characters is cut off, and the "%s" keeps percent signs in it from
    // being read as a format.
    std::snprintf(m_info.lastError.data(), m_info.lastError.size(), "%s", reason);
    return false;
}
