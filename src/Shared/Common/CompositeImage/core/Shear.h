#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The geometry of shearing and the score that it is judged by, apart from any raster, so that the skew search can score
// an angle without building the sheared copy.

// Neighbouring rows or columns that move together: from `begin` up to, not including, `end`.
struct ShearBand {
    int begin;
    int end;
    int shift;
};

// The bands of a shear about line `pivot` of `length` lines, clipped to those lines and in no particular order. For a
// positive angle the shift is 1, 2, ... beyond the pivot and -1, -2, ... before it. An angle of 0 gives one band.
std::vector<ShearBand> ShearBands(int length, int pivot, double radians);

// The sum of the squared differences between neighbouring rows' ink counts, leaving out a margin at both ends. It peaks
// when lines of text lie level.
double DifferentialSquareSum(std::span<const unsigned> rowCounts, unsigned width);
