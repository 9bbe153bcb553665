/*
 * Scales an image by assigning a cell of source pixels to each target pixel and taking either the
 * cell's middle pixel or its average. Plane gives pixels and alpha the same shape, so one routine
 * serves both. Resample fills a separate image and transfers it only after both planes are scaled,
 * which also allows the source to be its own destination.
 */
#include <functional>
#include <new>
#include <vector>

#include "pictrix/CxImage.h"
#include "pictrix/PackedRow.h"

namespace {

// The pixels or the alpha plane of an image.
template <typename Byte>
struct Plane {
    Byte* bytes;
    size_t width;
    size_t height;
    size_t rowBytes;
    DWORD bpp;

    Byte* Row(size_t y) const { return bytes + y * rowBytes; }
};

using Source = Plane<const uint8_t>;
using Target = Plane<uint8_t>;

template <typename Byte, typename Image>
Plane<Byte> PixelsOf(Image& image) {
    return {image.GetBits(), image.GetWidth(), image.GetHeight(), image.GetEffWidth(), image.GetBpp()};
}

template <typename Byte, typename Image>
Plane<Byte> AlphaOf(Image& image) {
    return {image.AlphaGetPointer(), image.GetWidth(), image.GetHeight(), image.GetWidth(), 8};
}

// The source pixels along one axis that a target pixel covers; at least one.
struct Cell {
    size_t begin;
    size_t end;

    size_t Size() const { return end - begin; }
    // For an even size this is the lower of the two middle pixels: the cell from 4 up to 8 gives
    // (4 + 8 - 1) / 2 = 5.
    size_t Middle() const { return (begin + end - 1) / 2; }
};

// When shrinking, the cells meet without gaps or overlap: 10 pixels onto 4 give 0-2, 2-5, 5-7 and
// 7-10, ends excluded. When enlarging, the max keeps a cell from being empty, and source pixels
// repeat: 2 onto 4 give 0, 0, 1, 1.
std::vector<Cell> Cells(size_t sourceSize, size_t targetSize) {
    std::vector<Cell> cells(targetSize);
    for (size_t i = 0; i < targetSize; ++i) {
        const size_t begin = i * sourceSize / targetSize;
        cells[i] = {begin, std::max(begin + 1, (i + 1) * sourceSize / targetSize)};
    }
    return cells;
}

void TakeNearest(const Source& source, const Target& target) {
    const std::vector<Cell> columns = Cells(source.width, target.width);
    const std::vector<Cell> rows = Cells(source.height, target.height);
    for (size_t y = 0; y < target.height; ++y) {
        const uint8_t* in = source.Row(rows[y].Middle());
        uint8_t* out = target.Row(y);
        for (size_t x = 0; x < target.width; ++x) {
            if (source.bpp == 24) {
                std::copy_n(in + 3 * columns[x].Middle(), 3, out + 3 * x);
            } else {
                pictrix::SetIndexAt(out, x, source.bpp, pictrix::IndexAt(in, columns[x].Middle(), source.bpp));
            }
        }
    }
}

// Needs whole bytes per channel, so 8 or 24 bits. The rows of a cell are first added up column by
// column, so that the cells of a target row share those sums and don't go back to the source.
void TakeAverage(const Source& source, const Target& target) {
    const size_t channels = source.bpp / 8;
    const std::vector<Cell> columns = Cells(source.width, target.width);
    const std::vector<Cell> rows = Cells(source.height, target.height);
    std::vector<uint32_t> columnSums(source.width * channels);
    for (size_t y = 0; y < target.height; ++y) {
        std::ranges::fill(columnSums, 0);
        for (size_t row = rows[y].begin; row < rows[y].end; ++row) {
            // The length comes from columnSums, so padding at the end of a source row is not read.
            std::transform(columnSums.begin(), columnSums.end(), source.Row(row), columnSums.begin(), std::plus());
        }
        uint8_t* out = target.Row(y);
        for (const Cell& cell : columns) {
            const size_t area = cell.Size() * rows[y].Size();
            for (size_t channel = 0; channel < channels; ++channel) {
                // Starting at half the area rounds to nearest: values 1 and 2 give (1 + 1 + 2) / 2
                // = 2, where plain division would give 1.
                uint64_t sum = area / 2;
                for (size_t x = cell.begin; x < cell.end; ++x) sum += columnSums[x * channels + channel];
                *out++ = static_cast<uint8_t>(sum / area);
            }
        }
    }
}

}  // namespace

bool CxImage::Resample(DWORD width, DWORD height, int32_t mode, CxImage* out) {
    if (!IsValid()) return Fail("There is no image to resample");
    CxImage scaled;
    if (!scaled.CreateLike(*this, width, height, true)) return Fail(scaled.GetLastError());

    // An average of palette indices would name an unrelated colour, and a transparent colour mixed
    // with its neighbours would no longer match itself. Such images take the nearest pixel
    // whatever the mode.
    const bool holdsLevels = GetBpp() == 24 || (GetBpp() == 8 && IsGrayScale());
    const auto scale = mode == kResampleAverage && holdsLevels && !IsTransparent() ? TakeAverage : TakeNearest;
    try {
        scale(PixelsOf<const uint8_t>(*this), PixelsOf<uint8_t>(scaled));
        // The alpha plane uses the same method as the pixels, so both are drawn from the same
        // cells.
        if (AlphaIsValid()) scale(AlphaOf<const uint8_t>(*this), AlphaOf<uint8_t>(scaled));
    } catch (const std::bad_alloc&) {
        return Fail("Not enough memory to resample the image");
    }
    (out ? out : this)->Transfer(scaled);
    return true;
}

bool CxImage::QIShrink(DWORD width, DWORD height, CxImage* out) {
    // An image that isn't valid passes this check, and Resample then reports it.
    if (IsValid() && (width > GetWidth() || height > GetHeight())) return Fail("QIShrink can't enlarge image");
    return Resample(width, height, kResampleAverage, out);
}
