#include "ocr/COCRSession.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "ocr/CLanguageCodes.h"
#include "platform/ExitHook.h"
#include "tracing/CTracer.h"

using namespace OrvandOCR;

struct COCRSession::Plugin {
    DWORD bit;
    const wchar_t* name;
    const wchar_t* fileName;
    const char* factoryName;
};

namespace {

using PathBuffer = std::array<wchar_t, 260>;

constexpr char kDefaultLanguage[] = "en";

// Armed while an engine is loaded.
constinit orvand::pal::ExitHook g_closeAtExit([] { COCRSession::Instance().CloseOCRSession(); });
constexpr size_t kMaxDirectoryLength = 258;

DWORD EnginesOfChoice(unsigned choice) {
    switch (choice) {
        case OCR_CHOICE_NONE: return 0;
        case OCR_CHOICE_ORVAND:
        case OCR_CHOICE_ORVAND_ALTERNATE: return OCR_ENGINE_ORVAND;
        case OCR_CHOICE_IRIS: return OCR_ENGINE_IRIS;
        case OCR_CHOICE_NET: return OCR_ENGINE_NET;
        default: return OCR_ENGINE_ANY;
    }
}

// From the given directory, or from the library's own when that is null, empty or too long.
void* LoadModule(const wchar_t* fileName, const wchar_t* directory) {
    const size_t length = directory ? std::wstring_view(directory).size() : 0;
    if (length >= 1 && length <= kMaxDirectoryLength) return opal_LoadLibraryW(fileName, directory);
    PathBuffer support{};
    opal_Directory_GetSupportDirectory(support.data(), support.size());
    return opal_LoadLibraryW(fileName, support.data());
}

template <class Function>
Function* FindFunction(void* module, const char* name) {
    return reinterpret_cast<Function*>(opal_FindSymbol(module, name));
}

}  // namespace

COCRSession& COCRSession::Instance() {
    static union Immortal {
        Immortal() : session() {}
        ~Immortal() {}
        COCRSession session;
    } instance;
    return instance.session;
}

IOrvandOCREngine* COCRSession::InitializeOCREngine(const char* language, DWORD mask) {
    static constexpr Plugin kPlugins[] = {
        {OCR_ENGINE_IRIS, L"IRIS", L"ocr_brisa.dll", "Create_Brisa_Engine"},
        {OCR_ENGINE_ORVAND, L"ORVAND", L"ocr_orvand.dll", "Create_Orvd_Engine"},
        {OCR_ENGINE_NET, L"NET", L"ocr_nimbo.dll", "Create_NimboOCR_Engine"},
    };

    Trace(L"call  OrvandOCR::IOrvandOCREngine::InitializeOCREngine");
    if (m_ocrOff) return nullptr;
    mask &= EnginesOfChoice(m_engineChoice);
    for (const Plugin& plugin : kPlugins)
        if (!m_engine && (mask & plugin.bit)) TryPlugin(plugin, language ? language : kDefaultLanguage);
    if (!m_engine) Trace(L" COCRSession::InitializeOCREngine - failed");
    return m_engine.get();
}

void COCRSession::TryPlugin(const Plugin& plugin, const char* language) {
    Trace(L"COCRSession::InitializeOCREngine() - let's try to initialize %s engine", plugin.name);
    const bool isOwn = plugin.bit == OCR_ENGINE_ORVAND;
    PathBuffer directory{};
    if (!isOwn && !opal_Directory_GetIRISBinaryDirectory(directory.data(), directory.size())) {
        Trace(L"COCRSession::InitializeOCREngine() - IRIS binary directory path is empty.");
        if (plugin.bit == OCR_ENGINE_IRIS) return;
    }
    if (!safelyInitOcrEngine(language, plugin.fileName, plugin.factoryName, isOwn ? nullptr : directory.data())) return;

    // Exit handlers run newest first, so this one ends the engine while its plug-in's static objects are still alive.
    // A static destructor of this library would come after theirs.
    g_closeAtExit.Arm();
    if (isOwn) m_engine->SetAlternateMode(m_engineChoice == OCR_CHOICE_ORVAND_ALTERNATE);
    m_activeEngine = plugin.bit;
    m_currentLanguage = language;
}

bool COCRSession::safelyInitOcrEngine(const char* language, const wchar_t* fileName, const char* factoryName,
                                      const wchar_t* directory) {
    Trace(L"safelyInitOcrEngine %s is getting called.", fileName);
    try {
        LoadEngineModule(language, fileName, factoryName, directory);
    } catch (...) {
        // A failed attempt like any other. The module may go only after this block: the exception's code lies in it.
    }
    if (!m_engine) CloseOCRSession();
    Trace(L"COCRSession::safelyInitOcrEngine() - %s engine creation %s", fileName, m_engine ? L"success" : L"failed");
    return m_engine != nullptr;
}

void COCRSession::LoadEngineModule(const char* language, const wchar_t* fileName, const char* factoryName,
                                   const wchar_t* directory) {
    m_module.reset(LoadModule(fileName, directory));
    if (!m_module) return;
    if (auto* setDirectory = FindFunction<void(const wchar_t*)>(m_module.get(), "SetIRISBinaryDirectory"))
        setDirectory(directory);
    if (auto* factory = FindFunction<IOrvandOCREngine*(const char*)>(m_module.get(), factoryName))
        m_engine.reset(factory(language));
}

IOrvandOCREngine* COCRSession::GetOCREngine(const char* language) {
    if (m_ocrOff) return nullptr;
    if (!m_engine) {
        const char* loaded = InitializeOCREngine(language, m_defaultEngines) ? m_engine->GetLanguage() : nullptr;
        m_currentLanguage = loaded ? loaded : "";
    } else if (language && m_currentLanguage != language) {
        if (!m_engine->SetLanguage(language)) return nullptr;
        m_currentLanguage = language;
    }
    return m_engine.get();
}

void COCRSession::CloseOCRSession() {
    m_languages = std::vector<std::string>();
    if (m_engine) m_engine->Shutdown();
    m_engine.reset();
    m_activeEngine = 0;
    m_module.reset();
    g_closeAtExit.Withdraw();
}

unsigned COCRSession::GetOCRLangs(char*** codes) {
    if (m_languages.empty() && GetOCREngine(nullptr)) {
        m_languagePointers.fill(nullptr);
        const unsigned count =
            std::min(m_engine->GetLanguages(m_languagePointers.data(), kMaxLanguages), kMaxLanguages);
        std::vector<std::string> languages;
        for (const char* code : std::span(m_languagePointers).first(count))
            if (code) languages.emplace_back(code);
        m_languages = std::move(languages);
        std::ranges::transform(m_languages, m_languagePointers.begin(), [](std::string& code) { return code.data(); });
    }
    if (codes) *codes = m_languages.empty() ? nullptr : m_languagePointers.data();
    return static_cast<unsigned>(m_languages.size());
}

const char* COCRSession::GetOCRLanguage() {
    if (m_currentLanguage.empty()) GetOCREngine(nullptr);
    return m_currentLanguage.empty() ? nullptr : m_currentLanguage.c_str();
}

const wchar_t* COCRSession::GetOCRLanguageName(const char* code) { return code ? CLanguageCodes::Find(code) : nullptr; }

bool COCRSession::IsOCRLanguageSupported(const char* code) {
    return code && GetOCRLangs(nullptr) > 0 && std::ranges::find(m_languages, code) != m_languages.end();
}

void COCRSession::SetOCREngineChoice(unsigned choice) {
    if (choice == m_engineChoice) return;
    m_engineChoice = choice;
    if (!m_engine) return;
    CloseOCRSession();
    InitializeOCREngine(nullptr, OCR_ENGINE_ANY);
}

void COCRSession::SetDefaultEngine(DWORD mask) {
    m_defaultEngines = mask;
    if (!m_engine || (mask & m_activeEngine)) return;
    CloseOCRSession();
    InitializeOCREngine(nullptr, mask);
}

void COCRSession::Release() {
    if (m_referenceCount-- == 1) CloseOCRSession();
}
