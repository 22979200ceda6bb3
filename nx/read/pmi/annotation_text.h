// An NX annotation text (lines in which control codes in angle brackets and a few escapes stand
// for symbols, fonts, sizes, frames, scores and stacked texts) as a dimension2's text record split
// into sub-texts wherever a parameter changes, with the ZID codes of the symbols.
#pragma once

#include <string>

#include "nx/read/pmi/annotation_walk.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_drawing_parts.h"

struct GCO_Dimension2;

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

// An attribute code "<W!tag title>" or "<W&!tag title>" (the character after the tag's digits
// is skipped, the '>' ends the title): the object's string attribute of that title into *value.
// NX's status; -1 (value untouched) for a code too short, of another form, without digits or
// with tag 0.
int get_attr_text_value(const char* code, std::string* value);
