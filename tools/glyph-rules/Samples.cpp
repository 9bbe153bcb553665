/*
 * Prints, scans and measures pages of known content, so that each shape comes with a label saying
 * what it was. CollectSamples makes the pages of one kind in parallel, and Append then numbers and
 * weighs them on a single thread. Within a page, Measure finds the shapes and asks a callback for
 * their labels; for text that is LabelOf, which compares a shape's extents with the boxes of the
 * glyphs that were set. At the end each group is sorted by aspect, which the binary search in
 * Ledger::MatchesOf depends on.
 */
#include "Samples.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <new>

#include "Clutter.h"
#include "Parallel.h"
#include "Typesetter.h"
#include "glyphs/GlyphCutter.h"
#include "shapes/CGMExtractShapeExtents.h"

namespace rules {
namespace {

// More pages sample a kind more finely but don't make it count for more, since Append divides the
// importance by their number. Old print, at 0.5, gets 250 pages that weigh 0.002 each.
constexpr int kPagesPerImportance = 500;
constexpr size_t kCharactersPerPage = 170;
// Repeated values set the odds: 200 and 300 are drawn three times in ten each, 100 and 400 once.
constexpr std::array<unsigned, 10> kResolutions{100, 150, 150, 200, 200, 200, 300, 300, 300, 400};
constexpr std::array<unsigned, 4> kOldResolutions{75, 100, 120, 150};
constexpr double kOldPrintImportance = 0.5;

struct ClutterShare {
    Clutter kind;
    double importance;
    int pages;
};
// Importance and page count are independent here: photographs and noise weigh the same in total,
// though one has 600 pages and the other 250.
constexpr std::array<ClutterShare, 6> kClutterShares{{{Clutter::Halftone, 1, 150},
                                                      {Clutter::Photograph, 1.5, 600},
                                                      {Clutter::Dither, 0.3, 40},
                                                      {Clutter::Noise, 1.5, 250},
                                                      {Clutter::Strokes, 0.25, 150},
                                                      {Clutter::CheckBoxes, 0.05, 30}}};

struct Label {
    Origin origin;
    char16_t character = 0;
};

struct MeasuredPage {
    SamplePage page;
    std::vector<Sample> samples;
};

// Dots and accents are shapes of their own, so these characters share a body with the one that has the rule.
char32_t BodyOf(char32_t character) {
    constexpr std::u32string_view kMarked = U"بتثجخضظقؤήでずど";
    // Matched to kMarked by position, so a character added to one string needs its partner at the
    // same place in the other.
    constexpr std::u32string_view kBodies = U"ٮٮٮححصطٯوηてすと";
    const size_t index = kMarked.find(character);
    return index == kMarked.npos ? character : kBodies[index];
}

bool IsPunctuation(char32_t character) {
    return std::u32string_view(U".,;:'\"()?$،。、，：։।∞").find(character) != std::u32string_view::npos;
}

bool IsNear(const CGMExtents& a, const CGMExtents& b, int tolerance) {
    return std::max({std::abs(a.left - b.left), std::abs(a.top - b.top), std::abs(a.right - b.right),
                     std::abs(a.bottom - b.bottom)}) <= tolerance;
}

Label LabelOf(const CGMExtents& shape, std::span<const SetGlyph> glyphs, Shapes shapes, int tolerance) {
    // Only remembered, not returned, because a later glyph may still match the shape as a whole,
    // and that takes precedence.
    bool isPiece = false;
    for (const SetGlyph& glyph : glyphs) {
        if (IsNear(shape, glyph.box, tolerance) || IsNear(shape, glyph.body, tolerance)) {
            return {IsPunctuation(glyph.character) ? Origin::Fragment : Origin::Glyph,
                    static_cast<char16_t>(BodyOf(glyph.character))};
        }
        isPiece = isPiece || glyph.box.Inflated(tolerance, tolerance).Contains(shape);
    }
    // From here on no single glyph matched, so the character stays 0. What a piece means depends
    // on the script: for parts of squares it is a proper shape, in joined words it is doubtful,
    // and among letters it is a broken one.
    if (shapes == Shapes::PartsOfSquares) return {Origin::Glyph};
    if (shapes == Shapes::JoinedWords) return {isPiece ? Origin::Uncertain : Origin::Glyph};
    return {isPiece ? Origin::Fragment : Origin::Uncertain};
}

MeasuredPage Measure(CGMBitmap& mono, const std::function<Label(const CGMExtents&)>& labelOf) {
    CGMExtractShapeExtents extraction(&mono, {.sizeDivisor = 84});
    extraction.Process();

    // Counts all extracted shapes, including those skipped below, so the samples' weights are
    // shares of the whole page.
    MeasuredPage measured{{.shapeCount = static_cast<int>(extraction.GetShapes().size())}};
    GlyphCutter cutter;
    for (const CGMShapeExtents& shape : extraction.GetShapes()) {
        const double sizePt = PixelsToPoints(std::max(shape.extents.Width(), shape.extents.Height()), mono.GetYDpi());
        // Tests the longer side, since a low, wide shape may be tall enough once it is turned.
        if (sizePt <= kLowestGlyphPt || sizePt > kPointsPerInch) continue;
        const Label label = labelOf(shape.extents);
        cutter.MakeShapeBitmap(shape, mono);
        for (uint8_t turns = 0; turns < 4; ++turns) {
            const CGMGlyphShape glyph = cutter.Measure(90 * turns);
            // Append uses the hole count as an index into the groups, so larger counts must be
            // dropped here. The height is tested again for each turn.
            if (glyph.holeCount <= glyphs::kMaxHoles && glyph.HeightPt() > kLowestGlyphPt)
                measured.samples.push_back({glyph, 0, label.character, turns, label.origin});
        }
    }
    return measured;
}

Setting RandomSetting(const Corpus& corpus, const PageKind& kind, Random& random) {
    const double fewestPixels = kind.shapes == Shapes::PartsOfSquares ? 20 : 16;
    Setting setting{.font = random.Pick(corpus.FontsFor(kind)), .lineEms = 24};
    double emPx = 0;
    // Size and resolution are redrawn together until the em is usable: 7.5 pt at 100 dpi is about
    // 10 pixels and is rejected, at 200 dpi it is about 21 and passes.
    while (emPx < fewestPixels || emPx > 110) {
        setting.sizePt = random.Chance(0.88) ? random.Scale(7.5, 14.5) : random.Scale(14, 32);
        setting.dpi = random.Pick(kResolutions);
        emPx = PointsToPixels(setting.sizePt, setting.dpi);
    }
    setting.tiltDegrees = random.Bell() * (random.Chance(0.85) ? 0.7 : 3);
    // Stretching and slanting a font stands in for the many fonts that are missing.
    setting.stretch = random.Chance(0.9) ? 1 + 0.04 * random.Bell() : random.Between(0.78, 1.15);
    setting.slant = random.Chance(0.75) ? 0 : random.Between(-0.07, 0.07);
    setting.inkGainEms = random.Chance(0.5) ? 0 : random.Between(-0.008, 0.032);
    return setting;
}

Scanner RandomScanner(const PageKind& kind, double emPx, Random& random) {
    // So faint that most letters fall apart.
    if (random.Chance(kind.shapes == Shapes::Letters ? 0.15 : 0.05)) {
        // Braced initializers are evaluated from left to right, so the draws come in a fixed
        // order. Reordering them would change the pages that a seed gives.
        return {.grain = random.Between(0.1, 0.35),
                .blurPx = random.Between(0.018, 0.032) * emPx,
                .noise = random.Between(0, 0.04),
                .threshold = random.Between(0.55, 0.75)};
    }
    if (random.Chance(0.15)) return {.threshold = random.Between(0.35, 0.55)};
    // The most blur grows with the size of the print: an em of 55 pixels allows up to 1.4 pixels.
    return {.grain = random.Between(0, 0.3),
            .blurPx = random.Between(0.3, 0.4 + emPx / 55),
            .noise = random.Between(0, 0.06),
            .threshold = random.Between(0.27, 0.55)};
}

MeasuredPage MeasureText(const Corpus& corpus, const PageKind& kind, Random& random) {
    const Setting setting = RandomSetting(corpus, kind, random);
    const double emPx = PointsToPixels(setting.sizePt, setting.dpi);
    SetPage page = SetWords(corpus.Compose(kind, kCharactersPerPage, random), setting);
    // Scanning consumes the sheet only; the glyph boxes in page are still needed for the labels.
    const BitmapPtr mono = RandomScanner(kind, emPx, random).Scan(std::move(page.sheet), random);

    // The allowance for blur and ink gain grows with the print: an em of 44 pixels gives 3 pixels
    // on each edge.
    const int tolerance = 1 + static_cast<int>(emPx / 22);
    MeasuredPage measured =
        Measure(*mono, [&](const CGMExtents& shape) { return LabelOf(shape, page.glyphs, kind.shapes, tolerance); });
    // A pointer is kept, so the kind must outlive the sample set.
    measured.page.kind = &kind;
    return measured;
}

// Early books, scanned in grey on paper that is dark enough, or grainy enough, for the page's threshold to leave specks
// and broken strokes. The shapes are measured on the black and white page that the angle steps see.
MeasuredPage MeasureOldPrint(const Corpus& corpus, Random& random) {
    Setting setting{.font = random.Pick(corpus.FontsFor(kOldPrint)), .lineEms = 24, .historic = true};
    setting.sizePt = random.Scale(9, 20);
    setting.dpi = random.Pick(kOldResolutions);
    setting.tiltDegrees = random.Bell() * 0.8;
    setting.inkGainEms = random.Between(-0.005, 0.03);
    const double emPx = PointsToPixels(setting.sizePt, setting.dpi);
    SetPage page = SetWords(corpus.Compose(kOldPrint, kCharactersPerPage, random), setting);
    const AgedPaper paper = AgedPaper::OfOldPrint(random, 0.3);
    const BitmapPtr scan = paper.Scan(std::move(page.sheet), random);
    const BitmapPtr mono = AnglesMono(*scan);
    if (!mono) throw std::bad_alloc();

    const int tolerance = 1 + static_cast<int>(emPx / 22);
    MeasuredPage measured = Measure(
        *mono, [&](const CGMExtents& shape) { return LabelOf(shape, page.glyphs, Shapes::Letters, tolerance); });
    measured.page.kind = &kOldPrint;
    return measured;
}

MeasuredPage MeasureClutter(Clutter kind, Random& random) {
    // The cap turns a draw of 400 into 300, which makes 300 the likeliest value.
    const BitmapPtr mono = ScanClutter(kind, 2, std::min(random.Pick(kResolutions), 300u), random);
    return Measure(*mono, [](const CGMExtents&) { return Label{Origin::Clutter}; });
}

void Append(std::vector<MeasuredPage> pages, double importance, SampleSet& set) {
    constexpr int kFewestShapes = 60;  // so that no shape of an almost empty page outweighs the rest
    for (MeasuredPage& measured : pages) {
        SamplePage& page = measured.page;
        // A page with 12 shapes is priced as if it had 60, so each of them weighs a fifth of what
        // it otherwise would.
        page.shapeCount = std::max(page.shapeCount, kFewestShapes);
        page.shapeWeight = importance / static_cast<double>(pages.size()) / page.shapeCount;
        for (Sample& sample : measured.samples) {
            // The page is pushed only after its samples, so the current size is its index. The
            // 16-bit field limits a set to 65536 pages.
            sample.page = static_cast<uint16_t>(set.pages.size());
            set.groups[sample.glyph.holeCount].push_back(sample);
        }
        set.pages.push_back(page);
    }
}

}  // namespace

SampleSet CollectSamples(const Corpus& corpus) {
    SampleSet set;
    const auto collect = [&](int pages, double importance, auto measure) {
        const auto measureOne = [&](size_t index) {
            // Seeded with the page's index in the whole set, so the samples don't depend on which
            // thread makes a page. Changing the page count of one kind reseeds all the kinds after
            // it.
            Random random{static_cast<uint64_t>(Use::Derive), set.pages.size() + index};
            return measure(random);
        };
        // All pages are finished before Append is entered, so set.pages doesn't change while the
        // threads read its size.
        Append(MakeInParallel(pages, measureOne), importance, set);
    };
    for (const PageKind& kind : kPageKinds) {
        collect(Round(kind.importance * kPagesPerImportance), kind.importance,
                [&](Random& random) { return MeasureText(corpus, kind, random); });
    }
    // Without this test, Pick would draw from an empty list of fonts.
    if (!corpus.FontsFor(kOldPrint).empty()) {
        collect(Round(kOldPrintImportance * kPagesPerImportance), kOldPrintImportance,
                [&](Random& random) { return MeasureOldPrint(corpus, random); });
    }
    for (const ClutterShare& share : kClutterShares)
        collect(share.pages, share.importance, [&](Random& random) { return MeasureClutter(share.kind, random); });

    // Stable, so samples of equal aspect stay in page order and every run gives the same indices.
    for (std::vector<Sample>& group : set.groups)
        std::ranges::stable_sort(group, {}, [](const Sample& sample) { return sample.glyph.Aspect(); });
    return set;
}

}  // namespace rules
