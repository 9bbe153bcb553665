// A raster's life, its memory and its single pixels.

#include "core/CGMBitmap.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>

#include "core/CGMSession.h"
#include "core/PixelView.h"
#include "core/Units.h"

namespace {

// Nothing when a side or the product does not fit into 32 signed bits.
std::optional<int32_t> ByteCountOf(uint64_t width, uint64_t height, uint64_t bytesPerPixel) {
    constexpr uint64_t kLimit = std::numeric_limits<int32_t>::max();
    // The order of the tests keeps the 64-bit products from overflowing: each side is checked
    // before they are multiplied, and their product before the depth comes in. 65536 x 65536 is
    // refused, though in 32 bits it would wrap to 0. 40000 x 40000 fits at one byte a pixel, but
    // not at four.
    if (width > kLimit || height > kLimit || width * height > kLimit || width * height * bytesPerPixel > kLimit)
        return std::nullopt;
    return static_cast<int32_t>(width * height * bytesPerPixel);
}

// Null outside the memory. A column beyond the width runs on into the next row.
template <class Pixel>
Pixel* PixelAt(PixelView<Pixel> view, unsigned x, unsigned y) {
    // With a width of 100, (130, 2) gives 330, which is column 30 of row 3. The sum is unsigned,
    // so an x of -1 in row 1 wraps to 99, the last pixel of row 0.
    const uint32_t index = static_cast<uint32_t>(view.Width()) * y + x;
    return index < view.Area() ? &view.Pixels()[index] : nullptr;
}

// Not a luma: red does not enter. It is exact for the greys that callers write.
uint8_t GrayLevelOf(tagRGBQUAD color) { return static_cast<uint8_t>((color.green + 2 * color.blue) / 3); }

}  // namespace

// Shared by all rasters of the process, and atomic because they may be made on several threads.
// The first number given out is 1.
std::atomic<int32_t> CGMBitmap::st_unique = 0;

// Does not go through Create, so the depth stays 0 and GetByteCount returns 0 whatever the size. A
// subclass brings its array with AdoptPixels.
CGMBitmap::CGMBitmap(CGMSession* session, unsigned width, unsigned height, unsigned xDpi, unsigned yDpi)
    : m_height(height),
      m_width(width),
      m_xDpi(xDpi),
      m_yDpi(yDpi),
      m_tag(kValidTag),
      m_session(session),
      m_unique(++st_unique) {}

// The public constructors delegate, so that the destructor runs if their bodies throw.
CGMBitmap::CGMBitmap(CGMSession* session, const wchar_t* /*name*/, unsigned width, unsigned height, unsigned xDpi,
                     unsigned yDpi, unsigned char bytesPerPixel, BYTEArray** reuseSlot, bool zero)
    : CGMBitmap() {
    // Create takes its memory from the session, so this has to come first. The tag comes last, but
    // it does not vouch for pixels: a raster too large for Create gets it as well.
    m_session = session;
    Create(width, height, xDpi, yDpi, bytesPerPixel, reuseSlot, zero);
    m_tag = kValidTag;
}

CGMBitmap::CGMBitmap(CGMSession* session, const wchar_t* /*name*/, const CGMBitmap* source, unsigned char bytesPerPixel,
                     bool copyData, bool clear)
    : CGMBitmap() {
    if (!source) throw std::invalid_argument("A raster can't be shaped like null");
    m_session = session;
    // Zeroing is left out when the source's pixels are about to be copied in.
    Create(source->m_width, source->m_height, source->m_xDpi, source->m_yDpi, bytesPerPixel, nullptr,
           clear && !copyData);
    // Create resets the offsets, the flags and the marks, so everything taken from the source has
    // to be set after it.
    SetOffset(source->m_dx, source->m_dy);

    m_gray = source->m_gray;
    m_ggg = source->m_ggg;
    if (source->m_mono)
        SetMono();
    else if (source->HasPalette())
        SetPalette(source->GetPalette(), source->m_paletteColors);
    if (source->m_transparent) {
        SetTransparentColor(source->m_transparentColor);
        SetTransparentIndex(source->m_transparentIndex);
    }
    if (copyData) CopyDataFrom(source);

    // The marks not named here keep their defaults. A copy of a vector component, for example,
    // starts with mustOcr true and vector false, and the caller has to mark it again.
    SetDCTCompression(source->UseDCTCompression(), source->GetDCTQuality());
    SetItalicDeskewed(source->IsItalicDeskewed());
    SetInverseComponent(source->IsInverseComponent());
    SetComponentTextAngle(source->GetComponentTextAngle());
    SetComponentTextLanguage(source->GetComponentTextLanguage());
    m_pageOsdResults = source->m_pageOsdResults;
    m_upscaled2X = source->m_upscaled2X;
    m_tag = kValidTag;
}

CGMBitmap::~CGMBitmap() {
    ReleasePixels();
    ReleasePalette();
    m_tag = 0;
}

// Overwrites the pixel pointer without releasing anything, so the raster must hold no array when
// this is called. The constructors start empty, and ReCreate releases first. The 2X flag and the
// page's OSD results are not reset here.
void CGMBitmap::Create(unsigned width, unsigned height, unsigned xDpi, unsigned yDpi, unsigned char bytesPerPixel,
                       BYTEArray** reuseSlot, bool zero) {
    // A recreated raster counts as a new one, so a number remembered from before no longer
    // matches.
    m_unique = ++st_unique;
    m_width = width;
    m_height = height;
    m_xDpi = xDpi;
    m_yDpi = yDpi;
    m_bytesPerPixel = bytesPerPixel;
    m_dx = m_dy = 0;
    m_marks = {};
    m_gray = m_mono = m_transparent = m_ggg = false;
    m_transparentIndex = 0;
    m_transparentColor = {};
    m_paletteColors = 0;

    const std::optional<int32_t> bytes = ByteCountOf(width, height, bytesPerPixel);
    // The size is already recorded, but there is no array: HasData is false, and that is how a
    // caller notices.
    if (!bytes) return;
    // FitSlot works from the width, height and depth, which must be set by now.
    m_pixels = reuseSlot ? FitSlot(*reuseSlot) : m_session->NewBYTEArray(*bytes, this);
    m_dataOwned = reuseSlot != nullptr;
    // An array from a slot may still hold older pixels and may be longer than needed; only this
    // raster's bytes are cleared.
    if (zero && HasData()) std::memset(m_pixels->Get(), 0, *bytes);
}

void CGMBitmap::ReCreate(unsigned width, unsigned height, unsigned xDpi, unsigned yDpi, unsigned char bytesPerPixel,
                         BYTEArray** reuseSlot, bool zero) {
    // An array that belongs to a reuse slot survives this, so passing the same slot again lets
    // Create use its memory once more. The raster's own array is deleted, and pointers into it end
    // here.
    ReleasePixels();
    ReleasePalette();
    Create(width, height, xDpi, yDpi, bytesPerPixel, reuseSlot, zero);
}

BYTEArray* CGMBitmap::FitSlot(BYTEArray*& slot) const {
    // An array that is large enough is kept: one of 1000 bytes serves 10 x 10 colour pixels (400
    // bytes), but not 20 x 20 (1600). The caller's pointer is cleared before the deletion, so it
    // never refers to a deleted array, even if the next request fails.
    if (slot && (!slot->HasData() || slot->GetSize() < GetByteCount()))
        m_session->DeleteBYTEArray(std::exchange(slot, nullptr));
    if (!slot) slot = m_session->NewBYTEArray(GetByteCount(), nullptr);
    return slot;
}

void CGMBitmap::AdoptPixels(BYTEArray* pixels) {
    // Also clears m_dataOwned, so the new array will be deleted with the raster. It must not be
    // the array already held, which may be deleted here.
    ReleasePixels();
    m_pixels = pixels;
}

void CGMBitmap::ReleasePixels() {
    // Despite its name, m_dataOwned means that the reuse slot owns the array; it is then only let
    // go. Clearing both members makes a second call do nothing.
    if (m_pixels && !m_dataOwned) m_session->DeleteBYTEArray(m_pixels);
    m_pixels = nullptr;
    m_dataOwned = false;
}

unsigned char* CGMBitmap::GetDataBytes() const { return m_pixels ? m_pixels->Get() : nullptr; }

unsigned char* CGMBitmap::Pin() const { return m_pixels ? m_pixels->Pin() : nullptr; }

void CGMBitmap::Unpin() const {
    if (m_pixels) m_pixels->Unpin();
}

// Computed from the size, not from the array, which can be longer when it comes from a reuse slot.
int CGMBitmap::GetByteCount() const { return ByteCountOf(m_width, m_height, m_bytesPerPixel).value_or(0); }

bool CGMBitmap::IsOk() const {
    // A depth of 0 stands for packed subclasses. Pixels are not checked: a raster whose memory
    // could not be had passes too.
    return m_tag == kValidTag && (m_bytesPerPixel == 0 || m_bytesPerPixel == 1 || m_bytesPerPixel == 4);
}

void CGMBitmap::Clear() {
    if (m_bytesPerPixel == sizeof(tagRGBQUAD)) {
        ColorViewOf(*this).Fill(m_transparent ? m_transparentColor : kWhite);
        return;
    }
    // The flag is required by the call but not read; whatever index comes back is used.
    bool noWhite = false;
    ViewOf(*this).Fill(m_transparent ? m_transparentIndex : GetWhiteIndex(noWhite));
}

void CGMBitmap::SetData(const unsigned char* bytes, int count) {
    unsigned char* data = GetDataBytes();
    // The bytes may overlap the raster's own memory, hence memmove. A shorter count leaves the
    // remaining pixels as they were, and a longer one is cut to the array's size.
    if (data && bytes && count > 0) std::memmove(data, bytes, std::min(count, m_pixels->GetSize()));
}

double CGMBitmap::GetAreaInches() const { return PixelsToInches(m_height, m_yDpi) * PixelsToInches(m_width, m_xDpi); }

void CGMBitmap::GetBitmapExtents(CGMExtents& extents) const {
    // The right and top edges are inclusive: offset 10 and width 5 give 10 to 14. A width of 0
    // gives a right edge one less than the left.
    extents = {static_cast<int32_t>(m_dx), static_cast<int32_t>(m_dy), static_cast<int32_t>(m_dx + m_width - 1),
               static_cast<int32_t>(m_dy + m_height - 1)};
}

int CGMBitmap::GetMaskReductionFactor(const CGMBitmap* bitmap) {
    const unsigned dpi = bitmap->GetXDpi();
    // Each threshold reached adds one halving: 300 dpi gives 2 and 600 gives 3, both ending at 75
    // dpi. Only the horizontal resolution counts.
    return (dpi >= 150) + (dpi >= 300) + (dpi >= 600);
}

unsigned char CGMBitmap::GetPixel(unsigned x, unsigned y) const {
    const uint8_t* pixel = PixelAt(ViewOf(*this), x, y);
    return pixel ? *pixel : 0;
}

bool CGMBitmap::SetPixel(unsigned x, unsigned y, unsigned char value, bool onlyIf, unsigned char ifValue) {
    uint8_t* pixel = PixelAt(ViewOf(*this), x, y);
    if (pixel && (!onlyIf || *pixel == ifValue)) *pixel = value;
    // Tells whether the position lies in the memory, not whether the pixel was written: a mismatch
    // with ifValue still returns true.
    return pixel != nullptr;
}

tagRGBQUAD CGMBitmap::GetPixelColor(unsigned x, unsigned y) const {
    if (m_bytesPerPixel != 1) {
        const tagRGBQUAD* pixel = PixelAt(ColorViewOf(*this), x, y);
        return pixel ? *pixel : kBlack;
    }
    const uint8_t value = GetPixel(x, y);
    if (m_gray) return GrayColor(value);
    // Without a palette the count is 0, so the null palette is never read.
    return value < m_paletteColors ? GetPalette()[value] : kBlack;
}

void CGMBitmap::SetPixelColor(unsigned x, unsigned y, tagRGBQUAD color) {
    // The last argument is only a filler, since the condition is off.
    SetPixelColor(x, y, color, false, GrayColor(1));
}

void CGMBitmap::SetPixelColor(unsigned x, unsigned y, tagRGBQUAD color, bool onlyIf, tagRGBQUAD ifColor) {
    if (m_bytesPerPixel == 1) {
        // Mono and indexed rasters are left unchanged without notice. In a grey condition the
        // three components are equal, so blue alone is compared. As for the value written, green
        // 90 and blue 120 give (90 + 240) / 3 = 110.
        if (m_gray) SetPixel(x, y, GrayLevelOf(color), onlyIf, ifColor.blue);
        return;
    }
    tagRGBQUAD* pixel = PixelAt(ColorViewOf(*this), x, y);
    if (pixel && (!onlyIf || SameRgb(*pixel, ifColor))) *pixel = color;
}
