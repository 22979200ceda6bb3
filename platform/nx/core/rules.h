// The rules every value of the store obeys, shared by the calls that set values and by the part
// loader, so that a loaded part holds nothing a call would have refused.
#pragma once

#include "platform/nx/core/store.h"
#include "platform/nx/nx_uf_labels.h"

#include <string>
#include <vector>

namespace nx {

bool valid_layer(int layer);
bool valid_color(int color);
bool valid_font(int font);
bool valid_width(int width);
bool valid_blank(int blank);
// 0, or the status that refuses the display.
int check_display(const Display& display);
// 0, NX_status_null_argument or NX_status_name_too_long.
int check_name(const char* name);
// A layer category's name (1..NX_LAYER_CATEGORY_NAME_MAX characters), description (at most
// NX_LAYER_CATEGORY_DESC_MAX) and layers (each a layer, ascending, each once).
bool valid_layer_category(const std::string& name, const std::string& description,
                          const std::vector<int>& layers);
// Nine finite row-major values, orthonormal and right-handed.
bool valid_matrix(const double values[9]);
// What a smart model instance's product definition keeps: every text at most NX_PD_TEXT_MAX
// bytes, every list at most NX_PD_LIST_MAX long, types within 0..NX_PD_TYPE_MAX, value types
// UF_PD_VALUE_*, numbers finite.
bool valid_pd_text(const std::string& text);
bool valid_pd_count(std::size_t count);
bool valid_pd_titled(const Nx_Pd_Titled_Strings& entry);
bool valid_pd_record(const Nx_Pd_Record_Spec& record);
bool valid_pd_value(const Nx_Pd_Value_Spec& value);
bool valid_pd_attribute(const Nx_Pd_Attribute_Spec& attribute);
// Finite start and end points that are not the same point.
bool valid_line(const double values[6]);
bool finite_values(const double* values, int count);
// A tabular note's values (nx_uf_notes.h): a size (row height, column width, text height, the
// builder's sizes, a section's most height) finite and not below 0; a cell text of at most
// NX_TABNOT_TEXT_MAX bytes without a NUL; a cell's preferences with a finite angle and a size
// and aspect ratio as above; an alignment 1..9.
bool valid_tabular_size(double size);
bool valid_tabular_text(const std::string& text);
bool valid_tabular_cell_prefs(const UF_TABNOT_cell_prefs_t& prefs);
bool valid_tabular_alignment(int alignment);
// A whole tabular note's spec (nx_create_tabular_note's rules: counts within the limits and
// matching, values and texts as above, merges inside the rows and columns and apart, sections'
// rows summing up, the matrix orthonormal).
bool valid_tabular_note_spec(const Nx_Tabular_Note_Spec& spec);
// The rows of each of the spec's sections (one section of every row when it names none); empty
// when refused.
std::vector<int> tabular_section_rows(const Nx_Tabular_Note_Spec& spec);
// A Kanji note's codes (uf5505): per line a count above 0 and that many codes row x 100 + cell
// (rows and cells 1..94), a 0 count after the last line. The number of ints through that 0, or 0
// when they break the rule or reach past available ints; nothing past what the counts claim is
// read.
int kanji_code_length(const int* codes, int available);
// Note and label rows of NX_NOTE_ROW_SIZE bytes, each read up to its NUL and never past its row
// into *lines; false at a row without a NUL (more than NX_NOTE_ROW_TEXT of text) or with a line
// break (a note's or label's lines are kept apart by them).
bool rows_as_lines(int count, const char (*rows)[NX_NOTE_ROW_SIZE],
                   std::vector<std::string>* lines);
// Well-formed UTF-8: no stray continuation byte, no cut or overlong sequence, no surrogate and
// nothing past U+10FFFF.
bool valid_utf8(const std::string& text);
// A note text's mode (NX_TEXT_MODE_LOCALE or NX_TEXT_MODE_UTF8) and lines that mode takes.
bool valid_text_mode(int mode);
bool lines_fit_text_mode(int mode, const std::vector<std::string>& lines);
// A label's or GD&T symbol's rows as kept: 1..NX_NOTE_ROWS_MAX of them, each of at most
// NX_NOTE_ROW_TEXT characters holding neither a NUL nor a line break.
bool valid_label_rows(const std::vector<std::string>& rows);
// A label's leader attach type: NX_LEADER_ATTACH_OBJECT or NX_LEADER_ATTACH_POSITION.
bool valid_leader_attach(int attach_type);
// A drawing pattern's parameters: finite, an orthonormal orientation (rows) of either hand and a
// scale that is not 0.
bool valid_pattern_parameters(const double values[NX_PATTERN_PARAMETER_COUNT]);
// A PMI object without data: one of the PMI types (nx_uf_datums.h) and a subtype
// 0..NX_PMI_SUBTYPE_MAX, but a tolerance feature's (UF_gdt_type, NX_gdt_feature_subtype): a
// data-less object never passes for one.
bool valid_pmi_object(int type, int subtype);
// Whether a trace line can show an object of the type: a point, line, arc, conic or spline.
bool traceable_type(int type);
// Whether a GD&T display instance or FCF can draw an object of the type: a point or curve, a
// drafting object or a dimension.
bool drawable_type(int type);
// A text of NX's fixed expression buffer (the edge blend data's): ended within it, else false
// (never read past its end).
bool expression_buffer_text(const char (&buffer)[NX_EXPRESSION_TEXT_SIZE], std::string* text);
// A text such a buffer holds: at most NX_EXPRESSION_TEXT_MAX characters, none of them its end.
bool fits_expression_buffer(const std::string& text);
// An expression group's name: at most NX_EXPRESSION_NAME_MAX characters, none below a blank
// ("" the default group).
bool valid_expression_group(const std::string& name);
// Sets the attribute as the UF_ATTR calls do: replaces the title's value at the index, or adds
// it after the others. 0, UF_ATTR_reserved_title, UF_ATTR_several_values, NX_status_bad_index,
// NX_status_bad_value (title or type), NX_status_name_too_long (title) or
// NX_status_attribute_locked (the value at the index is locked); a refusal changes nothing.
int set_attribute(std::vector<Attribute>* attributes, const Attribute& attribute);
bool reserved_title(const std::string& title);

// --- An SWP104 sweep as data (Sweep_Data), as its fixture and the part loader take it.
// The texts of Sweep_Data::texts the kind answers, bit k text k (an extrusion all five, a
// revolution its limits and offsets, a sweep or a cable its taper and two limits); 0 for no kind.
int sweep_data_texts(int kind);
// An object its curves may hold: a line, arc, conic or spline, an edge of a body (alive or
// consumed) or a datum axis.
bool sweep_curve_object(const Object& object);
// An object its trim may run to: a face of a body (alive or consumed), a body, a datum plane or
// a plane.
bool sweep_trim_object(const Object& object);
// Its values: a kind, its texts (absent bits only among the kind's, a missing one "") each within
// NX's expression buffer, a trim option that matches its count (one face to run to, two to run
// between) and no trim objects without a trim, flags 0 or 1, finite points, and a direction
// other than zero for an extrusion or revolution. Its objects are the caller's to check.
bool valid_sweep_data(const Sweep_Data& data);

// --- The class interface's data of PMI dimensions and hole packages (nx_open.h), as their
// calls and the part loader take them.
// A callout text (a prefix, value or suffix) or a hole's thread size: well-formed UTF-8 of at
// most NX_HOLE_CALLOUT_TEXT_MAX bytes without a NUL; a prefix or suffix without a line end too
// (the part file keeps a parameter's prefixes one a line).
bool valid_hole_callout_text(const std::string& text);
bool valid_hole_callout_affix(const std::string& text);
// A callout: at most NX_HOLE_CALLOUT_FEATURES_MAX feature types, each once, each with at most
// NX_HOLE_CALLOUT_PARAMETERS_MAX parameters of valid texts, at most NX_HOLE_CALLOUT_AFFIXES_MAX
// prefixes and suffixes and a finite tolerance.
bool valid_hole_callout(const std::vector<Nx_Hole_Callout_Feature>& callout);
// A hole package's name (at most NX_OBJ_NAME_MAX bytes without a NUL, "" none) and thread size.
bool valid_hole_package_texts(const Nx_Hole_Package_Spec& spec);
// An expression's class interface type: 1..NX_EXPRESSION_TYPE_MAX printable characters.
bool valid_expression_type(const std::string& type);

} // namespace nx
