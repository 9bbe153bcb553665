#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Languages.h"
#include "Reader.h"
#include "orvandocr.h"

namespace ocr_orvand {

// The own engine: it has Tesseract read what the library has found to be text. Any thread may call it; they take turns
// at reading.
//
// Images come with their bottom line in row 0, but in the results the y axis runs DOWN: bounds and baselines count
// pixels from the top left corner of the image as a reader sees it. For text that runs up or down the image, a baseline
// is an x coordinate. Confidences run from 0 to 100, font sizes are points, and colours are black and white only.
class TesseractEngine final : public COrvandOcrEngine {
public:
    // It reads nothing until a language has been set.
    TesseractEngine() : m_languages(LanguagesWith(Reader::InstalledData())) {}

    void Shutdown() override;
    const char* GetEngineName() const override { return "Tesseract"; }
    const char* GetEngineVersion() const override { return Reader::Version(); }

    unsigned GetLanguages(char** codes, unsigned capacity) override;
    const char* GetLanguage() override;
    bool SetLanguage(const char* code) override;

    OrvandOCR::IOCRResults* RecognizeImage(OrvandOCR::OCRImageBase* image, ENUM_CXIMAGEPLUS_TYPES type,
                                           DWORD flags) override;
    // The results have no base image. Throws std::bad_alloc when there is no memory to copy a raster with pixels.
    OrvandOCR::IOCRResults* RecognizeBitmap(CGMBitmap* bitmap, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) override;
    // Tries the four turns until one reads well, so it is far slower than the library's angle pass. False when nothing
    // can be read.
    bool DetectRotation(OrvandOCR::OCRImage* image, double& angle, DWORD flags) override;

    void PluginOperation1() override {}
    void PluginOperation2() override {}
    void PluginOperation3() override {}
    void PluginOperation4() override {}
    void PluginOperation5() override {}

private:
    OrvandOCR::IOCRResults* Recognize(const UprightPicture& picture, OrvandOCR::OCRImageBase* baseImage);
    Reading Read(const UprightPicture& picture, Reader::Layout layout);

    std::vector<Language> m_languages;
    std::mutex m_mutex;  // guards the two below
    const Language* m_language = nullptr;
    std::unique_ptr<Reader> m_reader;
};

}  // namespace ocr_orvand
