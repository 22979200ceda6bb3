// Open CASCADE's own checker on the shape the kernel layer makes of a body: an outside reference
// for the layer's own check (CHCKEN).
#pragma once

namespace occt_check {

// True when BRepCheck_Analyzer finds the body's shape valid; false also when the layer cannot
// make the shape.
bool shape_valid(int body);

} // namespace occt_check
