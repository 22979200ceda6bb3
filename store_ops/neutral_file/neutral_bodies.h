// The typed bodies of the neutral file: what follows each entity frame, by the slot's entity
// type. A body is its record form (a leading int) and then the record's fields, walked in the
// order of the record's field list (record_fields.h) with one encoding per field, derived from
// the member's type: doubles and vectors as doubles, integers as ints, characters as bytes, owned
// texts as strings, owned records as their own bodies. Only the items the file lays out
// otherwise are written by hand (the cst point blocks, the face's edge curves, the fsol facets).
#pragma once

struct GcoFileWriter;
struct GCO_Data;

// Record forms: the leading int of each body.
constexpr int KVN_FORM_V1 = 1;
constexpr int KVN_FORM_V3 = 3;
constexpr int KVN_FORM_V4 = 4;
constexpr int KVN_FORM_V8 = 8;
constexpr int KVN_FORM_V9 = 9;
constexpr int KVN_FORM_BREP = 666999666;
constexpr int KVN_FORM_FACETTED = 666999667;
// What a few kinds write in place of a missing record (after their form).
constexpr int KVN_NO_RECORD = -1;
constexpr int KVN_NO_MEMBERS = 0;
// Flag of an optional part: 1 it follows, 0 it does not.
constexpr int KVN_ABSENT = 0;
constexpr int KVN_PRESENT = 1;

// True when the file carries a body for the entity type.
bool kvn_type_has_body(int entity_type);
// The type's short name ("point", "cst"...), for messages.
const char* kvn_type_name(int entity_type);
// True when the slot's kind needs a record it lacks and the file has no form for a missing one
// (a reader would take the next frame for the body): the slot is written as type 0 instead.
bool kvn_record_missing(const GCO_Data* slot);

// The body of the slot's entity type; type 0 and kinds without a body write nothing.
void put_gco_body(GcoFileWriter* w, const GCO_Data* slot, int* status);
// The body of one record of an entity type, with its form (a face's edge curve, a generator's
// curve).
void put_gco_record_body(GcoFileWriter* w, int entity_type, const void* record, int* status);
