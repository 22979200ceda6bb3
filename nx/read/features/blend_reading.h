// What the three blend readers share: the reader's situation (record, block, alone or in a
// body's history), the result of a blend that makes nothing, the feature's expressions checked
// against the blend data, its reference parents, the edge reads that keep the primitive's slot
// free, and the fillet primitive placed at the next free gco id.
#pragma once

#include <string>
#include <vector>

#include "nx/read/features/feature_read.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/features/suppression_queries.h"
#include "platform/nx/nx_uf_form_reading.h"

struct GCO_Data;
struct GCO_Feature_Info;

// Expression values further apart than this disagree with the blend data.
constexpr double BLEND_EXPRESSION_TOLERANCE = 1e-5;
// The kinds of a variable blend's fillet edge records (0: not decided yet).
enum Fillet_Edge_Kind : int {
    FILLET_EDGE_UNSET = 0,
    FILLET_EDGE_CONSTANT = 1, // the default radius all along
    FILLET_EDGE_VARIABLE = 2, // radius points (or another edge of the blend has them)
    FILLET_EDGE_CLIFF = 4,    // the default radius, held by a cliff edge
};

using Blend_Read = Feature_Read;

// The situation of one reader call. False, with the error written, when the slots or the count
// are missing, the record is missing outside single_feature_mode (*result FEATURE_READ_FAILED),
// or the block has no room for the primitive (*result blend_skipped).
bool start_blend_read(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                      GCO_Data* slots, int capacity, int* num_ents, Blend_Read* r, int* result);
// A blend that makes nothing: FEATURE_READ_FAILED alone or without children, else
// FEATURE_HISTORY_ABANDON.
int blend_skipped(const Blend_Read& r);
// The blend's edge (or its alive successor) read into the block, the primitive's slot kept free:
// get_alive_edge_gco_id's answer.
int read_blend_edge(const Blend_Read& r, tag_t edge, int* gco_id);
// NX's edge blend data of a blend, its arrays given back when the holder goes.
struct Edge_Blend_Data {
    UF_MODL_edge_blend_data_s data;
    Edge_Blend_Data() = default;
    Edge_Blend_Data(const Edge_Blend_Data&) = delete;
    Edge_Blend_Data& operator=(const Edge_Blend_Data&) = delete;
    ~Edge_Blend_Data();
    // The edges NX gave (0 without an array).
    int edge_count() const;
    // The radius points of an edge (0 without an array).
    static int point_count(const UF_MODL_edge_blend_edge_s& edge);
};
// The data (failure "Error calling UF_MODL_ask_edge_blend"); NX's status.
int ask_edge_blend_data(tag_t feature, Edge_Blend_Data* blend);
// A text of NX's fixed buffers, never read past the buffer.
std::string blend_buffer_text(const char* buffer);

// The "unable to get any edge details" lines of a blend without edges (always written).
void write_no_blend_edges();

// The feature's expressions; empty (the failure reported) when NX cannot give them.
void ask_blend_expressions(tag_t feature, Nx_Array<tag_t>* expressions);
// One expression compared with the value the blend data gives: its string into *text (left as it
// was when NX cannot give it), "<ERROR> - ... != ..." on the error channel when the values
// disagree, else the trace.
struct Expression_Check {
    int index;
    const char* role; // "radius", "default radius", "variable radius"
    const char* string_failure;
    const char* value_failure;
    double value; // what the blend data gives
};
void check_blend_expression(tag_t expression, const Expression_Check& check, std::string* text);

// The feature's reference parents and their texts (owned, given back when the holder goes).
struct Blend_References {
    Nx_Array<tag_t> tags;
    Nx_Texts names;
};
// The references (failure "Failure to ask references_of_features"); NX's status.
int ask_blend_references(tag_t feature, Blend_References* refs);
// An edge reference: parent type BLEND_DEF_EDGE or EDGE_REF.
bool is_edge_reference(const char* name);

// A feature information record lending the lists it is given (neither copied nor freed), for a
// creator to copy.
struct Blend_Info {
    GCO_Feature_Info* info = nullptr;
    Blend_Info();
    Blend_Info(const Blend_Info&) = delete;
    Blend_Info& operator=(const Blend_Info&) = delete;
    ~Blend_Info();
    void lend_edges(std::vector<int>& edges);
    void lend_faces(std::vector<int>& faces, std::vector<int>& found);
};
// The psol of the kind holding record at *r.num_ents (header type 29, the layer, usage 'g', he_id
// the feature); the record's gco_id the primitive unless alone. False, the record freed with
// free_record and the slot untouched, when there is no room or memory runs out.
bool place_blend_primitive(const Blend_Read& r, int kind, void* record,
                           void (*free_record)(void* record));
// The creator's "creating fillet prim" trace.
void trace_creating_fillet(const Blend_Read& r);
