// A raster's palette, and the questions about its colours.

#include <algorithm>
#include <array>
#include <new>
#include <utility>

#include "core/CGMBitmap.h"
#include "core/CGMSession.h"
#include "core/PixelView.h"
#include "core/RGBQUADArray.h"
#include "core/Units.h"

namespace {

constexpr tagRGBQUAD kSeeThrough{kGrayTransparent, kGrayTransparent, kGrayTransparent, 255};
constexpr std::array kMonoPalette{kBlack, kWhite};
// Entries 2 and 3 look the same, so each value a two-bit pixel can hold has a colour.
constexpr std::array kTransparentMonoPalette{kBlack, kWhite, kSeeThrough, kSeeThrough};

bool IsBlackOrWhite(tagRGBQUAD color) { return SameRgb(color, kBlack) || SameRgb(color, kWhite); }

}  // namespace

// The pointer is cleared before the array goes back to the session, so a second call deletes
// nothing.
void CGMBitmap::ReleasePalette() {
    if (m_palette) m_session->DeleteRGBQUADArray(std::exchange(m_palette, nullptr));
    m_paletteColors = 0;
}

// The entries may be the old palette's own, so that one goes last.
void CGMBitmap::ReplacePalette(std::span<const tagRGBQUAD> entries) {
    // Until ReleasePalette below, nothing in the raster changes, so a failed allocation leaves it
    // with its old palette and flags.
    RGBQUADArray* palette = m_session->NewRGBQUADArray(static_cast<int>(entries.size()), this);
    if (!palette->Get()) {
        m_session->DeleteRGBQUADArray(palette);
        throw std::bad_alloc();
    }
    std::ranges::copy(entries, palette->Get());
    ReleasePalette();
    m_palette = palette;
    // Must follow ReleasePalette, which sets the count to 0.
    m_paletteColors = static_cast<uint32_t>(entries.size());
    // Indices now go through a palette instead of being grey levels. m_mono stays as it was;
    // SetMono and SetMonoTransparent set it themselves afterwards.
    m_gray = false;
}

void CGMBitmap::SetMono(bool /*freeOld*/) {
    ReplacePalette(kMonoPalette);
    m_mono = true;
}

void CGMBitmap::SetMonoTransparent(bool /*freeOld*/) {
    ReplacePalette(kTransparentMonoPalette);
    m_mono = true;
    SetTransparentIndex(kMonoTransparent);
}

void CGMBitmap::SetPalette(const tagRGBQUAD* entries, unsigned count, bool /*freeOld*/) {
    // Null entries count as an empty list, whatever the count says.
    ReplacePalette({entries, entries ? count : 0});
}

void CGMBitmap::SetPalette(const CGMBitmap* source) {
    // The transparent case is tested first, since the plain mono test would match it too. Mono
    // sources yield the fixed palettes, not a copy of their own, and a source that is neither mono
    // nor has a palette changes nothing here.
    if (source->IsMono() && source->IsTransparent())
        SetMonoTransparent();
    else if (source->IsMono())
        SetMono();
    else if (source->HasPalette())
        ReplacePalette(PaletteOf(*source));
}

tagRGBQUAD* CGMBitmap::GetPalette() const { return m_palette ? m_palette->Get() : nullptr; }

unsigned char CGMBitmap::GetBestColorIndex(tagRGBQUAD color) const {
    const std::span<const tagRGBQUAD> palette = PaletteOf(*this);
    // Of equally near entries the first wins. An empty palette gives 0, just as a match with the
    // first entry does.
    const auto best =
        std::ranges::min_element(palette, {}, [color](tagRGBQUAD entry) { return SquaredDistance(entry, color); });
    return static_cast<unsigned char>(best - palette.begin());
}

unsigned char CGMBitmap::FindPaletteIndex(tagRGBQUAD color, bool& notFound) const {
    notFound = false;
    // A grey level is its own index, and one channel stands for all three: blue 30 gives 30 and
    // counts as found, whatever red and green are.
    if (m_gray) return color.blue;
    const std::span<const tagRGBQUAD> palette = PaletteOf(*this);
    const auto match = std::ranges::find_if(palette, [color](tagRGBQUAD entry) { return SameRgb(entry, color); });
    notFound = match == palette.end();
    // The 0 for a missing colour is also a valid index, so callers have to look at notFound.
    return notFound ? 0 : static_cast<unsigned char>(match - palette.begin());
}

unsigned char CGMBitmap::GetBlackIndex(bool& notFound) const { return FindPaletteIndex(kBlack, notFound); }

unsigned char CGMBitmap::GetWhiteIndex(bool& notFound) const { return FindPaletteIndex(kWhite, notFound); }

bool CGMBitmap::IsActuallyMono() const {
    if (m_mono) return true;
    if (!m_ggg || m_transparent) return false;
    if (m_bytesPerPixel == sizeof(tagRGBQUAD)) return std::ranges::all_of(ColorViewOf(*this).Pixels(), IsBlackOrWhite);

    const std::span<const uint8_t> pixels = ViewOf(*this).Pixels();
    // Judges the palette and not the pixels: one entry of another colour gives false even if no
    // pixel uses it.
    if (HasPalette()) return std::ranges::all_of(PaletteOf(*this), IsBlackOrWhite);
    return std::ranges::all_of(pixels, [](uint8_t level) { return level == kGrayBlack || level == kGrayWhite; });
}

bool CGMBitmap::IsColor() const { return !m_mono && !m_gray && (GetBpp() == sizeof(tagRGBQUAD) || IsIndexed()); }

bool CGMBitmap::IsNoInk() const {
    // Without an exact white in the palette, the nearest entry counts as paper. Only that one
    // index does, so a pixel of a second, equally white entry is ink. A raster without pixels has
    // no ink.
    const uint8_t white = m_mono ? kMonoWhite : IsIndexed() ? GetBestColorIndex(kWhite) : kGrayWhite;
    return std::ranges::all_of(ViewOf(*this).Pixels(), [white](uint8_t value) { return value == white; });
}

double CGMBitmap::GetDensity() const {
    const PixelView<const uint8_t> view = ViewOf(*this);
    // The share of pixels whose byte is 0, which is black in the mono palettes: 25 such pixels in
    // a raster of 10 by 10 give 0.25.
    return Ratio(static_cast<double>(CountBytes(view.Pixels(), 0)), static_cast<double>(view.Area()));
}
