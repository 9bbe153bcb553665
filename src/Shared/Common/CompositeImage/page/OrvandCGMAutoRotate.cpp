#include "page/OrvandCGMAutoRotate.h"

#include <optional>

#include "glyphs/CGMDarkForestAutoRotate.h"
#include "page/WorkingMono.h"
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

namespace {

// Where the working mono's threshold reads light, blurred print of a low resolution, its letters swell and run into
// each other, and few of them vote. At this threshold they keep apart.
constexpr uint8_t kLighterThreshold = 160;

// The vote on a lighter mono of the page, when it decides.
std::optional<double> LighterVote(CGMBitmap& page, bool& deskewWanted) {
    if (page.IsMono()) return std::nullopt;
    page::ContrastedGray gray = page::CreateWorkingGray(page);
    const page::WorkingMono lighter = page::Binarize(std::move(gray.raster), {.threshold = kLighterThreshold});
    if (!lighter.raster) return std::nullopt;
    CGMDarkForestAutoRotate vote(lighter.raster.get());
    // A copy so light that it keeps no shape decides nothing: the page is then as undecided as before.
    if (!Succeeds(vote) || vote.GetConfidence() == 0 || vote.GetVotes().Total() == 0) return std::nullopt;
    deskewWanted = vote.IsDeskewWanted();
    return vote.GetAngle();
}

}  // namespace

bool OrvandCGMAutoRotate::Decide() {
    CGMDarkForestAutoRotate vote(m_workingMono.get());
    const bool decided = Succeeds(vote);
    m_deskewWanted = vote.IsDeskewWanted();
    if (decided && vote.GetConfidence() > 0) {
        m_angle = vote.GetAngle();
        m_confidence = vote.GetConfidence();
        return true;
    }
    if (const std::optional<double> angle = LighterVote(*m_input, m_deskewWanted)) {
        m_angle = *angle;
        m_confidence = 1;
        return true;
    }
    // Too few glyphs to vote at all.
    if (decided) return true;
    m_voteSplit = true;

    // The alignment of the shapes always finds some turn, even on a picture; it may only break a tie of the glyphs.
    CGMAutoRotate alignment(m_workingMono.get());
    if (!Succeeds(alignment)) return false;
    if (glyphs::VotesBackTurn(vote.GetVotes(), alignment.GetAngle())) {
        m_angle = alignment.GetAngle();
        m_confidence = alignment.GetRatio();
    }
    return true;
}
