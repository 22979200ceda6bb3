// The neutral dimension2's texts made to fit what NX computes itself before an associative
// dimension (or a note or label) is made: fake texts, value factors, prefixes and suffixes in
// the value text, tolerance texts' sizes, tolerances held as suffixes, appended texts above and
// below the value. Each edits the record it is given (the entity's own or a working copy).
#pragma once

struct GCO_Dimension2;
struct Gco_char_block2;

constexpr int DIM2_TEXT_REFUSED = -1; // not to be made associative
constexpr int DIM2_TEXT_UNCHANGED = 0;
constexpr int DIM2_TEXT_RETYPED = 1;

// DIM2_TEXT_*: for text and GD&T kinds, DIM2_TEXT_REFUSED also when a fake text became the
// value text. Changes made before a refusal stay. Fake texts over other kinds are matched only
// when KWL_IGNORE_FAKE is set with the qex option; a typed value is read whole, however long,
// and a dimension without a value (or value format) to match it against is refused.
int preprocess_dim2_text(GCO_Dimension2* dimension);
// 1 when every character of every sub-text is a digit, blank, separator (one at most) or a sign
// before the first digit (an empty text too); else 0.
int is_plain_number_text(const Gco_char_block2* text);
// Gives the text of the index its fake type back (index -1: nothing). 0.
int restore_fake_text(GCO_Dimension2* dimension, int text_index);
// A tolerance held as a suffix text after the value turned into tolerance texts and values: when
// it converts, *working_copy receives a new deep copy holding the conversion (the caller owns it;
// the record is not changed). 0.
int convert_tol_suffix(GCO_Dimension2* dimension, GCO_Dimension2** working_copy);
// Prefixes and suffixes above or below the value retyped as above and below texts, and lines of
// multi-line appended texts that share a baseline renumbered: 1 when lines were renumbered,
// else 0.
int adjust_appended_dim2_texts(GCO_Dimension2* dimension);
