#include "glyphs/ScriptCensus.h"

#include <algorithm>
#include <bit>
#include <string_view>

#include "core/OSDResults.h"
#include "core/Units.h"

namespace glyphs {
namespace {

struct ScriptCharacters {
    uint32_t scripts;
    std::u16string_view characters;
};

constexpr uint32_t kScriptsChinese = kScriptSimplifiedChinese | kScriptTraditionalChinese;

constexpr uint32_t kScriptsHan = kScriptJapanese | kScriptsChinese;

// Right-to-left letters are written as numbers, so that an editor shows them in order. An ideograph that several
// scripts use every day counts for each of them; only the others tell the scripts apart.
constexpr ScriptCharacters kScriptCharacters[] = {
    {kScriptGreek, u"\u0394\u03A9\u03B1\u03B2\u03B4\u03B5\u03B7\u03BC\u03C1\u03C3\u03C9"},
    {kScriptHebrew, u"\u05D0\u05D1\u05D3\u05D7\u05DB\u05DC\u05DD\u05DE\u05E0\u05E1\u05E2\u05E3\u05E4\u05E9\u05EA"},
    {kScriptArabic, u"\u062D\u062F\u0631\u0634\u0635\u0637\u0639\u0644\u0645\u0648\u066E\u066F\u06A1\u06A9\u06AB"},
    {kScriptKorean, u"\uAD6C\uADF8\uB300\uB3C4\uB418\uB85C\uC5B4\uC5EC\uC694\uC9C0"},
    {kScriptJapanese, u"\u3059\u3066\u3068\u306E\u308B\u308C\u3092"},
    {kScriptSimplifiedChinese, u"\u4E2A\u4E8E"},
    {kScriptTraditionalChinese, u"\u8207"},
    {kScriptJapanese | kScriptSimplifiedChinese, u"\u4E0E"},
    {kScriptJapanese | kScriptTraditionalChinese, u"\u52D5\u696D"},
    {kScriptsChinese, u"\u4E4B\u4E5F"},
    {kScriptsHan,
     u"\u4E0A\u4E0D\u4E2D\u4E86\u4E8B\u4EBA\u53CA\u5927\u5B50\u5B9A\u5E74\u65E5\u6708\u6709\u672C"
     u"\u751F\u7528\u8005\u81EA\u8981\u9762"},
};

// How strongly a character that only one kind of Chinese writes speaks for simplified (above 0) or traditional (below
// 0). Simplified text uses 个于与 all the time, and traditional text never 与; 與動業 are rarer, and 業 is misread on
// simplified pages now and then. So a long page that shows none of the first is traditional.
struct ChineseLean {
    char16_t character;
    int32_t weight;
};

constexpr ChineseLean kChineseLeans[] = {
    {u'\u4E0E', 3}, {u'\u4E2A', 1}, {u'\u4E8E', 1}, {u'\u8207', -3}, {u'\u52D5', -2}, {u'\u696D', -1},
};

// A page that leans so far is of that kind; one that shows that little of simplified among so many ideographs is
// traditional; in between it may be either.
constexpr int32_t kSimplifiedLean = 4;
constexpr int32_t kTraditionalLean = 1;
constexpr int32_t kIdeographsToJudgeAbsence = 10;

// Among the few glyphs that a page of broken or black letter gives at some threshold, one is misread now and then.
constexpr int32_t kLeastGlyphsOfAScript = 2;

// A Japanese page reads kana by the dozen; a Chinese page shows one now and then, misread.
constexpr int32_t kLeastKana = 2;

}  // namespace

uint32_t ScriptsOf(char16_t character) {
    for (const ScriptCharacters& row : kScriptCharacters)
        if (row.characters.find(character) != std::u16string_view::npos) return row.scripts;
    return 0;
}

void ScriptCensus::Add(char16_t character) {
    ++m_glyphs;
    if (character >= u'0' && character <= u'9') ++m_digits;

    const uint32_t scripts = ScriptsOf(character);
    if (scripts == 0) return;
    ++m_scriptGlyphs;
    if ((scripts & ~kScriptsHan) == 0 && scripts != kScriptJapanese) ++m_ideographs;
    for (const ChineseLean& lean : kChineseLeans)
        if (lean.character == character) m_chineseLean += lean.weight;
    ++m_bySet[scripts];
    for (size_t bit = 0; bit < kScriptCount; ++bit)
        if (scripts & (1u << bit)) ++m_counts[bit];
}

uint32_t ScriptCensus::Scripts(const OSDResults* osd) const {
    if (!HasScriptText()) return 0;
    const uint32_t scripts = HanScripts(Unrivalled(Candidates()));
    return (scripts & kScriptsChinese) == kScriptsChinese ? ChineseScript(osd, scripts) : scripts;
}

int32_t ScriptCensus::CountOf(uint32_t scriptBit) const {
    return m_counts[static_cast<size_t>(std::countr_zero(scriptBit))];
}

int32_t ScriptCensus::CountApart(uint32_t scriptBit, uint32_t rivalBit) const {
    int32_t count = 0;
    for (uint32_t scripts = 0; scripts < m_bySet.size(); ++scripts)
        if ((scripts & scriptBit) != 0 && (scripts & rivalBit) == 0) count += m_bySet[scripts];
    return count;
}

bool ScriptCensus::HasScriptText() const {
    // Figures belong to every script, and must not outweigh the few words of a table.
    const bool manyDigits = Percent(m_digits, m_glyphs) > 20;
    const int32_t letters = manyDigits ? m_glyphs - m_digits : m_glyphs;

    const double scriptPercent = Percent(m_scriptGlyphs, letters);
    if (scriptPercent > 10 || (scriptPercent > 4 && manyDigits && m_scriptGlyphs >= 2) ||
        (scriptPercent > 3 && m_scriptGlyphs >= 16))
        return true;

    // Arabic letters join, so few of them stand alone to be read. A misread ideograph is one glyph against them,
    // however many scripts use it.
    const int32_t arabic = CountOf(kScriptArabic);
    const int32_t others = m_scriptGlyphs - arabic;
    return arabic >= kLeastGlyphsOfAScript && arabic > 2 * others && Percent(arabic, letters) > 2;
}

uint32_t ScriptCensus::Candidates() const {
    // A few misread glyphs of another script are no share of the page, and a single glyph is no evidence.
    uint32_t scripts = 0;
    for (size_t bit = 0; bit < kScriptCount; ++bit)
        if (m_counts[bit] >= kLeastGlyphsOfAScript && 4 * m_counts[bit] > m_scriptGlyphs) scripts |= 1u << bit;
    return scripts;
}

uint32_t ScriptCensus::Unrivalled(uint32_t candidates) const {
    // A script gives way to one whose own glyphs outnumber its own more than twice, counting only the glyphs that
    // the two do not share. One such glyph may be misread, and proves nothing.
    const auto outweighs = [&](uint32_t rival, uint32_t script) {
        const int32_t apart = CountApart(rival, script);
        return apart >= 2 && apart > 2 * CountApart(script, rival);
    };
    // The two kinds of Chinese share nearly all they write, and are told apart by HanScripts.
    const auto areChinese = [](uint32_t a, uint32_t b) { return (a | b) == kScriptsChinese; };
    uint32_t scripts = candidates;
    for (uint32_t script = 1; script < 1u << kScriptCount; script <<= 1) {
        if ((candidates & script) == 0) continue;
        for (uint32_t rival = 1; rival < 1u << kScriptCount; rival <<= 1) {
            if (rival == script || (candidates & rival) == 0 || areChinese(rival, script)) continue;
            if (outweighs(rival, script)) scripts &= ~script;
        }
    }
    return scripts;
}

uint32_t ScriptCensus::HanScripts(uint32_t scripts) const {
    if ((scripts & kScriptsChinese) == 0) return scripts;
    // Ideographs alone make no Japanese page.
    if (m_bySet[kScriptJapanese] < kLeastKana) scripts &= ~kScriptJapanese;
    if ((scripts & kScriptsChinese) != kScriptsChinese) return scripts;

    if (m_chineseLean >= kSimplifiedLean) return scripts & ~kScriptTraditionalChinese;
    const bool showsTraditional = m_chineseLean < 0;
    if (m_chineseLean <= kTraditionalLean && (showsTraditional || m_ideographs >= kIdeographsToJudgeAbsence))
        return scripts & ~kScriptSimplifiedChinese;
    return scripts;
}

uint32_t ScriptCensus::ChineseScript(const OSDResults* osd, uint32_t scripts) const {
    if (!osd || !osd->HasScript()) return scripts;
    if (osd->script != kScriptSimplifiedChinese && osd->script != kScriptTraditionalChinese) return scripts;

    // The glyphs could not tell which kind of Chinese the page is; the plug-in saw which. The other scripts that the
    // glyphs showed stay.
    return (scripts & ~kScriptsChinese) | static_cast<uint32_t>(osd->script);
}

std::wstring LanguageCodesOf(uint32_t scriptBits) {
    constexpr std::array kCodes{L"ja,", L"ko,", L"zh,", L"zt,", L"el,", L"he,", L"ar,"};
    std::wstring codes;
    for (size_t bit = 0; bit < kCodes.size(); ++bit)
        if (scriptBits & (1u << bit)) codes += kCodes[bit];
    if (!codes.empty()) codes.pop_back();
    return codes;
}

}  // namespace glyphs
