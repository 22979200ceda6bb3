// The typed bodies of the neutral file read back by the writer's own plans (kvn_plan.h): each
// field of a record kind's field list by the decoder of its field kind and the encoding of its
// member type, into a record allocated zeroed. Only what the file fixes otherwise is read by
// hand, through the rules below: a field laid out by hand, a field a body of an older form lacks
// (and the default it then takes), a check of a value read, a whole body laid out by hand, and a
// record made by its creator from what was read.
//
// Results: 0; a field's failure (negative, see gco_file_reader.h); or KVN_BODY_NONE, a body that
// says its slot has no record (a ditto naming no detail, a brep without shells), which ends the
// body without failure and leaves no record.
#pragma once

#include <span>
#include <string_view>

#include "store_ops/neutral_file/gco_file_reader.h"
#include "store_ops/neutral_file/kvn_plan.h"
#include "gco/store/record_kinds.h"

constexpr int KVN_BODY_NONE = 1;
// A failure of the reader's own (a value refused, memory): the record's message is printed.
constexpr int KVN_BODY_REFUSED = -3;

// ---- rules of a field (by record kind name and field name)

// Reads the field in place of its plan's encoding.
typedef int (*Kvn_Field_Reader)(GcoFileReader* r, const Kvn_Step& step, void* record);
// Whether the field is in the file (a body of an older form lacks it).
typedef bool (*Kvn_Field_Present)(const GcoFileReader* r);
// The value a field takes when the file lacks it; 0, or KVN_BODY_REFUSED.
typedef int (*Kvn_Field_Default)(void* record);
// Runs once the field is read: 0, KVN_BODY_NONE, or a failure (after any message of its own).
typedef int (*Kvn_Field_Check)(GcoFileReader* r, void* record);

struct Kvn_Field_Rule {
    std::string_view record;
    std::string_view field;
    Kvn_Field_Reader read = nullptr;
    Kvn_Field_Present present = nullptr;
    Kvn_Field_Default absent = nullptr;
    Kvn_Field_Check check = nullptr;
    bool any_sign = false; // a count that may be negative (a view's layer mask)
};

// ---- rules of a record kind

// Reads the whole body after its form into the record made for it (a layout no field list
// gives).
typedef int (*Kvn_Body_Reader)(GcoFileReader* r, void* record);
// Runs once every field is read; may replace the record by its creator's (freeing the one read).
typedef int (*Kvn_Record_Finish)(GcoFileReader* r, void** record);

// When a kind prints its creation message: on every failure, from a field on (an earlier failed
// field fails quietly), or only when the record cannot be made.
enum class Kvn_Message_When : uint8_t { always, from_field, made_only };

struct Kvn_Kind_Rule {
    std::string_view record;
    const char* message = nullptr; // "Error in creation of ... object\n"
    Kvn_Message_When when = Kvn_Message_When::made_only;
    std::string_view from_field = {};
    Kvn_Body_Reader body = nullptr;
    Kvn_Record_Finish finish = nullptr;
    bool any_flag = false; // its flagged records follow any non-zero flag, not only 1
    // The writer lays the body out by hand, but in the order of its field list: the reader
    // walks the list (with the field rules).
    bool by_list = false;
};

// The rules of each family of records (geometry_rules.cpp, facet_rules.cpp, drafting_rules.cpp,
// feature_rules.cpp, structure_rules.cpp).
std::span<const Kvn_Field_Rule> kvn_geometry_field_rules();
std::span<const Kvn_Kind_Rule> kvn_geometry_kind_rules();
std::span<const Kvn_Field_Rule> kvn_facet_field_rules();
std::span<const Kvn_Kind_Rule> kvn_facet_kind_rules();
std::span<const Kvn_Field_Rule> kvn_drafting_field_rules();
std::span<const Kvn_Kind_Rule> kvn_drafting_kind_rules();
std::span<const Kvn_Field_Rule> kvn_feature_field_rules();
std::span<const Kvn_Kind_Rule> kvn_feature_kind_rules();
std::span<const Kvn_Field_Rule> kvn_structure_field_rules();
std::span<const Kvn_Kind_Rule> kvn_structure_kind_rules();

// ---- reading

// The body of an entity type into a new record (*record; null when the body leaves none).
int read_entity_body(GcoFileReader* r, int entity_type, void** record);
// A record of the plan's kind into a new record; with_form: the body starts with its form.
int read_new_record(GcoFileReader* r, const Kvn_Plan* plan, bool with_form, void** record);
// The fields of the plan into a record made already (its form read when with_form).
int read_record_fields(GcoFileReader* r, const Kvn_Plan* plan, void* record, bool with_form);
// One step by its plan's encoding (what a field reader of a rule calls for the plain part).
int read_plain_step(GcoFileReader* r, const Kvn_Step& step, void* record);
// n scalars of the code into at.
int read_scalars(GcoFileReader* r, const Kvn_Code& code, void* at, size_t n);
// Frees a record of the kind with everything it owns (what a failed read leaves is safe to free).
void release_record(const Gco_Record_Kind* kind, void* record);

// True when every step a writer lays out by hand has a reader (tests check the rules cover the
// plans).
bool kvn_reader_covers(const Kvn_Plan* plan);

// A text, or the -1 the writer puts in place of its length for a record it writes as missing
// (KVN_BODY_NONE then).
int read_text_or_missing(GcoFileReader* r, char** text);
// A flag that tells whether an optional part follows.
int read_presence_flag(GcoFileReader* r, bool any_flag, bool* present);

template <class T>
T* kvn_member(void* record, const Gco_Field& field)
{
    return reinterpret_cast<T*>(static_cast<char*>(record) + field.offset);
}
