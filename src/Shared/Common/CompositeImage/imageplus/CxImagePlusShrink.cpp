/*
 * Shrinks images by averaging source pixels, either 2 x 2 at a time or, for an 8-bit image, to a
 * chosen smaller size in one pass. The halving functions share a template that is fixed to one
 * pixel size and refuses other depths. The one-pass shrink adds source rows to running sums and
 * takes a finished row whenever enough have gone in. Both build the result in a separate image and
 * transfer it at the end, so the source stays readable meanwhile.
 */
#include <vector>

#include "imageplus/CxImagePlus.h"
#include "imageplus/ImageRows.h"

using namespace imageplus;

namespace {

// Means are rounded down: 10, 11, 11 and 11 give 43 / 4 = 10. An odd last column or row is
// dropped, so a width of 5 gives 2, made from columns 0 to 3. On false, `out` is as it was.
template <size_t kChannels>
bool Halve(const CxImage& image, CxImage& out) {
    if (BytesPerPixel(image) != kChannels) return false;
    CxImage half(image.GetWidth() / 2, image.GetHeight() / 2, image.GetBpp());
    if (!half.IsValid()) return false;
    half.SetGrayPalette();
    half.SetXDPI(image.GetXDPI() / 2);
    half.SetYDPI(image.GetYDPI() / 2);

    const size_t width = half.GetWidth();
    for (DWORD y = 0; y < half.GetHeight(); ++y) {
        const uint8_t* even = image.GetBits(2 * y);
        const uint8_t* odd = image.GetBits(2 * y + 1);
        uint8_t* row = half.GetBits(y);
        for (size_t x = 0; x < width; ++x) {
            for (size_t channel = 0; channel < kChannels; ++channel) {
                const size_t left = 2 * x * kChannels + channel;
                const size_t right = left + kChannels;
                row[x * kChannels + channel] =
                    static_cast<uint8_t>((even[left] + even[right] + odd[left] + odd[right]) / 4);
            }
        }
    }
    out.Transfer(half);
    return true;
}

bool HalveColorOrGray(const CxImagePlus& image, CxImage& out) {
    return image.IsDeviceRGB() ? Halve<3>(image, out) : Halve<1>(image, out);
}

// The means of the boxes of source pixels that make up one row of a narrower image.
class BoxRow {
public:
    BoxRow(DWORD width, DWORD newWidth) : m_boxOfColumn(width), m_boxes(newWidth) {
        // A column that starts exactly on the border between two boxes goes to the left one, which would leave the
        // last box empty if all of them did.
        for (DWORD x = 1; x < width; ++x) {
            m_boxOfColumn[x] = newWidth == width ? x : static_cast<DWORD>((uint64_t{x} * newWidth - 1) / width);
        }
    }

    void Add(const uint8_t* row) {
        for (size_t x = 0; x < m_boxOfColumn.size(); ++x) {
            Sum& box = m_boxes[m_boxOfColumn[x]];
            box.total += row[x];
            ++box.count;
        }
    }

    // Needs at least one Add since the last call, since a count of 0 can't be divided by. Clearing
    // the sums starts the next row of boxes.
    void TakeMeans(uint8_t* row) {
        std::ranges::transform(m_boxes, row,
                               [](const Sum& box) { return static_cast<uint8_t>(box.total / box.count); });
        std::ranges::fill(m_boxes, Sum{});
    }

private:
    struct Sum {
        uint64_t total = 0;
        uint64_t count = 0;
    };

    std::vector<DWORD> m_boxOfColumn;
    std::vector<Sum> m_boxes;
};

}  // namespace

void CxImagePlus::ColorShrink2x(CxImagePlus& out) { Halve<3>(*this, out); }

void CxImagePlus::GrayShrink2x(CxImagePlus& out) { Halve<1>(*this, out); }

void CxImagePlus::Shrink2x(CxImagePlus& out, uint8_t factor) {
    if (!HalveColorOrGray(*this, out)) return;
    // 8 takes three halvings in all; 6 takes two, just as 4 does.
    for (int32_t left = factor / 2; left >= 2; left /= 2) HalveColorOrGray(out, out);
}

bool CxImagePlus::QIShrink(DWORD newWidth, DWORD newHeight, CxImage* out) {
    if (GetBpp() != 8) return CxImage::QIShrink(newWidth, newHeight, out);
    if (newWidth > GetWidth() || newHeight > GetHeight()) return Fail("QIShrink can't enlarge image");
    if (newWidth == GetWidth() && newHeight == GetHeight()) {
        if (out) out->Copy(*this);
        return !out || out->IsValid();
    }

    CxImage shrunk(newWidth, newHeight, GetBpp(), GetType());
    if (!shrunk.IsValid()) return Fail(shrunk.GetLastError());
    shrunk.SetPalette(GetPalette(), GetNumColors());
    CopyResolution(*this, shrunk);

    BoxRow boxes(GetWidth(), newWidth);
    DWORD newY = 0;
    for (DWORD y = 0; y < GetHeight(); ++y) {
        SetProgress(static_cast<int32_t>(uint64_t{100} * y / GetHeight()));
        // A cancelled shrink still hands over what it has averaged; the rows it didn't reach stay 0.
        if (GetEscape()) break;
        boxes.Add(GetBits(y));
        // The new height is at most the old one, so the quotient grows by at most 1 per row and no
        // output row is skipped. From 5 rows to 2 it runs 0, 0, 1, 1, 2: rows 0 to 2 make the
        // first, rows 3 and 4 the second.
        if (uint64_t{y + 1} * newHeight / GetHeight() > newY) boxes.TakeMeans(shrunk.GetBits(newY++));
    }
    (out ? out : this)->Transfer(shrunk);
    return true;
}
