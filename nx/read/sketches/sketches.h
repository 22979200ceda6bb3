// NX sketches into ZID sketch entities (type 41): the sketch plane, the feature primitives made
// from the sketch, its geometry, its dimensions (dimension2 entities) with their expressions and
// its geometric constraints (constraint entities).
//
// slots/capacity/num_ents: the gco block's slots, the number allocated and the next free gco id
// (by address); no reader writes at or past capacity (a full block fails the read like a failed
// NX call, with its message and the run's read status).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// A sketch's geometry: the NX tags as NX gives them, each with its gco id (-1 not taken).
struct Sketch_Geometry_List {
    int count = 0;
    const tag_t* tags = nullptr;
    const int* ids = nullptr;
};

// --- The sketch and its geometry.
// The sketch readers' own statuses beside NX's.
constexpr int SKETCH_NOT_TAKEN = -1; // not a current sketch, or not sketch geometry: no failure
constexpr int SKETCH_NO_ROOM = -2;   // the block is full ("ERROR : no room ...", read status 1)
constexpr int SKETCH_NOT_MADE = -3;  // memory ran out for a record or list (read status 1)
// Every sketch of the display part; 0, or the status of a failing cycle step.
int cycle_sketches_ug(GCO_Data* slots, int capacity, int* num_ents);
// One sketch into the slot reserved at *num_ents (the caller makes its header); 0,
// SKETCH_NOT_TAKEN for a sketch that is not a current one, else the first failing step's NX or
// reader status (read status 1). On a non-zero result the slots it used are emptied and
// *num_ents is set back to the reserved slot; a sketch opened is always terminated. name:
// UF_OBJ_NAME_BUFSIZE bytes.
int read_sketch_ug(GCO_Data* slots, int capacity, int* num_ents, tag_t sketch, char* name);
// The gco ids of the sweep primitives made from the sketch's features: *ids malloc'ed, free().
int read_sketch_features_ug(GCO_Data* slots, int num_ents, tag_t sketch, int* count, int** ids);
// The sketch's geometry found or read: *tags NX's (UF_free), *ids malloc'ed (free()), -1 for an
// object not taken. 0, or the first failing read's status (a full block ends the loop).
int read_sketch_geometry_ug(GCO_Data* slots, int capacity, int* num_ents, tag_t sketch, int* count,
                            tag_t** tags, int** ids);
// One geometry object (point, line, circle, conic, spline; nx_type its NX type) read into the
// slot at *num_ents with the sketch geometry header, COLOUR attribute, he_id and log line, and
// *num_ents + 1: *gco_id that slot. Returns the data reader's status (the slot is kept even
// when it fails), or -1 with *gco_id -1 for a type that is not sketch geometry (warned).
int read_sketch_geometry_object_ug(GCO_Data* slots, int capacity, int* num_ents, tag_t object,
                                   int nx_type, int nx_subtype, int layer, int colour, int* gco_id);
// The ZID kind an NX object of a sketch stands as in the block: a point's, curve's, edge's,
// face's or body's; 0 for anything else.
int sketch_object_kind(int nx_type, int nx_subtype);
// ids[i]: the expression entity (type 42) of exp_tags[i] below num_ents, else -1. Always 0.
int find_sketch_expressions_ug(GCO_Data* slots, int num_ents, int n, const tag_t* exp_tags,
                               int* ids);

// --- Dimensions and constraints.
// Every dimension of the sketch: *ids and *exp_tags malloc'ed (one entry per NX dimension;
// an entry not read is -1), free(). The status of the last dimension read.
int read_sketch_dimensions_ug(GCO_Data* slots, int capacity, int* num_ents, tag_t sketch,
                              const Sketch_Geometry_List& geometry, int* count, int** ids,
                              tag_t** exp_tags);
// One dimension's record into the slot at *num_ents (the caller makes its header); 0 or a
// failing NX status.
int read_sketch_dimension_ug(tag_t sketch, tag_t dimension, const Sketch_Geometry_List& geometry,
                             GCO_Data* slots, int capacity, int* num_ents, tag_t* exp_tag);
// The record's first text block styled from the dimension's drafting preferences.
void set_sketch_dimension_text_ug(GCO_Dimension2* dimension, tag_t dimension_tag);
// Every geometric constraint of the sketch, as the dimensions.
int read_sketch_constraints_ug(GCO_Data* slots, int capacity, int* num_ents, tag_t sketch,
                               const Sketch_Geometry_List& geometry, int* count, int** ids);
int read_sketch_constraint_ug(tag_t sketch, tag_t constraint, const Sketch_Geometry_List& geometry,
                              GCO_Data* slots, int capacity, int* num_ents);
// The gco id of an object a dimension or constraint refers to: the geometry list's, a slot
// already holding it, or read now (curves, points, an edge or face through the kernel); -1.
int get_sketch_geometry_gco_id(GCO_Data* slots, int capacity, int* num_ents, tag_t object,
                               const Sketch_Geometry_List& geometry);
