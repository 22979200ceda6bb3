// The NX stand-in's values, each named once: tags, statuses, object states, attribute types,
// units, display ranges, limits, and the object types and subtypes (the type table itself is
// declared in nx_types.h). Values a caller relies on are those NX Open gives; the rest are ours
// and say so.
#pragma once

#include <cstdint>

using tag_t = std::uint32_t;
using logical = int;
constexpr tag_t NULL_TAG = 0;

// --- Statuses. 0 is success; the attribute ones are those callers test for.
constexpr int UF_ATTR_reserved_title = 512093; // the title is one NX keeps for itself
constexpr int UF_ATTR_several_values = 512035; // index -3 on a title that holds an array
// Ours (NX gives its own numbers; callers only show the text of UF_get_fail_message):
constexpr int NX_status_not_initialized = 947001;
constexpr int NX_status_bad_tag = 947002; // no such object, or not alive
constexpr int NX_status_null_argument = 947003;
constexpr int NX_status_bad_value = 947004;  // a value out of its range
constexpr int NX_status_wrong_type = 947005; // the object is not of a kind the call takes
constexpr int NX_status_name_too_long = 947006;
constexpr int NX_status_no_work_part = 947007;
constexpr int NX_status_file_missing = 947008;
constexpr int NX_status_file_damaged = 947009;
constexpr int NX_status_file_write = 947010;
constexpr int NX_status_file_exists = 947011;
constexpr int NX_status_part_loaded = 947012;   // a part of that name or identity is loaded
constexpr int NX_status_part_modified = 947013; // close mode 0 of a modified part
constexpr int NX_status_not_found = 947014;
constexpr int NX_status_no_kernel_entity = 947015;
constexpr int NX_status_bad_fault_list = 947016;
constexpr int NX_status_kernel_failed = 947017; // the kernel session could not start
constexpr int NX_status_not_displayable = 947018;
constexpr int NX_status_tags_exhausted = 947019;
constexpr int NX_status_bad_index = 947020; // an attribute index that is neither -3 nor next
constexpr int NX_status_session_running = 947021;
constexpr int NX_status_not_part = 947022; // the tag is not a loaded part
constexpr int NX_status_in_use = 947023;   // an alive object refers to it

// --- Object states (UF_OBJ_ask_status). Alive is 3; the others are ours.
constexpr int UF_OBJ_ALIVE = 3;
constexpr int NX_OBJ_DELETED = 1; // deleted; its record is kept until its part closes
constexpr int NX_OBJ_UNKNOWN = 0; // never given, or its part is closed

// --- User attribute types and the single-value index.
constexpr int UF_ATTR_integer = 1;
constexpr int UF_ATTR_real = 2;
constexpr int UF_ATTR_time = 3;
constexpr int UF_ATTR_null = 4;
constexpr int UF_ATTR_string = 5;
constexpr int NX_ATTR_any = 6; // ours: UF_ATTR_find_attribute of any type
constexpr int UF_ATTR_NOT_ARRAY = -3;

// --- Part units (UF_PART_new, UF_PART_ask_units) and close arguments.
constexpr int UF_PART_METRIC = 1;  // millimetres
constexpr int UF_PART_ENGLISH = 2; // inches
constexpr int NX_PART_CLOSE_ONLY_PART = 0;
constexpr int NX_PART_CLOSE_WITH_COMPONENTS = 1;
constexpr int NX_PART_CLOSE_IF_UNMODIFIED = 0; // ours: mode 0 refuses a modified part
constexpr int NX_PART_CLOSE_EVEN_IF_MODIFIED = 1;

// --- Display. Layers 1..256; blank status; line widths 0 normal, 1 thick, 2 thin, 5..13 numbered.
constexpr int NX_LAYER_MIN = 1;
constexpr int NX_LAYER_MAX = 256;
constexpr int UF_OBJ_NOT_BLANKED = 0;
constexpr int UF_OBJ_BLANKED = 1;
constexpr int NX_WIDTH_NORMAL = 0;
constexpr int NX_WIDTH_THIN = 2;
constexpr int NX_WIDTH_NUMBERED_MIN = 5;
constexpr int NX_WIDTH_NUMBERED_MAX = 13;
// Ours: the colour and font ranges, and the defaults of a new object.
constexpr int NX_COLOR_MIN = 1;
constexpr int NX_COLOR_MAX = 216;
constexpr int NX_FONT_MIN = 1;
constexpr int NX_FONT_MAX = 11;
constexpr int NX_DEFAULT_LAYER = 1;
constexpr int NX_DEFAULT_COLOR = 1;
constexpr int NX_DEFAULT_FONT = 1;

// --- Limits (ours). Names of 128 characters fit; buffers hold the text and its end.
constexpr int NX_OBJ_NAME_MAX = 128;
constexpr int UF_OBJ_NAME_BUFSIZE = NX_OBJ_NAME_MAX + 1;
constexpr int NX_ATTR_TITLE_MAX = 128;
constexpr int UF_ATTR_MAX_TITLE_BUFSIZE = NX_ATTR_TITLE_MAX + 1;
constexpr int NX_FILE_NAME_MAX = 1024;
constexpr int MAX_FSPEC_BUFSIZE = NX_FILE_NAME_MAX + 1;
constexpr int NX_FAIL_MESSAGE_MAX = 132;
constexpr int UF_UI_MAX_STRING_BUFSIZE = NX_FAIL_MESSAGE_MAX + 1;

// --- Object types and subtypes: those callers name, and ours (marked).
constexpr int UF_point_type = 2;
constexpr int UF_line_type = 3;
constexpr int UF_circle_type = 5;
constexpr int UF_conic_type = 6;
constexpr int UF_spline_type = 9;
constexpr int UF_pattern_type = 10;
constexpr int UF_layer_category_type = 12;
constexpr int UF_group_type = 15;
constexpr int UF_drafting_entity_type = 25;
constexpr int UF_dimension_type = 26;
constexpr int UF_font_table_type = 27;
constexpr int UF_coordinate_system_type = 45;
constexpr int UF_plane_type = 46;
constexpr int UF_camera_type = 59;
constexpr int UF_view_type = 60;
constexpr int UF_drawing_type = 62;
constexpr int UF_component_type = 63;
constexpr int UF_reference_set_type = 64;
constexpr int UF_solid_type = 70;
constexpr int UF_sketch_type = 134;
constexpr int UF_faceted_model_type = 139;
constexpr int UF_smart_object_type = 158;
constexpr int UF_tabular_note_type = 165;
constexpr int UF_datum_axis_type = 196;
constexpr int UF_datum_plane_type = 197;
constexpr int UF_section_line_type = 202;
constexpr int UF_feature_type = 205;
constexpr int NX_part_type = 1;    // ours
constexpr int NX_matrix_type = 55; // ours

constexpr int NX_subtype_none = 0;
constexpr int UF_part_occurrence_subtype = 1; // of UF_component_type
constexpr int UF_solid_body_subtype = 0;      // of UF_solid_type
constexpr int UF_solid_face_subtype = 2;
constexpr int UF_solid_edge_subtype = 3;
