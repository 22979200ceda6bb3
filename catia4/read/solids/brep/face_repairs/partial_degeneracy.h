// The partial degeneracy repair of a face's psurface: rows or columns of
// control points that collapse onto the surface's first or last row or
// column are cut away, and the face's (u,v) edge curves made again on the
// trimmed surface; a collapse that covers only a corner marks the surface.
#pragma once

struct GCO_Block;
struct GCO_Psurface;

// Kind n only: sets the psurface's partial degeneracy code (0, or 6 for a
// collapse it cannot trim away) and may trim it in place. A partial
// degeneracy sets the run's read status, unless the debug level keeps it.
void fix_psurface_partial_degen(GCO_Psurface* psurface, double tolerance);

// The repair of face_id's surface (a kind n psurface): PDEGEN on the surface
// for a code it leaves, and the face's edge curves made again when rows or
// columns were removed.
void util_face_pdegen(GCO_Block* block, int face_id, double tolerance);
