/*
 * Writes a segmented page into a folder and prints a short account of it. WriteOutput first works
 * out the names of all files it will write, removes those that an earlier page.json lists and the
 * new page lacks, and then writes page.json ahead of the files it names. The pictures of the whole
 * page come last, painted from the regions. A failed write or removal ends the run with an
 * exception, so the order of these steps decides what a later run can still clean up.
 */
#include "Output.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

#include "Painting.h"

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

namespace {

// Raised whenever a reader of page.json would have to change.
constexpr int kFormatVersion = 1;

// Beside page.json, and the regions' own files.
constexpr const char* kPageFiles[] = {"page.txt", "page.png", "layout.png"};

// These words stand in page.json and in file names. IsRegionFileName repeats them in its pattern,
// so a kind added or renamed here must change there too, or its files would never be cleared away.
const char* NameOf(Kind kind) {
    switch (kind) {
        case Kind::Text: return "text";
        case Kind::Image: return "image";
        case Kind::Vector: return "vector";
        case Kind::Rectangle: return "rectangle";
    }
    return "";
}

// Several bits may be set at once; the names come in the order of the table. Bits that aren't in
// the table are passed over, and no match gives an empty list.
std::vector<std::string> ScriptNames(uint32_t scripts) {
    constexpr std::pair<uint32_t, const char*> kNames[] = {
        {kScriptJapanese, "Japanese"},
        {kScriptKorean, "Korean"},
        {kScriptSimplifiedChinese, "Simplified Chinese"},
        {kScriptTraditionalChinese, "Traditional Chinese"},
        {kScriptGreek, "Greek"},
        {kScriptHebrew, "Hebrew"},
        {kScriptArabic, "Arabic"},
    };
    std::vector<std::string> names;
    for (const auto& [bit, name] : kNames)
        if (scripts & bit) names.emplace_back(name);
    return names;
}

void Save(CxImage& image, const fs::path& path, DWORD format = CXIMAGE_FORMAT_PNG) {
    if (!image.Save(orvand::pal::ToUCS2(path.c_str()).c_str(), format))
        throw std::runtime_error("cannot write " + path.string() + ": " + image.GetLastError());
}

// The flush belongs to the test: it pushes the buffered text out while the stream's state can
// still be checked. Without it a full disk could show only when the temporary stream closes,
// unnoticed. A file that didn't open fails the same test.
void Save(const std::string& text, const fs::path& path) {
    if (!(std::ofstream(path) << text << std::flush)) throw std::runtime_error("cannot write " + path.string());
}

// An empty line stands between regions.
std::string TextOf(const Page& page) {
    // A region's text ends with a line break, so one more makes the empty line: "a\n" and "b\n"
    // give "a\n\nb\n". Regions without text add nothing, not even a gap.
    std::string text;
    for (const Region& region : page.regions)
        if (!region.text.empty()) text += (text.empty() ? "" : "\n") + region.text;
    return text;
}

// Numbers are padded to four digits and grow beyond that when needed: 7 gives 0007-text.png, 12345
// gives 12345-text.png. The ending follows the same test as the format in SaveRegion.
std::string RegionFileName(const Region& region, size_t number) {
    std::ostringstream name;
    name << std::setfill('0') << std::setw(4) << number << '-' << NameOf(region.kind)
         << (region.jpegQuality ? ".jpg" : ".png");
    return name.str();
}

void SaveRegion(Region& region, const fs::path& path) {
    if (region.jpegQuality) region.image.SetJpegQuality(*region.jpegQuality);
    Save(region.image, path, region.jpegQuality ? CXIMAGE_FORMAT_JPG : CXIMAGE_FORMAT_PNG);
}

bool IsRegionFileName(const std::string& name) {
    static const std::regex kPattern("[0-9]{4,}-(text|image|vector|rectangle)\\.(png|jpg)");
    return std::regex_match(name, kPattern);
}

// What an earlier run wrote into the folder, as its page.json tells: nothing when there is none, or none that this
// program could have written. Only names of the form that it gives count, so nothing outside the folder can be named.
std::set<std::string> EarlierFiles(const fs::path& folder) {
    std::ifstream file(folder / "page.json");
    if (!file) return {};
    // Broken JSON gives a discarded value here instead of an exception, and that isn't an object,
    // so the next line turns it away.
    const Json earlier = Json::parse(file, nullptr, /*allow_exceptions=*/false);
    if (!earlier.is_object() || !earlier.contains("regions") || !earlier["regions"].is_array()) return {};

    // The fixed names are taken whether or not the earlier run wrote them, since RemoveFiles
    // passes over what isn't there.
    std::set<std::string> names(std::begin(kPageFiles), std::end(kPageFiles));
    for (const Json& region : earlier["regions"]) {
        // Indexing a const object by a key it lacks is undefined, so contains comes first. A run
        // without images stores null as the file, which the string test below skips.
        const Json* name = region.is_object() && region.contains("file") ? &region["file"] : nullptr;
        if (name && name->is_string() && IsRegionFileName(name->get<std::string>()))
            names.insert(name->get<std::string>());
    }
    return names;
}

void RemoveFiles(const fs::path& folder, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const fs::path path = folder / name;
        std::error_code error;
        if (!fs::is_regular_file(fs::symlink_status(path, error))) continue;  // gone already, or never a file of ours
        // False without an error means that the file vanished since the check above, which is as
        // good as removed.
        if (!fs::remove(path, error) && error)
            throw std::runtime_error("cannot remove " + path.string() + ": " + error.message());
    }
}

}  // namespace

void WriteOutput(Page& page, const fs::path& folder, bool withImages) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw std::runtime_error("cannot create " + folder.string() + ": " + error.message());

    // Runs parallel to page.regions, numbered from 1, and stays empty without images. The loop
    // that saves the regions goes by its size and so does nothing then.
    std::vector<std::string> regionFiles;
    if (withImages)
        for (const Region& region : page.regions) regionFiles.push_back(RegionFileName(region, regionFiles.size() + 1));
    std::set<std::string> files(regionFiles.begin(), regionFiles.end());
    if (page.wasRead) files.insert("page.txt");
    if (withImages) files.insert({"page.png", "layout.png"});

    // Files of an earlier page that this one doesn't replace would pass for its own. They go first, while the earlier
    // page.json still names them, and the new one comes next, naming all that follows: so a write that fails half way
    // leaves no file that the next run can't tell as its own.
    std::vector<std::string> stale;
    // Both sides must be sorted, which the sets see to. If 0001-text.png and 0002-image.png were
    // there and the new page has 0001-text.png and 0002-text.png, only 0002-image.png is stale.
    std::ranges::set_difference(EarlierFiles(folder), files, std::back_inserter(stale));
    RemoveFiles(folder, stale);

    Json regions = Json::array();
    for (size_t i = 0; i < page.regions.size(); ++i) {
        const Region& region = page.regions[i];
        regions.push_back({{"kind", NameOf(region.kind)},
                           {"x", region.box.x},
                           {"y", region.box.y},
                           {"width", region.box.width},
                           {"height", region.box.height},
                           {"file", withImages ? Json(regionFiles[i]) : Json()}});
        if (!region.text.empty()) regions.back()["text"] = region.text;
    }
    Json description = {{"version", kFormatVersion}, {"width", page.width}, {"height", page.height}, {"dpi", page.dpi},
                        {"rotation", page.rotation}, {"skew", page.skew},   {"regions", regions}};
    // A missing key means that nobody looked for scripts; an empty array means that none of the
    // listed ones was found.
    if (page.scripts) description["scripts"] = ScriptNames(*page.scripts);
    Save(description.dump(2) + '\n', folder / "page.json");

    for (size_t i = 0; i < regionFiles.size(); ++i) SaveRegion(page.regions[i], folder / regionFiles[i]);
    if (page.wasRead) Save(TextOf(page), folder / "page.txt");
    if (!withImages) return;
    // The outlines are drawn on this same canvas, so page.png has to be saved before them.
    CxImage canvas = PaintPage(page);
    Save(canvas, folder / "page.png");
    OutlineRegions(page, canvas);
    Save(canvas, folder / "layout.png");
}

void PrintSummary(const Page& page, const fs::path& folder) {
    std::cout << page.width << " x " << page.height << " pixels at " << page.dpi << " dpi, turned " << page.rotation
              << " degrees, skew " << std::fixed << std::setprecision(2) << page.skew << " degrees\nRegions:";
    // Kinds with no regions are printed too, as 0.
    for (const Kind kind : {Kind::Text, Kind::Image, Kind::Vector, Kind::Rectangle}) {
        std::cout << (kind == Kind::Text ? " " : ", ") << std::ranges::count(page.regions, kind, &Region::kind) << ' '
                  << NameOf(kind);
    }
    if (page.scripts) {
        const std::vector<std::string> scripts = ScriptNames(*page.scripts);
        std::cout << "\nScripts:";
        for (size_t i = 0; i < scripts.size(); ++i) std::cout << (i == 0 ? " " : ", ") << scripts[i];
        if (scripts.empty()) std::cout << " no Chinese, Japanese, Korean, Greek, Hebrew or Arabic";
    }
    std::cout << "\nWritten to " << folder.string() << '\n';
}
