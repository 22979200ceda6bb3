// An NX dimension shows its value itself; the other texts of a dimension2 (prefixes, suffixes,
// texts before, after, above and below the value) become its appended texts. These routines sort
// them into NX's four locations, build up to APPENDED_LINES lines of NX text with control codes
// for each, set the dimension's appended-text preferences from the texts and store the lines on
// the dimension (UF_DRF_set_appended_text). The plain path first reclassifies and merges the
// texts by where they lie about the value; the framed path follows the frame analysis' kind and
// line count.
#pragma once

#include "nx/write/frames/frame_text.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Dimension2;
struct Gco_char_block2;

// The lines of one location: at most this many, each a TEXT_ROW_SIZE row.
constexpr int APPENDED_LINES = 10;
// ZID tolerance types (a value format's tolerance_type) of limits on two lines: the value's
// line is then the lower of them.
constexpr int ZID_TWO_LINE_LIMIT_TOLERANCES[] = {3, 4};
// The reference font of the plain path under the qex option.
constexpr int APPENDED_QEX_FONT = 17;
// The answer of the framed path for texts neither horizontal nor vertical (nothing set).
constexpr int APPENDED_NOT_ORTHOGONAL = -99;

// The appended texts of the dimension2 onto the NX dimension: 0 (NX failures are reported and
// the routine goes on). The dimension2 stays reclassified and merged.
int set_appended_text_ug(tag_t dimension, GCO_Dimension2* record);
// The same for a dimension2 whose frames the analysis resolved (frame kind 1 single, 2
// composite; its frame line count): 0, or APPENDED_NOT_ORTHOGONAL with an error line.
int set_framed_appended_text_ug(tag_t dimension, const GCO_Dimension2* record, int frame_kind,
                                int frame_line_count);

// Reclassifies the texts of a dimension2 of two or more texts by their origins about the value
// text (before, after, below; a lone diameter sign left of it Fake) and merges like texts. 0.
int classify_appended_texts(GCO_Dimension2* dimension);
// Moves b's content into a: b's sub-texts taken whole when a has none, b's characters appended
// to a's one sub-text when both have one alike (height and width within a tenth of a's, colour,
// font name; b keeps its sub-text), else b's sub-texts after a's. 0; -1 when memory runs out
// (both left as they were).
int merge_dim2_texts(Gco_char_block2* a, Gco_char_block2* b);

// What the routines of one dimension share: the orientation letter and base angle of its first
// text, the last sub-text position, the reference line coordinate and font, the last text type
// and font, the open tolerance group and frame.
struct Appended_State {
    char letter = 'y';
    double angle = 0;
    double last_x = 0, last_y = 0;
    double reference = 0;
    int reference_font = 0;
    int last_font = 0;
    int last_text_type = 0;
    bool tolerance_open = false;
    bool lower_written = false;
    bool frame_open = false;
    int frame_line = 0;      // the plain path: the nline of the open frame's last sub-text
    int frame_lines_cum = 0; // the framed path: the frame lines made so far
    bool qex = false;
    bool debug = false;
};

// One text onto a location's lines from *line on (advanced past it), at most limit lines; a
// text that needs more is cut with "Warning TEXT ignored - for associative Dimension\n". 0.
int build_appended_rows(Appended_State& state, int* line, int limit, const Gco_char_block2* text,
                        char lines[][TEXT_ROW_SIZE]);
// The same by the frame text rules (frame kind and line count of the analysis); the line moves
// only by the sub-texts' line depth. Stops at limit lines with the same warning. 0.
int build_framed_appended_rows(Appended_State& state, int* line, int limit,
                               const Gco_char_block2* text, int text_index,
                               char lines[][TEXT_ROW_SIZE], int frame_kind, int frame_line_count);
// Closes an open tolerance group (">") and an open frame ("<+><&90>") on the line.
void close_appended_groups(Appended_State& state, char lines[][TEXT_ROW_SIZE], int line);
