/*
 * Holds the glyph rule table, and the classification built on it, to what they must keep, from
 * single rows up to whole pages. Rules are numbered from 1, one above their index, and 0 stands
 * for no match. The first checks read the table itself, the next classify hand-made glyphs, and
 * the last load page images and run the orientation vote and the text detector on them. Order
 * counts in the table, since the first matching rule of a glyph's group answers, and rules marked
 * textOnly are passed over in the vote.
 */
#include <gtest/gtest.h>

#include <bit>
#include <filesystem>
#include <set>
#include <tuple>

#include "core/OSDResults.h"
#include "core/PixelView.h"
#include "glyphs/CGMDarkForestAutoRotate.h"
#include "glyphs/CGMDarkForestText.h"
#include "glyphs/TouchWord.h"
#include "pictrix/CxImage.h"
#include "support/DrawnPage.h"
#include "support/LogCapture.h"
#include "support/TestRasters.h"

namespace {

using glyphs::GlyphRule;
using glyphs::kGlyphRules;

TEST(GlyphRuleTable, EveryRuleIsWellFormed) {
    for (int index = 0; index < glyphs::kRuleCount; ++index) {
        SCOPED_TRACE(index + 1);
        const GlyphRule& rule = kGlyphRules[index];
        // Rules from the second group on are for glyphs with holes. Those before it carry an empty
        // hole interval such as {0, 0} and leave both hole balances open.
        const bool holed = index >= glyphs::kGroupStarts[1];
        EXPECT_GE(std::popcount(rule.touchMask), 21);
        EXPECT_EQ(rule.touchMask & ~glyphs::kAllTouches, 0u);
        EXPECT_EQ(rule.touchValue & ~rule.touchMask, 0u);
        EXPECT_LT(rule.aspect.low, rule.aspect.high);
        EXPECT_LT(rule.density.low, rule.density.high);
        EXPECT_EQ(rule.holePercent.low < rule.holePercent.high, holed);
        EXPECT_TRUE(holed || (rule.features.holeVerticalBalance == kNoFeature &&
                              rule.features.holeHorizontalBalance == kNoFeature));
        // A rule that allows more than the upright reading, such as rule 34 with mask 5, does not
        // settle the page's turn and must stay out of the vote.
        EXPECT_TRUE(rule.mask == kReadsUpright || rule.textOnly);
    }
}

TEST(GlyphRuleTable, NamesEightyCharacters) {
    const std::u16string_view expected =
        u"0123456789Δβδημπρ∞"
        u"\u05D0\u05D1\u05D3\u05DC\u05DD\u05DE\u05E1\u05E4\u05E9\u05EA\u062D\u0635\u0637\u0648\u066E\u066F\u06AB"
        u"すてとのるれを不与个中之也了事于人動及大子定年日月有本業生用者自與要面구그대도되로어여요지";
    std::set<char16_t> named;
    for (const GlyphRule& rule : kGlyphRules) named.insert(rule.character);
    named.erase(0);
    EXPECT_EQ(named, std::set(expected.begin(), expected.end()));
    EXPECT_EQ(named.size(), 80u);
}

// The derivation keeps these rows as they are, at their numbers.
TEST(GlyphRuleTable, HoldsTheFixedRowsAtTheirNumbers) {
    constexpr StrokeFeature X = kNoFeature;
    // The number counts from 1, so row 84 is compared with index 83. Rows 258 and 259 share mask
    // and value and differ in aspect, density and least height, so exchanging them can change
    // which one answers.
    struct Row {
        int number;
        GlyphRule rule;
    };
    // clang-format off
    const Row rows[] = {
        {1, {0x2002efff79fbf1ff, 0x20008ac0592981c3, {1, 1, X, X, X, X}, {1.31967, 1.818}, {0.17721, 0.39491}, 5.7024,
             {0, 0}, false, 1, u'7', true}},
        {34, {0x0302ff78c7f9e2ff, 0x0200650080d1e08c, {X, X, X, X, X, X}, {0.9207, 1.08171}, {0.12474, 0.27775},
              6.1776, {0, 0}, true, 5, u'\u4EBA', true}},
        {84, {0x23023fddfefbf09f, 0x20002f808400208d, {0, 0, X, X, -1, 1}, {0.84, 1.05242}, {0.38907, 0.65}, 4.5,
              {0, 0}, false, 1, u'\u05EA', false}},
        {233, {0x0302ef7f98e3f2ef, 0x0100ef72800002ef, {X, X, X, X, X, X}, {0.75, 0.88}, {0.32, 0.81}, 5.49, {0, 0},
               true, 7, 0, false}},
        {258, {0x01023ffffefff2ff, 0x01003ff0260002f9, {0, X, 0, X, 0, 0}, {1.0, 1.5532}, {0.40095, 0.61004}, 4.6332,
               {30.0, 54.0}, false, 1, 0, true}},
        {259, {0x01023ffffefff2ff, 0x01003ff0260002f9, {0, X, 0, X, 0, 0}, {0.7938, 1.5532}, {0.40095, 0.57065}, 7.0,
               {30.0, 54.0}, false, 1, 0, true}},
        {324, {0x01020fff7ecff0ff, 0x01000ff0040000f0, {0, 0, 0, 0, 0, 0}, {1.3, 1.97657}, {0.42, 0.71205}, 5.5,
               {18.0, 50.0}, true, 5, u'0', false}},
        {447, {0x23028fffbecff3fa, 0x01008ff0040003fa, {0, 0, 0, 0, X, X}, {0.38115, 0.51}, {0.5, 0.75}, 1.188,
               {15.52914, 25.7449}, true, 5, u'\u221E', false}},
        {462, {0x23027f7ff7fff2ff, 0x21006f00848000bf, {X, X, X, X, X, X}, {0.93753, 0.98273}, {0.48114, 0.51409},
               8.5536, {13.20858, 14.55814}, false, 1, u'\u8207', true}},
    };
    // clang-format on
    const auto fieldsOf = [](const GlyphRule& rule) {
        // Both ends of each interval are spelled out and compared exactly, so a row must repeat
        // the table's digits. A field added to GlyphRule goes unchecked until it is listed here
        // too.
        return std::tuple(rule.touchMask, rule.touchValue, rule.features, rule.aspect.low, rule.aspect.high,
                          rule.density.low, rule.density.high, rule.minHeightPt, rule.holePercent.low,
                          rule.holePercent.high, rule.textOnly, rule.mask, rule.character, rule.recognized);
    };
    for (const Row& row : rows) EXPECT_EQ(fieldsOf(kGlyphRules[row.number - 1]), fieldsOf(row.rule)) << row.number;
    EXPECT_EQ(kGlyphRules[445].touchMask, kGlyphRules[446].touchMask);
    EXPECT_EQ(kGlyphRules[445].touchValue, kGlyphRules[446].touchValue);
}

// What the first rule asks for.
CGMGlyphShape Seven() {
    // Height over width is 30 / 20 = 1.5, between 1.31967 and 1.818; ink fills 180 of 600 pixels,
    // 0.3, between 0.17721 and 0.39491; and 30 pixels at 300 dpi are 7.2 points, above the least
    // height of 5.7024.
    return {{.verticalBalance = 1, .horizontalBalance = 1}, 20, 30, 300, 180, 0, 0, 1, kGlyphRules[0].touchValue};
}

TEST(ClassifyGlyph, AnswersWithTheFirstRuleOfTheGlyphsGroup) {
    const GlyphReading seven = CGMDarkForestDetector::ClassifyGlyph(Seven(), GlyphPass::Orientation);
    EXPECT_EQ(seven.rule, 1);
    EXPECT_EQ(seven.mask, kReadsUpright);
    EXPECT_EQ(seven.character, u'7');
    EXPECT_TRUE(seven.recognized);

    // Each change breaks a condition of rule 1. Width 23 gives an aspect of 1.304, ink 240 a
    // density of 0.4, and 400 dpi a height of 5.4 points, each just past its limit. One hole moves
    // the glyph to another group; six holes or a second component leave no rule at all.
    const auto ruleAfter = [](auto change) {
        CGMGlyphShape glyph = Seven();
        change(glyph);
        return CGMDarkForestDetector::ClassifyGlyph(glyph, GlyphPass::Text).rule;
    };
    EXPECT_NE(ruleAfter([](CGMGlyphShape& glyph) { glyph.touches ^= 1; }), 1);
    EXPECT_NE(ruleAfter([](CGMGlyphShape& glyph) { glyph.verticalBalance = 0; }), 1);
    EXPECT_NE(ruleAfter([](CGMGlyphShape& glyph) { glyph.width = 23; }), 1);
    EXPECT_NE(ruleAfter([](CGMGlyphShape& glyph) { glyph.inkPixels = 240; }), 1);
    EXPECT_NE(ruleAfter([](CGMGlyphShape& glyph) { glyph.yDpi = 400; }), 1);
    EXPECT_NE(ruleAfter([](CGMGlyphShape& glyph) { glyph.holeCount = 1; }), 1);
    EXPECT_EQ(ruleAfter([](CGMGlyphShape& glyph) { glyph.holeCount = 6; }), 0);
    EXPECT_EQ(ruleAfter([](CGMGlyphShape& glyph) { glyph.componentCount = 2; }), 0);
}

TEST(ClassifyGlyph, PassesOverTextRulesWhenVotingAndLeavesOutTheEndsOfIntervals) {
    // Meets rule 324, which is textOnly: aspect 1.5, density 0.5, height 7.2 points. The text pass
    // therefore finds some rule, perhaps an earlier one, while the vote must skip this one
    // although it matches.
    CGMGlyphShape zero{{0, 0, 0, 0, 0, 0}, 20, 30, 300, 300, 200, 1, 1, kGlyphRules[323].touchValue};
    const GlyphRule& rule = kGlyphRules[323];
    EXPECT_TRUE(rule.Matches(zero));
    EXPECT_NE(CGMDarkForestDetector::ClassifyGlyph(zero, GlyphPass::Text).mask, 0);
    EXPECT_NE(CGMDarkForestDetector::ClassifyGlyph(zero, GlyphPass::Orientation).rule, 324);
    // 300 pixels of hole come to 50 percent, the upper limit itself, and the interval leaves its
    // ends out.
    zero.holePixels = 300;
    EXPECT_FALSE(rule.Matches(zero));
}

// The pages are written by tools/glyph-rules, in fonts and words from which no rule was derived.
BitmapPtr LoadPage(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(GLYPH_PAGES_DIR) / (name + ".png");
    const CxImage image(path.wstring().c_str(), CXIMAGE_FORMAT_UNKNOWN);
    if (!image.IsValid()) throw std::runtime_error("cannot read " + path.string());
    BitmapPtr page =
        NewBitmap(L"Page", image.GetWidth(), image.GetHeight(), image.GetXDPI(), image.GetYDPI(), 1, NewPixels::Unset);
    page->SetMono();
    const PixelView<uint8_t> pixels = ViewOf(*page);
    for (int y = 0; y < pixels.Height(); ++y) {
        // Copies palette indexes, not colours, so a page file must have its palette in the same
        // order as a mono raster. CxImage counts rows from the bottom as the rasters do, so none
        // are flipped.
        for (int x = 0; x < pixels.Width(); ++x) pixels(x, y) = image.GetPixelIndex(x, y);
    }
    return page;
}

TEST(GlyphRuleTable, VotesEveryScriptUprightAndTellsWhichItIs) {
    struct Case {
        const char* page;
        uint32_t script;
        double leastPercent;
    };
    const Case cases[] = {
        {"latin-serif", 0, 35},
        {"latin-sans", 0, 35},
        {"latin-mono", 0, 35},
        {"latin-italic", 0, 35},
        {"latin-capitals", 0, 35},
        {"latin-digits", 0, 35},
        {"cyrillic", 0, 35},
        {"greek", kScriptGreek, 12},
        {"hebrew", kScriptHebrew, 12},
        {"arabic", kScriptArabic, 5},
        {"japanese", kScriptJapanese, 12},
        {"korean", kScriptKorean, 12},
        {"simplified", kScriptSimplifiedChinese, 12},
        {"traditional", kScriptTraditionalChinese, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        const BitmapPtr page = LoadPage(c.page);
        CGMDarkForestText text(page.get());
        ASSERT_TRUE(Succeeds(text));
        EXPECT_GE(text.GetRecognizedPercent(), c.leastPercent);
        // Few of the ideographs that only one kind of Chinese writes are read, so on a short page the other kind may
        // come with it.
        const uint32_t otherChinese = c.script == kScriptTraditionalChinese  ? kScriptSimplifiedChinese
                                      : c.script == kScriptSimplifiedChinese ? kScriptTraditionalChinese
                                                                             : 0;
        // For the two Chinese pages the other kind's bit is left out of the comparison; elsewhere
        // all bits count, so a Latin page must set none.
        const uint32_t judged = uint32_t{kScriptsAll} & ~otherChinese;
        EXPECT_EQ(text.GetScriptBits() & judged, c.script);

        for (const double angle : {0, 90, 180, -90}) {
            CGMDarkForestAutoRotate vote(page.get());
            EXPECT_TRUE(Succeeds(vote));
            EXPECT_EQ(vote.GetConfidence(), 1);
            EXPECT_EQ(vote.GetAngle(), angle);
            // The turns add up here: after three the page stands at 270 degrees, which the vote
            // reports as -90. The text detector has to run before them, as it reads the same
            // raster.
            page->FlipInPlace(90);
        }
    }
}

// Below 12 % the page's threshold is searched for, which is what letters that fall apart need.
TEST(GlyphRuleTable, ReadsNextToNothingInPicturesAndLittleInBrokenPrint) {
    for (const auto& [name, limit] :
         {std::pair("halftone", 1), {"photograph", 1}, {"dither", 1}, {"noise", 1}, {"broken", 12}}) {
        const BitmapPtr page = LoadPage(name);
        CGMDarkForestText text(page.get());
        ASSERT_TRUE(Succeeds(text));
        // An empty page would also stay below the limit, so the page must prove to hold many
        // shapes.
        EXPECT_GT(text.GetAllShapes().size(), 100u) << name;
        EXPECT_LT(text.GetRecognizedPercent(), limit) << name;
    }
}

// The page with a few Latin words beside it, turned both ways.
BitmapPtr LoadPageWithTurnedWords(const std::string& name) {
    support::DrawnPage drawn(150, 24, 300);
    drawn.Text(4, 16, "Annual rainfall between");
    const BitmapPtr words = drawn.ToMono();
    const BitmapPtr text = LoadPage(name);
    const CGMExtents box = BoundsOf(*text);

    // The words make a strip of 625 by 100 pixels, so each turned copy needs a column 100 wide and
    // 625 high.
    BitmapPtr page = support::MonoBitmap(box.Width() + 2 * drawn.Height(), std::max(box.Height(), drawn.Width()),
                                         kMonoWhite, text->GetXDpi());
    CopyPixels(*text, box, *page, 0, 0);
    words->FlipInPlace(90);
    CopyPixels(*words, BoundsOf(*words), *page, box.Width(), 0);
    words->FlipInPlace(180);
    CopyPixels(*words, BoundsOf(*words), *page, box.Width() + drawn.Height(), 0);
    return page;
}

TEST(CGMDarkForestText, LogsTheScriptsOfEachRunDropsTheirTurnedGlyphsAndForgetsAllButArabic) {
    struct Run {
        const char* page;
        uint32_t scripts;
        std::string language;  // empty when the run itself finds no script
    };
    // The order matters, as one detector goes through all runs. Greek is gone in the run after it,
    // while Arabic, once found, stays: the second latin-serif run reports it without finding a
    // script, and korean reports both. The last run shows that Korean is forgotten again.
    const Run runs[] = {
        {"greek", kScriptGreek, "el"},      {"latin-serif", 0, ""},
        {"hebrew", kScriptHebrew, "he"},    {"arabic", kScriptArabic, "ar"},
        {"latin-serif", kScriptArabic, ""}, {"korean", kScriptArabic | kScriptKorean, "ko"},
        {"arabic", kScriptArabic, "ar"},
    };
    CGMDarkForestText detector;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.page);
        const support::LogCapture log;
        const BitmapPtr page = LoadPageWithTurnedWords(run.page);
        detector.SetInput(page.get());
        ASSERT_TRUE(Succeeds(detector));
        EXPECT_EQ(detector.GetScriptBits(), run.scripts);

        const bool found = !run.language.empty();
        // A run that finds a script drops both turned lists, though the page has turned words; a
        // Latin run keeps them.
        EXPECT_EQ(detector.GetGlyphs90().empty(), found);
        EXPECT_EQ(detector.GetGlyphs270().empty(), found);
        const std::string line = "CGMDarkForestText::TextCheck() - ocrLanguage = '" + run.language + "'";
        // The line names the script found in this run, not an Arabic bit kept from before; a run
        // that finds none must log nothing.
        EXPECT_TRUE(found ? log.Text().ends_with(line) : log.Text().empty()) << log.Text();
    }
}

}  // namespace
