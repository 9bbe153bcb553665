#pragma once

#include <string>

#include "ocr/IOCREngine.h"
#include "platform/Export.h"

class CDetectorOSDEngine;
class CGMBitmap;
class CxImage;

// The base class of every engine plug-in. It takes the page apart and fills the envelope, so that a plug-in only has to
// recognise single images and handle its languages. The passes keep no state: different envelopes may be worked on at
// once if the plug-in's own operations allow it.
class ORVAND_API COrvandOcrEngine : public OrvandOCR::IOrvandOCREngine {
public:
    void DestroyOCRResults(OrvandOCR::IOCRResults* results) override;
    void DoCGMOnly(OrvandOCR::IOCREnvelope& envelope, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags,
                   bool mergeText) override;
    void DoOCROnly(OrvandOCR::IOCREnvelope& envelope, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags, bool direct) override;
    void DoCGMPassOnly(OrvandOCR::IOCREnvelope& envelope, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) override;
    OrvandOCR::IOCREnvelope* CreateEnvelope() override;
    void SetSourcePath(const wchar_t* path) override { m_sourcePath = path ? path : L""; }

    // The raster is pinned for the call and deleted after it. Null when nothing was recognised.
    virtual OrvandOCR::IOCRResults* RecognizeBitmap(CGMBitmap* bitmap, ENUM_CXIMAGEPLUS_TYPES type, DWORD flags) = 0;
    // A new detector, which the pass deletes; null leaves the orientation to the library's own vote.
    virtual CDetectorOSDEngine* CreateDetectorOSD() { return nullptr; }

    const wchar_t* GetSourcePath() const { return m_sourcePath.c_str(); }
    // The clockwise turn in degrees that the page needs: by the library's angle pass with OCR_FLAG_CGM, otherwise by
    // DetectRotation.
    bool GetRotation(CxImage* page, double& angle, DWORD flags);

    // A copy of the raster at the smallest depth that holds its palette, which the caller owns. Null when the raster
    // has no pixels; std::bad_alloc when there is no memory for them, so that a plug-in's direct recognition can't
    // take a lost component for an empty one.
    static OrvandOCR::OCRImage* CreateOCRImage(const CGMBitmap* bitmap);

private:
    std::wstring m_sourcePath;
};
