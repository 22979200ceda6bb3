// The first preparation of a dimension2's texts, before a note, label or dimension is made from
// them: fake texts retyped or matched against the measured value, typed tolerances and affixes,
// tolerance text sizes. Lies below the dimension writers so that the note writers share it.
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
// A linear dimension whose first sub-text is of font 9 (its first text of one line or more):
// that sub-text moved back along the text's base angle by its height times the
// KWL_ADJUST_PREFIX_ORIGIN factor (unset: nothing moves), in the record. 1 when it moved, else 0.
// Under KWL_DEBUG the origin before and after on the debug channel.
int adjust_prefix_origin(GCO_Dimension2* dimension);
