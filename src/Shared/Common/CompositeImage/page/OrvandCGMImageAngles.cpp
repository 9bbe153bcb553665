#include "page/OrvandCGMAutoRotate.h"
#include "page/OrvandCGMDeskew.h"
#include "page/OrvandCGMImage.h"
#include "page/Steps.h"
#include "page/WorkingMono.h"
#include "pixels/CGMRemoveBoundaryNoise.h"
#include "tracing/CTracer.h"

double OrvandCGMImage::GetWasAutoRotated() {
    ProcessAngles();
    return m_wasAutoRotated;
}

double OrvandCGMImage::GetWasDeskewed() {
    ProcessAngles();
    return m_wasDeskewed;
}

void OrvandCGMImage::ProcessAngles() {
    if (std::exchange(m_anglesDone, true)) return;
    if (!m_page || IsTrivialPage() || m_page->IsTransparent()) return;

    if (CleanPageForAngles()) MeasureAngles();
    // Components that exist already stay where they are, on the page that they were cut from.
    if (!m_processed) SetFinalPage(*m_page);
}

bool OrvandCGMImage::CleanPageForAngles() {
    const page::ReleaseOnExit maskRelease(m_colorMask);
    m_colorPage = false;
    if (m_page->GetBpp() == 4 && !SetupOriginalColorMask(*m_page, true)) return false;
    // Only the threshold that comes with the mask is needed here, and halving the page must not measure it again.
    m_colorMask.reset();

    const std::optional<PreparedPage> prepared = PreparePage();
    return prepared && Succeeds(CGMRemoveBoundaryNoise(m_page.get(), kWhite, prepared->isSheet, 0, /*inPlace=*/true));
}

// The page is turned upright, but its skew is only measured.
void OrvandCGMImage::MeasureAngles() {
    page::WorkingMono mono = CreateAnglesMono(*m_page);
    m_page->SetInverseComponent(mono.inverse);

    BitmapPtr noMask;
    OrvandCGMAutoRotate rotate(m_page.get(), mono.raster, noMask, true);
    page::Replace(m_page, rotate);
    m_wasAutoRotated -= rotate.GetAngle();

    if (rotate.IsDeskewWanted()) {
        OrvandCGMDeskew deskew(m_page.get(), mono.raster, noMask, {.apply = false, .noPadding = true});
        deskew.Process();
        if (deskew.GetAngle() != 0) m_wasDeskewed = -deskew.GetAngle();
    }
    Trace(L"ProcessAngles m_wasAutoRotated: %lf", m_wasAutoRotated);
    Trace(L"ProcessAngles m_wasDeskewed: %lf", m_wasDeskewed);
}
