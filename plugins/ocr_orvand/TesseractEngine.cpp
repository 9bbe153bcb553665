/*
 * Makes upright pictures of the library's images, has the current Reader read them and turns the
 * readings into results or an angle. RecognizeImage and RecognizeBitmap meet in Recognize, while
 * DetectRotation compares readings at several turns; they all reach Tesseract through Read. Read
 * locks m_mutex for one reading at a time, so a method that already holds it must not call Read: a
 * std::mutex can't be locked twice by one thread. Without a reader, readings are empty.
 */
#include "TesseractEngine.h"

#include <algorithm>
#include <cmath>

#include "TextResults.h"
#include "core/Units.h"

using namespace OrvandOCR;

namespace ocr_orvand {
namespace {

// Text that lies on its side or its head stays far below this.
constexpr double kUprightConfidencePercent = 80;

// The mean over all symbols; 0 without any.
double ConfidencePercent(const Reading& reading) {
    double sum = 0;
    double symbols = 0;
    for (const Block& block : reading) {
        for (const Line& line : block) {
            for (const Word& word : line.words) {
                // Weighted by length: nine symbols at 90 and one at 40 give 85, not 65.
                sum += static_cast<double>(word.confidencePercent * word.symbols.size());
                symbols += static_cast<double>(word.symbols.size());
            }
        }
    }
    return Ratio(sum, symbols);
}

// The median tilt of the lines, counter-clockwise. The reading must not be empty.
double SkewDegrees(const Reading& reading) {
    std::vector<double> slopes;
    for (const Block& block : reading)
        for (const Line& line : block) slopes.push_back(line.slope);
    // With an even number of lines this is the upper of the middle two: index 2 of 4.
    const auto median = slopes.begin() + std::ssize(slopes) / 2;
    std::ranges::nth_element(slopes, median);
    // The y axis runs down, so a positive slope falls to the right, which is clockwise: a slope of
    // 0.0175 gives about -1 degree.
    return -std::atan(*median) / DegreesToRadians(1);
}

}  // namespace

void TesseractEngine::Shutdown() {
    const std::scoped_lock lock(m_mutex);
    m_reader.reset();
    // Cleared together with the reader; otherwise SetLanguage would take the data for loaded and
    // open no new reader.
    m_language = nullptr;
}

unsigned TesseractEngine::GetLanguages(char** codes, unsigned capacity) {
    const unsigned count = codes ? std::min(capacity, static_cast<unsigned>(m_languages.size())) : 0;
    // The pointers lead into the engine's own strings and are valid only as long as the engine
    // lives.
    for (unsigned i = 0; i < count; ++i) codes[i] = m_languages[i].code.data();
    return count;
}

const char* TesseractEngine::GetLanguage() {
    const std::scoped_lock lock(m_mutex);
    return m_language ? m_language->code.c_str() : nullptr;
}

bool TesseractEngine::SetLanguage(const char* code) {
    const auto language = std::ranges::find(m_languages, code ? code : "", &Language::code);
    if (language == m_languages.end()) return false;

    const std::scoped_lock lock(m_mutex);
    // Languages that share data, such as en-us and en-gb, change over without loading anything.
    if (!m_language || m_language->data != language->data) {
        // Opened before the old reader is given up, so after a failure the previous language still
        // works.
        std::unique_ptr<Reader> reader = Reader::Open(language->data);
        if (!reader) return false;
        m_reader = std::move(reader);
    }
    m_language = &*language;
    return true;
}

IOCRResults* TesseractEngine::RecognizeImage(OCRImageBase* image, ENUM_CXIMAGEPLUS_TYPES, DWORD flags) {
    if (!UprightPicture::CanShow(image)) return nullptr;
    return Recognize(UprightPicture(*image, 0, flags & OCR_FLAG_INVERSE), image);
}

IOCRResults* TesseractEngine::RecognizeBitmap(CGMBitmap* bitmap, ENUM_CXIMAGEPLUS_TYPES, DWORD flags) {
    const std::unique_ptr<OCRImage> image(CreateOCRImage(bitmap));
    if (!UprightPicture::CanShow(image.get())) return nullptr;
    // No base image is passed on, because the image made here is gone when the method returns.
    return Recognize(UprightPicture(*image, bitmap->GetComponentTextAngle(), flags & OCR_FLAG_INVERSE), nullptr);
}

bool TesseractEngine::DetectRotation(OCRImage* image, double& angle, DWORD flags) {
    if (!UprightPicture::CanShow(image)) return false;

    double best = 0;
    for (const int degrees : {0, 90, 270, 180}) {
        // Left to find the layout, Tesseract would turn sideways lines by itself.
        const Reading reading =
            Read(UprightPicture(*image, degrees, flags & OCR_FLAG_INVERSE), Reader::Layout::OneBlock);
        // Strictly greater, so a tie keeps the earlier turn, and a reading without symbols never
        // gets to SkewDegrees, which needs a line. If nothing is read at any turn, the angle stays
        // untouched.
        if (const double confidence = ConfidencePercent(reading); confidence > best) {
            best = confidence;
            angle = (flags & OCR_FLAG_AUTOROTATE ? degrees : 0) + (flags & OCR_FLAG_DESKEW ? SkewDegrees(reading) : 0);
        }
        // An upright page that reads at 85 costs one reading; one that stays below 80 at each turn
        // costs four, and the best of them counts.
        if (best >= kUprightConfidencePercent) break;
    }
    return best > 0;
}

IOCRResults* TesseractEngine::Recognize(const UprightPicture& picture, OCRImageBase* baseImage) {
    // A component may hold several columns, but the search for them overlooks a word or two that stand alone.
    Reading reading = Read(picture, Reader::Layout::Unknown);
    if (reading.empty()) reading = Read(picture, Reader::Layout::OneBlock);
    // Ownership passes to the caller, who gets null if both layouts found nothing.
    return reading.empty() ? nullptr : ResultsOf(reading, picture, baseImage).release();
}

Reading TesseractEngine::Read(const UprightPicture& picture, Reader::Layout layout) {
    const std::scoped_lock lock(m_mutex);
    return m_reader ? m_reader->Read(picture, layout) : Reading();
}

}  // namespace ocr_orvand

// Null for a language whose data is not installed.
extern "C" ORVAND_API IOrvandOCREngine* Create_Orvd_Engine(const char* language) {
    // Held by a unique_ptr until the language is set, so that a failure destroys the engine again.
    auto engine = std::make_unique<ocr_orvand::TesseractEngine>();
    return engine->SetLanguage(language) ? engine.release() : nullptr;
}
