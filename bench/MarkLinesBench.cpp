// Line marking on letter-size sheets at 300 dpi. Graph paper should take less than 20 times as long as plain text.

#include <benchmark/benchmark.h>

#include "lines/CGMInverseCells.h"
#include "lines/CGMMarkLines.h"
#include "support/DrawnPage.h"

namespace {

using support::DrawnPage;

DrawnPage BlankSheet() { return {DrawnPage::kLetterWidthPt, DrawnPage::kLetterHeightPt, 300}; }

BitmapPtr PlainText() { return support::TextPage().ToMono(); }

// Squares of 2 mm. Hairlines make one table; thicker lines cross so much that the sheet is given up after tracing.
BitmapPtr GraphPaper(double linePt, double tiltDegrees) {
    constexpr double kPitchPt = 2 * 72 / 25.4;
    constexpr int kRows = 136;
    constexpr int kColumns = 104;
    DrawnPage page = BlankSheet();
    page.Table({11, 10, kColumns * kPitchPt, kRows * kPitchPt}, kRows, kColumns, linePt);
    if (tiltDegrees != 0) page.Tilt(tiltDegrees);
    return page.ToMono();
}

// Nearly as many lines as are accepted: 2,750 in each direction, which make small squares.
BitmapPtr SmallSquares() {
    DrawnPage page = BlankSheet();
    for (int row = 0; row < 43; ++row)
        for (int column = 0; column < 32; ++column) page.Frame({10 + column * 18.5, 8 + row * 18.0, 12, 12}, 0.24);
    return page.ToMono();
}

// Without a vertical line there is no limit to the horizontal ones: here some 30,000.
BitmapPtr Dashes() {
    DrawnPage page = BlankSheet();
    for (int row = 0; row < 260; ++row)
        for (int column = 0; column < 40; ++column) page.Fill({10 + column * 14.4, 6 + row * 3.0, 11, 0.72});
    return page.ToMono();
}

void MarkLines(benchmark::State& state, const BitmapPtr& page) {
    for (auto _ : state) {
        CGMMarkLines step(page.get(), {});
        step.Process();
        state.counters["givenUp"] = !step.GetOutput();
        state.counters["tables"] = static_cast<double>(step.GetTables().size());
    }
}

void MarkUnderlines(benchmark::State& state, const BitmapPtr& page) {
    for (auto _ : state) {
        CGMMarkLines step(page.get(), {});
        step.ProcessUnderlinesAndBoxes();
        benchmark::DoNotOptimize(step.GetOutput());
    }
}

// As a frame is opened: its heading bars are inverted first, and a sheet without any is marked as it is.
void InvertCellsAndMarkLines(benchmark::State& state, const BitmapPtr& page) {
    for (auto _ : state) {
        CGMInverseCells cells(page.get());
        cells.Process();
        CGMMarkLines step(cells.GetInverted(), {});
        step.Process();
        benchmark::DoNotOptimize(step.GetOutput());
    }
}

void ByWallClock(benchmark::internal::Benchmark* benchmark) {
    benchmark->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(MarkLines, PlainText, PlainText())->Apply(ByWallClock);
BENCHMARK_CAPTURE(MarkLines, GraphPaper, GraphPaper(0.24, 0))->Apply(ByWallClock);
BENCHMARK_CAPTURE(MarkLines, BoldGraphPaper, GraphPaper(0.48, 0))->Apply(ByWallClock);
BENCHMARK_CAPTURE(MarkLines, TiltedGraphPaper, GraphPaper(0.24, 0.3))->Apply(ByWallClock);
BENCHMARK_CAPTURE(MarkLines, SmallSquares, SmallSquares())->Apply(ByWallClock);
BENCHMARK_CAPTURE(MarkLines, Dashes, Dashes())->Apply(ByWallClock);
BENCHMARK_CAPTURE(InvertCellsAndMarkLines, PlainText, PlainText())->Apply(ByWallClock);
BENCHMARK_CAPTURE(MarkUnderlines, PlainText, PlainText())->Apply(ByWallClock);

}  // namespace
