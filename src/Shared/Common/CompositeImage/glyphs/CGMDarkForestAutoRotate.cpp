/*
 * Lets shapes of glyph size vote in four turns and makes the count into an angle, a confidence and
 * a wish to deskew. Process clears the results, extracts the shapes and hands them to
 * DetectOrientation, which takes the vote through TakeVote. A run that stops early therefore
 * leaves angle and confidence at 0 and the deskew wanted.
 */
#include "glyphs/CGMDarkForestAutoRotate.h"

#include <optional>

#include "core/Units.h"
#include "glyphs/GlyphCutter.h"
#include "glyphs/OrientationVote.h"
#include "shapes/CGMExtractShapeExtents.h"

namespace {

glyphs::VoteCount TakeVote(std::span<const CGMShapeExtents> shapes, const CGMBitmap& page) {
    const int32_t minWidth = Round(PointsToPixels(3, page.GetXDpi()));
    const int32_t minHeight = Round(PointsToPixels(3, page.GetYDpi()));

    glyphs::Ballot ballot;
    GlyphCutter cutter;
    for (const CGMShapeExtents& shape : shapes) {
        const CGMExtents& box = shape.extents;
        // Only a shape that is small both ways is skipped, so a tall thin stroke still counts. At
        // 300 dpi the limits are 13 and 182 pixels.
        if (box.Height() < minHeight && box.Width() < minWidth) continue;
        if (box.Width() > 14 * minWidth || box.Height() > 14 * minHeight) continue;

        cutter.MakeShapeBitmap(shape, page);
        glyphs::Ballot::Masks masks{};
        CGMGlyphShape glyph;
        for (size_t turns = 0; turns < masks.size(); ++turns) {
            glyph = cutter.Measure(90 * static_cast<int>(turns));
            masks[turns] = CGMDarkForestDetector::ClassifyGlyph(glyph, GlyphPass::Orientation).mask;
        }
        // What passes for a hole depends on the turn; the last one speaks for all.
        ballot.Add(box, masks, glyph.holeCount > 0);
    }
    return ballot.Count();
}

}  // namespace

void CGMDarkForestAutoRotate::Process() {
    m_angle = 0;
    m_confidence = 0;
    m_deskewWanted = true;
    m_votes = {};
    ResetMeasures();
    if (!HasInput() || !m_input->IsMono()) return;

    CGMExtractShapeExtents extractor(m_input);
    if (Succeeds(extractor)) m_result = DetectOrientation(extractor.GetShapes());
}

bool CGMDarkForestAutoRotate::DetectOrientation(std::span<const CGMShapeExtents> shapes) {
    if (shapes.empty()) {
        m_confidence = 1;
        m_deskewWanted = false;
        return true;
    }
    NoteSmallestShape(shapes);

    m_votes = TakeVote(shapes, *m_input);
    const glyphs::VoteCount& votes = m_votes;
    const std::optional<double> angle = glyphs::WinningAngle(votes);
    if (angle) {
        const bool sideways = *angle == 90.0 || *angle == -90.0;
        m_angle = *angle;
        m_confidence = 1;
        // Lines of sideways text run down the page, so their height lies along x and needs that
        // resolution.
        m_textHeight = PixelsToPoints(votes.meanSize, sideways ? m_input->GetXDpi() : m_input->GetYDpi());
    }
    m_deskewWanted = glyphs::IsWorthDeskewing(votes, m_angle, m_input->GetXDpi(), m_input->GetYDpi());
    // Without a winner, 4 votes still pass as a result and 5 do not.
    return angle || votes.Total() < 5;
}
