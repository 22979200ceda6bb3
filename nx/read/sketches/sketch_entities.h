// What the sketch dimension and constraint readers share beside sketch_slots.h: the header a
// dimension, constraint or object they read gets, the loop over a sketch's list of them, and the
// NX names their traces print.
#pragma once

#include <functional>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// SKETCH_NOT_MADE with the run's read status 1: memory ran out for a record or a list.
int sketch_record_not_made();

// The header of a slot a sketch reader fills: the ZID type, layer, realm 'm', status and visible
// 'y', usage 'g' (an existing header takes these values); he_id the NX tag, tg_id 0. False when
// no header could be made.
bool give_sketch_slot_header(GCO_Data* slot, int entity_type, int layer, tag_t object);

// What one list of a sketch reads: the ZID type of its slots, the name of its log lines, and
// the reader of member i into the slot at *num_ents (0, or its status).
struct Sketch_Entity_List {
    int entity_type;
    const char* log_name;
    std::function<int(int i, int* num_ents)> read_one;
};

// Reads each member in turn; a member read gets its header, COLOUR attribute (colour not 0 and
// known), log line and gco id in ids[i] and the next gco id grows by one; a member not read
// keeps -1 in ids[i]. The status of the last member (0 for none).
int read_sketch_entity_list(GCO_Data* slots, int capacity, int* num_ents, const tag_t* members,
                            int count, const Sketch_Entity_List& list, int* ids);

// The names the traces print beside NX's numbers; "Unknown" outside their tables.
const char* sketch_constraint_type_name(int type);
const char* sketch_assoc_type_name(int assoc_type);
const char* sketch_end_point_name(int modifier); // null past the two end points
const char* sketch_vertex_type_name(int vertex_type);
const char* sketch_help_type_name(int use_help);
