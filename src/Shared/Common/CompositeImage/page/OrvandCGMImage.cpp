/*
 * Holds an imported page and the components made from it, and can be deep-copied as a whole.
 * Initialize resets the state and imports the raster; the attach methods then mark components and
 * take ownership of them. Filled rectangles join the ordinary components at once, while strokes go
 * to a list of their own. Source coordinates for both pass through GraphicScale, which converts
 * them to page positions at the graphics resolution.
 */
#include "page/OrvandCGMImage.h"

#include <algorithm>
#include <new>

#include "core/OSDResults.h"
#include "core/Units.h"
#include "page/Graphics.h"
#include "page/PageImport.h"
#include "pictrix/CxImage.h"
#include "tracing/CTracer.h"
#include "tracing/CTracerScope.h"

namespace {

constexpr const wchar_t* kSessionLabel = L"OrvandCGMImage";

// What a plain copy of a raster leaves out.
void CopyComponentMarks(const CGMBitmap& source, CGMBitmap& target) {
    target.SetMustOCR(source.GetMustOCR());
    target.SetTextBackground(source.IsTextBackground());
    target.SetVectorComponent(source.IsVectorComponent());
    target.SetRectangleComponent(source.IsRectangleComponent());
    target.SetUnderlineComponent(source.IsUnderlineComponent());
    target.SetAdaptiveThreshold(source.GetAdaptiveThreshold());
    target.SetAdaptiveDilation(source.GetAdaptiveDilation());
    target.SetSize(source.GetSize());
    target.SetDistance(source.GetDistance());
    // A graphic is mono with a colour of its own, where a copy has plain black.
    std::copy_n(source.GetPalette(), std::min(source.GetPaletteColors(), target.GetPaletteColors()),
                target.GetPalette());
    target.GetDataArray()->SetRelocatable(source.GetDataArray()->IsRelocatable());
}

// Throws std::bad_alloc when a copy fails, so the result is never null. The caller passes the OSD
// results that the clone is to point to, since the source's pointer belongs to another image.
BitmapPtr Clone(const CGMBitmap& source, OSDResults* osdResults) {
    const BYTEArrayAutoPin pin = source.GetDataArrayEx();
    BitmapPtr clone;
    // An OCR bitmap has a merge flag, a scale and line boxes besides the marks of a plain raster,
    // so it is copied by its own route.
    if (const auto* cut = dynamic_cast<const CGMOCRBitmap*>(&source)) {
        OCRBitmapPtr copy = CopyOCRBitmap(L"Clone", source);
        if (!copy) throw std::bad_alloc();
        copy->SetMergeable(cut->IsMergeable());
        copy->SetScale(cut->GetScale());
        copy->LineBoxes() = cut->LineBoxes();
        clone = std::move(copy);
    } else {
        clone = CopyBitmap(L"Clone", source);
        if (!clone) throw std::bad_alloc();
    }
    CopyComponentMarks(source, *clone);
    if (source.GetPageOSDResults()) clone->SetPageOSDResults(osdResults);
    return clone;
}

// From a raster's own pixels to the page at the resolution of graphics.
class GraphicScale {
public:
    // The raster's offset on the page is scaled once here, apart from the corners. For a 150 dpi
    // source the factor is 2, so an offset of 10 becomes 20.
    explicit GraphicScale(const CGMBitmap& source)
        : m_x(Ratio(page::kGraphicDpi, source.GetXDpi())),
          m_y(Ratio(page::kGraphicDpi, source.GetYDpi())),
          m_dx(Truncate(source.GetDx() * m_x)),
          m_dy(Truncate(source.GetDy() * m_y)) {}

    int Height(int pixels) const { return Truncate(pixels * m_y); }

    // The box between two corners, given in any order.
    CGMExtents Box(int x1, int y1, int x2, int y2) const {
        // The braces make std::minmax return values; with two plain arguments it would return
        // references to temporaries that are gone by the next line.
        const auto [left, right] = std::minmax({Truncate(x1 * m_x), Truncate(x2 * m_x)});
        const auto [top, bottom] = std::minmax({Truncate(y1 * m_y), Truncate(y2 * m_y)});
        return CGMExtents(left, top, right, bottom).Translated(m_dx, m_dy);
    }

private:
    double m_x;
    double m_y;
    int m_dx;
    int m_dy;
};

}  // namespace

OrvandCGMImage::OrvandCGMImage() = default;

// The colour mask and the graphic components exist only while a road runs, so there are none to copy.
OrvandCGMImage::OrvandCGMImage(const OrvandCGMImage& other) : page::PageState(other) {
    if (other.m_session) m_session.emplace(kSessionLabel);
    // This must come before the rasters are cloned, because the clones are given a pointer to this
    // copy.
    if (other.m_osdResults) m_osdResults = std::make_unique<OSDResults>(*other.m_osdResults);
    if (other.m_page) m_page = Clone(*other.m_page, m_osdResults.get());
    for (const BitmapPtr& component : other.m_components) Attach(Clone(*component, m_osdResults.get()));
}

OrvandCGMImage::~OrvandCGMImage() { m_tag = 0; }

bool OrvandCGMImage::Initialize(CxImage& image, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags,
                                ENUM_CXIMAGEPLUS_SORTORDER sortOrder, int pageNumber, const wchar_t* sourcePath) {
    const CTracerScope scope(L"OrvandCGMImage::OrvandCGMImage()");
    if (!m_session) m_session.emplace(kSessionLabel);
    // Components and page may point to the OSD results, so they are released before those are.
    m_components.clear();
    m_page.reset();
    m_osdResults.reset();

    // The whole state is assigned, so a field not named here returns to its default instead of
    // keeping a value from an earlier page. OCR_FLAG_PASS_ONLY turns off m_forOCR even beside
    // OCR_FLAG_SEARCHABLE_TEXT, but m_searchableText stays true.
    static_cast<page::PageState&>(*this) = {
        .m_type = type,
        .m_sortOrder = sortOrder,
        .m_forOCR = (flags & (OCR_FLAG_CGM | OCR_FLAG_SEARCHABLE_TEXT)) != 0 && (flags & OCR_FLAG_PASS_ONLY) == 0,
        .m_searchableText = (flags & OCR_FLAG_SEARCHABLE_TEXT) != 0,
        .m_autoRotate = (flags & OCR_FLAG_AUTOROTATE) != 0,
        .m_fromVectors = (flags & OCR_FLAG_FROM_VECTORS) != 0,
        .m_scriptText = (flags & OCR_FLAG_SCRIPT_TEXT) != 0,
        .m_pageNumber = pageNumber,
        .m_sourcePath = sourcePath,
        .m_bilevelSource = page::IsBilevel(image),
    };

    Trace(L"OrvandCGMImage::OrvandCGMImage() Original CxImage: %ld (%lddpi) x %ld (%lddpi) %ldBpp", image.GetWidth(),
          image.GetXDPI(), image.GetHeight(), image.GetYDPI(), image.GetBpp() / 8 + (image.AlphaIsValid() ? 1 : 0));
    m_page = page::ImportPage(image);
    if (!m_page) return false;
    SetFinalPage(*m_page);
    return true;
}

// The index must be below the number of components; later components move down by one, so a loop
// that removes while counting up would skip the next one.
void OrvandCGMImage::RemoveComponent(uint64_t i) {
    m_components.erase(m_components.begin() + static_cast<ptrdiff_t>(i));
}

void OrvandCGMImage::GetComponentInfo(uint64_t i, unsigned long* xDpi, unsigned long* yDpi, unsigned long* dx,
                                      unsigned long* dy) const {
    const CGMBitmap& component = *m_components[i];
    *xDpi = component.GetXDpi();
    *yDpi = component.GetYDpi();
    *dx = component.GetDx();
    *dy = component.GetDy();
}

// Only the horizontal resolution is kept as the final one.
void OrvandCGMImage::SetFinalPage(const CGMBitmap& raster) {
    m_finalWidth = raster.GetWidth();
    m_finalHeight = raster.GetHeight();
    m_finalDpi = raster.GetXDpi();
}

void OrvandCGMImage::Attach(BitmapPtr component) { m_components.push_back(std::move(component)); }

// The component must not be null. Its marks are set before ownership passes to the list.
void OrvandCGMImage::AttachOCR(OCRBitmapPtr component, bool mustOcr, bool mergeable) {
    component->SetMergeable(mergeable);
    MarkForOCR(*component, mustOcr);
    Attach(std::move(component));
}

// The page raster itself becomes a component, without a copy. m_page is empty afterwards, so
// whatever still needs the page must run first.
void OrvandCGMImage::AttachWholePage() {
    m_page->SetMustOCR(false);
    Attach(std::move(m_page));
}

void OrvandCGMImage::MarkForOCR(CGMBitmap& component, bool mustOcr) const {
    component.SetMustOCR(mustOcr);
    // A component that is not to be read keeps its own threshold and dilation values.
    if (!mustOcr) return;
    component.SetAdaptiveThreshold(m_adaptiveThreshold);
    component.SetAdaptiveDilation(m_adaptiveDilation);
}

// The corners may come in any order. A rectangle with nothing left on the page is dropped
// silently.
void OrvandCGMImage::CreateRectangleComponent(const CGMBitmap& source, int left, int top, int right, int bottom,
                                              tagRGBQUAD color) {
    const CGMExtents place = GraphicScale(source).Box(left, top, right, bottom);
    OCRBitmapPtr rectangle = page::NewGraphic(L"RectangleImage", place, color);
    if (!rectangle) return;
    rectangle->SetRectangleComponent(true);
    Attach(std::move(rectangle));
}

// The returned pointer is not owned by the caller: the stroke stays in m_graphicComponents. It is
// null when nothing of the stroke lies on the page.
CGMOCRBitmap* OrvandCGMImage::CreateVectorComponent(const CGMBitmap& source, int x1, int y1, int x2, int y2,
                                                    int lineWidth, tagRGBQUAD color) {
    const GraphicScale scale(source);
    const CGMExtents line = scale.Box(x1, y1, x2, y2);
    // The vertical scale sets the thickness, whichever way the line runs.
    const int width = scale.Height(lineWidth);
    // The box grows by half the thickness before each end and the rest after it. A level line from
    // x 100 to 400 with thickness 6 gets a box from 97 to 403, and its height grows from 0 to 6.
    const CGMExtents place =
        CGMExtents::FromSize(line.left - width / 2, line.top - width / 2, line.Width() + width, line.Height() + width);
    OCRBitmapPtr stroke = page::NewGraphic(L"VectorImage", place, color);
    if (!stroke) return nullptr;
    stroke->SetVectorComponent(true);
    return m_graphicComponents.emplace_back(std::move(stroke)).get();
}
