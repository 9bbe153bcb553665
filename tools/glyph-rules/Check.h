#pragma once

#include <filesystem>

#include "Corpus.h"

namespace rules {

// Runs the library's vote and text detector, with the table that the library was built with, on pages in the corpus's
// fonts and on clutter. Prints the figures, and returns whether all of them reach their targets.
bool CheckTable(const Corpus& corpus);

// Writes a small worn page of each kind, one of broken print and some clutter as PNG files.
void WriteTestPages(const Corpus& corpus, const std::filesystem::path& folder);

}  // namespace rules
