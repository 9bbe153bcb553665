#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The stack of pixels that an island flood has yet to spread from. It keeps its memory from one flood to the next.
class CWalkBuffer {
public:
    struct Point {
        uint32_t x;
        uint32_t y;
    };

    bool IsEmpty() const { return m_pairs.empty(); }
    void Clear() { m_pairs.clear(); }

    void Push(Point point) {
        if (m_pairs.capacity() == 0) m_pairs.reserve(kFirstCapacity);
        m_pairs.push_back(point);
    }

    Point Pop() {
        const Point last = m_pairs.back();
        m_pairs.pop_back();
        return last;
    }

private:
    static constexpr size_t kFirstCapacity = 512'000;

    std::vector<Point> m_pairs;
};
