/*
 * Scans kDrawings linearly, matching both set and index.
 */
#include "drawing_table.h"

#include <stdexcept>

namespace picturegen {

const DrawingEntry& drawingEntry(std::string_view set, int index) {
    for (const DrawingEntry& s : kDrawings)
        if (s.set == set && s.index == index) return s;
    // Fish1 with index 0 ends here, as its rows start at 1.
    throw std::runtime_error("no sprite " + std::string(set) + "(" + std::to_string(index) + ")");
}

}  // namespace picturegen
