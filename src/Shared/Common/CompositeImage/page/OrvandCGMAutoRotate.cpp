#include "page/OrvandCGMAutoRotate.h"

#include "glyphs/CGMDarkForestAutoRotate.h"
#include "shapes/CGMAutoRotate.h"

void OrvandCGMAutoRotate::Process() {
    m_angle = 0;
    m_deskewWanted = true;
    m_voteSplit = false;
    if (!HasInput() || !m_workingMono || !m_workingMono->HasData() || !Decide()) return;

    if (m_angle == 180.0 && !m_allow180) m_angle = 0;
    if (m_angle == 0) return Succeed();

    m_output = NewBitmapLike(L"OrvandCGMAutoRotate", *m_input, m_input->GetBpp(), NewPixels::Unset);
    if (!m_output) {
        m_angle = 0;
        return;
    }
    // The page is turned first, since the caller may pass it as its own working mono.
    m_output->FlipFrom(*m_input, -m_angle);
    for (CGMBitmap* raster : {m_workingMono.get(), m_colorMask.get()})
        if (raster) raster->FlipInPlace(-m_angle);
    Succeed();
}

bool OrvandCGMAutoRotate::Decide() {
    CGMDarkForestAutoRotate vote(m_workingMono.get());
    const bool decided = Succeeds(vote);
    m_deskewWanted = vote.IsDeskewWanted();
    m_voteSplit = !decided;
    if (decided) {
        m_angle = vote.GetAngle();
        m_confidence = vote.GetConfidence();
        return true;
    }

    // The alignment of the shapes always finds some turn, even on a picture; it may only break a tie of the glyphs.
    CGMAutoRotate alignment(m_workingMono.get());
    if (!Succeeds(alignment)) return false;
    if (glyphs::VotesBackTurn(vote.GetVotes(), alignment.GetAngle())) {
        m_angle = alignment.GetAngle();
        m_confidence = alignment.GetRatio();
    }
    return true;
}
