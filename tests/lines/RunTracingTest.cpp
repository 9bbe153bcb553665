/*
 * Traces hand-placed pixels into horizontal and vertical runs and checks the recorded lines, the
 * pixel counts and the marks left in the work raster. Traced carries each drawing through the
 * chain from geometry to work raster to tracing, and the tests then read all three. The last test
 * leaves tracing out and feeds made-up line and pixel counts to ShouldGiveUp.
 */
#include <gmock/gmock.h>

#include "lines/GiveUp.h"
#include "lines/RunTracing.h"
#include "lines/TestLines.h"

namespace {

using namespace lines;
using namespace support;
using testing::ElementsAre;

struct Traced {
    explicit Traced(const CGMBitmap& mono)
        : geometry(mono), work(PrepareWorkBitmap(L"Work", mono, geometry)), tracing(*TraceRuns(*work, geometry, 37)) {}

    // The members are initialized in this order and each needs the one before it, so they can't be
    // rearranged.
    WorkGeometry geometry;
    BitmapPtr work;
    Tracing tracing;
};

TEST(RunTracing, RecordsAndMarksACross) {
    const BitmapPtr mono = MonoBitmap(120, 100);
    FillBytes(*mono, {10, 50, 79, 50}, kMonoBlack);
    FillBytes(*mono, {60, 30, 60, 66}, kMonoBlack);
    // Rows 55 to 90 make 36 pixels. The upright above covers rows 30 to 66, which is 37, the
    // length passed to TraceRuns, and is recorded.
    FillBytes(*mono, {90, 55, 90, 90}, kMonoBlack);  // a pixel too short
    const auto [geometry, work, tracing] = Traced(*mono);

    ASSERT_EQ(tracing.lines.horizontal.size(), 1u);
    ASSERT_EQ(tracing.lines.vertical.size(), 1u);
    // The margin of the work raster shifts both coordinates by 8, so the row drawn from 10, 50
    // starts at 18, 58.
    EXPECT_THAT(tracing.lines.horizontal[0].runs, ElementsAre(OrthoLineRun{18, 58, 70, true}));
    EXPECT_THAT(tracing.lines.vertical[0].runs, ElementsAre(OrthoLineRun{68, 38, 37, false}));
    // Points come from work pixels as 68 * 0.24 + 0.5 = 16.82. The lower end is the last pixel of
    // the run, 38 + 36 = 74, which gives 18.26.
    EXPECT_THAT(EndsOf(tracing.lines.vertical)[0],
                testing::Pointwise(testing::DoubleNear(1e-9), {16.82, 9.62, 16.82, 18.26}));
    // The crossing pixel counts once, so the upright of 37 adds 36 to the ink and to the marked
    // pixels. The row adds 69 marks for its 70 pixels because its first one stays black, as
    // checked below.
    EXPECT_EQ(tracing.pixels.ink, 70 + 36 + 36);
    EXPECT_EQ(tracing.pixels.marked, 69 + 36);
    EXPECT_EQ(tracing.pixels.crossing, 1);
    EXPECT_EQ(work->GetPixel(18, 58), kMonoBlack);
    EXPECT_EQ(work->GetPixel(19, 58), kHorizontalMark);
    EXPECT_EQ(work->GetPixel(68, 58), kVerticalMark);
}

TEST(RunTracing, WantsRowsStraighterThanColumnsAndTakesShorterRunsAtTheEdges) {
    // A row must keep its level for 8 pixels at a time where a column needs 4. Near the edges 18
    // pixels are enough: row 9 and column 83 of 100 count as near, row 10 and column 82 do not.
    const struct {
        Axis axis;
        int level;
        int length;
        int stretch;  // the ink changes sides after so many pixels
        size_t lines;
    } cases[] = {{Axis::Horizontal, 50, 56, 7, 0},  {Axis::Horizontal, 50, 56, 8, 1}, {Axis::Vertical, 50, 48, 3, 0},
                 {Axis::Vertical, 50, 48, 4, 1},    {Axis::Horizontal, 9, 18, 99, 1}, {Axis::Horizontal, 9, 17, 99, 0},
                 {Axis::Horizontal, 10, 18, 99, 0}, {Axis::Vertical, 82, 18, 99, 0},  {Axis::Vertical, 83, 18, 99, 1}};
    for (const auto& [axis, level, length, stretch, count] : cases) {
        const BitmapPtr mono = MonoBitmap(100, 100);
        for (int i = 0; i < length; ++i) {
            // The ink alternates between two neighbouring levels. With a stretch of 8 and level
            // 50, pixels 0 to 7 lie on 50, 8 to 15 on 51 and 16 to 23 on 50 again; a stretch of 99
            // keeps these short runs straight.
            const int across = level + i / stretch % 2;
            (axis == Axis::Horizontal ? ViewOf(*mono)(20 + i, across) : ViewOf(*mono)(across, 20 + i)) = kMonoBlack;
        }
        EXPECT_EQ(Traced(*mono).tracing.lines.Of(axis).size(), count) << level << ' ' << length << ' ' << stretch;
    }
}

TEST(RunTracing, TracesColumnsAlikeWhereverThePiecesOfTheWorkMeet) {
    // Two ragged columns so close that marking one reaches the other's pixels, drawn at every place about a column
    // where the tracing of columns passes from one piece of the work raster to the next, and far from any.
    const auto trace = [](int left) {
        const BitmapPtr mono = MonoBitmap(700, 160);
        for (const int column : {left, left + 2})
            for (int y = 20; y < 140; ++y) ViewOf (*mono)(column + y / 30 % 2, y) = kMonoBlack;
        return Traced(*mono);
    };
    // The work raster's columns from a few before the first drawn one to a few after the last.
    const auto around = [](const Traced& traced, int left) {
        const int from = left + traced.geometry.Margin() - 8;
        const PixelView<uint8_t> view = ViewOf(*traced.work);
        ByteRows columns(view.Height());
        for (int y = 0; y < view.Height(); ++y) columns[y].assign(&view(from, y), &view(from, y) + 20);
        return columns;
    };
    const Traced far = trace(100);
    ASSERT_EQ(far.tracing.lines.vertical.size(), 2u);
    for (const int left : {250, 251, 252, 253, 254, 255, 256, 257, 506, 510, 512}) {
        const Traced near = trace(left);
        ASSERT_EQ(near.tracing.lines.vertical.size(), far.tracing.lines.vertical.size()) << left;
        for (size_t i = 0; i < far.tracing.lines.vertical.size(); ++i) {
            OrthoLineRun run = far.tracing.lines.vertical[i].runs.at(0);
            // Moves the reference run to the place under test, for instance by 150 for a left of
            // 250. Its row and length must then match unchanged.
            run.x += left - 100;
            EXPECT_EQ(near.tracing.lines.vertical[i].runs.at(0), run) << left;
        }
        EXPECT_EQ(near.tracing.pixels.marked, far.tracing.pixels.marked) << left;
        // Equal counts could still hide marks in different places, so the pixels around the
        // columns are compared as well.
        EXPECT_EQ(around(near, left), around(far, 100)) << left;
    }
}

TEST(GiveUp, GoesByTheNumberOfLinesAndTheirCrossings) {
    // Neighbouring cases straddle a limit. 3001 rows give up once there is a column, 3000 of each
    // do not, and 3001 rows without a column do not either. With 1000 for the first two counts, a
    // third of 50 goes on and 51 gives up.
    const struct {
        size_t rows;
        size_t columns;
        PixelCounts pixels;
        bool narrow;
        bool givesUp;
    } cases[] = {
        {3001, 1, {1000, 1000, 0}, false, true},  {3000, 3000, {1000, 1000, 0}, false, false},
        {3001, 0, {1000, 1000, 0}, false, false}, {9, 9, {0, 0, 0}, false, false},
        {9, 9, {1000, 1000, 50}, false, false},   {9, 9, {1000, 1000, 51}, false, true},
        {9, 9, {5001, 1000, 100}, false, false},  {9, 9, {5000, 1000, 100}, false, true},
        {9, 9, {2000, 2000, 51}, false, false},   {9, 9, {2501, 2000, 51}, false, true},
        {9, 9, {1000, 1000, 101}, true, true},    {9, 9, {999, 1000, 150}, true, false},
    };
    const BitmapPtr input = MonoBitmap(100, 100, kMonoWhite, 10);
    for (const auto& c : cases) {
        // The lines are copies of one row and one column, so the cases differ just in the number
        // of lines and the counts given.
        const Tracing tracing{{std::vector(c.rows, Row(0, 200, 5)), std::vector(c.columns, Column(5, 0, 200))},
                              c.pixels};
        EXPECT_EQ(ShouldGiveUp(tracing, *input, nullptr, c.narrow), c.givesUp) << "case " << &c - cases;
    }
}

}  // namespace
