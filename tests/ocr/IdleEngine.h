/*
 * Supplies the stub engine and the owning envelope pointer that the tests build on. EnvelopeWith
 * lets an engine create an envelope and puts a page into it, and EnvelopePtr later returns the
 * contents to that same engine.
 */
#pragma once

#include <memory>

#include "orvandocr.h"

// An engine that recognises nothing, for tests to override what they need.
class IdleEngine : public COrvandOcrEngine {
public:
    void Shutdown() override {}
    const char* GetEngineName() const override { return "idle"; }
    const char* GetEngineVersion() const override { return ""; }
    unsigned GetLanguages(char**, unsigned) override { return 0; }
    const char* GetLanguage() override { return nullptr; }
    bool SetLanguage(const char*) override { return false; }
    OrvandOCR::IOCRResults* RecognizeImage(OrvandOCR::OCRImageBase*, ENUM_CXIMAGEPLUS_TYPES, DWORD) override {
        return nullptr;
    }
    OrvandOCR::IOCRResults* RecognizeBitmap(CGMBitmap*, ENUM_CXIMAGEPLUS_TYPES, DWORD) override { return nullptr; }
    bool DetectRotation(OrvandOCR::OCRImage*, double&, DWORD) override { return false; }
    void PluginOperation1() override {}
    void PluginOperation2() override {}
    void PluginOperation3() override {}
    void PluginOperation4() override {}
    void PluginOperation5() override {}
};

// Resets first, so that the results go back through the engine. The engine is not owned and must
// outlive the envelope. A default EnvelopePtr has a null engine, which does no harm because
// unique_ptr skips its deleter for a null pointer.
struct ResetAndDelete {
    OrvandOCR::IOCREngine* engine;

    void operator()(OrvandOCR::IOCREnvelope* envelope) const {
        envelope->Reset(*engine);
        delete envelope;
    }
};
using EnvelopePtr = std::unique_ptr<OrvandOCR::IOCREnvelope, ResetAndDelete>;

inline EnvelopePtr EnvelopeWith(OrvandOCR::IOrvandOCREngine& engine, CxImage page) {
    EnvelopePtr envelope(engine.CreateEnvelope(), {&engine});
    envelope->SetPageImage(new CxImage(std::move(page)));
    return envelope;
}
