#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ocr/OrvandOCR.h"
#include "platform/Opal.h"

// The session behind IOrvandOcrDllInterface, and the loader of plug-ins. A plug-in is a module that exports a factory
// of C linkage, from a language code to a new engine or null, and may export SetIRISBinaryDirectory. Engine, module and
// active bit are set together and cleared together.
class COCRSession : public OrvandOCR::IOrvandOcrDllInterface {
public:
    // Never destroyed, so that the static objects of a host may use it in any order. Once closed it owns no engine.
    static COCRSession& Instance();

    COCRSession() = default;
    COCRSession(const COCRSession&) = delete;
    COCRSession& operator=(const COCRSession&) = delete;
    ~COCRSession() override { COCRSession::CloseOCRSession(); }

    OrvandOCR::IOrvandOCREngine* InitializeOCREngine(const char* language, DWORD mask) override;
    OrvandOCR::IOrvandOCREngine* GetOCREngine(const char* language) override;
    DWORD GetActiveOCREngine() override { return m_activeEngine; }
    void CloseOCRSession() override;
    unsigned GetOCRLangs(char*** codes) override;
    const char* GetOCRLanguage() override;
    const wchar_t* GetOCRLanguageName(const char* code) override;
    bool IsOCRLanguageSupported(const char* code) override;
    unsigned GetOCRInterfaceVersion() override { return kInterfaceVersion; }
    void SetOCRoff() override { m_ocrOff = true; }
    bool IsOCRoff() override { return m_ocrOff; }
    void SetOCREngineChoice(unsigned choice) override;
    unsigned GetOCREngineChoice() override { return m_engineChoice; }
    void SetDefaultEngine(DWORD mask) override;
    void AddRef() override { ++m_referenceCount; }
    void Release() override;

private:
    static constexpr unsigned kInterfaceVersion = 7;
    static constexpr unsigned kMaxLanguages = 100;

    struct Plugin;
    struct FreeModule {
        void operator()(void* module) const { opal_FreeLibrary(module); }
    };

    void TryPlugin(const Plugin& plugin, const char* language);
    bool safelyInitOcrEngine(const char* language, const wchar_t* fileName, const char* factoryName,
                             const wchar_t* directory);
    void LoadEngineModule(const char* language, const wchar_t* fileName, const char* factoryName,
                          const wchar_t* directory);

    std::unique_ptr<void, FreeModule> m_module;
    std::unique_ptr<OrvandOCR::IOrvandOCREngine> m_engine;
    DWORD m_activeEngine = 0;
    DWORD m_defaultEngines = OrvandOCR::OCR_ENGINE_ANY;
    std::array<char*, kMaxLanguages> m_languagePointers{};
    std::vector<std::string> m_languages;
    std::string m_currentLanguage;
    int32_t m_referenceCount = 0;
    bool m_ocrOff = false;
    unsigned m_engineChoice = OrvandOCR::OCR_CHOICE_ANY;
};
