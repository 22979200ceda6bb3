// The display properties, colours and names of NX objects that every reader of NX objects uses
// (the readers of feature history, views, drawings and PMI too), and the common filter of
// which objects are read. The colour table and default colours are nx_reader_state's.
#pragma once

#include <optional>
#include <string>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The layer the assembly reader gives a ditto whose component keeps its objects on their own
// ("Original") layers; the view passes give it a layer the view shows.
constexpr int COMPONENT_ORIGINAL_LAYER = 9999;

// Type, subtype, layer, take-it flag (1: taken), colour, font and width of an object. Not
// displayable: layer, take-it flag, colour, font and width 0 (a component logs that it is
// blanked). Every output is written.
void ask_object_display_props_ug(tag_t tag, int* type, int* subtype, int* layer, int* take_it,
                                 int* colour, int* font, int* width);
// R * 65536 + G * 256 + B of an NX colour (each component cut, not rounded, from x 255), from
// the table when it is loaded and holds the colour, else asked of NX; -1 for a colour NX does not
// know (no COLOUR attribute then).
int ug_colour_to_rgb(int colour);
// The colour's name; nullopt for colour 0 with the table loaded, or one NX does not know.
std::optional<std::string> ask_colour_name_ug(int colour);
// MATERIAL_NAME (60000) on the slot: 1 replaced (replace set), -1 refused (no slots, id below 0,
// no text, one there and replace 0) or failed, else the result of adding it.
int add_material_name_attribute(GCO_Data* slots, int gco_id, const char* text, int replace);
// The object's NX name into name (UF_OBJ_NAME_BUFSIZE) and its length; "" and 0 when it has none.
void get_object_name_ug(const tag_t* tag, int* length, char* name);
// The read channel's line for an entity read (colour: the NX colour number).
void log_entity_processed_ug(tag_t tag, int layer, const char* kind, int gco_id, int colour);

// 0: skip the object; non-zero: read it. shown: 1 for an object not blanked. *type may come back
// as NX_READ_FACE_BODY_TYPE (a body read as faces).
int is_entity_required_ug(tag_t tag, int* type, int layer, int shown);
constexpr int NX_READ_FACE_BODY_TYPE = 201;

// NX object types the filter and the counting tell apart that nx_tokens.h does not name (NX's
// own type codes).
constexpr int NX_READ_CURVE_TYPE = 8;                   // read under the Curve flag with splines
constexpr int NX_READ_TEXT_TYPE = 13;                   // read under the Text flag
constexpr int NX_READ_SURFACE_TYPE_FIRST = 16;          // the first of the older surface types
constexpr int NX_READ_BODY_SURFACE_TYPE_LAST = 22;      // 16..22 are also met under bodies
constexpr int NX_READ_ESTIMATED_SURFACE_TYPE_LAST = 20; // 16..20 estimated as surfaces
constexpr int NX_READ_FACE_TYPE = 22;                   // read under the Face flag
constexpr int NX_READ_DRAFTING_REGION_TYPE = 151;
constexpr int NX_READ_TRACE_LINE_TYPE = 164;
constexpr int NX_READ_SURFACE_ESTIMATE_TYPE = 200; // estimated as a surface
constexpr int NX_READ_GDT_TYPE = 251;              // GD&T: kept when blanked or not displayable
constexpr int NX_READ_TYPE_LIMIT = 255;            // types and subtypes lie below it
