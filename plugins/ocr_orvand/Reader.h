#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "UprightPicture.h"

namespace tesseract {
class TessBaseAPI;
}

namespace ocr_orvand {

// What was read, in the pixels of the upright picture. Right and bottom lie just outside a box.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct Symbol {
    std::wstring text;
    Box box;
};

struct Word {
    std::vector<Symbol> symbols;  // in the order of reading
    Box box;
    unsigned confidencePercent = 0;
    unsigned sizePt = 0;
    bool rightToLeft = false;
};

struct Line {
    std::vector<Word> words;
    double baseLineAtZero = 0;
    double slope = 0;

    double BaseLineAt(double x) const { return baseLineAtZero + slope * x; }
};

using Block = std::vector<Line>;
// No block, line or word of it is empty.
using Reading = std::vector<Block>;

// Tesseract with the data of one language, and the only class that calls it. One thread uses a reader at a time.
class Reader {
public:
    enum class Layout { Unknown, OneBlock };

    static const char* Version();
    static std::vector<std::string> InstalledData();
    // Null when the data can't be loaded.
    static std::unique_ptr<Reader> Open(const std::string& data);

    Reader();
    ~Reader();

    Reading Read(const UprightPicture& picture, Layout layout);

private:
    std::unique_ptr<tesseract::TessBaseAPI> m_api;
};

}  // namespace ocr_orvand
