/*
 * Turns the names of installed Tesseract data into the language codes that can be offered. A fixed
 * table pairs each data name with its codes; LanguagesWith keeps the rows whose data is installed
 * and makes one entry of each code. Installed data without a row is passed over.
 */
#include "Languages.h"

#include <algorithm>
#include <sstream>

namespace ocr_orvand {
namespace {

struct LanguageData {
    const char* name;
    const char* codes;  // separated by blanks
};

// Names are compared exactly. The order of the rows, not that of the installed data, carries over
// to the result.
constexpr LanguageData kLanguageData[] = {
    {"afr", "af"},
    {"ara", "ar ar-sa ar-iq ar-eg ar-ly ar-dz ar-ma ar-tn ar-om ar-ye ar-sy ar-jo ar-lb ar-kw ar-ae ar-bh ar-qa"},
    {"bel", "be"},
    {"bul", "bg"},
    {"cat", "ca"},
    {"ces", "cs"},
    {"chi_sim", "zh zh-cn zh-sg"},
    {"chi_tra", "zh-tw zh-hk"},
    {"dan", "da"},
    {"deu", "de de-ch de-at de-lu de-li"},
    {"ell", "el"},
    {"eng", "en en-us en-gb en-au en-ca en-nz en-ie en-za en-jm en-cb en-bz en-tt"},
    {"est", "et"},
    {"eus", "eu"},
    {"fao", "fo"},
    {"fas", "fa"},
    {"fin", "fi"},
    {"fra", "fr fr-be fr-ca fr-ch fr-lu"},
    {"gla", "gd"},
    {"gle", "ga"},
    {"heb", "he"},
    {"hin", "hi"},
    {"hrv", "hr"},
    {"hun", "hu"},
    {"hye", "hy"},
    {"ind", "id"},
    {"isl", "is"},
    {"ita", "it it-ch"},
    {"jpn", "ja"},
    {"kat", "ka"},
    {"kor", "ko ko-jo"},
    {"lav", "lv"},
    {"lit", "lt"},
    {"mkd", "mk"},
    {"mlt", "mt"},
    {"msa", "ms"},
    {"nld", "nl nl-be"},
    {"nor", "nb nn"},
    {"pol", "pl"},
    {"por", "pt pt-br"},
    {"ron", "ro ro-mo"},
    {"rus", "ru ru-mo"},
    {"slk", "sk"},
    {"slv", "sl"},
    {"spa",
     "es es-mx es-gt es-cr es-pa es-do es-ve es-co es-pe es-ar es-ec es-cl es-uy es-py es-bo es-sv es-hn es-ni es-pr"},
    {"sqi", "sq"},
    {"srp", "sr-cyr"},
    {"srp_latn", "sr-lat"},
    {"swe", "sv sv-fi"},
    {"tha", "th"},
    {"tur", "tr"},
    {"ukr", "uk"},
    {"urd", "ur"},
    {"vie", "vi"},
    {"yid", "ji"},
};

}  // namespace

// With deu and ita installed the result is de, it, de-ch, de-at, de-lu, de-li, it-ch: the stable
// partition keeps the table's order within both groups. A code such as sr-cyr counts as a variant,
// although its row has no two-letter code.
std::vector<Language> LanguagesWith(const std::vector<std::string>& installedData) {
    std::vector<Language> languages;
    for (const LanguageData& data : kLanguageData) {
        if (std::ranges::find(installedData, data.name) == installedData.end()) continue;
        std::istringstream codes(data.codes);
        // Extraction skips the blanks and fails at the end of the string, which ends the loop.
        for (std::string code; codes >> code;) languages.push_back({code, data.name});
    }
    // A caller may have room for only some of them: the main codes go before their regional variants.
    std::ranges::stable_partition(languages, [](const Language& language) { return language.code.size() == 2; });
    return languages;
}

}  // namespace ocr_orvand
