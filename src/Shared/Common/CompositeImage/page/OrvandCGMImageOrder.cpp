/*
 * Prepares the finished components for output and puts them in order. Graphics have their tints
 * evened out and their colours fitted to the colour class, and are then attached.
 * CompareComponents gives the order in which ProcessOCR sorts the list, and RegroupComponents
 * later groups it by kind, after painting plain text into one raster if the sort order asks for
 * that. Offsets count pixels at a raster's own resolution, so only texts of equal dpi can share a
 * canvas.
 */
#include <algorithm>
#include <utility>

#include "core/PixelView.h"
#include "page/Graphics.h"
#include "page/OptionTraits.h"
#include "page/OrvandCGMImage.h"
#include "pixels/CGMCropWhite.h"

namespace {

// Tints that differ no more than a scanner's drift were one tint on paper, and become one again.
void UnifyGrayTints(const std::vector<OCRBitmapPtr>& graphics) {
    // These point into the palettes of the graphics, so writing through them recolours the
    // graphics themselves.
    std::vector<tagRGBQUAD*> tints;
    int lowest = kGrayWhite;
    int highest = kGrayBlack;
    int64_t sum = 0;
    for (const OCRBitmapPtr& graphic : graphics) {
        if (!graphic->IsRectangleComponent() || !graphic->IsMono() || !graphic->HasPalette()) continue;
        tagRGBQUAD& color = graphic->GetPalette()[0];
        // In a neutral colour the three channels agree, so blue alone can stand for the level
        // below.
        if (!IsNeutral(color)) continue;
        tints.push_back(&color);
        lowest = std::min<int>(lowest, color.blue);
        highest = std::max<int>(highest, color.blue);
        sum += color.blue;
    }

    const int64_t count = std::ssize(tints);
    if (count <= 1) return;
    const auto mean = static_cast<uint8_t>(sum / count);
    const int spread = std::max(mean - lowest, highest - mean);
    // The tolerance grows with the number of tints, up to 32. Tints of 200, 204 and 209 have a
    // mean of 204 and a spread of 5, below 2 * 3, so all become 204; with 210 in place of 209 the
    // spread is 6 and they stay apart.
    if (spread >= 32 || spread >= 2 * count) return;
    for (tagRGBQUAD* color : tints) color->blue = color->green = color->red = mean;
}

// Upright dark text at full size: the only kind that can share a raster with other text.
bool IsPlainText(const CGMBitmap& component) {
    // The cast gives null for a raster that is not a CGMOCRBitmap. MergeAllText relies on this
    // test for its static_cast.
    const auto* text = dynamic_cast<const CGMOCRBitmap*>(&component);
    return text && text->GetMustOCR() && text->GetScale() == 1 && !text->IsInverseComponent() &&
           text->GetXDpi() == text->GetYDpi() && text->GetComponentTextAngle() == 0;
}

// The list must not be empty, as its first text gives the dpi. A single colour text makes the
// whole canvas colour.
OCRBitmapPtr NewWhiteCanvas(const std::vector<CGMOCRBitmap*>& texts) {
    CGMExtents all;
    uint8_t bytesPerPixel = 1;
    for (const CGMOCRBitmap* text : texts) {
        all = all.Union(PlacementOf(*text));
        bytesPerPixel = std::max(bytesPerPixel, text->GetBpp());
    }
    const unsigned dpi = texts.front()->GetXDpi();
    OCRBitmapPtr canvas =
        NewOCRBitmap(L"TextComponent", all.Width(), all.Height(), dpi, dpi, bytesPerPixel, NewPixels::Unset);
    if (!canvas) return nullptr;
    // The canvas was made with its pixels unset, so the gaps between texts are white only because
    // of this fill.
    FillBytes(*canvas, BoundsOf(*canvas), kGrayWhite);
    if (bytesPerPixel == 1) canvas->SetGray();
    canvas->SetOffset(all.left, all.top);
    return canvas;
}

// Its white margins are left out, for they may overlap a neighbour. Text that can't be cropped is left out whole.
void PaintText(CGMOCRBitmap& canvas, CGMOCRBitmap& text) {
    CGMCropWhite crop(&text);
    if (!Succeeds(crop) || crop.IsAllWhite()) return;
    CGMBitmap& ink = *crop.GetOutput();

    std::vector<CGMExtents> boxes = text.LineBoxes();
    // A text without line boxes counts as one line, as large as its ink.
    if (boxes.empty()) boxes.push_back(CGMExtents::FromBitmap(&ink, static_cast<int>(ink.GetXDpi())));
    const CGMExtents origin = PlacementOf(canvas);
    for (const CGMExtents& box : boxes) canvas.LineBoxes().push_back(box.Translated(-origin.left, -origin.top));
    OrvandCGMImage::CopyPixels(&canvas, &ink);
    // The text painted last decides the language of the canvas.
    canvas.SetComponentTextLanguage(text.GetComponentTextLanguage());
}

template <class Pixel>
void DoublePixels(PixelView<const Pixel> source, PixelView<Pixel> target) {
    for (int y = 0; y < source.Height(); ++y) {
        const Pixel* in = source.Row(y).data();
        Pixel* out = target.Row(2 * y).data();
        // Each pixel is written twice along the even row, which is then copied to the odd row
        // below it.
        for (int x = 0; x < source.Width(); ++x) out[2 * x] = out[2 * x + 1] = in[x];
        std::ranges::copy(target.Row(2 * y), target.Row(2 * y + 1).begin());
    }
}

// A grey or colour raster at twice its resolution.
OCRBitmapPtr Doubled(const CGMOCRBitmap& text) {
    OCRBitmapPtr doubled = NewOCRBitmap(L"Scaled 2x", 2 * text.GetWidth(), 2 * text.GetHeight(), 2 * text.GetXDpi(),
                                        2 * text.GetYDpi(), text.GetBpp(), NewPixels::Unset);
    if (!doubled) return nullptr;
    if (text.IsGray()) {
        doubled->SetGray();
        DoublePixels(ViewOf(text), ViewOf(*doubled));
    } else {
        DoublePixels(ColorViewOf(text), ColorViewOf(*doubled));
    }
    for (const CGMExtents& box : text.LineBoxes())
        doubled->LineBoxes().emplace_back(2 * box.left, 2 * box.top, 2 * box.right, 2 * box.bottom);
    // Offset, size and dpi double together, so the place on paper stays the same: 300 pixels at
    // 150 dpi and 600 at 300 dpi are both two inches.
    doubled->SetOffset(2 * text.GetDx(), 2 * text.GetDy());
    doubled->SetComponentTextLanguage(text.GetComponentTextLanguage());
    doubled->SetUpscaled2X(true);
    return doubled;
}

void Store(tagRGBQUAD color, tagRGBQUAD& pixel) { pixel = color; }
// Blue is the whole level only for neutral colours.
void Store(tagRGBQUAD color, uint8_t& pixel) { pixel = color.blue; }

// The corner of the source lands on (x, y); what misses the target is left out.
template <class From, class ColorOf>
void Paint(PixelView<const From> source, CGMBitmap& target, int x, int y, ColorOf colorOf) {
    // The overlap is found in target coordinates and moved back for the source, so both crops have
    // the same size. A source 100 wide at x = -10 loses its first 10 columns, and the other 90
    // start at column 0.
    const CGMExtents place = source.Bounds().Translated(x, y).Intersection(BoundsOf(target));
    const PixelView<const From> in = source.Crop(place.Translated(-x, -y));
    VisitPixels(target, [&](auto whole) {
        const auto out = whole.Crop(place);
        for (int row = 0; row < out.Height(); ++row)
            for (int column = 0; column < out.Width(); ++column) Store(colorOf(in(column, row)), out(column, row));
    });
}

}  // namespace

// Images come first, then text, then vectors. Among texts this is no strict weak ordering: with A,
// B and C side by side, B may overlap the columns of both A and C and tie with each, while A still
// precedes C. So it must not be given to std::sort.
bool OrvandCGMImage::CompareComponents(const CGMBitmap* a, const CGMBitmap* b) {
    if (a->IsVectorComponent()) return false;
    if (b->IsVectorComponent()) return true;
    if (!a->GetMustOCR()) return b->GetMustOCR();
    if (!b->GetMustOCR()) return false;

    // Both extents are taken at one common dpi, since the components may differ in resolution.
    const CGMExtents first = CGMExtents::FromBitmap(a, page::kGraphicDpi);
    const CGMExtents second = CGMExtents::FromBitmap(b, page::kGraphicDpi);
    if (second.right < first.left) return false;
    return first.right < second.left || second.bottom < first.top;
}

void OrvandCGMImage::CopyPixels(CGMOCRBitmap* target, CGMBitmap* source) {
    const CGMBitmap& from = *source;
    const int x = static_cast<int>(from.GetDx() - target->GetDx());
    const int y = static_cast<int>(from.GetDy() - target->GetDy());
    if (from.GetBpp() == 4) {
        Paint(ColorViewOf(from), *target, x, y, [](tagRGBQUAD color) { return color; });
    } else if (from.HasPalette()) {
        // A grey target keeps only the blue channel, so it is marked by whether the source's
        // palette is neutral.
        if (target->GetBpp() == 1) target->SetGGG(from.IsGGG() || std::ranges::all_of(PaletteOf(from), IsNeutral));
        const PaletteTable palette = PaletteTableOf(from);
        Paint(ViewOf(from), *target, x, y, [&](uint8_t index) { return palette[index]; });
    } else if (from.IsGray()) {
        Paint(ViewOf(from), *target, x, y, [](uint8_t level) { return GrayColor(level); });
    }
}

void OrvandCGMImage::FileGraphicComponents() {
    // The tints are compared while all graphics are still together, and before the colour class
    // alters their colours.
    UnifyGrayTints(m_graphicComponents);
    for (OCRBitmapPtr& graphic : std::exchange(m_graphicComponents, {})) {
        PostProcessMonoForCGM(*graphic);
        AttachOCR(std::move(graphic), false, false);
    }
}

// Gives a graphic a colour that the colour class allows.
void OrvandCGMImage::PostProcessMonoForCGM(CGMOCRBitmap& graphic) const {
    // The colour of a graphic is its first palette entry, so it must have a palette. Classes that
    // are neither grey nor mono leave the colour as it is.
    tagRGBQUAD& color = graphic.GetPalette()[0];
    if (page::IsGrayClass(m_type)) {
        constexpr uint8_t kAsGoodAsBlack = 32;
        color = Luma(color) > kAsGoodAsBlack ? GrayColor(Luma(color)) : kBlack;
    } else if (page::IsMonoClass(m_type)) {
        color = kBlack;
    }
}

void OrvandCGMImage::RegroupComponents() {
    // The merged text is attached at this point, so that the sort below puts it in its group.
    if (page::MergesAllText(m_sortOrder)) MergeAllText();

    const bool vectorsBeforeText = m_sortOrder == CXIMAGEPLUS_ORDER_IVT || m_sortOrder == CXIMAGEPLUS_ORDER_IVT1;
    std::ranges::stable_sort(m_components, {}, [=](const BitmapPtr& component) {
        if (component->IsImageComponent()) return 0;
        // With vectors first, a vector gets 1 and text 2; otherwise the ranks are swapped. The
        // stable sort keeps the earlier order within each group.
        return component->IsVectorComponent() == vectorsBeforeText ? 1 : 2;
    });
}

// Without memory for the one large raster, the text stays in its pieces.
void OrvandCGMImage::MergeAllText() {
    std::vector<CGMOCRBitmap*> texts;
    const auto belongs = [&texts](const BitmapPtr& component) {
        // The first plain text found sets the dpi, and plain text at another resolution stays a
        // component of its own.
        return IsPlainText(*component) && (texts.empty() || component->GetXDpi() == texts.front()->GetXDpi());
    };
    for (const BitmapPtr& component : m_components)
        if (belongs(component)) texts.push_back(static_cast<CGMOCRBitmap*>(component.get()));
    if (texts.empty()) return;

    OCRBitmapPtr merged = NewWhiteCanvas(texts);
    if (!merged) return;
    for (CGMOCRBitmap* text : texts) PaintText(*merged, *text);
    const unsigned dpi = merged->GetXDpi();
    // The list owns the rasters behind the pointers in texts, so they go only after painting. The
    // merged raster is attached later still, or this test could remove it too.
    std::erase_if(m_components,
                  [dpi](const BitmapPtr& component) { return IsPlainText(*component) && component->GetXDpi() == dpi; });

    // Engines read small print badly; but a page that was halved to save memory is not blown up again lightly.
    if (dpi < 150 || (dpi < 200 && !m_resampled)) {
        // Text at 120 dpi is always doubled, text at 180 only if the page was not resampled, and
        // text at 200 never. If doubling fails, the merged raster is kept as it was.
        if (OCRBitmapPtr doubled = Doubled(*merged)) merged = std::move(doubled);
    }
    // The marks are set after the doubling, because that yields a new raster which takes over only
    // the language and the line boxes.
    merged->SetPageOSDResults(m_osdResults.get());
    merged->SetGGG(m_page && m_page->IsGGG());
    MarkForOCR(*merged, true);
    Attach(std::move(merged));
}
