#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// How light a page's paper is, cell by cell, and whether it is paper at all. Old books, newspapers and microfilm come
// on grey, yellowed or unevenly lit paper, which a fixed threshold reads as ink. Where the light levels of the cells
// follow one smooth surface, that surface is the paper; where they don't, the page is a picture and is left alone.
namespace paper {

// A cell is a quarter inch square. Its light level is the grey below which nine tenths of its pixels lie: text leaves
// that level at the paper's, since ink covers far less of a cell. Its dark level is the grey below which a twentieth
// lie, which is the ink's in a cell of text.
inline constexpr int kCellsPerInch = 4;
inline constexpr int kLightPercentile = 90;
inline constexpr int kDarkPercentile = 5;

// The light levels of the cells, the outer ring left out, since scanners darken the edge of the sheet. Row 0 is the
// bottom row of cells. Each cell's centre is given in pixels of the page.
struct CellLevels {
    std::vector<int> light;  // grey levels, in row order
    std::vector<int> dark;
    std::vector<double> centreX;
    std::vector<double> centreY;

    size_t Count() const { return light.size(); }
};

// A quadratic in the page's coordinates, each scaled to -1 .. 1 over the page.
struct Surface {
    std::array<double, 6> terms{};  // 1, x, y, x², xy, y²
    double halfWidth = 1;
    double halfHeight = 1;

    double At(double x, double y) const;
};

struct SurfaceFit {
    Surface surface;
    int agreeingCells = 0;
    int lowestAgreeing = 255;  // the darkest light level among the cells that agree
};

// What was measured of the paper, in grey levels and cells.
struct PaperMeasures {
    int cells = 0;
    int paperLevel = 255;  // the median of the cells' light levels
    int agreeingCells = 0;
    int inkedCells = 0;  // cells whose dark level is under half their light level: print, or a picture's edges
};

enum class PaperVerdict {
    Light,     // near enough to white for the fixed thresholds
    TooSmall,  // too few cells to tell paper from a photograph
    Picture,   // the cells follow no smooth surface
    NoPrint,   // too few cells hold ink: a smooth photograph, or a blank sheet
    Level,     // grey or uneven paper: divide the page by its surface
};

// Fewer cells than this are a small raster, such as a photograph cut out of a page.
inline constexpr int kMinimumCells = 60;
inline constexpr int kLightPaper = 200;

int MedianLevel(std::span<const int> levels);
bool IsInked(int light, int dark);
// Fits the surface to the cells in a few passes, each leaving out the cells that lie too far from the last fit.
SurfaceFit FitPaperSurface(const CellLevels& cells, double halfWidth, double halfHeight);
PaperVerdict DecidePaper(const PaperMeasures& measures);

}  // namespace paper
