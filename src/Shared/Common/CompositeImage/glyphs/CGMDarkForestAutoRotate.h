#pragma once

#include <span>

#include "glyphs/CGMDarkForestDetector.h"
#include "glyphs/OrientationVote.h"

// Finds out which way up a mono page lies. Every shape of glyph size is classified in all four quarter turns and votes
// for the turns in which it reads; a clear majority decides.
//
// The result is true when the vote is final, and also when too few glyphs voted to doubt that the page is upright. It
// is false when many voted and no turn won.
class CGMDarkForestAutoRotate : public CGMDarkForestDetector {
public:
    explicit CGMDarkForestAutoRotate(CGMBitmap* input) : CGMDarkForestDetector(input) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMDarkForestAutoRotate"; }

    // 0, 90, 180 or -90 degrees: FlipInPlace by the negated angle turns the page upright.
    double GetAngle() const { return m_angle; }
    // 1 when an angle was decided or the page is blank, else 0.
    double GetConfidence() const { return m_confidence; }
    // There is enough text, in long enough lines, to measure a skew from.
    bool IsDeskewWanted() const { return m_deskewWanted; }
    // The votes of the latest run; none when the page had no shapes.
    const glyphs::VoteCount& GetVotes() const { return m_votes; }

private:
    bool DetectOrientation(std::span<const CGMShapeExtents> shapes);

    double m_angle = 0;
    double m_confidence = 0;
    bool m_deskewWanted = true;
    glyphs::VoteCount m_votes;
};
