/*
 * Checks the OCR result containers by building words, lines and regions by hand and comparing
 * their text and bounds. Region turns strings into lines of one-letter words, so that after
 * ProcessIntersectingLines its Lines shows at a glance which words share a line and in what order.
 * The graphic tests build regions from bare numbers, or from the first bytes of an image that is
 * read under several pixel types.
 */
#include <gmock/gmock.h>

#include <functional>

#include "core/Color.h"
#include "orvandocr.h"

using namespace OrvandOCR;
using testing::ElementsAre;

namespace {

struct Char : COCRResultsTextChar {
    Char(const wchar_t* text, const OCRRectangle& bounds, unsigned baseLine = 0, unsigned confidence = 0) {
        m_text = text;
        m_bounds = bounds;
        m_baseLine = baseLine;
        m_confidence = confidence;
    }
};

struct Region : COCRResultsTextRegion {
    // Asked once for each word that is to get a line of its own.
    std::function<bool()> makesLine = [] { return true; };

    int GetTextAngle() const override { return 0; }
    bool IsInverse() const override { return false; }
    IOCRResultsTextLine* CreateEmptyTextLine(const IOCRResultsTextLine*) override {
        // Null plays the part of a line that could not be made; the word that asked must then stay
        // where it is.
        return makesLine() ? new COCRResultsTextLine : nullptr;
    }

    // Each word is one letter, whose place in the alphabet is its place from the left.
    void AddLine(std::wstring_view letters, unsigned top, unsigned bottom) {
        auto* line = new COCRResultsTextLine;
        m_lines.Append(line);
        for (const wchar_t letter : letters) {
            // The letter a spans 0 to 8 and y spans 240 to 248, so different letters never overlap
            // sideways.
            const unsigned left = 10 * (letter - L'a');
            auto* word = new COCRResultsTextWord;
            word->AddChar(new Char(std::wstring(1, letter).c_str(), {left, top, left + 8, bottom}), false);
            line->AddWord(word);
        }
    }

    std::vector<std::wstring> Lines() const {
        std::vector<std::wstring> lines(GetLineCount());
        for (unsigned l = 0; l < lines.size(); ++l)
            for (unsigned w = 0; w < GetLine(l)->GetWordCount(); ++w)
                lines[l] += GetLine(l)->GetWord(w)->GetCharString();
        return lines;
    }
};

TEST(TextResults, WordGathersItsCharacters) {
    COCRResultsTextWord word;
    word.AddChar(new Char(L"b", {20, 5, 29, 15}, 10, 90), false);
    // The true flag puts a before b, although it is added later.
    word.AddChar(new Char(L"a", {10, 7, 19, 15}, 11, 91), true);
    word.AddChar(new Char(L"c", {30, 7, 39, 18}, 13, 91), false);
    EXPECT_STREQ(word.GetCharString(), L"abc");
    EXPECT_EQ(word.GetBounds(), (OCRRectangle{10, 5, 39, 18}));
    EXPECT_EQ(word.GetChar(3), nullptr);
    word.RegenBounds();
    // Both are whole-number averages: 34 / 3 gives 11 and 272 / 3 gives 90.
    EXPECT_EQ(word.GetBaseLine(), 11u);
    EXPECT_EQ(word.GetWordConfidence(), 90u);
    EXPECT_EQ(COCRResultsTextWord(word).GetCharCount(), 0u);

    // RemoveChar detaches a character without deleting it, so the test takes ownership first,
    // while index 0 still finds it.
    const std::unique_ptr<IOCRResultsTextChar> removed(word.GetChar(0));
    word.RemoveChar(0);
    // Two characters are left, so index 2 is out of range and must change nothing.
    word.RemoveChar(2);
    word.RegenBounds();
    EXPECT_STREQ(word.GetCharString(), L"bc");
    EXPECT_EQ(word.GetBounds(), (OCRRectangle{20, 5, 39, 18}));
}

TEST(TextResults, LinesOnOneBandAreBrokenIntoWordsFromLeftToRight) {
    Region region;
    region.AddLine(L"xy", 200, 220);
    region.AddLine(L"ac", 103, 123);  // overlaps the next by exactly 85 percent
    region.AddLine(L"bd", 100, 120);
    // It shares 16 of 20 rows with bd, the topmost line, but 19 of 20 with ac.
    region.AddLine(L"ef", 104, 124);  // by less, and only the band's first line counts
    region.AddLine(L"w", 200, 220);
    region.ProcessIntersectingLines();
    EXPECT_THAT(region.Lines(), ElementsAre(L"a", L"b", L"c", L"d", L"ef", L"w", L"x", L"y"));
    region.RegenBounds();
    EXPECT_EQ(region.GetBounds(), (OCRRectangle{0, 100, 248, 220}));
}

TEST(TextResults, WordThatGetsNoNewLineStaysInItsOld) {
    Region region;
    region.AddLine(L"bf", 102, 122);
    region.AddLine(L"ace", 100, 120);
    region.makesLine = [] { return false; };
    region.ProcessIntersectingLines();
    EXPECT_THAT(region.Lines(), ElementsAre(L"ace", L"bf"));

    region.makesLine = [calls = 0]() mutable { return ++calls == 1; };
    region.ProcessIntersectingLines();
    // Only a, the first word to ask, gets a new line; b and c stay with f and e.
    EXPECT_THAT(region.Lines(), ElementsAre(L"a", L"bf", L"ce"));
}

TEST(GraphicResults, KindBoundsAndScale) {
    COCRResultsGraphicRegion thin(5, 7, 1, 40, kBlack, 3, true, false);
    EXPECT_EQ(thin.GetGraphicType(), OCR_GRAPHIC_LINE);
    // Right and bottom are inclusive: 5 + 1 - 1 is 5, and 7 + 40 - 1 is 46.
    EXPECT_EQ(thin.GetBounds(), (OCRRectangle{5, 7, 5, 46}));
    thin.Scale(300, 150);
    // Halving drops the remainder: 5 gives 2, 7 gives 3 and 46 gives 23.
    EXPECT_EQ(thin.GetBounds(), (OCRRectangle{2, 3, 2, 23}));
    EXPECT_EQ(COCRResultsGraphicRegion(0, 0, 2, 2, kBlack, 0, false, false).GetGraphicType(), OCR_GRAPHIC_OUTLINE);
    EXPECT_EQ(COCRResultsGraphicRegion(0, 0, 2, 2, kBlack, 0, true, false).GetGraphicType(), OCR_GRAPHIC_FILLED);
}

TEST(GraphicResults, ColorIsThatOfTheFirstPixel) {
    OCRImage image;
    const auto colorAs = [&image](OCR_IMAGE_TYPE type) {
        image.SetImageDataType(type);
        return COrvandOCRResultsGraphicRegion(&image, true).GetColor();
    };
    EXPECT_EQ(colorAs(OCR_IMAGE_BGR24), kBlack);

    image.SetData(static_cast<unsigned char*>(::operator new(4)));
    std::ranges::copy(std::array<uint8_t, 4>{0xD0, 2, 3, 4}, image.GetData());
    // 0xD0 is 1101 0000 in binary, so the first pixel is 1, 3, 13 or 208 at one, two, four or
    // eight bits.
    EXPECT_EQ(colorAs(OCR_IMAGE_INDEXED1), kWhite);
    EXPECT_EQ(colorAs(OCR_IMAGE_INDEXED4), kBlack);
    EXPECT_EQ(colorAs(OCR_IMAGE_INDEXED8), GrayColor(0xD0));
    EXPECT_EQ(colorAs(OCR_IMAGE_RGB24), Rgb(0xD0, 2, 3));
    EXPECT_EQ(colorAs(OCR_IMAGE_BGR24), Rgb(3, 2, 0xD0));
    EXPECT_EQ(colorAs(OCR_IMAGE_BGRA32), kBlack);

    image.CreateEmptyPalette(256);
    // Red repeats the index, so a colour tells which entry was looked up.
    for (int i = 0; i < 256; ++i) image.GetPalette()[i] = Rgb(static_cast<uint8_t>(i), 0, 9);
    EXPECT_EQ(colorAs(OCR_IMAGE_INDEXED1), Rgb(1, 0, 9));
    EXPECT_EQ(colorAs(OCR_IMAGE_INDEXED2), Rgb(3, 0, 9));
    EXPECT_EQ(colorAs(OCR_IMAGE_INDEXED4), Rgb(13, 0, 9));
    EXPECT_EQ(colorAs(OCR_IMAGE_INDEXED8), Rgb(0xD0, 0, 9));
}

}  // namespace
