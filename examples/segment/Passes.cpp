#include "Passes.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

DWORD FlagsFor(const Options& options) {
    DWORD flags = OCR_FLAG_CGM;
    if (options.pass == Pass::Compress) flags |= OCR_FLAG_PASS_ONLY;
    if (options.searchable) flags |= OCR_FLAG_SEARCHABLE_TEXT;
    if (!options.keepAngles) flags |= OCR_FLAG_AUTOROTATE;
    return flags;
}

Kind KindOf(const CGMBitmap& component) {
    if (component.GetMustOCR()) return Kind::Text;
    if (component.IsRectangleComponent()) return Kind::Rectangle;
    return component.IsVectorComponent() ? Kind::Vector : Kind::Image;
}

// A component counts pixels of its own resolution, and from the bottom of the page.
Box BoxOf(const CGMBitmap& component, const Page& page) {
    const double scale = static_cast<double>(page.dpi) / component.GetXDpi();
    const auto scaled = [scale](unsigned pixels) { return static_cast<int>(std::lround(pixels * scale)); };
    const int width = std::max(scaled(component.GetWidth()), 1);
    const int height = std::max(scaled(component.GetHeight()), 1);
    return {scaled(component.GetDx()), page.height - scaled(component.GetDy()) - height, width, height};
}

Region RegionOf(const CGMBitmap& component, const Page& page, bool withImage) {
    Region region{KindOf(component), BoxOf(component, page), CxImage()};
    if (component.UseDCTCompression()) region.jpegQuality = component.GetDCTQuality();
    if (withImage) {
        // The pixels of text may move in memory unless they are pinned.
        const BYTEArrayAutoPin pin = component.GetDataArrayEx();
        CGMBitmap::Convert2CxImage(component, &region.image);
    }
    return region;
}

}  // namespace

Page RunPass(CxImage& image, const Options& options) {
    OrvandCGMImage segmentation;
    const ENUM_CXIMAGEPLUS_SORTORDER order = options.mergeText ? CXIMAGEPLUS_ORDER_IVT1 : CXIMAGEPLUS_ORDER_IVT;
    if (!segmentation.Initialize(image, options.type, FlagsFor(options), order, 1, nullptr))
        throw std::runtime_error("not enough memory for the page");
    image.Destroy();  // the library has its own copy
    if (options.pass != Pass::Angles && !segmentation.Process(nullptr))
        throw std::runtime_error("the page could not be segmented");

    // Asking for an angle measures the page if nothing has yet, and may turn it: so the size is read afterwards.
    Page page;
    if (options.pass != Pass::Compress || !options.keepAngles) {
        page.rotation = (static_cast<int>(segmentation.GetWasAutoRotated()) % 360 + 360) % 360;
        page.skew = segmentation.GetWasDeskewed();
    }
    page.width = static_cast<int>(segmentation.GetFinalWidth());
    page.height = static_cast<int>(segmentation.GetFinalHeight());
    page.dpi = static_cast<int>(segmentation.GetFinalDpi());

    segmentation.RemoveOriginalImage();
    while (segmentation.Count() > 0) {
        page.regions.push_back(RegionOf(*segmentation.GetCGMComponent(0), page, !options.noImages));
        segmentation.RemoveComponent(0);
    }
    return page;
}
