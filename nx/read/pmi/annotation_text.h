// An NX annotation text (lines in which control codes in angle brackets and a few escapes stand
// for symbols, fonts, sizes, frames, scores and stacked texts) in the two forms the reader writes:
// a dimension2's text record split into sub-texts wherever a parameter changes, with the ZID codes
// of the symbols; and, for the stroked path, one literal string with the symbols as "\X2\" ...
// "\X0\" hexadecimal runs and the structure as two-character marks.
#pragma once

#include <string>

#include "nx/read/pmi/annotation_walk.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_drawing_parts.h"

struct GCO_Dimension2;
struct GCO_Text_Frame;

// Appends one text record (mode NX_DIM2_MODE_DIMENSION or NX_DIM2_MODE_ANNOTATION) for the annotation data entry of the drafting object tag: the lines
// are strings[0 .. line_count - 1], or, with strings null, lines 1 .. line_count of the entry
// asked of NX (each kept whole, however long). form is the entry's form code, origin its origin
// (a stacked text's inner line breaks raise its y); a form 1 text's number goes into *value (left
// as it was without one; value may be null). NX failures are logged and the text is built from
// what is known. 0; -1 (the record as it was, bar any text it already had) for a null record, a
// negative line count or when memory runs out.
int dr_ug_dim2_text(GCO_Dimension2* dimension2, int mode, tag_t tag,
                    const int ann_data[NX_ANN_DATA_SIZE], char** strings, int line_count, int form,
                    double origin[3], double* value);

// The stroked variant: the lines (null lines read as empty) as one literal string, lines parted
// by the line break mark; *out a new NUL-ended copy the caller frees with std::free. keys[index]
// (keys may be null; an index outside 0 .. text_count - 1 names no key), index and text_count
// only appear in traces. 0; -1 with *out null for a null out, a negative line count or when
// memory runs out.
int text_to_literal(char** lines, int line_count, char** keys, int index, int text_count,
                    char** out);

// Appends a code to a literal: a symbol code (below 32 or from 128 up, either byte form) with a
// code point as its hexadecimal digits in a "\X2\" ... "\X0\" run, joined to a run that already
// ends the literal; any other code as the byte it is.
void add_literal_char(std::string* literal, int code);

// An attribute code "<W!tag title>" or "<W&!tag title>" (the character after the tag's digits
// is skipped, the '>' ends the title): the object's string attribute of that title into *value.
// NX's status; -1 (value untouched) for a code too short, of another form, without digits or
// with tag 0.
int get_attr_text_value(const char* code, std::string* value);

// A new text frame of the type in the colour (inside and outline), solid and normal, its sizes
// unset (-1.0); null when memory runs out.
GCO_Text_Frame* new_dim2_text_frame(int type, int colour);
