#pragma once

#include "page/PageOptions.h"

// What several of a host's choices have in common.
namespace page {

constexpr bool IsGrayClass(ENUM_CXIMAGEPLUS_TYPES type) {
    return type == CXIMAGEPLUS_TYPE_GRAYORBETTER || type == CXIMAGEPLUS_TYPE_REALGRAYORBETTER;
}

constexpr bool IsMonoClass(ENUM_CXIMAGEPLUS_TYPES type) {
    return type == CXIMAGEPLUS_TYPE_MONO || type == CXIMAGEPLUS_TYPE_FAKEMONO;
}

constexpr bool MergesAllText(ENUM_CXIMAGEPLUS_SORTORDER order) {
    return order == CXIMAGEPLUS_ORDER_IVT1 || order == CXIMAGEPLUS_ORDER_IT1V;
}

}  // namespace page
