// What the trim face selection's files share: the reference faces of a primitive, and the
// diagnostic entities filed for them under feat_diags.
#pragma once

#include <vector>

#include "maths/vecmath.h"
#include "nx/write/features/trim_faces.h"

// One scratch copy of the model's slots with a slot after the last in use, made on first need;
// the diagnostic open solids are written there so that the model's slots never change.
struct Trim_Scratch {
    std::vector<GCO_Data> slots;
};

// Face face_id at position `position` of the primitive's face set filed in the part: a one-face
// open solid named "F%dFACE%d", or when that fails a dump of the face and points on its edge
// curves named "F%dEDGP%d_%d".
void file_reference_face(GCO_Data* slots, int entity_count, int prim_id, int face_id, int position,
                         Trim_Scratch* scratch);
// The face's centre filed as a point named "F%dFACP%d".
void file_reference_point(int prim_id, int position, const Vec3& centre);
