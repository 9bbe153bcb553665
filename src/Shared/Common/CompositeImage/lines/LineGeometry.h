#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <vector>

#include "lines/OrthoLine.h"

namespace lines {

enum class Axis { Horizontal, Vertical };

constexpr Axis Across(Axis axis) { return axis == Axis::Horizontal ? Axis::Vertical : Axis::Horizontal; }

// A line seen along its own axis, so that one body serves both directions. For a horizontal line `from` and `to` are
// the x of its ends and the levels their y.
struct Course {
    double from = 0;
    double to = 0;
    double fromLevel = 0;
    double toLevel = 0;

    double Length() const { return to - from; }
    double Slant() const { return std::abs(fromLevel - toLevel); }
    double MeanLevel() const { return (fromLevel + toLevel) / 2; }
    bool IsLevel() const { return fromLevel == toLevel; }
};

inline Course CourseOf(const OrthoLine& line, Axis axis) {
    if (axis == Axis::Horizontal) return {line.x1, line.x2, line.y1, line.y2};
    return {line.y1, line.y2, line.x1, line.x2};
}

inline void SetCourse(OrthoLine& line, Axis axis, const Course& course) {
    const bool horizontal = axis == Axis::Horizontal;
    (horizontal ? line.x1 : line.y1) = course.from;
    (horizontal ? line.x2 : line.y2) = course.to;
    (horizontal ? line.y1 : line.x1) = course.fromLevel;
    (horizontal ? line.y2 : line.x2) = course.toLevel;
}

inline double LengthOf(const OrthoLine& line, Axis axis) { return CourseOf(line, axis).Length(); }

// The line, turned about its middle to lie exactly along the axis.
inline OrthoLine Leveled(OrthoLine line, Axis axis) {
    const Course course = CourseOf(line, axis);
    SetCourse(line, axis, {course.from, course.to, course.MeanLevel(), course.MeanLevel()});
    return line;
}

inline void Shift(std::vector<OrthoLine>& lines, double points) {
    for (OrthoLine& line : lines) {
        line.x1 += points;
        line.y1 += points;
        line.x2 += points;
        line.y2 += points;
    }
}

inline void AppendRuns(std::vector<OrthoLineRun>& runs, const OrthoLine& line) {
    runs.insert(runs.end(), line.runs.begin(), line.runs.end());
}

inline void SortByLevel(std::vector<OrthoLine>& lines, Axis axis) {
    std::ranges::stable_sort(lines, {}, [axis](const OrthoLine& line) { return CourseOf(line, axis).fromLevel; });
}

// Takes the lines that satisfy `wanted` out of the list. Each is asked once, in order, and both parts keep that order.
template <class Predicate>
std::vector<OrthoLine> TakeLines(std::vector<OrthoLine>& lines, Predicate wanted) {
    std::vector<OrthoLine> taken;
    std::vector<OrthoLine> rest;
    for (OrthoLine& line : lines) (wanted(line) ? taken : rest).push_back(std::move(line));
    lines = std::move(rest);
    return taken;
}

struct Point {
    double x;
    double y;
};

inline Point FirstEnd(const OrthoLine& line) { return {line.x1, line.y1}; }
inline Point SecondEnd(const OrthoLine& line) { return {line.x2, line.y2}; }
inline double SquaredGap(Point a, Point b) { return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y); }

// A set of lines, known by their ends.
class UsedLines {
public:
    void Add(const OrthoLine& line) { m_ends.insert(EndsOf(line)); }
    bool Contains(const OrthoLine& line) const { return m_ends.contains(EndsOf(line)); }

private:
    static std::array<double, 4> EndsOf(const OrthoLine& line) { return {line.x1, line.y1, line.x2, line.y2}; }

    std::set<std::array<double, 4>> m_ends;
};

// The lines that no table, rule, box or underline has claimed yet, in work points.
struct LineLists {
    std::vector<OrthoLine> horizontal;
    std::vector<OrthoLine> vertical;

    std::vector<OrthoLine>& Of(Axis axis) { return axis == Axis::Horizontal ? horizontal : vertical; }
    bool HasBothDirections() const { return !horizontal.empty() && !vertical.empty(); }

    void RemoveUsedLines(const UsedLines& used) {
        const auto isUsed = [&](const OrthoLine& line) { return used.Contains(line); };
        std::erase_if(horizontal, isUsed);
        std::erase_if(vertical, isUsed);
    }
};

}  // namespace lines
