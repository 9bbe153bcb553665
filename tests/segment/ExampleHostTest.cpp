#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "orvandocr.h"

// These compile only while the library's inner helpers stay out of a host's way.
extern int BitmapPtr, CopyBitmap, IsGrayClass, Luma, NewBitmap, Round, Trace, ViewOf;

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class ExampleHost : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "host-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        m_out = m_folder / "new" / "out";
    }

    void TearDown() override { fs::remove_all(m_folder); }

    // Returns the exit status. A limit on the address space, in KiB, makes the host run out of memory as on a full
    // machine.
    int RunHost(const fs::path& page, const fs::path& out, const std::string& options, int addressKib = 0) const {
        std::ostringstream command;
        if (addressKib) command << "ulimit -v " << addressKib << " && ";
        command << fs::path(HOST_PROGRAM) << ' ' << page << ' ' << out << ' ' << options << " >/dev/null 2>"
                << m_folder / "errors";
        const int status = std::system(command.str().c_str());
        return WEXITSTATUS(status);
    }

    Json RunOnSample(const std::string& options) const {
        EXPECT_EQ(RunHost(SAMPLE_PAGE, m_out, options), 0) << Errors();
        return Json::parse(std::ifstream(m_out / "page.json"));
    }

    std::string Errors() const {
        std::ostringstream text;
        text << std::ifstream(m_folder / "errors").rdbuf();
        return text.str();
    }

    fs::path m_folder;
    fs::path m_out;
};

TEST_F(ExampleHost, TakesTheSampleApartAndPaintsItBack) {
    const Json page = RunOnSample("--pass segment");
    EXPECT_EQ(page["version"], 1);
    EXPECT_EQ(page["width"], 1700);
    EXPECT_EQ(page["height"], 2200);
    EXPECT_EQ(page["rotation"], 90);
    EXPECT_NEAR(page["skew"], 0.8, 0.1);
    EXPECT_EQ(page["scripts"], Json::array());

    std::set<std::string> kinds;
    for (const Json& region : page["regions"]) {
        kinds.insert(region["kind"].get<std::string>());
        EXPECT_TRUE(fs::exists(m_out / region["file"].get<std::string>()));
    }
    EXPECT_THAT(kinds, testing::ElementsAre("image", "text", "vector"));

    // Levelling moves the picture a little from where it was drawn.
    const Json& picture = page["regions"][0];
    EXPECT_NEAR(picture["x"], 883, 30);
    EXPECT_NEAR(picture["y"], 350, 30);
    EXPECT_NEAR(picture["width"], 617, 6);
    const CxImage painted((m_out / "page.png").wstring().c_str(), CXIMAGE_FORMAT_PNG);
    ASSERT_TRUE(painted.IsValid());
    const uint8_t* pixel = painted.GetBits(2200 - 500) + 3 * 1200;
    EXPECT_FALSE(pixel[0] == pixel[1] && pixel[1] == pixel[2]);
    EXPECT_TRUE(fs::exists(m_out / "layout.png"));
}

TEST_F(ExampleHost, NamesTheScriptsOfThePage) {
    for (const auto& [name, scripts] : {std::pair("korean", Json{"Korean"}), {"hebrew", Json{"Hebrew"}}}) {
        SCOPED_TRACE(name);
        const fs::path page = fs::path(GLYPH_PAGES_DIR) / (std::string(name) + ".png");
        ASSERT_EQ(RunHost(page, m_out, "--pass segment --no-images"), 0) << Errors();
        EXPECT_EQ(Json::parse(std::ifstream(m_out / "page.json"))["scripts"], scripts);
    }
}

TEST_F(ExampleHost, OtherPassesFollowTheirOptions) {
    const Json angles = RunOnSample("--pass angles --no-images");
    EXPECT_EQ(angles["rotation"], 90);
    EXPECT_FALSE(angles.contains("scripts"));  // only the OCR road looks for them
    EXPECT_EQ(angles["width"], 1700);
    EXPECT_TRUE(angles["regions"].empty());

    const Json compressed = RunOnSample("--pass compress --type mono --keep-angles --dpi 150 --no-images");
    EXPECT_EQ(compressed["rotation"], 0);
    EXPECT_EQ(compressed["skew"], 0);
    EXPECT_EQ(compressed["width"], 2200);
    EXPECT_EQ(compressed["dpi"], 150);
    EXPECT_FALSE(compressed["regions"].empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(m_out), {}), 1);
}

// A page that has been written over another leaves none of the other's files, and nothing but the host's files goes.
TEST_F(ExampleHost, RemovesOnlyItsOwnFilesOfAnEarlierPage) {
    RunOnSample("--pass segment");
    const Json earlier = Json::parse(std::ifstream(m_out / "page.json"));
    ASSERT_GT(earlier["regions"].size(), 2u);
    const std::vector<std::string> others = {"notes.txt", "0001-text.png.bak", "9999-text.png"};
    for (const std::string& name : others) std::ofstream(m_out / name) << name;

    RunOnSample("--pass angles --no-images");
    std::set<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_out))
        left.insert(entry.path().filename().string());
    EXPECT_THAT(left, testing::UnorderedElementsAre("page.json", "notes.txt", "0001-text.png.bak", "9999-text.png"));

    // A page.json that names files elsewhere, or files that the host would not name so, can't make it remove them.
    std::ofstream(m_folder / "outside.png") << 1;
    fs::create_directory(m_out / "sub");
    std::ofstream(m_out / "sub" / "0001-text.png") << 1;
    std::ofstream(m_out / "page.txt") << 1;
    std::ofstream(m_out / "page.json") << Json{
        {"regions",
         {{{"file", "../../outside.png"}}, {{"file", "sub/0001-text.png"}}, {{"file", "notes.txt"}}, {{"file", 7}}}}};
    RunOnSample("--pass angles --no-images");
    EXPECT_TRUE(fs::exists(m_folder / "outside.png"));
    EXPECT_TRUE(fs::exists(m_out / "sub" / "0001-text.png"));
    EXPECT_TRUE(fs::exists(m_out / "notes.txt"));
    EXPECT_FALSE(fs::exists(m_out / "page.txt"));
}

// A page whose writing fails half way leaves nothing of the page before it that the next run would keep.
TEST_F(ExampleHost, AWriteThatFailsLeavesNoFileOfThePageBefore) {
    const auto filesOf = [](const Json& page) {
        std::set<std::string> names;
        for (const Json& region : page["regions"]) names.insert(region["file"].get<std::string>());
        return names;
    };
    const std::set<std::string> segmented = filesOf(RunOnSample("--pass segment"));
    fs::remove(m_out / "layout.png");
    fs::create_directory(m_out / "layout.png");
    EXPECT_EQ(RunHost(SAMPLE_PAGE, m_out, "--pass compress"), 1);
    fs::remove(m_out / "layout.png");

    std::set<std::string> expected = filesOf(RunOnSample("--pass compress"));
    ASSERT_FALSE(std::ranges::includes(expected, segmented));
    expected.insert({"page.json", "page.png", "layout.png"});
    std::set<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(m_out))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, expected);
}

TEST_F(ExampleHost, ExplainsEachFailureInOneLine) {
    const auto oneLineAbout = [](const std::string& what) {
        return testing::MatchesRegex("orvand-segment: [^\n]*" + what + "[^\n]*\n");
    };
    EXPECT_EQ(RunHost(m_folder / "missing.png", m_out, "--pass angles"), 1);
    EXPECT_THAT(Errors(), oneLineAbout("missing.png"));
    EXPECT_EQ(RunHost(SAMPLE_PAGE, m_folder / "errors" / "out", "--pass angles"), 1);
    EXPECT_THAT(Errors(), oneLineAbout("errors/out"));
    EXPECT_EQ(RunHost(SAMPLE_PAGE, m_out, "--type sepia"), 2);
    EXPECT_THAT(Errors(), oneLineAbout("sepia"));
}

// The sanitizers reserve more address space than such a limit leaves.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Where the library gives up for want of memory, it reports a failed step or throws, depending on what ran out.
TEST_F(ExampleHost, SaysWhenMemoryRanOut) {
    if (kSanitized) GTEST_SKIP() << "the sanitizers need more address space";
    constexpr int kAddressKib = 200'000;
    const auto whitePage = [this](DWORD side) {
        CxImage white(side, side, 1);
        white.SetGrayPalette();
        std::fill_n(white.GetBits(), size_t{white.GetEffWidth()} * side, 0xFF);
        white.SetXDPI(300);
        white.SetYDPI(300);
        const fs::path path = m_folder / ("white-" + std::to_string(side) + ".png");
        EXPECT_TRUE(white.Save(path.wstring().c_str(), CXIMAGE_FORMAT_PNG));
        return path;
    };
    ASSERT_EQ(RunHost(whitePage(50), m_out, "--pass segment", kAddressKib), 0) << Errors();

    // The OCR road of this page needs more than twice the limit.
    const fs::path large = whitePage(8000);
    const bool hasEngine = fs::exists(fs::path(HOST_PROGRAM).parent_path().parent_path() / "lib" / "ocr_orvand.dll");
    for (const std::string pass : {"segment", "ocr"}) {
        if (pass == "ocr" && !hasEngine) continue;
        SCOPED_TRACE(pass);
        EXPECT_EQ(RunHost(large, m_out, "--no-images --pass " + pass, kAddressKib), 1);
        EXPECT_EQ(Errors(), "orvand-segment: out of memory\n");
    }
}

}  // namespace
