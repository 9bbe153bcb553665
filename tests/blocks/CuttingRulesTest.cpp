/*
 * Pins down the limits at which the cutting rules change their answer, mostly with neighbouring
 * cases on either side of one. The first two tests hand made-up measurements straight to
 * TextAngleOf and AreWordsOfOneLine. The MapScan tests turn rows of characters into small maps and
 * walk through them, starting each search at the resumeAt of the last result until none comes
 * back.
 */
#include <gmock/gmock.h>

#include "blocks/CuttingRules.h"
#include "blocks/MapScan.h"
#include "support/TestRasters.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

TEST(TextAngleOf, NeedsFourTurnedGlyphsInFiveAndDistrustsALoneOne) {
    // 80 turned glyphs against 20 upright ones suffice, 79 against 21 don't. Where both turns
    // occur, 10 against 5 settles it, but at 9 against 5 the counts of the whole page prevail, and
    // a tie there gives -90.
    const std::pair<blocks::TurnEvidence, int> cases[] = {
        {{.upright = 20, .turned90 = 80, .shapes = 100}, 90},
        {{.upright = 21, .turned90 = 79, .shapes = 100}, 0},
        {{.turned270 = 9, .shapes = 10}, -90},
        {{.turned270 = 9, .shapes = 10, .doubtful = true}, 0},
        {{.turned90 = 1, .shapes = 5}, 90},
        {{.turned90 = 1, .shapes = 8}, 0},
        {{.turned90 = 1, .shapes = 3}, 0},
        {{.turned270 = 2, .shapes = 26}, -90},
        {{.turned270 = 2, .shapes = 27}, 0},
        {{.turned90 = 10, .turned270 = 5, .shapes = 20, .turned90OnPage = 10, .turned270OnPage = 50}, 90},
        {{.turned90 = 9, .turned270 = 5, .shapes = 20, .turned90OnPage = 10, .turned270OnPage = 50}, -90},
        {{.turned90 = 5, .turned270 = 9, .shapes = 20, .turned90OnPage = 50, .turned270OnPage = 10}, 90},
        {{.turned90 = 5, .turned270 = 5, .shapes = 20, .turned90OnPage = 5, .turned270OnPage = 5}, -90},
    };
    for (const auto& c : cases) EXPECT_EQ(TextAngleOf(c.first), c.second) << "case " << &c - cases;
}

TEST(AreWordsOfOneLine, TellsWordsFromColumns) {
    // Most rows change little from the one before, to show what tips the answer: "ruled cells" are
    // "loose words" parted by a line, and "less of it" has five pieces instead of six. Three
    // pieces fail at height 15, while four still pass at 16.
    const struct {
        const char* what;
        blocks::ColumnPieces pieces;
        bool words;
    } cases[] = {
        // count, parted by a line, height, mean and largest gap, mean, least and largest width, first is narrowest
        {"three words", {3, false, 10, 6, 7, 30, 20, 40, false}, true},
        {"three cells", {3, false, 10, 12, 13, 30, 20, 40, false}, false},
        {"three columns", {3, false, 15, 6, 7, 30, 20, 40, false}, false},
        {"four words", {4, false, 16, 6, 7, 30, 20, 40, false}, true},
        {"bullet and text", {2, false, 10, 15, 15, 100, 4, 196, true}, true},
        {"text and mark", {2, false, 10, 15, 15, 100, 4, 196, false}, false},
        {"loose words", {4, false, 14, 16, 16, 30, 20, 40, false}, true},
        {"ruled cells", {4, true, 14, 16, 16, 30, 20, 40, false}, false},
        {"loose small print", {6, false, 12, 20, 22, 30, 20, 40, false}, true},
        {"less of it", {5, false, 12, 20, 22, 30, 20, 40, false}, false},
        {"heading", {4, false, 30, 9, 10, 50, 30, 70, false}, true},
        {"heading with a wide gap", {4, false, 30, 9, 20, 50, 30, 70, false}, false},
        {"all parted by lines", {1, true, 10, 0, 6, 60, 20, 40, false}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(AreWordsOfOneLine(c.pieces), c.words) << c.what;
}

// Each character is a row: '#' solid, 't' half inked like text, '-' a drawn line, '.' white.
Ranges BandsOf(std::string_view rows, int width) {
    // A text row has ink in only half its width, which sets it apart from a solid one. The '4'
    // stands for a pixel of a drawn line, as in the map of the groups test.
    support::TextRows pixels;
    for (const char kind : rows) {
        pixels.emplace_back(width, kind == '#' ? '#' : kind == '-' ? '4' : '.');
        if (kind == 't') pixels.back().replace(0, width / 2, width / 2, '#');
    }
    const BitmapPtr map = support::MonoFromRows(pixels);
    const auto next = [&](int from) {
        return blocks::NextBand(ViewOf(*map), from, 4, {.minLineGap = 2, .wideLimit = 30, .barHeight = 2});
    };
    Ranges bands;
    for (auto band = next(0); band; band = next(band->resumeAt)) bands.emplace_back(band->first, band->last);
    return bands;
}

TEST(MapScan, BandsEndAtGapsThatNarrowAsBlocksWiden) {
    // At width 30 a gap of 4 rows is bridged and one of 5 ends the band; at 31 three rows are
    // enough, and at 46 two. Next to a solid row two rows are enough from width 21. A drawn line
    // parts bands without any gap and forms none by itself.
    const struct {
        std::string_view rows;
        int width;
        Ranges bands;
    } cases[] = {
        {"..t....t.....t..", 30, {{2, 7}, {13, 13}}},
        {"t..t...t", 31, {{0, 3}, {7, 7}}},
        {"t.t..t", 45, {{0, 5}}},
        {"t.t..t", 46, {{0, 2}, {5, 5}}},
        {"t#..t", 20, {{0, 4}}},
        {"t#..t", 21, {{0, 1}, {4, 4}}},
        {"###.t", 10, {{0, 4}}},
        {"###.t", 11, {{0, 2}, {4, 4}}},
        {"##.t", 11, {{0, 3}}},
        {"t##.t", 11, {{0, 4}}},
        {"t.#.t", 11, {{0, 2}, {4, 4}}},
        {"t-t", 10, {{0, 0}, {2, 2}}},
        {".-.", 10, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(BandsOf(c.rows, c.width), c.bands) << c.rows << " at " << c.width;
}

TEST(MapScan, GroupsEndAtGapsAndLinesOnceTheyAreWideEnough) {
    const BitmapPtr map = support::MonoFromRows({".#..#...##4#4..", "..........4..#."});
    const auto groupsOf = [&](int minWidth) {
        const auto next = [&](int from) { return blocks::NextGroup(ViewOf(*map), from, 2, minWidth); };
        Ranges groups;
        for (auto group = next(0); group; group = next(group->resumeAt)) groups.emplace_back(group->first, group->last);
        return groups;
    };
    // The gap of 2 after column 1 is bridged, the gap of 3 after column 4 isn't. Column 10 is a
    // line in both rows and parts the groups; column 12 is one in a single row and doesn't.
    EXPECT_EQ(groupsOf(0), (Ranges{{1, 4}, {8, 9}, {11, 13}}));
    // Columns 1 to 4 aren't wide enough yet, so the group runs on to the line. The last one, still
    // too narrow at column 13, goes to the edge of the map.
    EXPECT_EQ(groupsOf(4), (Ranges{{1, 9}, {11, 14}}));
}

}  // namespace
