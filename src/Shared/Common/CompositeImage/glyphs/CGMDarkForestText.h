#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "glyphs/CGMDarkForestDetector.h"
#include "glyphs/CGMGlyphEntry.h"
#include "glyphs/TextVerdicts.h"

// Reads a mono page with the glyph classifier and keeps what it learns for the rest of the OCR road: which shapes are
// glyphs and which way they lie, the check boxes, the height of the text and its scripts. One detector serves a page
// and may be run on several rasters of it; the lists describe the latest run, in page coordinates and in the order of
// extraction. The input is needed only during Process.
class CGMDarkForestText : public CGMDarkForestDetector {
public:
    using GlyphList = std::vector<CGMGlyphEntry>;

    explicit CGMDarkForestText(CGMBitmap* input = nullptr) : CGMDarkForestDetector(input) {}

    void SetInput(CGMBitmap* input) { m_input = input; }
    void Process() override;
    const wchar_t* GetName() const override { return L"CGMDarkForestText"; }

    // Without the check boxes.
    const GlyphList& GetUprightGlyphs() const { return m_uprightGlyphs; }
    // The shapes that read after a turn by that angle. Both are empty on a page with script bits.
    const GlyphList& GetGlyphs90() const { return m_glyphs90; }
    const GlyphList& GetGlyphs270() const { return m_glyphs270; }
    // Every shape that is neither a dot nor too large for a glyph.
    const GlyphList& GetAllShapes() const { return m_allShapes; }
    // Shapes of glyph size that read in no turn.
    const GlyphList& GetUnrecognized() const { return m_unrecognised; }
    const GlyphList& GetCheckBoxes() const { return m_checkBoxes; }

    // The shapes that were too small to be listed.
    int32_t GetDotCount() const { return m_dotCount; }
    // ScriptBits.
    uint32_t GetScriptBits() const { return m_scriptBits; }
    // The most frequent height, in points, of the glyphs that the classifier was sure of; 0 without any.
    double GetModalHeight() const { return m_modalHeight; }
    // How often the classifier was sure, over all turns.
    int32_t GetRecognizedCount() const { return m_recognisedCount; }
    // The share of upright glyphs among all shapes.
    double GetRecognizedPercent() const;
    bool HasLargeText() const;

    // Marks a page whose few glyphs are probably accidents among its many shapes.
    void UpdateNoTextFlag(bool colorPage);
    bool IsNoText() const { return m_noText; }

    // Erases the specks of a page that is crowded with them from its mono raster, and from the source of that raster.
    void RemoveSpeckles(CGMBitmap* source, CGMBitmap* mono);

    // The boxes, in page coordinates, of the lines of text inside a picture, given as a mono raster in its place.
    std::vector<CGMExtents> FindTextLines(const CGMBitmap* picture) const;

private:
    struct ShapeReadings;

    void TextCheck(std::span<const CGMShapeExtents> shapes);
    void ListShape(const CGMShapeExtents& shape, const ShapeReadings& readings);
    void MeasureTextHeights(const std::map<int32_t, int32_t>& recognizedHeights);
    void UpdateScripts();
    glyphs::PageTotals Totals() const;

    GlyphList m_uprightGlyphs;
    GlyphList m_glyphs90;
    GlyphList m_glyphs270;
    GlyphList m_allShapes;
    GlyphList m_unrecognised;
    GlyphList m_checkBoxes;
    unsigned m_xDpi = 0;  // of the latest input
    unsigned m_yDpi = 0;
    int32_t m_dotCount = 0;
    uint32_t m_scriptBits = 0;
    double m_modalHeight = 0;
    int32_t m_recognisedCount = 0;
    bool m_noText = false;
};
