#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/CGMProcess.h"
#include "core/FillWorkBuffer.h"
#include "shapes/CGMShapeExtents.h"
#include "shapes/ShapeCensus.h"

struct ShapeOptions {
    // A shape is recorded when its box is at least as large as a square with a side of 1 / sizeDivisor inches.
    int sizeDivisor = 32;
    // For the census: the height of the page's text where that is large, and the ScriptBits of its text detector.
    double textSizePt = 0;
    uint32_t scriptBits = 0;
};

// How many of the text detector's glyphs have exactly the box of a shape.
struct GlyphMatches {
    int32_t all = 0;  // upright and turned together
    int32_t turned90 = 0;
    int32_t turned270 = 0;
};

// Lists the 8-connected black shapes of a mono raster, in the order of their first pixels, and judges by their sizes
// whether they are text. The input is read once, run by run, and is neither copied nor changed; there is no output
// unless shapes are marked.
class CGMExtractShapeExtents : public CGMProcess {
public:
    enum class Strictness { Lenient, Strict };

    explicit CGMExtractShapeExtents(CGMBitmap* input, const ShapeOptions& options = {})
        : CGMProcess(input), m_options(options) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMExtractShapeExtents"; }

    // In place of Process: records only the shapes, however small, that are at most this wide and high and have fewer
    // pixels than `pixelLimit`. The result stays as it is.
    virtual void ExtractNoiseExtents(int32_t maxWidth, int32_t maxHeight, int32_t pixelLimit);

    const std::vector<CGMShapeExtents>& GetShapes() const { return m_shapes; }
    // Shapes too small to be recorded.
    int32_t GetDotCount() const { return m_dotCount; }

    // Each list is a range of entries with `extents`. The census depends on the matches, so count them first.
    template <class Glyphs>
    void CountDarkForestMatches(const Glyphs& upright, const Glyphs& turned90, const Glyphs& turned270) {
        const BoxSet boxes(m_shapes);
        const auto count = [&](const Glyphs& glyphs) {
            return static_cast<int32_t>(
                std::ranges::count_if(glyphs, [&](const auto& glyph) { return boxes.Contains(glyph.extents); }));
        };
        m_matches.turned90 = count(turned90);
        m_matches.turned270 = count(turned270);
        m_matches.all = count(upright) + m_matches.turned90 + m_matches.turned270;
    }
    const GlyphMatches& GetGlyphMatches() const { return m_matches; }

    // The census is taken at the first call after an extraction and then kept.
    const ShapeCensus& ComputeStatistics();
    bool IsText(Strictness strictness);

    // Makes the output a copy of the input, with a palette of five colours, in which shapes can be marked.
    void PrepareMarkBitmap();
    // Paints one shape of the output in a value other than black. False when its seed is not black there.
    bool MarkShape(const CGMShapeExtents& shape, uint8_t value);

private:
    class BoxSet {
    public:
        explicit BoxSet(const std::vector<CGMShapeExtents>& shapes);
        // Most glyphs of a page lie outside any one block.
        bool Contains(const CGMExtents& box) const { return m_bounds.Contains(box) && Search(box); }

    private:
        bool Search(const CGMExtents& box) const;

        std::vector<CGMExtents> m_sorted;
        CGMExtents m_bounds;
    };

    ShapeOptions m_options;
    std::vector<CGMShapeExtents> m_shapes;
    int32_t m_dotCount = 0;
    int64_t m_blockPixels = 0;
    GlyphMatches m_matches;
    std::optional<ShapeCensus> m_census;
    FillWorkBuffer m_fillBuffer;
};
