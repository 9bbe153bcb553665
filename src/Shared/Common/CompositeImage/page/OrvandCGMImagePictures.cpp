// The builders of image components. Text is taken out of a picture first, and a mere line becomes a graphic.

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <span>
#include <utility>

#include "core/CGMBlock.h"
#include "core/PixelView.h"
#include "glyphs/CGMDarkForestText.h"
#include "islands/CGMBuildColorIslands.h"
#include "islands/IslandMap.h"
#include "lines/CGMInverseCells.h"
#include "page/BlockRasters.h"
#include "page/BuilderOptions.h"
#include "page/BuilderRules.h"
#include "page/Graphics.h"
#include "page/OptionTraits.h"
#include "page/OrvandCGMImage.h"
#include "pixels/CGMColorReductionto256.h"
#include "pixels/CGMConvertToGray.h"
#include "pixels/CGMCropWhite.h"
#include "pixels/CGMDilateEdges.h"
#include "pixels/CGMFlateOrDCT.h"
#include "pixels/CGMGrayReduction256to16.h"
#include "pixels/CGMShrinkColor.h"
#include "pixels/CGMShrinkGray.h"
#include "pixels/CGMShrinkIndexed.h"
#include "pixels/CGMSmoothWhites.h"
#include "shapes/CGMExtractShapeExtents.h"

namespace {

constexpr uint8_t kDctQuality = 80;
constexpr uint8_t kLosslessQuality = 100;
// Lossless sizes, in bytes, above which DCT is tried.
constexpr uint64_t kPhotoSizeLimit = 256'000;
constexpr uint64_t kFewColorsSizeLimit = 262'144'000;
// A picture is halved when it is above both.
constexpr uint64_t kLargePictureBytes = 131'072;
constexpr unsigned kHalvableDpi = 205;

constexpr int64_t kSmallPicturePixels = 65'536;
constexpr uint8_t kLineNoise = 25;

// The mono of a single dark band with light text in it, turned dark on light; null for any other block.
BitmapPtr InvertedTextBand(CGMBitmap& mono) {
    CGMInverseCells bands(&mono);
    if (!Succeeds(bands) || bands.GetCells().size() != 1) return nullptr;
    BitmapPtr inverted = Run(CGMDilateEdges(&mono, 1));
    if (!inverted) return nullptr;
    inverted->Invert();

    CGMExtractShapeExtents shapes(inverted.get());
    if (!Succeeds(shapes) || !shapes.IsText(CGMExtractShapeExtents::Strictness::Lenient)) return nullptr;
    return inverted;
}

uint8_t LevelOf(uint8_t gray) { return gray; }
uint8_t LevelOf(tagRGBQUAD color) { return Luma(color); }

double LightPercent(const CGMBitmap& raster, const CGMExtents& rectangle, uint8_t lightLevel) {
    return VisitPixels(raster, [&](auto view) {
        const auto area = view.Crop(rectangle);
        int64_t light = 0;
        for (int y = 0; y < area.Height(); ++y)
            light += std::ranges::count_if(area.Row(y), [=](auto pixel) { return LevelOf(pixel) >= lightLevel; });
        return Percent(static_cast<double>(light), static_cast<double>(area.Area()));
    });
}

BitmapPtr Halved(CGMBitmap& picture) {
    if (picture.GetBpp() != 1) return Run(CGMShrinkColor(&picture, 1));
    return picture.IsIndexed() ? Run(CGMShrinkIndexed(&picture, 1)) : Run(CGMShrinkGray(&picture, 1));
}

page::LineMeasures MeasureSides(const CGMBitmap& picture) {
    const auto [shortSide, longSide] = std::minmax({picture.GetWidth(), picture.GetHeight()});
    return {.shortSidePt = PixelsToPoints(shortSide, picture.GetXDpi()),
            .longSidePt = PixelsToPoints(longSide, picture.GetXDpi()),
            .sideRatio = page::SideRatio(picture)};
}

// A one-byte copy with clean paper; null for a picture of many colours.
BitmapPtr SmoothedLine(CGMBitmap& picture) {
    if (picture.GetBpp() == 1) return Run(CGMSmoothWhites(&picture, kLineNoise));
    CGMColorReductionto256 reduction(&picture, /*wantSixteen=*/true);
    if (!Succeeds(reduction) || !reduction.HasFewColors()) return nullptr;
    return Run(CGMSmoothWhites(reduction.GetOutput(), kLineNoise));
}

// Gives a grey line a palette of sixteen levels; false when no level stands out.
bool IndexGrayLine(CGMBitmap& line) {
    CGMGrayReduction256to16 reduction(&line, CGMGrayReduction256to16::Output::None);
    if (!Succeeds(reduction) || !page::HasLineLevels(reduction.GetDominantShare(3), reduction.GetError(4)))
        return false;
    reduction.ApplyReduction(&line, 4, /*indexed=*/true);
    return true;
}

// Completes the measures from the cropped, indexed line, and returns its commonest dark colour.
tagRGBQUAD MeasureInk(const CGMBitmap& line, page::LineMeasures& measures) {
    const PixelView<const uint8_t> view = ViewOf(line);
    std::array<int64_t, 256> counts{};
    for (const uint8_t index : view.Pixels()) ++counts[index];

    const PaletteTable palette = PaletteTableOf(line);
    const uint8_t white = line.GetBestColorIndex(kWhite);
    tagRGBQUAD ink = palette[line.GetBestColorIndex(kBlack)];
    int64_t inkPixels = 0;
    for (unsigned i = 0; i < line.GetPaletteColors(); ++i) {
        const bool dark = i != white && (palette[i].green + 2 * palette[i].blue) / 3 < 128;
        if (!dark || counts[i] <= inkPixels) continue;
        ink = palette[i];
        inkPixels = counts[i];
    }

    measures.colorful = !std::ranges::all_of(palette, IsNeutral);
    measures.whiteDepth = Ratio(static_cast<double>(counts[white]), 2.0 * (view.Width() + view.Height()));
    measures.fill = Ratio(static_cast<double>(inkPixels), static_cast<double>(view.Area()) - measures.whiteDepth);
    return ink;
}

// A box of the page, given at the mono's resolution, in the block's own pixels and in the mono's.
struct CutPlaces {
    CGMExtents inBlock;
    CGMExtents inMono;
};

CutPlaces PlacesOf(const CGMBitmap& block, const CGMBitmap& mono, const CGMExtents& box) {
    const int scale = Truncate(Ratio(block.GetXDpi(), mono.GetXDpi()));
    return {.inBlock = page::Within(block, CGMExtents::FromSize(box.left * scale, box.top * scale, box.Width() * scale,
                                                                box.Height() * scale)),
            .inMono = page::Within(mono, box)};
}

// Cuts the places out of the block and its mono, lets `build` file the two cuts, and paints the places white. `build`
// takes the mono of the cut.
template <typename Build>
bool CutOut(CGMOCRBitmap& block, CGMBitmap& mono, const CutPlaces& places,
            std::pair<const wchar_t*, const wchar_t*> names, const Build& build) {
    const OCRBitmapPtr cut = CutBitmap(names.first, block, places.inBlock);
    OCRBitmapPtr cutMono = CutBitmap(names.second, mono, places.inMono);
    if (!cut || !cutMono) return false;
    page::InheritContext(*cut, block);
    cutMono->SetMono();
    if (!build(*cut, BitmapPtr(std::move(cutMono)))) return false;

    if (block.GetBpp() == 1)
        FillBytes(block, places.inBlock, kGrayWhite);
    else
        block.FillExtents(places.inBlock, kWhite);
    FillBytes(mono, places.inMono, kMonoWhite);
    return true;
}

// A connected coloured area of the page's colour mask, in mask cells, with the spread of its hues over the part of it
// that no component covers.
struct ColorRegion {
    CGMExtents box;
    int64_t uncoveredCells = 0;
    double hueSpread = 0;
};

// The page's colour mask beside the page: each of its cells spans a square of `cellPixels` pixels of the page.
struct MaskOnPage {
    const CGMBitmap& mask;
    const CGMBitmap& page;
    int cellPixels;

    // In the page's own pixels, counted from its corner.
    CGMExtents PixelsUnder(const CGMExtents& cells) const {
        return islands::PixelsUnder(cells, cellPixels).Intersection(BoundsOf(page));
    }
    CGMExtents CellsOver(const CGMExtents& pixels) const {
        const CGMExtents onPage = pixels.Intersection(BoundsOf(page));
        if (onPage.IsEmpty()) return onPage;
        return islands::CellsOver(onPage, cellPixels).Intersection(BoundsOf(mask));
    }
    double CellSqIn() const {
        return PixelsToInches(cellPixels, page.GetXDpi()) * PixelsToInches(cellPixels, page.GetYDpi());
    }
};

// Marks, cell by cell of the mask, what the components already cover.
std::vector<uint8_t> CoveredCells(const MaskOnPage& grid, std::initializer_list<std::span<const OCRBitmapPtr>> groups,
                                  std::span<const BitmapPtr> others) {
    const int width = Saturate(grid.mask.GetWidth());
    std::vector<uint8_t> covered(static_cast<size_t>(width) * Saturate(grid.mask.GetHeight()), 0);
    const auto cover = [&](const CGMBitmap& component) {
        const CGMExtents cells = grid.CellsOver(page::Within(grid.page, page::ExtentsOnPage(component, grid.page)));
        for (int y = cells.top; y <= cells.bottom; ++y)
            std::fill_n(covered.begin() + static_cast<ptrdiff_t>(y) * width + cells.left, cells.Width(), 1);
    };
    for (const std::span<const OCRBitmapPtr> group : groups)
        for (const OCRBitmapPtr& component : group) cover(*component);
    for (const BitmapPtr& component : others) cover(*component);
    return covered;
}

// The mean colour of some pixels of the page.
tagRGBQUAD MeanColor(PixelView<const tagRGBQUAD> page, const CGMExtents& pixels) {
    const CGMExtents inside = pixels.Intersection(page.Bounds());
    if (inside.IsEmpty()) return kWhite;
    std::array<int64_t, 3> sums{};
    for (int y = inside.top; y <= inside.bottom; ++y)
        for (const tagRGBQUAD color : page.Row(y).subspan(inside.left, inside.Width())) {
            sums[0] += color.blue;
            sums[1] += color.green;
            sums[2] += color.red;
        }
    const int64_t count = inside.Area();
    return {static_cast<uint8_t>(sums[0] / count), static_cast<uint8_t>(sums[1] / count),
            static_cast<uint8_t>(sums[2] / count), 0};
}

std::vector<ColorRegion> UncoveredColorRegions(const MaskOnPage& grid, const std::vector<uint8_t>& covered) {
    const PixelView<const uint8_t> map = ViewOf(grid.mask);
    const PixelView<const tagRGBQUAD> page = ColorViewOf(grid.page);
    const int width = map.Width();
    std::vector<uint8_t> seen(covered.size(), 0);
    std::vector<ColorRegion> regions;
    std::vector<std::pair<int, int>> stack;
    for (int startY = 0; startY < map.Height(); ++startY) {
        for (int startX = 0; startX < width; ++startX) {
            const size_t start = static_cast<size_t>(startY) * width + startX;
            if (seen[start] || map(startX, startY) != islands::kIsland) continue;
            ColorRegion region{.box = {startX, startY, startX, startY}};
            // Of blue, green and red, each less the cell's luma.
            std::array<double, 3> sums{};
            std::array<double, 3> squares{};
            seen[start] = 1;
            stack.assign(1, {startX, startY});
            while (!stack.empty()) {
                const auto [x, y] = stack.back();
                stack.pop_back();
                region.box = region.box.Union({x, y, x, y});
                if (!covered[static_cast<size_t>(y) * width + x]) {
                    const tagRGBQUAD color = MeanColor(page, grid.PixelsUnder({x, y, x, y}));
                    const int luma = Luma(color);
                    const std::array<int, 3> values{color.blue - luma, color.green - luma, color.red - luma};
                    for (size_t i = 0; i < values.size(); ++i) {
                        sums[i] += values[i];
                        squares[i] += static_cast<double>(values[i]) * values[i];
                    }
                    ++region.uncoveredCells;
                }
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx;
                        const int ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= map.Height()) continue;
                        const size_t next = static_cast<size_t>(ny) * width + nx;
                        if (seen[next] || map(nx, ny) != islands::kIsland) continue;
                        seen[next] = 1;
                        stack.emplace_back(nx, ny);
                    }
            }
            if (region.uncoveredCells > 0) {
                const auto n = static_cast<double>(region.uncoveredCells);
                const auto variance = [&](size_t i) {
                    return std::max(0.0, squares[i] / n - (sums[i] / n) * (sums[i] / n));
                };
                region.hueSpread = std::sqrt(variance(0) + variance(1) + variance(2));
            }
            regions.push_back(region);
        }
    }
    return regions;
}

// Areas that overlap each other, or the same filed picture, make one picture. Filed one by one, a later area would take
// in the picture filed for an earlier one and cut it afresh from the page, where it had been painted white.
std::vector<CGMExtents> JoinedAreas(std::vector<CGMExtents> areas, std::span<const CGMExtents> pictures) {
    for (bool joined = true; joined;) {
        joined = false;
        for (CGMExtents& area : areas)
            for (const CGMExtents& picture : pictures)
                if (area.Intersects(picture) && !area.Contains(picture)) {
                    area = area.Union(picture);
                    joined = true;
                }
        for (size_t i = 0; i < areas.size(); ++i)
            for (size_t j = i + 1; j < areas.size();) {
                if (!areas[i].Intersects(areas[j])) {
                    ++j;
                    continue;
                }
                areas[i] = areas[i].Union(areas[j]);
                areas.erase(areas.begin() + static_cast<ptrdiff_t>(j));
                joined = true;
            }
    }
    return areas;
}

}  // namespace

bool OrvandCGMImage::ProcessOCRImageComponent(CGMOCRBitmap& block, BitmapPtr monoOwner, bool thin, double inkPercent,
                                              const CGMDarkForestText& detector) {
    CGMBitmap& mono = *monoOwner;
    if (const BitmapPtr inverted = page::MayHoldInverseText(inkPercent) ? InvertedTextBand(mono) : nullptr)
        return ProcessOCRTextComponent(block, *inverted, {.flipInverse = true}, detector);

    CGMBlock& context = *block.GetBlock();
    const size_t earlierTexts = context.textComponents.size();
    for (const CGMExtents& line : detector.FindTextLines(&mono)) {
        if (!ExtractTextLine(block, mono, line, detector)) return false;
    }
    if (mono.IsNoInk()) return true;

    if (m_searchableText) {
        block.RemoveFromParent();
        // Merged text is cut from the page afresh, so the picture's own lines have to stay on it.
        for (const OCRBitmapPtr& text : std::span(context.textComponents).subspan(earlierTexts))
            page::PaintBack(*text, *context.page);
        return true;
    }

    bool color = !block.IsGray() && !page::IsGrayClass(m_type) && !page::IsMonoClass(m_type);
    if (color && !m_fromVectors) {
        CGMBuildColorIslands islands(&block, /*growIslands=*/true, CGMBuildColorIslands::Reads::Verdict);
        if (!Succeeds(islands)) return false;
        color = islands.HasColor();
    }
    if (!color && ProcessOCRShadedGrayText(block, mono, inkPercent, detector)) return true;
    // A picture is made from the block alone.
    monoOwner.reset();
    return color ? FileColorPicture(block, thin) : FileGrayPicture(block, thin);
}

bool OrvandCGMImage::LiftPicture(CGMOCRBitmap& block, CGMBitmap& mono, const CGMExtents& box,
                                 const CGMDarkForestText& detector) {
    return CutOut(block, mono, PlacesOf(block, mono, box), {L"PictureBlock", L"PictureMonoBlock"},
                  [&](CGMOCRBitmap& picture, BitmapPtr pictureMono) {
                      const double inkPercent = page::InkPercent(*pictureMono);
                      return ProcessOCRImageComponent(picture, std::move(pictureMono), /*thin=*/false, inkPercent,
                                                      detector);
                  });
}

bool OrvandCGMImage::ExtractTextLine(CGMOCRBitmap& block, CGMBitmap& mono, const CGMExtents& line,
                                     const CGMDarkForestText& detector) {
    const CutPlaces places = PlacesOf(block, mono, line);
    if (!page::IsOnLightGround(LightPercent(block, places.inBlock, page::LightGroundLevel(m_paperLevel)))) return true;
    return CutOut(block, mono, places, {L"TextBlock", L"TextMonoBlock"}, [&](CGMOCRBitmap& text, BitmapPtr textMono) {
        return ProcessOCRTextComponent(text, *textMono, {}, detector);
    });
}

bool OrvandCGMImage::FileColorPicture(CGMOCRBitmap& block, bool thin) {
    CGMBitmap& pageRaster = *block.GetBlock()->page;
    const int64_t pixels = BoundsOf(block).Area();
    BitmapPtr indexed;
    uint64_t sizeLimit = kPhotoSizeLimit;
    if (thin || pixels < kSmallPicturePixels) {
        CGMColorReductionto256 reduction(&block);
        if (!Succeeds(reduction)) return false;
        if (reduction.HasFewColors()) {
            sizeLimit = kFewColorsSizeLimit;
            if (page::ShowsInPalette(reduction.GetCounted(), block.GetWidth(), block.GetHeight()))
                indexed.reset(reduction.TakeOutput());
        }
    }
    if (indexed && thin && ProcessOCRThinImageComponent(*indexed, pageRaster)) return true;

    CGMBitmap& picture = indexed ? *indexed : block;
    // Past the halving bound only the verdict is read, not the size.
    CGMFlateOrDCT compression(&picture, sizeLimit, kDctQuality, kLargePictureBytes);
    if (!Succeeds(compression)) return false;
    const bool useDct = compression.IsDCTSmaller();
    const uint64_t size = useDct ? compression.GetJpegSize() : compression.GetLosslessSize();
    const bool halve = size > kLargePictureBytes && picture.GetXDpi() > kHalvableDpi && picture.GetBpp() == 4;
    return FilePicture(picture, pageRaster, {.thin = thin, .useDct = useDct, .halve = halve}, std::move(indexed));
}

bool OrvandCGMImage::FileUncoveredColorPictures(CGMBlock& context) {
    if (!m_colorMask || !m_colorPage || context.page->GetBpp() != 4) return true;
    CGMBitmap& work = *context.page;
    const MaskOnPage grid{*m_colorMask, work, islands::CellPixels(work.GetXDpi(), m_colorMask->GetXDpi())};
    const std::vector<uint8_t> covered =
        CoveredCells(grid, {context.textComponents, m_graphicComponents}, m_components);
    const CGMExtents origin = PlacementOf(work);
    std::vector<CGMExtents> areas;
    for (const ColorRegion& region : UncoveredColorRegions(grid, covered))
        if (page::IsUncoveredPicture(
                {.uncoveredSqIn = region.uncoveredCells * grid.CellSqIn(), .hueSpread = region.hueSpread}))
            areas.push_back(grid.PixelsUnder(region.box).Translated(origin.left, origin.top));
    if (areas.empty()) return true;

    // A picture filed from the darker part of an area is only a piece of it; the area is filed whole instead.
    const auto isPicture = [](const CGMBitmap& component) {
        return !component.GetMustOCR() && !component.IsVectorComponent() && !component.IsRectangleComponent();
    };
    std::vector<CGMExtents> pictures;
    for (const BitmapPtr& component : m_components)
        if (isPicture(*component)) pictures.push_back(page::ExtentsOnPage(*component, work));
    for (const CGMExtents& place : JoinedAreas(std::move(areas), pictures)) {
        std::vector<const CGMBitmap*> pieces;
        for (const BitmapPtr& component : m_components)
            if (isPicture(*component) && page::ExtentsOnPage(*component, work).Intersects(place))
                pieces.push_back(component.get());
        if (!FileColorArea(context, place)) return false;
        std::erase_if(m_components, [&](const BitmapPtr& c) { return std::ranges::count(pieces, c.get()) != 0; });
    }
    return true;
}

bool OrvandCGMImage::FileColorArea(CGMBlock& context, const CGMExtents& place) {
    CGMBitmap& work = *context.page;
    const CGMExtents whole = page::Within(work, place);
    const OCRBitmapPtr picture = CutBitmap(L"ColorAreaBlock", work, whole);
    if (!picture) return false;
    picture->SetBlock(&context);
    // Text over the picture is a component of its own, and goes out of the picture as the lines of any picture do.
    const auto takeOut = [&](const auto& components) {
        for (const auto& text : components)
            if (text->GetMustOCR())
                ColorViewOf(*picture).Crop(page::Within(*picture, page::ExtentsOnPage(*text, work))).Fill(kWhite);
    };
    takeOut(context.textComponents);
    takeOut(m_components);
    if (!FileColorPicture(*picture, /*thin=*/false)) return false;
    // Merged text is cut from the page afresh, so text that lies over the picture stays on it.
    ColorViewOf(work).Crop(whole).Fill(kWhite);
    for (const OCRBitmapPtr& text : context.textComponents)
        if (page::ExtentsOnPage(*text, work).Intersects(place)) page::PaintBack(*text, work);
    return true;
}

bool OrvandCGMImage::FileGrayPicture(CGMOCRBitmap& block, bool thin) {
    CGMBitmap& pageRaster = *block.GetBlock()->page;
    BitmapPtr gray = Run(CGMConvertToGray(&block));
    if (!gray) return false;
    CGMGrayReduction256to16 reduction(gray.get(), CGMGrayReduction256to16::Output::None);
    if (!Succeeds(reduction)) return false;
    if (const uint8_t bits = page::GrayPictureBits(m_type, reduction.GetDominantShare(4), reduction.GetError(4)))
        reduction.ApplyReduction(gray.get(), bits, /*indexed=*/true);

    const bool mayBeLine = thin && page::MayBeGrayLine(reduction.GetDominantShare(3), reduction.GetError(4));
    if (mayBeLine && ProcessOCRThinImageComponent(*gray, pageRaster)) return true;

    bool halve = false;
    if (gray->GetXDpi() > kHalvableDpi) {
        CGMFlateOrDCT compression(gray.get(), kFewColorsSizeLimit, kDctQuality, kLargePictureBytes);
        if (!Succeeds(compression)) return false;
        halve = compression.GetLosslessSize() > kLargePictureBytes;
    }
    CGMBitmap& picture = *gray;
    return FilePicture(picture, pageRaster, {.thin = thin, .halve = halve}, std::move(gray));
}

bool OrvandCGMImage::FilePicture(CGMBitmap& picture, CGMBitmap& pageRaster, const page::PictureOptions& options,
                                 BitmapPtr pictureOwner) {
    BitmapPtr halved = options.halve ? Halved(picture) : nullptr;
    const bool wasHalved = halved != nullptr;
    CGMBitmap& source = halved ? *halved : picture;
    // Cut to what is not paper. A crop to the picture's dark pixels alone would drop the light parts of a pale picture
    // that lie beyond them, or the whole picture where none is dark.
    CGMCropWhite crop(&source);
    const BitmapPtr cropped = Run(crop);
    // The crop is all that is read from here on, so the rasters it was cut from go before the component is copied.
    halved.reset();
    pictureOwner.reset();
    if (!cropped) return false;
    if (crop.IsAllWhite()) return true;

    const page::LineMeasures sides = MeasureSides(*cropped);
    const bool mayBeLine = options.thin || (!options.useDct && sides.sideRatio < 0.1 && sides.shortSidePt < 8.0);
    if (mayBeLine && ProcessOCRThinImageComponent(*cropped, pageRaster)) return true;

    OCRBitmapPtr component = CopyOCRBitmap(L"ImageComponent", *cropped);
    if (!component) return false;
    component->SetDCTCompression(options.useDct, options.useDct ? kDctQuality : kLosslessQuality);
    component->SetScale(wasHalved ? 2 : 1);
    AttachOCR(std::move(component), /*mustOcr=*/false, /*mergeable=*/false);
    return true;
}

bool OrvandCGMImage::ProcessOCRThinImageComponent(CGMBitmap& picture, CGMBitmap& pageRaster) {
    page::LineMeasures measures = MeasureSides(picture);
    const BitmapPtr smoothed = page::IsSlender(measures) ? SmoothedLine(picture) : nullptr;
    if (!smoothed) return false;
    CGMCropWhite crop(smoothed.get(), {.clearSparseLines = true});
    const BitmapPtr line = Run(crop);
    if (!line) return false;
    if (crop.IsAllWhite()) return true;
    if (!line->IsIndexed() && !IndexGrayLine(*line)) return false;

    const tagRGBQUAD ink = MeasureInk(*line, measures);
    if (!page::IsSolidLine(measures)) return false;

    const CGMExtents place = page::ToGraphicPlace(page::CoreOfLine(PlacementOf(*line), measures), *line);
    OCRBitmapPtr graphic = page::NewGraphic(L"ThinVectorImage", place, ink);
    if (!graphic) return false;
    graphic->SetVectorComponent(true);
    page::WhitenFootprint(*line, pageRaster);
    m_graphicComponents.push_back(std::move(graphic));
    return true;
}
