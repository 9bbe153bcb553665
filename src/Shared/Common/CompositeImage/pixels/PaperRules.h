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
// lie, which is the ink's in a cell of text, and its middle level the median, which is still the paper's there.
inline constexpr int kCellsPerInch = 4;
inline constexpr int kLightPercentile = 90;
inline constexpr int kMiddlePercentile = 50;
inline constexpr int kDarkPercentile = 5;

// The levels of the cells, the outer ring left out, since scanners darken the edge of the sheet. The cells lie in rows
// of `columns`, row 0 the bottom one. Each cell's centre is given in pixels of the page.
struct CellLevels {
    std::vector<int> light;  // grey levels, in row order
    std::vector<int> middle;
    std::vector<int> dark;
    std::vector<double> centreX;
    std::vector<double> centreY;
    int columns = 0;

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
    std::vector<bool> agrees;  // for each cell
};

// What was measured of the paper, in grey levels and cells.
struct PaperMeasures {
    int cells = 0;
    int paperLevel = 255;  // the median of the cells' light levels
    int agreeingCells = 0;
    int inkedCells = 0;      // cells that agree, and whose dark level is under half their light level: print on paper
    int darkestPaper = 255;  // the lowest light level of a cell that agrees
    int filmPrintCells = 0;  // cells that agree, are not inked, and show print as film renders it
    // Cells that agree, or agree with the surface shaded as the printed paper around them says: light that falls off
    // over a part of the page bends the paper more than a quadratic can follow.
    int shadedAgreeingCells = 0;
};

enum class PaperVerdict {
    Light,       // near enough to white for the fixed thresholds
    TooSmall,    // too few cells to tell paper from a photograph
    TooLarge,    // more cells than any sheet has: its resolution is stated far too low
    Picture,     // the cells follow no smooth surface
    NoPrint,     // too few cells hold ink: a smooth photograph, or a blank sheet
    Level,       // grey or uneven paper: divide the page by its surface
    DarkGround,  // a black ground, on which light print stands, not paper
};

// Fewer cells than this are a small raster, such as a photograph cut out of a page.
inline constexpr int kMinimumCells = 60;
// A hundred inches square is more than any scanner's sheet. A page that claims more is one whose resolution is stated
// far too low, and its cells, each a few pixels or less, would be counted by the million.
inline constexpr int kMostCells = 160'000;
inline constexpr int kLightPaper = 200;
// Paper that gives back less than a quarter of the light is a black ground, of a poster or a cover, and its print is
// lighter than it. Dividing it by itself would make the ground white, and the print with it. Sensor noise on such a
// ground reaches the black that the white smoothing makes of it, so its cells look inked: a ground of 15 with noise of
// sigma 1.5 to 4 has a median light level of 16 to 20, and two dark photographs measured 26 and 43. The darkest
// paper measured, brown paper and dark microfilm, has a median of 121; under the worst light its cells are at 89.
inline constexpr int kDarkestPaper = 64;

int MedianLevel(std::span<const int> levels);
bool IsInked(int light, int dark);
// Film softens ink to a grey not far under its paper, so a cell of film text is seldom inked. Yet its print still
// shows as a long dark tail: a twentieth of the cell lies a fifth of the light level or more under the median, at
// least twice as far as the grain takes the light level over it. A photograph's cell spreads both ways or not at all.
bool IsFilmPrint(int light, int middle, int dark);
// Paper with some print on it: mostly of the light level, with ink much darker than that.
bool IsPrintedPaper(int light, int middle, int dark);
// Stains and the shadow of a book's fold are smaller than a page and follow no quadratic. For each cell, the share of
// the surface's level that the printed paper around it shows; 1 where too little print is near to tell. Only printed
// cells vouch for the paper, so a smooth photograph, whose cells are as flat as blank paper, is never made white.
std::vector<double> LocalShades(const CellLevels& cells, const Surface& surface);
// Fits the surface to the cells in a few passes, each leaving out the cells that lie too far from the last fit.
SurfaceFit FitPaperSurface(const CellLevels& cells, double halfWidth, double halfHeight);
// The cells that agree with the fit, or with its surface times their local shade.
int CountShadedAgreement(const CellLevels& cells, const SurfaceFit& fit, std::span<const double> shades);
// Grainy film leaves its blank paper's median well under its light level, and a division that made only the light
// level white would leave half of the paper in the light greys that thresholds reach. This is the share of the light
// level that blank paper's median has, which the paper is divided by as well.
double GrainAllowance(const CellLevels& cells);
// How deep blank paper's grain reaches under its median: the share of the median that its darkest twentieth keeps.
double GrainDepth(const CellLevels& cells);
// The grey that the paper's median is brought to. Dividing light paper to full white deepens ink only as much as the
// paper was grey, and the threshold of 225, after the contrast stretch, then cuts at about 0.86 of the paper: a caption
// printed an eighth under its paper falls through it, though it was ink before the paper was levelled. Light paper is
// brought to 240 instead, which the stretch still makes white, so that print about a twelfth under its paper stays
// ink; but no lower than keeps the grain's dark tail at 228, clear of the threshold. Light paper is paper whose light
// level reaches 192: the contrast step stretches a page only when its lightest levels reach that far, so such paper was
// made white even unlevelled, with print of 0.87 of paper 190 kept ink. Darker paper is film, old print or a stain,
// whose grain and shade are as deep as its soft print, and goes to full white.
double LevelledWhite(int paperLevel, double grainDepth);
bool IsUnevenlyLit(const PaperMeasures& measures);
bool IsLightGreyPaper(const PaperMeasures& measures);
PaperVerdict DecidePaper(const PaperMeasures& measures);

}  // namespace paper
