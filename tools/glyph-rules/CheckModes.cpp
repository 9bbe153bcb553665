/*
 * Runs the harder checks of the table: script bits on clean, worn and grey pages, scripts found
 * through a threshold search, pages with few voters, and degraded pages under several rules for a
 * split vote. A check walks its kinds, skips or leaves blank those without fonts, makes pages in
 * parallel from seeded streams and adds up what the detectors say. The second seed starts at 1000,
 * 2000, 3000 or 4000 depending on the check, which keeps their streams apart. Where a page is
 * examined in four turns, it is flipped in place between them, together with its grey scan.
 */
#include "CheckModes.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <utility>

#include "Check.h"
#include "Parallel.h"
#include "Typesetter.h"
#include "glyphs/CGMDarkForestAutoRotate.h"
#include "glyphs/CGMDarkForestText.h"
#include "glyphs/OrientationVote.h"
#include "glyphs/ScriptCensus.h"
#include "page/WorkingMono.h"
#include "shapes/CGMAutoRotate.h"

namespace rules {
namespace {

// Returns a reference into kPageKinds and not a copy, because KindIndex works from the address. An
// unknown name throws, so a misspelt entry in the lists below doesn't pass as a kind without
// fonts.
const PageKind& KindNamed(std::string_view name) {
    const auto kind = std::ranges::find(kPageKinds, name, &PageKind::name);
    if (kind == kPageKinds.end()) throw std::runtime_error("no page kind " + std::string(name));
    return *kind;
}

// Valid only for an element of kPageKinds itself; for a copy the difference of the pointers would
// mean nothing.
size_t KindIndex(const PageKind& kind) { return static_cast<size_t>(&kind - kPageKinds.data()); }

// How a page reaches the library.
enum class Mode { Clean, Worn, Grey };
constexpr std::array kModes{Mode::Clean, Mode::Worn, Mode::Grey};
constexpr std::array<unsigned, 2> kModeResolutions{200, 300};
// Three modes at two resolutions make six cells, so 48 pages per kind.
constexpr size_t kPagesPerMode = 8;

struct GreyScan {
    BitmapPtr gray;
    BitmapPtr mono;  // as the angle steps make it; null when a step failed
};

// Light paper, scanned in grey and thresholded as the angle steps do.
GreyScan ScanGrey(Sheet sheet, Random& random) {
    // Read before the sheet is moved into Scan below, since the blur depends on it.
    const unsigned dpi = sheet.Dpi();
    const AgedPaper paper{.tone = random.Between(0, 0.15),
                          .blotches = random.Between(0, 0.02),
                          .inkTone = random.Between(0.75, 0.95),
                          .inkGrain = random.Between(0.05, 0.2),
                          .grain = random.Between(0.01, 0.04),
                          .blurPx = random.Between(0.5, 1.0) * dpi / 300 + 0.1};
    BitmapPtr gray = paper.Scan(std::move(sheet), random);
    BitmapPtr mono = AnglesMono(*gray);
    return {std::move(gray), std::move(mono)};
}

// Takes the setting by value because Wear changes it for this page alone. The result is null when
// the mono of a grey page could not be made.
BitmapPtr ScanInMode(const Corpus& corpus, const PageKind& kind, Mode mode, Setting setting, Random& random) {
    const size_t characters = kind.shapes == Shapes::PartsOfSquares ? 600 : 1000;
    Scanner scanner;
    // Must stand before SetWords: the tilt and ink gain go into the setting of the words, while
    // the scanner's flaws come in at the end. In the other modes the plain scanner remains, and
    // Grey doesn't use it.
    if (mode == Mode::Worn) scanner = Wear(setting, random);
    Sheet sheet = SetWords(corpus.Compose(kind, characters, random), setting).sheet;
    return mode == Mode::Grey ? ScanGrey(std::move(sheet), random).mono : scanner.Scan(std::move(sheet), random);
}

// The characters that only one kind of Chinese writes, which alone tell the kinds apart.
constexpr std::u16string_view kKindOnlyCharacters = u"\u4E0E\u4E2A\u4E8E\u8207\u52D5\u696D";  // 与个于 與動業

struct PageScripts {
    uint32_t bits = 0;
    int32_t ideographs = 0;  // read upright, of any kind
    // Runs parallel to kKindOnlyCharacters: entry i counts readings of the character at i.
    std::array<int32_t, kKindOnlyCharacters.size()> kindOnly{};
};

// Reads the page as it stands, so it must be upright.
PageScripts ScriptsOf(CGMBitmap& mono) {
    CGMDarkForestText text(&mono);
    text.Process();
    PageScripts page{.bits = text.GetScriptBits()};
    constexpr uint32_t kChinese = kScriptSimplifiedChinese | kScriptTraditionalChinese;
    for (const CGMGlyphEntry& glyph : text.GetUprightGlyphs()) {
        // Characters that belong to neither kind of Chinese are passed over, which keeps them out
        // of the total that the rates are based on.
        if ((glyphs::ScriptsOf(glyph.character) & kChinese) == 0) continue;
        ++page.ideographs;
        if (const size_t at = kKindOnlyCharacters.find(glyph.character); at != kKindOnlyCharacters.npos)
            ++page.kindOnly[at];
    }
    return page;
}

// How often each kind-only character is read on the pages of each kind of Chinese: read on its own kind's pages it
// is evidence, on the other kind's a misreading.
void ReportKindOnlyCharacters(std::string_view name, const std::vector<PageScripts>& pages) {
    int64_t ideographs = 0;
    std::array<int64_t, kKindOnlyCharacters.size()> counts{};
    int64_t withNone = 0;
    for (const PageScripts& page : pages) {
        ideographs += page.ideographs;
        for (size_t i = 0; i < counts.size(); ++i) counts[i] += page.kindOnly[i];
        // Counts the pages on which none of the six characters was read, and which therefore offer
        // nothing to tell the kinds apart by.
        withNone += std::ranges::all_of(page.kindOnly, [](int32_t count) { return count == 0; });
    }
    std::printf("| %-14s | %5zu | %10lld |", std::string(name).c_str(), pages.size(),
                static_cast<long long>(ideographs));
    // A rate per thousand ideographs: 12 readings among 4000 print as 3.0.
    for (const int64_t count : counts) std::printf(" %5.1f |", 1000 * Ratio(count, static_cast<double>(ideographs)));
    std::printf(" %9lld |\n", static_cast<long long>(withNone));
}

// One page can count in both: its own bit and a foreign one may be set together.
struct ModeTally {
    int own = 0;
    int foreign = 0;
};

// Latin, Cyrillic and the scripts with a bit of their own.
constexpr std::array kScriptKinds{"latin-serif", "latin-sans", "latin-mono", "cyrillic",   "greek",      "hebrew",
                                  "arabic",      "japanese",   "korean",     "simplified", "traditional"};

}  // namespace

bool CheckScriptModes(const Corpus& corpus) {
    std::puts(
        "\n| Scripts, own / foreign bit, of 8 | clean 200 | 300 | worn 200 | 300 | grey 200 | 300 | foreign, % |");
    std::puts("|----------------|------:|------:|------:|------:|------:|------:|------:|");
    bool passed = true;
    std::vector<std::pair<std::string_view, std::vector<PageScripts>>> chinese;
    for (const std::string_view name : kScriptKinds) {
        const PageKind& kind = KindNamed(name);
        const std::vector<FontFile> fonts = corpus.FontsFor(kind);
        if (fonts.empty()) continue;
        constexpr size_t kCells = kModes.size() * kModeResolutions.size();
        const std::vector<PageScripts> pages = MakeInParallel(kCells * kPagesPerMode, [&](size_t index) {
            // Page 29 lies in cell 29 / 8 = 3, which is mode 3 / 2 = 1, worn, at resolution 3 % 2
            // = 1, 300 dpi. The headings of the table follow this order of cells.
            const size_t cell = index / kPagesPerMode;
            Random random{static_cast<uint64_t>(Use::Check), 1000 + KindIndex(kind), index};
            const Setting setting{.font = fonts[index % fonts.size()],
                                  .sizePt = random.Between(9, 14),
                                  .dpi = kModeResolutions[cell % kModeResolutions.size()]};
            const BitmapPtr mono = ScanInMode(corpus, kind, kModes[cell / kModeResolutions.size()], setting, random);
            // A page without a mono yields no bits, so for a kind with a script it counts as one
            // where the own bit was not found.
            return mono ? ScriptsOf(*mono) : PageScripts{};
        });
        // Kept for the second table, which can be printed only after the rows of this one are
        // finished.
        if (kind.script & (kScriptSimplifiedChinese | kScriptTraditionalChinese)) chinese.emplace_back(name, pages);
        std::array<ModeTally, kCells> tallies{};
        for (size_t i = 0; i < pages.size(); ++i) {
            tallies[i / kPagesPerMode].own += (pages[i].bits & kind.script) != 0;
            // Any bit outside the kind's own is foreign. For a kind without a script the mask lets
            // all bits through, so whatever is found counts; simplified Chinese on a traditional
            // page counts too.
            tallies[i / kPagesPerMode].foreign += (pages[i].bits & ~kind.script) != 0;
        }
        int foreign = 0;
        bool kindPassed = true;
        std::printf("| %-14s |", std::string(name).c_str());
        for (const ModeTally& tally : tallies) {
            foreign += tally.foreign;
            if (kind.script) {
                std::printf(" %2d / %d |", tally.own, tally.foreign);
                // Holds for each cell by itself, so at most one page of eight may lack its bit.
                // Good cells can't make up for a poor one.
                kindPassed &= tally.own >= 7;
            } else {
                std::printf("  - / %d |", tally.foreign);
            }
        }
        const double foreignPercent = Percent(foreign, static_cast<double>(pages.size()));
        // Foreign bits are judged over all 48 pages of the kind: 4 are 8.3 percent and pass, 5 are
        // 10.4 and miss.
        kindPassed &= foreignPercent <= 10;
        std::printf(" %5.1f |%s\n", foreignPercent, kindPassed ? "" : " MISSED");
        passed &= kindPassed;
    }
    // The columns name the characters in the order of kKindOnlyCharacters; a change there needs
    // one here.
    std::puts("\n| Read, per 1000 ideographs | Pages | Ideographs | 与 | 个 | 于 | 與 | 動 | 業 | With none |");
    std::puts("|----------------|------:|-----------:|------:|------:|------:|------:|------:|------:|----------:|");
    for (const auto& [name, pages] : chinese) ReportKindOnlyCharacters(name, pages);
    return passed;
}

namespace {

// The thresholds that the OCR road may try on a page that reads poorly. One detector reads the page at each of them and
// then once more at the one that read best, as the road's detector does, and keeps what its runs found.
constexpr std::array<uint8_t, 5> kSearchThresholds{175, 125, 225, 200, 150};

// Gives 0, no script, when the page can't be turned into a working grey. Otherwise the answer
// comes from one detector that has gone through all the runs, not from the best run alone.
uint32_t SearchedScripts(CGMBitmap& scan) {
    page::ContrastedGray gray = page::CreateWorkingGray(scan);
    if (!gray.raster) return 0;
    CGMDarkForestText text;
    const auto read = [&](uint8_t threshold) {
        BitmapPtr mono = std::move(page::Binarize(*gray.raster, {.threshold = threshold}).raster);
        // A threshold that gives no mono counts as having read nothing, and the search goes on.
        if (!mono) return 0.0;
        text.SetInput(mono.get());
        text.Process();
        return text.GetRecognizedPercent();
    };
    uint8_t best = kSearchThresholds.front();
    // Starts below zero so that the first threshold is accepted even if it reads 0 percent.
    double bestPercent = -1;
    for (const uint8_t threshold : kSearchThresholds) {
        // Strictly greater, so among equals the earlier one in the list wins; the order of
        // kSearchThresholds matters.
        if (const double percent = read(threshold); percent > bestPercent) {
            best = threshold;
            bestPercent = percent;
        }
    }
    // The percentage is not needed any more. The run is made for what it adds to the detector's
    // script bits.
    read(best);
    return text.GetScriptBits();
}

constexpr size_t kSearchedPages = 16;

}  // namespace

bool CheckSearchedScripts(const Corpus& corpus) {
    std::puts("\n| Scripts through the threshold search, grey | Pages | Own bit | Foreign bit |");
    std::puts("|----------------|------:|--------:|------------:|");
    bool passed = true;
    // Prints one row and lowers passed when the kind misses. A script of 0 makes any bit foreign
    // and drops the demand for an own one.
    const auto report = [&](std::string_view name, uint32_t script, const std::vector<uint32_t>& scripts) {
        const auto own = std::ranges::count_if(scripts, [&](uint32_t bits) { return (bits & script) != 0; });
        const auto foreign = std::ranges::count_if(scripts, [&](uint32_t bits) { return (bits & ~script) != 0; });
        // Whole numbers avoid rounding at the limits. Of 16 pages, one foreign is allowed, as 10
        // <= 16 but 20 is not, and 14 must show their own bit, as 8 * 14 = 112 = 7 * 16.
        const bool kindPassed =
            10 * foreign <= std::ssize(scripts) && (script == 0 || 8 * own >= 7 * std::ssize(scripts));
        passed &= kindPassed;
        std::printf("| %-14s | %5zu | %7td | %11td |%s\n", std::string(name).c_str(), scripts.size(), own, foreign,
                    kindPassed ? "" : " MISSED");
    };
    for (const std::string_view name : kScriptKinds) {
        const PageKind& kind = KindNamed(name);
        const std::vector<FontFile> fonts = corpus.FontsFor(kind);
        if (fonts.empty()) continue;
        report(name, kind.script, MakeInParallel(kSearchedPages, [&](size_t index) {
                   Random random{static_cast<uint64_t>(Use::Check), 4000 + KindIndex(kind), index};
                   // Goes through all fonts at 200 dpi first and then through all at 300, as far
                   // as 16 pages reach.
                   const Setting setting{.font = fonts[index % fonts.size()],
                                         .sizePt = random.Between(9, 14),
                                         .dpi = kModeResolutions[index / fonts.size() % kModeResolutions.size()]};
                   const size_t characters = kind.shapes == Shapes::PartsOfSquares ? 600 : 1000;
                   const GreyScan scan =
                       ScanGrey(SetWords(corpus.Compose(kind, characters, random), setting).sheet, random);
                   return SearchedScripts(*scan.gray);
               }));
    }
    const std::vector<FontFile> old = corpus.FontsFor(kOldPrint);
    if (!old.empty()) {
        report("old-print", 0, MakeInParallel(kSearchedPages, [&](size_t index) {
                   // The same pages as the first 16 of the old-print check, given the same fonts.
                   // No script is expected of them.
                   return SearchedScripts(*ScanOldPrint(corpus, old, index));
               }));
    }
    return passed;
}

namespace {

// The two resolutions alternate from page to page; a kind meant for a single one gives it twice.
// The entries below are filled by position, so the order of the members counts.
struct FewVoterKind {
    std::string_view name;
    std::string_view kind;
    size_t characters;
    double leastPt, mostPt;
    std::array<unsigned, 2> dpi;
    double lineEms;
};

// clang-format off
constexpr std::array kFewVoterKinds{
    FewVoterKind{"receipt",    "latin-mono",  260,  8, 10, {200, 200}, 16},
    FewVoterKind{"sparse",     "latin-serif", 150,  9, 12, {200, 300}, 30},
    FewVoterKind{"large type", "latin-serif", 200, 26, 40, {200, 300}, 14},
    FewVoterKind{"large sans", "latin-sans",  200, 26, 40, {200, 300}, 14},
    FewVoterKind{"hebrew low", "hebrew",      800,  9, 13, {100, 150}, 30},
    FewVoterKind{"korean low", "korean",      500,  9, 13, {100, 150}, 30},
};
// clang-format on
constexpr size_t kFewVoterPages = 12;

// Stays at its defaults when the page has no mono: nothing turned right, nothing turned upright,
// no voters.
struct FewVoterResult {
    int right = 0;  // of the three turned copies
    bool turnedUpright = false;
    int voters = 0;  // upright
};

}  // namespace

bool CheckFewVoters(const Corpus& corpus) {
    std::puts("\n| Few voters     | Pages | Turned right, of 3 each | Upright turned | Voters, median |");
    std::puts("|----------------|------:|------------------------:|---------------:|---------------:|");
    bool passed = true;
    for (const FewVoterKind& few : kFewVoterKinds) {
        const PageKind& kind = KindNamed(few.kind);
        const std::vector<FontFile> fonts = corpus.FontsFor(kind);
        if (fonts.empty()) continue;
        std::vector<FewVoterResult> pages = MakeInParallel(kFewVoterPages, [&](size_t index) {
            // The seed comes from the position of the entry in kFewVoterKinds, so the loop above
            // must go by reference and not over copies.
            Random random{static_cast<uint64_t>(Use::Check), 2000 + static_cast<size_t>(&few - kFewVoterKinds.data()),
                          index};
            const Setting setting{.font = fonts[index % fonts.size()],
                                  .sizePt = random.Between(few.leastPt, few.mostPt),
                                  .dpi = few.dpi[index % 2],
                                  .lineEms = few.lineEms};
            Sheet sheet = SetWords(corpus.Compose(kind, few.characters, random), setting).sheet;
            const GreyScan scan = ScanGrey(std::move(sheet), random);
            const BitmapPtr& mono = scan.mono;
            FewVoterResult result;
            if (!mono) return result;
            for (const double angle : {0, 90, 180, -90}) {
                // The scan goes along with the mono here, so the angle steps have the grey page to
                // work with as well.
                const Turn turn = TurnOf(*mono, scan.gray.get());
                if (angle == 0) {
                    result.turnedUpright = turn.angle != 0;
                    CGMDarkForestAutoRotate vote(mono.get());
                    vote.Process();
                    result.voters = vote.GetVotes().Total();
                } else {
                    result.right += turn.angle == angle;
                }
                // Mono and scan must be flipped together, or the next turn would compare two
                // different positions. After the first flip an angle of 90 is right, then 180,
                // then -90.
                mono->FlipInPlace(90);
                scan.gray->FlipInPlace(90);
            }
            return result;
        });
        int right = 0;
        for (const FewVoterResult& page : pages) right += page.right;
        const auto turned = std::ranges::count_if(pages, &FewVoterResult::turnedUpright);
        std::ranges::sort(pages, {}, &FewVoterResult::voters);
        // Only an upright page that gets turned fails the row. How many of the 36 turned copies
        // come out right is printed without a limit.
        passed &= turned == 0;
        std::printf("| %-14s | %5zu | %23d | %14td | %14d |%s\n", std::string(few.name).c_str(), pages.size(), right,
                    turned, pages[pages.size() / 2].voters, turned == 0 ? "" : " MISSED");
    }
    return passed;
}

namespace {

constexpr std::array kDegradedKinds{"latin-serif", "latin-sans", "latin-mono", "cyrillic",   "greek",      "hebrew",
                                    "arabic",      "japanese",   "korean",     "simplified", "traditional"};
constexpr std::array<unsigned, 4> kDegradedResolutions{100, 120, 150, 200};
// 132 = 11 kinds * 12. The resolution repeats after 12 sets and the kind after 11, so over all
// sets each kind meets each resolution three times.
constexpr size_t kDegradedSets = 132;

// What is made of a split vote: left as it is, turned as the alignment of the shapes says whenever the votes for that
// turn are the most, the same with a least share of voters, and what the library does.
enum class Guard { Off, Plurality, Share, Library };
// In the order of Guard, as are the arrays of results that are indexed by it.
constexpr std::array kGuardNames{"guard off", "plurality alone", "5 % share", "library"};

// Entry i of both arrays belongs to guard i. A set without fonts or without a mono keeps its zeros
// and still counts in the printed total.
struct DegradedResult {
    std::array<int, 4> right{};  // of the three turned copies, by guard
    std::array<bool, 4> turnedUpright{};
};

// The way of a page's angle steps, taken apart.
std::array<double, 4> AnglesByGuard(const CGMBitmap& gray, const CGMBitmap& mono) {
    const Turn library = TurnOf(mono, &gray);
    CGMDarkForestAutoRotate vote(const_cast<CGMBitmap*>(&mono));
    vote.Process();
    const glyphs::VoteCount& votes = vote.GetVotes();
    if (vote.GetResult()) {
        // The vote has given a result, so there is nothing to guard and the first three agree.
        // Without confidence it leaves the page as it is.
        const double angle = vote.GetConfidence() > 0 ? vote.GetAngle() : 0.0;
        return {angle, angle, angle, library.angle};
    }
    CGMAutoRotate alignment(const_cast<CGMBitmap*>(&mono));
    alignment.Process();
    const double angle = alignment.GetAngle();
    // The votes for the very turn that the alignment proposes.
    const int32_t own = angle == 90.0    ? votes.turned90
                        : angle == 180.0 ? votes.upsideDown
                        : angle == -90.0 ? votes.turned270
                                         : votes.upright;
    const int32_t most = std::max({votes.upright, votes.turned90, votes.upsideDown, votes.turned270});
    // Leaving the page alone needs no support. A turn needs at least one vote, as with no votes at
    // all 0 >= 0 would pass, and a tie for the most is enough.
    const bool plurality = angle == 0.0 || (own > 0 && own >= most);
    // Multiplied out in 64 bits, which avoids both rounding and overflow: with 400 shapes
    // examined, 20 voters are just enough.
    const bool share = plurality && 100 * int64_t{votes.Total()} >= 5 * int64_t{votes.examined};
    // A guard that refuses gives 0, the page as it is. The places follow the order of Guard.
    return {angle, plurality ? angle : 0.0, share ? angle : 0.0, library.angle};
}

}  // namespace

bool CheckDegraded(const Corpus& corpus) {
    std::printf("\n| Degraded, %zu sets of 4 | Turned right, of %zu | Upright turned |\n", kDegradedSets,
                3 * kDegradedSets);
    std::puts("|------------------------|--------------------:|---------------:|");
    const std::vector<DegradedResult> sets = MakeInParallel(kDegradedSets, [&](size_t index) {
        Random random{static_cast<uint64_t>(Use::Check), 3000, index};
        // Set 25 takes kind 25 % 11 = 3, font 25 / 11 = 2 if there are that many, and resolution
        // 25 / 3 % 4 = 0, which is 100 dpi.
        const PageKind& kind = KindNamed(kDegradedKinds[index % kDegradedKinds.size()]);
        const std::vector<FontFile> fonts = corpus.FontsFor(kind);
        DegradedResult result;
        if (fonts.empty()) return result;
        const Setting setting{.font = fonts[index / kDegradedKinds.size() % fonts.size()],
                              .sizePt = random.Between(9, 14),
                              .dpi = kDegradedResolutions[index / 3 % kDegradedResolutions.size()]};
        const size_t characters = kind.shapes == Shapes::PartsOfSquares ? 600 : 1000;
        Sheet sheet = SetWords(corpus.Compose(kind, characters, random), setting).sheet;
        // About half the sets are on white paper and the rest on an even grey of 40 / 255. The
        // draws happen in the order of the members, so moving one changes the pages.
        const AgedPaper paper{.tone = random.Chance(0.5) ? 0.0 : 40.0 / 255,
                              .blotches = 0,
                              .inkTone = random.Between(0.8, 0.95),
                              .inkGrain = random.Between(0, 0.3),
                              .grain = random.Between(0, 0.05),
                              .blurPx = random.Between(0.3, 1.2) * setting.dpi / 150};
        const BitmapPtr gray = paper.Scan(std::move(sheet), random);
        const BitmapPtr mono = AnglesMono(*gray);
        if (!mono) return result;
        for (const double angle : {0, 90, 180, -90}) {
            const std::array<double, 4> angles = AnglesByGuard(*gray, *mono);
            for (size_t guard = 0; guard < angles.size(); ++guard) {
                if (angle == 0)
                    result.turnedUpright[guard] = angles[guard] != 0;
                else
                    result.right[guard] += angles[guard] == angle;
            }
            // Both are turned, because AnglesByGuard hands the grey scan to the library and the
            // mono to the vote and the alignment.
            mono->FlipInPlace(90);
            gray->FlipInPlace(90);
        }
        return result;
    });
    std::array<int, 4> right{};
    std::array<int, 4> turned{};
    for (const DegradedResult& set : sets) {
        for (size_t guard = 0; guard < right.size(); ++guard) {
            right[guard] += set.right[guard];
            turned[guard] += set.turnedUpright[guard];
        }
    }
    const auto library = static_cast<size_t>(Guard::Library);
    const auto plurality = static_cast<size_t>(Guard::Plurality);
    // The library must leave all upright pages alone and turn at least as many copies right as the
    // plurality rule by itself. The rows for the guard off and the share are there for comparison,
    // so a miss is marked on the library's row.
    const bool passed = turned[library] == 0 && right[library] >= right[plurality];
    for (size_t guard = 0; guard < right.size(); ++guard)
        std::printf("| %-22s | %19d | %14d |%s\n", kGuardNames[guard], right[guard], turned[guard],
                    guard == library && !passed ? " MISSED" : "");
    return passed;
}

}  // namespace rules
