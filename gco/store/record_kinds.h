// What the store knows of every record from its field list (record_fields.h): field descriptors
// of each record kind, the dispatch by entity type (copy, compare, dump, record kind), and walks
// that visit every field or every gco id a record holds. Whole-model walks (block copy and move,
// id compaction, the neutral-file writer) use these instead of knowing each record.
#pragma once

#include <cstddef>
#include <cstdint>

struct GCO_Data;
struct Gco_Record_Kind;
struct Gco_Choice;

// What a field holds; see record_fields.h for the list syntax of each kind.
enum class Gco_Field_Kind : uint8_t {
    value,           // inline numbers, characters, vectors, matrices, fixed arrays
    id,              // inline gco id (or fixed array of them); negative: none
    signed_id,       // inline signed gco id: |value| is the id; 0: none
    conditional_id,  // inline member holding a gco id only while its record says so (id_present)
    id_array,        // owned array of gco ids
    signed_id_array, // owned array of signed gco ids
    array,           // owned array of plain elements
    text,            // owned zero-terminated text
    text_array,      // owned array of owned zero-terminated texts
    record,          // owned record of a described kind
    record_array,    // owned array of owned records of one kind
    elements,        // owned array of described structures
    variant,         // owned record of the entity type another field holds
    choice,          // what another field's value chooses: an owned record of a described kind,
                     // an inline gco id, or nothing (see Gco_Choice)
    rows,            // owned row-pointer table over one block
    cells,           // owned array of 8-byte value cells typed by a letter field
    cache,           // evaluation cache: released only
    local,           // inline work value: neither copied nor compared
};

// What a choice member holds for one value of its tag field.
struct Gco_Choice {
    const Gco_Record_Kind* (*kind)(); // kind of the owned record; null for an inline id
    void (*release)(void** member);   // releases the owned record and nulls the member
    void* (*copy)(const void* record);
    bool (*equal)(const void* a, const void* b);
    bool inline_id; // the member holds a gco id (an int32 at its start), not a record
};
// The alternative a tag value chooses; null where the member holds nothing.
typedef const Gco_Choice* (*Gco_Chooser)(int tag);

struct Gco_Field {
    const char* name;
    Gco_Field_Kind kind;
    size_t offset; // of the member in its record
    size_t size;   // of the member (the pointer, for the owned kinds)
    size_t align;
    size_t element_size;                      // owned arrays and rows: bytes of one element
    size_t (*count)(const void* record);      // owned arrays: elements; rows: the row count
    size_t (*row_length)(const void* record); // rows: elements per row
    const Gco_Record_Kind* (*sub_kind)();     // record, record_array, elements
    size_t tag_offset;                        // variant: type field; cells: letter field;
                                              // choice: the field whose value chooses
    size_t tag_size;
    size_t initializers;          // the aggregate initializers the member takes (array elements)
    bool holds_ids;               // the member is, or owns a record that may hold, a gco id
    Gco_Chooser choose = nullptr; // choice: the alternative of each tag value
    // conditional_id: whether the member holds a gco id (in its first 32 bits) in this record.
    bool (*id_present)(const void* record) = nullptr;
};

struct Gco_Record_Kind {
    const char* name;
    size_t size;
    const Gco_Field* fields;
    size_t nfields;
};

// The alternative a choice field holds in the record (read from its tag field); null when it
// holds nothing.
const Gco_Choice* gco_chosen(const Gco_Field& field, const void* record);

// ---- dispatch by entity type (0 to GCO_MAX_ENTITY_TYPE; anything else has nothing)

// The record kind a slot of the type holds; null for types without a described record.
const Gco_Record_Kind* gco_record_kind(int entity_type);
// The short name of the type in the entity-type list ("point", "open_solid"...); "" outside it.
const char* gco_entity_type_name(int entity_type);
// GCO_TYPE_* flags: gco_entity_type_flags (gco_header.h).

// A copy made by the type's copy routine (kw_copy_point, copy_face...), with that routine's
// checks and messages; null when the type has none or the copy fails.
void* gco_copy_entity(int entity_type, const void* record);
// The deep copy generated from the field list, without checks or messages; null for a type
// without a described record, a null record, or when any part cannot be copied (nothing made
// is left behind).
void* gco_deep_copy_entity(int entity_type, const void* record);
// Deep comparison by the field list (null equals null). Types without a described record
// compare their pointers.
bool gco_entity_equal(int entity_type, const void* a, const void* b);

// The record dump of the slot dump, given the slot; null when the slot dump prints no record.
typedef void (*Gco_Dump_Routine)(const GCO_Data* slot);
Gco_Dump_Routine gco_dump_routine(int entity_type);
// The dump of the type's record, also where the slot dump prints none (the rsurface).
Gco_Dump_Routine gco_record_dump_routine(int entity_type);

// Releases what a record of a described kind (an entity's, a member record's or a structure of
// an owned array) owns, not the record itself; nothing for a kind not described.
void gco_release_kind_fields(const Gco_Record_Kind* kind, void* record);

// ---- walks

// One gco id held by a record: where it is stored and how to read it.
struct Gco_Id_Ref {
    int32_t* value;
    Gco_Field_Kind kind; // id, signed_id, id_array or signed_id_array (a conditional id that is
                         // present, or a choice's inline id, reads as id)
    const Gco_Field* field;
    size_t index; // in the array or fixed array
};

// The gco id a reference names, or -1 when it names none.
int gco_id_of(const Gco_Id_Ref& ref);
// Stores a new id in place of the one named; a signed entry keeps its sign. An entry that names
// none is left alone.
void gco_set_id(const Gco_Id_Ref& ref, int id);

typedef void (*Gco_Id_Visitor)(void* context, const Gco_Id_Ref& ref);

// Calls visit for every gco id field of the record and of every record or structure it owns,
// element by element, in list order (entries that name none included). 0, or -1 for a type
// without a described record or a null record.
int gco_visit_ids(int entity_type, void* record, Gco_Id_Visitor visit, void* context);
int gco_visit_kind_ids(const Gco_Record_Kind* kind, void* record, Gco_Id_Visitor visit,
                       void* context);

template <class Visit>
int gco_visit_ids(int entity_type, void* record, Visit&& visit)
{
    return gco_visit_ids(
        entity_type, record,
        [](void* context, const Gco_Id_Ref& ref) { (*static_cast<Visit*>(context))(ref); }, &visit);
}

// One field of one record: the field, the address of the member in the record and, for owned
// arrays and tables, their element (or row) count; 1 for the other kinds.
struct Gco_Field_Ref {
    const Gco_Field* field;
    void* member;
    size_t count;
};

typedef void (*Gco_Field_Visitor)(void* context, const Gco_Field_Ref& ref);

// Calls visit for every field of the record itself, in list order; owned records and structures
// are not entered (their kind is in the field). 0, or -1 without a kind or a record.
int gco_visit_fields(const Gco_Record_Kind* kind, void* record, Gco_Field_Visitor visit,
                     void* context);

template <class Visit>
int gco_visit_fields(const Gco_Record_Kind* kind, void* record, Visit&& visit)
{
    return gco_visit_fields(
        kind, record,
        [](void* context, const Gco_Field_Ref& ref) { (*static_cast<Visit*>(context))(ref); },
        &visit);
}
