// The neutral dimension2's texts made to fit what NX computes itself before an associative
// dimension (or a note or label) is made: fake texts, value factors, prefixes and suffixes in
// the value text, tolerance texts' sizes, tolerances held as suffixes, appended texts above and
// below the value. Each edits the record it is given (the entity's own or a working copy).
#pragma once

#include "nx/write/drafting/text_preprocess.h"

struct GCO_Dimension2;
struct Gco_char_block2;

// A tolerance held as a suffix text after the value turned into tolerance texts and values: when
// it converts, *working_copy receives a new deep copy holding the conversion (the caller owns it;
// the record is not changed). 0.
int convert_tol_suffix(GCO_Dimension2* dimension, GCO_Dimension2** working_copy);
// Prefixes and suffixes above or below the value retyped as above and below texts, and lines of
// multi-line appended texts that share a baseline renumbered: 1 when lines were renumbered,
// else 0.
int adjust_appended_dim2_texts(GCO_Dimension2* dimension);
