/*
 * Turns a reading of an upright picture into result objects: a region for each block, whose
 * constructor builds its lines, which in turn build their words and characters. Positions go
 * through the picture's ToImage on the way, so the results refer to the source image, although the
 * reading was made on a turned copy with a margin.
 */
#include "TextResults.h"

#include <algorithm>

#include "core/Color.h"
#include "core/Units.h"

using namespace OrvandOCR;

namespace ocr_orvand {
namespace {

OCRRectangle BoundsOf(const Box& box, const UprightPicture& picture) {
    const OCRPoint a = picture.ToImage(box.left, box.top);
    // A box ends one past its last pixel, so 1 comes off. An empty box still gives its first
    // pixel.
    const OCRPoint b = picture.ToImage(std::max(box.right - 1, box.left), std::max(box.bottom - 1, box.top));
    // A turn can swap the corners. In an image 100 high under a clockwise quarter turn, the box 20
    // to 30 both ways gives (4, 95) and (13, 86), so y runs from 86 to 95.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Where the line's baseline passes the middle of the box.
uint32_t BaseLineOf(const Line& line, const Box& box, const UprightPicture& picture) {
    const int x = (box.left + box.right) / 2;
    const OCRPoint point = picture.ToImage(x, Round(line.BaseLineAt(x)));
    // After a quarter turn the baseline is a column of the image, so its place is an x.
    return picture.Degrees() % 180 == 0 ? point.y : point.x;
}

// Tesseract is sure of nearly every symbol that it settles on. Its confidence in the word says more, so that stands for
// each of the characters.
class TextChar : public COCRResultsTextChar {
public:
    TextChar(const Symbol& symbol, const Word& word, const Line& line, const UprightPicture& picture) {
        m_text = symbol.text;
        m_bounds = BoundsOf(symbol.box, picture);
        m_baseLine = BaseLineOf(line, symbol.box, picture);
        m_confidence = word.confidencePercent;
        m_fontSize = word.sizePt;
        m_charColor = picture.IsInverse() ? kWhite : kBlack;
        m_backgroundColor = picture.IsInverse() ? kBlack : kWhite;
    }
};

class TextLine : public COCRResultsTextLine {
public:
    TextLine(const Line& line, const UprightPicture& picture) {
        for (const Word& word : line.words) {
            auto textWord = std::make_unique<COCRResultsTextWord>(word.rightToLeft);
            for (const Symbol& symbol : word.symbols)
                textWord->AddChar(std::make_unique<TextChar>(symbol, word, line, picture).release(), false);
            AddWord(textWord.release());
        }
        // The line must have at least one word. Top and bottom can stay unset because BaseLineOf
        // reads only left and right.
        m_baseLine =
            BaseLineOf(line, {.left = line.words.front().box.left, .right = line.words.back().box.right}, picture);
    }
};

class TextRegion : public COCRResultsTextRegion {
public:
    TextRegion(const Block& block, const UprightPicture& picture)
        : m_textAngle(picture.Degrees()), m_inverse(picture.IsInverse()) {
        for (const Line& line : block) m_lines.push_back(std::make_unique<TextLine>(line, picture));
        RegenBounds();
    }

    int GetTextAngle() const override { return m_textAngle; }
    bool IsInverse() const override { return m_inverse; }

private:
    int m_textAngle;
    bool m_inverse;
};

}  // namespace

std::unique_ptr<IOCRResults> ResultsOf(const Reading& reading, const UprightPicture& picture, OCRImageBase* baseImage) {
    auto results = std::make_unique<COCRResults>(baseImage);
    for (const Block& block : reading) results->AddRegion(std::make_unique<TextRegion>(block, picture).release());
    return results;
}

}  // namespace ocr_orvand
