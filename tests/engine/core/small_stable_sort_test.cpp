// Cameras and canvases are drawn in the order of this sort: equal depths keep their order of creation.
#include "engine/core/small_stable_sort.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Item = std::pair<int, std::string>;  // sort key, then the order it came in

TEST(SmallStableSort, OrdersByTheKeyAndKeepsTheOrderOfEqualKeys) {
    const std::vector<std::pair<std::vector<Item>, std::vector<Item>>> cases = {
        {{}, {}},
        {{{1, "a"}}, {{1, "a"}}},
        {{{2, "a"}, {1, "b"}, {2, "c"}, {0, "d"}, {1, "e"}}, {{0, "d"}, {1, "b"}, {1, "e"}, {2, "a"}, {2, "c"}}},
        {{{5, "a"}, {5, "b"}, {5, "c"}}, {{5, "a"}, {5, "b"}, {5, "c"}}},
        {{{3, "a"}, {2, "b"}, {1, "c"}}, {{1, "c"}, {2, "b"}, {3, "a"}}},
    };
    for (const auto& [input, expected] : cases) {
        std::vector<Item> items = input;
        engine::SmallStableSort(items, [](const Item& a, const Item& b) { return a.first < b.first; });
        EXPECT_EQ(items, expected);
    }
}

}  // namespace
