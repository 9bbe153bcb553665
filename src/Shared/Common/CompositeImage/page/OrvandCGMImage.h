#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/CGMOCRBitmap.h"
#include "core/ReturnToSession.h"
#include "page/PageOptions.h"
#include "page/PageState.h"
#include "platform/Export.h"
#include "platform/Types.h"

class CDetectorOSDEngine;
class CGMDarkForestText;
class CxImage;
struct CGMBlock;
struct CGMShapeExtents;
struct OrthoLine;
struct OSDResults;

namespace page {
struct Binarization;
enum class BlockKind;
enum class GrayKind;
struct BlockMeasures;
struct PictureOptions;
struct TextOptions;
struct WorkingMono;
}  // namespace page

// Carries one page from the host's image to its components: Initialize, Process, then read and remove the components
// one by one. The OCR road cuts the page into text, pictures and line art; the compression roads split it into layers
// with as few colours as each can bear. One object is used by one thread at a time.
class ORVAND_API OrvandCGMImage : private page::PageState {
public:
    using tagRGBQUAD = orvand::pal::tagRGBQUAD;

    OrvandCGMImage();
    // Every raster is copied. Throws std::bad_alloc when there is no memory for one.
    OrvandCGMImage(const OrvandCGMImage& other);
    OrvandCGMImage& operator=(const OrvandCGMImage&) = delete;
    virtual ~OrvandCGMImage();

    bool IsValid() const { return m_tag == kValidTag; }

    // Copies the page and forgets any earlier one. False when there is no memory for it. `sourcePath` is only borrowed.
    bool Initialize(CxImage& image, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags, ENUM_CXIMAGEPLUS_SORTORDER sortOrder,
                    int pageNumber, const wchar_t* sourcePath);
    // Makes the components; the detector may be null. A compression road that fails leaves the page whole as a
    // component, so only the OCR road, or the lack of a page, gives false.
    bool Process(CDetectorOSDEngine* detector);

    // The components. An index must be below Count. The pixels of one that must go to OCR are relocatable: pin them
    // while reading.

    uint64_t Count() const { return m_components.size(); }
    CGMBitmap* GetCGMComponent(uint64_t i) const { return m_components[i].get(); }
    void RemoveComponent(uint64_t i);
    // Frees the working page, which the components do not need.
    void RemoveOriginalImage() { m_page.reset(); }

    bool GetComponentMustOCR(uint64_t i) const { return m_components[i]->GetMustOCR(); }
    bool GetComponentIsVectorComponent(uint64_t i) const { return m_components[i]->IsVectorComponent(); }
    bool GetComponentIsRectangleComponent(uint64_t i) const { return m_components[i]->IsRectangleComponent(); }
    bool GetComponentIsUnderlineComponent(uint64_t i) const { return m_components[i]->IsUnderlineComponent(); }
    bool GetComponentIsInverseComponent(uint64_t i) const { return m_components[i]->IsInverseComponent(); }
    bool GetComponentIsTextBackground(uint64_t i) const { return m_components[i]->IsTextBackground(); }
    bool GetComponentUsesDCTCompression(uint64_t i) const { return m_components[i]->UseDCTCompression(); }
    unsigned char GetComponentDCTCompressionQuality(uint64_t i) const { return m_components[i]->GetDCTQuality(); }
    double GetComponentDistance(uint64_t i) const { return m_components[i]->GetDistance(); }
    int GetComponentTextAngle(uint64_t i) const { return m_components[i]->GetComponentTextAngle(); }
    int GetComponentTextLanguage(uint64_t i) const { return m_components[i]->GetComponentTextLanguage(); }
    // The offsets count pixels of the component's own resolution from the bottom left corner of the page.
    void GetComponentInfo(uint64_t i, unsigned long* xDpi, unsigned long* yDpi, unsigned long* dx,
                          unsigned long* dy) const;

    // The page on which the components lie.

    uint64_t GetFinalWidth() const { return m_finalWidth; }
    uint64_t GetFinalHeight() const { return m_finalHeight; }
    uint64_t GetFinalDpi() const { return m_finalDpi; }
    // Degrees by which the page was turned clockwise, and by which it was found tilted counter-clockwise. Both measure
    // the page first when that has not been done.
    double GetWasAutoRotated();
    double GetWasDeskewed();
    // ScriptBits: the scripts that the page's own glyphs show. The OCR road finds them; 0 on the other roads.
    uint32_t GetScriptBits() const { return m_scriptBits; }
    enImageType getImageType() const { return {}; }

    // Whether `a` is read before `b`: pictures, then text by columns, then line art. Not a strict ordering.
    static bool CompareComponents(const CGMBitmap* a, const CGMBitmap* b);
    // Paints the source into the target at its place on the page. Both must have the same resolution.
    static void CopyPixels(CGMOCRBitmap* target, CGMBitmap* source);

private:
    using BitmapPtr = std::unique_ptr<CGMBitmap, orvand::ReturnToSession>;
    using OCRBitmapPtr = std::unique_ptr<CGMOCRBitmap, orvand::ReturnToSession>;

    static constexpr uint32_t kValidTag = 4246;
    // Compressed bytes.
    static constexpr unsigned kComponentSizeLimit = 102'400;  // a larger piece is halved
    static constexpr unsigned kBackgroundSizeLimit = 204'800;

    enum class Direction { Horizontal, Vertical };
    enum class Split { NoIslands, Done, Failed };
    struct PreparedPage {
        bool isSheet;  // a whole sheet of a known paper size
    };

    // The component lists

    void Attach(BitmapPtr component);
    void AttachOCR(OCRBitmapPtr component, bool mustOcr, bool mergeable);
    void AttachWholePage();
    // Text also gets the threshold and dilation under which it reads best.
    void MarkForOCR(CGMBitmap& component, bool mustOcr) const;
    // Both take the source's own pixel coordinates. The rectangle joins m_components; the stroke joins
    // m_graphicComponents, and is null when none of it lies on the page.
    void CreateRectangleComponent(const CGMBitmap& source, int left, int top, int right, int bottom, tagRGBQUAD color);
    CGMOCRBitmap* CreateVectorComponent(const CGMBitmap& source, int x1, int y1, int x2, int y2, int lineWidth,
                                        tagRGBQUAD color);

    // The choice of road, and the compression roads

    bool MakeComponents(CDetectorOSDEngine* detector);
    bool IsTrivialPage() const;
    bool ProcessForCompression();
    bool ProcessColor();
    bool ProcessColorImage(BitmapPtr piece);
    bool ProcessGray();
    bool ProcessGrayImage(BitmapPtr gray, unsigned sizeLimit, page::GrayKind kind);
    bool ProcessIndexedGrayImage(CGMBitmap& gray, unsigned sizeLimit, page::GrayKind kind);
    Split SplitGrayIslands(CGMBitmap& gray);
    bool ProcessMono();
    bool ProcessLossless();

    // Preparing the page, and its angles

    // Gives the page a working layout, one reasonable resolution and clean whites. Nothing when a step fails.
    std::optional<PreparedPage> PreparePage();
    // The `first` call of a pass decides whether the page has colour; later ones only keep the mask fitting it.
    bool SetupOriginalColorMask(CGMBitmap& raster, bool first);
    void OptimizeBigColoredImageOriginal();
    // Whether the page would still be too large after that many halvings.
    bool IsUnreasonableBitmapSize(uint8_t level) const;
    void ResampleReasonableDPIOriginal();
    page::WorkingMono CreateWorkingMono(CGMBitmap& raster) const;
    // The same for the angle pass alone, which reads levelled paper at a threshold of its own.
    page::WorkingMono CreateAnglesMono(CGMBitmap& raster) const;
    void SetFinalPage(const CGMBitmap& raster);
    // Does its work once.
    void ProcessAngles();
    bool CleanPageForAngles();
    void MeasureAngles();

    // The OCR road

    bool ProcessOCR(CDetectorOSDEngine* detector);
    void ProcessOSD(CDetectorOSDEngine* detector);
    // A `prepared` raster is clean and upright already, and its blocks are erased in it.
    bool ProcessOCRComponent(CGMBitmap& component, bool prepared, bool isSheet, bool deepTables,
                             CGMDarkForestText& detector);
    // `cleanNoise` clear leaves the scanner's noise where it is.
    bool Straighten(BitmapPtr& work, BitmapPtr& mono, bool isSheet, bool cleanNoise);
    void TurnAsDetected(CGMBitmap& work, CGMBitmap& mono);
    bool FindBestMono(CGMBitmap& work, page::WorkingMono& mono, CGMDarkForestText& detector);
    // The percentage of shapes that the detector recognises in the mono that `gray` gives; `mono` takes that mono.
    static double DarkForestImprovalAttempt(CGMBitmap& gray, page::Binarization binarization,
                                            CGMDarkForestText& detector, page::WorkingMono& mono);

    // Block classification and the builders

    bool ProcessOCRBlock(CGMBitmap& component, OCRBitmapPtr block, BitmapPtr blockMono, bool heavyNoise,
                         bool deepTables, CGMDarkForestText& detector);
    // A block is a raster with a page context, and `mono` the same area in black and white; the builders may paint out
    // of both what they have dealt with. These return false when a step fails. The builders that take the mono let it
    // go as soon as they have read it for the last time, so that a picture's copies need not find room beside it.
    bool BuildBlock(page::BlockKind kind, CGMOCRBitmap& block, BitmapPtr mono, double inkPercent,
                    const CGMDarkForestText& detector);
    bool ProcessOCRTextComponent(CGMOCRBitmap& source, CGMBitmap& mono, const page::TextOptions& options,
                                 const CGMDarkForestText& detector);
    bool ProcessOCRImageComponent(CGMOCRBitmap& block, BitmapPtr mono, bool thin, double inkPercent,
                                  const CGMDarkForestText& detector);
    // Files the box of a picture in a block of text as a picture, and paints it out of both rasters. The box is a place
    // on the page at the mono's resolution.
    bool LiftPicture(CGMOCRBitmap& block, CGMBitmap& mono, const CGMExtents& box, const CGMDarkForestText& detector);
    bool ExtractTextLine(CGMOCRBitmap& block, CGMBitmap& mono, const CGMExtents& line,
                         const CGMDarkForestText& detector);
    bool FileColorPicture(CGMOCRBitmap& block, bool thin);
    // Files as pictures the coloured areas of the page that no block took, when they look like pictures.
    bool FileUncoveredColorPictures(CGMBlock& context);
    // Files the part of the page in `place`, without the text over it, as one picture.
    bool FileColorArea(CGMBlock& context, const CGMExtents& place);
    bool FileGrayPicture(CGMOCRBitmap& block, bool thin);
    // `pictureOwner`, when given, holds the picture, which then goes as soon as it is cropped.
    bool FilePicture(CGMBitmap& picture, CGMBitmap& pageRaster, const page::PictureOptions& options,
                     BitmapPtr pictureOwner = nullptr);

    // These return false for a block that is not of their kind, which is then left to the builders above.
    bool ProcessOCRCheckBox(CGMShapeExtents shape, const CGMOCRBitmap& block, const CGMBitmap& mono);
    bool ProcessOCRGradientComponent(const CGMOCRBitmap& block, const page::BlockMeasures& measures);
    bool ProcessOCRBorderComponent(CGMOCRBitmap& block, BitmapPtr& mono, CGMDarkForestText& detector);
    bool ProcessOCRShadedGrayText(CGMOCRBitmap& block, CGMBitmap& mono, double inkPercent,
                                  const CGMDarkForestText& detector);
    bool ProcessOCRThinImageComponent(CGMBitmap& picture, CGMBitmap& pageRaster);

    // Returns the source without them, or null when it has none. They also leave the mono and the page.
    BitmapPtr RemoveUnderlinesAndBoxes(const CGMOCRBitmap& source, CGMBitmap& mono, const CGMDarkForestText& detector);
    // The strokes are drawn in by half their width, so that they stay inside what was measured.
    void CreateBoxStrokes(const CGMBitmap& mono, const CGMExtents& box, int width, tagRGBQUAD color);
    CGMOCRBitmap* CreateRuleStroke(const CGMBitmap& mono, const OrthoLine& rule, Direction direction, int width,
                                   tagRGBQUAD color);

    // Merging and ordering

    void MergeOCRTextComponents(CGMBlock& block);
    OCRBitmapPtr CombineTextComponents(const CGMBlock& block, const CGMExtents& region) const;
    void FileGraphicComponents();
    void PostProcessMonoForCGM(CGMOCRBitmap& graphic) const;
    void RegroupComponents();
    void MergeAllText();

    // Declared before every raster, so that the pixel memory outlives them all.
    std::optional<CGMSessionReference> m_session;
    uint32_t m_tag = kValidTag;

    BitmapPtr m_page;
    BitmapPtr m_colorMask;  // only while a pass runs, and only on a page with colour
    std::unique_ptr<OSDResults> m_osdResults;
    std::vector<BitmapPtr> m_components;
    // Line art and tints, gathered on the OCR road and moved to m_components at its end.
    std::vector<OCRBitmapPtr> m_graphicComponents;
};
