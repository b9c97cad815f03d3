#pragma once
// A stable sort of a short list in place, with no allocation: std::stable_sort takes a buffer from
// the heap on every call, which a per-frame sort of a handful of cameras or canvases need not pay.
#include <cstddef>
#include <utility>
#include <vector>

namespace engine {

template <class T, class Less>
void SmallStableSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = std::move(items[i]);
        std::size_t j = i;
        // Strictly less only: equal items keep their order.
        for (; j > 0 && less(item, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
        items[j] = std::move(item);
    }
}

}  // namespace engine
