#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "orvandocr.h"

// What every page must give, whatever it shows: components that hold their pixels and lie on the final page.
namespace robustness {

struct Pass {
    std::string_view name;
    DWORD flags;
    ENUM_CXIMAGEPLUS_TYPES type;
    ENUM_CXIMAGEPLUS_SORTORDER order = CXIMAGEPLUS_ORDER_IVT;
};

// The OCR road with and without its pictures and line art, then each class on the compression roads.
inline constexpr Pass kPasses[] = {
    {"ocr", OCR_FLAG_CGM | OCR_FLAG_AUTOROTATE, CXIMAGEPLUS_TYPE_COLORORBETTER},
    {"searchable", OCR_FLAG_SEARCHABLE_TEXT, CXIMAGEPLUS_TYPE_GRAYORBETTER, CXIMAGEPLUS_ORDER_IVT1},
    {"color", OCR_FLAG_AUTOROTATE, CXIMAGEPLUS_TYPE_COLORORBETTER},
    {"gray", 0, CXIMAGEPLUS_TYPE_GRAYORBETTER},
    {"mono", 0, CXIMAGEPLUS_TYPE_MONO},
    {"fake mono", 0, CXIMAGEPLUS_TYPE_FAKEMONO},
    {"real gray", OCR_FLAG_AUTOROTATE, CXIMAGEPLUS_TYPE_REALGRAYORBETTER},
    {"lossless", 0, CXIMAGEPLUS_TYPE_LOSSLESS},
};

// Runs the pass, with the angles measured first where it turns the page, and checks what comes out. A page that the
// library refuses must be refused cleanly: with false from Initialize or Process, and no components.
void ExpectSoundPass(CxImage& image, const Pass& pass);

// Each component has its pixels and lies on the final page. Pins them while it looks.
void ExpectSoundComponents(const OrvandCGMImage& page);

// A small colour sheet with prose, a picture, a table and a heading, drawn at the given resolution.
CxImage MixedSheet(unsigned dpi);

// A fingerprint of the components in their order: their places, resolutions, marks and pixels.
uint64_t DigestOf(const OrvandCGMImage& page);

}  // namespace robustness
