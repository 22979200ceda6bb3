// The text builders of a product definition's attribute strings, one per attribute kind, and the
// control-code text of a surface finish string.
//
// Each builder appends exactly one simple text to the dimension2 (also when no string is taken:
// a text without sub-texts, the balloon note's with one empty sub-text), each line a sub-text
// numbered from 1 in the note text size (NX's real drafting preference 44; 3.5 when NX will not
// give it, the failure reported). Value data entries are walked in order, empty strings passed
// over, strings a kind does not take logged on the debug channel and dropped. Every builder
// answers 0; -1 for a null record or attribute (nothing added) and when memory runs out (the read
// status then says texts were lost). Lines, titles and side texts of any length are kept whole.
#pragma once

#include <string_view>

struct GCO_Dimension2;
struct Gco_char_block2;
struct GCO_Dim2_Subtext;
struct UF_PD_product_attribute_s;

// Enterprise identification: each string of value data 0 to 3 its own line.
int add_pos0_3_attr_lines_to_dim2(GCO_Dimension2* record,
                                  const UF_PD_product_attribute_s* attribute);
// Part identification: one line composed from value data 0 to 4: "s0 (s1) s2, s3 - s4" (each
// string with its entry's joins, in walk order); the strings of later entries are skipped but
// counted, so that with only those the line is empty but still added.
int add_composed_attr_string_to_dim2(GCO_Dimension2* record,
                                     const UF_PD_product_attribute_s* attribute);
// Material and process notes: a line from value data 0 and 1 ("s0 (s1)"), then one per string
// of 2 and 3 (with a single entry, its strings are walked once more and skipped).
int add_attribute_strings_to_dim2(GCO_Dimension2* record,
                                  const UF_PD_product_attribute_s* attribute);
// General note: each string of value data 3 its own line.
int add_pos3_attr_lines_to_dim2(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute);
// Specific note: as the general note, a string holding both '<' and '>' turned into its literal
// by the control-code reading (an empty literal gives no line).
int add_coded_attr_lines_to_dim2(GCO_Dimension2* record,
                                 const UF_PD_product_attribute_s* attribute);
// Balloon note: the strings of value data 4 run together as one line; one sub-text always, left
// empty (line 0) without them.
int add_balloon_note_text_to_dim2(GCO_Dimension2* record,
                                  const UF_PD_product_attribute_s* attribute);
// Export control, government security, company proprietary: value data 0 as one line, value
// data 1 as the side text, each string after a line feed (*side_text: null when it has none, or
// a text the caller frees with free(); side_text may be null).
int add_product_def_attr_strings(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute,
                                 char** side_text);
// Any other kind: each string of every value data its own line.
int add_all_attr_lines_to_dim2(GCO_Dimension2* record, const UF_PD_product_attribute_s* attribute);

// The literal a surface finish string's control code stands for, followed by "X": the characters
// before the first '<' when the text does not start with one, else those after the first '#' up to
// the first '>' (or the end). Null when the text holds neither "<#a" nor "<#A", or when that
// literal is empty (also for a null text); otherwise a text the caller frees with free().
char* get_control_code_text(const char* text);

// A new simple text (no lines yet) behind the record's texts: the text, or null when memory runs
// out (the record as it was: ntext counts only texts built).
Gco_char_block2* append_simple_text(GCO_Dimension2* record);

// The line's bytes as the sub-text's signed character codes, in the attribute texts' style (height
// and width the height, spacings 1.0); false when memory runs out (the sub-text as it was).
bool fill_attribute_line(GCO_Dim2_Subtext* subtext, std::string_view line, double height);
