// The faces of NX bodies that stand for a feature primitive's ZID faces: the limit faces of a
// linear sweep that runs up to a body, the faces of a taper. The NX bodies carry no link to the
// ZID faces, so the faces whose box centres lie nearest the ZID faces' centres are taken.
#pragma once

#include "maths/vecmath.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf.h"

struct GCO_Data;

// How far the chosen faces can be trusted.
enum Trim_Face_Quality : int {
    TRIM_FACES_CLOSE = 0,          // every chosen face lies near its ZID face
    TRIM_FACES_FAR = 1,            // a chosen face lies farther than TRIM_FACE_FAR_MM
    TRIM_FACES_TOO_FEW = 2,        // fewer faces than distinct ZID faces were found
    TRIM_FACES_SEVERAL_BODIES = 3, // the faces lie on more than one body: no single feature
};

// ZID face centres closer than this (mm) are one face; a chosen face farther than this (mm)
// from its centre is far. Both divided by units_factor.
constexpr double TRIM_FACE_DUPLICATE_MM = 0.01;
constexpr double TRIM_FACE_FAR_MM = 10.0;
// The box a ZID face's edge curves are added to starts at this minimum and its negative maximum
// on every axis, so a face without edge curves has its centre at the origin.
constexpr double TRIM_FACE_BOX_START = 100000.0;

// The centre of the box over the ZID face's edge curves (the box started at TRIM_FACE_BOX_START):
// where a face search looks for the NX face standing for it.
Vec3 trim_face_centre(GCO_Data* slots, int entity_count, int face_id);

// The ZID faces of the primitive at gco id prim_id (its parent faces, or its reference faces when
// it has none; entries that are no face are passed over) matched with the faces of the bodies.
// slots holds entity_count slots in use; with feat_diags each parent face is also written as a
// one-face open solid through a scratch copy of the slots with one slot more, so the model's
// slots are never written. lists: the caller's array of body_count entries, each set to a new NX
// list of the chosen faces of that body (or null when not made); the caller deletes them, also
// after a failure. *quality: a Trim_Face_Quality. The status of the last NX call (0 when all
// went well), or -1 for arguments that name no primitive, bodies or lists.
int select_trim_faces_ug(GCO_Data* slots, int entity_count, int prim_id, int body_count,
                         const tag_t* bodies, int* quality, uf_list_p_t* lists);
