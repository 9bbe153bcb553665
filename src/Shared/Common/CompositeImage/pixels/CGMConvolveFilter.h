#pragma once

#include <cstddef>
#include <cstdint>

#include "core/CGMProcess.h"
#include "core/PixelView.h"

// The base of the filters that judge each pixel of a mono raster by its neighbours. A pass reads a copy of the raster
// as it was before, so the order of the pixels never matters. The copy has a white frame: the edges need no rules of
// their own, and the loops have no branches. A filter whose one pass goes down the rows in order, reading nothing but
// the neighbourhoods of the row it is at, needs only a window of the copy, which slides down with it.
class CGMConvolveFilter : public CGMProcess {
public:
    const wchar_t* GetName() const override { return L"CGMConvolveFilter"; }
    void Finish(bool unused) override;

    // The size of the input, once the filter has run.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

protected:
    // A pixel of the read copy with what lies up to two pixels around it.
    struct Neighborhood {
        const uint8_t* center;
        ptrdiff_t stride;

        uint8_t Value() const { return *center; }
        bool IsBlack(int dx, int dy) const { return center[dy * stride + dx] == kMonoBlack; }

        uint8_t CountBlackNeighbors() const {
            return static_cast<uint8_t>(IsBlack(-1, -1) + IsBlack(0, -1) + IsBlack(1, -1) + IsBlack(-1, 0) +
                                        IsBlack(1, 0) + IsBlack(-1, 1) + IsBlack(0, 1) + IsBlack(1, 1));
        }

        // Bit 0 is the neighbour on the right; the others follow round by way of the smaller row.
        uint8_t GetBlackNeighborMask() const {
            const auto bit = [this](int dx, int dy, uint8_t value) { return IsBlack(dx, dy) ? value : uint8_t{0}; };
            return bit(1, 0, 1) | bit(1, -1, 2) | bit(0, -1, 4) | bit(-1, -1, 8) | bit(-1, 0, 16) | bit(-1, 1, 32) |
                   bit(0, 1, 64) | bit(1, 1, 128);
        }
    };

    enum class Reading {
        Whole,  // any row, in any order, over several passes
        Rows,   // one pass, row after row
    };

    explicit CGMConvolveFilter(CGMBitmap* input, Reading reading = Reading::Whole)
        : CGMProcess(input), m_reading(reading) {}

    // Takes the read copy of the input, for a filter that has made its output. Throws std::bad_alloc without memory.
    void Process() override;
    // Lets the next pass read what the last one wrote. Reading the whole copy only.
    void RefreshReadCopy();
    // What the passes write: the output, or the input itself for a filter that works in place.
    CGMBitmap& Target() const { return m_output ? *m_output : *m_input; }
    // Without its frame, which lies around the view in memory. Reading the whole copy only.
    PixelView<const uint8_t> ReadCopy() const;
    // Row y of the read copy, with the rows up to two above and below it at the copy's stride. Reading rows, y may
    // only grow from call to call.
    const uint8_t* ReadRow(int y) const;

    // Sets each pixel of `target` to what `judge` makes of the same pixel of row y of the read copy.
    template <class Judge>
    void FilterRow(int y, std::span<uint8_t> target, Judge judge) const {
        const uint8_t* in = ReadRow(y);
        const ptrdiff_t stride = ViewOf(*m_readCopy).Stride();
        uint8_t* __restrict out = target.data();
        for (size_t x = 0; x < target.size(); ++x) out[x] = judge(Neighborhood{in + x, stride});
    }

private:
    static constexpr int kFrame = 2;
    // The rows that the window moves by; it holds the frame's rows on either side of them as well.
    static constexpr int kWindowStep = 64;

    void FillWindow(int from, int to) const;

    const Reading m_reading;
    int m_width = 0;
    int m_height = 0;
    BitmapPtr m_readCopy;
    // Reading rows: the row of the input that the window's first inner row holds.
    mutable int m_windowTop = 0;
};
