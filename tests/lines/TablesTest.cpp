/*
 * Builds line lists by hand and checks how frames are visited, which of them become tables, which
 * inner lines a table takes in and which lines are taken as rules. Coordinates are points, and
 * PointGeometry makes a pixel a point, so the limits can be read off the numbers. BuildTables and
 * TakeRules work on the caller's lists, which is why each case builds its own, and one test also
 * checks what BuildTables leaves behind.
 */
#include <gtest/gtest.h>

#include <random>

#include "lines/Frames.h"
#include "lines/RuledLines.h"
#include "lines/Tables.h"
#include "lines/TestLines.h"

namespace {

using namespace lines;
using namespace support;

LineLists ListsOf(const std::vector<OrthoLine>& all) {
    LineLists lists;
    for (const OrthoLine& line : all) (line.traceHorizontal ? lists.horizontal : lists.vertical).push_back(line);
    return lists;
}

std::vector<OrthoLine> Framed(double left, double top, double right, double bottom, std::vector<OrthoLine> more = {}) {
    // The sides go behind the lines passed in, so nesting calls decides which frame comes first in
    // the lists.
    more.insert(more.end(), {Row(left, right, top), Row(left, right, bottom), Column(left, top, bottom),
                             Column(right, top, bottom)});
    return more;
}

TEST(Frames, AreVisitedAsFourNestedLoopsWould) {
    std::minstd_rand random(5);
    // Ends scatter by 0 to 5 points around multiples of 50 while corners are matched with a reach
    // of 4, so some corners close and others stay open.
    const auto near = [&](int step) { return step * 50.0 + static_cast<double>(random() % 6); };
    LineLists lists;
    for (int i = 0; i < 24; ++i) {
        lists.horizontal.push_back(Row(near(i % 2), near(2), near(i % 3)));
        lists.vertical.push_back(Column(near(i % 3), near(0), near(1 + i % 2)));
    }

    // The loops run top, left, bottom, right, and the visited frames must come in that same order.
    // Sides are compared by address, so the lists may not grow between here and the comparison.
    std::vector<std::array<const OrthoLine*, 4>> expected;
    for (const OrthoLine& top : lists.horizontal)
        for (const OrthoLine& left : lists.vertical)
            for (const OrthoLine& bottom : lists.horizontal)
                for (const OrthoLine& right : lists.vertical)
                    if (const Frame frame{&left, &right, &bottom, &top};
                        top.y1 <= bottom.y1 && left.x1 <= right.x1 && frame.CountCorners(4) >= 3)
                        expected.push_back(frame.Sides());

    std::vector<std::array<const OrthoLine*, 4>> visited;
    ForEachFrame(lists, 4, [&](const Frame& frame) { visited.push_back(frame.Sides()); });
    // Guards against an agreement that means little because hardly any frame was found.
    EXPECT_GT(expected.size(), 100u);
    EXPECT_TRUE(visited == expected);
}

TEST(Tables, NeedALargeFrameWithThreeCorners) {
    const OrthoLine top = Row(0, 200, 0);
    const OrthoLine left = Column(0, 0, 100);
    const OrthoLine right = Column(200, 0, 100);
    // A frame of 5000 square points counts and one of 1500 doesn't; of nested frames the outer one
    // remains in either order. The stump and the side that runs on still have three corners where
    // ends meet, so they show that the length of a side matters too.
    const struct {
        const char* name;
        std::vector<OrthoLine> lines;
        std::vector<double> areas;
    } cases[] = {
        {"clean", Framed(0, 0, 100, 50), {5000}},
        {"small", Framed(0, 0, 50, 30), {}},
        {"nested, inner first", Framed(0, 0, 200, 100, Framed(20, 20, 120, 70)), {20000}},
        {"nested, outer first", Framed(20, 20, 120, 70, Framed(0, 0, 200, 100)), {20000}},
        {"apart", Framed(0, 0, 100, 50, Framed(120, 0, 200, 50)), {4000, 5000}},
        {"one open corner", {top, left, right, Row(0, 150, 100)}, {20000}},
        {"two open corners", {top, left, right, Row(10, 150, 100)}, {}},
        {"stump of a side", {top, left, Column(200, 0, 19), Row(0, 200, 100)}, {}},
        {"side that runs on", {top, left, Column(200, 0, 150), Row(0, 200, 100)}, {}},
        {"small and open", {Row(0, 60, 0), Row(0, 50, 60), Column(0, 0, 60), Column(60, 0, 60)}, {}},
    };
    for (const auto& [name, all, expected] : cases) {
        LineLists lists = ListsOf(all);
        std::vector<double> areas;
        for (const OrthoTable& table : BuildTables(lists, PointGeometry(612, 792), false)) areas.push_back(table.area);
        EXPECT_EQ(areas, expected) << name;
    }
}

TEST(Tables, FindInnerLinesBetweenInnerLines) {
    for (const bool widened : {false, true}) {
        LineLists lists = ListsOf(Framed(0, 0, 300, 200,
                                         {Row(1, 299, 50), Column(100, 52, 199), Row(101, 300, 120),
                                          Column(200, 120, 200), Column(105, 50, 200),  // repeats another
                                          Column(10, 0, 200),                           // too near the side
                                          Column(50, 55, 200),                          // stops short
                                          Row(5, 300, 20)}));  // stops short, unless the tolerance is widened
        const std::vector<OrthoTable> tables = BuildTables(lists, PointGeometry(612, 792), widened);
        ASSERT_EQ(tables.size(), 1u);

        // Ends are drawn onto the lines they meet: the row from 1 to 299 becomes 0 to 300. The
        // inner lines depend on each other, since the row at 120 starts at the column at 100, and
        // the column at 200 rests on that row.
        LineEnds expected{{0, 0, 0, 200},   {300, 0, 300, 200},  {0, 200, 300, 200},   {0, 0, 300, 0},
                          {0, 50, 300, 50}, {100, 50, 100, 200}, {100, 120, 300, 120}, {200, 120, 200, 200}};
        if (widened) expected.insert(expected.begin() + 5, {0, 20, 300, 20});
        EXPECT_EQ(EndsOf(tables[0].lines), expected);
        // The column at 105 appears neither here nor in the table, so a repeated line is used up
        // without being listed.
        EXPECT_EQ(EndsOf(lists.vertical), (LineEnds{{10, 0, 10, 200}, {50, 55, 50, 200}}));
        EXPECT_EQ(lists.horizontal.size(), widened ? 0u : 1u);
    }
}

TEST(Rules, AreLongColumnsAndTheRowsThatMeetThem) {
    LineLists lists = ListsOf({Column(100, 0, 144), Column(300, 0, 143), Row(58, 98, 10), Row(55, 95, 20),
                               Row(80, 120, 30), Row(100, 135, 40), Row(80, 120, 147), Row(100, 140, 147)});
    const LineLists rules = TakeRules(lists, PointGeometry(612, 792));
    // 144 points make a rule and 143 do not.
    EXPECT_EQ(EndsOf(rules.vertical), (LineEnds{{100, 0, 100, 144}}));
    // The row ending 2 points short of the column is taken, the one 5 short isn't, nor is the one
    // of just 35 points. At level 147, 3 points past the column's end, the row that starts at the
    // column is taken and the one that crosses it is not.
    EXPECT_EQ(EndsOf(rules.horizontal), (LineEnds{{58, 10, 98, 10}, {80, 30, 120, 30}, {100, 147, 140, 147}}));
}

TEST(Rules, OfADensePageNeedTwoVeryLongColumns) {
    // One point decides: with two columns of 288 the short column of 36 is taken as well, and so
    // is the row of 144, but not the row of 143. With 287 the first column alone remains.
    for (const auto& [secondLength, columns, rows] : {std::tuple{287, 1u, 0u}, {288, 3u, 1u}}) {
        LineLists lists = ListsOf(
            {Column(0, 0, 288), Column(50, 0, secondLength), Column(200, 0, 36), Row(200, 344, 9), Row(0, 143, 20)});
        // The tiny page of 10 by 10 points makes these few lines dense.
        const LineLists rules = TakeRules(lists, PointGeometry(10, 10));
        EXPECT_EQ(rules.vertical.size(), columns);
        EXPECT_EQ(rules.horizontal.size(), rows);
    }
}

}  // namespace
