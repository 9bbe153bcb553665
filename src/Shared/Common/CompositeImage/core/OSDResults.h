#pragma once

#include <cstddef>
#include <cstdint>

// The scripts that a page or a block can be marked with, as bits. Latin and Cyrillic have none.
enum ScriptBits : int32_t {
    kScriptJapanese = 1,
    kScriptKorean = 2,
    kScriptSimplifiedChinese = 4,
    kScriptTraditionalChinese = 8,
    kScriptGreek = 16,
    kScriptHebrew = 32,
    kScriptArabic = 64,

    kScriptsCjk = kScriptJapanese | kScriptKorean | kScriptSimplifiedChinese | kScriptTraditionalChinese,
    kScriptsAll = kScriptsCjk | kScriptGreek | kScriptHebrew | kScriptArabic,
};

// What a plug-in's orientation-and-script detector says about a page. The detector makes it with `new` and the library
// deletes it; plug-ins rely on the layout.
struct OSDResults {
    static constexpr double kNoConfidence = 1e-6;

    int32_t angle = 0;  // degrees
    double orientationConfidence = 0;
    bool orientationReliable = false;
    int32_t script = 0;  // ScriptBits
    double scriptConfidence = 0;
    bool valid = false;
    bool deskewWanted = false;  // written by the library

    bool HasScript() const { return valid && script != 0 && scriptConfidence > kNoConfidence; }
    bool HasOrientation() const {
        return HasScript() && (script & kScriptsAll) != 0 && orientationReliable &&
               orientationConfidence > kNoConfidence;
    }
};

static_assert(sizeof(OSDResults) == 40);
static_assert(offsetof(OSDResults, orientationConfidence) == 8 && offsetof(OSDResults, orientationReliable) == 16);
static_assert(offsetof(OSDResults, script) == 20 && offsetof(OSDResults, scriptConfidence) == 24);
static_assert(offsetof(OSDResults, valid) == 32 && offsetof(OSDResults, deskewWanted) == 33);
