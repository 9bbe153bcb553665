/*
 * Splits a colour page into a background for the grey road and rectangular colour pieces, or files
 * it as a single cropped raster in ProcessLossless. ProcessColor looks for colour islands on a
 * shrunk copy, but cuts both layers from the smoothed page at its full size. The background goes
 * first, then each rectangle passes through ProcessColorImage, which crops it, tries a palette and
 * weighs lossless coding against DCT before attaching it.
 */
#include "core/Color.h"
#include "islands/CGMBlackBackgroundImage.h"
#include "islands/CGMBuildColorIslands.h"
#include "islands/CGMColorForegroundImage.h"
#include "islands/CGMRectangularizeMap.h"
#include "page/GrayDepth.h"
#include "page/OrvandCGMImage.h"
#include "page/Steps.h"
#include "pixels/CGMColorReductionto256.h"
#include "pixels/CGMCropWhite.h"
#include "pixels/CGMFlateOrDCT.h"
#include "pixels/CGMShrinkColor.h"
#include "pixels/CGMSmoothWhites.h"
#include "tracing/CTracerScope.h"

namespace {

constexpr tagRGBQUAD kTransparentColor = GrayColor(kGrayTransparent);
constexpr uint8_t kDctQuality = 80;
constexpr uint8_t kFullQuality = 100;
// Below this many bytes, losslessly compressed, DCT is not tried.
constexpr uint64_t kDctFromSize = 256'000;
constexpr int kSmallestIslandPixels = 4;

// A colour piece without its white margins, and in a palette where that serves.
struct ReducedPiece {
    BitmapPtr raster;  // null when a step failed
    bool allWhite = false;
    bool fewColors = false;        // the raster is the reduced one
    bool faithfulPalette = false;  // and it hardly differs from the piece
};

// Initializers in braces are evaluated in order, so the crop has run by the time IsAllWhite is
// asked.
ReducedPiece Crop(CGMBitmap& piece) {
    CGMCropWhite crop(&piece);
    return {.raster = Run(crop), .allWhite = crop.IsAllWhite()};
}

ReducedPiece ReduceAndCrop(CGMBitmap& piece) {
    CGMColorReductionto256 reduction(&piece);
    const BitmapPtr indexed = Run(reduction);
    if (!indexed) return {};
    if (!reduction.HasFewColors()) {
        // The palette version is dropped here, and only its transparency carries over to the
        // piece, which keeps its colours.
        if (indexed->IsTransparent() && !piece.IsTransparent()) piece.SetTransparentColor(kTransparentColor);
        return Crop(piece);
    }
    ReducedPiece reduced = Crop(*indexed);
    reduced.fewColors = true;
    reduced.faithfulPalette = reduction.HasSmallError();
    return reduced;
}

}  // namespace

bool OrvandCGMImage::ProcessColor() {
    const CTracerScope scope(L"OrvandCGMImage::ProcessColor()");
    const BitmapPtr smoothed = Run(CGMSmoothWhites(m_page.get(), page::kPaperNoise));
    if (!smoothed) return false;
    const BitmapPtr shrunk = Run(CGMShrinkColor(smoothed.get()));
    if (!shrunk) return false;
    CGMBuildColorIslands islands(shrunk.get(), true);
    // A page without colour also gives false, before anything has been attached.
    if (!Succeeds(islands) || !islands.HasColor()) return false;
    CGMRectangularizeMap rectangles(islands.GetOutput(), kSmallestIslandPixels);
    if (!Succeeds(rectangles)) return false;

    CGMBlackBackgroundImage layers(smoothed.get());
    layers.SetRectangles(rectangles, shrunk.get());
    BitmapPtr background = Run(layers);
    if (!background) return false;
    // Must be set before the loop below cuts its pieces from the smoothed page.
    if (layers.IsTransparencyUsed() && !smoothed->IsTransparent()) smoothed->SetTransparentColor(kTransparentColor);
    if (!ProcessGrayImage(std::move(background), kBackgroundSizeLimit, page::GrayKind::Background)) return false;

    // These are the very rectangles that were whitened in the background, so no pixel falls between the layers.
    for (const CGMRegionExtents& region : layers.GetRectangles()) {
        BitmapPtr piece = Run(CGMColorForegroundImage(smoothed.get(), region));
        if (!piece || !ProcessColorImage(std::move(piece))) return false;
    }
    return true;
}

bool OrvandCGMImage::ProcessColorImage(BitmapPtr piece) {
    // A transparent piece is cropped without trying a palette, so it does not count as faithful
    // and starts out not meant for OCR.
    ReducedPiece reduced = piece->IsTransparent() ? Crop(*piece) : ReduceAndCrop(*piece);
    if (!reduced.raster) return false;
    if (reduced.allWhite) return true;

    CGMFlateOrDCT sizes(reduced.raster.get(), kDctFromSize, kDctQuality);
    if (!Succeeds(sizes)) return false;
    const bool useDct = sizes.IsDCTSmaller();
    const uint64_t size = useDct ? sizes.GetJpegSize() : sizes.GetLosslessSize();
    reduced.raster->SetSize(static_cast<unsigned>(size));

    bool mustOcr = m_forOCR && reduced.faithfulPalette;
    // The half is made from the piece itself, not from its palette version, and is then reduced
    // afresh. At 300 dpi it comes out at 150 and may still go to OCR; at 200 dpi it comes out at
    // 100 and may not if it has few colours. The choice of DCT stays as found at full size.
    if (size > kComponentSizeLimit) {
        if (!page::Replace(piece, CGMShrinkColor(piece.get(), 1))) return false;
        reduced = ReduceAndCrop(*piece);
        if (!reduced.raster) return false;
        if (reduced.allWhite) return true;
        // A half that keeps all its colours is still the text that the whole piece was found to be.
        if (reduced.fewColors) mustOcr = m_forOCR && reduced.faithfulPalette && piece->GetXDpi() >= 150;
    }
    reduced.raster->SetDCTCompression(useDct, useDct ? kDctQuality : kFullQuality);
    MarkForOCR(*reduced.raster, mustOcr);
    Attach(std::move(reduced.raster));
    return true;
}

// The size floor of 0 lets DCT be tried on a page of any size. Unlike a colour piece, a page that
// is all white is still attached.
bool OrvandCGMImage::ProcessLossless() {
    const CTracerScope scope(L"OrvandCGMImage::ProcessLossless()");
    BitmapPtr cropped = Run(CGMCropWhite(m_page.get()));
    if (!cropped) return false;
    CGMFlateOrDCT sizes(cropped.get(), 0, kFullQuality);
    if (!Succeeds(sizes)) return false;
    cropped->SetDCTCompression(sizes.IsDCTSmaller(), kFullQuality);
    cropped->SetMustOCR(m_forOCR || m_searchableText);
    Attach(std::move(cropped));
    return true;
}
