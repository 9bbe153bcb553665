#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>

#include "orvandocr.h"

enum class Pass { Segment, Compress, Angles };

struct Options {
    std::filesystem::path page;
    std::filesystem::path outDir;
    Pass pass = Pass::Segment;
    ENUM_CXIMAGEPLUS_TYPES type = CXIMAGEPLUS_TYPE_COLORORBETTER;
    bool mergeText = false;
    bool searchable = false;
    bool keepAngles = false;
    std::optional<int> dpi;
    bool noImages = false;
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Nothing when help was asked for, and has been printed. Throws UsageError.
std::optional<Options> ParseOptions(int argc, char** argv);
