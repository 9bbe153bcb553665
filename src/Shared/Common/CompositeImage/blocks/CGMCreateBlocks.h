#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "blocks/CGMTextBlock.h"
#include "blocks/CutParameters.h"
#include "blocks/PageGlyphs.h"
#include "core/CGMProcess.h"

class CGMDarkForestText;
struct OSDResults;

// Cuts a page into blocks. A reduced map of its ink is cut into bands along white rows, each band into columns along
// white columns, and so on in turn until nothing divides; the leaves of that tree are the blocks. The output is the
// map, and there is none when the page did not divide.
//
// The input is the grey or colour page. The step keeps using it, the working mono and the colour mask for as long as
// blocks are extracted.
class CGMCreateBlocks : public CGMProcessOCR {
public:
    struct Options {
        bool allowRetry = false;  // a page that does not divide is tried again with narrower gaps
        bool fromVectors = false;
        const CGMDarkForestText* darkForestText = nullptr;
        const OSDResults* osd = nullptr;                   // only results that have a script
        std::vector<const CGMBitmap*> vectorComponents{};  // strokes taken out of the page, which still part blocks
    };

    CGMCreateBlocks(CGMBitmap* input, BitmapPtr& workingMono, BitmapPtr& colorMask, Options options)
        : CGMProcessOCR(input, workingMono, colorMask), m_options(std::move(options)) {}

    void Process() override;
    const wchar_t* GetName() const override { return L"CGMCreateBlocks"; }

    // Empty when the page did not divide.
    const std::vector<CGMTextBlock>& GetBlocks() const { return m_root.children; }
    size_t GetBlockCount() const { return m_root.children.size(); }
    // Appends a block for the part of the page that did not divide.
    void AddWholeAreaBlock();

    // The block with a margin of one map pixel, cut from the page and from the working mono. Null without memory.
    OCRBitmapPtr ExtractBlock(size_t index) const;
    // Colour that is too pale to have left any ink is first inked into the working mono.
    OCRBitmapPtr ExtractBlockMono(size_t index);
    int32_t GetBlockAngle(size_t index) const { return m_root.children[index].textAngle; }
    uint32_t GetBlockScripts(size_t index) const { return m_root.children[index].scripts; }

    // Page coordinates, with a margin of one map pixel.
    CGMExtents MapToPage(const CGMExtents& mapExtents) const;

    // The percentage of the map's pixels that were removed as specks.
    double GetNoiseShare() const { return m_noiseShare; }
    // The last attempt: R or C for rows or columns first, then 1 for the usual gaps or 2 for the narrow ones.
    std::wstring_view GetLayoutCode() const { return m_layoutCode; }
    int GetReductionFactor() const { return m_reductionFactor; }

private:
    bool IsSmallText() const;
    BitmapPtr MakeWorkingCopy(bool smallText);
    void ChooseCutParameters();
    void RunAttempts(const CGMBitmap& workingCopy, bool mayRetry);
    void FlattenBlocks();

    void CutRows(int level, CGMTextBlock& block);
    void CutColumns(int level, CGMTextBlock& block);
    int RowGapLimit(const CGMTextBlock& block) const;
    int ColumnGapLimit(const CGMTextBlock& block) const;
    void AppendPiece(CGMTextBlock& parent, const CGMExtents& extents, int level);
    CGMTextBlock& AppendBlock(CGMTextBlock& parent, const CGMExtents& extents);

    double PointsPerPixel() const;
    int32_t ToMapPixels(double points) const;
    // With a margin of one map pixel, and clipped to the raster.
    CGMExtents ToPixelsOf(const CGMBitmap& raster, const CGMExtents& mapExtents) const;

    Options m_options;
    std::optional<blocks::PageGlyphs> m_glyphs;  // with a detector only
    blocks::CutParameters m_cut;
    int m_reductionFactor = 1;
    int32_t m_counter = 0;
    std::wstring_view m_layoutCode;
    CGMTextBlock m_root;
    CGMExtents m_area;
    double m_noiseShare = 0;
    uint32_t m_mapResolution = 1;
};
