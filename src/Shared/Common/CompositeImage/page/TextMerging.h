#pragma once

#include <cstdint>
#include <vector>

#include "core/CGMExtents.h"

namespace page {

// A component as the merging sees it.
struct MergeRecord {
    CGMExtents extents;
    bool mergeable = false;  // everything else is only an obstacle
    int32_t textAngle = 0;
    int32_t textLanguage = 0;
    std::vector<CGMExtents> lineBoxes;
    bool absorbed = false;  // it has become part of a later record
};

// Joins text records of one angle, pair by pair in reading order, for as long as the box around a pair touches no third
// record. Each union is appended, and its two halves are marked as absorbed. No pixel is looked at, so that only the
// unions that remain need to be cut from the page.
void MergeTextRecords(std::vector<MergeRecord>& records);

}  // namespace page
