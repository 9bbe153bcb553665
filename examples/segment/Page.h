#pragma once

#include <optional>
#include <string>
#include <vector>

#include "orvandocr.h"

enum class Kind { Text, Image, Vector, Rectangle };

// Pixels of the final page, from its top left corner.
struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

struct Region {
    Kind kind = Kind::Image;
    Box box;
    CxImage image;                   // at a resolution of its own; empty when no images are wanted
    std::optional<int> jpegQuality;  // nothing for lossless compression
    std::string text;                // UTF-8, with a break after each line; empty when nothing was read
};

// What a pass makes of a page.
struct Page {
    int width = 0;
    int height = 0;
    int dpi = 0;
    int rotation = 0;                 // degrees, clockwise
    double skew = 0;                  // degrees; positive for a page that was tilted counter-clockwise
    std::optional<uint32_t> scripts;  // ScriptBits, where the pass looked for them
    std::vector<Region> regions;
    bool wasRead = false;  // by an engine
};
