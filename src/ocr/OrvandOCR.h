#pragma once

// The process-wide OCR session, which keeps one engine plug-in loaded at a time. A host reaches it through the
// interface or through the free functions, from one thread at a time.

#include "ocr/IOCREngine.h"
#include "platform/Export.h"
#include "platform/Types.h"

namespace OrvandOCR {

// The engines as bits of a mask, in the order in which they are tried.
inline constexpr DWORD OCR_ENGINE_IRIS = 4;    // ocr_brisa.dll in the IRIS binary directory
inline constexpr DWORD OCR_ENGINE_ORVAND = 2;  // ocr_orvand.dll beside the library
inline constexpr DWORD OCR_ENGINE_NET = 8;     // ocr_nimbo.dll in the IRIS binary directory, without one as above
inline constexpr DWORD OCR_ENGINE_ANY = 0xFFFF;

// The user's choice of an engine, which narrows every mask.
inline constexpr unsigned OCR_CHOICE_ANY = 0;
inline constexpr unsigned OCR_CHOICE_NONE = 1;
inline constexpr unsigned OCR_CHOICE_ORVAND = 2;
inline constexpr unsigned OCR_CHOICE_IRIS = 3;
inline constexpr unsigned OCR_CHOICE_ORVAND_ALTERNATE = 4;
inline constexpr unsigned OCR_CHOICE_NET = 5;

// Engines stay the session's. Whatever closes it unloads their code, so all envelopes must have been reset by then; the
// end of the process closes it too. Other modules rely on the order of the operations.
class ORVAND_API IOrvandOcrDllInterface {
public:
    // The engine that is loaded, or else the first of the mask that accepts the language. Null means English.
    virtual IOrvandOCREngine* InitializeOCREngine(const char* language, DWORD mask) = 0;
    // Loads an engine of the default mask, or switches the loaded one to the language. Null when it refuses.
    virtual IOrvandOCREngine* GetOCREngine(const char* language) = 0;
    // The bit of the loaded engine, or 0.
    virtual DWORD GetActiveOCREngine() = 0;
    virtual void CloseOCRSession() = 0;
    // The engine's language codes, valid until the session is closed. This and the next load an engine if need be.
    virtual unsigned GetOCRLangs(char*** codes) = 0;
    virtual const char* GetOCRLanguage() = 0;
    // The English name, or null. It needs no engine.
    virtual const wchar_t* GetOCRLanguageName(const char* code) = 0;
    virtual bool IsOCRLanguageSupported(const char* code) = 0;
    virtual unsigned GetOCRInterfaceVersion() = 0;
    // From then on no engine is handed out. It can't be undone.
    virtual void SetOCRoff() = 0;
    virtual bool IsOCRoff() = 0;
    // A new choice replaces a loaded engine by one that reads English.
    virtual void SetOCREngineChoice(unsigned choice) = 0;
    virtual unsigned GetOCREngineChoice() = 0;
    // So does a mask without the loaded engine.
    virtual void SetDefaultEngine(DWORD mask) = 0;
    // The last Release closes the session.
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual ~IOrvandOcrDllInterface() = default;
};

ORVAND_API IOrvandOCREngine* InitializeOCREngine(const char* language, DWORD mask);
ORVAND_API IOrvandOCREngine* GetOCREngine(const char* language);
ORVAND_API DWORD GetActiveOCREngine();
ORVAND_API void CloseOCRSession();
ORVAND_API unsigned GetOCRLangs(char*** codes);
ORVAND_API const char* GetOCRLanguage();
ORVAND_API const wchar_t* GetOCRLanguageName(const char* code);
ORVAND_API bool IsOCRLanguageSupported(const char* code);
ORVAND_API unsigned GetOCRInterfaceVersion();
ORVAND_API void SetOCRoff();
ORVAND_API bool IsOCRoff();
ORVAND_API void SetOCREngineChoice(unsigned choice);
ORVAND_API unsigned GetOCREngineChoice();
ORVAND_API void SetOCRDefaultEngine(DWORD mask);
ORVAND_API void OCRSessionAddRef();
ORVAND_API void OCRSessionRelease();

}  // namespace OrvandOCR

extern "C" ORVAND_API OrvandOCR::IOrvandOcrDllInterface* GetOrvandOcrDllInterface();
