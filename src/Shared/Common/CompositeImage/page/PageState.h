#pragma once

#include <cstdint>

#include "page/PageOptions.h"

namespace page {

// The fields of OrvandCGMImage that are plain values: what the host asked for, and what has been found out about the
// page. They are reset and copied as one.
struct PageState {
    static constexpr uint8_t kDefaultThreshold = 225;

    ENUM_CXIMAGEPLUS_TYPES m_type{};
    ENUM_CXIMAGEPLUS_SORTORDER m_sortOrder{};
    bool m_forOCR = false;
    bool m_searchableText = false;
    bool m_autoRotate = false;
    bool m_fromVectors = false;
    bool m_scriptText = false;
    int32_t m_pageNumber = 0;
    const wchar_t* m_sourcePath = nullptr;

    bool m_bilevelSource = false;
    bool m_colorPage = false;
    bool m_resampled = false;

    uint32_t m_finalWidth = 0;
    uint32_t m_finalHeight = 0;
    uint32_t m_finalDpi = 0;

    // For the working mono, and for the components that go to OCR.
    uint8_t m_monoThreshold = kDefaultThreshold;
    uint8_t m_monoDilation = 0;
    uint8_t m_adaptiveThreshold = kDefaultThreshold;
    uint8_t m_adaptiveDilation = 0;
    // The level of the page's paper, as the working mono measured it; white where no paper was found.
    uint8_t m_paperLevel = 255;

    double m_wasAutoRotated = 0;
    double m_wasDeskewed = 0;
    uint32_t m_scriptBits = 0;
    bool m_anglesDone = false;
    bool m_processed = false;
    int32_t m_borderDepth = 0;
};

}  // namespace page
