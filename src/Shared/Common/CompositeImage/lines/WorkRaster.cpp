/*
 * Sets up the raster that lines are traced on: its measures, a framed copy of the input, and the
 * test for crowded lines.
 */
#include "lines/WorkRaster.h"

#include <algorithm>
#include <array>

#include "core/CopyIntoFrame.h"
#include "core/PixelView.h"

namespace lines {
namespace {

// Indexed by the values of a work raster, so the order must follow the marks: kHorizontalMark, 3,
// shows as cyan.
constexpr std::array kWorkPalette = {kBlack,           kWhite,           Rgb(0, 255, 0),
                                     Rgb(0, 255, 255), Rgb(255, 255, 0), Rgb(255, 0, 0),
                                     Rgb(0, 0, 255),   Rgb(255, 0, 127), Rgb(127, 0, 255)};

}  // namespace

// pad and pointsPerPixel read dpi, which must stay declared before them. At 300 dpi pad is 4 and
// the margin 8; at 100 dpi the floor of 2 applies.
WorkGeometry::WorkGeometry(const CGMBitmap& input)
    : width(static_cast<int>(input.GetWidth())),
      height(static_cast<int>(input.GetHeight())),
      dx(static_cast<int32_t>(input.GetDx())),
      dy(static_cast<int32_t>(input.GetDy())),
      dpi(Truncate(input.GetXDpi())),
      pad(std::max(Round(dpi / kPointsPerInch), 2)),
      pointsPerPixel(Ratio(kPointsPerInch, dpi)) {}

BitmapPtr PrepareWorkBitmap(const wchar_t* name, const CGMBitmap& input, const WorkGeometry& geometry) {
    const auto margins = static_cast<unsigned>(2 * geometry.Margin());
    BitmapPtr work = NewBitmap(name, input.GetWidth() + margins, input.GetHeight() + margins, input.GetXDpi(),
                               input.GetYDpi(), 1, NewPixels::Unset);
    if (!work) return nullptr;
    work->SetPalette(kWorkPalette.data(), kWorkPalette.size());
    // The new pixels are unset, so this call has to fill the margin as well as the input's area.
    CopyIntoFrame(ViewOf(input), ViewOf(*work), geometry.Margin(), kMonoWhite);
    return work;
}

bool IsDense(const LineLists& lines, const WorkGeometry& geometry) {
    return Ratio(lines.vertical.size(), geometry.width) > 0.1 && Ratio(lines.horizontal.size(), geometry.height) > 0.1;
}

}  // namespace lines
