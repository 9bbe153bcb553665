#pragma once

#include <array>
#include <cstdint>
#include <string>

struct OSDResults;

namespace glyphs {

// The ScriptBits that a character speaks for; 0 for most.
uint32_t ScriptsOf(char16_t character);

// Counts the characters of a page's upright glyphs by script, and tells from the counts which scripts the page uses.
// A few accidental matches on a Latin page set no bit, and a few misread glyphs of another script add none.
class ScriptCensus {
public:
    // 0 stands for a glyph that was read without being named.
    void Add(char16_t character);

    // ScriptBits. A plug-in's results, which may be null, only help to choose between the two kinds of Chinese.
    uint32_t Scripts(const OSDResults* osd) const;

private:
    static constexpr size_t kScriptCount = 7;

    int32_t CountOf(uint32_t scriptBit) const;
    // The glyphs of the one script that the other does not use.
    int32_t CountApart(uint32_t scriptBit, uint32_t rivalBit) const;
    bool HasScriptText() const;
    uint32_t Candidates() const;
    uint32_t Unrivalled(uint32_t candidates) const;
    // Japanese needs kana, and the kinds of Chinese are told apart by the characters that only one of them writes.
    uint32_t HanScripts(uint32_t scripts) const;
    // When the glyphs leave both kinds of Chinese, a plug-in that saw one of them decides.
    uint32_t ChineseScript(const OSDResults* osd, uint32_t scripts) const;

    int32_t m_glyphs = 0;
    int32_t m_digits = 0;
    int32_t m_scriptGlyphs = 0;
    int32_t m_ideographs = 0;                           // of any kind
    int32_t m_chineseLean = 0;                          // above 0 simplified, below traditional
    std::array<int32_t, kScriptCount> m_counts{};       // by bit number; an ideograph can count for several
    std::array<int32_t, 1u << kScriptCount> m_bySet{};  // by the ScriptBits of the character
};

// The language codes of the scripts, separated by commas.
std::wstring LanguageCodesOf(uint32_t scriptBits);

}  // namespace glyphs
