/*
 * Turns an image into a processed page, and the page into something that a test can compare.
 * Processed builds on Initialized and pins the components; Recomposed does no pinning itself when
 * it reads their pixels and paints them on one canvas. InkKept and PaperKept compare two rasters
 * through ShareKept, and the page builders draw the samples in points, 72 to the inch.
 */
#include "PageRun.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/PixelView.h"
#include "core/Units.h"
#include "support/TestRasters.h"

namespace support {
namespace {

bool IsTransparentAt(const CGMBitmap& component, unsigned x, unsigned y) {
    if (!component.IsTransparent()) return false;
    // At one bit both indices may have the same colour, so the index decides and not the colour.
    if (component.GetBpp() == 1) return component.GetPixel(x, y) == component.GetTransparentIndex();
    return SameRgb(component.GetPixelColor(x, y), component.GetTransparentColor());
}

template <class Before, class After>
double ShareKept(const CGMBitmap& before, const CGMBitmap& after, Before was, After still) {
    const PixelView<const tagRGBQUAD> first = ColorViewOf(before);
    const PixelView<const tagRGBQUAD> second = ColorViewOf(after);
    double all = 0;
    double kept = 0;
    for (int y = 0; y < first.Height(); ++y) {
        for (int x = 0; x < first.Width(); ++x) {
            if (!was(Luma(first(x, y)))) continue;
            ++all;
            // Where the second raster does not reach, the pixel counts as white: lost for ink,
            // kept for paper.
            kept += still(Luma(second.At(x, y, kWhite)));
        }
    }
    return Ratio(kept, all);
}

}  // namespace

std::unique_ptr<OrvandCGMImage> Initialized(CxImage image, const Request& request) {
    auto page = std::make_unique<OrvandCGMImage>();
    EXPECT_TRUE(page->Initialize(image, request.type, request.flags, request.order, 7, L"source"));
    return page;
}

std::unique_ptr<OrvandCGMImage> Processed(CxImage image, const Request& request) {
    std::unique_ptr<OrvandCGMImage> page = Initialized(std::move(image), request);
    EXPECT_TRUE(page->Process(request.detector));
    for (uint64_t i = 0; i < page->Count(); ++i) page->GetCGMComponent(i)->Pin();
    return page;
}

std::string Kinds(const OrvandCGMImage& page) {
    std::string kinds;
    for (uint64_t i = 0; i < page.Count(); ++i)
        kinds += page.GetComponentMustOCR(i) ? 'T' : page.GetComponentIsVectorComponent(i) ? 'V' : 'I';
    return kinds;
}

BitmapPtr Recomposed(const OrvandCGMImage& page) {
    const auto dpi = static_cast<unsigned>(page.GetFinalDpi());
    BitmapPtr canvas =
        ColorBitmap(static_cast<int>(page.GetFinalWidth()), static_cast<int>(page.GetFinalHeight()), kWhite, dpi);
    const PixelView<tagRGBQUAD> view = ColorViewOf(*canvas);
    for (uint64_t i = 0; i < page.Count(); ++i) {
        const CGMBitmap& component = *page.GetCGMComponent(i);
        const CGMExtents place = CGMExtents::FromBitmap(&component, static_cast<int>(dpi));
        for (int y = place.top; y < std::min(place.bottom, view.Height()); ++y) {
            for (int x = place.left; x < std::min(place.right, view.Width()); ++x) {
                // Scales from the page to the component's own resolution: 51 pixels in, at 200
                // dpi, is column 51 * 100 / 200 = 25 of a component at 100 dpi.
                const unsigned column = (x - place.left) * component.GetXDpi() / dpi;
                const unsigned row = (y - place.top) * component.GetXDpi() / dpi;
                if (IsTransparentAt(component, column, row)) continue;
                const tagRGBQUAD color = component.GetPixelColor(column, row);
                // Components are painted in their order, a later one over an earlier. The
                // comparison keeps the light paper of a text piece from wiping out what lies
                // beneath it.
                if (!component.GetMustOCR() || Luma(color) < Luma(view(x, y))) view(x, y) = color;
            }
        }
    }
    return canvas;
}

double InkKept(const CGMBitmap& before, const CGMBitmap& after) {
    // The second limit is looser, so a change of shade is no loss: ink of level 90 that comes back
    // as 150 is kept, as 180 it is lost.
    return ShareKept(
        before, after, [](int level) { return level < 96; }, [](int level) { return level < 176; });
}

double PaperKept(const CGMBitmap& before, const CGMBitmap& after) {
    return ShareKept(
        before, after, [](int level) { return level > 240; }, [](int level) { return level > 176; });
}

DrawnPage MixedPage(unsigned dpi) {
    DrawnPage page = UnruledMixedPage(dpi);
    page.Table({36, 186, 288, 66}, 3, 2, 1);
    return page;
}

DrawnPage UnruledMixedPage(unsigned dpi) {
    DrawnPage page(360, 288, dpi);
    page.Prose({36, 36, 160, 130});
    page.Picture({216, 36, 108, 90});
    for (int row = 0; row < 3; ++row) {
        // Both texts start 8 points inside the cells of the table that MixedPage adds: rows of 66
        // / 3 = 22 points, columns of 288 / 2 = 144, the second one from 36 + 144 = 180.
        page.Text(44, 201 + 22 * row, "Ships in the harbour");
        page.Text(188, 201 + 22 * row, "Cargo by the ton");
    }
    return page;
}

DrawnPage ProsePage(unsigned dpi) {
    DrawnPage page(360, 288, dpi);
    page.Prose({36, 36, 288, 216});
    return page;
}

}  // namespace support
