#pragma once

#include <filesystem>
#include <span>
#include <string_view>

#include "Corpus.h"
#include "Sheet.h"
#include "Typesetter.h"

namespace rules {

// What the page's angle steps make of a working mono.
struct Turn {
    double angle = 0;
    double confidence = 0;
    bool split = false;
};

// With the scan that the mono was made of, when there is one.
Turn TurnOf(const CGMBitmap& mono, const CGMBitmap* scan = nullptr);

// Tilts and thickens the print, and returns a scanner with flaws.
Scanner Wear(Setting& setting, Random& random);

// Early types at low resolutions on dark, blotched paper, scanned in grey: page `index` of the check, in these fonts.
BitmapPtr ScanOldPrint(const Corpus& corpus, std::span<const FontFile> fonts, size_t index);

// Runs the library's vote, its angle steps and text detector, with the table that the library was built with, on pages
// in the corpus's fonts, on old print, on clutter and on the real pictures that the list names. Prints the figures, and
// returns whether all of them reach their targets. A part's name (kinds, old-print, scripts, few-voters, degraded,
// clutter or pictures) runs only that part; an empty one runs all.
bool CheckTable(const Corpus& corpus, const std::filesystem::path& pictures, std::string_view only = {});

// Writes a small worn page of each kind, one of broken print, some clutter and a grey scan of old print as PNG files.
void WriteTestPages(const Corpus& corpus, const std::filesystem::path& folder);

}  // namespace rules
