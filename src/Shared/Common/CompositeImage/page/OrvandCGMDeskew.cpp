/*
 * Takes one skew angle from the working mono and shears the page, the mono and any colour mask by
 * it, so that they stay aligned. Padding or copying comes before the first turn, and a failure
 * there ends the step without success and with no raster turned.
 */
#include "page/OrvandCGMDeskew.h"

#include <cmath>

#include "pixels/CGMAddWhitePadding.h"
#include "pixels/CGMDeskew.h"

namespace {

constexpr double kLargestSkewDegrees = 5.0;

// At 300 dpi the padding asked for is 30 pixels.
BitmapPtr Padded(CGMBitmap& raster) { return Run(CGMAddWhitePadding(&raster, raster.GetXDpi() / 10)); }

}  // namespace

void OrvandCGMDeskew::Process() {
    m_angle = 0;
    if (!HasInput() || !m_workingMono || !m_workingMono->HasData()) return;
    CGMDeskew deskew(m_workingMono.get());
    if (!Succeeds(deskew)) return;
    m_angle = deskew.GetSkewAngle();

    if (m_options.apply && m_angle != 0 && std::abs(m_angle) < kLargestSkewDegrees) {
        if (!m_options.noPadding) {
            if (!PadRasters()) return;
        } else if (!m_options.turnInput) {
            m_output = CopyBitmap(L"OrvandCGMDeskew", *m_input);
            if (!m_output) return;
        }
        // This is the padded page, the fresh copy, or the input itself when turnInput is set and
        // no output was made.
        CGMBitmap& page = m_output ? *m_output : *m_input;
        m_workingMono->RotateShearInPlace(0, 0, -m_angle, false, false);
        page.RotateShearInPlace(0, 0, -m_angle, false, false);
        if (m_colorMask) m_colorMask->RotateShearInPlace(0, 0, -m_angle, false, true);
    }
    Succeed();
}

// All of them or none, so that they keep fitting each other. The padded page is the output, so the page is not copied
// first.
bool OrvandCGMDeskew::PadRasters() {
    // The results stay in locals until all have succeeded, so a failed one leaves the members
    // untouched.
    BitmapPtr mono = Padded(*m_workingMono);
    BitmapPtr output = Padded(*m_input);
    BitmapPtr mask = m_colorMask ? Padded(*m_colorMask) : nullptr;
    if (!mono || !output || (m_colorMask && !mask)) return false;

    output->SetInverseComponent(m_input->IsInverseComponent());
    m_workingMono = std::move(mono);
    m_output = std::move(output);
    m_colorMask = std::move(mask);
    return true;
}
