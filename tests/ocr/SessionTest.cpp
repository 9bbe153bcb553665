/*
 * Drives the OCR session through its public functions while scripted plug-ins report what is done
 * to them. The plug-ins call OrderFor to learn how their factory must behave and NoteEvent to tell
 * what happened; both reach the running test through Session::current. A test sets its orders and
 * plug-in directory, asks for an engine, and then compares the events, the log or the active
 * engine with what it expects. Once current is null, events go to stderr instead, where the tests
 * of process exit look for them.
 */
#include <gmock/gmock.h>

#include <cstdio>
#include <map>

#include "PluginScript.h"
#include "orvandocr.h"
#include "support/LogCapture.h"
#include "support/ScratchDirectory.h"

using namespace OrvandOCR;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

const std::string kIrisDirectory = TEST_PLUGIN_DIR "/iris";

std::string NameOf(const IOrvandOCREngine* engine) { return engine ? engine->GetEngineName() : "none"; }

class Session : public testing::Test {
public:
    // The plug-ins call free functions, so the running test has to be reachable from a static
    // pointer.
    static inline Session* current = nullptr;

    // A plug-in without an entry makes its engine, since operator[] adds a zero value and
    // MakeEngine is the first enumerator.
    std::map<std::string, FactoryOrder> orders;
    std::vector<std::string> events;

protected:
    Session() {
        current = this;
        UseIrisDirectory(kIrisDirectory);
    }

    ~Session() override {
        // Closing comes before current is cleared, so that the last events still reach this
        // object. Choice and default engine outlast a session and are put back for the next test.
        CloseOCRSession();
        SetOCREngineChoice(OCR_CHOICE_ANY);
        SetOCRDefaultEngine(OCR_ENGINE_ANY);
        current = nullptr;
    }

    // emplace destroys the old settings before it makes the new ones, so two sets never exist at
    // once.
    void UseIrisDirectory(const std::string& directory) { m_settings.emplace("IRISBinaryDirectory = " + directory); }

private:
    std::optional<support::ScratchSettings> m_settings;
};

TEST_F(Session, MaskAndChoicePickTheEngine) {
    // With choice 0 the mask alone decides, and the order is brisa, orvand, nimbo: mask 2 | 8
    // leaves out brisa, whose bit is 4, and gives orvand. A choice whose engine is outside the
    // mask gives none, as 3 does with 2 | 8.
    const struct {
        unsigned choice;
        DWORD mask;
        const char* engine;
        DWORD active;
    } cases[] = {
        {0, 0xFFFF, "iris/brisa", 4},     {0, 2 | 8, "support/orvand", 2},
        {0, 8, "iris/nimbo", 8},          {0, 1, "none", 0},
        {1, 0xFFFF, "none", 0},           {2, 0xFFFF, "support/orvand", 2},
        {3, 0xFFFF, "iris/brisa", 4},     {3, 2 | 8, "none", 0},
        {4, 0xFFFF, "support/orvand", 2}, {5, 0xFFFF, "iris/nimbo", 8},
        {6, 0xFFFF, "iris/brisa", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "choice " << c.choice << ", mask " << c.mask);
        SetOCREngineChoice(c.choice);
        const IOrvandOCREngine* engine = InitializeOCREngine(nullptr, c.mask);
        EXPECT_EQ(NameOf(engine), c.engine);
        EXPECT_EQ(GetOrvandOcrDllInterface()->GetActiveOCREngine(), c.active);
        // Choices 2 and 4 both load orvand; the mode is what tells them apart.
        EXPECT_EQ(engine && engine->IsAlternateMode(), c.choice == 4);
        // An engine that is already running is returned whatever the mask, even 0; where there was
        // none, there is still none.
        EXPECT_EQ(InitializeOCREngine("de", 0), engine);
        CloseOCRSession();
    }
}

TEST_F(Session, FailedPluginIsUnloadedAndTheNextOneTried) {
    orders = {{"iris/brisa", FactoryOrder::Throw}, {"support/orvand", FactoryOrder::ReturnNull}};
    const support::LogCapture log;
    EXPECT_EQ(NameOf(GetOCREngine("fr")), "iris/nimbo");
    CloseOCRSession();

    const std::string directory = "directory \"" + kIrisDirectory + '"';
    // "caught" must come before "unloaded", because the destructor of the exception lies in the
    // plug-in itself. Each failed module is gone before the next one is loaded.
    EXPECT_THAT(events,
                ElementsAre("iris/brisa " + directory, "iris/brisa caught", "iris/brisa unloaded",
                            "support/orvand directory null", "support/orvand unloaded", "iris/nimbo " + directory,
                            "iris/nimbo shut down", "iris/nimbo deleted", "iris/nimbo unloaded"));
    EXPECT_THAT(log.Text(), HasSubstr("safelyInitOcrEngine() - ocr_brisa.dll engine creation failed"));
    EXPECT_THAT(log.Text(), HasSubstr("safelyInitOcrEngine() - ocr_nimbo.dll engine creation success"));
}

TEST_F(Session, ModuleWithoutFactoryIsUnloaded) {
    UseIrisDirectory(TEST_PLUGIN_DIR "/broken");
    const support::LogCapture log;
    EXPECT_EQ(InitializeOCREngine("en", OCR_ENGINE_IRIS | OCR_ENGINE_NET), nullptr);
    // The directory is handed over before the factory is looked up, so even this module leaves an
    // event.
    EXPECT_THAT(events, ElementsAre(HasSubstr("broken/brisa directory"), "broken/brisa unloaded"));
    EXPECT_THAT(log.Text(), HasSubstr(" COCRSession::InitializeOCREngine - failed"));
}

TEST_F(Session, PluginsComeOnlyFromTheChosenDirectory) {
    // Trailing slashes lengthen the path without changing what it names. The length must not be
    // less than that of kIrisDirectory, or the subtraction wraps round.
    const auto padded = [](size_t length) { return kIrisDirectory + std::string(length - kIrisDirectory.size(), '/'); };
    const std::filesystem::path workingDirectory = std::filesystem::current_path();
    // The plug-ins now lie in the working directory, so a loader that searched there would find
    // brisa for "" and for ".".
    std::filesystem::current_path(kIrisDirectory);
    const std::pair<std::string, const char*> cases[] = {
        {"", "support/nimbo"}, {padded(258), "iris/brisa"}, {padded(259), "support/nimbo"}, {".", "none"}};
    for (const auto& [directory, engine] : cases) {
        UseIrisDirectory(directory);
        EXPECT_EQ(NameOf(InitializeOCREngine("en", OCR_ENGINE_IRIS | OCR_ENGINE_NET)), engine) << directory;
        CloseOCRSession();
    }
    std::filesystem::current_path(workingDirectory);
    EXPECT_EQ(events.front(), "support/nimbo directory \"\"");
}

TEST_F(Session, LanguageFollowsWhatTheEngineAccepts) {
    IOrvandOCREngine* engine = GetOCREngine("de");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(GetOCREngine(nullptr), engine);
    EXPECT_EQ(GetOCREngine("xx"), nullptr);
    // The refused "xx" leaves the engine running in its former language.
    EXPECT_STREQ(GetOCRLanguage(), "de");
    EXPECT_EQ(GetOCREngine("fr"), engine);
    EXPECT_STREQ(GetOCRLanguage(), "fr");
    EXPECT_STREQ(engine->GetLanguage(), "fr");
}

TEST_F(Session, LanguageListIsCopiedAndSurvivesACarelessEngine) {
    char** codes = nullptr;
    // The plug-in claims 50 codes more than it has room for and sets entry 1 to null, yet 99
    // usable codes come back.
    ASSERT_EQ(GetOCRLangs(&codes), 99u);
    // This rewrites the plug-in's own string, to which its entries point; codes that still read
    // "en" must be copies.
    GetOCREngine("fr");
    EXPECT_THAT(std::vector<std::string>(codes, codes + 99), testing::Each("en"));
    EXPECT_TRUE(IsOCRLanguageSupported("en"));
    for (const char* code : {"fr", "EN", "e", "", static_cast<const char*>(nullptr)})
        EXPECT_FALSE(IsOCRLanguageSupported(code));

    // The list lasts as long as the session, so "fr" is found only after a new engine has been
    // asked.
    CloseOCRSession();
    GetOCREngine("fr");
    EXPECT_TRUE(IsOCRLanguageSupported("fr"));
}

TEST_F(Session, LanguageNamesNeedNoEngine) {
    const std::pair<const char*, const wchar_t*> cases[] = {{"af", L"Afrikaans"},
                                                            {"zu", L"Zulu"},
                                                            {"en-us", L"English (United States)"},
                                                            {"sr-cyr", L"Serbian (Cyrillic)"},
                                                            {"sr", nullptr},
                                                            {"EN", nullptr},
                                                            {"zz", nullptr},
                                                            {"", nullptr},
                                                            {nullptr, nullptr}};
    for (const auto& [code, name] : cases) EXPECT_STREQ(GetOCRLanguageName(code), name);
    EXPECT_THAT(events, testing::IsEmpty());
}

TEST_F(Session, NewDefaultOrChoiceReplacesTheEngineOnlyWhenItMust) {
    GetOCREngine("de");
    SetOCRDefaultEngine(OCR_ENGINE_IRIS);
    SetOCREngineChoice(OCR_CHOICE_ANY);
    // A new engine would start in "en", so "de" shows that the old one was kept.
    EXPECT_STREQ(GetOCRLanguage(), "de");

    SetOCRDefaultEngine(OCR_ENGINE_NET);
    EXPECT_EQ(GetActiveOCREngine(), OCR_ENGINE_NET);
    EXPECT_STREQ(GetOCRLanguage(), "en");

    SetOCREngineChoice(OCR_CHOICE_ORVAND);  // outside the default mask
    EXPECT_EQ(GetActiveOCREngine(), OCR_ENGINE_ORVAND);
}

TEST_F(Session, LastReleaseCloses) {
    GetOCREngine("en");
    OCRSessionAddRef();
    OCRSessionAddRef();
    OCRSessionRelease();
    EXPECT_NE(GetActiveOCREngine(), 0u);
    // Two references, two releases: GetOCREngine itself adds none, or the session would still be
    // open here.
    OCRSessionRelease();
    EXPECT_EQ(GetActiveOCREngine(), 0u);
}

// In a process of its own, since OCR can't be switched on again.
TEST_F(Session, SwitchedOffItHandsOutNothing) {
    const auto handsOutNothing = [] {
        GetOCREngine("en");
        SetOCRoff();
        char** codes = nullptr;
        return IsOCRoff() && !GetOCREngine("en") && !InitializeOCREngine("en", OCR_ENGINE_ANY) &&
               GetOCRLangs(&codes) == 0 && GetOCRLanguageName("en");
    };
    // The answer travels as the exit code, and _Exit ends the child without running exit handlers
    // or static destructors.
    EXPECT_EXIT(std::_Exit(handsOutNothing() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST_F(Session, AtExitTheEngineEndsBeforeTheStaticObjectsOfItsPlugin) {
    const auto exitWithEngine = [] {
        GetOCREngine("en");
        // From here events go to stderr, which EXPECT_EXIT matches. std::exit skips the fixture's
        // destructor, so the session has to end by itself.
        current = nullptr;
        std::exit(0);
    };
    EXPECT_EXIT(exitWithEngine(), testing::ExitedWithCode(0), "shut down;deleted;unloaded;");

    // A plug-in loaded again registers its static objects again, after what the session registered before.
    const auto exitAfterReloads = [] {
        for (int i = 0; i < 3; ++i) {
            GetOCREngine("en");
            CloseOCRSession();
        }
        GetOCREngine("en");
        current = nullptr;
        std::exit(0);
    };
    // The anchors make sure that nothing is reported twice; the earlier rounds wrote to events,
    // not to stderr.
    EXPECT_EXIT(exitAfterReloads(), testing::ExitedWithCode(0), "^shut down;deleted;unloaded;$");
}

}  // namespace

FactoryOrder OrderFor(const char* plugin) { return Session::current->orders[plugin]; }

void NoteEvent(const char* plugin, const std::string& event) {
    // The inner sum makes a std::string first; plugin + ' ' would merely move the pointer.
    if (Session::current)
        Session::current->events.push_back(plugin + (' ' + event));
    else
        std::fprintf(stderr, "%s;", event.c_str());
}
