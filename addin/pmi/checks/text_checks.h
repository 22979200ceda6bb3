// Per-text and per-sub-text steps of the dimension consistency check: the parameter table entry
// of each text filled and its faults repaired (one report each, "GCO_ID=%d, " texts), line breaks
// split into lines, and the characters of a sub-text counted and read for a geometric
// characteristic symbol. Sub-text strings: UTF-8 bytes for font id -2, else one 4-byte code per
// character. Traces go to the debug channel.
#pragma once

#include <cstddef>

struct Dim2_Text_Param;
struct GCO_Dimension2;

// Entry t from sub-text s of text t: sizes, spacings (character spacing outside 1.0-1.7 set to
// 1.3 silently, exactly 1.0 reported; line spacing at most 1 raised), the font name cut to 15
// characters, a missing height or width borrowed from the first earlier entry without sub-text
// errors. 0.
int check_subtext_params(int gco_id, GCO_Dimension2* d, Dim2_Text_Param* table, int t, int s,
                         int* count);

// Entry t from text t: justification characters (a code-0 one takes text 0's default or an
// earlier entry's value), base angle agreement with text 0, the frame count, and for text 0 of a
// linear, radial, angular, arc length or ordinate dimension the orientation reference and a base
// angle from the last dimension or leader line (dim_check_state). 0.
int check_text_params(int gco_id, GCO_Dimension2* d, Dim2_Text_Param* table, int t, int* count);

// Sub-texts of text t in code form split at each line feed or carriage return: the rest goes to a
// copy one line lower, the later sub-texts move a line down. 0; -1 when memory runs out
// (reported; the sub-texts split so far stay split).
int split_subtexts_at_newlines(int gco_id, GCO_Dimension2* d, Dim2_Text_Param* table, int t);

// Characters of sub-text s of text t: nchars for codes; for bytes one per UTF-8 sequence, the
// step told by the lead byte (traced when unusual), never past the string's end. 0 for no
// sub-text.
int count_subtext_chars(int gco_id, const GCO_Dimension2* d, int t, int s);

// The geometric characteristic the sub-text stands for: the last code 151-164 of a code string;
// the code point of the first character of a short (at most 3 characters) byte string of a text
// with more sub-texts; else 0.
int subtext_characteristic(int gco_id, const GCO_Dimension2* d, int t, int s);

// The code point of the UTF-8 bytes when it is one of the 14 geometric characteristic symbols,
// else 0 (also for bytes that do not decode).
int gdt_characteristic_code(const unsigned char* bytes, int n);

// Bytes of the UTF-8 character that begins with the lead byte, by the check's own table (traced).
int subtext_lead_byte_step(unsigned char lead);
