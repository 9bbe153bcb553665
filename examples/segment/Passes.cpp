#include "Passes.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <utility>

using namespace OrvandOCR;

namespace {

// A step that can't get memory for a raster fails like any other step, so a pass that fails doesn't say that memory ran
// out. The allocation that failed went through the new handler, though, on whichever thread it was.
class MemoryWatch {
public:
    MemoryWatch() : m_previous(std::set_new_handler(Note)) { s_ranOut = false; }
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;
    ~MemoryWatch() { std::set_new_handler(m_previous); }

    // Throws std::bad_alloc when memory ran out, else the error.
    [[noreturn]] static void Fail(const char* error) {
        if (s_ranOut) throw std::bad_alloc();
        throw std::runtime_error(error);
    }

private:
    // Does what happens without a handler: the allocation fails.
    static void Note() {
        s_ranOut = true;
        throw std::bad_alloc();
    }

    static inline std::atomic<bool> s_ranOut = false;
    std::new_handler m_previous;
};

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
    // Halving rounds an odd resolution down, so the ratio of the two would be a little too large.
    const int dpi = static_cast<int>(component.GetXDpi());
    const double scale = dpi == page.dpi / 2 ? 2 : static_cast<double>(page.dpi) / dpi;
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
        if (!region.image.IsValid()) throw std::bad_alloc();
    }
    return region;
}

// Asking for an angle measures the page if nothing has yet, and may turn it: so the size is read afterwards.
// Only the OCR road looks for scripts, so the other passes leave them unknown.
Page DescribePage(OrvandCGMImage& segmentation, bool withAngles, bool withScripts) {
    Page page;
    if (withAngles) {
        page.rotation = (static_cast<int>(segmentation.GetWasAutoRotated()) % 360 + 360) % 360;
        page.skew = segmentation.GetWasDeskewed();
    }
    page.width = static_cast<int>(segmentation.GetFinalWidth());
    page.height = static_cast<int>(segmentation.GetFinalHeight());
    page.dpi = static_cast<int>(segmentation.GetFinalDpi());
    if (withScripts) page.scripts = segmentation.GetScriptBits();
    return page;
}

Page Segment(CxImage& image, const Options& options) {
    OrvandCGMImage segmentation;
    const ENUM_CXIMAGEPLUS_SORTORDER order = options.mergeText ? CXIMAGEPLUS_ORDER_IVT1 : CXIMAGEPLUS_ORDER_IVT;
    // A page that could be read fails only for want of memory here.
    if (!segmentation.Initialize(image, options.type, FlagsFor(options), order, 1, nullptr)) throw std::bad_alloc();
    image.Destroy();  // the library has its own copy
    if (options.pass != Pass::Angles && !segmentation.Process(nullptr))
        MemoryWatch::Fail("the page could not be segmented");

    Page page = DescribePage(segmentation, options.pass != Pass::Compress || !options.keepAngles,
                             options.pass == Pass::Segment);
    segmentation.RemoveOriginalImage();
    while (segmentation.Count() > 0) {
        page.regions.push_back(RegionOf(*segmentation.GetCGMComponent(0), page, !options.noImages));
        segmentation.RemoveComponent(0);
    }
    return page;
}

// The engine belongs to the session, which the library closes when the process ends.
IOrvandOCREngine& EngineFor(const std::string& language) {
    IOrvandOcrDllInterface& session = *GetOrvandOcrDllInterface();
    if (IOrvandOCREngine* engine = session.GetOCREngine(language.c_str())) return *engine;
    throw std::runtime_error("no OCR engine is installed for the language \"" + language +
                             "\"; --pass segment needs none");
}

std::string TextOf(const IOCRResults& results) {
    std::wstring text;
    for (unsigned r = 0; r < results.GetRegionCount(); ++r) {
        if (results.GetOCRRegion(r)->GetRegionType() != OCR_REGION_TEXT) continue;
        const auto& region = static_cast<const IOCRResultsTextRegion&>(*results.GetOCRRegion(r));
        for (unsigned l = 0; l < region.GetLineCount(); ++l) {
            const IOCRResultsTextLine& line = *region.GetLine(l);
            for (unsigned w = 0; w < line.GetWordCount(); ++w)
                text.append(w > 0 ? L" " : L"").append(line.GetWord(w)->GetCharString());
            text += L'\n';
        }
    }
    return orvand::pal::ToUtf8(text);
}

Page Recognize(CxImage& image, const Options& options) {
    IOrvandOCREngine& engine = EngineFor(options.language);
    const auto resetAndDelete = [&engine](IOCREnvelope* envelope) {
        envelope->Reset(engine);
        delete envelope;
    };
    const std::unique_ptr<IOCREnvelope, decltype(resetAndDelete)> envelope(engine.CreateEnvelope(), resetAndDelete);
    envelope->SetPageImage(new CxImage(std::move(image)));
    envelope->SetPageNumber(1);

    engine.DoCGMOnly(*envelope, options.type, FlagsFor(options), options.mergeText);
    OrvandCGMImage* segmentation = envelope->GetComposite();
    if (!segmentation) MemoryWatch::Fail("the page could not be segmented");

    // Recognition uses the components up and leaves no record of those that it can't read, so they are copied first. A
    // record tells its component by the rectangle.
    Page page = DescribePage(*segmentation, true, true);
    std::map<std::array<int64_t, 4>, size_t> textRegionAt;
    for (size_t i = 0; i < segmentation->Count(); ++i) {
        const CGMBitmap& component = *segmentation->GetCGMComponent(i);
        page.regions.push_back(RegionOf(component, page, !options.noImages));
        if (component.GetMustOCR())
            textRegionAt[{component.GetDx(), component.GetDy(), component.GetWidth(), component.GetHeight()}] = i;
    }

    engine.DoOCROnly(*envelope, options.type, FlagsFor(options), true);
    for (const OCRRegionRecord& record : envelope->GetPageResults().records) {
        const auto at =
            textRegionAt.find({record.left, record.top, record.right - record.left, record.bottom - record.top});
        if (at != textRegionAt.end()) page.regions[at->second].text += TextOf(*record.results);
    }
    page.wasRead = true;
    return page;
}

}  // namespace

Page RunPass(CxImage& image, const Options& options) {
    const MemoryWatch watch;
    return options.pass == Pass::Ocr ? Recognize(image, options) : Segment(image, options);
}
