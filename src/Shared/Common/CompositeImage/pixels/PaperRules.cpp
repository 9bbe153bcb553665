#include "pixels/PaperRules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace paper {
namespace {

// The first fit is made to the cells within this many grey levels of the median, so that a dark photograph in a corner
// can't bend it. Each further pass keeps the cells within the next tolerance of the previous fit: the first are wide,
// so that cells which light and stains have taken far from the median come back, and the last ones are what agreeing
// means.
constexpr int kMedianTolerance = 64;
constexpr std::array kTolerances{48, 32, 24, 16, 16};
constexpr int kAgreeing = kTolerances.back();

using Terms = std::array<double, 6>;

// The paper's level may be this share of the surface's, and no less or more.
constexpr double kDarkestShade = 0.6;
constexpr double kLightestShade = 1.1;

// The upper median of values that aren't empty; their order is lost.
template <class Value>
Value MiddleOf(std::vector<Value>& values) {
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

Terms TermsAt(double u, double v) { return {1, u, v, u * u, u * v, v * v}; }

// Least squares by the normal equations, solved with partial pivoting. A term that the cells can't determine, as x²
// on a page one cell wide, is left at 0.
Terms Solve(std::array<Terms, 6> matrix, Terms right) {
    std::array<int, 6> pivotRow{};
    std::array<bool, 6> usable{};
    constexpr double kSingular = 1e-9;
    for (size_t column = 0, row = 0; column < 6 && row < 6; ++column) {
        size_t best = row;
        for (size_t r = row; r < 6; ++r)
            if (std::abs(matrix[r][column]) > std::abs(matrix[best][column])) best = r;
        if (std::abs(matrix[best][column]) < kSingular) continue;
        std::swap(matrix[best], matrix[row]);
        std::swap(right[best], right[row]);
        for (size_t r = 0; r < 6; ++r) {
            if (r == row || matrix[r][column] == 0) continue;
            const double factor = matrix[r][column] / matrix[row][column];
            for (size_t c = column; c < 6; ++c) matrix[r][c] -= factor * matrix[row][c];
            right[r] -= factor * right[row];
        }
        pivotRow[column] = static_cast<int>(row);
        usable[column] = true;
        ++row;
    }
    Terms solution{};
    for (size_t column = 0; column < 6; ++column)
        if (usable[column]) solution[column] = right[pivotRow[column]] / matrix[pivotRow[column]][column];
    return solution;
}

Surface Fit(const CellLevels& cells, const std::vector<bool>& agrees, double halfWidth, double halfHeight) {
    Surface surface{.halfWidth = halfWidth, .halfHeight = halfHeight};
    std::array<Terms, 6> matrix{};
    Terms right{};
    for (size_t i = 0; i < cells.Count(); ++i) {
        if (!agrees[i]) continue;
        const Terms terms = TermsAt(cells.centreX[i] / halfWidth - 1, cells.centreY[i] / halfHeight - 1);
        for (size_t r = 0; r < 6; ++r) {
            for (size_t c = 0; c < 6; ++c) matrix[r][c] += terms[r] * terms[c];
            right[r] += terms[r] * cells.light[i];
        }
    }
    surface.terms = Solve(matrix, right);
    return surface;
}

}  // namespace

double Surface::At(double x, double y) const {
    const Terms at = TermsAt(x / halfWidth - 1, y / halfHeight - 1);
    double sum = 0;
    for (size_t i = 0; i < at.size(); ++i) sum += terms[i] * at[i];
    return sum;
}

int MedianLevel(std::span<const int> levels) {
    if (levels.empty()) return 255;
    std::vector<int> copy(levels.begin(), levels.end());
    return MiddleOf(copy);
}

SurfaceFit FitPaperSurface(const CellLevels& cells, double halfWidth, double halfHeight) {
    const int median = MedianLevel(cells.light);
    std::vector<bool> agrees(cells.Count());
    for (size_t i = 0; i < cells.Count(); ++i) agrees[i] = std::abs(cells.light[i] - median) <= kMedianTolerance;
    SurfaceFit fit;
    for (const int tolerance : kTolerances) {
        fit.surface = Fit(cells, agrees, halfWidth, halfHeight);
        fit.agreeingCells = 0;
        fit.lowestAgreeing = 255;
        for (size_t i = 0; i < cells.Count(); ++i) {
            agrees[i] = std::abs(cells.light[i] - fit.surface.At(cells.centreX[i], cells.centreY[i])) <= tolerance;
            if (!agrees[i]) continue;
            ++fit.agreeingCells;
            fit.lowestAgreeing = std::min(fit.lowestAgreeing, cells.light[i]);
        }
        if (fit.agreeingCells == 0) break;
    }
    fit.agrees = std::move(agrees);
    return fit;
}

int CountShadedAgreement(const CellLevels& cells, const SurfaceFit& fit, std::span<const double> shades) {
    int agreeing = 0;
    for (size_t i = 0; i < cells.Count(); ++i) {
        const double shaded = fit.surface.At(cells.centreX[i], cells.centreY[i]) * shades[i];
        agreeing += fit.agrees[i] || std::abs(cells.light[i] - shaded) <= kAgreeing;
    }
    return agreeing;
}

bool IsInked(int light, int dark) { return 2 * dark < light; }

bool IsFilmPrint(int light, int middle, int dark) {
    const int tail = middle - dark;
    return tail >= 2 * std::max(1, light - middle) && 5 * tail >= light;
}

bool IsPrintedPaper(int light, int middle, int dark) {
    return (IsInked(light, dark) || IsFilmPrint(light, middle, dark)) && 5 * middle >= 4 * light;
}

std::vector<double> LocalShades(const CellLevels& cells, const Surface& surface) {
    // The neighbourhood reaches two cells, half an inch, to each side; a shade needs three printed cells in it.
    constexpr int kReach = 2;
    constexpr size_t kFewestPrinted = 3;
    const int columns = std::max(1, cells.columns);
    const int rows = static_cast<int>(cells.Count()) / columns;
    std::vector<double> share(cells.Count(), 0);  // 0 for a cell that does not vouch
    for (size_t i = 0; i < cells.Count(); ++i) {
        const double level = surface.At(cells.centreX[i], cells.centreY[i]);
        if (level >= 1 && IsPrintedPaper(cells.light[i], cells.middle[i], cells.dark[i]))
            share[i] = cells.light[i] / level;
    }
    std::vector<double> shades(cells.Count(), 1);
    std::vector<double> around;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            around.clear();
            for (int y = std::max(0, row - kReach); y <= std::min(rows - 1, row + kReach); ++y)
                for (int x = std::max(0, column - kReach); x <= std::min(columns - 1, column + kReach); ++x)
                    if (const double vouched = share[static_cast<size_t>(y * columns + x)]; vouched > 0)
                        around.push_back(vouched);
            if (around.size() < kFewestPrinted) continue;
            shades[static_cast<size_t>(row * columns + column)] =
                std::clamp(MiddleOf(around), kDarkestShade, kLightestShade);
        }
    }
    return shades;
}

double GrainAllowance(const CellLevels& cells) {
    std::vector<double> shares;
    for (size_t i = 0; i < cells.Count(); ++i)
        if (cells.light[i] > 0 && !IsInked(cells.light[i], cells.dark[i]))
            shares.push_back(static_cast<double>(cells.middle[i]) / cells.light[i]);
    if (shares.empty()) return 1;
    constexpr double kMostGrain = 0.8;
    return std::clamp(MiddleOf(shares), kMostGrain, 1.0);
}

double GrainDepth(const CellLevels& cells) {
    std::vector<double> shares;
    for (size_t i = 0; i < cells.Count(); ++i)
        if (cells.middle[i] > 0 && !IsInked(cells.light[i], cells.dark[i]))
            shares.push_back(static_cast<double>(cells.dark[i]) / cells.middle[i]);
    return shares.empty() ? 1 : std::min(1.0, MiddleOf(shares));
}

double LevelledWhite(int paperLevel, double grainDepth) {
    constexpr double kFullWhite = 255;
    constexpr double kLightPaperWhite = 240;
    constexpr double kGrainClearOfInk = 228;
    constexpr int kStretchedPaper = 192;
    if (paperLevel < kStretchedPaper || grainDepth <= 0) return kFullWhite;
    return std::clamp(kGrainClearOfInk / grainDepth, kLightPaperWhite, kFullWhite);
}

// Paper this dark in some part of a page that is light on the whole lies in the shadow of a lamp or a book's curve.
constexpr int kDarkSide = 160;

// Light on the whole, but falling off towards a dark side or corner, as under a lamp or a book's curve: nearly all of
// the cells follow the paper's shaded surface, and half of them are printed, which a picture with a light ground never
// shows. The shades matter where the light falls off over a third of the page or less: a phone's photograph of a page
// left a fifth of the cells off the quadratic alone.
bool IsUnevenlyLit(const PaperMeasures& measures) {
    return measures.darkestPaper < kDarkSide && 10 * measures.shadedAgreeingCells >= 9 * measures.cells &&
           2 * measures.inkedCells >= measures.cells;
}

// The contrast step maps the lightest pixels to white, not the paper. On light grey paper, grain or a light blotch
// leaves a few pixels white already, so the paper stays grey, and the fixed thresholds read much of it as ink: speckle,
// or a near-negative, and letters run together. A sheet that is grey all over, whose every part follows one surface and
// half of whose cells show print, is printed paper, and is made white; a picture on a light ground has parts that
// follow no surface. Light paper with a dark side is left to the rule for uneven light, which wants ink that is plainly
// ink.
bool IsLightGreyPaper(const PaperMeasures& measures) {
    constexpr int kWhite = 255;
    return measures.paperLevel < kWhite && measures.darkestPaper >= kDarkSide &&
           20 * measures.agreeingCells >= 19 * measures.cells &&
           2 * (measures.inkedCells + measures.filmPrintCells) >= measures.cells;
}

PaperVerdict DecidePaper(const PaperMeasures& measures) {
    if (measures.cells > kMostCells) return PaperVerdict::TooLarge;
    if (measures.cells < kMinimumCells) return PaperVerdict::TooSmall;
    if (measures.paperLevel < kDarkestPaper) return PaperVerdict::DarkGround;
    if (measures.paperLevel >= kLightPaper && !IsUnevenlyLit(measures) && !IsLightGreyPaper(measures))
        return PaperVerdict::Light;
    // Text, stains and a photograph or two leave most of a page's cells on its paper.
    if (2 * measures.agreeingCells < measures.cells) return PaperVerdict::Picture;
    // A photograph whose tones change smoothly can look like unevenly lit paper. Dividing it by itself would make it
    // white, and it would be lost; printed paper shows its ink in a good share of its cells. Light print spaced out on
    // a dark ground counts for nothing: the ground is what agrees, and holds no ink, and the print is far lighter.
    if (5 * (measures.inkedCells + measures.filmPrintCells) < measures.cells) return PaperVerdict::NoPrint;
    return PaperVerdict::Level;
}

}  // namespace paper
