#pragma once

#include "Corpus.h"

// Parts of the check that look at one question each across the ways in which a page reaches the library.
namespace rules {

// The script bits of every kind of text, clean, worn and scanned in grey, at 200 and 300 dpi: how many pages carry
// their own bit, and how many a foreign one. Returns whether every script keeps its own bit and foreign bits stay rare.
bool CheckScriptModes(const Corpus& corpus);

// The script bits that grey scans of every kind of text, and of old print, carry after the thresholds of the OCR road's
// search, whose runs may each add Arabic. Returns whether own bits stay and foreign bits stay rare.
bool CheckSearchedScripts(const Corpus& corpus);

// Pages on which few shapes vote: a receipt, sparse and large type, Hebrew and Korean at low resolutions; in four
// turns.
bool CheckFewVoters(const Corpus& corpus);

// Sets of four turns of degraded grey scans at 100 to 200 dpi, and what becomes of a split vote under each way of
// letting the alignment of the shapes break it. Returns whether the library's own way turns no upright page and turns
// at least as many pages right as the plurality of the votes alone.
bool CheckDegraded(const Corpus& corpus);

}  // namespace rules
