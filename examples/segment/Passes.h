#pragma once

#include "Options.h"
#include "Page.h"

// Hands the image to the library and collects what comes back. Throws std::bad_alloc when memory ran out, and
// std::runtime_error when the library gives up for another reason.
Page RunPass(CxImage& image, const Options& options);
