#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace page {

// Sorts by swapping neighbours, forwards and backwards in turn. Reading order is not a strict ordering, which std::sort
// may answer with a crash; this ends whatever `before` says, and moves nothing that `before` leaves undecided.
template <class Item, class Before>
void ExchangeSort(std::vector<Item>& items, Before before) {
    const auto orderPair = [&](size_t first) {
        if (!before(items[first + 1], items[first])) return false;
        std::swap(items[first], items[first + 1]);
        return true;
    };

    for (size_t low = 0, high = items.size(); low + 1 < high; ++low, --high) {
        bool swapped = false;
        for (size_t i = low; i + 1 < high; ++i) swapped |= orderPair(i);
        if (!swapped) return;

        swapped = false;
        for (size_t i = high - 2; i > low; --i) swapped |= orderPair(i - 1);
        if (!swapped) return;
    }
}

}  // namespace page
