// Tables keyed by an enum class whose last enumerator is `Count`: every row
// names its id, and the rows stand in the enum's order, one for each id. A
// table with a row missing, doubled or out of place fails to compile where
// it is checked with keyedInOrder.
#pragma once

#include <cstddef>

namespace morvaine {

template <typename Id>
constexpr std::size_t idCount() {
    return static_cast<std::size_t>(Id::Count);
}

template <typename Id, typename Rows>
constexpr bool keyedInOrder(const Rows& rows) {
    if (rows.size() != idCount<Id>()) return false;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (static_cast<std::size_t>(rows[i].id) != i) return false;
    return true;
}

}  // namespace morvaine
