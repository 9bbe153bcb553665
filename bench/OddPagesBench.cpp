// Whole letter-size pages at 300 dpi, on the OCR road and on the colour compression road. No odd page should take more
// than 50 times as long as the plain text page on the same road.

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "orvandocr.h"
#include "support/DrawnPage.h"
#include "support/OddPages.h"

namespace {

using support::DrawnPage;
using support::OddPattern;

void Segment(benchmark::State& state, const std::function<CxImage()>& draw, DWORD flags) {
    CxImage image = draw();
    for (auto _ : state) {
        OrvandCGMImage page;
        page.Initialize(image, CXIMAGEPLUS_TYPE_COLORORBETTER, flags, CXIMAGEPLUS_ORDER_IVT, 1, L"bench");
        page.Process(nullptr);
        state.counters["components"] = static_cast<double>(page.Count());
    }
}

const bool kRegistered = [] {
    std::vector<std::pair<std::string, std::function<CxImage()>>> pages = {
        {"PlainText", [] { return support::TextPage().ToImage(8); }}};
    for (int i = 0; i <= static_cast<int>(OddPattern::Transparent); ++i) {
        const auto pattern = static_cast<OddPattern>(i);
        pages.emplace_back(support::NameOf(pattern), [pattern] {
            return support::OddPage(pattern, DrawnPage::kLetterWidthPt, DrawnPage::kLetterHeightPt, 300);
        });
    }
    const std::pair<const char*, DWORD> roads[] = {{"OcrRoad", OCR_FLAG_CGM | OCR_FLAG_AUTOROTATE},
                                                   {"ColorRoad", OCR_FLAG_AUTOROTATE}};
    for (const auto& [road, flags] : roads) {
        for (const auto& [name, draw] : pages) {
            benchmark::RegisterBenchmark((std::string(road) + "/" + name).c_str(), Segment, draw, flags)
                ->MeasureProcessCPUTime()
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(2);
        }
    }
    return true;
}();

}  // namespace
