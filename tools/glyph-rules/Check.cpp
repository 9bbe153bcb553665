/*
 * Measures how well the library finds the angle and the scripts of generated pages and real
 * pictures, and prints the figures as tables with a verdict per row. A check makes its pages in
 * parallel from a seeded random stream, examines them in the four quarter turns or upright only,
 * and then reduces the results to percentages, medians and a pass. The random streams are seeded
 * from the page's index, so a page comes out the same whatever thread makes it. The order of the
 * draws is part of that: moving one changes the pages and with them the figures.
 */
#include "Check.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "CheckModes.h"
#include "Clutter.h"
#include "Parallel.h"
#include "Typesetter.h"
#include "glyphs/CGMDarkForestAutoRotate.h"
#include "glyphs/CGMDarkForestText.h"
#include "page/OrvandCGMAutoRotate.h"
#include "page/OrvandCGMImage.h"
#include "page/PageImport.h"
#include "pictrix/CxImage.h"

namespace rules {

// Works on copies, so the caller's bitmaps stay as they are and can be flipped and examined again.
// Without a scan the working copy also stands in as the page. A copy that fails ends in bad_alloc,
// not in a result that would look like an upright page.
Turn TurnOf(const CGMBitmap& mono, const CGMBitmap* scan) {
    BitmapPtr working = CopyBitmap(L"Working", mono);
    BitmapPtr page = scan ? CopyBitmap(L"Page", *scan) : nullptr;
    if (!working || (scan && !page)) throw std::bad_alloc();
    BitmapPtr noMask;
    OrvandCGMAutoRotate rotate(page ? page.get() : working.get(), working, noMask, true);
    rotate.Process();
    return {rotate.GetAngle(), rotate.GetConfidence(), rotate.WasVoteSplit()};
}

Scanner Wear(Setting& setting, Random& random) {
    setting.tiltDegrees = random.Between(-1.5, 1.5);
    setting.inkGainEms = random.Between(0, 0.015);
    return {.grain = random.Between(0.1, 0.25),
            .blurPx = random.Between(0.5, 1.0) * setting.dpi / 300 + 0.1,
            .noise = random.Between(0.02, 0.05),
            .threshold = random.Between(0.33, 0.53)};
}

namespace {

// Resolution and wear take four pages per font, so 120 pages go round 30 fonts once.
constexpr size_t kPagesPerKind = 120;
constexpr size_t kPagesPerClutter = 24;
// With up to 12 fonts, 48 pages show every font at all four resolutions.
constexpr size_t kOldPrintPages = 48;
// The kinds of clutter on which next to nothing may be read. They are also the ones written as
// test pages.
constexpr std::array kPictures{Clutter::Halftone, Clutter::Photograph, Clutter::Dither, Clutter::Noise};
constexpr std::array<unsigned, 4> kOldResolutions{75, 100, 120, 150};

// The flags for all four turns start as true and are and-ed turn by turn, while the upright ones
// are set in the first turn alone. The first group judges the vote by itself; the later one takes
// the final angle, even where the vote was split.
struct PageResult {
    bool votedRight = true;  // in all four turns
    bool turnedUpright = false;
    int splits = 0;           // turns in which the vote was split
    bool turnedRight = true;  // by the vote and the alignment of the shapes, in all four turns
    bool turnedUprightInTheEnd = false;
    uint32_t scripts = 0;
    double recognizedPercent = 0;
};

// The quarter turns, clockwise, that the library reports for a page, as the host reports them.
int ReportedTurn(CxImage& image) {
    OrvandCGMImage page;
    if (!page.Initialize(image, CXIMAGEPLUS_TYPE_COLORORBETTER, OCR_FLAG_CGM | OCR_FLAG_AUTOROTATE,
                         CXIMAGEPLUS_ORDER_IVT, 1, nullptr))
        throw std::bad_alloc();
    // Brings the angle into 0 to 359, since % keeps the sign: -90 gives (-90 + 360) % 360 = 270,
    // and 360 gives 0.
    return (static_cast<int>(page.GetWasAutoRotated()) % 360 + 360) % 360;
}

BitmapPtr ScanText(const Corpus& corpus, const PageKind& kind, size_t characters, const Setting& setting,
                   const Scanner& scanner, Random& random) {
    return scanner.Scan(SetWords(corpus.Compose(kind, characters, random), setting).sheet, random);
}

// Reads the text first, while the page is still upright, and then takes the angle in four turns.
// The page is flipped in place, but the fourth flip brings it back to where it was.
PageResult Examine(CGMBitmap& page) {
    CGMDarkForestText text(&page);
    text.Process();
    PageResult result{.scripts = text.GetScriptBits(), .recognizedPercent = text.GetRecognizedPercent()};

    for (const double angle : {0, 90, 180, -90}) {
        const Turn turn = TurnOf(page);
        // Confidence must be above zero as well, or an angle of 0 that no vote stands behind would
        // count as right on the upright page.
        const bool voteDecided = !turn.split && turn.confidence > 0;
        result.votedRight = result.votedRight && voteDecided && turn.angle == angle;
        result.splits += turn.split;
        result.turnedRight = result.turnedRight && turn.angle == angle;
        if (angle == 0) {
            result.turnedUpright = !turn.split && turn.angle != 0;
            result.turnedUprightInTheEnd = turn.angle != 0;
        }
        // After this flip the next pass expects an angle of 90, so the angle tells how far the
        // page has been turned, not the turn that would undo it.
        page.FlipInPlace(90);
    }
    return result;
}

// About a third of a printed page each, in every font, at both resolutions, clean and worn.
std::vector<PageResult> ExamineKind(const Corpus& corpus, const PageKind& kind, std::span<const FontFile> fonts) {
    return MakeInParallel(kPagesPerKind, [&](size_t index) {
        // The second seed is the position of the kind in kPageKinds, found from its address. The
        // caller must therefore pass an element of that array and not a copy.
        Random random{static_cast<uint64_t>(Use::Check), static_cast<uint64_t>(&kind - kPageKinds.data()), index};
        // The index spells out the variant: page 6 gets font 6 / 4 = 1 if there are two or more,
        // 200 dpi as it is even, and wear because 6 / 2 = 3 is odd. The fonts must not be empty.
        Setting setting{.font = fonts[index / 4 % fonts.size()],
                        .sizePt = random.Between(9, 14),
                        .dpi = index % 2 == 0 ? 200u : 300u};
        const size_t characters = kind.shapes == Shapes::PartsOfSquares ? 600 : 1000;
        // Wear has to come before ScanText, because the tilt and ink gain it puts into the setting
        // are used when the words are set.
        const Scanner scanner = index / 2 % 2 == 1 ? Wear(setting, random) : Scanner{};
        return Examine(*ScanText(corpus, kind, characters, setting, scanner, random));
    });
}

// The predicate may also be a pointer to a member, as count_if invokes it on the page.
template <class Predicate>
double PercentOf(std::span<const PageResult> pages, Predicate predicate) {
    return Percent(static_cast<double>(std::ranges::count_if(pages, predicate)), static_cast<double>(pages.size()));
}

// Takes the pages by value because it sorts them by the share recognized, which puts the least at
// the front and the median in the middle. There must be at least one page.
bool ReportKind(const PageKind& kind, std::vector<PageResult> pages) {
    std::ranges::sort(pages, {}, &PageResult::recognizedPercent);
    const double right = PercentOf(pages, &PageResult::votedRight);
    const double turned = PercentOf(pages, &PageResult::turnedUpright);
    int splits = 0;
    for (const PageResult& page : pages) splits += page.splits;
    // Splits are counted per turn, hence four times the number of pages as the whole.
    const double split = Percent(static_cast<double>(splits), 4.0 * static_cast<double>(pages.size()));
    const double turnedRight = PercentOf(pages, &PageResult::turnedRight);
    const double turnedInTheEnd = PercentOf(pages, &PageResult::turnedUprightInTheEnd);
    const double exact = PercentOf(pages, [&](const PageResult& page) { return page.scripts == kind.script; });
    // A kind without a script bit has nothing of its own to find, so its pages count as right when
    // no bit at all is set.
    const double own =
        kind.script ? PercentOf(pages, [&](const PageResult& page) { return page.scripts & kind.script; }) : exact;
    const double least = pages.front().recognizedPercent;
    const double median = pages[pages.size() / 2].recognizedPercent;

    const bool isOrdinaryLatin = kind.name == "latin-serif" || kind.name == "latin-sans";
    // Of 120 pages, 98 percent lets two go wrong: 118 are 98.3 percent, 117 only 97.5. An upright
    // page must not be turned even once. A kind without a script may show no bit on any page, the
    // others need their own on 90 percent. The split, all-turns and exact figures are printed but
    // decide nothing.
    const bool passed = right >= 98 && turned == 0 && turnedInTheEnd == 0 && own >= (kind.script ? 90 : 100) &&
                        (!isOrdinaryLatin || least >= 35);
    std::printf("| %-14s | %10.1f | %14.1f | %5.1f | %12.1f | %12.1f | %12.1f | %12.1f | %11.1f | %6.1f |%s\n",
                std::string(kind.name).c_str(), right, turned, split, turnedRight, turnedInTheEnd, own, exact, least,
                median, passed ? "" : " MISSED");
    return passed;
}

// The angle is taken in a single position here, so any angle but 0 counts as turned. By vote means
// that the vote was not split.
struct ClutterResult {
    double recognizedPercent = 0;
    bool split = false;
    bool turned = false;
    bool turnedByVote = false;
};

// Reading is measured on the kinds of pictures only; the angles on every kind.
bool CheckClutter(Clutter kind) {
    std::vector<ClutterResult> pages = MakeInParallel(kPagesPerClutter, [&](size_t index) {
        // Clutter seeds start behind the indexes of the page kinds, so the two never share a
        // random stream.
        Random random{static_cast<uint64_t>(Use::Check), kPageKinds.size() + static_cast<size_t>(kind), index};
        const BitmapPtr page = ScanClutter(kind, 6, index % 2 == 0 ? 200 : 300, random);
        CGMDarkForestText text(page.get());
        text.Process();
        const Turn turn = TurnOf(*page);
        return ClutterResult{text.GetRecognizedPercent(), turn.split, turn.angle != 0, !turn.split && turn.angle != 0};
    });
    std::ranges::sort(pages, {}, &ClutterResult::recognizedPercent);
    const bool isPicture = std::ranges::find(kPictures, kind) != kPictures.end();
    // Sorted in ascending order, the last page is the one with the most read. Turned and split
    // pages are shown without failing the row.
    const bool passed = !isPicture || pages.back().recognizedPercent < 1;
    std::printf("| %-14s | %10.2f | %6.2f | %5td | %6td | %7td |%s\n",
                std::string(kClutterNames[static_cast<size_t>(kind)]).c_str(), pages.back().recognizedPercent,
                pages[pages.size() / 2].recognizedPercent, std::ranges::count_if(pages, &ClutterResult::split),
                std::ranges::count_if(pages, &ClutterResult::turned),
                std::ranges::count_if(pages, &ClutterResult::turnedByVote), passed ? "" : " MISSED");
    return passed;
}

// Splits at white space, so a folder or word in the list can't contain a blank.
std::vector<std::string> Fields(const std::string& line) {
    std::istringstream stream(line);
    std::vector<std::string> fields;
    for (std::string field; stream >> field;) fields.push_back(field);
    return fields;
}

// The files of a line of pictures.txt: a folder, how many of its pictures at most, and words that leave out a file
// whose name holds one. The pictures are spread evenly over the sorted list.
std::vector<std::filesystem::path> PicturesOf(const std::vector<std::string>& fields) {
    std::vector<std::filesystem::path> files;
    const std::filesystem::path folder(fields.at(0));
    if (!is_directory(folder)) throw std::runtime_error(folder.string() + " is missing: see packages.txt");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        const std::string extension = entry.path().extension().string();
        const std::string name = entry.path().filename().string();
        // The words from the third on are looked for in the file name alone, not in the folders
        // above it.
        const bool excluded = std::any_of(fields.begin() + 2, fields.end(),
                                          [&](const std::string& word) { return name.find(word) != name.npos; });
        if (entry.is_regular_file() && !excluded && (extension == ".png" || extension == ".jpg"))
            files.push_back(entry);
    }
    // A directory iterator gives no fixed order. Sorting makes the choice below the same from run
    // to run.
    std::ranges::sort(files);
    const size_t most = std::stoul(fields.at(1));
    if (files.size() <= most) return files;
    std::vector<std::filesystem::path> spread;
    // Steps evenly through the list: 4 of 10 files are those at 0, 2, 5 and 7.
    for (size_t i = 0; i < most; ++i) spread.push_back(files[i * files.size() / most]);
    return spread;
}

// A picture that was skipped keeps read as false, and so counts neither as examined nor as turned.
struct PictureResult {
    bool read = false;
    bool split = false;
    bool turnedByVote = false;  // on the working mono alone
    bool turned = false;        // by the whole angle pass
};

// As if the picture had been scanned eight inches long, at 300 dpi at most.
PictureResult ExaminePicture(const std::filesystem::path& path) {
    CxImage image(path.wstring().c_str(), CXIMAGE_FORMAT_UNKNOWN);
    constexpr unsigned kLongestSide = 2400;
    const unsigned longest = std::max(image.GetWidth(), image.GetHeight());
    // The size limit applies to the shorter side before any scaling. Such a picture is passed over
    // without failing the check.
    if (!image.IsValid() || std::min(image.GetWidth(), image.GetHeight()) < 128) return {};
    if (longest > kLongestSide) {
        // Keeps the proportions: 4800 by 3200 becomes 2400 by 1600. The lower bound of 1 keeps a
        // very narrow side from rounding down to nothing.
        const auto scaled = [&](unsigned side) { return std::max(side * kLongestSide / longest, 1u); };
        if (!image.Resample(scaled(image.GetWidth()), scaled(image.GetHeight()))) return {};
    }
    // The longer side divided by eight inches: 2400 pixels give 300 dpi and 1600 give 200, while
    // 400 would give 50 and is raised to 72.
    const auto dpi = static_cast<int32_t>(std::clamp(std::max(image.GetWidth(), image.GetHeight()) / 8, 72u, 300u));
    image.SetXDPI(dpi);
    image.SetYDPI(dpi);

    PictureResult result{.read = true};
    const BitmapPtr raster = page::ImportPage(image);
    // When the import or the mono fails, the vote's figures stay false, but the whole angle pass
    // below still decides whether the picture is turned.
    if (const BitmapPtr mono = raster ? AnglesMono(*raster) : nullptr) {
        const Turn turn = TurnOf(*mono);
        result.split = turn.split;
        result.turnedByVote = !turn.split && turn.angle != 0;
    }
    result.turned = ReportedTurn(image) != 0;
    return result;
}

bool CheckPictures(const std::filesystem::path& list) {
    std::ifstream file(list);
    if (!file) throw std::runtime_error("cannot read " + list.string());
    bool passed = true;
    for (std::string line; std::getline(file, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> fields = Fields(line);
        const std::vector<std::filesystem::path> files = PicturesOf(fields);
        const std::vector<PictureResult> pictures =
            MakeInParallel(files.size(), [&](size_t index) { return ExaminePicture(files[index]); });
        const auto read = std::ranges::count_if(pictures, &PictureResult::read);
        const auto turned = std::ranges::count_if(pictures, &PictureResult::turned);
        // Only a picture turned by the whole pass fails the check; split votes and turns by the
        // vote alone are for information.
        passed &= turned == 0;
        std::printf("| %-44s | %8td | %5td | %6td | %7td |%s\n", fields[0].c_str(), read,
                    std::ranges::count_if(pictures, &PictureResult::split), turned,
                    std::ranges::count_if(pictures, &PictureResult::turnedByVote), turned == 0 ? "" : " MISSED");
        for (size_t i = 0; i < files.size(); ++i)
            if (pictures[i].turned)
                std::printf("|   %-42s |          |       |        |         |\n", files[i].filename().c_str());
    }
    return passed;
}

// The vote's right, wrong and split turns need not add up to four: a turn that is not split but
// has no confidence is in none of them, and without a working mono all three stay 0.
struct OldPrintResult {
    int right = 0;  // of the four turns
    bool turnedUpright = false;
    // Why a turn goes wrong, as the glyph vote on the page's working mono sees it.
    int voteRight = 0;
    int voteWrong = 0;
    int split = 0;
    int voters = 0;  // in the upright turn
    int examined = 0;
    uint32_t scripts = 0;  // any is wrong
};

// Through the whole angle pass of a page, in four turns.
OldPrintResult ExamineOldPrint(const Corpus& corpus, std::span<const FontFile> fonts, size_t index) {
    const BitmapPtr scan = ScanOldPrint(corpus, fonts, index);
    OldPrintResult result;
    for (int turn = 0; turn < 360; turn += 90) {
        CxImage image;
        CGMBitmap::Convert2CxImage(*scan, &image);
        const int reported = ReportedTurn(image);
        // The library reports the turn that undoes the page's own: a page turned by 90 must give
        // 270, and the upright one (360 - 0) % 360 = 0. TurnOf has it the other way round, so the
        // loop further down compares with the angle itself.
        result.right += reported == (360 - turn) % 360;
        if (turn == 0) result.turnedUpright = reported != 0;
        scan->FlipInPlace(90);
    }
    // The scan has been flipped four times by now and is upright again, as the reading of the
    // scripts and the first pass of the vote need.
    if (const BitmapPtr mono = AnglesMono(*scan)) {
        CGMDarkForestText text(mono.get());
        text.Process();
        result.scripts = text.GetScriptBits();
        for (const double angle : {0, 90, 180, -90}) {
            CGMDarkForestAutoRotate vote(mono.get());
            vote.Process();
            const glyphs::VoteCount& votes = vote.GetVotes();
            if (angle == 0) {
                result.voters = votes.upright + votes.turned90 + votes.upsideDown + votes.turned270;
                result.examined = votes.examined;
            }
            const Turn decided = TurnOf(*mono);
            const bool byVote = !decided.split && decided.confidence > 0;
            result.voteRight += byVote && decided.angle == angle;
            result.voteWrong += byVote && decided.angle != angle;
            result.split += decided.split;
            mono->FlipInPlace(90);
        }
    }
    return result;
}

bool CheckOldPrint(const Corpus& corpus) {
    const std::vector<FontFile> fonts = corpus.FontsFor(kOldPrint);
    // Without fonts for old print the check is skipped and counts as passed.
    if (fonts.empty()) return true;
    const std::vector<OldPrintResult> pages =
        MakeInParallel(kOldPrintPages, [&](size_t index) { return ExamineOldPrint(corpus, fonts, index); });
    int right = 0;
    for (const OldPrintResult& page : pages) right += page.right;
    const double percent = Percent(static_cast<double>(right), 4.0 * static_cast<double>(pages.size()));
    const auto turned = std::ranges::count_if(pages, &OldPrintResult::turnedUpright);
    const auto foreign = std::ranges::count_if(pages, [](const OldPrintResult& page) { return page.scripts != 0; });
    // Of 192 turns, 90 percent means at least 173. Pages with a foreign script are printed but
    // don't count against the result.
    const bool passed = percent >= 90 && turned == 0;
    std::printf("| %-14s | %5zu | %11.1f | %14td | %14td |%s\n", "old-print", pages.size(), percent, turned, foreign,
                passed ? "" : " MISSED");
    // The same pages by resolution, with the vote's own figures, to show where the turns are lost.
    constexpr int kFewVoters = 20;
    std::puts(
        "\n| Old print, dpi | Pages | Turns right | Vote right | wrong | Split | Voters, median | of examined |"
        " Under 20 voters |");
    std::puts(
        "|---------------:|------:|------------:|-----------:|------:|------:|---------------:|------------:|"
        "----------------:|");
    for (size_t r = 0; r < kOldResolutions.size(); ++r) {
        std::vector<OldPrintResult> group;
        // Must follow the same formula as the dpi in ScanOldPrint, or pages end up in the wrong
        // row. With 5 fonts, page 7 has 7 / 5 = 1 and belongs to 100 dpi.
        for (size_t i = 0; i < pages.size(); ++i)
            if (i / fonts.size() % kOldResolutions.size() == r) group.push_back(pages[i]);
        if (group.empty()) continue;
        const auto percentOf = [&](int OldPrintResult::*turns) {
            int sum = 0;
            for (const OldPrintResult& page : group) sum += page.*turns;
            return Percent(sum, 4.0 * static_cast<double>(group.size()));
        };
        // The number examined is then taken from the page with the median number of voters; it is
        // not a median of its own.
        std::ranges::sort(group, {}, &OldPrintResult::voters);
        const OldPrintResult& middle = group[group.size() / 2];
        std::printf("| %14u | %5zu | %11.1f | %10.1f | %5.1f | %5.1f | %14d | %11d | %15td |\n", kOldResolutions[r],
                    group.size(), percentOf(&OldPrintResult::right), percentOf(&OldPrintResult::voteRight),
                    percentOf(&OldPrintResult::voteWrong), percentOf(&OldPrintResult::split), middle.voters,
                    middle.examined,
                    std::ranges::count_if(group, [](const OldPrintResult& page) { return page.voters < kFewVoters; }));
    }
    return passed;
}

void Save(const CGMBitmap& page, const std::filesystem::path& folder, std::string_view name) {
    const std::filesystem::path path = folder / (std::string(name) + ".png");
    if (!page.SaveTo(path.wstring().c_str())) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// The page depends on nothing but the fonts and the index, so callers who pass the same ones get
// the same page. The seed lies behind those of the page kinds and the clutter. The size, tilt and
// ink gain are drawn first, then the paper, then the words.
BitmapPtr ScanOldPrint(const Corpus& corpus, std::span<const FontFile> fonts, size_t index) {
    Random random{static_cast<uint64_t>(Use::Check), kPageKinds.size() + kClutterNames.size(), index};
    const Setting setting{.font = fonts[index % fonts.size()],
                          .sizePt = random.Between(10, 18),
                          .dpi = kOldResolutions[index / fonts.size() % kOldResolutions.size()],
                          .lineEms = 30,
                          .tiltDegrees = random.Between(-1, 1),
                          .inkGainEms = random.Between(0, 0.02),
                          .historic = true};
    const AgedPaper paper = AgedPaper::OfOldPrint(random, 0.4);
    return paper.Scan(SetWords(corpus.Compose(kOldPrint, 900, random), setting).sheet, random);
}

bool CheckTable(const Corpus& corpus, const std::filesystem::path& pictures, std::string_view only) {
    const auto wanted = [&](std::string_view part) { return only.empty() || only == part; };
    bool passed = true;
    if (wanted("kinds")) {
        std::puts(
            "| Pages, in %    | Vote right | Upright turned | Split | Turned right | and upright | Script right |"
            " and no other | Read, least | median |");
        std::puts(
            "|----------------|-----------:|---------------:|------:|-------------:|------------:|-------------:|"
            "-------------:|------------:|-------:|");
        for (const PageKind& kind : kPageKinds) {
            const std::vector<FontFile> fonts = corpus.FontsFor(kind);
            // The &= evaluates its right side even after a miss, so one failure doesn't keep the
            // later rows from being printed. Kinds without fonts are left out.
            if (!fonts.empty()) passed &= ReportKind(kind, ExamineKind(corpus, kind, fonts));
        }
    }
    if (wanted("old-print")) {
        std::puts("\n| Old print      | Pages | Turns right | Upright turned | Foreign script |");
        std::puts("|----------------|------:|------------:|---------------:|---------------:|");
        passed &= CheckOldPrint(corpus);
    }
    // A single & on purpose of effect: with && a miss in the first check would keep the second
    // from running.
    if (wanted("scripts")) passed &= CheckScriptModes(corpus) & CheckSearchedScripts(corpus);
    if (wanted("few-voters")) passed &= CheckFewVoters(corpus);
    if (wanted("degraded")) passed &= CheckDegraded(corpus);
    if (wanted("clutter")) {
        std::printf("\n| Clutter, %zu     | Read, most | median | Split | Turned | by vote |\n", kPagesPerClutter);
        std::puts("|----------------|-----------:|-------:|------:|-------:|--------:|");
        // Turns the index into a Clutter, so the names must stand in the order of the enumerators,
        // starting at 0.
        for (size_t kind = 0; kind < kClutterNames.size(); ++kind) passed &= CheckClutter(static_cast<Clutter>(kind));
    }
    if (wanted("pictures")) {
        std::puts("\n| Pictures                                     | Examined | Split | Turned | by vote |");
        std::puts("|----------------------------------------------|---------:|------:|-------:|--------:|");
        passed &= CheckPictures(pictures);
    }
    return passed;
}

void WriteTestPages(const Corpus& corpus, const std::filesystem::path& folder) {
    constexpr Scanner kOrdinary{.grain = 0.15, .blurPx = 0.55, .noise = 0.03, .threshold = 0.42};
    constexpr Scanner kFaint{.grain = 0.25, .blurPx = 1.1, .threshold = 0.65};  // loses the thin strokes

    // One stream serves all pages but the old print, one after another. Adding, moving or skipping
    // a kind therefore changes the pages that follow it.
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
    const std::vector<FontFile> old = corpus.FontsFor(kOldPrint);
    // The old print has its own stream, so this is page 7 of the check itself, whatever was drawn
    // above.
    if (!old.empty()) Save(*ScanOldPrint(corpus, old, 7), folder, "old-print");
}

}  // namespace rules
