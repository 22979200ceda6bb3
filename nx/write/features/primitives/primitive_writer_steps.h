// The phases of the primitive writer its files share: what one primitive carries from its
// route to the bodies handed back.
#pragma once

#include "nx/write/features/csg_features.h"

struct GCO_Data;
struct GCO_Psol;

// One primitive on its way through the dispatcher.
struct Primitive_Build {
    GCO_Data* slots = nullptr;
    int* entity_count = nullptr;
    Csg_Operation_Record* record = nullptr;
    int operand = 0;
    int id = 0; // the primitive's gco id
    const GCO_Psol* psol = nullptr;
    tag_t single = NULL_TAG; // a single-result creator's feature, body or kernel body
    int parasolid = 0;       // 1: single is a kernel body still to be made an NX body
    int list_count = 0;      // a list creator's results (malloc'd, freed by the writer)
    tag_t* list = nullptr;
};

// The route of a primitive kind; 0 or its status.
using Primitive_Route = int (*)(Primitive_Build& b);

// How the dispatcher treats a kind: its label (null: unsupported), and for kinds with a sketch
// conversion under smart_sketch that conversion and its label.
using Sketch_Conversion = int (*)(int kind, GCO_Data slot, tag_t* tag);
struct Primitive_Row {
    const char* label = nullptr;
    Primitive_Route route = nullptr; // null: a form feature, built by its operation
    Sketch_Conversion conversion = nullptr;
    const char* conversion_label = nullptr;
};

// The row of a primitive kind; an unsupported row (label null) for a kind outside 1..31.
const Primitive_Row& primitive_row(int kind);

// A new kernel partition made current, for a body the bridge is about to build. 0 or -1.
int open_primitive_partition_ug(Primitive_Build& b);

// The walk over the route's results: each feature named into feature_name, put into the
// operand's feature list and turned into its body; each body coloured (colour 0: none). The
// bodies into *count and *tags (malloc'd, the caller's). 0, -1 for an object that is neither
// a feature nor a solid body (the walk ends there), else the last failing NX status.
int collect_primitive_bodies_ug(const tag_t* results, int result_count, int colour,
                                Csg_Operation_Record* record, int operand, char* feature_name,
                                int* count, tag_t** tags);
