#pragma once

#include "Options.h"
#include "Page.h"

// Hands the image to the library and collects what comes back. Throws std::runtime_error when the library gives up.
Page RunPass(CxImage& image, const Options& options);
