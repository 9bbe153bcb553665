/*
 * Forwards the accessor with C linkage and the free functions to the one COCRSession, so a host
 * may mix both ways and still act on the same engine, language and settings. Nothing is kept here:
 * each call fetches the session anew and passes arguments and results through unchanged.
 */
#include "ocr/OrvandOCR.h"

#include "ocr/COCRSession.h"

// The address is that of the session itself, not of a new object, so the caller has nothing to
// delete.
OrvandOCR::IOrvandOcrDllInterface* GetOrvandOcrDllInterface() { return &COCRSession::Instance(); }

namespace OrvandOCR {

IOrvandOCREngine* InitializeOCREngine(const char* language, DWORD mask) {
    return COCRSession::Instance().InitializeOCREngine(language, mask);
}
IOrvandOCREngine* GetOCREngine(const char* language) { return COCRSession::Instance().GetOCREngine(language); }
DWORD GetActiveOCREngine() { return COCRSession::Instance().GetActiveOCREngine(); }
// Engines and language code lists obtained earlier must not be used after this call.
void CloseOCRSession() { COCRSession::Instance().CloseOCRSession(); }
unsigned GetOCRLangs(char*** codes) { return COCRSession::Instance().GetOCRLangs(codes); }
const char* GetOCRLanguage() { return COCRSession::Instance().GetOCRLanguage(); }
const wchar_t* GetOCRLanguageName(const char* code) { return COCRSession::Instance().GetOCRLanguageName(code); }
bool IsOCRLanguageSupported(const char* code) { return COCRSession::Instance().IsOCRLanguageSupported(code); }
unsigned GetOCRInterfaceVersion() { return COCRSession::Instance().GetOCRInterfaceVersion(); }
void SetOCRoff() { COCRSession::Instance().SetOCRoff(); }
bool IsOCRoff() { return COCRSession::Instance().IsOCRoff(); }
void SetOCREngineChoice(unsigned choice) { COCRSession::Instance().SetOCREngineChoice(choice); }
unsigned GetOCREngineChoice() { return COCRSession::Instance().GetOCREngineChoice(); }
void SetOCRDefaultEngine(DWORD mask) { COCRSession::Instance().SetDefaultEngine(mask); }
void OCRSessionAddRef() { COCRSession::Instance().AddRef(); }
void OCRSessionRelease() { COCRSession::Instance().Release(); }

}  // namespace OrvandOCR
