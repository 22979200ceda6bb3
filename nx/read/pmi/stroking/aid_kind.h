// What the stroked drafting aid reader decides about an aid before and while it draws it: the
// aid's kind (dimension2 kind, kind code, text label, whether it is drawn geometry), a feature
// control frame's characteristic code, whether the aid is a weld symbol or may face its view,
// which string of an NX text line is rendered, the graphics of a frame a note names moved to the
// note, and the custom symbol reader the PMI pcurves setting picks.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;
struct UF_DRF_draft_aid_text_info_s;
struct UF_DRF_draft_aid_text_line_s;

// The frame control codes a feature control frame's text opens with, and its characteristic
// codes "<&1>" .. "<&FCF_CHARACTERISTIC_MAX>".
constexpr const char* FCF_CONTROL_CODES[] = {"<&60", "<&70"};
constexpr int FCF_CHARACTERISTIC_MAX = 15;
// The code of a line without a characteristic.
constexpr int FCF_NO_CHARACTERISTIC = -1;

// *code: FCF_NO_CHARACTERISTIC unless the line's first '<' opens one of FCF_CONTROL_CODES; then
// n for the first of "<&1>", "<&2>", .. "<&15>", tried in that order, found anywhere in the line,
// FCF_NO_CHARACTERISTIC when none is. A null line has none. 0; -1 for a null code.
int get_fcf_characteristic_code(const char* line, int* code);

// 1 when the class interface hands the object out as a line weld (PmiLineWeld); 0 otherwise, also
// when it throws (the exception written to standard output).
int is_weld_symbol(tag_t tag);

// 1 when the drafting aid is a note, label, ID symbol, GD&T symbol or user-defined symbol (the
// kinds that may be turned to face a view); 0 for any other, or when NX cannot give its subtype
// (reported).
int is_view_orientable_draft_aid(tag_t tag);

// The string of an NX text line that is rendered: its text string when it counts characters and
// has one, else its inline text when that counts characters (and ends within its room), else "".
// Never null; valid while the line is.
const char* stroked_aid_line_text(const UF_DRF_draft_aid_text_line_s& line);

// The text labels of the readable text attribute of a stroked aid.
constexpr const char* AID_LABEL_TEXT = "TXT";
constexpr const char* AID_LABEL_FLAG = "FLG";
constexpr const char* AID_LABEL_TARGET = "TGT";
constexpr const char* AID_LABEL_DATUM = "DTM";
constexpr const char* AID_LABEL_FRAME = "FCF";
// The kind code of an aid without text.
constexpr int AID_KIND_NO_TEXT = 99;

// What an aid's kind is decided from: NX's subtype as the caller gave it, the weld flag, the
// arrowhead 1 type preference (an ID symbol without arrowheads is a datum target), NX's texts
// (null or none: no text) and the text label so far ("" or AID_LABEL_TEXT; null taken as "").
struct Stroked_Aid_Kind_Input {
    int subtype;
    int weld;
    int arrow_type; // arrowhead 1 type (DRF_I_ARROWHEAD_1)
    const UF_DRF_draft_aid_text_info_s* texts;
    int num_texts;
    const char* label;
};
// The aid's dimension2 kind, its kind code (picture number = dim_type x 100 + kind_code), its text
// label (one of the AID_LABEL_* strings, or the input's own when unchanged) and 1 when it is drawn
// geometry, which gets no basic leader.
struct Stroked_Aid_Kind {
    int dim_type;
    int kind_code;
    const char* label;
    int geometric;
};
// The kind by the subtype (any subtype not known a text, its label unchanged); a GD&T symbol
// whose first text has a line with a characteristic code is a frame (DIM2_GDT, that code, "FCF"),
// else a datum feature with the last line's code. Without text the kind code is
// AID_KIND_NO_TEXT; with label "TXT" the kind code is the characteristic code of the first line
// of the first text that has one, and the label "FCF" when it is 0 or more.
Stroked_Aid_Kind stroked_aid_kind(const Stroked_Aid_Kind_Input& in);

// The colour a frame's graphics take once moved under the note that names it.
constexpr int FCF_MOVED_GRAPHICS_COLOUR = 255;

// Every line graphic's ends and every arc graphic's centre moved by (dx, dy); every graphic, of
// any geometry, takes FCF_MOVED_GRAPHICS_COLOUR. 0; -1 for a null record.
int shift_dim2_graphics(GCO_Dimension2* record, double dx, double dy);

// The record of slots[gco_id] (a dimension2 read from the frame a note names) moved from the
// frame's origin to the note's: the note's origin (lowered by the first sub-text's height when
// the note has more than one line) carried into the plane of the record's first text and added to
// every line and arc graphic, every graphic coloured as shift_dim2_graphics does. 0; -1, nothing
// changed, for missing slots, a slot without a dimension2 with a text, or a note whose origin NX
// cannot give.
int place_fcf_graphics_at_origin(tag_t tag, GCO_Data* slots, int gco_id, int num_lines);

// A custom symbol's graphics added to the record: with the PMI pcurves setting its curves as
// pcurve entities in new slots (get_custom_data_pcurves), else as graphics (get_custom_data);
// that reader's answer.
int get_pmi_custom_data(tag_t tag, GCO_Dimension2* record, GCO_Data* slots, int* gco_id);
