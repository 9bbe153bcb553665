/*
 * Reads the shapes of a mono page and sorts them into lists, from which the text's height, its
 * scripts and the later verdicts follow. Process extracts the shapes, TextCheck measures and
 * classifies each in up to three turns, and ListShape files it. Only when the lists are full do
 * MeasureTextHeights and UpdateScripts run, since both read the upright glyphs. The remaining
 * methods work from the stored lists, counts and resolutions, so they need a run of Process first.
 */
#include "glyphs/CGMDarkForestText.h"

#include <algorithm>

#include "core/OSDResults.h"
#include "core/Units.h"
#include "glyphs/GlyphCutter.h"
#include "glyphs/PictureLines.h"
#include "glyphs/ScriptCensus.h"
#include "glyphs/TextVerdicts.h"
#include "shapes/CGMExtractShapeExtents.h"
#include "tracing/CTracer.h"

namespace {

constexpr int kSizeDivisor = 84;  // small enough to list full stops
constexpr double kMinGlyphSizePt = 3.5;
constexpr double kMaxGlyphWidthPt = 72;
constexpr double kMaxGlyphHeightPt = 54;

// A hollow square with thin, even sides, larger than a letter of body text.
bool IsCheckBox(const CGMGlyphShape& glyph) {
    constexpr uint64_t kTouchMask = 0x20000f018c1f00f;
    constexpr uint64_t kCornersAndMidlines = 0xf00000000f;

    const bool balanced = glyph.verticalBalance == 0 && glyph.horizontalBalance == 0 &&
                          glyph.holeVerticalBalance == 0 && glyph.holeHorizontalBalance == 0;
    // A 60 by 60 pixel square with sides of 4 pixels has 896 pixels of ink and a hole of 2704,
    // which gives a density of 0.25 and a hole share of 75 percent. At 300 dpi it is 14.4 points
    // high.
    return glyph.holeCount == 1 && (glyph.touches & kTouchMask) == kCornersAndMidlines && balanced &&
           glyphs::Interval{0.93, 1.04}.Contains(glyph.Aspect()) &&
           glyphs::Interval{0.24, 0.38}.Contains(glyph.Density()) && glyph.HeightPt() > 12.0 &&
           glyph.HolePercent() > 60;
}

GlyphReading ReadUpright(const CGMGlyphShape& glyph) {
    const GlyphReading reading = CGMDarkForestDetector::ClassifyGlyph(glyph, GlyphPass::Text);
    // A rule that matches goes first; the check box is tried only where the table has no answer. A
    // square looks the same in every turn, so all four bits are set.
    if (reading.rule != 0 || !IsCheckBox(glyph)) return reading;
    return {.mask = kReadsUpright | kReadsAfter90 | kReadsAfter180 | kReadsAfter270,
            .character = CGMGlyphEntry::kCheckBox};
}

bool Reads(const GlyphReading& reading) { return (reading.mask & kReadsUpright) != 0; }

}  // namespace

// A turn in which the shape would be too low for a glyph is not tried.
struct CGMDarkForestText::ShapeReadings {
    GlyphReading upright;
    GlyphReading after90;
    GlyphReading after270;
    bool triedInAllTurns = false;
};

void CGMDarkForestText::Process() {
    ResetMeasures();
    // Holds for each early return below. A page without shapes still succeeds, because TextCheck
    // simply returns and Succeed follows.
    m_result = false;
    m_noText = false;
    m_allShapes.clear();
    if (!HasInput() || !m_input->IsMono()) return;

    CGMExtractShapeExtents extractor(m_input, {.sizeDivisor = kSizeDivisor});
    if (!Succeeds(extractor)) return;
    m_xDpi = m_input->GetXDpi();
    m_yDpi = m_input->GetYDpi();
    m_dotCount = extractor.GetDotCount();
    TextCheck(extractor.GetShapes());
    Succeed();
}

void CGMDarkForestText::TextCheck(std::span<const CGMShapeExtents> shapes) {
    m_recognisedCount = 0;
    for (GlyphList* list : {&m_uprightGlyphs, &m_glyphs90, &m_glyphs270, &m_unrecognised, &m_checkBoxes}) list->clear();
    if (shapes.empty()) return;
    NoteSmallestShape(shapes);

    // This is 15 pixels at 300 dpi. The same limit serves for the width, which becomes the height
    // after a quarter turn.
    const int32_t minSize = Round(PointsToPixels(kMinGlyphSizePt, m_yDpi));
    const int32_t maxWidth = Round(PointsToPixels(kMaxGlyphWidthPt, m_xDpi));
    const int32_t maxHeight = Round(PointsToPixels(kMaxGlyphHeightPt, m_yDpi));
    std::map<int32_t, int32_t> recognizedHeights;
    GlyphCutter cutter;
    for (const CGMShapeExtents& shape : shapes) {
        const CGMExtents& box = shape.extents;
        if (box.Width() > maxWidth || box.Height() > maxHeight) continue;

        const bool highEnough = box.Height() >= minSize;
        const bool wideEnough = box.Width() >= minSize;
        ShapeReadings readings;
        readings.triedInAllTurns = highEnough && wideEnough;
        // A shape below the limit both ways, such as a full stop, is neither cut out nor measured;
        // with empty readings it is listed among all shapes only.
        if (highEnough || wideEnough) cutter.MakeShapeBitmap(shape, *m_input);
        if (highEnough) readings.upright = ReadUpright(cutter.Measure(0));
        if (wideEnough) {
            readings.after90 = ClassifyGlyph(cutter.Measure(90), GlyphPass::Text);
            readings.after270 = ClassifyGlyph(cutter.Measure(270), GlyphPass::Text);
        }

        const int32_t recognitions =
            readings.upright.recognized + readings.after90.recognized + readings.after270.recognized;
        // Filed under the height of the unturned box, even when the shape was recognised on its
        // side.
        if (recognitions > 0) recognizedHeights[box.Height()] += recognitions;
        m_recognisedCount += recognitions;
        ListShape(shape, readings);
    }
    MeasureTextHeights(recognizedHeights);
    UpdateScripts();
}

void CGMDarkForestText::ListShape(const CGMShapeExtents& shape, const ShapeReadings& readings) {
    const auto entryOf = [&](const GlyphReading& reading) {
        return CGMGlyphEntry{shape.extents, shape.inkPixels, Reads(reading) ? reading.character : u'\0'};
    };
    const CGMGlyphEntry entry = entryOf(readings.upright);
    m_allShapes.push_back(entry);

    if (Reads(readings.upright))
        (entry.character == CGMGlyphEntry::kCheckBox ? m_checkBoxes : m_uprightGlyphs).push_back(entry);
    if (Reads(readings.after90)) m_glyphs90.push_back(entryOf(readings.after90));
    if (Reads(readings.after270)) m_glyphs270.push_back(entryOf(readings.after270));
    if (readings.triedInAllTurns && !Reads(readings.upright) && !Reads(readings.after90) && !Reads(readings.after270))
        m_unrecognised.push_back(entry);
}

void CGMDarkForestText::MeasureTextHeights(const std::map<int32_t, int32_t>& recognizedHeights) {
    double heightSum = 0;
    for (const CGMGlyphEntry& glyph : m_uprightGlyphs) heightSum += glyph.extents.Height();
    // Check boxes have their own list and so count neither here nor in the mean; without glyphs
    // Ratio makes the mean 0.
    m_glyphCount = m_uprightGlyphs.size();
    m_textHeight = PixelsToPoints(Ratio(heightSum, static_cast<double>(m_glyphCount)), m_yDpi);

    // The map runs from low to high and the first maximum wins, so of two equally frequent heights
    // the lower one is taken.
    const auto mode = std::ranges::max_element(recognizedHeights, {}, [](const auto& bin) { return bin.second; });
    m_modalHeight = mode == recognizedHeights.end() ? 0 : PixelsToPoints(mode->first, m_yDpi);
}

void CGMDarkForestText::UpdateScripts() {
    glyphs::ScriptCensus census;
    for (const CGMGlyphEntry& glyph : m_uprightGlyphs) census.Add(glyph.character);
    const uint32_t scripts = census.Scripts(m_input->GetPageOSDResults());

    // Arabic shows at some thresholds only, so a later run does not take it back; any other script it does.
    m_scriptBits = scripts | (m_scriptBits & kScriptArabic);
    if (scripts == 0) return;

    // Too many strokes of these scripts pass for turned letters.
    m_glyphs90.clear();
    // The shapes dropped here stay in m_allShapes but do not move to m_unrecognised, and
    // m_recognisedCount still includes their recognitions.
    m_glyphs270.clear();
    Trace(L"CGMDarkForestText::TextCheck() - ocrLanguage = '%s'", glyphs::LanguageCodesOf(scripts).c_str());
}

double CGMDarkForestText::GetRecognizedPercent() const {
    return Percent(static_cast<double>(m_glyphCount), static_cast<double>(m_allShapes.size()));
}

bool CGMDarkForestText::HasLargeText() const {
    // The mode must rest on enough glyphs to mean anything. At 300 dpi a modal height of 84
    // pixels, 20.16 points, passes and 83 does not.
    return m_recognisedCount >= 11 && m_glyphCount >= 101 && m_modalHeight > 20.0;
}

glyphs::PageTotals CGMDarkForestText::Totals() const {
    return {.glyphs = static_cast<int64_t>(m_glyphCount),
            .shapes = std::ssize(m_allShapes),
            .dots = m_dotCount,
            .recognitions = m_recognisedCount,
            .modalHeightPt = m_modalHeight};
}

// Process sets the flag back to false, so this has to follow each run whose verdict is wanted.
void CGMDarkForestText::UpdateNoTextFlag(bool colorPage) { m_noText = glyphs::HoldsNoText(Totals(), colorPage); }

std::vector<CGMExtents> CGMDarkForestText::FindTextLines(const CGMBitmap* picture) const {
    if (m_noText || !picture) return {};
    return glyphs::FindPictureLines(m_uprightGlyphs, m_allShapes, *picture, m_yDpi);
}
