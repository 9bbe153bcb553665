#include "Check.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "Clutter.h"
#include "Parallel.h"
#include "Typesetter.h"
#include "glyphs/CGMDarkForestAutoRotate.h"
#include "glyphs/CGMDarkForestText.h"

namespace rules {
namespace {

constexpr size_t kPagesPerKind = 120;
constexpr size_t kPagesPerClutter = 24;
constexpr std::array kPictures{Clutter::Halftone, Clutter::Photograph, Clutter::Dither, Clutter::Noise};

struct PageResult {
    bool votedRight = true;  // in all four turns
    bool turnedUpright = false;
    uint32_t scripts = 0;
    double recognizedPercent = 0;
};

BitmapPtr ScanText(const Corpus& corpus, const PageKind& kind, size_t characters, const Setting& setting,
                   const Scanner& scanner, Random& random) {
    return scanner.Scan(SetWords(corpus.Compose(kind, characters, random), setting).sheet, random);
}

// Tilts and thickens the print, and returns a scanner with flaws.
Scanner Wear(Setting& setting, Random& random) {
    setting.tiltDegrees = random.Between(-1.5, 1.5);
    setting.inkGainEms = random.Between(0, 0.015);
    return {.grain = random.Between(0.1, 0.25),
            .blurPx = random.Between(0.5, 1.0) * setting.dpi / 300 + 0.1,
            .noise = random.Between(0.02, 0.05),
            .threshold = random.Between(0.33, 0.53)};
}

PageResult Examine(CGMBitmap& page) {
    CGMDarkForestText text(&page);
    text.Process();
    PageResult result{.scripts = text.GetScriptBits(), .recognizedPercent = text.GetRecognizedPercent()};

    for (const double angle : {0, 90, 180, -90}) {
        CGMDarkForestAutoRotate vote(&page);
        vote.Process();
        result.votedRight = result.votedRight && vote.GetConfidence() > 0 && vote.GetAngle() == angle;
        if (angle == 0) result.turnedUpright = vote.GetAngle() != 0;
        page.FlipInPlace(90);
    }
    return result;
}

// About a third of a printed page each, in every font, at both resolutions, clean and worn.
std::vector<PageResult> ExamineKind(const Corpus& corpus, const PageKind& kind, std::span<const FontFile> fonts) {
    return MakeInParallel(kPagesPerKind, [&](size_t index) {
        Random random{static_cast<uint64_t>(Use::Check), static_cast<uint64_t>(&kind - kPageKinds.data()), index};
        Setting setting{.font = fonts[index / 4 % fonts.size()],
                        .sizePt = random.Between(9, 14),
                        .dpi = index % 2 == 0 ? 200u : 300u};
        const size_t characters = kind.shapes == Shapes::PartsOfSquares ? 600 : 1000;
        const Scanner scanner = index / 2 % 2 == 1 ? Wear(setting, random) : Scanner{};
        return Examine(*ScanText(corpus, kind, characters, setting, scanner, random));
    });
}

template <class Predicate>
double PercentOf(std::span<const PageResult> pages, Predicate predicate) {
    return Percent(static_cast<double>(std::ranges::count_if(pages, predicate)), static_cast<double>(pages.size()));
}

bool ReportKind(const PageKind& kind, std::vector<PageResult> pages) {
    std::ranges::sort(pages, {}, &PageResult::recognizedPercent);
    const double right = PercentOf(pages, &PageResult::votedRight);
    const double turned = PercentOf(pages, &PageResult::turnedUpright);
    const double exact = PercentOf(pages, [&](const PageResult& page) { return page.scripts == kind.script; });
    const double own =
        kind.script ? PercentOf(pages, [&](const PageResult& page) { return page.scripts & kind.script; }) : exact;
    const double least = pages.front().recognizedPercent;
    const double median = pages[pages.size() / 2].recognizedPercent;

    const bool isOrdinaryLatin = kind.name == "latin-serif" || kind.name == "latin-sans";
    const bool passed =
        right >= 98 && turned == 0 && own >= (kind.script ? 90 : 100) && (!isOrdinaryLatin || least >= 35);
    std::printf("| %-14s | %10.1f | %14.1f | %12.1f | %12.1f | %11.1f | %6.1f |%s\n", std::string(kind.name).c_str(),
                right, turned, own, exact, least, median, passed ? "" : " MISSED");
    return passed;
}

bool CheckClutter(Clutter kind) {
    std::vector<double> percents = MakeInParallel(kPagesPerClutter, [&](size_t index) {
        Random random{static_cast<uint64_t>(Use::Check), kPageKinds.size() + static_cast<size_t>(kind), index};
        const BitmapPtr page = ScanClutter(kind, 6, index % 2 == 0 ? 200 : 300, random);
        CGMDarkForestText text(page.get());
        text.Process();
        return text.GetRecognizedPercent();
    });
    std::ranges::sort(percents);
    const bool passed = percents.back() < 1;
    std::printf("| %-14s | %10.2f | %6.2f |%s\n", std::string(kClutterNames[static_cast<size_t>(kind)]).c_str(),
                percents.back(), percents[percents.size() / 2], passed ? "" : " MISSED");
    return passed;
}

void Save(const CGMBitmap& page, const std::filesystem::path& folder, std::string_view name) {
    const std::filesystem::path path = folder / (std::string(name) + ".png");
    if (!page.SaveTo(path.wstring().c_str())) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

bool CheckTable(const Corpus& corpus) {
    bool passed = true;
    std::puts("| Pages, in %    | Vote right | Upright turned | Script right | and no other | Read, least | median |");
    std::puts("|----------------|-----------:|---------------:|-------------:|-------------:|------------:|-------:|");
    for (const PageKind& kind : kPageKinds) {
        const std::vector<FontFile> fonts = corpus.FontsFor(kind);
        if (!fonts.empty()) passed &= ReportKind(kind, ExamineKind(corpus, kind, fonts));
    }
    std::puts("\n| Clutter, in %  | Read, most | median |");
    std::puts("|----------------|-----------:|-------:|");
    for (const Clutter kind : kPictures) passed &= CheckClutter(kind);
    return passed;
}

void WriteTestPages(const Corpus& corpus, const std::filesystem::path& folder) {
    constexpr Scanner kOrdinary{.grain = 0.15, .blurPx = 0.55, .noise = 0.03, .threshold = 0.42};
    constexpr Scanner kFaint{.grain = 0.25, .blurPx = 1.1, .threshold = 0.65};  // loses the thin strokes

    Random random{static_cast<uint64_t>(Use::Check)};
    for (const PageKind& kind : kPageKinds) {
        const std::vector<FontFile> fonts = corpus.FontsFor(kind);
        if (fonts.empty()) continue;
        const Setting setting{.font = fonts.front(), .sizePt = 13, .dpi = 200, .tiltDegrees = 0.8, .inkGainEms = 0.007};
        const size_t characters = kind.shapes == Shapes::JoinedWords ? 800 : 400;
        Save(*ScanText(corpus, kind, characters, setting, kOrdinary, random), folder, kind.name);
    }
    const PageKind& latin = kPageKinds.front();
    const Setting small{.font = corpus.FontsFor(latin).front(), .sizePt = 10};
    Save(*ScanText(corpus, latin, 200, small, kFaint, random), folder, "broken");
    for (const Clutter kind : kPictures)
        Save(*ScanClutter(kind, 2.5, 200, random), folder, kClutterNames[static_cast<size_t>(kind)]);
}

}  // namespace rules
