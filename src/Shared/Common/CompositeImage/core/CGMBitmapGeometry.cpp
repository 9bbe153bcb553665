// Copying, cropping, flipping and turning a raster's pixels.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>

#include "core/BitmapPtr.h"
#include "core/PixelView.h"
#include "core/Units.h"

namespace {

// Empty unless both sides are positive.
constexpr CGMExtents BlockAt(int64_t x, int64_t y, int64_t width, int64_t height) {
    // The right and bottom of extents are inclusive, so a width of 10 at x = 5 ends at 14, and -1
    // marks a block without pixels.
    if (width < 1 || height < 1) return {0, 0, -1, -1};
    return {Saturate(x), Saturate(y), Saturate(x + width - 1), Saturate(y + height - 1)};
}

BYTEArrayPtr NewArray(const CGMBitmap& bitmap, int64_t bytes, CGMBitmap* owner) {
    // A count too large for an int is changed by Saturate, so the comparison catches it before the
    // cast below could cut it short.
    if (bytes != Saturate(bytes)) throw std::bad_alloc();
    BYTEArrayPtr array(bitmap.CGMInstance().NewBYTEArray(static_cast<int>(bytes), owner));
    if (!array->HasData()) throw std::bad_alloc();
    return array;
}

// Fills `block` of the target from the source pixels that lie (dx, dy) further on, or with `fill` where there are none.
template <class Pixel>
void CopyOrFill(PixelView<const Pixel> in, PixelView<Pixel> out, CGMExtents block, int64_t dx, int64_t dy, Pixel fill) {
    block = block.Intersection(out.Bounds());
    if (block.IsEmpty()) return;
    // Target column x reads source column x + dx, so the source covers targets from -dx onwards.
    // With dx 3 and a source 10 wide, those are columns -3 to 6.
    const CGMExtents covered = block.Intersection(BlockAt(-dx, -dy, in.Width(), in.Height()));
    for (int y = block.top; y <= block.bottom; ++y) {
        Pixel* row = out.Row(y).data();
        if (covered.IsEmpty() || y < covered.top || y > covered.bottom) {
            std::fill(row + block.left, row + block.right + 1, fill);
            continue;
        }
        // The two runs may overlap within a row when both views lie on the same memory, which
        // memmove allows and memcpy doesn't.
        std::memmove(row + covered.left, &in(static_cast<int>(covered.left + dx), static_cast<int>(y + dy)),
                     covered.Width() * sizeof(Pixel));
        std::fill(row + block.left, row + covered.left, fill);
        std::fill(row + covered.right + 1, row + block.right + 1, fill);
    }
}

// Works in tiles, so that the column-wise reads stay in the cache.
template <class Pixel>
void TurnByQuarter(PixelView<const Pixel> in, PixelView<Pixel> out, bool clockwise) {
    constexpr int kTile = 64;
    // Moves one source row per output pixel; the sign sets whether the column is read forwards or
    // backwards.
    const ptrdiff_t step = clockwise ? in.Stride() : -in.Stride();
    for (int top = 0; top < out.Height(); top += kTile) {
        for (int left = 0; left < out.Width(); left += kTile) {
            const int columns = std::min(kTile, out.Width() - left);
            for (int y = top; y < std::min(top + kTile, out.Height()); ++y) {
                const Pixel* from = clockwise ? &in(in.Width() - 1 - y, left) : &in(y, in.Height() - 1 - left);
                Pixel* to = &out(left, y);
                for (int x = 0; x < columns; ++x) to[x] = from[x * step];
            }
        }
    }
}

}  // namespace

// Copies as many bytes as both rasters have room for and compares neither sides nor depth, so
// matching those is up to the caller.
void CGMBitmap::CopyDataFrom(const CGMBitmap* source) {
    const unsigned char* from = source->GetDataBytes();
    unsigned char* to = GetDataBytes();
    if (from && to) std::memmove(to, from, std::min<uint64_t>(GetByteCount(), source->GetDataBytesSize()));
}

// The caller owns the returned array and has to release it; Dilate and FlipInPlace do so through a
// BYTEArrayPtr.
BYTEArray* CGMBitmap::GetDataCopy() const {
    if (!HasData()) throw std::bad_alloc();
    BYTEArrayPtr copy = NewArray(*this, GetByteCount(), nullptr);
    const BYTEArrayAutoPin pixels = GetDataArrayEx();
    std::memcpy(copy->Get(), pixels, GetByteCount());
    return copy.release();
}

void CGMBitmap::BlockCopy(int x, int y, unsigned width, unsigned height, const CGMBitmap* source, int sourceX) {
    CopyPixels(*source, BlockAt(sourceX, 0, width, height), *this, x, y);
}

void CGMBitmap::RasterCopy(int x, int y, int width, int height, const CGMBitmap* source, int sourceX, int sourceY,
                           unsigned char fill, unsigned char bytesPerPixel, bool bottomUp) {
    // Bottom-up, y counts from the last row: in a raster 100 high, y = 10 and height 20 start at
    // row 70.
    const CGMExtents block = BlockAt(x, bottomUp ? int64_t{m_height} - y - height : y, width, height);
    const int64_t dx = int64_t{sourceX} - x;
    const int64_t dy = bottomUp ? int64_t{y} - sourceY : int64_t{sourceY} - y;
    if (bytesPerPixel == 1)
        CopyOrFill(ViewOf(*source), ViewOf(*this), block, dx, dy, fill);
    else
        CopyOrFill(ColorViewOf(*source), ColorViewOf(*this), block, dx, dy, GrayColor(fill));
}

CGMOCRBitmap* CGMBitmap::CreateSubBitmap(const wchar_t* name, const CGMBitmap* source, const CGMExtents& rectangle,
                                         int factor) {
    const auto scaled = [factor](int64_t value) { return int64_t{Saturate(value * factor)}; };
    const int64_t left = std::max<int64_t>(scaled(rectangle.left), 0);
    const int64_t top = std::max<int64_t>(scaled(rectangle.top), 0);
    // One is added before scaling because the right edge is inclusive: columns 2 to 4 at factor 3
    // become 6 up to but not including 15, nine in all. Scaling 4 itself would lose the last
    // source columns.
    const int64_t right = std::min<int64_t>(scaled(int64_t{rectangle.right} + 1), source->m_width);
    const int64_t bottom = std::min<int64_t>(scaled(int64_t{rectangle.bottom} + 1), source->m_height);
    // A rectangle wholly outside the source gives a negative difference, which would turn into a
    // huge unsigned width without the floor of 0.
    const auto width = static_cast<unsigned>(std::max<int64_t>(right - left, 0));
    const auto height = static_cast<unsigned>(std::max<int64_t>(bottom - top, 0));

    OCRBitmapPtr part(source->CGMInstance().CreateCGMOCRBitmap(name, width, height, source->m_xDpi, source->m_yDpi,
                                                               source->GetBpp(), !source->HasData()));
    if (!part) return nullptr;
    part->SetPageOSDResults(source->m_pageOsdResults);
    part->SetInverseComponent(source->IsInverseComponent());
    part->SetGGG(source->m_ggg);
    if (source->m_gray) part->SetGray();
    // Offsets add up, so a part cut from a part still knows its place relative to the origin of
    // the first raster.
    part->SetOffset(source->m_dx + static_cast<unsigned>(left), source->m_dy + static_cast<unsigned>(top));
    CopyPixels(*source, BlockAt(left, top, width, height), *part, 0, 0);
    return part.release();
}

// Returns true only when the pixels were replaced; x and y then tell where the kept block lay in
// the old raster. An all-white raster keeps its pixels and reports its full width and height
// instead.
bool CGMBitmap::Trim(int& x, int& y, bool& allWhite) {
    const PixelView<uint8_t> view = ViewOf(*this);
    const CGMExtents ink = BoundingBox(view, [](uint8_t level) { return level < kGrayWhite; });
    allWhite = !ink.valid;
    x = allWhite ? view.Width() : 0;
    y = allWhite ? view.Height() : 0;
    if (allWhite || ink == view.Bounds() || m_bytesPerPixel != 1) return false;

    BYTEArrayPtr trimmed = NewArray(*this, ink.Area(), this);
    // The copy has to be done before AdoptPixels, because `view` still refers to the old pixels.
    PixelView<uint8_t>(trimmed->Get(), ink.Width(), ink.Height()).CopyFrom(view.Crop(ink));
    AdoptPixels(trimmed.release());
    m_width = ink.Width();
    m_height = ink.Height();
    x = ink.left;
    y = ink.top;
    return true;
}

void CGMBitmap::Invert() {
    if (!HasData()) return;
    const std::span<uint8_t> bytes(GetDataBytes(), GetByteCount());
    // The comparison stores 1 for a black byte and 0 for any other value.
    if (m_mono)
        for (uint8_t& value : bytes) value = value == kMonoBlack;
    else if (m_gray && !IsIndexed())
        for (uint8_t& level : bytes) level = kGrayWhite - level;
}

void CGMBitmap::Dilate() {
    const PixelView<uint8_t> out = ViewOf(*this);
    const int width = out.Width();
    const int height = out.Height();
    if (width < 3 || height < 3) return;

    // Reading from a copy keeps ink added in this pass from spreading further in the same pass.
    const BYTEArrayPtr copy(GetDataCopy());
    const PixelView<const uint8_t> in(copy->Get(), width, height);
    // Column x of the three rows around the current one, at index x + 1: 0 where it holds ink that spreads. Ink on the
    // raster's border does not.
    std::vector<uint8_t> columns(width + 2, 1);
    // The first and last two entries stay at 1, which shuts out the border columns and spares the
    // loops an edge test.
    uint8_t* darkest = columns.data();
    for (int y = 0; y < height; ++y) {
        // Clamping leaves out the border rows. For y = 0 all three pointers name row 1, and the
        // repeats don't change the minimum.
        const auto innerRow = [&](int row) { return in.Row(std::clamp(row, 1, height - 2)).data(); };
        const uint8_t* before = innerRow(y - 1);
        const uint8_t* level = innerRow(y);
        const uint8_t* after = innerRow(y + 1);
        for (int x = 1; x < width - 1; ++x) darkest[x + 1] = std::min(std::min(before[x], level[x]), after[x]);

        uint8_t* row = out.Row(y).data();
        // Only level 0 spreads: a pixel turns 0 when any inner pixel of its 3 by 3 neighbourhood
        // is 0, and otherwise keeps its level.
        for (int x = 0; x < width; ++x)
            row[x] = std::min(std::min(darkest[x], darkest[x + 1]), darkest[x + 2]) == 0 ? 0 : row[x];
    }
}

void CGMBitmap::FlipVertical() {
    VisitPixels(*this, [](auto view) {
        // Halving leaves the middle row of an odd height alone: of five rows, 0 swaps with 4 and 1
        // with 3.
        for (int y = 0; y < view.Height() / 2; ++y)
            std::ranges::swap_ranges(view.Row(y), view.Row(view.Height() - 1 - y));
    });
}

void CGMBitmap::FlipInPlace(double degrees, BYTEArray** scratchSlot) {
    // These cases return before the slot is touched, so it is filled only for other angles.
    if (degrees == 0 || std::abs(degrees) == 360 || !HasData()) return;
    // Whatever the angle, the caller's slot is left holding the pixels as they were.
    if (scratchSlot) {
        if (!FitSlot(*scratchSlot)->HasData()) throw std::bad_alloc();
        std::memmove((*scratchSlot)->Get(), GetDataBytes(), GetByteCount());
    }

    if (std::abs(degrees) == 180) {
        // Reversing the whole run of pixels is a half turn: in a 3 by 2 raster, index 0 at (0, 0)
        // goes to index 5 at (2, 1).
        VisitPixels(*this, [](auto view) { std::ranges::reverse(view.Pixels()); });
        return;
    }
    const bool clockwise = degrees == 90 || degrees == -270;
    if (!clockwise && degrees != -90 && degrees != 270) return;

    // A quarter turn can't read and write the same memory, so it reads from the slot's copy or,
    // without a slot, from a temporary one.
    const BYTEArrayPtr temporary(scratchSlot ? nullptr : GetDataCopy());
    const unsigned char* copy = (scratchSlot ? *scratchSlot : temporary.get())->Get();
    VisitPixels(*this, [&]<class Pixel>(PixelView<Pixel> view) {
        const PixelView<const Pixel> before(reinterpret_cast<const Pixel*>(copy), view.Width(), view.Height());
        TurnByQuarter<Pixel>(before, {view.Pixels().data(), view.Height(), view.Width()}, clockwise);
    });
    // Swapped last, because the views above take their sides from the raster as it was before the
    // turn.
    std::swap(m_width, m_height);
}

void CGMBitmap::FlipFrom(const CGMBitmap& source, double degrees) {
    if (&source == this) return FlipInPlace(degrees);
    // Only the areas have to agree, so a 4 by 6 raster can take the pixels of a 6 by 4 one.
    if (GetBpp() != source.GetBpp() || uint64_t{m_width} * m_height != uint64_t{source.m_width} * source.m_height)
        throw std::invalid_argument("A raster can only take the pixels of one of its size and depth");
    const bool clockwise = degrees == 90 || degrees == -270;
    // For these angles the source is copied over with its own sides and then turned in place,
    // which leaves a plain copy unless the angle is a half turn.
    if (!clockwise && degrees != -90 && degrees != 270) {
        m_width = source.m_width;
        m_height = source.m_height;
        VisitPixels(*this, [&]<class Pixel>(PixelView<Pixel> view) { view.CopyFrom(ViewAs<const Pixel>(source)); });
        FlipInPlace(degrees);
        return;
    }
    VisitPixels(*this, [&]<class Pixel>(PixelView<Pixel> view) {
        const PixelView<const Pixel> before = ViewAs<const Pixel>(source);
        TurnByQuarter<Pixel>(before, {view.Pixels().data(), before.Height(), before.Width()}, clockwise);
    });
    m_width = source.m_height;
    m_height = source.m_width;
}

// Widens the raster and shifts its rows by one pixel in five, which is about the slant of italic type.
void CGMBitmap::Slant(bool deskew) {
    constexpr int kRowsPerStep = 5;
    const PixelView<const uint8_t> in = ViewOf(*this);
    const int extra = in.Height() / 6 + 1;
    const int64_t width = int64_t{in.Width()} + extra;

    BYTEArrayPtr slanted = NewArray(*this, width * in.Height(), this);
    const PixelView<uint8_t> out(slanted->Get(), Saturate(width), in.Height());
    out.Fill(kGrayWhite);
    for (int y = 0; y < in.Height(); ++y) {
        // The cap matters for tall rasters: at height 120 `extra` is 21, while row 119 would ask
        // for 23 and run past the widened row.
        const int steps = std::min(y / kRowsPerStep, extra);
        // Deskewing moves the top row furthest and reskewing the lower rows, so at equal height
        // the two shifts add up to `extra` in every row and the shape is restored.
        std::ranges::copy(in.Row(y), out.Row(y).begin() + (deskew ? extra - steps : steps));
    }
    AdoptPixels(slanted.release());
    m_width = out.Width();
    SetItalicDeskewed(deskew);
}

bool CGMBitmap::ItalicDeSkew() {
    if (IsItalicDeskewed() || m_bytesPerPixel != 1 || !HasData()) return false;
    Slant(true);
    int x = 0;
    int y = 0;
    bool allWhite = false;
    // Removes the white margin that Slant added; the offsets are not needed here, unlike in
    // ItalicReSkew, which hands them to its caller.
    Trim(x, y, allWhite);
    return true;
}

bool CGMBitmap::ItalicReSkew(int& x, int& y) {
    // Cleared first, so a refusal reports no offset.
    x = y = 0;
    if (!IsItalicDeskewed() || m_bytesPerPixel != 1 || !HasData()) return false;
    Slant(false);
    bool allWhite = false;
    Trim(x, y, allWhite);
    return true;
}
