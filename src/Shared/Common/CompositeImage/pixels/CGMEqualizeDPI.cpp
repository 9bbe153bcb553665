#include "pixels/CGMEqualizeDPI.h"

#include <algorithm>
#include <array>

#include "core/PixelView.h"
#include "core/Units.h"
#include "pixels/ResizedBitmap.h"

namespace {

struct PaperSize {
    double widthInches;
    double heightInches;
    std::wstring_view name;
};

constexpr PaperSize Metric(int widthMm, int heightMm, std::wstring_view name) {
    return {widthMm / 25.4, heightMm / 25.4, name};
}

// The order of both tables decides between equally good matches.
constexpr PaperSize kPapers[] = {
    {8.5, 11, L"Letter Portrait"},      {8.5, 14, L"Legal Portrait"},      {5, 8, L"Junior Legal Portrait"},
    {11, 17, L"Tabloid Portrait"},      Metric(841, 1189, L"A0 Portrait"), Metric(594, 841, L"A1 Portrait"),
    Metric(420, 594, L"A2 Portrait"),   Metric(297, 420, L"A3 Portrait"),  Metric(210, 297, L"A4 Portrait"),
    Metric(148, 210, L"A5 Portrait"),   Metric(105, 148, L"A6 Portrait"),  {11, 8.5, L"Letter Landscape"},
    {14, 8.5, L"Legal Landscape"},      {8, 5, L"Junior Legal Landscape"}, {17, 11, L"Ledger Landscape"},
    Metric(1189, 841, L"A0 Landscape"), Metric(841, 594, L"A1 Landscape"), Metric(594, 420, L"A2 Landscape"),
    Metric(420, 297, L"A3 Landscape"),  Metric(297, 210, L"A4 Landscape"), Metric(210, 148, L"A5 Landscape"),
    Metric(148, 105, L"A6 Landscape"),
};
constexpr unsigned kStandardDpis[] = {75, 100, 150, 200, 300, 400, 600, 1200};

constexpr bool Within(double value, double low, double high) { return value >= low && value <= high; }

// Besides ratios near 100, some uneven pairs that scanners and fax machines report count as equal.
bool AreNearlyEqual(unsigned x, unsigned y, double ratio) {
    if (Within(x, 199, 229) && Within(y, 200, 229)) return true;
    if (ratio > 105.0) return Within(x, 295, 324) && Within(y, 281, 304);
    if (ratio < 97.9)
        return (Within(y, 595, 659) && Within(x, 576, 624)) || (Within(y, 295, 324) && Within(x, 281, 304));
    return true;
}

unsigned RoundedDpi(unsigned dpi) {
    if (dpi == 96 || dpi <= 5) return dpi;
    const unsigned unit = dpi > 310 ? 20 : dpi > 80 ? 10 : 5;
    return dpi - dpi % unit;
}

BitmapPtr WithRoundedDpi(const CGMBitmap& page) {
    BitmapPtr copy = CopyBitmap(L"EqualizeDPI", page);
    if (copy) copy->SetDpi(RoundedDpi(std::max(page.GetXDpi(), page.GetYDpi())));
    return copy;
}

BitmapPtr WithRowsDoubled(const CGMBitmap& page) {
    BitmapPtr tall = pixels::NewResizedBitmap(L"EqualizeDPIStretchH", page, page.GetWidth(), 2 * page.GetHeight());
    if (!tall) return nullptr;
    VisitPixels(page, [&]<class Pixel>(PixelView<const Pixel> in) {
        const PixelView<Pixel> out = ViewAs<Pixel>(*tall);
        for (int y = 0; y < out.Height(); ++y) std::ranges::copy(in.Row(y / 2), out.Row(y).begin());
    });
    return tall;
}

BitmapPtr WithColumnsDoubled(const CGMBitmap& page) {
    BitmapPtr wide = pixels::NewResizedBitmap(L"EqualizeDPIStretchW", page, 2 * page.GetWidth(), page.GetHeight());
    if (!wide) return nullptr;
    wide->SetDpi(page.GetYDpi());
    VisitPixels(page, [&]<class Pixel>(PixelView<const Pixel> view) {
        const std::span<const Pixel> in = view.Pixels();
        const std::span<Pixel> out = ViewAs<Pixel>(*wide).Pixels();
        for (size_t i = 0; i < in.size(); ++i) out[2 * i] = out[2 * i + 1] = in[i];
    });
    return wide;
}

// The smaller as a percentage of the larger.
double Agreement(double a, double b) { return Percent(std::min(a, b), std::max(a, b)); }

// How well the sides of a page agree with those of a paper at some resolution.
struct SheetFit {
    double width;
    double height;

    SheetFit(const CGMBitmap& page, const PaperSize& paper, unsigned dpi)
        : width(Agreement(Truncate(dpi * paper.widthInches), page.GetWidth())),
          height(Agreement(Truncate(dpi * paper.heightInches), page.GetHeight())) {}

    bool IsAbove(double both, double one) const {
        return std::min(width, height) > both && std::max(width, height) > one;
    }
    double Misfit() const { return (100 - width) * (100 - height); }
};

struct SheetGuess {
    const PaperSize* paper = nullptr;
    unsigned dpi = 0;
    double misfit = 10000.0;
    // The agreement with the resolution that the page came with.
    double closeness = 0;

    bool Beats(const SheetGuess& best) const {
        if (misfit >= best.misfit) return false;
        return !best.paper || (closeness > best.closeness && (dpi >= best.dpi || best.misfit > 20.0));
    }
};

// A tag under 100 dpi is mostly a screen's default, 72 or 96, that says nothing of the scan, so any standard resolution
// may be meant. A scanner's own odd resolution is only corrected to a standard one no more than half as far again,
// which always reaches one of the two on either side of it: a sheet that fits at a resolution far from the stated one
// is a coincidence of pixel counts, as A0 at 75 dpi is for a page of about 7 by 10 inches at 350.
bool MayMean(unsigned stated, unsigned standard) {
    constexpr double kFarthest = 1.5;
    return stated < 100 || std::max(stated, standard) <= kFarthest * std::min(stated, standard);
}

SheetGuess GuessSheet(const CGMBitmap& page) {
    const unsigned pageDpi = page.GetXDpi();
    const bool lenient = pageDpi < 100 || Within(pageDpi, 200, 229);
    SheetGuess best;
    for (const PaperSize& paper : kPapers) {
        for (const unsigned dpi : kStandardDpis) {
            if (!MayMean(pageDpi, dpi)) continue;
            const SheetFit fit(page, paper, dpi);
            if (!fit.IsAbove(90.0, 98.0) && !(lenient && fit.IsAbove(93.0, 95.0))) continue;
            const SheetGuess guess{&paper, dpi, fit.Misfit(), Agreement(pageDpi, dpi)};
            if (guess.Beats(best)) best = guess;
        }
    }
    return best;
}

}  // namespace

void CGMEqualizeDPI::Process() {
    if (!HasInput() || m_input->IsIndexed()) return;

    m_ratio = Percent(m_input->GetXDpi(), m_input->GetYDpi());
    if (AreNearlyEqual(m_input->GetXDpi(), m_input->GetYDpi(), m_ratio))
        m_output = WithRoundedDpi(*m_input);
    else if (Within(m_ratio, 190.0, 210.0))
        m_output = WithRowsDoubled(*m_input);
    else if (m_ratio == 50.0)
        m_output = WithColumnsDoubled(*m_input);
    if (!m_output) return;

    MatchPaper();
    Succeed();
}

void CGMEqualizeDPI::MatchPaper() {
    const unsigned dpi = m_output->GetXDpi();
    if (std::ranges::count(kStandardDpis, dpi) != 0) {
        const auto paper = std::ranges::find_if(
            kPapers, [&](const PaperSize& size) { return SheetFit(*m_output, size, dpi).IsAbove(97.0, 97.0); });
        m_paperMatched = paper != std::end(kPapers);
        if (m_paperMatched) m_paperName = paper->name;
    } else if (const SheetGuess guess = GuessSheet(*m_output); guess.paper) {
        m_paperName = guess.paper->name;
        m_output->SetDpi(guess.dpi);
    }
}
