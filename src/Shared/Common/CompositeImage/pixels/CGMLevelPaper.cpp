#include "pixels/CGMLevelPaper.h"

#include <algorithm>
#include <array>
#include <span>
#include <utility>
#include <vector>

#include "core/PixelView.h"

using namespace paper;

namespace {

struct CellSize {
    int width;
    int height;
    int step;  // between the pixels that are counted, in both directions
};

// At a step of the resolution in hundreds, a cell of 300 dpi still counts 625 pixels, and costs a ninth.
CellSize CellSizeOf(const CGMBitmap& gray) {
    const int width = std::max(1, static_cast<int>(gray.GetXDpi()) / kCellsPerInch);
    const int height = std::max(1, static_cast<int>(gray.GetYDpi()) / kCellsPerInch);
    return {width, height, std::max(1, static_cast<int>(gray.GetXDpi()) / 100)};
}

// The level at which the pixels at or below it first reach the percentile.
int LevelAtPercentile(const std::array<uint32_t, 256>& histogram, uint32_t count, int percentile) {
    const uint64_t wanted = std::max<uint64_t>(1, (uint64_t{count} * static_cast<uint64_t>(percentile) + 99) / 100);
    uint64_t seen = 0;
    for (int level = 0; level < 256; ++level) {
        seen += histogram[static_cast<size_t>(level)];
        if (seen >= wanted) return level;
    }
    return 255;
}

// How many cells are measured, the outer ring left out, counted no further than one past the most that may be.
int CountCells(PixelView<const uint8_t> gray, CellSize size) {
    const int64_t columns = std::max(0, gray.Width() / size.width - 2);
    const int64_t rows = std::max(0, gray.Height() / size.height - 2);
    return static_cast<int>(std::min<int64_t>(columns * rows, int64_t{kMostCells} + 1));
}

CellLevels MeasureCells(PixelView<const uint8_t> gray, CellSize size) {
    CellLevels cells;
    const int columns = gray.Width() / size.width;
    const int rows = gray.Height() / size.height;
    cells.columns = std::max(0, columns - 2);
    for (int row = 1; row + 1 < rows; ++row) {
        for (int column = 1; column + 1 < columns; ++column) {
            std::array<uint32_t, 256> histogram{};
            uint32_t count = 0;
            const PixelView<const uint8_t> cell =
                gray.Crop(CGMExtents::FromSize(column * size.width, row * size.height, size.width, size.height));
            for (int y = 0; y < cell.Height(); y += size.step) {
                const std::span<const uint8_t> line = cell.Row(y);
                for (size_t x = 0; x < line.size(); x += static_cast<size_t>(size.step)) ++histogram[line[x]];
                count += static_cast<uint32_t>((line.size() + static_cast<size_t>(size.step) - 1) / size.step);
            }
            cells.light.push_back(LevelAtPercentile(histogram, count, kLightPercentile));
            cells.middle.push_back(LevelAtPercentile(histogram, count, kMiddlePercentile));
            cells.dark.push_back(LevelAtPercentile(histogram, count, kDarkPercentile));
            cells.centreX.push_back((column + 0.5) * size.width);
            cells.centreY.push_back((row + 0.5) * size.height);
        }
    }
    return cells;
}

// Where a pixel lies among the centres of the cells along one direction: the cell before it and the weight of the next.
struct Between {
    int before;
    int after;
    double weight;
};

std::vector<Between> CellsAlong(int pixels, int cellSize, int cells) {
    std::vector<Between> along(static_cast<size_t>(pixels));
    for (int i = 0; i < pixels; ++i) {
        // The first measured cell is the second of the raster, whose centre lies one and a half cells in.
        const double at = std::clamp((i + 0.5) / cellSize - 1.5, 0.0, std::max(0.0, cells - 1.0));
        const int before = std::min(static_cast<int>(at), std::max(0, cells - 1));
        along[static_cast<size_t>(i)] = {before, std::min(before + 1, std::max(0, cells - 1)), at - before};
    }
    return along;
}

// The surface along one row, laid out so that each pixel costs two products and four sums. Every product and every sum
// is the one that `Surface::At` makes, in its order, so the levels are exactly those that it gives.
class SurfaceRows {
public:
    SurfaceRows(const Surface& surface, int width) : m_terms(surface.terms), m_halfHeight(surface.halfHeight) {
        m_u.resize(static_cast<size_t>(width));
        m_constantAndX.resize(m_u.size());
        m_xx.resize(m_u.size());
        for (size_t x = 0; x < m_u.size(); ++x) {
            const double u = (static_cast<double>(x) + 0.5) / surface.halfWidth - 1;
            m_u[x] = u;
            m_constantAndX[x] = (0.0 + m_terms[0] * 1.0) + m_terms[1] * u;
            m_xx[x] = m_terms[3] * (u * u);
        }
    }

    // The surface at the centres of the pixels of row y.
    void Row(int y, std::span<double> levels) const {
        const double v = (y + 0.5) / m_halfHeight - 1;
        const double yTerm = m_terms[2] * v;
        const double yyTerm = m_terms[5] * (v * v);
        for (size_t x = 0; x < levels.size(); ++x)
            levels[x] = (((m_constantAndX[x] + yTerm) + m_xx[x]) + m_terms[4] * (m_u[x] * v)) + yyTerm;
    }

private:
    std::array<double, 6> m_terms;
    double m_halfHeight;
    std::vector<double> m_u;
    std::vector<double> m_constantAndX;  // 1 and x
    std::vector<double> m_xx;
};

// The shade of the cells along one row: first across, between the cells on either side of each pixel, then down,
// between the two rows of cells. Rows that lie between the same rows of cells share what lies across.
class ShadeRows {
public:
    ShadeRows(const std::vector<double>& shades, int columns, std::vector<Between> alongX)
        : m_shades(shades), m_columns(columns), m_alongX(std::move(alongX)) {
        m_lower.resize(m_alongX.size());
        m_upper.resize(m_alongX.size());
    }

    void Row(const Between& down, std::span<double> shades) {
        if (down.before != m_before || down.after != m_after) {
            Across(down.before, m_lower);
            Across(down.after, m_upper);
            m_before = down.before;
            m_after = down.after;
        }
        for (size_t x = 0; x < shades.size(); ++x)
            shades[x] = m_lower[x] * (1 - down.weight) + m_upper[x] * down.weight;
    }

private:
    void Across(int row, std::vector<double>& shades) const {
        const auto shadeAt = [&](int column) { return m_shades[static_cast<size_t>(row * m_columns + column)]; };
        for (size_t x = 0; x < m_alongX.size(); ++x) {
            const Between& across = m_alongX[x];
            shades[x] = shadeAt(across.before) * (1 - across.weight) + shadeAt(across.after) * across.weight;
        }
    }

    const std::vector<double>& m_shades;
    int m_columns;
    std::vector<Between> m_alongX;
    std::vector<double> m_lower;
    std::vector<double> m_upper;
    int m_before = -1;
    int m_after = -1;
};

// The paper's level at every pixel is the surface there, shaded as the nearest cells say. Beyond the cells the surface
// is only extrapolated, so it is held within the levels that it has at the cells: a corner must not be divided by
// nearly nothing.
void DivideByPaper(PixelView<const uint8_t> in, PixelView<uint8_t> out, const CellLevels& cells, CellSize size,
                   const SurfaceFit& fit, std::vector<double> shades, double white) {
    const double grain = GrainAllowance(cells);
    double lowest = fit.lowestAgreeing;
    for (size_t i = 0; i < cells.Count(); ++i) {
        shades[i] *= grain;
        lowest = std::min(lowest, fit.surface.At(cells.centreX[i], cells.centreY[i]) * shades[i]);
    }
    lowest = std::max(1.0, lowest);

    const int columns = cells.columns;
    const int rows = static_cast<int>(cells.Count()) / std::max(1, columns);
    const std::vector<Between> alongY = CellsAlong(in.Height(), size.height, rows);
    const SurfaceRows surface(fit.surface, in.Width());
    ShadeRows shade(shades, columns, CellsAlong(in.Width(), size.width, columns));
    std::vector<double> surfaceRow(static_cast<size_t>(in.Width()));
    std::vector<double> shadeRow(surfaceRow.size());
    for (int y = 0; y < in.Height(); ++y) {
        surface.Row(y, surfaceRow);
        shade.Row(alongY[static_cast<size_t>(y)], shadeRow);
        const std::span<const uint8_t> source = in.Row(y);
        const std::span<uint8_t> target = out.Row(y);
        for (size_t x = 0; x < source.size(); ++x) {
            const double paperLevel = std::clamp(surfaceRow[x] * shadeRow[x], lowest, 255.0);
            const int level = std::min(255, static_cast<int>(source[x] * white / paperLevel + 0.5));
            // 254 marks transparency in the pipeline.
            target[x] = static_cast<uint8_t>(level == kGrayTransparent ? kGrayWhite : level);
        }
    }
}

}  // namespace

void CGMLevelPaper::Process() {
    if (!HasInput() || !m_input->IsGray()) return;
    const PixelView<const uint8_t> in = ViewOf(*m_input);
    const CellSize size = CellSizeOf(*m_input);
    const int count = CountCells(in, size);
    const CellLevels cells = count <= kMostCells ? MeasureCells(in, size) : CellLevels{};
    m_measures = {.cells = count, .paperLevel = MedianLevel(cells.light)};
    SurfaceFit fit;
    std::vector<double> shades;
    // A page whose every cell is white is neither grey nor unevenly lit, and needs no fit.
    if (m_measures.cells >= kMinimumCells && !cells.light.empty() && std::ranges::min(cells.light) < kGrayWhite) {
        fit = FitPaperSurface(cells, in.Width() / 2.0, in.Height() / 2.0);
        shades = LocalShades(cells, fit.surface);
        m_measures.agreeingCells = fit.agreeingCells;
        m_measures.shadedAgreeingCells = CountShadedAgreement(cells, fit, shades);
        m_measures.darkestPaper = fit.lowestAgreeing;
        m_measures.inkedCells = 0;
        m_measures.filmPrintCells = 0;
        for (size_t i = 0; i < cells.Count(); ++i) {
            if (!fit.agrees[i]) continue;
            const bool inked = IsInked(cells.light[i], cells.dark[i]);
            m_measures.inkedCells += inked;
            m_measures.filmPrintCells += !inked && IsFilmPrint(cells.light[i], cells.middle[i], cells.dark[i]);
        }
    }
    m_verdict = DecidePaper(m_measures);

    if (IsLevelled()) {
        m_output = NewBitmapLike(L"LevelPaper", *m_input, 1, NewPixels::Unset);
        if (!m_output) return;
        DivideByPaper(in, ViewOf(*m_output), cells, size, fit, std::move(shades),
                      LevelledWhite(m_measures.paperLevel, GrainDepth(cells)));
    }
    Succeed();
}
