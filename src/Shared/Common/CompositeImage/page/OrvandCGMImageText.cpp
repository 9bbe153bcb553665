// The builders of text components: plain, inverse, and on a grey tint.

#include <algorithm>
#include <array>
#include <utility>

#include "core/CGMBlock.h"
#include "core/PixelView.h"
#include "lines/CGMMarkLines.h"
#include "page/BlockRasters.h"
#include "page/BuilderOptions.h"
#include "page/BuilderRules.h"
#include "page/OrvandCGMImage.h"
#include "pixels/CGMConvertToGray.h"
#include "pixels/CGMConvertToHSL.h"
#include "pixels/CGMConvertToMono.h"
#include "pixels/CGMCropWhite.h"
#include "pixels/CGMDilateEdges.h"
#include "pixels/CGMLinesMonoNoiseFilter.h"
#include "pixels/CGMSmoothWhites.h"
#include "shapes/CGMExtractShapeExtents.h"

namespace {

constexpr uint8_t kTintNoise = 25;

// The dark ground is carried out to the edges and, where it has one colour, made flat.
OCRBitmapPtr CopyInverseText(CGMBitmap& source) {
    const BitmapPtr dilated = Run(CGMDilateEdges(&source));
    if (!dilated) return nullptr;

    OCRBitmapPtr component = CopyOCRBitmap(L"TextComponent", *dilated);
    // Flattening is optional: when the step fails or finds no dominant colour, the component goes
    // out as the plain dilated copy.
    if (component && component->IsColor()) {
        CGMConvertToHSL lightness(dilated.get());
        if (Succeeds(lightness) && lightness.IsFound()) lightness.PaintDominantColor(component.get());
    }
    return component;
}

// Hardly any stretch of pixels is pure paper.
bool IsEvenlyTinted(CGMBitmap& gray) {
    constexpr size_t kStretch = 16;
    // A plain grey is measured as the smoothing would leave it, without making the smoothed copy.
    const bool plainGray = gray.GetBpp() == 1 && gray.IsGray() && !gray.IsIndexed();
    const std::array<uint8_t, 256> levels = CGMSmoothWhites::GrayLevels(kTintNoise);
    const BitmapPtr smoothed = plainGray ? nullptr : Run(CGMSmoothWhites(&gray, kTintNoise));
    // A null copy is a failure only where a copy was needed; for a plain grey it is the normal
    // case.
    if (!plainGray && !smoothed) return false;
    CGMBitmap& measured = plainGray ? gray : *smoothed;
    // The crop gets the same levels that the loop below looks up, so that box and count agree on
    // what is white.
    CGMCropWhite crop(&measured, {.boxOnly = true, .grayLevels = plainGray ? &levels : nullptr});
    if (!Succeeds(crop)) return false;

    // The stretches run on from one row of the box to the next, as they would in a cropped copy.
    const PixelView<const uint8_t> box = ViewOf(measured).Crop(crop.GetBox());
    // Only whole stretches count. A box of 100 pixels has 6, and its last 4 pixels are left out,
    // because the loop adds to `tinted` just at every sixteenth pixel.
    const size_t stretches = static_cast<size_t>(box.Area()) / kStretch;
    size_t tinted = 0;
    size_t position = 0;
    bool tintInStretch = false;
    for (int y = 0; y < box.Height(); ++y) {
        for (const uint8_t level : box.Row(y)) {
            tintInStretch |= (plainGray ? levels[level] : level) != kGrayWhite;
            if (++position % kStretch != 0) continue;
            tinted += tintInStretch;
            tintInStretch = false;
        }
    }
    // Exactly 80 percent is not enough: of 10 stretches, 9 must hold a tinted pixel.
    return Percent(static_cast<double>(tinted), static_cast<double>(stretches)) > 80.0;
}

// The mono of what is darker than a tint.
BitmapPtr TypeOnTint(CGMBitmap& gray) {
    const BitmapPtr mono = Run(CGMConvertToMono(&gray));
    return mono ? Run(CGMLinesMonoNoiseFilter(mono.get())) : nullptr;
}

// The mean grey between the letters.
uint8_t TintLevel(const CGMBitmap& gray, const CGMBitmap& type) {
    const std::span<const uint8_t> levels = ViewOf(gray).Pixels();
    const std::span<const uint8_t> ink = ViewOf(type).Pixels();
    uint64_t sum = 0;
    // One index walks both rasters, so `type` must have the size of `gray`, at one byte a pixel.
    // The sum has 64 bits because 32 would overflow after some 16.8 million white pixels.
    for (size_t i = 0; i < levels.size(); ++i) sum += ink[i] == kMonoBlack ? 0 : levels[i];
    const size_t count = ink.size() - CountBytes(ink, kMonoBlack);
    // Levels 200 and 210 beside one pixel of ink give 410 / 2 = 205. A raster that is all ink has
    // nothing to average and counts as white.
    return count == 0 ? kGrayWhite : static_cast<uint8_t>(sum / count);
}

}  // namespace

bool OrvandCGMImage::ProcessOCRTextComponent(CGMOCRBitmap& source, CGMBitmap& mono, const page::TextOptions& options,
                                             const CGMDarkForestText& detector) {
    // This comes first because it also takes the lines out of `mono`; left in, they would raise
    // the share of ink that IsInverseText is given below.
    const BitmapPtr masked = options.searchUnderlines ? RemoveUnderlinesAndBoxes(source, mono, detector) : nullptr;
    // There was nothing but lines. That counts as handled, although no text component is made.
    if (masked && mono.IsNoInk()) return true;

    CGMBlock& context = *source.GetBlock();
    // The `!=` works as an exclusive or: flipInverse turns the page's own flag round. When that
    // yields false the measurements still decide, so the text can come out inverse all the same.
    const bool inverse = context.page->IsInverseComponent() != options.flipInverse ||
                         page::IsInverseText({.inkPercent = page::InkPercent(mono),
                                              .areaSqIn = mono.GetAreaInches(),
                                              .singleShape = options.singleShape,
                                              .firstInContext = context.textComponents.empty()});

    CGMBitmap& text = masked ? *masked : source;
    OCRBitmapPtr component = inverse ? CopyInverseText(text) : CopyOCRBitmap(L"TextComponent", text);
    if (!component) return false;
    if (component->GetBpp() == 1) component->SetGray();
    MarkForOCR(*component, true);
    page::InheritContext(*component, source);
    component->SetInverseComponent(inverse);
    component->SetMergeable(!inverse && !options.keepSeparate);
    context.textComponents.push_back(std::move(component));
    return true;
}

BitmapPtr OrvandCGMImage::RemoveUnderlinesAndBoxes(const CGMOCRBitmap& source, CGMBitmap& mono,
                                                   const CGMDarkForestText& detector) {
    CGMMarkLines lines(&mono, {.sourceBitmap = &source, .darkForestText = &detector});
    lines.ProcessUnderlinesAndBoxes();
    const CGMBitmap* mask = lines.GetOutput();
    if (!mask || (lines.GetUnderlines().empty() && lines.GetBoxes().empty())) return nullptr;
    // Copied before the mask is applied to `mono`, so a null result, whether for want of lines or
    // of memory, lets the caller go on with the unmasked source.
    BitmapPtr masked = CopyBitmap(L"UnderlineMasked", source);
    if (!masked) return nullptr;

    // ApplyMask gets the address of this colour, and the strokes are drawn with what it holds
    // afterwards, so they have to come after that call.
    tagRGBQUAD color = kBlack;
    masked->ApplyMask(mask, &color);
    mono.ApplyMask(mask, nullptr);
    // Merged text is cut from the page afresh, so the lines must go there too.
    page::PaintBack(*masked, *source.GetBlock()->page);
    // Searchable text is laid invisibly over the page's picture, so the lines need no strokes of
    // their own; they only had to be cleared from the text.
    if (m_searchableText) return masked;

    const int width = LineWidthInPixels(lines.GetHalfLineThickness(), mono.GetXDpi());
    for (const OrthoTable& box : lines.GetBoxes())
        CreateBoxStrokes(mono, page::PixelsOf(mono, box.left, box.top, box.right, box.bottom), width, color);
    for (const OrthoLine& line : lines.GetUnderlines()) {
        if (CGMOCRBitmap* stroke = CreateRuleStroke(mono, line, Direction::Horizontal, width, color))
            stroke->SetUnderlineComponent(true);
    }
    return masked;
}

bool OrvandCGMImage::ProcessOCRShadedGrayText(CGMOCRBitmap& block, CGMBitmap& mono, double inkPercent,
                                              const CGMDarkForestText& detector) {
    // The share of ink and the area are cheap to ask, so they are tried before a grey copy is made
    // and measured.
    if (!page::MayBeShadedText(inkPercent, mono.GetAreaInches())) return false;
    const BitmapPtr gray = Run(CGMConvertToGray(&block));
    if (!gray || !IsEvenlyTinted(*gray)) return false;

    const BitmapPtr type = TypeOnTint(*gray);
    if (!type) return false;
    CGMExtractShapeExtents shapes(type.get());
    if (!Succeeds(shapes) || !shapes.IsText(CGMExtractShapeExtents::Strictness::Strict)) return false;

    const OCRBitmapPtr text = CopyOCRBitmap(L"Shaded Text", *gray);
    if (!text) return false;
    // ProcessOCRTextComponent dereferences the block of the raster it is given, so this fresh copy
    // needs its context before the call.
    page::InheritContext(*text, block);
    if (!ProcessOCRTextComponent(*text, mono, {.keepSeparate = true}, detector)) return false;

    const CGMExtents all = BoundsOf(*gray);
    // The tint becomes one flat rectangle over the whole raster. It is made last, so that a
    // failure above leaves no rectangle without its text.
    CreateRectangleComponent(*gray, all.left, all.top, all.right, all.bottom, GrayColor(TintLevel(*gray, *type)));
    return true;
}
