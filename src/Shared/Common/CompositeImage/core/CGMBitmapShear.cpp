// Shears, and the rotation that is made of them.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "core/BitmapPtr.h"
#include "core/PixelView.h"
#include "core/Shear.h"
#include "core/Units.h"

namespace {

enum class Shift { AlongRows, AlongColumns };

// A shear worked out for one size of raster. Applying it allocates nothing and so can't fail half-way.
struct Shear {
    Shift shift;
    std::vector<ShearBand> bands;
};

double LimitShearAngle(double radians) {
    constexpr double kRightAngle = kPi / 2;
    constexpr double kSteepest = 1.5307963267948965;
    if (std::abs(radians) > kRightAngle) radians -= std::trunc(radians / kRightAngle) * kRightAngle;
    return std::clamp(radians, -kSteepest, kSteepest);
}

Shear PlanShear(Shift shift, const CGMBitmap& source, unsigned pivot, double radians) {
    const unsigned length = shift == Shift::AlongRows ? source.GetHeight() : source.GetWidth();
    return {shift, ShearBands(static_cast<int>(length), static_cast<int>(pivot), radians)};
}

// Bands count rows from the last one, and a positive shift moves a row to the left.
template <class Pixel>
void ShiftRows(PixelView<const Pixel> in, PixelView<Pixel> out, std::span<const ShearBand> bands, Pixel fill) {
    const int width = in.Width();
    for (const ShearBand& band : bands) {
        const int lost = std::min(std::abs(band.shift), width);
        const bool leftwards = band.shift > 0;
        for (int y = in.Height() - band.end; y < in.Height() - band.begin; ++y) {
            Pixel* row = out.Row(y).data();
            std::copy_n(in.Row(y).data() + (leftwards ? lost : 0), width - lost, row + (leftwards ? 0 : lost));
            std::fill_n(row + (leftwards ? width - lost : 0), lost, fill);
        }
    }
}

// A positive shift moves a column towards row 0. Going row by row keeps the few source rows in use in the cache.
template <class Pixel>
void ShiftColumns(PixelView<const Pixel> in, PixelView<Pixel> out, std::span<const ShearBand> bands, Pixel fill) {
    for (int y = 0; y < out.Height(); ++y) {
        Pixel* row = out.Row(y).data();
        for (const ShearBand& band : bands) {
            if (in.Contains(0, y + band.shift))
                std::copy_n(&in(band.begin, y + band.shift), band.end - band.begin, row + band.begin);
            else
                std::fill(row + band.begin, row + band.end, fill);
        }
    }
}

// Shears a raster in its own pixels. A row's pixels all come from that row, so rows move one at a time. A column band
// takes its rows from a fixed distance away: bands that move towards row 0 are done first, going up from row 0 so that
// each row is read before it is written, and the others going down. Row by row again keeps the rows in the cache.
template <class Pixel>
void ShiftRowsInPlace(PixelView<Pixel> view, std::span<const ShearBand> bands, Pixel fill) {
    const int width = view.Width();
    for (const ShearBand& band : bands) {
        const int lost = std::min(std::abs(band.shift), width);
        if (lost == 0) continue;
        const bool leftwards = band.shift > 0;
        for (int y = view.Height() - band.end; y < view.Height() - band.begin; ++y) {
            Pixel* row = view.Row(y).data();
            std::memmove(row + (leftwards ? 0 : lost), row + (leftwards ? lost : 0), (width - lost) * sizeof(Pixel));
            std::fill_n(row + (leftwards ? width - lost : 0), lost, fill);
        }
    }
}

template <class Pixel>
void ShiftColumnsInPlace(PixelView<Pixel> view, std::span<const ShearBand> bands, Pixel fill) {
    const int height = view.Height();
    const auto moveRow = [&](int y, bool towardsRowZero) {
        Pixel* row = view.Row(y).data();
        for (const ShearBand& band : bands) {
            if (band.shift == 0 || (band.shift > 0) != towardsRowZero) continue;
            const int from = y + band.shift;
            if (from >= 0 && from < height)
                std::copy_n(&view(band.begin, from), band.end - band.begin, row + band.begin);
            else
                std::fill(row + band.begin, row + band.end, fill);
        }
    };
    for (int y = 0; y < height; ++y) moveRow(y, true);
    for (int y = height - 1; y >= 0; --y) moveRow(y, false);
}

template <class Pixel>
void ApplyInPlace(const Shear& shear, CGMBitmap& raster, Pixel fill) {
    const PixelView<Pixel> view = ViewAs<Pixel>(raster);
    if (view.IsEmpty()) return;
    if (shear.shift == Shift::AlongRows)
        ShiftRowsInPlace(view, shear.bands, fill);
    else
        ShiftColumnsInPlace(view, shear.bands, fill);
}

void ApplyInPlace(const Shear& shear, CGMBitmap& raster, uint8_t fill, uint8_t bytesPerPixel) {
    if (bytesPerPixel == 1)
        ApplyInPlace(shear, raster, fill);
    else
        ApplyInPlace(shear, raster, tagRGBQUAD{fill, fill, fill, fill});
}

// A target of another size than the source is left alone.
template <class Pixel>
void Apply(const Shear& shear, const CGMBitmap& source, CGMBitmap& target, Pixel fill) {
    const PixelView<const Pixel> in = ViewAs<const Pixel>(source);
    const PixelView<Pixel> out = ViewAs<Pixel>(target);
    if (in.IsEmpty() || in.Bounds() != out.Bounds()) return;
    if (shear.shift == Shift::AlongRows)
        ShiftRows(in, out, shear.bands, fill);
    else
        ShiftColumns(in, out, shear.bands, fill);
}

// What a shear uncovers is the fill byte throughout, in a colour pixel's reserved byte too.
void Apply(const Shear& shear, const CGMBitmap& source, CGMBitmap& target, uint8_t fill, uint8_t bytesPerPixel) {
    if (bytesPerPixel == 1)
        Apply(shear, source, target, fill);
    else
        Apply(shear, source, target, tagRGBQUAD{fill, fill, fill, fill});
}

BitmapPtr NewTarget(const wchar_t* name, const CGMBitmap& source, uint8_t bytesPerPixel) {
    BitmapPtr target = NewBitmapLike(name, source, bytesPerPixel, NewPixels::Unset);
    if (!target) throw std::bad_alloc();
    return target;
}

CGMBitmap* ShearInto(CGMBitmap* target, const wchar_t* name, const CGMBitmap& source, const Shear& shear, uint8_t fill,
                     uint8_t bytesPerPixel) {
    BitmapPtr made = target ? nullptr : NewTarget(name, source, bytesPerPixel);
    Apply(shear, source, target ? *target : *made, fill, bytesPerPixel);
    return target ? target : made.release();
}

}  // namespace

CGMBitmap* CGMBitmap::HShear(CGMBitmap* target, const CGMBitmap* source, unsigned y0, double radians,
                             unsigned char fill, unsigned char bytesPerPixel) {
    const Shear shear = PlanShear(Shift::AlongRows, *source, y0, LimitShearAngle(radians));
    return ShearInto(target, L"HShear", *source, shear, fill, bytesPerPixel);
}

CGMBitmap* CGMBitmap::VShear(CGMBitmap* target, const CGMBitmap* source, unsigned x0, double radians,
                             unsigned char fill, unsigned char bytesPerPixel) {
    const Shear shear = PlanShear(Shift::AlongColumns, *source, x0, LimitShearAngle(radians));
    return ShearInto(target, L"VShear", *source, shear, fill, bytesPerPixel);
}

void CGMBitmap::VShear(CGMBitmap* target, unsigned x0, double radians) const {
    target->Clear();
    for (const ShearBand& band : PlanShear(Shift::AlongColumns, *this, x0, radians).bands)
        target->BlockCopy(band.begin, band.shift, band.end - band.begin, m_height, this, band.begin);
}

void CGMBitmap::RotateShearInPlace(unsigned cx, unsigned cy, double degrees, bool blackFill, bool whiteFill) {
    constexpr double kSmallestRadians = 0.001;
    // Below this, two shears distort too little to need the third.
    constexpr double kThreeShearsFromRadians = 0.05;

    const double radians = DegreesToRadians(degrees);
    if (std::abs(radians) < kSmallestRadians || !HasData()) return;

    const uint8_t bytesPerPixel = GetBpp();
    uint8_t fill = m_mono && blackFill && !whiteFill ? kMonoBlack : kMonoWhite;
    if (bytesPerPixel == sizeof(tagRGBQUAD) || m_gray) fill = blackFill ? kGrayBlack : kGrayWhite;

    const bool threeShears = std::abs(radians) >= kThreeShearsFromRadians;
    const Shear horizontal =
        PlanShear(Shift::AlongRows, *this, cy, LimitShearAngle(threeShears ? std::atan(std::sin(radians)) : radians));
    const Shear vertical =
        PlanShear(Shift::AlongColumns, *this, cx, LimitShearAngle(threeShears ? radians / 2 : radians));
    // In the raster's own pixels: a page-sized target would double the memory of every page that is levelled.
    if (threeShears) ApplyInPlace(vertical, *this, fill, bytesPerPixel);
    ApplyInPlace(horizontal, *this, fill, bytesPerPixel);
    ApplyInPlace(vertical, *this, fill, bytesPerPixel);
}
