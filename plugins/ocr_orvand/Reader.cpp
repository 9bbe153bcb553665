#include "Reader.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>

#ifdef _OPENMP
#include <omp.h>
#endif

#include "core/Units.h"
#include "platform/Text.h"

using namespace tesseract;

namespace ocr_orvand {
namespace {

// The resolutions that Tesseract believes.
constexpr unsigned kMinDpi = 70;
constexpr unsigned kMaxDpi = 2400;

// Keeps Tesseract on the calling thread. Its workers spin while they wait, which gains little on an idle machine and
// makes a page many times slower on a busy one.
#ifdef _OPENMP
class SingleThreaded {
public:
    SingleThreaded() { omp_set_max_active_levels(0); }
    ~SingleThreaded() { omp_set_max_active_levels(m_levels); }

private:
    int m_levels = omp_get_max_active_levels();
};
#else
struct SingleThreaded {};
#endif

Box BoxAt(const ResultIterator& at, PageIteratorLevel level) {
    Box box;
    at.BoundingBox(level, &box.left, &box.top, &box.right, &box.bottom);
    return box;
}

Line EmptyLineAt(const ResultIterator& at) {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    if (!at.Baseline(RIL_TEXTLINE, &x1, &y1, &x2, &y2)) y1 = y2 = BoxAt(at, RIL_TEXTLINE).bottom;
    const double slope = Ratio(y2 - y1, x2 - x1);
    return {.baseLineAtZero = y1 - slope * x1, .slope = slope};
}

Word EmptyWordAt(const ResultIterator& at) {
    bool style = false;
    int sizePt = 0, fontId = 0;
    at.WordFontAttributes(&style, &style, &style, &style, &style, &style, &sizePt, &fontId);
    return {.box = BoxAt(at, RIL_WORD),
            .confidencePercent = static_cast<unsigned>(std::clamp(Round(at.Confidence(RIL_WORD)), 0, 100)),
            .sizePt = static_cast<unsigned>(std::max(sizePt, 0)),
            .rightToLeft = at.WordDirection() == DIR_RIGHT_TO_LEFT};
}

// Blocks, lines and words are opened by their first symbol: rules and pictures come as blanks, and open none.
Reading Collect(ResultIterator& at) {
    Reading reading;
    bool newBlock = true, newLine = true, newWord = true;
    do {
        newBlock = newBlock || at.IsAtBeginningOf(RIL_BLOCK);
        newLine = newLine || newBlock || at.IsAtBeginningOf(RIL_TEXTLINE);
        newWord = newWord || newLine || at.IsAtBeginningOf(RIL_WORD);
        if (at.Empty(RIL_SYMBOL)) continue;
        const std::unique_ptr<const char[]> utf8(at.GetUTF8Text(RIL_SYMBOL));
        std::wstring text = orvand::pal::FromUtf8(utf8 ? utf8.get() : "");
        if (text.find_first_not_of(L' ') == text.npos) continue;

        if (newBlock) reading.emplace_back();
        if (newLine) reading.back().push_back(EmptyLineAt(at));
        std::vector<Word>& words = reading.back().back().words;
        if (newWord) words.push_back(EmptyWordAt(at));
        words.back().symbols.push_back({std::move(text), BoxAt(at, RIL_SYMBOL)});
        newBlock = newLine = newWord = false;
    } while (at.Next(RIL_SYMBOL));
    return reading;
}

}  // namespace

Reader::Reader() : m_api(std::make_unique<TessBaseAPI>()) {
    // Its remarks would land on the host's standard error.
    m_api->SetVariable("debug_file", "/dev/null");
}

Reader::~Reader() = default;

const char* Reader::Version() { return TessBaseAPI::Version(); }

std::vector<std::string> Reader::InstalledData() {
    // Starting without a language loads nothing, but finds the folder of the data.
    const Reader reader;
    reader.m_api->Init(nullptr, "");
    std::vector<std::string> names;
    reader.m_api->GetAvailableLanguagesAsVector(&names);
    return names;
}

std::unique_ptr<Reader> Reader::Open(const std::string& data) {
    auto reader = std::make_unique<Reader>();
    return reader->m_api->Init(nullptr, data.c_str(), OEM_LSTM_ONLY) == 0 ? std::move(reader) : nullptr;
}

Reading Reader::Read(const UprightPicture& picture, Layout layout) {
    [[maybe_unused]] const SingleThreaded singleThreaded;
    m_api->SetPageSegMode(layout == Layout::OneBlock ? PSM_SINGLE_BLOCK : PSM_AUTO);
    m_api->SetImage(picture.Pixels(), picture.Width(), picture.Height(), 1, picture.Width());
    m_api->SetSourceResolution(static_cast<int>(std::clamp(picture.Dpi(), kMinDpi, kMaxDpi)));

    Reading reading;
    if (m_api->Recognize(nullptr) == 0) {
        if (const std::unique_ptr<ResultIterator> at{m_api->GetIterator()}) reading = Collect(*at);
    }
    m_api->Clear();
    return reading;
}

}  // namespace ocr_orvand
