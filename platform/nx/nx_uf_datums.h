// The function interface of the NX stand-in, continued: what the NX reader asks of B-surfaces,
// planes and datum axes, and the box of an object. Included by nx_uf.h; the rules of nx_uf.h's
// opening hold. The older calls take every argument by pointer and give their status in *status
// (0 or one of nx_tokens.h); on a failure they write nothing but the status.
#pragma once

#include "platform/nx/nx_tokens.h"

// --- B-surfaces (UF_bsurf_type) and planes (UF_plane_type), as stored.
// uf5464: the B-surface's numbers of poles in u and in v and its orders in u and in v.
void uf5464(const tag_t* surface, int* num_poles_u, int* num_poles_v, int* order_u, int* order_v,
            int* status);
// uf5441: the B-surface's knots (num_poles_u + order_u values in knots_u, num_poles_v + order_v
// in knots_v), its poles (four values a pole, x·w, y·w, z·w, w, u fastest) and six further
// values into buffers the caller sized by uf5464's counts. Of the six, the first two are 1 when
// the surface is periodic in u and in v; the other four are 0. Our B-surfaces are kept as given,
// with no periodic form: a surface is never answered periodic, a closed one included (its knots
// and poles as given are the whole surface).
void uf5441(const tag_t* surface, double* knots_u, double* knots_v, double* poles,
            double values[NX_BSURF_EXTRA_VALUES], int* status);
// uf5375: the plane's (or datum plane's) origin and unit normal.
void uf5375(const tag_t* plane, double origin[3], double normal[3], int* status);

// --- Datum axes (UF_datum_axis_type).
// The origin (the first point) and unit direction (towards the second point) of a fixed datum
// axis; NX_status_no_axis_parms for a datum axis of another kind.
int UF_MODL_ask_datum_axis_parms(tag_t axis, double origin[3], double direction[3]);
// The length of a fixed datum axis (the distance of its two points); NX_status_no_axis_parms for
// a datum axis of another kind, which has no size of its own.
int UF_MODL_ask_daxis_size(tag_t axis, double* size);

// --- Boxes.
// The box of an object along the absolute axes in its part's units: min x y z, max x y z. A
// point's is the point, a line's and a datum axis's those of their two points; arcs, ellipses,
// splines, B-surfaces, bodies (solids and sheets) and faces of bodies are boxed by the kernel. Planes are
// unbounded and, like parabolas, hyperbolas and other objects, refused with NX_status_wrong_type;
// a body without a kernel body gives NX_status_no_kernel_entity, a kernel refusal
// NX_status_kernel_failed.
int UF_MODL_ask_bounding_box(tag_t object, double box[6]);

// --- Datum planes (UF_datum_plane_type) and trace lines (UF_traceline_type); the class
// interface's DatumPlane and AutomaticTraceline (nx_open.h) read them.
// Ours, for tests: a fixed datum plane of the work part through origin with the normal (made
// unit; a zero one refused with NX_status_bad_value), drawn as a square of half side
// display_size (> 0) about the origin.
int nx_create_datum_plane(const double origin[3], const double normal[3], double display_size,
                          tag_t* plane);
// Ours, for tests: a trace line of the work part whose shape is the curve (an alive curve of the
// same part: point, line, arc, conic or spline; NX_status_wrong_type for another object). The
// curve cannot be deleted while a trace line shows it (NX_status_in_use).
int nx_create_traceline(tag_t shape, tag_t* traceline);
// Ours, for tests: a PMI object of the work part without data, of type UF_drafting_entity_type,
// UF_dimension_type, UF_drafting_region_type, UF_smart_object_type, UF_tabular_note_type or
// UF_gdt_type and a subtype 0..NX_PMI_SUBTYPE_MAX but a tolerance feature's (UF_gdt_type,
// NX_gdt_feature_subtype) (NX_status_bad_value for another). A drafting
// entity of UF_draft_note_subtype is a note without texts (saved as the note it is).
int nx_create_pmi_object(int type, int subtype, tag_t* object);

// --- The feature of an object, and a feature's relatives.
// The feature whose objects hold the object (a datum axis, datum plane, curve, ...; the first
// such alive feature of its part in creation order); NULL_TAG and 0 when no feature holds it;
// NX_status_wrong_type for a part.
int UF_MODL_ask_object_feat(tag_t object, tag_t* feature);
// The features the feature takes as parents (its alive inputs that are features, in order) and
// the alive features that take it as an input (in creation order); UF_free both arrays (null
// for none). On a failure both counts are 0 and both arrays null.
int UF_MODL_ask_feat_relatives(tag_t feature, int* num_parents, tag_t** parents, int* num_children,
                               tag_t** children);

// --- Expression groups (the class interface's ExpressionGroupCollection reads them).
// Ours, for tests: puts the expression in the named group (printable, at most
// NX_EXPRESSION_NAME_MAX characters; "" the default group). Saved with the expression.
int nx_set_expression_group(tag_t expression, const char* group);
