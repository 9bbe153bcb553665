// A raster as an image of the image library, and as a file.

#include <algorithm>
#include <array>
#include <cwchar>

#include "core/CGMBitmap.h"
#include "core/PixelView.h"
#include "pictrix/CxImage.h"
#include "platform/Opal.h"

namespace {

// Packs one-byte pixels into bytes of kBits each, the first pixel in the highest bits. The depth is fixed at compile
// time, so that the loop over the pixels of a whole byte unrolls; only the last byte checks for the row's end.
template <int kBits>
void PackRow(std::span<const uint8_t> row, uint8_t* out) {
    constexpr int kPerByte = 8 / kBits;
    constexpr int kMask = (1 << kBits) - 1;
    const size_t whole = row.size() / kPerByte;
    for (size_t index = 0; index < whole; ++index) {
        const uint8_t* pixels = row.data() + index * kPerByte;
        int packed = 0;
        for (int i = 0; i < kPerByte; ++i) packed = packed << kBits | (pixels[i] & kMask);
        out[index] = static_cast<uint8_t>(packed);
    }
    if (whole * kPerByte == row.size()) return;
    int packed = 0;
    for (size_t x = whole * kPerByte; x < (whole + 1) * kPerByte; ++x)
        packed = packed << kBits | (x < row.size() ? row[x] & kMask : 0);
    out[whole] = static_cast<uint8_t>(packed);
}

// Writes one-byte pixels into an image of 1, 4 or 8 bits.
void PackRows(PixelView<const uint8_t> in, CxImage& image) {
    const DWORD bits = image.GetBpp();
    for (int y = 0; y < in.Height(); ++y) {
        const std::span<const uint8_t> row = in.Row(y);
        uint8_t* out = image.GetBits(y);
        if (bits == 8)
            std::ranges::copy(row, out);
        else if (bits == 4)
            PackRow<4>(row, out);
        else
            PackRow<1>(row, out);
    }
}

void ConvertOneByte(const CGMBitmap& bitmap, CxImage& image) {
    const bool gray = bitmap.IsGray() || !bitmap.HasPalette();
    // A transparent index needs an entry of its own even when it lies beyond the palette, or it would alias a colour.
    const unsigned colors =
        std::max(bitmap.GetPaletteColors(), bitmap.IsTransparent() ? bitmap.GetTransparentIndex() + 1u : 0u);
    const DWORD bits = gray || colors > 16 ? 8 : colors > 2 ? 4 : 1;
    if (!image.Create(bitmap.GetWidth(), bitmap.GetHeight(), bits, CXIMAGE_FORMAT_UNKNOWN)) return;

    if (gray) {
        image.SetGrayPalette();
    } else {
        image.SetPalette(bitmap.GetPalette(), bitmap.GetPaletteColors());
        image.SetClrImportant(colors);
    }
    if (bitmap.IsTransparent()) image.SetTransIndex(bitmap.GetTransparentIndex());
    PackRows(ViewOf(bitmap), image);
}

void ConvertColor(const CGMBitmap& bitmap, CxImage& image) {
    if (!image.Create(bitmap.GetWidth(), bitmap.GetHeight(), 24, CXIMAGE_FORMAT_UNKNOWN)) return;
    const PixelView<const tagRGBQUAD> in = ColorViewOf(bitmap);
    for (int y = 0; y < in.Height(); ++y) {
        uint8_t* out = image.GetBits(y);
        for (const tagRGBQUAD pixel : in.Row(y)) {
            *out++ = pixel.blue;
            *out++ = pixel.green;
            *out++ = pixel.red;
        }
    }

    const auto isTransparent = [key = bitmap.GetTransparentColor()](tagRGBQUAD pixel) { return SameRgb(pixel, key); };
    if (!bitmap.IsTransparent() || std::ranges::none_of(in.Pixels(), isTransparent)) return;
    if (!image.AlphaCreate()) {
        image.Destroy();  // an opaque picture would hide what lies beneath it
        return;
    }
    std::ranges::transform(in.Pixels(), image.AlphaGetPointer(0, 0),
                           [=](tagRGBQUAD pixel) -> uint8_t { return isTransparent(pixel) ? 0 : 255; });
}

constexpr size_t kPathLimit = 260;
using LongPath = std::array<wchar_t, 10 * kPathLimit>;

// Cuts the end off the file's base name until the path is below the limit. False when the name is too short for that.
bool ShortenPath(const wchar_t* path, LongPath& shortened) {
    LongPath name;
    std::array<wchar_t, kPathLimit> extension;
    if (!opal_Path_GetDirectoryName(path, shortened.size(), shortened.data()) ||
        !opal_Path_GetFileNameWithoutExtension(path, name.size(), name.data()) ||
        !opal_Path_GetExtension(path, extension.size(), extension.data()))
        return false;

    const size_t excess = std::wcslen(path) - (kPathLimit - 2);
    const size_t length = std::wcslen(name.data());
    if (excess >= length) return false;
    name[length - excess] = L'\0';
    return opal_Path_ChangeExtension(name.data(), extension.data(), name.size(), name.data()) &&
           opal_Path_Combine(shortened.data(), name.data(), shortened.size(), shortened.data());
}

}  // namespace

void CGMBitmap::Convert2CxImage(const CGMBitmap& bitmap, CxImage* image) {
    if (!image) return;
    const BYTEArrayAutoPin pin = bitmap.GetDataArrayEx();
    if (!bitmap.HasData() || bitmap.GetBpp() == 0)
        image->Destroy();
    else if (bitmap.GetBpp() == sizeof(tagRGBQUAD))
        ConvertColor(bitmap, *image);
    else
        ConvertOneByte(bitmap, *image);
    image->SetXDPI(static_cast<int32_t>(bitmap.GetXDpi()));
    image->SetYDPI(static_cast<int32_t>(bitmap.GetYDpi()));
}

bool CGMBitmap::SaveTo(const wchar_t* path) const {
    if (!path) return false;
    LongPath shortened;
    if (std::wcslen(path) >= kPathLimit && ShortenPath(path, shortened)) path = shortened.data();

    CxImage image;
    Convert2CxImage(*this, &image);
    return image.Save(path, CXIMAGE_FORMAT_PNG);
}
