// The main steps and whole pages on drawn sheets of A5 to A2 at 300 dpi. Each case reports seconds per megapixel
// ("s/MP") and fits a straight line through the origin to time over pixels: a small "RMS" of the fit shows that the
// time grows in proportion to the pixels. The slope ("BigO") comes in nanoseconds per pixel, which is milliseconds per
// megapixel.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>

#include "glyphs/CGMDarkForestAutoRotate.h"
#include "orvandocr.h"
#include "pixels/CGMColorReductionto256.h"
#include "pixels/CGMConvertToGray.h"
#include "pixels/CGMConvertToMono.h"
#include "pixels/CGMDeskew.h"
#include "pixels/CGMFlateOrDCT.h"
#include "pixels/CGMMonoNoiseFilter.h"
#include "shapes/CGMExtractShapeExtents.h"
#include "support/DrawnPage.h"

namespace {

using support::Box;
using support::DrawnPage;

// Millimetres of the ISO sheets, upright; A5 is 0 and A2 is 3.
constexpr std::array<std::array<double, 2>, 4> kSheetsMm{{{148, 210}, {210, 297}, {297, 420}, {420, 594}}};
constexpr double kPointsPerMm = 72 / 25.4;
constexpr unsigned kDpi = 300;

// A heading, columns of prose, a photograph and a ruled table, laid out in proportion to the sheet so that every sheet
// holds the same mix at its own scale. Drawn once for each size.
const DrawnPage& Sheet(int size) {
    static std::map<int, std::unique_ptr<DrawnPage>> drawn;
    std::unique_ptr<DrawnPage>& page = drawn[size];
    if (page) return *page;

    const double width = kSheetsMm[size][0] * kPointsPerMm;
    const double height = kSheetsMm[size][1] * kPointsPerMm;
    page = std::make_unique<DrawnPage>(width, height, kDpi);
    const double margin = width / 10;
    const double column = (width - 3 * margin) / 2;
    page->Text(margin, margin + 20, "A Winter in the Harbour", {.sizePt = 20, .font = support::Font::SansBold});
    page->Prose({margin, margin + 40, column, height * 0.45});
    page->Picture({2 * margin + column, margin + 40, column, height * 0.25});
    page->Prose({2 * margin + column, margin + 50 + height * 0.25, column, height * 0.2});
    page->Table({margin, margin + 60 + height * 0.45, width - 2 * margin, height * 0.2}, 6, 4, 0.5);
    page->Prose({margin, margin + 80 + height * 0.65, width - 2 * margin, height * 0.35 - 2 * margin - 80});
    page->Tilt(0.8);
    return *page;
}

double Megapixels(int size) {
    const DrawnPage& page = Sheet(size);
    return page.Width() * static_cast<double>(page.Height()) / 1e6;
}

// Seconds per megapixel in the counter, and the pixel count for the fit.
void CountPixels(benchmark::State& state, int size) {
    state.counters["s/MP"] = benchmark::Counter(
        Megapixels(size), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetComplexityN(static_cast<int64_t>(std::llround(Megapixels(size) * 1e6)));
}

enum class Depth { Color, Gray, Mono };

BitmapPtr Raster(int size, Depth depth) {
    const DrawnPage& page = Sheet(size);
    return depth == Depth::Color ? page.ToColor() : depth == Depth::Gray ? page.ToGray() : page.ToMono();
}

template <class Step, Depth kDepth>
void TimeStep(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const BitmapPtr input = Raster(size, kDepth);
    for (auto _ : state) {
        Step step(input.get());
        benchmark::DoNotOptimize(Run(step));
    }
    CountPixels(state, size);
}

// Orientation and skew leave the page as it is and only measure it.
template <class Step>
void TimeMeasure(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const BitmapPtr input = Raster(size, Depth::Mono);
    for (auto _ : state) {
        Step step(input.get());
        step.Process();
        benchmark::DoNotOptimize(step.GetResult());
    }
    CountPixels(state, size);
}

// The choice between DCT and lossless compression, with the image builder's limit, measured in full and as the builder
// asks for it: only up to the size above which a picture is halved.
template <uint64_t kExactUpTo>
void ChooseCompression(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const BitmapPtr input = Raster(size, Depth::Color);
    for (auto _ : state) {
        CGMFlateOrDCT step(input.get(), 256'000, 80, kExactUpTo);
        step.Process();
        benchmark::DoNotOptimize(step.IsDCTSmaller());
    }
    CountPixels(state, size);
}

// Initialize and Process of a whole page, from the host's image; the number of components, or 0 when the page failed.
size_t Segment(const CxImage& image, DWORD flags) {
    CxImage copy(image);
    OrvandCGMImage page;
    if (!page.Initialize(copy, CXIMAGEPLUS_TYPE_COLORORBETTER, flags, CXIMAGEPLUS_ORDER_IVT, 1, nullptr) ||
        !page.Process(nullptr))
        return 0;
    return page.Count();
}

void TimePage(benchmark::State& state, DWORD flags) {
    const int size = static_cast<int>(state.range(0));
    const CxImage image = Sheet(size).ToImage(24);
    // Holding the session keeps its pixel memory mapped from page to page, as in a host that reads many pages. A page
    // before the timing maps it, so that a single timed page, as for A2, is not the first.
    const CGMSessionReference session(L"PageBench");
    state.counters["components"] = static_cast<double>(Segment(image, flags));
    for (auto _ : state)
        if (Segment(image, flags) == 0) state.SkipWithError("the page failed");
    CountPixels(state, size);
}

void OcrRoad(benchmark::State& state) { TimePage(state, OCR_FLAG_CGM | OCR_FLAG_AUTOROTATE); }
void CompressionRoad(benchmark::State& state) { TimePage(state, OCR_FLAG_CGM | OCR_FLAG_PASS_ONLY); }

void AllSheets(benchmark::internal::Benchmark* benchmark) {
    benchmark->DenseRange(0, static_cast<int>(kSheetsMm.size()) - 1)
        ->Complexity(benchmark::oN)
        ->MeasureProcessCPUTime()
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

BENCHMARK(TimeStep<CGMConvertToGray, Depth::Color>)->Name("ConvertToGray")->Apply(AllSheets);
BENCHMARK(TimeStep<CGMConvertToMono, Depth::Gray>)->Name("ConvertToMono")->Apply(AllSheets);
BENCHMARK(TimeStep<CGMMonoNoiseFilter, Depth::Mono>)->Name("MonoNoiseFilter")->Apply(AllSheets);
BENCHMARK(TimeStep<CGMColorReductionto256, Depth::Color>)->Name("ColorReduction")->Apply(AllSheets);
BENCHMARK(TimeMeasure<CGMExtractShapeExtents>)->Name("ExtractShapes")->Apply(AllSheets);
BENCHMARK(TimeMeasure<CGMDarkForestAutoRotate>)->Name("Orientation")->Apply(AllSheets);
BENCHMARK(TimeMeasure<CGMDeskew>)->Name("Skew")->Apply(AllSheets);
BENCHMARK(ChooseCompression<UINT64_MAX>)->Name("FlateOrDCT/Full")->Apply(AllSheets);
BENCHMARK(ChooseCompression<131'072>)->Name("FlateOrDCT/Bounded")->Apply(AllSheets);
// A page takes long enough that a single run would be at the mercy of the rest of the machine.
void AllSheetsRepeated(benchmark::internal::Benchmark* benchmark) {
    AllSheets(benchmark);
    benchmark->MinTime(2);
}

BENCHMARK(OcrRoad)->Apply(AllSheetsRepeated);
BENCHMARK(CompressionRoad)->Apply(AllSheetsRepeated);

}  // namespace
