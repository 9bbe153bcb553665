/*
 * Checks the conclusions drawn from glyph counts: which scripts a page shows, whether it holds
 * text at all, and whether specks drown its text. Characters are fed to a census one at a time,
 * and it then returns a set of script bits, on request with an outside detection result to settle
 * what the glyphs leave open. The verdicts on whole pages are plain functions of totals. The
 * tables sit close to the limits, so a small change of a threshold shows up as a numbered case.
 */
#include <gtest/gtest.h>

#include "core/OSDResults.h"
#include "glyphs/ScriptCensus.h"
#include "glyphs/TextVerdicts.h"

namespace {

// A glyph without a name is added as character 0. It belongs to no script but enlarges the total
// against which shares are measured.
uint32_t ScriptsOf(std::u16string_view named, int unnamed, const OSDResults* osd = nullptr) {
    glyphs::ScriptCensus census;
    for (const char16_t character : named) census.Add(character);
    for (int i = 0; i < unnamed; ++i) census.Add(0);
    return census.Scripts(osd);
}

// Each script has its own limit. Two Greek letters among 19 glyphs set the bit, among 20 they do
// not, so the share must exceed a tenth. Sixteen Hebrew letters pass among 533 glyphs and fail
// among 534, which is the step across 3 percent, and 15 fail even among 215. Two Arabic letters
// pass among 99 and fail among 100.
TEST(ScriptCensus, SetsABitOnlyForEnoughGlyphsOfTheScript) {
    const std::u16string alef(16, u'\u05D0');
    const struct {
        std::u16string named;
        int unnamed;
        uint32_t scripts;
    } cases[] = {
        {u"", 0, 0},
        {u"0123", 0, 0},
        {u"βδ", 18, 0},
        {u"βδ", 17, kScriptGreek},
        {u"ππππ", 0, 0},
        {alef, 517, kScriptHebrew},
        {alef, 518, 0},
        {alef.substr(1), 200, 0},
        {u"0123456789012구그", 47, kScriptKorean},
        {u"012345678901구그", 47, 0},
        {u"\u0648\u0648", 97, kScriptArabic},
        {u"\u0648\u0648", 98, 0},
        {u"\u0648\u0648β", 50, 0},
        {u"\u0648\u0648\u0648上", 40, kScriptArabic},
        {u"\u0648", 0, 0},
        {u"\u0648", 11, 0},
        {u"のの人", 0, kScriptJapanese},
        {u"の人", 0, kScriptJapanese},
        {u"の", 0, 0},
        {u"β구", 0, 0},
        {u"ββ구구", 0, kScriptGreek | kScriptKorean},
        {u"ββ구", 0, kScriptGreek},
        {u"βββ구", 0, kScriptGreek},
    };
    for (const auto& c : cases) EXPECT_EQ(ScriptsOf(c.named, c.unnamed), c.scripts) << "case " << &c - cases;
}

// Most ideographs belong to both kinds of Chinese and to Japanese. Japanese needs kana; the few characters that only
// one kind of Chinese writes tell the kinds apart, and a page of ten ideographs or more that shows next to none of the
// common simplified ones is traditional. A few misread glyphs of other scripts add nothing.
TEST(ScriptCensus, TellsTheScriptsOfIdeographsApart) {
    constexpr uint32_t kChinese = kScriptSimplifiedChinese | kScriptTraditionalChinese;
    // These 21 ideographs are shared by both kinds of Chinese and Japanese. The first nine alone
    // leave the kind open, since the rule for traditional text starts at ten.
    const std::u16string shared = u"上不中了事人及大子定年日月有本生用者自要面";
    const struct {
        std::u16string named;
        uint32_t scripts;
    } cases[] = {
        {shared, kScriptTraditionalChinese},
        {shared.substr(0, 9), kChinese},
        {shared.substr(0, 9) + u"个", kScriptTraditionalChinese},
        {shared + u"与个", kScriptSimplifiedChinese},
        {shared + u"个于于于", kScriptSimplifiedChinese},
        {shared + u"个于", kChinese},
        {shared + u"个于與", kScriptTraditionalChinese},
        {shared + u"與動之", kScriptTraditionalChinese},
        {shared + u"与个業", kChinese},
        {shared + u"のをるて", kScriptJapanese},
        {shared + u"のをる與", kScriptJapanese},
        {shared + u"の与个", kScriptSimplifiedChinese},
        {shared + u"与个于之구β", kScriptSimplifiedChinese},
        {shared + u"与个于之" + std::u16string(14, u'구'), kScriptSimplifiedChinese | kScriptKorean},
    };
    // The failure message gives the index of the case, found as the distance of the element from
    // the start of the array.
    for (const auto& c : cases) EXPECT_EQ(ScriptsOf(c.named, 0), c.scripts) << "case " << &c - cases;
}

// The detection result decides only while the glyphs are undecided. A single simplified character
// does not overrule it, but two characters of one kind do.
TEST(ScriptCensus, LetsThePlugInChooseTheKindOfChineseThatTheGlyphsLeaveOpen) {
    OSDResults osd{.script = kScriptTraditionalChinese, .scriptConfidence = 1, .valid = true};
    EXPECT_EQ(ScriptsOf(u"中大", 0, &osd), kScriptTraditionalChinese);
    EXPECT_EQ(ScriptsOf(u"中大个", 0, &osd), kScriptTraditionalChinese);
    EXPECT_EQ(ScriptsOf(u"中大与个", 0, &osd), kScriptSimplifiedChinese);
    osd.script = kScriptSimplifiedChinese;
    EXPECT_EQ(ScriptsOf(u"中大", 0, &osd), kScriptSimplifiedChinese);
    EXPECT_EQ(ScriptsOf(u"中大與之", 0, &osd), kScriptTraditionalChinese);
    // Only the kind of Chinese is chosen: the other scripts that the glyphs show stay.
    const std::u16string hanAndHangul = u"上不中了事人及大" + std::u16string(8, u'구');
    // The eight ideographs are too few to count as traditional by themselves, so the kind still
    // comes from the detection result.
    EXPECT_EQ(ScriptsOf(hanAndHangul, 0, &osd), kScriptKorean | kScriptSimplifiedChinese);
    osd.script = kScriptJapanese;
    // Japanese names neither kind of Chinese, so both bits stay set.
    EXPECT_EQ(ScriptsOf(u"中大", 0, &osd), kScriptSimplifiedChinese | kScriptTraditionalChinese);
}

TEST(ScriptCensus, NamesTheLanguages) {
    EXPECT_EQ(glyphs::LanguageCodesOf(kScriptKorean), L"ko");
    EXPECT_EQ(glyphs::LanguageCodesOf(kScriptsAll), L"ja,ko,zh,zt,el,he,ar");
}

// Fewer than one glyph in a hundred shapes means no text: 11 of 1200 is below that, 11 of 1100 is
// exactly one percent and is not. A page without shapes is never judged textless. The flag tips 8
// glyphs among 1001 shapes, but not 0 among 1000.
TEST(TextVerdicts, APageHoldsNoTextWhenItsGlyphsAreRare) {
    EXPECT_FALSE(glyphs::HoldsNoText({}, true));
    EXPECT_TRUE(glyphs::HoldsNoText({.glyphs = 11, .shapes = 1200}, false));
    EXPECT_FALSE(glyphs::HoldsNoText({.glyphs = 11, .shapes = 1100}, true));
    EXPECT_FALSE(glyphs::HoldsNoText({.glyphs = 8, .shapes = 1001}, false));
    EXPECT_TRUE(glyphs::HoldsNoText({.glyphs = 8, .shapes = 1001}, true));
    EXPECT_FALSE(glyphs::HoldsNoText({.glyphs = 0, .shapes = 1000}, true));
}

// The first six cases start from one page that just passes with 5000 specks and change one value
// at a time. In the next ones the third total and the specks must reach 1000 together: 901 + 99
// passes, 901 + 98 does not. A third total of 900 fails even with 500 specks.
TEST(TextVerdicts, APageIsSpeckledWhenRealTextDrownsInSpecks) {
    const struct {
        glyphs::PageTotals page;
        int64_t specks;
        bool speckled;
    } cases[] = {
        {{200, 20000, 5000, 20, 8}, 5000, true},  {{200, 20000, 5000, 20, 8}, 4999, false},
        {{300, 20000, 5000, 20, 8}, 5000, false}, {{50, 20000, 5000, 20, 8}, 5000, false},
        {{200, 20000, 5000, 10, 8}, 5000, false}, {{200, 20000, 5000, 20, 5.8}, 5000, false},
        {{600, 1900, 901, 100, 8}, 99, true},     {{600, 1900, 901, 100, 8}, 98, false},
        {{600, 1900, 900, 100, 8}, 500, false},   {{600, 2000, 2000, 100, 8}, 0, false},
        {{900, 1900, 1100, 100, 8}, 0, false},    {{500, 1000, 2000, 100, 8}, 0, false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSpeckled(c.page, c.specks), c.speckled) << "case " << &c - cases;
}

}  // namespace
