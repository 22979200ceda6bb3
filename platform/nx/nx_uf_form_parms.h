// What the feature readers ask of form features, face operations, transforms, patches and
// instance sets: their parameters as the "name=formula" texts of the feature's expressions
// (edit flag 1; texts allocated, UF_free them). A feature of another kind, or a dead tag,
// answers non-zero and gives nothing. The rules of nx_uf.h's opening hold (journalled,
// injectable). Fixture calls (nx_*) set what the stand-in's creators do not make.
#pragma once

#include "platform/nx/nx_tokens.h"

// --- Face operations: taper, offset, hollow, thicken sheet, subdivide face.
// A made taper's angle, face offset's offset and hollow's thickness (UF_MODL_create_face_taper,
// _hollow, _face_offset) as their expressions read now; edit must be NX_PARMS_EDIT
// (NX_status_bad_value otherwise).
int UF_MODL_ask_taper_parms(tag_t feature, int edit, char** angle);
int UF_MODL_ask_offset_parms(tag_t feature, int edit, char** offset);
int UF_MODL_ask_hollow_parms(tag_t feature, int edit, char** thickness);
// A hollow's data: its tolerance and thickness text, the faces it removed (its pierced face
// reference parents, consumed ones too), and the boundary and offset faces its fixture gave,
// one thickness text per offset face. Arrays and texts from the one allocator (UF_free the
// arrays and the thickness, UF_free_string_array the offset texts); null for none.
struct UF_MODL_hollow_data_s {
    double tolerance = 0;
    char* thickness = nullptr;
    int pierced_count = 0;
    tag_t* pierced_faces = nullptr;
    int boundary_count = 0;
    tag_t* boundary_faces = nullptr;
    int offset_count = 0;
    tag_t* offset_faces = nullptr;
    char** offset_thicknesses = nullptr;
};
int UF_MODL_ask_hollow_data(tag_t feature, UF_MODL_hollow_data_s* data);
// A made thickened sheet's (UF_MODL_create_thicken_sheet) sheet as given and its two offset
// texts.
int UF_MODL_ask_thicken_sheet_parms(tag_t feature, tag_t* sheet, char** offset1, char** offset2);
// A SUBDIVIDE_FACE feature's (as data) face, its curves (a new array, UF_free it; null for
// none), the projection type and vector its fixture gave; NX_status_not_found before.
int UF_MODL_ask_subdiv_face_parms(tag_t feature, tag_t* face, tag_t** curves, int* curve_count,
                                  int* projection_type, double projection[3]);
// Ours, for tests: a made hollow's tolerance (finite) and its boundary and offset faces (faces
// of its part, alive or consumed; each once in its list) with one thickness text an offset face
// (at most NX_EXPRESSION_TEXT_MAX characters); saved with the hollow. NX_status_wrong_type for
// another kind or a hollow as data, NX_status_bad_value for what is outside these bounds.
int nx_set_hollow_data(tag_t hollow, double tolerance, const tag_t* boundary, int boundary_count,
                       const tag_t* offset_faces, const char* const* offset_thicknesses,
                       int offset_count);
// Ours, for tests: a SUBDIVIDE_FACE feature as data's face (a face of its part, alive or
// consumed), curves (alive curves of its part, each once), projection type (0 or more) and
// finite vector; saved with the feature. NX_status_wrong_type for another kind.
int nx_set_subdiv_face_data(tag_t feature, tag_t face, const tag_t* curves, int curve_count,
                            int projection_type, const double projection[3]);


// --- Scale and mirror.


// --- Trim body, patch and planes.


// --- Placed form features: bosses, pads, pockets, slots, grooves, holes; datum csys.


// --- Instance sets.

