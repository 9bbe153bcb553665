/*
 * Draws marks other than text on a square sheet and scans them into a raster. The helpers change
 * the sheet's ink in place, from 0 for blank to 1 for full ink, so their order counts: tones must
 * be laid down before they are screened or dithered. ScanClutter picks the helpers for a kind and
 * passes the finished sheet to a scanner. Random values come from one shared generator, so an
 * added or moved draw changes what follows it.
 */
#include "Clutter.h"

#include <algorithm>
#include <cmath>

#include "Sheet.h"
#include "core/Units.h"

namespace rules {
namespace {

// Tones with detail at every scale, as in a photograph. The higher the roughness, the more of it is fine.
void DrawTones(Sheet& sheet, double roughness, Random& random) {
    sheet.Ink().Fill(static_cast<float>(random.Between(0.3, 0.6)));
    double strength = 0.16;
    // Each pass halves the cell and scales its strength by the roughness. At 300 dpi a first cell
    // of 120 pixels gives seven layers, the last of 1.875 pixels; with roughness 0.55 their
    // strengths run 0.16, 0.088, 0.048 and so on.
    for (double cellPx = sheet.Dpi() * random.Between(0.3, 0.6); cellPx > 1.5; cellPx /= 2, strength *= roughness)
        AddRelief(sheet.Ink(), cellPx, strength, random);
}

void ScreenTones(Sheet& sheet, Random& random) {
    // The cap keeps a screen period at 2.2 pixels or more, as a wave shorter than two pixels would
    // alias into a coarser pattern. At 100 dpi it is about 45 lines per inch.
    const double linesPerInch = std::min(random.Scale(45, 150), sheet.Dpi() / 2.2);
    const double angle = DegreesToRadians(random.Chance(0.6) ? random.Between(43, 47) : random.Between(0, 90));
    const double u = 2 * kPi * linesPerInch / sheet.Dpi() * std::cos(angle);
    const double v = 2 * kPi * linesPerInch / sheet.Dpi() * std::sin(angle);
    const PixelView<float> ink = sheet.Ink();
    for (int y = 0; y < ink.Height(); ++y) {
        for (int x = 0; x < ink.Width(); ++x) {
            // Two waves at right angles sum to between -2 and 2, which the factor 0.25 brings into
            // 0 to 1, the range of the tones.
            const double screen = 0.5 + 0.25 * (std::cos(u * x + v * y) + std::cos(u * y - v * x));
            // The factor 4 makes dots with slightly soft edges: tone 0.6 over screen 0.5 gives
            // 0.9, and a difference of 0.125 or more saturates.
            ink(x, y) = static_cast<float>(std::clamp(0.5 + 4 * (ink(x, y) - screen), 0.0, 1.0));
        }
    }
}

// Error diffusion.
void DitherTones(PixelView<float> ink) {
    for (int y = 0; y + 1 < ink.Height(); ++y) {
        // The outer columns and the last row are left out as targets of the loops, so that the
        // neighbours written below always exist.
        for (int x = 1; x + 1 < ink.Width(); ++x) {
            const float tone = std::clamp(ink(x, y), -0.5f, 1.5f);
            ink(x, y) = tone > 0.5f ? 1.0f : 0.0f;
            // The shares 7, 3, 5 and 1 add up to 16, so the whole error moves on to pixels not yet
            // visited. Tone 0.6 becomes 1, and its right neighbour gets 7/16 of -0.4, or -0.175.
            const float error = (tone - ink(x, y)) / 16;
            ink(x + 1, y) += 7 * error;
            ink(x - 1, y + 1) += 3 * error;
            ink(x, y + 1) += 5 * error;
            ink(x + 1, y + 1) += error;
        }
    }
}

void DrawSpecks(Sheet& sheet, Random& random) {
    sheet.Ink().Fill(static_cast<float>(random.Between(0.15, 0.42)));
    const double cellPx = random.Scale(1, sheet.Dpi() / 50.0);
    // Two reliefs whose cells differ in size keep the specks from settling into one regular grid.
    AddRelief(sheet.Ink(), cellPx, 0.25, random);
    AddRelief(sheet.Ink(), cellPx * 0.73, 0.15, random);
}

void DrawDisc(PixelView<float> ink, double centerX, double centerY, double radius) {
    for (int y = Truncate(centerY - radius - 1); y <= centerY + radius + 1; ++y) {
        for (int x = Truncate(centerX - radius - 1); x <= centerX + radius + 1; ++x) {
            // Full ink up to half a pixel inside the radius, then a linear fall to zero half a
            // pixel outside it.
            const double cover = std::min(radius + 0.5 - std::hypot(x - centerX, y - centerY), 1.0);
            // Strokes may run off the sheet, hence the bounds test. Taking the maximum lets discs
            // overlap without erasing or adding up ink, and drops negative cover.
            if (ink.Contains(x, y)) ink(x, y) = std::max(ink(x, y), static_cast<float>(cover));
        }
    }
}

// Dashes, arcs and blots, like the pieces of an engraving or a worn drawing.
void DrawStrokes(Sheet& sheet, Random& random) {
    const PixelView<float> ink = sheet.Ink();
    const double pointPx = PointsToPixels(1, sheet.Dpi());
    // Counted per square point, so density does not depend on the resolution: a square inch gets
    // about 26 to 74 strokes.
    const int count = Round(static_cast<double>(ink.Area()) / (pointPx * pointPx) / random.Between(70, 200));
    for (int stroke = 0; stroke < count; ++stroke) {
        double x = random.Between(0, ink.Width());
        double y = random.Between(0, ink.Height());
        double direction = random.Between(0, 2 * kPi);
        // A step is one pixel long, so dividing by the pixels in a point keeps the curvature per
        // point equal at every resolution.
        const double bend = random.Bell() * 0.08 / pointPx;
        const double radius = random.Scale(0.15, random.Chance(0.15) ? 3 : 0.7) * pointPx;
        for (int step = Round(random.Scale(1, 16) * pointPx); step > 0; --step) {
            DrawDisc(ink, x, y, radius);
            x += std::cos(direction);
            y += std::sin(direction);
            direction += bend;
        }
    }
}

// The text detector takes a hollow square for a check box only when no rule has claimed it.
void DrawCheckBoxes(Sheet& sheet, Random& random) {
    // The pitch of 24 points exceeds the largest side of 21, so neighbouring boxes stay apart.
    const int pitch = Round(PointsToPixels(24, sheet.Dpi()));
    for (int y = 2; y + pitch < sheet.Ink().Height(); y += pitch) {
        for (int x = 2; x + pitch < sheet.Ink().Width(); x += pitch) {
            const int side = Round(PointsToPixels(random.Between(11, 21), sheet.Dpi()));
            // At least one pixel, or the frame of a small box would vanish: 9 pixels times 0.05
            // rounds to 0.
            const int stroke = std::max(Round(side * random.Between(0.05, 0.11)), 1);
            const CGMExtents box = CGMExtents::FromSize(x, y, side, side);
            sheet.Ink().Crop(box).Fill(1);
            sheet.Ink().Crop(box.Inflated(-stroke, -stroke)).Fill(0);
        }
    }
}

}  // namespace

BitmapPtr ScanClutter(Clutter kind, double sideInches, unsigned dpi, Random& random) {
    Sheet sheet(Round(sideInches * dpi), Round(sideInches * dpi), dpi);
    // Drawn before the switch, so these draws are used up even by the kinds that then fall back to
    // the default scanner.
    Scanner scanner{.grain = random.Between(0, 0.15),
                    .blurPx = random.Between(0.3, 0.9),
                    .noise = random.Between(0, 0.04),
                    .threshold = random.Between(0.4, 0.55)};
    switch (kind) {
        case Clutter::Halftone:
            DrawTones(sheet, 0.55, random);
            ScreenTones(sheet, random);
            break;
        case Clutter::Photograph: DrawTones(sheet, random.Between(0.65, 0.95), random); break;
        case Clutter::Dither:
            DrawTones(sheet, 0.6, random);
            DitherTones(sheet.Ink());
            scanner = {};
            break;
        case Clutter::Noise:
            DrawSpecks(sheet, random);
            scanner = {};
            break;
        case Clutter::Strokes: DrawStrokes(sheet, random); break;
        case Clutter::CheckBoxes: DrawCheckBoxes(sheet, random); break;
    }
    return scanner.Scan(std::move(sheet), random);
}

}  // namespace rules
