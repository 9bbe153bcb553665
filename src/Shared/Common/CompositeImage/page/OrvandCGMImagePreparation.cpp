/*
 * Brings the page raster to one format, an equal resolution and a bearable size, and keeps a
 * colour mask in step with it. PreparePage replaces m_page step by step, so each step works on the
 * raster left by the one before. Whenever the raster changes its geometry, the mask is rebuilt
 * from the new one, and with it the threshold and dilation that the two mono builders at the end
 * read.
 */
#include <algorithm>

#include "core/PixelView.h"
#include "islands/CGMBuildColorIslands.h"
#include "page/OrvandCGMImage.h"
#include "page/Steps.h"
#include "page/WorkingMono.h"
#include "pixels/CGMConvertToGray.h"
#include "pixels/CGMEqualizeDPI.h"
#include "pixels/CGMNormalizeFormat.h"
#include "pixels/CGMShrinkColor.h"
#include "pixels/CGMShrinkGray.h"
#include "pixels/CGMSmoothWhites.h"
#include "tracing/CTracer.h"

namespace {

constexpr uint64_t kMebi = 1024 * 1024;

uint64_t PixelCount(const CGMBitmap& raster) { return uint64_t{raster.GetWidth()} * raster.GetHeight(); }

}  // namespace

std::optional<OrvandCGMImage::PreparedPage> OrvandCGMImage::PreparePage() {
    if (!page::Replace(m_page, CGMNormalizeFormat(m_page.get()))) return std::nullopt;
    CGMEqualizeDPI equalize(m_page.get());
    if (!page::Replace(m_page, equalize)) return std::nullopt;
    if (equalize.IsAdjusted()) SetupOriginalColorMask(*m_page, false);
    ResampleReasonableDPIOriginal();
    if (!page::Replace(m_page, CGMSmoothWhites(m_page.get(), page::kPaperNoise))) return std::nullopt;
    return PreparedPage{.isSheet = equalize.IsPaperMatched()};
}

// The first call decides whether the page counts as coloured; later calls keep that verdict and
// just rebuild the mask. The old mask is dropped at once, so after a failure, or on a page without
// colour, m_colorMask is null.
bool OrvandCGMImage::SetupOriginalColorMask(CGMBitmap& raster, bool first) {
    m_colorMask.reset();
    if (!first && !m_colorPage) return true;

    const auto halvings = static_cast<uint8_t>(CGMBitmap::GetMaskReductionFactor(&raster));
    const BitmapPtr shrunk = Run(CGMShrinkColor(&raster, halvings));
    if (!shrunk) return false;
    CGMBuildColorIslands islands(shrunk.get(), raster.GetXDpi() > 150);
    BitmapPtr map = Run(islands);
    if (!map) return false;

    if (first) m_colorPage = islands.HasColor();
    if (m_colorPage) {
        m_colorMask = std::move(map);
        // A coloured page takes its binarization threshold from the islands, so a rebuilt mask
        // resets the dilation too.
        m_monoThreshold = m_adaptiveThreshold = islands.GetThreshold();
        m_monoDilation = m_adaptiveDilation = 0;
    }
    return true;
}

// A large page that was scanned in colour but has none needs only a quarter of its memory.
void OrvandCGMImage::OptimizeBigColoredImageOriginal() {
    // The bound is 63 MB at four bytes a pixel, about 16.5 million pixels: 4000 by 4000 is left
    // alone, 4200 by 4000 is examined.
    if (m_page->GetBpp() != 4 || PixelCount(*m_page) * 4 < 63 * kMebi) return;
    if (!m_page->IsGGG() && !std::ranges::all_of(ColorViewOf(*m_page).Pixels(), IsNeutral)) return;
    m_page->SetGGG(true);
    page::Replace(m_page, CGMConvertToGray(m_page.get()));
}

bool OrvandCGMImage::IsUnreasonableBitmapSize(uint8_t level) const {
    // Whole mebipixels are counted first, and each level divides the size by four. A colour page
    // of 20000 by 15000 pixels gives 286 * 4 = 1144, then 286, then 71.5, so two halvings bring it
    // under 255.
    const uint64_t sizeMb = PixelCount(*m_page) / kMebi * (m_page->GetBpp() == 4 ? 4 : 1);
    return static_cast<double>(sizeMb) / (1 << (2 * level)) > 255.0;
}

void OrvandCGMImage::ResampleReasonableDPIOriginal() {
    const unsigned dpi = std::max(m_page->GetXDpi(), m_page->GetYDpi());
    uint8_t halvings = 0;
    // Above 400 dpi the resolution alone decides: 600 is halved once and 1200 twice, both to 300.
    // At lower resolutions size decides, with at most three halvings.
    if (dpi > 400) {
        halvings = dpi <= 800 ? 1 : 2;
    } else {
        while (halvings < 3 && IsUnreasonableBitmapSize(halvings)) ++halvings;
    }

    if (halvings == 0) {
        const uint64_t sizeMb = PixelCount(*m_page) / kMebi * (m_page->GetBpp() == 4 && !m_page->IsGGG() ? 4 : 1);
        Trace(L"OrvandCGMImage::ResampleReasonableDPIOriginal() %0.1lfMB (%lddpi) -> ok", static_cast<double>(sizeMb),
              dpi);
        return;
    }

    m_bilevelSource = false;
    const double sizeMb = static_cast<double>(PixelCount(*m_page) * m_page->GetBpp()) / kMebi;
    Trace(L"OrvandCGMImage::ResampleReasonableDPIOriginal() %0.1lfMB (%lddpi) -> %0.1lfMB (%lddpi)", sizeMb, dpi,
          sizeMb / (1 << (2 * halvings)), dpi >> halvings);
    const bool shrunk = m_page->IsGray() ? page::Replace(m_page, CGMShrinkGray(m_page.get(), halvings))
                                         : page::Replace(m_page, CGMShrinkColor(m_page.get(), halvings));
    if (shrunk && m_colorMask) SetupOriginalColorMask(*m_page, false);
}

page::WorkingMono OrvandCGMImage::CreateWorkingMono(CGMBitmap& raster) const {
    return page::Binarize(page::CreateWorkingGray(raster).raster, {m_monoThreshold, m_monoDilation});
}

page::WorkingMono OrvandCGMImage::CreateAnglesMono(CGMBitmap& raster) const {
    page::ContrastedGray gray = page::CreateWorkingGray(raster);
    // Only the raster is moved out of gray, so its levelled flag can still be read in the same
    // call.
    return page::Binarize(std::move(gray.raster),
                          {page::AnglesThreshold(m_monoThreshold, gray.levelled), m_monoDilation});
}
