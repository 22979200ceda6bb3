// The background planes of the current workspace: its ring walked once into
// the plane table, which cisbpl and the plane search of an element answer from.
#pragma once

#include "catia4/read/model/reader_state.h"

// The table of the current workspace ring, built when the workspace, the
// walk bound or the Index block changed since it was last built.
const Plane_Table_V4& current_plane_table_v4();

// Position in the table of the first plane with that number; -1 when none.
int first_plane_position_v4(const Plane_Table_V4& table, int number);

// How many planes a search that tries them in the order cisbpl gives them
// (each after the first plane of the previous one's number) tries before it
// comes back to a plane it tried.
int planes_tried_v4(const Plane_Table_V4& table);
