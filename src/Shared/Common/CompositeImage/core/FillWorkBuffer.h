#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The work stack of the flood fills. Its caller keeps it from fill to fill, so that thousands of fills allocate once.
class FillWorkBuffer {
public:
    struct Point {
        uint32_t x;
        uint32_t y;
    };

    void Push(uint32_t x, uint32_t y) {
        if (m_count == m_points.size()) m_points.resize(m_count == 0 ? kFirstCapacity : 2 * m_count);
        m_points[m_count++] = {x, y};
    }
    Point Pop() { return m_points[--m_count]; }
    bool IsEmpty() const { return m_count == 0; }
    void Clear() { m_count = 0; }

private:
    static constexpr size_t kFirstCapacity = 16384;

    std::vector<Point> m_points;
    size_t m_count = 0;
};
