#pragma once

#include <cstdint>

#include "platform/Types.h"

// What a host can ask of the segmentation of a page.

// How much colour the components keep. A page that has less to offer falls to the next lower class.
enum ENUM_CXIMAGEPLUS_TYPES : int32_t {
    CXIMAGEPLUS_TYPE_COLORORBETTER = 1,
    CXIMAGEPLUS_TYPE_GRAYORBETTER = 2,
    CXIMAGEPLUS_TYPE_MONO = 3,
    CXIMAGEPLUS_TYPE_FAKEMONO = 4,  // on the OCR road four grey levels, otherwise as mono
    CXIMAGEPLUS_TYPE_REALGRAYORBETTER = 5,
    CXIMAGEPLUS_TYPE_LOSSLESS = 6,
};

// The order of the components: I images, V vector art, T text, T1 all text merged into one component.
enum ENUM_CXIMAGEPLUS_SORTORDER : int32_t {
    CXIMAGEPLUS_ORDER_IVT = 0,
    CXIMAGEPLUS_ORDER_ITV = 1,
    CXIMAGEPLUS_ORDER_IVT1 = 2,
    CXIMAGEPLUS_ORDER_IT1V = 3,
};

// Has no values in this library.
enum enImageType : int32_t {};

// The bits of a page's flags word.

// Lets the compression roads turn the page upright, and the OCR road turn it by 180 degrees as well as by 90.
inline constexpr DWORD OCR_FLAG_AUTOROTATE = 0x8;
// Selects the OCR road: text, pictures and line art become components of their own.
inline constexpr DWORD OCR_FLAG_CGM = 0x1000;
// Selects the OCR road for the text alone, which the host lays invisibly over the page's picture.
inline constexpr DWORD OCR_FLAG_SEARCHABLE_TEXT = 0x2000;
// Keeps the page on the compression roads in spite of the two flags above.
inline constexpr DWORD OCR_FLAG_PASS_ONLY = 0x10000;
// The page was rendered, not scanned.
inline constexpr DWORD OCR_FLAG_FROM_VECTORS = 0x20000;
// On a page in a Far Eastern or Hebrew script, doubtful blocks count as text.
inline constexpr DWORD OCR_FLAG_SCRIPT_TEXT = 0x40000;
