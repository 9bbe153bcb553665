#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

#include "core/BYTEArray.h"
#include "core/CGMExtents.h"
#include "core/FillWorkBuffer.h"
#include "platform/Export.h"
#include "platform/Types.h"

class CGMOCRBitmap;
class CGMSession;
class CxImage;
class RGBQUADArray;
struct OSDResults;

// The raster of the pipeline: a page, a mask or a finished component, with its place on the page, its resolution and
// the marks and compression hints that a host reads. Rows lie back to back, and row 0 is the bottom line of the
// picture.
//
//   colour    four bytes a pixel: blue, green, red, reserved
//   grey      one byte, 0 black to 255 white, no palette
//   mono      one byte, 0 black, 1 white and, when transparent, 2 for nothing
//   indexed   one byte, an index into the palette
//
// Rasters are made and deleted by CGMSession. Whatever touches the pixels throws std::exception while they are
// relocatable and not pinned; no rectangle, seed or mask makes an operation leave the raster.
class ORVAND_API CGMBitmap {
public:
    using tagRGBQUAD = orvand::pal::tagRGBQUAD;

    // With a reuse slot the pixels live in the slot's array, which is replaced when too small and stays the caller's.
    CGMBitmap(CGMSession* session, const wchar_t* name, unsigned width, unsigned height, unsigned xDpi, unsigned yDpi,
              unsigned char bytesPerPixel, BYTEArray** reuseSlot, bool zero);
    // Takes the source's size, place, palette, transparency and text attributes, but not its kind of component.
    // `clear` fills with zeros.
    CGMBitmap(CGMSession* session, const wchar_t* name, const CGMBitmap* source, unsigned char bytesPerPixel,
              bool copyData, bool clear);
    CGMBitmap(const CGMBitmap&) = delete;
    CGMBitmap& operator=(const CGMBitmap&) = delete;

    // The virtual operations. Other modules rely on their order.

    virtual ~CGMBitmap();
    virtual unsigned char* GetDataBytes() const;
    // Bytes, not bits, per pixel.
    virtual unsigned char GetBpp() const { return m_bytesPerPixel; }

    // Hooks for debug pictures. The library writes none; SaveTo does write a file.
    virtual void Save(int) {}
    virtual void Save(const wchar_t*, double) {}
    virtual void Save(const wchar_t*, double, double, double, double, double, double, double, double) {}
    virtual void Save(const wchar_t*, double, double, double, double, double, double, double) {}
    virtual void Save(const wchar_t*, double, double, double, double, double, double) {}
    virtual void Save(const wchar_t*, double, double, double, double, double) {}
    virtual void Save(const wchar_t*, double, double, double, double) {}
    virtual void Save(const wchar_t*, double, double, double) {}
    virtual void Save(const wchar_t*, double, double) {}
    virtual void Save(wchar_t, double) {}
    virtual void Save(int, int, int) {}
    virtual void Save(int, int) {}
    virtual void Save(double, double, double, double, double) {}
    virtual void Save(double, double, double, double) {}
    virtual void Save(double, double, double) {}
    virtual void Save(double, double) {}
    virtual void Save(double, bool, double, bool, double, bool) {}
    virtual void Save(double, bool, double, bool) {}
    virtual void Save() {}
    virtual void Save(const wchar_t*, bool, double) {}
    virtual void Save(const wchar_t*) {}
    virtual void Save(double) {}
    virtual void Save(double, bool, double) {}
    virtual void SaveTrimmed(const wchar_t*, double, double, double, double, double) {}
    virtual void SaveTrimmed(const wchar_t*, double, double, double, double) {}
    virtual void SaveTrimmed(const wchar_t*, double, double, double) {}
    virtual void SaveTrimmed(double, double, double, double, double) {}
    virtual void SaveTrimmed(double, double, double, double) {}
    virtual void SaveTrimmed(double, double, double) {}
    virtual void SaveTrimmed(double, double) {}
    virtual void SaveTrimmed(const wchar_t*) {}

    // Single pixels and lines are addressed by y * width + x: a column beyond the width lies in the next row, and only
    // what falls outside the memory reads as 0 or is left out. With `onlyIf`, a pixel is written only where it holds
    // `ifValue`, and a line returns the number of points that did not.
    virtual unsigned char GetPixel(unsigned x, unsigned y) const;
    virtual bool SetPixel(unsigned x, unsigned y, unsigned char value, bool onlyIf = false, unsigned char ifValue = 1);
    virtual int DrawLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned char value, bool onlyIf = false,
                         unsigned char ifValue = 1);
    virtual int DrawLineDotted(unsigned x1, unsigned y1, unsigned x2, unsigned y2, unsigned char value, bool onlyIf,
                               unsigned char ifValue, int gap, bool clip);
    // `clip` moves each edge of the rectangle into the raster.
    virtual void DrawExtents(const CGMExtents& extents, unsigned char value, bool onlyIf = false,
                             unsigned char ifValue = 1, bool clip = true);
    virtual void FillExtents(const CGMExtents& extents, unsigned char value, bool onlyIf = false,
                             unsigned char ifValue = 1, bool clip = true);

    // Memory

    void ReCreate(unsigned width, unsigned height, unsigned xDpi, unsigned yDpi, unsigned char bytesPerPixel,
                  BYTEArray** reuseSlot, bool zero);
    // Fills with the transparent value when there is one, else with white.
    void Clear();
    void SetData(const unsigned char* bytes, int count);
    tagRGBQUAD* GetDataRGBQuads() const { return reinterpret_cast<tagRGBQUAD*>(GetDataBytes()); }
    BYTEArray* GetDataArray() const { return m_pixels; }
    BYTEArrayAutoPin GetDataArrayEx() const { return BYTEArrayAutoPin(m_pixels); }
    unsigned char* Pin() const;
    void Unpin() const;
    uint64_t GetDataBytesSize() const { return m_pixels ? static_cast<uint64_t>(m_pixels->GetSize()) : 0; }
    bool HasData() const { return m_pixels && m_pixels->HasData(); }
    // 0 when the product does not fit.
    int GetByteCount() const;
    // True when the pixel array belongs to a reuse slot, and so not to the raster.
    bool IsDataOwned() const { return m_dataOwned; }
    CGMSession& CGMInstance() const { return *m_session; }
    bool IsOk() const;
    int GetUnique() const { return m_unique; }

    // Names only document the call that makes a raster.
    const wchar_t* GetName() const { return nullptr; }
    void SetName(const wchar_t*) {}
    void SetName(const wchar_t*, int) {}
    void SetName(const wchar_t*, const wchar_t*) {}
    static int GetSaveIndex() { return 0; }

    // Size and place

    unsigned GetWidth() const { return m_width; }
    unsigned GetHeight() const { return m_height; }
    unsigned GetXDpi() const { return m_xDpi; }
    unsigned GetYDpi() const { return m_yDpi; }
    void SetDpi(unsigned dpi) { m_xDpi = m_yDpi = dpi; }
    // The page column and row of pixel (0, 0), at the raster's own resolution.
    unsigned GetDx() const { return m_dx; }
    unsigned GetDy() const { return m_dy; }
    void SetOffset(unsigned dx, unsigned dy) {
        m_dx = dx;
        m_dy = dy;
    }
    // Square inches.
    double GetAreaInches() const;
    void GetBitmapExtents(CGMExtents& extents) const;
    // How often a page is halved for its masks.
    static int GetMaskReductionFactor(const CGMBitmap* bitmap);

    // Palette and colour

    bool IsGray() const { return m_gray; }
    void SetGray() { m_gray = true; }
    bool IsMono() const { return m_mono; }
    // A replaced palette is always released, whatever `freeOld` says. Without memory for the new one these throw
    // std::bad_alloc and change nothing.
    void SetMono(bool freeOld = true);
    void SetMonoTransparent(bool freeOld = true);
    void SetPalette(const tagRGBQUAD* entries, unsigned count, bool freeOld = true);
    void SetPalette(const CGMBitmap* source);
    // Null without a palette.
    tagRGBQUAD* GetPalette() const;
    bool HasPalette() const { return m_palette != nullptr; }
    unsigned GetPaletteColors() const { return m_paletteColors; }
    // Every pixel of the source had equal red, green and blue.
    bool IsGGG() const { return m_ggg; }
    void SetGGG(bool ggg) { m_ggg = ggg; }

    bool IsTransparent() const { return m_transparent; }
    tagRGBQUAD GetTransparentColor() const { return m_transparentColor; }
    unsigned char GetTransparentIndex() const { return m_transparentIndex; }
    void SetTransparentColor(tagRGBQUAD color, bool /*unused*/ = true) {
        m_transparent = true;
        m_transparentColor = color;
    }
    void SetTransparentIndex(unsigned char index, bool /*unused*/ = true) {
        m_transparent = true;
        m_transparentIndex = index;
    }

    tagRGBQUAD GetPixelColor(unsigned x, unsigned y) const;
    void SetPixelColor(unsigned x, unsigned y, tagRGBQUAD color);
    void SetPixelColor(unsigned x, unsigned y, tagRGBQUAD color, bool onlyIf, tagRGBQUAD ifColor);

    unsigned char GetBestColorIndex(tagRGBQUAD color) const;
    unsigned char GetBlackIndex(bool& notFound) const;
    unsigned char GetWhiteIndex(bool& notFound) const;
    bool IsActuallyMono() const;
    bool IsColor() const;
    bool IsIndexed() const { return m_palette && m_paletteColors > 0; }
    bool IsNoInk() const;
    // The share of zero bytes, from 0 to 1.
    double GetDensity() const;

    // What the segmentation says about a component

    bool GetMustOCR() const { return m_marks.mustOcr; }
    void SetMustOCR(bool mustOcr) { m_marks.mustOcr = mustOcr; }
    bool IsImageComponent() const { return !m_marks.mustOcr && !m_marks.vector; }
    bool IsTextBackground() const { return m_marks.textBackground; }
    void SetTextBackground(bool background) { m_marks.textBackground = background; }
    bool IsVectorComponent() const { return m_marks.vector; }
    void SetVectorComponent(bool vector) { m_marks.vector = vector; }
    bool IsRectangleComponent() const { return m_marks.rectangle; }
    void SetRectangleComponent(bool rectangle) { m_marks.rectangle = rectangle; }
    bool IsUnderlineComponent() const { return m_marks.underline; }
    void SetUnderlineComponent(bool underline) { m_marks.underline = underline; }
    bool IsInverseComponent() const { return m_marks.inverse; }
    void SetInverseComponent(bool inverse) { m_marks.inverse = inverse; }
    // Degrees.
    int GetComponentTextAngle() const { return m_marks.textAngle; }
    void SetComponentTextAngle(int degrees) { m_marks.textAngle = degrees; }
    // ScriptBits.
    int GetComponentTextLanguage() const { return m_marks.textLanguage; }
    void SetComponentTextLanguage(int scripts) { m_marks.textLanguage = scripts; }
    bool IsItalicDeskewed() const { return m_marks.italicDeskewed; }
    void SetItalicDeskewed(bool deskewed) { m_marks.italicDeskewed = deskewed; }

    unsigned char GetAdaptiveThreshold() const { return m_marks.adaptiveThreshold; }
    void SetAdaptiveThreshold(unsigned char threshold) { m_marks.adaptiveThreshold = threshold; }
    unsigned char GetAdaptiveDilation() const { return m_marks.adaptiveDilation; }
    void SetAdaptiveDilation(unsigned char dilation) { m_marks.adaptiveDilation = dilation; }
    bool UseDCTCompression() const { return m_marks.useDct; }
    unsigned char GetDCTQuality() const { return m_marks.dctQuality; }
    void SetDCTCompression(bool use, unsigned char quality) {
        m_marks.useDct = use;
        m_marks.dctQuality = quality;
    }
    // The compressed size in bytes, where a step has measured it.
    unsigned GetSize() const { return m_marks.compressedSize; }
    void SetSize(unsigned size) { m_marks.compressedSize = size; }
    // The error that a colour or grey reduction left.
    double GetDistance() const { return m_marks.distance; }
    void SetDistance(double distance) { m_marks.distance = distance; }

    bool IsUpscaled2X() const { return m_upscaled2X; }
    void SetUpscaled2X(bool upscaled) { m_upscaled2X = upscaled; }
    // Not owned.
    OSDResults* GetPageOSDResults() const { return m_pageOsdResults; }
    void SetPageOSDResults(OSDResults* results) { m_pageOsdResults = results; }

    // Output

    static void Convert2CxImage(const CGMBitmap& bitmap, CxImage* image);
    // Writes a PNG file.
    bool SaveTo(const wchar_t* path) const;

    // Copying and geometry. Without memory for a working copy these throw and leave the pixels as they were.

    void CopyDataFrom(const CGMBitmap* source);
    // The caller deletes the copy through the session.
    BYTEArray* GetDataCopy() const;
    // Copies to (x, y) the block of the source that starts at (sourceX, 0).
    void BlockCopy(int x, int y, unsigned width, unsigned height, const CGMBitmap* source, int sourceX);
    // What lies outside the source arrives as `fill`. With `bottomUp`, rows are counted from the last one.
    void RasterCopy(int x, int y, int width, int height, const CGMBitmap* source, int sourceX, int sourceY,
                    unsigned char fill, unsigned char bytesPerPixel, bool bottomUp);
    // The rectangle is scaled by `factor` and clipped. The result has no palette.
    static CGMOCRBitmap* CreateSubBitmap(const wchar_t* name, const CGMBitmap* source, const CGMExtents& rectangle,
                                         int factor);
    // Cuts a one-byte raster down to its bytes below 255, and reports where they began; false when nothing was cut.
    // The page offsets are the caller's to move.
    bool Trim(int& x, int& y, bool& allWhite);
    void Invert();
    void Dilate();
    void FlipVertical();
    // Turns by a multiple of 90 degrees, clockwise as seen on the page. Resolutions and offsets stay as they are.
    void FlipInPlace(double degrees, BYTEArray** scratchSlot = nullptr);
    // Takes the pixels of `source`, turned as FlipInPlace would turn them, in one pass and without a working copy. This
    // raster must have the source's depth and as many pixels.
    void FlipFrom(const CGMBitmap& source, double degrees);
    // Shears in bands of whole pixels about row y0 (counted from the last row) or column x0. A null target is made.
    static CGMBitmap* HShear(CGMBitmap* target, const CGMBitmap* source, unsigned y0, double radians,
                             unsigned char fill, unsigned char bytesPerPixel);
    static CGMBitmap* VShear(CGMBitmap* target, const CGMBitmap* source, unsigned x0, double radians,
                             unsigned char fill, unsigned char bytesPerPixel);
    // Shears the other way from the static form, into a cleared target.
    void VShear(CGMBitmap* target, unsigned x0, double radians) const;
    void RotateShearInPlace(unsigned cx, unsigned cy, double degrees, bool blackFill, bool whiteFill);
    bool ItalicDeSkew();
    bool ItalicReSkew(int& x, int& y);

    // Flood fills. Those that count return the number of pixels painted; `extents` may be null, and is left alone when
    // nothing is painted.

    int FloodFill4(unsigned x, unsigned y, unsigned char target, unsigned char replacement, FillWorkBuffer& work);
    int FloodFillRegular(unsigned x, unsigned y, unsigned char target, unsigned char replacement, FillWorkBuffer& work);
    int FloodFill4WithExtents(unsigned x, unsigned y, unsigned char target, unsigned char replacement,
                              FillWorkBuffer& work, CGMExtents* extents);
    int FloodFill8(unsigned x, unsigned y, unsigned char target, unsigned char replacement, FillWorkBuffer& work);
    int FloodFill8WithExtents(unsigned x, unsigned y, unsigned char target, unsigned char replacement,
                              FillWorkBuffer& work, CGMExtents* extents);
    void FloodFill8WithExtents(unsigned x, unsigned y, tagRGBQUAD target, tagRGBQUAD replacement, FillWorkBuffer& work);
    void FloodFillTwoTargets(unsigned x, unsigned y, unsigned char firstTarget, unsigned char secondTarget,
                             unsigned char replacement, FillWorkBuffer& work, bool prune);

    // Drawing on colour rasters

    void DrawLine(unsigned x1, unsigned y1, unsigned x2, unsigned y2, tagRGBQUAD color);
    void DrawLineDotted(unsigned x1, unsigned y1, unsigned x2, unsigned y2, tagRGBQUAD color, bool onlyIf,
                        tagRGBQUAD ifColor, int gap, bool clip);
    void DrawExtents(const CGMExtents& extents, tagRGBQUAD color, bool onlyIf, tagRGBQUAD ifColor, bool clip);
    void FillExtents(const CGMExtents& extents, tagRGBQUAD color, bool onlyIf, tagRGBQUAD ifColor, bool clip);
    void FillExtents(const CGMExtents& extents, tagRGBQUAD color, bool clip = true);

    // Paints the pixels under the zeros of a mask, which may be smaller by a whole factor, in a shade just lighter than
    // the light ones among them. `darkColor`, unless null, receives the mean of the dark ones.
    void ApplyMask(const CGMBitmap* mask, tagRGBQUAD* darkColor);

    // Measures

    // How sharply the number of zero bytes changes from row to row; `rowCounts` receives those numbers.
    double FindDifferentialSquareSum(std::vector<unsigned>& rowCounts) const;
    // The length of the run of `value` from (x, y), at most |n|; a negative n runs towards row or column 0.
    int CountCol(int x, int y, int n, unsigned char value) const;
    int CountRow(int x, int y, int n, unsigned char value) const;

    static std::atomic<int32_t> st_unique;

protected:
    static constexpr uint32_t kValidTag = 4247;

    CGMBitmap() = default;
    // A raster of 0 bytes per pixel and without a pixel array, for subclasses that pack pixels their own way.
    CGMBitmap(CGMSession* session, unsigned width, unsigned height, unsigned xDpi, unsigned yDpi);

    void Create(unsigned width, unsigned height, unsigned xDpi, unsigned yDpi, unsigned char bytesPerPixel,
                BYTEArray** reuseSlot, bool zero);
    // Makes the array the raster's own, in place of the one it had.
    void AdoptPixels(BYTEArray* pixels);
    // The slot's array, replaced first when it holds fewer bytes than this raster.
    BYTEArray* FitSlot(BYTEArray*& slot) const;

private:
    // The part of the record that every creation resets.
    struct ComponentMarks {
        uint32_t compressedSize = 0;
        double distance = 0;
        uint8_t adaptiveThreshold = 144;
        uint8_t adaptiveDilation = 0;
        uint8_t dctQuality = 80;
        bool useDct = false;
        bool mustOcr = true;
        bool textBackground = false;
        bool vector = false;
        bool rectangle = false;
        bool underline = false;
        bool inverse = false;
        int32_t textAngle = 0;
        int32_t textLanguage = 0;
        bool italicDeskewed = false;
    };

    void ReleasePixels();
    void ReleasePalette();
    void ReplacePalette(std::span<const tagRGBQUAD> entries);
    unsigned char FindPaletteIndex(tagRGBQUAD color, bool& notFound) const;
    void Slant(bool deskew);

    uint32_t m_height = 0;
    uint32_t m_width = 0;
    uint32_t m_xDpi = 0;
    uint32_t m_yDpi = 0;
    uint32_t m_dx = 0;
    uint32_t m_dy = 0;
    uint32_t m_paletteColors = 0;
    BYTEArray* m_pixels = nullptr;
    RGBQUADArray* m_palette = nullptr;
    tagRGBQUAD m_transparentColor{};
    uint32_t m_tag = 0;
    CGMSession* m_session = nullptr;
    uint8_t m_bytesPerPixel = 0;
    uint8_t m_transparentIndex = 0;
    bool m_dataOwned = false;
    bool m_gray = false;
    bool m_mono = false;
    bool m_transparent = false;
    ComponentMarks m_marks;
    bool m_ggg = false;
    bool m_upscaled2X = false;
    OSDResults* m_pageOsdResults = nullptr;
    int32_t m_unique = 0;
};
