/*
 * Both steps cut their piece through one helper and differ in the depth they accept and in how
 * they mark transparency afterwards; a null piece ends either one before it reports success.
 */
#include "core/PixelView.h"
#include "islands/CGMColorForegroundImage.h"
#include "islands/CGMGrayForegroundImage.h"

namespace {

// Null when the page has another depth, when the rectangle misses it, and without memory.
BitmapPtr CutOut(const wchar_t* name, const CGMBitmap& page, const CGMExtents& rectangle, uint8_t bytesPerPixel) {
    const CGMExtents inside = rectangle.Intersection(BoundsOf(page));
    if (page.GetBpp() != bytesPerPixel || inside.IsEmpty()) return nullptr;
    // The pixels can start unset because the copy below covers the whole piece.
    BitmapPtr piece = NewBitmap(name, inside.Width(), inside.Height(), page.GetXDpi(), page.GetYDpi(), bytesPerPixel,
                                NewPixels::Unset);
    if (!piece) return nullptr;
    CopyPixels(page, inside, *piece, 0, 0);
    // The clipped corner, not the requested one: a rectangle starting at -5 gets offset 0.
    piece->SetOffset(inside.left, inside.top);
    return piece;
}

}  // namespace

void CGMColorForegroundImage::Process() {
    if (!HasInput()) return;
    m_output = CutOut(L"ColorForegroundImage", *m_input, m_rectangle, sizeof(tagRGBQUAD));
    if (!m_output) return;
    if (m_input->IsTransparent()) m_output->SetTransparentColor(m_input->GetTransparentColor());
    Succeed();
}

void CGMGrayForegroundImage::Process() {
    if (!HasInput()) return;
    m_output = CutOut(L"GrayForegroundImage", *m_input, m_rectangle, 1);
    if (!m_output) return;
    m_output->SetGray();
    // Judged by the piece alone, so one without such pixels stays opaque.
    if (CountPixels(ViewOf(*m_output), kGrayTransparent) > 0) m_output->SetTransparentIndex(kGrayTransparent);
    Succeed();
}
