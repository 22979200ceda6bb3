// What the face operation readers share: the reader's situation (record, block, alone or in a
// body's history), the results of a feature made or not, the reference parents with the faces
// of smart containers in their place, the faces of one parent type read by their ordinal among
// that type, and the primitive placed at the next free gco id.
#pragma once

#include <string>
#include <vector>

#include "nx/read/features/feature_read.h"
#include "nx/read/features/feature_records.h"

struct GCO_Data;
struct uf_list_s;

struct Face_Read : Feature_Read {
    int status = 0; // the last status-returning step's
};

// The situation of one reader call (what names the feature in the errors). False, with the
// error written, when the slots or the count are missing or the record is missing outside
// single_feature_mode (*result FEATURE_READ_FAILED).
bool init_face_read(const char* what, tag_t feature, int layer, int idx, Feat_struc* feat,
                    int count, GCO_Data* slots, int capacity, int* num_ents, Face_Read* r,
                    int* result);
// init_face_read for a reader that makes a primitive: also false, with the error written and
// *result face_read_skipped, when the block has no room for it.
bool start_face_read(const char* what, tag_t feature, int layer, int idx, Feat_struc* feat,
                     int count, GCO_Data* slots, int capacity, int* num_ents, Face_Read* r,
                     int* result);
// A feature that makes nothing: FEATURE_READ_FAILED alone or without children, else
// FEATURE_HISTORY_ABANDON (the body's history cannot go on without what others build on).
int face_read_skipped(const Face_Read& r);
// A primitive made: FEATURE_READ, or FEATURE_READ_PARTLY when the last step before it failed
// (never NX's raw status, which the driver would count neither way).
int face_read_made(const Face_Read& r);

// The feature's reference parents and their texts, as copies.
struct Face_References {
    std::vector<tag_t> tags;
    std::vector<std::string> names;
    int count() const;
};
// The references (failure "Failure to ask references_of_features"); NX's status, kept in
// r->status.
int ask_face_references(Face_Read* r, Face_References* refs);
// When any reference is a smart face container, the references become the faces of the
// containers (each named "Face_ref"); the traces of the list after.
void take_container_faces(Face_References* refs);

// The gco ids of faces read and their found flags, entry for entry.
struct Face_Lists {
    std::vector<int> ids;
    std::vector<int> found;
};
// Every reference of the parent type read as the next ordinal (from 1) of that type, one slot
// kept free for the primitive; a face read goes to the next entry. drop_unset: a face whose gco
// id is -1 or 0 is not kept. r->status the last read's.
void read_reference_faces(Face_Read* r, Face_References& refs, int type, bool drop_unset,
                          Face_Lists* faces);
// The roll-back (suppress_feature_for_parents) and its undo (unsuppress_feature_after_read, the
// list deleted), each status into r->status.
void roll_back(Face_Read* r, uf_list_s** list);
void undo_rollback(Face_Read* r, uf_list_s** list);

// The psol of the kind holding record at *r.num_ents (header type 29, the layer, usage 'g',
// he_id the feature); the record's gco_id the primitive unless alone. False, the record freed
// with free_record and the slot untouched, when there is no room or memory runs out.
bool place_face_primitive(const Face_Read& r, int kind, void* record,
                          void (*free_record)(void* record));
// A text NX did not give stands as "0.0".
const char* text_or_none(const char* text);
