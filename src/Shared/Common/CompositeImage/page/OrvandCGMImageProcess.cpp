/*
 * Runs a page from raster to components and picks the route. A trivial page is attached whole; a
 * page meant for recognition goes to ProcessOCR with the detector; any other is compressed
 * according to m_type, and attached whole if that fails. Process wraps this with tracing,
 * regrouping and the final marking of the text components.
 */
#include "page/OrvandCGMImage.h"
#include "pixels/CGMCheckForTrivial.h"
#include "tracing/CTracer.h"
#include "tracing/CTracerScope.h"

namespace {

constexpr const wchar_t* kUnknownName = L"????????????";

const wchar_t* NameOf(ENUM_CXIMAGEPLUS_TYPES type) {
    switch (type) {
        case CXIMAGEPLUS_TYPE_COLORORBETTER: return L"CXIMAGEPLUS_TYPE_COLORORBETTER";
        case CXIMAGEPLUS_TYPE_GRAYORBETTER: return L"CXIMAGEPLUS_TYPE_GRAYORBETTER";
        case CXIMAGEPLUS_TYPE_MONO: return L"CXIMAGEPLUS_TYPE_MONO";
        case CXIMAGEPLUS_TYPE_FAKEMONO: return L"CXIMAGEPLUS_TYPE_FAKEMONO";
        case CXIMAGEPLUS_TYPE_REALGRAYORBETTER: return L"CXIMAGEPLUS_TYPE_REALGRAYORBETTER";
        case CXIMAGEPLUS_TYPE_LOSSLESS: return L"CXIMAGEPLUS_TYPE_LOSSLESS";
    }
    // Reached by a value outside the enumeration's listed names, so the trace still gets a
    // printable string.
    return kUnknownName;
}

const wchar_t* NameOf(ENUM_CXIMAGEPLUS_SORTORDER order) {
    switch (order) {
        case CXIMAGEPLUS_ORDER_IVT: return L"CXIMAGEPLUS_ORDER_IVT";
        case CXIMAGEPLUS_ORDER_ITV: return L"CXIMAGEPLUS_ORDER_ITV";
        case CXIMAGEPLUS_ORDER_IVT1: return L"CXIMAGEPLUS_ORDER_IVT1";
        case CXIMAGEPLUS_ORDER_IT1V: return L"CXIMAGEPLUS_ORDER_IT1V";
    }
    return kUnknownName;
}

const wchar_t* NameOf(bool value) { return value ? L"true" : L"false"; }

}  // namespace

bool OrvandCGMImage::Process(CDetectorOSDEngine* detector) {
    const CTracerScope scope(L"OrvandCGMImage::Process()");
    if (!m_page) return false;
    m_borderDepth = 0;
    Trace(L"OrvandCGMImage::Process() with m_type == %s", NameOf(m_type));
    Trace(L"OrvandCGMImage::Process() with m_sortOrder == %s", NameOf(m_sortOrder));
    if (m_pageNumber != 0) Trace(L"OrvandCGMImage::Process() with m_pageNumber == %ld", m_pageNumber);

    const bool succeeded = MakeComponents(detector);
    // Set even when the components could not be made; the caller learns of a failure from the
    // result alone.
    m_processed = true;
    // Regrouping comes before the loop below, which has to mark the components that are finally
    // kept.
    if (m_forOCR || m_searchableText) RegroupComponents();

    // Text may wait long for recognition; meanwhile the allocator is free to move it.
    for (const BitmapPtr& component : m_components)
        if (component->GetMustOCR()) component->GetDataArray()->SetRelocatable(true);
    return succeeded;
}

bool OrvandCGMImage::MakeComponents(CDetectorOSDEngine* detector) {
    if (IsTrivialPage()) {
        AttachWholePage();
        // A trivial page skips ProcessAngles, so the angles are recorded as done here.
        if (m_autoRotate) m_anglesDone = true;
        return true;
    }

    if (m_fromVectors) Trace(L"OrvandCGMImage::Process() with m_fromVectors == true");
    Trace(L"OrvandCGMImage::Process() with m_forOCR == %s", NameOf(m_forOCR));
    if (m_forOCR) {
        Trace(L"OrvandCGMImage::Process() with m_searchableText == %s", NameOf(m_searchableText));
        return ProcessOCR(detector);
    }

    if (m_autoRotate) ProcessAngles();
    if (!ProcessForCompression()) AttachWholePage();
    return true;
}

bool OrvandCGMImage::IsTrivialPage() const {
    // A check that fails counts as not trivial, which sends the page down the full route.
    CGMCheckForTrivial check(m_page.get());
    return Succeeds(check) && check.IsTrivial();
}

// Each type starts at its own step and falls to the next poorer one when the page lacks the
// quality or the step fails. With COLORORBETTER, a grey page skips ProcessColor and tries
// ProcessGray, then ProcessMono. The result of ProcessMono or ProcessLossless is final, and false
// makes the caller attach the whole page.
bool OrvandCGMImage::ProcessForCompression() {
    switch (m_type) {
        case CXIMAGEPLUS_TYPE_COLORORBETTER:
            if (m_page->IsColor() && ProcessColor()) return true;
            [[fallthrough]];
        case CXIMAGEPLUS_TYPE_GRAYORBETTER:
        case CXIMAGEPLUS_TYPE_REALGRAYORBETTER:
            if (!m_page->IsActuallyMono() && ProcessGray()) return true;
            [[fallthrough]];
        case CXIMAGEPLUS_TYPE_MONO:
        case CXIMAGEPLUS_TYPE_FAKEMONO: return ProcessMono();
        case CXIMAGEPLUS_TYPE_LOSSLESS: return ProcessLossless();
    }
    return false;
}
