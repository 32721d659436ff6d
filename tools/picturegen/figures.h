// The figure drawn in each sprite picture: the porter with and without his
// parcel, the helper who hands it down, the receiver, the turtles, the fish,
// the fallen porter and the life marks.
#pragma once

#include "drawing_table.h"
#include "render.h"

namespace picturegen {

// The figure of one sprite picture; throws for a sprite the table lacks.
Figure figureFor(const DrawingEntry& sprite);

}  // namespace picturegen
