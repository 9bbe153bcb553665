/*
 * Turns grey rasters into components with as few levels as their measures allow. ProcessGray sends
 * the whole page through contrast and noise cleaning to ProcessIndexedGrayImage, which chooses the
 * depth. A page of middling depth is first searched for islands; its background and pieces then
 * come back to the same method under other kinds, which are not split again. ProcessMono takes
 * this road too and afterwards converts the components to black and white.
 */
#include <limits>

#include "islands/CGMBlackBackgroundImage.h"
#include "islands/CGMBuildGrayIslands.h"
#include "islands/CGMGrayForegroundImage.h"
#include "islands/CGMRectangularizeMap.h"
#include "page/GrayDepth.h"
#include "page/OrvandCGMImage.h"
#include "page/Steps.h"
#include "page/WorkingMono.h"
#include "pixels/CGMConvertToGray.h"
#include "pixels/CGMConvertToMono.h"
#include "pixels/CGMCropWhite.h"
#include "pixels/CGMFlateOrDCT.h"
#include "pixels/CGMGrayReduction256to16.h"
#include "pixels/CGMRemoveBoundaryNoise.h"
#include "pixels/CGMShrinkIndexed.h"
#include "tracing/CTracerScope.h"

using page::GrayDepth;
using page::GrayKind;

namespace {

// Bytes, losslessly compressed.
constexpr unsigned kWholePageSizeLimit = 307'200;
constexpr unsigned kForegroundSizeLimit = 409'600;

// One grey piece, cropped, at whichever depth is asked for. Only the depths that are needed get made.
class GrayVersions {
public:
    // The grey raster is only borrowed and must outlive this object. Prepare has to succeed before
    // Measures or a Make method is called, because they read m_sixteenLevels unchecked.
    explicit GrayVersions(CGMBitmap& gray) : m_gray(gray), m_reduction(&gray) {}

    bool Prepare() {
        m_sixteenLevels = Run(m_reduction);
        if (!m_sixteenLevels) return false;
        // The reduction comes before the crop, so each version later copied from this raster
        // shares the same margins.
        m_reduction.ApplyReduction(m_sixteenLevels.get(), 4, false);
        CGMCropWhite crop(m_sixteenLevels.get());
        if (!page::Replace(m_sixteenLevels, crop)) return false;
        // Only known once Replace has run the crop.
        m_allWhite = crop.IsAllWhite();
        return true;
    }

    bool IsAllWhite() const { return m_allWhite; }

    page::GrayMeasures Measures() const {
        // The fields are named by levels but the errors are asked for by bits: 1, 2, 3 and 4 bits
        // stand for 2, 4, 8 and 16 levels.
        return {.distance2 = m_reduction.GetError(1),
                .distance4 = m_reduction.GetError(2),
                .distance8 = m_reduction.GetError(3),
                .distance16 = m_reduction.GetError(4),
                .dominantPercent = m_reduction.GetDominantShare(4),
                .transparent = m_sixteenLevels->IsTransparent()};
    }

    BitmapPtr Make(uint8_t bits) const {
        if (bits == GrayDepth::kAllLevels) return Run(CGMCropWhite(&m_gray));
        // Each depth starts from a fresh copy of the sixteen levels, so the losses of one attempt
        // do not add to the next.
        BitmapPtr version = CopyBitmap(L"gray_test", *m_sixteenLevels);
        if (!version) return nullptr;
        m_reduction.ApplyReduction(version.get(), bits, true);
        version->SetDistance(m_reduction.GetError(bits));
        return version;
    }

    // Those with a palette of more than two entries get their lossless size, and lose levels until it fits the limit.
    BitmapPtr MakeToFit(const GrayDepth& depth, unsigned sizeLimit) const {
        // Transparent pieces stop at 2 bits even when the depth would let them fall to two levels.
        const uint8_t fewestBits = depth.mayFallToTwoLevels && !m_sixteenLevels->IsTransparent() ? 1 : 2;
        // With a limit of 409,600 bytes, a piece of 500,000 at 4 bits is tried at 3. If it still
        // does not fit, it is tried at 2, and when that is the fewest allowed it is returned
        // whatever its size.
        for (uint8_t bits = depth.bits;; --bits) {
            BitmapPtr version = Make(bits);
            if (!version || version->GetPaletteColors() <= 2) return version;
            // A palette is never given to DCT, so that encoding is not tried.
            CGMFlateOrDCT sizes(version.get(), std::numeric_limits<uint64_t>::max());
            if (!Succeeds(sizes)) return nullptr;
            version->SetSize(static_cast<unsigned>(sizes.GetLosslessSize()));
            if (version->GetSize() <= sizeLimit || bits == fewestBits) return version;
        }
    }

private:
    CGMBitmap& m_gray;
    CGMGrayReduction256to16 m_reduction;
    BitmapPtr m_sixteenLevels;
    bool m_allWhite = false;
};

}  // namespace

bool OrvandCGMImage::ProcessGray() {
    const CTracerScope scope(L"OrvandCGMImage::ProcessGray()");
    BitmapPtr gray = Run(CGMConvertToGray(m_page.get()));
    return gray && ProcessGrayImage(std::move(gray), kWholePageSizeLimit, GrayKind::WholePage);
}

// Island pieces skip this step and enter at ProcessIndexedGrayImage, since they are cut from a
// page that has been through it already.
bool OrvandCGMImage::ProcessGrayImage(BitmapPtr gray, unsigned sizeLimit, GrayKind kind) {
    gray = page::AdjustContrast(*gray).raster;
    return gray && Succeeds(CGMRemoveBoundaryNoise(gray.get(), kWhite, true, 0, /*inPlace=*/true)) &&
           ProcessIndexedGrayImage(*gray, sizeLimit, kind);
}

bool OrvandCGMImage::ProcessIndexedGrayImage(CGMBitmap& gray, unsigned sizeLimit, GrayKind kind) {
    GrayVersions versions(gray);
    if (!versions.Prepare()) return false;
    // A white piece succeeds without leaving a component.
    if (versions.IsAllWhite()) return true;
    const GrayDepth depth = page::ChooseGrayDepth(versions.Measures(), kind, m_forOCR);

    // Pages at two levels or at all levels stay whole. Only NoIslands may go on below, as nothing
    // has been attached then; after Failed a layer may be attached already, and filing the whole
    // page would repeat it.
    if (kind == GrayKind::WholePage && depth.bits > 1 && depth.bits < GrayDepth::kAllLevels) {
        const Split split = SplitGrayIslands(gray);
        if (split != Split::NoIslands) return split == Split::Done;
    }

    // Only a foreground piece gives up levels, and then resolution, for the sake of its size.
    const bool foreground = kind == GrayKind::Foreground;
    // The other kinds get the largest possible limit, so the first version made is accepted at the
    // chosen depth.
    BitmapPtr component = versions.MakeToFit(depth, foreground ? sizeLimit : std::numeric_limits<unsigned>::max());
    if (!component) return false;
    // This limit is lower than the one for dropping levels: a foreground piece of 300,000 bytes
    // keeps its levels under 409,600 but is halved for exceeding 102,400. A halved piece no longer
    // goes to OCR.
    const bool halve = foreground && component->GetPaletteColors() > 2 && component->GetSize() > kComponentSizeLimit;
    if (halve && !page::Replace(component, CGMShrinkIndexed(component.get(), 1))) return false;

    MarkForOCR(*component, depth.mustOcr && !halve);
    // Read before Attach, which would make the list non-empty. A whole page is thus the background
    // only when it is the first component.
    component->SetTextBackground(kind == GrayKind::Background || (kind == GrayKind::WholePage && m_components.empty()));
    Attach(std::move(component));
    return true;
}

OrvandCGMImage::Split OrvandCGMImage::SplitGrayIslands(CGMBitmap& gray) {
    const BitmapPtr islands = Run(CGMBuildGrayIslands(&gray));
    if (!islands) return Split::Failed;
    // Islands under a quarter of a square inch do not count: at 300 dpi that is 300 * 300 / 4 =
    // 22,500 pixels.
    CGMRectangularizeMap rectangles(islands.get(), gray.GetYDpi() * gray.GetXDpi() / 4);
    if (!Succeeds(rectangles)) return Split::Failed;
    if (rectangles.GetRectangles().empty()) return Split::NoIslands;

    CGMBlackBackgroundImage layers(&gray);
    layers.SetRectangles(rectangles, nullptr);
    const BitmapPtr background = Run(layers);
    if (!background || !ProcessIndexedGrayImage(*background, kBackgroundSizeLimit, GrayKind::Background))
        return Split::Failed;
    for (const CGMRegionExtents& region : layers.GetRectangles()) {
        const BitmapPtr piece = Run(CGMGrayForegroundImage(&gray, region));
        if (!piece || !ProcessIndexedGrayImage(*piece, kForegroundSizeLimit, GrayKind::Foreground))
            return Split::Failed;
    }
    return Split::Done;
}

bool OrvandCGMImage::ProcessMono() {
    const CTracerScope scope(L"OrvandCGMImage::ProcessMono()");
    const bool succeeded = ProcessGray();
    // Runs even when ProcessGray has failed, so the components attached up to then are converted
    // as well. The failure is reported only at the end.
    for (BitmapPtr& component : m_components) {
        if (component->IsMono()) continue;
        BitmapPtr mono = Run(CGMConvertToMono(component.get()));
        if (!mono) return false;
        // The conversion makes a new raster, so the marks that matter later are carried over by
        // hand before it takes the component's place.
        mono->SetMustOCR(component->GetMustOCR());
        mono->SetAdaptiveThreshold(component->GetAdaptiveThreshold());
        mono->SetAdaptiveDilation(component->GetAdaptiveDilation());
        mono->SetTextBackground(component->IsTextBackground());
        component = std::move(mono);
    }
    return succeeded;
}
