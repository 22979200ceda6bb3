// ZID sketches as NX sketches: the writer that places a sketch and adds its geometry, the
// constraint pass that reopens it when a primitive it profiles is written (dimensions driven by
// the ZID expressions, geometric constraints), and the services the sweeping writers share.
#pragma once

#include <string>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// NX sketch statuses as the messages name them: "Not evaluated" .. "Inconsistently
// constrained", "Unknown" for any other value.
const char* sketch_status_text(int status);

// The NX name of a ZID sketch: its TAG passed through sanitise_name, else "SKETCH_<gco id>".
// The writer and the constraint pass find the same sketch by it.
std::string sketch_name_ug(const GCO_Data* slots, int id);

// The sketch entity `id` as an NX sketch on its plane holding its geometry; the sketch slot's
// tg_id is left for the constraint pass. The status of the last NX call (0 when every step
// succeeded), -1 for a bad id or a name already used by another sketch of the part. The sketch
// is terminated and the WCS restored on every path.
int wr_sketch_ug(GCO_Data* slots, int count, int id);

// The character size of the sketch's text: the diagonal of its curves' box over 56.
double sketch_char_size(GCO_Data* slots, int count, int id);

// The NX tags of the sketch's geometry, each written (again) when it has no NX object of its
// own ZID type: *tags malloc'd for no_of_geoms tags (the caller frees it), *found filled. 0.
int get_sketch_geometry_tags_ug(GCO_Data* slots, int count, int id, int* found, tag_t** tags);

// The constraint pass: each sketch not yet constrained (tg_id below 1) whose prim_ids name the
// primitive prim_id is constrained once; edges are looked up on the bodies. 0.
int constrain_primitive_sketches_ug(GCO_Data* slots, int count, int prim_id, int body_count,
                                    const tag_t* bodies);
// One sketch reopened by name, moved to the end of the history, dimensioned, constrained,
// updated; its tag into the slot's tg_id and *sketch (NULL_TAG when it could not be opened).
// The status of the last NX call.
int constrain_sketch_ug(GCO_Data* slots, int count, int id, int body_count, const tag_t* bodies,
                        tag_t* sketch);
// The sketch's feature after the part's last feature, unless it has children. The status of the
// last NX call.
int reorder_sketch_feature_ug(tag_t sketch);
// The sketch's geometric constraints: one NX tag per con_ids entry into con_tags (NULL_TAG where
// none was made; no_of_cons entries, the caller's). The status of the last call.
int create_sketch_constraints_ug(GCO_Data* slots, int count, int id, tag_t sketch, int body_count,
                                 const tag_t* bodies, tag_t* con_tags);
// The NX edge of the ZID edge edge_id used by the entity owner_id, matched on the bodies in turn:
// into *edge and the edge slot's tg_id (NULL_TAG when none matched, with a warning). 0.
int find_edge_tag_ug(GCO_Data* slots, int count, int edge_id, int owner_id, int body_count,
                     const tag_t* bodies, tag_t* edge);

// The sketch's dimension2 entities as NX dimensional constraints, each taking the name and
// formula of its ZID expression: one NX tag per dim2_ids entry into dim_tags (NULL_TAG where none
// was made; no_of_dim2s entries, the caller's). The status of the last call.
int create_sketch_dimensions_ug(GCO_Data* slots, int count, int id, tag_t sketch, int body_count,
                                const tag_t* bodies, double char_size, tag_t* dim_tags);
// The drafting preferences of the dimension dim_id from its first text block. 0, or -1 when
// they could not be read or written (write status 1).
int set_sketch_dim_preferences_ug(GCO_Data* slots, int dim_id, double char_size);
// The dimension's NX expression renamed to (or made to refer to) the ZID expression at index
// `index` of the sketch's exp_ids, then the model updated; NX's object tag of the dimension into
// *object. The status of the last NX call.
int replace_dimension_expression_ug(GCO_Data* slots, int count, int id, tag_t sketch, int index,
                                    tag_t constraint, tag_t* object);
