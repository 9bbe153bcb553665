#pragma once

#include <filesystem>

#include "Page.h"

// Creates the folder and writes page.json, page.txt for a page that was read and, `withImages`, each region's file,
// page.png and layout.png; then removes what it wrote there for an earlier page and has not replaced. Throws
// std::runtime_error, naming what could not be written or removed.
void WriteOutput(Page& page, const std::filesystem::path& folder, bool withImages);

void PrintSummary(const Page& page, const std::filesystem::path& folder);
