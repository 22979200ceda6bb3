// The names the drafting dumps print beside the codes of the drafting records; "unknown" for a
// value outside its table.
#pragma once

const char* dim2_kind_name(int dim_type);
// The variant name of the kind; "Rendered" for 99.
const char* dim2_variant_name(int dim_type, int sub_type);
const char* dim2_standard_name(int standard);
const char* dim2_dual_display_name(int value);
const char* dim2_dual_position_name(int value);
const char* dim2_presentation_name(int value);
const char* dim2_folded_name(int value);
const char* dim2_text_pos_name(int value);
const char* dim2_value_show_name(int value);
// The dual value's display names, each with a leading blank; " Unknown" outside the table.
const char* dim2_dual_value_show_name(int value);
const char* dim2_tolerance_type_name(int value);
const char* dim2_tolerance_site_name(int value);
const char* dim2_text_type_name(int value);
const char* dim2_orientation_ref_name(int value);
const char* dim2_text_orientation_name(int value);
const char* dim2_origin_use_name(int value);
const char* text_frame_name(int type);
const char* text_score_name(int type);
const char* dim2_role_name(int type);
const char* dim2_geometry_name(int sub_type);
const char* line_font_name(int font);
const char* line_density_name(int density);
const char* term_symbol_name(int type);
const char* term_variant_name(int sub_type);
const char* weld_symbol_name(int type);
const char* weld_variant_name(int sub_type);
const char* term_location_name(int location);
const char* term_symbol_in_name(int symbol_in);
const char* datum_kind_name(int type);
const char* hatch_type_name(int hatch_type);
// The drawing and view dumps' line fonts and densities ("unknown style", "unknown density"
// below 1).
const char* view_line_font_name(int font);
const char* view_line_density_name(int density);
