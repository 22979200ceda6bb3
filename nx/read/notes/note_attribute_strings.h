// The text builders of a product definition's attribute strings, one per attribute kind, each
// appending one text to a dimension2 from the attribute's value data, and the control-code text
// of a surface finish string.
//
// Until the PMI note readers are built, the builders add no text: each answers 0 with the
// dimension2 untouched, and sets the read status, since the attribute's strings are then lost to
// the output.
#pragma once

struct GCO_Dimension2;
struct UF_PD_product_attribute_s;

// Enterprise identification: each string of value data 0 to 3 its own line.
int add_pos0_3_attr_lines_to_dim2(GCO_Dimension2* record,
                                  const UF_PD_product_attribute_s* attribute);
// Part identification: one line composed from value data 0 to 4.
int add_composed_attr_string_to_dim2(GCO_Dimension2* record,
                                     const UF_PD_product_attribute_s* attribute);
// Material and process notes: a line from value data 0 and 1, then one per string of 2
// and 3.
int add_attribute_strings_to_dim2(GCO_Dimension2* record,
                                  const UF_PD_product_attribute_s* attribute);
// General note: each string of value data 3 its own line.
int add_pos3_attr_lines_to_dim2(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute);
// Specific note: as the general note, its control codes converted.
int add_coded_attr_lines_to_dim2(GCO_Dimension2* record,
                                 const UF_PD_product_attribute_s* attribute);
// Balloon note: the strings of value data 4 run together as one line.
int add_balloon_note_text_to_dim2(GCO_Dimension2* record,
                                  const UF_PD_product_attribute_s* attribute);
// Export control, government security, company proprietary: value data 0 as one line, value
// data 1 as the side text (*side_text: null, or a text the caller frees with free()).
int add_product_def_attr_strings(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute,
                                 char** side_text);
// Any other kind: each string of every value data its own line.
int add_all_attr_lines_to_dim2(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute);

// The literal a surface finish string's control code stands for, followed by "X": the characters
// before the first '<' when the text does not start with one, else those after the first '#' up to
// the first '>' (or the end). Null when the text holds neither "<#a" nor "<#A", or when that
// literal is empty (also for a null text); otherwise a text the caller frees with free().
char* get_control_code_text(const char* text);
