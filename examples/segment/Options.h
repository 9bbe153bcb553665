/*
 * Holds what one run is asked to do, with the defaults that stand when an option isn't given.
 */
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "orvandocr.h"

enum class Pass { Ocr, Segment, Compress, Angles };

struct Options {
    std::filesystem::path page;
    std::filesystem::path outDir;
    Pass pass = Pass::Ocr;
    ENUM_CXIMAGEPLUS_TYPES type = CXIMAGEPLUS_TYPE_COLORORBETTER;
    bool mergeText = false;
    bool searchable = false;
    bool keepAngles = false;
    std::string language = "en";
    std::optional<int> dpi;
    bool noImages = false;
};

// A type of its own tells a wrong command line from other runtime errors; a handler for it must
// stand before one for std::runtime_error.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nothing when help was asked for, and has been printed. Throws UsageError.
std::optional<Options> ParseOptions(int argc, char** argv);
