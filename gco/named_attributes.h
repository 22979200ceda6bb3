// Attributes with fixed codes and names that readers, writers and the model
// checks exchange, and the small operations that add them to one slot.
#pragma once

#include <cstddef>
#include <cstdint>

struct GCO_Data;

// Modification time text of the source object: flag 'u', one text value.
constexpr int32_t GCO_ATTR_MTIME_CODE = 20010904;
constexpr const char* GCO_ATTR_MTIME_NAME = "MTIME";

// Adds the MTIME row holding a copy of text (null is stored as an empty text).
// -2, without change, when the slot already has a row with that code (of any
// type); -1 when the slots are missing, the id is negative or the row cannot be
// built or merged; else 0.
int add_mtime_attribute(GCO_Data* slots, int id, const char* text);

// Facetted solid kind from the slot's rows: 2 when a "TEXTURE_UV" row (46239)
// is present, else 1 for a "CGR_FLAG" row (46238) holding "CGR", else 0.
int get_cgr_texture_flag(const GCO_Data* slot);

// Attribute code of the part name the NX reader stores on a detail.
constexpr int32_t MPARTNAME_ATTRIBUTE_CODE = 21001;

// Copies the first text of the slot's first MPARTNAME attribute (type 't') into
// text (size bytes) and returns 0; -1 when the slot has no valid attribute list,
// no such attribute, or the name does not fit (text unchanged).
int get_mpartname_attribute(const GCO_Data* slots, int gco_id, char* text, size_t size);
