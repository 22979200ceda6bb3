// Sweeps of the work part beyond the first form of UF_MODL_create_extrusion: the trim record of
// extrusions, string lists, free-form sweeps along guides, extrusions along a path, tubes and
// thickened sheets. Included from nx_uf.h; the rules of nx_uf_modl.h's opening hold (features
// replayed from what they were made from, lengths part units, angles degrees, parameter texts as
// there).
#pragma once

#include "platform/nx/nx_tokens.h"

struct uf_list_s;
using UF_FEATURE_SIGN = int;

// --- The trim of an extrusion or revolution: the faces (or planes, sheets) its ends run to.
// trim_option NX_SWEEP_TRIM_NONE runs the limits alone, NX_SWEEP_TRIM_TO_FACE up to the one face,
// NX_SWEEP_TRIM_BETWEEN_FACES between the two (what each cuts: UF_MODL_create_extrusion,
// nx_uf_modl.h); thru_bodies and thru_count stay null and 0.
struct UF_MODL_SWEEP_TRIM_object_s {
    tag_t* trim_objects = nullptr;
    int trim_count = 0;
    int trim_option = NX_SWEEP_TRIM_NONE;
    tag_t* thru_bodies = nullptr;
    int thru_count = 0;
};
using UF_MODL_SWEEP_TRIM_object_p_t = UF_MODL_SWEEP_TRIM_object_s*;

// --- String lists: num strings, string[i] objects in string i, dir[i] its direction
// (NX_STRING_DIR_FORWARD, NX_STRING_DIR_REVERSE), the objects of all strings in id, in order.
struct UF_STRING_s {
    int num = 0;
    int* string = nullptr;
    int* dir = nullptr;
    tag_t* id = nullptr;
};
using UF_STRING_p_t = UF_STRING_s*;
// Empties the list (no arrays).
int UF_MODL_init_string_list(UF_STRING_p_t list);
// Allocates string and dir for num_strings strings and id for num_objects objects, zeroed.
int UF_MODL_create_string_list(int num_strings, int num_objects, UF_STRING_p_t list);
// Frees the arrays and empties the list; an empty list is left as it is.
int UF_MODL_free_string_list(UF_STRING_p_t list);

// --- The free-form sweep of section strings along guide strings. An orientation or scaling
// method: its kind, an interpolation, an object, three values and a string (null for none).
struct UF_METHOD_s {
    int method = 0;
    int inter = 0;
    tag_t id = NULL_TAG;
    double value[3] = {0, 0, 0};
    UF_STRING_p_t s_curve = nullptr;
};
// The section swept along the guide (spine empty: none); orientation NX_SWEEP_ORIENT_VECTOR keeps
// the section's attitude to value (a direction), scaling NX_SWEEP_SCALE_CONSTANT scales by
// value[0]; alignment NX_SWEEP_ALIGN_PARAMETER, interpolation NX_SWEEP_INTERP_CUBIC; body_type
// NX_SWEEP_BODY_SOLID makes a closed section a solid (an open one a sheet); three tolerances
// (distance, angle, chord). *body the body made (its feature "SWEEP(%d)", UF_MODL_ask_object_feat).
int UF_MODL_create_sweep(UF_STRING_p_t guide, UF_STRING_p_t section, UF_STRING_p_t spine,
                         UF_METHOD_s* orientation, UF_METHOD_s* scaling, int* alignment,
                         int* interpolation, int* body_type, UF_FEATURE_SIGN sign,
                         double tolerances[3], tag_t* body);

// --- What a free-form sweep ("SWEEP" of UF_MODL_create_sweep, or "SKIN") was made from: its guide,
// section and spine strings as new lists (free each with UF_MODL_free_string_list; an empty
// string list has no arrays), its orientation and scaling methods (s_curve null: a method's own
// string is never built), alignment, interpolation, body type and three tolerances.
// NX_status_wrong_type for a feature that is no free-form sweep. Nothing is handed out on a
// failure.
int UF_MODL_ask_sweep(tag_t feature, UF_STRING_p_t s_guide, UF_STRING_p_t s_section,
                      UF_STRING_p_t s_spine, UF_METHOD_s* orientation, UF_METHOD_s* scaling,
                      int* alignment, int* inter, int* body_type, double tol[3]);

// --- The section curves (a closed planar chain a solid, else a sheet) extruded along the guide
// curves (a connected chain), widened by two offsets (texts, part units) as an extrusion's
// (nx_uf_modl.h): both 0 the full section; else a thin wall between the section's loops moved
// out in its plane by the two offsets (negative: in; holes shrink as the outside grows; sharp
// corners; their order either way), open at both ends: a 10 x 10 square with 0 and 1 sweeps the
// wall between it and the 12 x 12 one. Loops of lines and loops of one whole circle are
// widened. An open section's (or a sheet's) sheets are thickened into solids between the two
// offsets along their normals. NX_status_bad_value, nothing made (never a plain sweep in place
// of the wall): equal offsets other than 0, one that collapses a loop, a loop of other curves
// (arcs among lines), a wall in more than one piece (a section with holes: as an extrusion's),
// or a wall the kernel cannot make. Replayed from the offset texts. trim null, region_specified
// 0, path_option NX_PATH_OPTION_DEFAULT, sign UF_NULLSIGN. *features the features made (named
// "SWEEP(%d)"; UF_free it); a script's `answer:` says how many NX reports.
int UF_MODL_create_extrusion_path1(uf_list_s* sections, uf_list_s* guides,
                                   UF_MODL_SWEEP_TRIM_object_s* trim, char* offsets[2],
                                   double region_point[3], logical region_specified,
                                   logical solid_creation, int path_option, UF_FEATURE_SIGN sign,
                                   tag_t** features, int* count);

// --- A tube: a disc of the outer diameter, less one of the inner diameter (limits[0], limits[1],
// texts; inner "0" a rod), swept along the path curves (a connected chain). sign UF_NULLSIGN.
// *features a new list of the features made (one, named "CABLE(%d)"; UF_MODL_delete_list it); a
// script's `answer:` says how many NX reports.
int UF_MODL_create_tube(uf_list_s* path, char* limits[2], UF_FEATURE_SIGN sign,
                        uf_list_s** features);

// --- A sheet body thickened into a solid: first_offset along its faces' normals, second_offset
// against them (texts, their sum above 0). The feature (NX_FEATURE_THICKEN), whose body replaces
// the sheet (the body keeps its tag), in *feature; replayed from its texts. A B-surface not yet
// trimmed (UF_bsurf_type) is thickened whole into a new body, the feature's. sign UF_NULLSIGN
// only; a solid body is NX_status_wrong_type.
int UF_MODL_create_thicken_sheet(tag_t sheet, char* first_offset, char* second_offset,
                                 UF_FEATURE_SIGN sign, tag_t* feature);
