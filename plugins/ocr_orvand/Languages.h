#pragma once

#include <string>
#include <vector>

namespace ocr_orvand {

struct Language {
    std::string code;  // as in the library's language table
    std::string data;  // the name of Tesseract's language data
};

// The languages that can be read with the given data.
std::vector<Language> LanguagesWith(const std::vector<std::string>& installedData);

}  // namespace ocr_orvand
