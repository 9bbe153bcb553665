/*
 * Copies a page into a new raster of one or four bytes a pixel, with its resolution and component
 * marks. HasNoColor picks the layout, and WriteGray and WriteColor rely on that choice for what
 * they may assume about the source. The new raster starts unset, so the writer must fill every
 * pixel.
 */
#include "pixels/CGMNormalizeFormat.h"

#include <algorithm>

#include "pixels/PixelLoops.h"

using namespace pixels;

namespace {

// An indexed page is judged by its palette, not its pixels: one coloured entry makes it four bytes
// wide even if no pixel uses it.
bool HasNoColor(const CGMBitmap& page) {
    if (page.IsIndexed()) return std::ranges::all_of(PaletteOf(page), IsNeutral);
    return page.GetBpp() == 1 || page.IsGray() || page.IsGGG();
}

void CopyComponentMarks(const CGMBitmap& source, CGMBitmap& target) {
    target.SetTextBackground(source.IsTextBackground());
    target.SetVectorComponent(source.IsVectorComponent());
    target.SetUnderlineComponent(source.IsUnderlineComponent());
    target.SetInverseComponent(source.IsInverseComponent());
    target.SetMustOCR(source.GetMustOCR());
    target.SetAdaptiveThreshold(source.GetAdaptiveThreshold());
    target.SetAdaptiveDilation(source.GetAdaptiveDilation());
}

void WriteGray(const CGMBitmap& page, PixelView<uint8_t> out) {
    if (page.GetBpp() != 1) {
        // Such a page gets here only when marked as grey, so its low byte stands for all channels.
        TransformPacked(ColorViewOf(page), out,
                        [](uint32_t color) { return AvoidTransparent(static_cast<uint8_t>(color)); });
    } else if (page.IsIndexed()) {
        // HasNoColor has found every entry neutral, so blue alone gives the level.
        const PaletteTable palette = PaletteTableOf(page);
        MapBytes(ViewOf(page), out, [&](uint8_t index) { return AvoidTransparent(palette[index].blue); });
    } else {
        TransformPixels(ViewOf(page), out, [](uint8_t level) { return AvoidTransparent(level); });
    }
}

void WriteColor(const CGMBitmap& page, PixelView<tagRGBQUAD> out) {
    if (page.GetBpp() != 1) {
        TransformPacked(ColorViewOf(page), out, [](uint32_t color) { return AvoidTransparent(color); });
    } else {
        // A page of one byte that reaches this point is indexed, as HasNoColor accepts all others.
        const PaletteTable palette = PaletteTableOf(page);
        MapBytes(ViewOf(page), out,
                 [&](uint8_t index) { return SameRgb(palette[index], kTransparentColor) ? kWhite : palette[index]; });
    }
}

}  // namespace

void CGMNormalizeFormat::Process() {
    if (!HasInput() || m_input->IsTransparent()) return;

    const bool gray = HasNoColor(*m_input);
    m_output = NewBitmap(L"NormalizeFormat", m_input->GetWidth(), m_input->GetHeight(), m_input->GetXDpi(),
                         m_input->GetYDpi(), gray ? 1 : 4, NewPixels::Unset);
    if (!m_output) return;

    CopyComponentMarks(*m_input, *m_output);
    m_output->SetGGG(gray);
    if (gray) {
        m_output->SetGray();
        WriteGray(*m_input, ViewOf(*m_output));
    } else {
        WriteColor(*m_input, ColorViewOf(*m_output));
    }
    Succeed();
}
