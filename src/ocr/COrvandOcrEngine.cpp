/*
 * Takes a page through segmentation and recognition and leaves the outcome in its envelope.
 * DoCGMOnly stores a segmented page there, and DoOCROnly later uses it up component by component,
 * or reads the whole page image if there is none. DoCGMPassOnly does both steps in one call, but
 * records pictures and graphics instead of text. Both recording passes go through Recorder, which
 * lists each image in the envelope before making results that borrow it. Results are destroyed
 * through the engine, while a segmented page has one owner at a time, either the envelope or a
 * local pointer.
 */
#include "ocr/COrvandOcrEngine.h"

#include <memory>

#include "core/BYTEChunkBuffer.h"
#include "core/Units.h"
#include "ocr/COcrEnvelope.h"
#include "ocr/COrvandOCRResults.h"
#include "ocr/ImageLayout.h"
#include "ocr/OCRImage.h"
#include "page/CDetectorOSDEngine.h"
#include "page/OrvandCGMImage.h"
#include "pictrix/CxImage.h"
#include "tracing/CTracerScope.h"

using namespace OrvandOCR;

namespace {

constexpr int kWholePageQuality = 100;

// Segmentation and component recognition go through this, but recognition of a whole page image
// passes its type on unchanged, 0 included.
ENUM_CXIMAGEPLUS_TYPES OrColor(ENUM_CXIMAGEPLUS_TYPES type) {
    return type == ENUM_CXIMAGEPLUS_TYPES{} ? CXIMAGEPLUS_TYPE_COLORORBETTER : type;
}

// The script bit counts only beside the vector bit: options of 0x400 give 0, while 0x480 gives
// both flags.
DWORD FlagsFromOptions(DWORD options) {
    if (!(options & ENVELOPE_OPTION_FROM_VECTORS)) return 0;
    return OCR_FLAG_FROM_VECTORS | (options & ENVELOPE_OPTION_SCRIPT_TEXT ? OCR_FLAG_SCRIPT_TEXT : 0);
}

// 0 to 359. What is within a degree of a sideways turn counts as that turn.
int32_t WholeDegrees(double rotation) {
    // The fraction is dropped first, then the second modulo brings negative angles into range:
    // -90.4 becomes -90 and then 270. The loop below makes up for the dropped fraction near a
    // sideways turn, so 89.6 becomes 89 and then 90.
    const int32_t degrees = (Truncate(rotation) % 360 + 360) % 360;
    for (const int32_t sideways : {90, 270})
        if (degrees >= sideways - 1 && degrees <= sideways + 1) return sideways;
    return degrees;
}

// The angles come first, because measuring them may change the size.
void DescribePage(OrvandCGMImage& page, OCRPageResults& results) {
    results.rotation = WholeDegrees(page.GetWasAutoRotated());
    results.skew = page.GetWasDeskewed();
    results.xResolution = results.yResolution = static_cast<int64_t>(page.GetFinalDpi());
    results.width = page.GetFinalWidth();
    results.height = page.GetFinalHeight();
}

// For a page that was not segmented: no angles have been measured, so both are set to 0, which
// also overwrites what an earlier pass left in the envelope.
void DescribePage(const CxImage& page, OCRPageResults& results) {
    results.rotation = 0;
    results.skew = 0;
    results.xResolution = page.GetXDPI();
    results.yResolution = page.GetYDPI();
    results.width = page.GetWidth();
    results.height = page.GetHeight();
}

bool HasText(const IOCRResults& results) {
    for (unsigned i = 0; i < results.GetRegionCount(); ++i) {
        const IOCRResultsRegion* region = results.GetOCRRegion(i);
        if (region && region->GetRegionType() == OCR_REGION_TEXT) return true;
    }
    return false;
}

// Unlike BYTEArrayAutoPin it also pins a raster that is not relocatable.
class BitmapPin {
public:
    // The bitmap is held by reference and must outlive the pin. Copying is ruled out because a
    // copy would unpin a second time without having pinned.
    explicit BitmapPin(const CGMBitmap& bitmap) : m_bitmap(bitmap) { m_bitmap.Pin(); }
    BitmapPin(const BitmapPin&) = delete;
    BitmapPin& operator=(const BitmapPin&) = delete;
    ~BitmapPin() { m_bitmap.Unpin(); }

private:
    const CGMBitmap& m_bitmap;
};

// Turns pages and components into the records of one envelope. Whatever it makes belongs to the envelope at once, or is
// freed when there is no memory to list it.
class Recorder {
public:
    Recorder(COrvandOcrEngine& engine, IOCREnvelope& envelope) : m_engine(engine), m_envelope(envelope) {}

    void RecordAsItIs(const CxImage& page) {
        // The image is listed in the envelope before the results exist, because they keep only a
        // pointer to it. If no copy comes back, the page leaves no record.
        OCRImage* image = Keep(ocr::CopyOfImage(page));
        if (!image) return;
        Record(new COrvandOCRResults(image, false, false, PDF_ENCODER_DEFAULT, kWholePageQuality), PlaceOf(page));
    }

    void RecordAsItIs(const CGMBitmap& component) {
        OCRImage* image = Keep(ocr::CopyOfRaster(component));
        if (!image) return;
        // The encoder is only a hint stored with a picture region. A vector or rectangle component
        // becomes a graphic region, which takes neither the encoder nor the quality.
        const CPdfEncoderType encoder = component.UseDCTCompression() ? PDF_ENCODER_DCT : PDF_ENCODER_FLATE;
        Record(new COrvandOCRResults(image, component.IsVectorComponent(), component.IsRectangleComponent(), encoder,
                                     component.GetDCTQuality()),
               PlaceOf(component));
    }

    void Recognize(const CxImage& page, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) {
        if (OCRImage* image = Keep(ocr::CopyOfImage(page)))
            Record(m_engine.RecognizeImage(image, type, flags), PlaceOf(page));
    }

    // The dark ground of inverse text is recorded first, to be painted beneath it.
    void RecognizeCopy(const CGMBitmap& component, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) {
        OCRImage* image = Keep(ocr::CopyOfRaster(component));
        if (!image) return;
        // Both results share the one image that the envelope owns. The ground is a line region as
        // thick as the image's shorter side, in the colour of its first pixel, and it stays
        // recorded even if the recognition below returns nothing.
        if (component.IsInverseComponent()) {
            auto ground = std::make_unique<COrvandOCRResults>(image);
            ground->AddRegion(new COrvandOCRResultsGraphicRegion(image, false));
            Record(ground.release(), PlaceOf(component));
        }
        Record(m_engine.RecognizeImage(image, type, flags), PlaceOf(component));
    }

    // An inverse component that turns out to hold no text is kept as a picture.
    void RecognizeDirectly(CGMBitmap& component, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) {
        // The pin lasts until the end of the method, so it covers the recognition and any copy
        // made as a picture, and it is gone before the caller removes the component.
        const BitmapPin pin(component);
        IOCRResults* results = m_engine.RecognizeBitmap(&component, type, flags);
        Record(results, PlaceOf(component));
        // The results already belong to the envelope here but are still alive, so they can be
        // searched. The picture is added after them and does not replace them. Null results add
        // nothing, not even a picture.
        if (results && component.IsInverseComponent() && !HasText(*results)) RecordAsItIs(component);
    }

private:
    // Right and bottom are exclusive: an x of 100 and a width of 50 give 100 and 150. The results
    // pointer stays null until Record fills it in.
    static OCRRegionRecord Place(uint32_t x, uint32_t y, uint32_t width, uint32_t height) {
        return {nullptr, static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(x + width),
                static_cast<int32_t>(y + height)};
    }
    static OCRRegionRecord PlaceOf(const CxImage& page) { return Place(0, 0, page.GetWidth(), page.GetHeight()); }
    static OCRRegionRecord PlaceOf(const CGMBitmap& component) {
        return Place(component.GetDx(), component.GetDy(), component.GetWidth(), component.GetHeight());
    }

    OCRImage* Keep(std::unique_ptr<OCRImage> image) {
        // The pointer is released only after it is in the list, so if push_back throws, the
        // unique_ptr still frees the image. Null is passed through without being listed.
        if (image) m_envelope.GetImages().push_back(image.get());
        return image.release();
    }

    // Takes the results over, whatever happens. Null, meaning that nothing was recognised, leaves
    // no record. If the list can't grow, the results go back through the engine, since a plug-in
    // may have its own way to destroy them, and the exception goes on to the caller.
    void Record(IOCRResults* results, OCRRegionRecord record) {
        if (!results) return;
        record.results = results;
        try {
            m_envelope.GetPageResults().records.push_back(record);
        } catch (...) {
            m_engine.DestroyOCRResults(results);
            throw;
        }
    }

    COrvandOcrEngine& m_engine;
    IOCREnvelope& m_envelope;
};

// The envelope lets go of its segmented page before the page is deleted, so that it never holds one that is gone, nor
// deletes it a second time.
std::unique_ptr<OrvandCGMImage> TakeComposite(IOCREnvelope& envelope) {
    std::unique_ptr<OrvandCGMImage> page(envelope.GetComposite());
    envelope.SetComposite(nullptr);
    return page;
}

// Null when the envelope has no page, or the page can't be segmented.
std::unique_ptr<OrvandCGMImage> SegmentForOCR(COrvandOcrEngine& engine, IOCREnvelope& envelope,
                                              ENUM_CXIMAGEPLUS_TYPES type, DWORD flags, bool mergeText) {
    const CTracerScope scope(L"COrvandOcrEngine::DoCGMOnly () - CGM");
    std::unique_ptr<OrvandCGMImage> page;
    if (CxImage* image = envelope.GetPageImage()) {
        page = std::make_unique<OrvandCGMImage>();
        // The envelope's options add their flags here, whereas the compression pass uses the
        // caller's flags alone.
        if (!page->Initialize(*image, OrColor(type), flags | FlagsFromOptions(envelope.GetOptions()),
                              mergeText ? CXIMAGEPLUS_ORDER_IVT1 : CXIMAGEPLUS_ORDER_IVT, envelope.GetPageNumber(),
                              engine.GetSourcePath()))
            page.reset();
    }

    // The detector is owned here and has to live until Process returns. It may be null, which
    // leaves the orientation to the library's own vote.
    const std::unique_ptr<CDetectorOSDEngine> detector(engine.CreateDetectorOSD());
    if (page && page->Process(detector.get()))
        page->RemoveOriginalImage();
    else
        page.reset();
    // Runs whether or not the segmentation worked, after the original image or the failed page has
    // been let go.
    BYTEChunkBuffer::DefragmentAll(L"CGM");
    return page;
}

std::unique_ptr<OrvandCGMImage> SegmentForCompression(COrvandOcrEngine& engine, IOCREnvelope& envelope,
                                                      ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) {
    CxImage* image = envelope.GetPageImage();
    if (!image) return nullptr;

    auto page = std::make_unique<OrvandCGMImage>();
    const std::unique_ptr<CDetectorOSDEngine> detector(engine.CreateDetectorOSD());
    // Process runs only if Initialize succeeded. On failure the half-made page is deleted, but the
    // envelope still has its page image, which the caller then records whole.
    const bool segmented = page->Initialize(*image, OrColor(type), flags | OCR_FLAG_PASS_ONLY, CXIMAGEPLUS_ORDER_ITV,
                                            envelope.GetPageNumber(), engine.GetSourcePath()) &&
                           page->Process(detector.get());
    return segmented ? std::move(page) : nullptr;
}

}  // namespace

// The library's own results, made with new in this file, come through here as well as those of the
// plug-in, so an override has to be able to destroy both.
void COrvandOcrEngine::DestroyOCRResults(IOCRResults* results) { delete results; }

IOCREnvelope* COrvandOcrEngine::CreateEnvelope() { return new COrvandOCREnvelope; }

void COrvandOcrEngine::DoCGMOnly(IOCREnvelope& envelope, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags, bool mergeText) {
    const CTracerScope scope(L"COrvandOcrEngine::DoCGMOnly(..)");
    // A page that the envelope still holds from before is replaced. It goes first, so that the two never hold memory at
    // once, and an exception below leaves the envelope empty.
    TakeComposite(envelope).reset();
    std::unique_ptr<OrvandCGMImage> page;
    // Without OCR_FLAG_CGM the page stays null, and DoOCROnly then falls back to the whole page
    // image.
    if (flags & OCR_FLAG_CGM) page = SegmentForOCR(*this, envelope, type, flags, mergeText);
    // An envelope without room for a composite ignores it, and the page goes here.
    envelope.SetComposite(page.get());
    // Ownership passes only once the envelope is seen to hold the pointer; until then the
    // unique_ptr keeps it. If both are null, the release does nothing.
    if (envelope.GetComposite() == page.get()) page.release();
}

void COrvandOcrEngine::DoCGMPassOnly(IOCREnvelope& envelope, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) {
    const CTracerScope scope(L"COrvandOcrEngine::DoCGMPassOnly ()");
    Recorder recorder(*this, envelope);
    if (const std::unique_ptr<OrvandCGMImage> page = SegmentForCompression(*this, envelope, type, flags)) {
        OCRPageResults& results = envelope.GetPageResults();
        // Records from before keep the page description that was stored with them.
        if (results.records.empty()) DescribePage(*page, results);
        // The first component is recorded and then removed until none is left. The records survive
        // the removal because they refer to the envelope's own copy of the pixels.
        while (page->Count() > 0) {
            const CTracerScope componentScope(L"COrvandOcrEngine::DoCGMPassOnly () - OCR");
            recorder.RecordAsItIs(*page->GetCGMComponent(0));
            page->RemoveComponent(0);
        }
    } else if (const CxImage* image = envelope.GetPageImage()) {
        const CTracerScope imageScope(L"COrvandOcrEngine::DoCGMPassOnly () - PageImage");
        DescribePage(*image, envelope.GetPageResults());
        recorder.RecordAsItIs(*image);
    }
}

void COrvandOcrEngine::DoOCROnly(IOCREnvelope& envelope, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags, bool direct) {
    const CTracerScope scope(L"COrvandOcrEngine::DoOCROnly ()");
    Recorder recorder(*this, envelope);
    // It stays the envelope's until it is used up, so an exception leaves the rest of the page there.
    OrvandCGMImage* page = envelope.GetComposite();
    if (!page) {
        const CxImage* image = envelope.GetPageImage();
        if (!image) return;
        const CTracerScope imageScope(L"COrvandOcrEngine::DoOCR () - pPageImage");
        DescribePage(*image, envelope.GetPageResults());
        // The image is recognised whole, so the two flags are masked out. Unlike the component
        // path below, this one adds no flags from the envelope's options.
        recorder.Recognize(*image, type, flags & ~(OCR_FLAG_CGM | OCR_FLAG_SEARCHABLE_TEXT));
        return;
    }

    const CTracerScope compositeScope(L"COrvandOcrEngine::DoOCR () - pComposite");
    DescribePage(*page, envelope.GetPageResults());
    // The inverse flag is cleared for the page and set again for each inverse component, so the
    // caller's value can't reach components with normal text.
    const DWORD textFlags =
        (flags & ~(OCR_FLAG_DESKEW | OCR_FLAG_AUTOROTATE | OCR_FLAG_INVERSE)) | FlagsFromOptions(envelope.GetOptions());
    while (page->Count() > 0) {
        // The reference is good only until RemoveComponent at the end of the round, so everything
        // that reads the component comes before that. If recording throws, the component is still
        // the first one in the envelope's page.
        CGMBitmap& component = *page->GetCGMComponent(0);
        const DWORD componentFlags = textFlags | (component.IsInverseComponent() ? OCR_FLAG_INVERSE : 0);
        if (!component.GetMustOCR())
            recorder.RecordAsItIs(component);
        else if (direct)
            recorder.RecognizeDirectly(component, OrColor(type), componentFlags);
        else
            recorder.RecognizeCopy(component, OrColor(type), componentFlags);
        page->RemoveComponent(0);
    }
    // The page is empty by now. Once it is gone, another call on this envelope would take the
    // whole-image path above.
    TakeComposite(envelope).reset();
}

bool COrvandOcrEngine::GetRotation(CxImage* page, double& angle, DWORD flags) {
    if (page && (flags & OCR_FLAG_CGM)) {
        OrvandCGMImage segmentation;
        // Initialize alone is enough for the angles; the page is not split into components, and
        // the segmentation is dropped on return.
        if (segmentation.Initialize(*page, CXIMAGEPLUS_TYPE_MONO, flags, CXIMAGEPLUS_ORDER_IVT, 0, GetSourcePath())) {
            angle = flags & OCR_FLAG_DESKEW ? segmentation.GetWasDeskewed() : 0.0;
            // A skew of 1.5 and a measured turn of 89.6 give 91.5, because only the turn is
            // rounded to whole degrees.
            if (flags & OCR_FLAG_AUTOROTATE) angle += WholeDegrees(segmentation.GetWasAutoRotated());
            return true;
        }
    }
    // Also reached when the segmentation above fails. The namespace is spelled out because the
    // class has a static member of the same name that takes a component raster. A null page is
    // handed on as a null image, which DetectRotation accepts.
    const std::unique_ptr<OCRImage> image(page ? OrvandOCR::CreateOCRImage(*page) : nullptr);
    return DetectRotation(image.get(), angle, flags);
}
