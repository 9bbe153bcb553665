#pragma once

// The interfaces of an OCR engine. Other modules rely on the order of the virtual operations.

#include "page/PageOptions.h"
#include "platform/Export.h"
#include "platform/Types.h"

// The bits of the flags word that only engines read; the others are in PageOptions.h.

// GetRotation and DetectRotation add the skew to their angle, as OCR_FLAG_AUTOROTATE adds the quarter turns.
inline constexpr DWORD OCR_FLAG_DESKEW = 0x4;
// The image to recognise has light text on a dark ground.
inline constexpr DWORD OCR_FLAG_INVERSE = 0x100;

namespace OrvandOCR {

class IOCREnvelope;
class IOCRResults;
class OCRImage;
class OCRImageBase;

class ORVAND_API IOCREngine {
public:
    virtual ~IOCREngine() = default;
    // Called just before the engine is deleted.
    virtual void Shutdown() = 0;
    // For hosts to show.
    virtual const char* GetEngineName() const = 0;
    virtual const char* GetEngineVersion() const = 0;
    // Null is ignored.
    virtual void DestroyOCRResults(IOCRResults* results) = 0;
    // Writes at most `capacity` language codes, which stay the engine's, and returns their number.
    virtual unsigned GetLanguages(char** codes, unsigned capacity) = 0;
    virtual const char* GetLanguage() = 0;
};

// The engine as the session hands it out. A host runs either DoCGMOnly and later DoOCROnly on an envelope, or
// DoCGMPassOnly alone. For segmentation and for components, a colour class of 0 stands for colour.
class ORVAND_API IOrvandOCREngine : public IOCREngine {
public:
    // False when the engine refuses the code.
    virtual bool SetLanguage(const char* code) = 0;
    // Null when nothing was recognised.
    virtual IOCRResults* RecognizeImage(OCRImageBase* image, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) = 0;

    // Stores the segmented page in the envelope; null without OCR_FLAG_CGM and when the segmentation fails.
    virtual void DoCGMOnly(IOCREnvelope& envelope, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags, bool mergeText) = 0;
    // Uses the segmented page up, or reads the whole page image when there is none. Text in which nothing is recognised
    // leaves no record. With `direct` the engine gets the rasters themselves, and so learns their text angles.
    virtual void DoOCROnly(IOCREnvelope& envelope, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags, bool direct) = 0;
    // Splits the page for compression and records every part as a picture or a graphic; when that fails, the whole.
    virtual void DoCGMPassOnly(IOCREnvelope& envelope, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) = 0;

    // Places for operations that a plug-in and its host agree on. The library calls none of them.
    virtual void PluginOperation1() = 0;
    virtual void PluginOperation2() = 0;
    virtual void PluginOperation3() = 0;
    virtual void PluginOperation4() = 0;
    virtual void PluginOperation5() = 0;

    // The caller owns it.
    virtual IOCREnvelope* CreateEnvelope() = 0;
    // The clockwise turn in degrees that the image needs, as the engine itself finds it. The image may be null.
    virtual bool DetectRotation(OCRImage* image, double& angle, DWORD flags) = 0;
    virtual void SetSourcePath(const wchar_t* path) = 0;

    // Set on the own engine when it was loaded under OCR_CHOICE_ORVAND_ALTERNATE. What follows is up to the plug-in.
    bool IsAlternateMode() const { return m_alternateMode; }
    void SetAlternateMode(bool alternate) { m_alternateMode = alternate; }

private:
    bool m_alternateMode = false;
};

}  // namespace OrvandOCR
