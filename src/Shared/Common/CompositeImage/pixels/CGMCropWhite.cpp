/*
 * Measures the box around the ink and copies that box into a new, smaller raster. Sparse lines,
 * when they are to go, are whitened in a private copy first, and both the measuring and the final
 * copying read from it. What counts as ink depends on the format: luma for colour, the level for
 * grey, and anything but the white index for the rest.
 */
#include "pixels/CGMCropWhite.h"

#include <optional>
#include <vector>

#include "core/PixelView.h"
#include "pixels/ResizedBitmap.h"

namespace {

constexpr uint8_t kInkBelow = 224;
constexpr uint8_t kDarkInkBelow = 144;
constexpr int kSideOfBlankCrop = 8;

std::optional<uint8_t> WhiteOf(const CGMBitmap& bitmap) {
    bool notFound = false;
    const uint8_t white = bitmap.GetWhiteIndex(notFound);
    return notFound ? std::nullopt : std::optional(white);
}

// Some ink, but on less than 2 % of the line.
bool IsSparse(int64_t ink, int length) { return ink > 0 && ink * 100 < int64_t{2} * length; }

void ClearSparseLines(CGMBitmap& bitmap) {
    const PixelView<uint8_t> view = ViewOf(bitmap);
    const std::optional<uint8_t> paper = WhiteOf(bitmap);
    if (!paper || view.Width() < 3 || view.Height() < 3) return;

    const uint8_t white = *paper;
    std::vector<int32_t> columnInk(view.Width());
    for (int y = 0; y < view.Height(); ++y) {
        const std::span<uint8_t> row = view.Row(y);
        // In a row of 200 pixels, 3 ink pixels are wiped and 4 are kept, since 4 * 100 is no
        // longer below 2 * 200.
        if (IsSparse(static_cast<int64_t>(row.size() - CountBytes(row, white)), view.Width()))
            std::ranges::fill(row, white);
        // Counted after the row may have been whitened, so ink that went with its row no longer
        // helps a column to survive.
        for (size_t x = 0; x < row.size(); ++x) columnInk[x] += row[x] != white;
    }
    for (int x = 0; x < view.Width(); ++x)
        if (IsSparse(columnInk[x], view.Height())) view.Crop({x, 0, x, view.Height() - 1}).Fill(white);
}

CGMExtents InkBox(const CGMBitmap& bitmap, uint8_t inkBelow, const std::array<uint8_t, 256>* grayLevels) {
    if (bitmap.GetBpp() == 4)
        return BoundingBox(ColorViewOf(bitmap), [=](tagRGBQUAD color) { return Luma(color) < inkBelow; });
    if (bitmap.IsGray() && grayLevels)
        return BoundingBox(ViewOf(bitmap), [=](uint8_t level) { return (*grayLevels)[level] < inkBelow; });
    if (bitmap.IsGray()) return BoundingBox(ViewOf(bitmap), [=](uint8_t level) { return level < inkBelow; });

    const std::optional<uint8_t> paper = WhiteOf(bitmap);
    // Without a white index ink can't be told from paper, so nothing is cut off.
    if (!paper) return BoundsOf(bitmap);
    return BoundingBox(ViewOf(bitmap), [white = *paper](uint8_t index) { return index != white; });
}

}  // namespace

void CGMCropWhite::Process() {
    if (!HasInput()) return;

    BitmapPtr cleared;
    if (m_options.clearSparseLines && m_input->GetBpp() == 1) {
        cleared = CopyBitmap(L"CropWhite", *m_input);
        if (!cleared) return;
        ClearSparseLines(*cleared);
    }
    const CGMBitmap& source = cleared ? *cleared : *m_input;

    const std::array<uint8_t, 256>* levels = m_options.boxOnly ? m_options.grayLevels : nullptr;
    CGMExtents box = InkBox(source, m_options.darkThreshold ? kDarkInkBelow : kInkBelow, levels);
    m_allWhite = !box.valid;
    // The intersection keeps the corner inside a raster that is smaller than 8 pixels in a
    // direction.
    if (m_allWhite) box = BoundsOf(source).Intersection(CGMExtents::FromSize(0, 0, kSideOfBlankCrop, kSideOfBlankCrop));
    if (box.IsEmpty()) return;
    m_box = box;
    if (m_options.boxOnly) return Succeed();

    m_output = pixels::NewResizedBitmap(L"CropWhite", *m_input, box.Width(), box.Height());
    if (!m_output) return;
    m_output->SetOffset(m_input->GetDx() + box.left, m_input->GetDy() + box.top);
    // Reads the cleared copy if there is one, so specks in sparse lines don't come back in the
    // output.
    CopyPixels(source, box, *m_output, 0, 0);
    Succeed();
}
