// The mapped attributes of a newly written NX object: the ZID attributes named in the
// data-property file, under the titles of the attribute mapping table, and AUTOANN translated
// through its own table (an object whose AUTOANN maps to NO_TRANSLATE is deleted).
#pragma once

#include <string>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct Nx_Attr_Map_Table;

constexpr const char* NX_AUTOANN_TITLE = "AUTOANN";
constexpr const char* NX_NO_TRANSLATE = "NO_TRANSLATE";
// What lookup_attr_map and write_autoann_attr_ug answer.
constexpr int NX_ATTR_MAP_NO_TRANSLATE = -2;
constexpr int NX_ATTR_MAP_NOT_FOUND = -1;
constexpr int NX_AUTOANN_NOT_STORED = 1;
constexpr int NX_AUTOANN_DELETED = -99;

// The status of the last step; *tag becomes 0 (and the slot's tg_id -1) when the object was
// deleted. -1 when memory for the values ran out.
int write_entity_attributes_ug(GCO_Data* slots, int id, tag_t* tag);
// 1 when the name is in the data-property file's list, else 0.
int is_valid_attr_name(const char* name);
// 0 when written, NX_AUTOANN_NOT_STORED when it could not be (not text, no table, no value),
// NX_AUTOANN_DELETED when the object was deleted (*tag 0, tg_id -1), or the last NX status.
int write_autoann_attr_ug(GCO_Data* slots, int id, int row, tag_t* tag);
// 0 and the target of the first row whose source is the name; NX_ATTR_MAP_NO_TRANSLATE when that
// target is NO_TRANSLATE (mapped set all the same); NX_ATTR_MAP_NOT_FOUND when no row matches.
int lookup_attr_map(const Nx_Attr_Map_Table& table, const char* name, std::string* mapped);
