#pragma once

// The levels of recognised text, for engines to derive from and fill. The library itself builds none of them.

#include <cstdint>
#include <string>

#include "ocr/IOCRResults.h"
#include "ocr/OwnedList.h"
#include "platform/Export.h"

namespace OrvandOCR {

inline constexpr uint32_t kNoBaseLine = 0xFFFFFFFF;

// One character as a reader sees it, which may take several code points.
class ORVAND_API COCRResultsTextChar : public IOCRResultsTextChar {
public:
    const OCRRectangle& GetBounds() const override { return m_bounds; }
    const wchar_t* GetCharString() const override { return m_text.c_str(); }
    unsigned GetBaseLine() const override { return m_baseLine; }
    unsigned GetCharConfidence() const override { return m_confidence; }
    const wchar_t* GetFontFamilyName() const override { return m_fontFamilyName.c_str(); }
    const wchar_t* GetFontName() const override { return m_fontName.c_str(); }
    unsigned GetFontSize() const override { return m_fontSize; }
    unsigned GetFontScale() const override { return m_fontScale; }
    uint32_t GetFontAttributes() const override { return m_fontAttributes; }
    OCRColor GetCharColor() const override { return m_charColor; }
    OCRColor GetBackgroundColor() const override { return m_backgroundColor; }

    void SetBaseLine(unsigned baseLine) { m_baseLine = baseLine; }
    void SetCharColor(const OCRColor& color) { m_charColor = color; }
    void SetFontSize(unsigned size) { m_fontSize = size; }

protected:
    std::wstring m_text;
    OCRRectangle m_bounds;
    uint32_t m_baseLine = 0;
    std::wstring m_fontName;
    std::wstring m_fontFamilyName;
    uint32_t m_fontSize = 0;
    uint32_t m_fontScale = 0;
    uint32_t m_fontAttributes = 0;
    OCRColor m_charColor{};
    OCRColor m_backgroundColor{};
    uint32_t m_confidence = 0;
};

class ORVAND_API COCRResultsTextWord : public IOCRResultsTextWord {
public:
    explicit COCRResultsTextWord(bool rightToLeft = false) : m_rightToLeft(rightToLeft) {}

    const OCRRectangle& GetBounds() const override { return m_bounds; }
    unsigned GetCharCount() const override { return m_chars.Count(); }
    IOCRResultsTextChar* GetChar(unsigned index) const override { return m_chars.At(index, GetCharCount()); }
    const wchar_t* GetCharString() override;
    unsigned GetWordConfidence() const override { return m_confidence; }
    unsigned GetBaseLine() const override { return m_baseLine; }
    bool IsRtlWord() const override { return m_rightToLeft; }

    // Takes the character over and widens the bounds. Null is ignored.
    void AddChar(COCRResultsTextChar* character, bool atFront);
    // The character becomes the caller's.
    void RemoveChar(unsigned index) { m_chars.Disown(index); }
    // The bounds become the union of the characters', the baseline and the confidence their means.
    void RegenBounds();

protected:
    OCRRectangle m_bounds;
    OwnedList<IOCRResultsTextChar> m_chars;
    std::wstring m_text;
    bool m_rightToLeft;
    uint32_t m_confidence = 0;
    uint32_t m_baseLine = kNoBaseLine;
};

class ORVAND_API COCRResultsTextLine : public IOCRResultsTextLine {
public:
    const OCRRectangle& GetBounds() const override { return m_bounds; }
    unsigned GetWordCount() const override { return m_words.Count(); }
    IOCRResultsTextWord* GetWord(unsigned index) const override { return m_words.At(index, GetWordCount()); }
    unsigned GetBaseLine() const override { return m_baseLine; }

    // Takes the word over and widens the bounds. False for null.
    bool AddWord(IOCRResultsTextWord* word);
    // The word becomes the caller's.
    void RemoveWord(unsigned index) { m_words.Disown(index); }
    void SetBounds(const OCRRectangle& bounds) { m_bounds = bounds; }
    void SetBounds(unsigned left, unsigned top, unsigned right, unsigned bottom) {
        m_bounds = {left, top, right, bottom};
    }
    // Renews the words too. The line's baseline stays.
    void RegenBounds();

protected:
    OwnedList<IOCRResultsTextWord>& GetWords() { return m_words; }

    OCRRectangle m_bounds;
    OwnedList<IOCRResultsTextWord> m_words;
    uint32_t m_baseLine = kNoBaseLine;
};

class ORVAND_API COCRResultsTextRegion : public IOCRResultsTextRegion {
public:
    OCRRectangle& GetBounds() override { return m_bounds; }
    unsigned GetLineCount() const override { return m_lines.Count(); }
    IOCRResultsTextLine* GetLine(unsigned index) const override { return m_lines.At(index, GetLineCount()); }

    // Renews the lines too.
    void RegenBounds();
    // Sorts the lines by their tops. Lines that share a band of the page are broken into lines of one word, from left
    // to right; a word for which CreateEmptyTextLine gives no line stays in its old one.
    void ProcessIntersectingLines();

protected:
    // A new COCRResultsTextLine like the model but without words, or null.
    virtual IOCRResultsTextLine* CreateEmptyTextLine(const IOCRResultsTextLine* /*model*/) { return nullptr; }

    OCRRectangle m_bounds;
    OwnedList<IOCRResultsTextLine> m_lines;

private:
    void MoveWordsToNewLines(IOCRResultsTextLine& line, OwnedList<IOCRResultsTextLine>& newLines);
    size_t BreakUpLines(size_t first, size_t end);
};

}  // namespace OrvandOCR
