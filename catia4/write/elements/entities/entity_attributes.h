// What the write dispatch does around every written entity: the entity's
// name made the kept-name identifier of its elements, the line type and
// thickness of its all-views display attribute, the write log line, its
// colour, and the mass properties of a written solid; and the identifier of
// an element read back from its Data record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct GCO_Block;

// Attribute codes read here beside TAG (1001), COLOUR (1002) and MPROPS.
constexpr int CATIA_ATTR_ENT_VIS =
    2; // eight slots: view, seg, param, seg, param, font, thick, colour
constexpr int CATIA_ENT_VIS_VALUES = 8;
constexpr int CATIA_ENT_VIS_ALL_VIEWS = -1;
constexpr int CATIA_COLOUR_KIND_INDEX = 1; // a COLOUR attribute whose first value is an index

// The entity's TAG, in capitals, cut to 80 characters (trailing blanks, then
// blanks, then underscores go first) and blank-padded to whole doublewords,
// becomes the kept-name identifier; none (length 0) without a TAG or with
// use_tag off.
void set_ident_from_name_catia(GCO_Block* block, int gco_id);
// The kept-name identifier around a sub-element: a copy of the pending name
// (none with use_tag off or no name kept), and that copy made the pending
// name again (none: no pending name). Restoring consumes the copy.
std::optional<std::string> save_pending_name_catia();
void restore_pending_name_catia(std::optional<std::string>& saved);
// Shortens a name in place to the limit: trailing blanks (never below limit
// - 1 characters), then blanks and underscores from the left, then a cut.
void shorten_name_catia(char* name, int limit);

// The line type and thickness class of the first all-views ENT_VIS_ATTR with
// a font, stored on the element. 0, or 1 after a reported failure.
int apply_line_attributes_catia(int32_t element, GCO_Block* block, int gco_id);
// The thickness class of a width: 1; 2 (2, or below 1); 3 (3, 4); 4 (5, 6);
// 5 (7, 8); 6 above.
int thickness_class_catia(int width);

// The write log line of an entity: written (with its identifier) on the
// write channel, a positive result on the error channel (with the disk hint
// for 4, 3004 and 4004), nothing otherwise.
void log_entity_written_catia(int gco_id, int he_id, int32_t element, int result,
                              const char* type_name);

// The COLOUR attribute's colour (when its kind is an index, else none)
// stored on the element. 0, or -1 when it cannot be stored.
int attach_colour_catia(GCO_Block* block, int gco_id, int32_t element);

// The MPROPS of a written solid on the validation properties file and the
// progress file; nothing without the file or the attribute.
void print_validation_props_catia(GCO_Block* block, int gco_id, int32_t element);

// The identifier of an element as stored (EBCDIC in the mainframe flavour):
// the first identifier sub-record of its Data record, at most room - 1 bytes
// of it, terminated. *length 0 when it has none; *status 0, or 901 when a
// word cannot be read.
void get_element_ident_catia(int32_t element, int room, int* length, char* text, int* status);
