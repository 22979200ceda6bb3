// What the trace-line, datum-axis, datum-plane and surface readers share: a model entity's header
// on a slot they fill themselves, the feature an object belongs to, and the exception lines of
// the class-interface readers. Not for other readers.
#pragma once

#include <string>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The header of a model entity these readers make (mode 600, realm 'm', status 'y', usage 'n');
// on failure the slot's record is freed and the answer is -1.
int give_datum_header(GCO_Data* slot, int entity_type, int layer, char visible);
// The record of the entity type freed and the slot's entity pointer cleared.
void drop_datum_record(GCO_Data* slot, int entity_type);

// The feature whose objects hold the object, with its NX type and name ("" when NX gives none).
struct Datum_Feature {
    tag_t feature = NULL_TAG;
    std::string type;
    std::string name;
};
// UF_MODL_ask_object_feat and, for a feature, its type and name: 0, or the failing status
// (reported).
int ask_datum_feature(tag_t object, Datum_Feature* feature);

// Each coordinate of the point multiplied by the factor.
void scale_datum_point(double point[3], double factor);

// The exception lines of the class-interface readers on the standard output.
void write_datum_exception(const char* lead, tag_t tag, const char* message, int code);
void write_datum_unknown_exception(const char* lead, tag_t tag);
