// NX labels and GD&T symbols made from finished text rows: the datum association of the leader,
// the leader end, the text-above-leader preference, drawing positions and view independence.
#pragma once

#include "nx/write/frames/frame_text.h"
#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

// The text-above-leader values the labels are given: NX's default, the frame centre above
// (horizontal text) or right of (text at 90 degrees) the last leader's end, and any other place.
constexpr int LABEL_TEXT_LEADER_DEFAULT = 0;
constexpr int LABEL_TEXT_ABOVE_LEADER = 3;
constexpr int LABEL_TEXT_BELOW_LEADER = 7;

// The label (a GD&T symbol when the dimension2 has no leader) of the slot's dimension2 from rows
// 0..row_count-1 at the origin less the drawing offset (drawing: the gco id of its drawing, or -1
// for a model text, which is made independent of views). 0 with *tag; -1 with *tag NULL_TAG when
// NX made nothing ("Error : Failure creating ZID Text \n", write status 1) or the sheet view of
// the datum's drawing is missing; -1 with the tag kept when the view dependency could not be
// removed.
int create_label_ug(GCO_Data* slots, int count, int id, char rows[][TEXT_ROW_SIZE], int row_count,
                    double origin_x, double origin_y, double origin_z, double offset_x,
                    double offset_y, int drawing, tag_t* tag);

// Sets NX's text-above-leader preference for the label made next: with the qex option and
// KW_TEXT_LEADER its value; else 3 when the frame centre lies above (horizontal text) or right of
// (text at 90 degrees) the last leader's end, 7 otherwise. NX's status; 0 when it set nothing (no
// graphics, leaders or frame lines, or text at another angle).
int set_text_above_leader_ug(const GCO_Dimension2* dimension);

// ---- the label writers of a text or GD&T dimension2

// What a label writer decided before the object is made: the record to make it from (the frame
// analysis' copy when there is one), the drawing offset, the orientation letter of the first
// text ('y', 'x' or 'n'), and, for frames of type "Use graphics", the frame kind and line count.
struct Label_Plan {
    GCO_Data* slots = nullptr;
    int count = 0;
    int id = 0;
    int drawing = -1;
    GCO_Dimension2* dimension = nullptr;
    double offset_x = 0, offset_y = 0;
    char letter = 'n';
    bool graphics_frames = false;
    int frame_kind = 0;
    int frame_line_count = 0;
};
// Makes the object of a plan; *tag says whether it was made (its result is not used).
using Label_Object_Maker = int (*)(const Label_Plan& plan, tag_t* tag);

// How a writer differs from the label's: the fallback to an assorted parts dimension takes any
// leaders, frames and symbols and a text of blanks, and uses the COLOUR attribute's value
// unmapped. A model text without a first text keeps the WCS as it is.
struct Label_Write_Options {
    bool refusals = true;     // the leader, frame and symbol limits, vertical and surface leaders
    bool require_text = true; // a character other than a blank
    bool map_colour = true;   // the COLOUR attribute's kind and value as an NX colour
};

// The dimension2 of slot id prepared as a label (limits, label preprocessing under the qex
// option, the frame analysis, the text preferences, the text's plane as the WCS for a model
// text) and made by make; the object coloured and named (TAG, sanitised; else "ENT<tag>"). 0,
// also when nothing was made (*tag NULL_TAG); -1 for a refusal (nothing written, the write
// status unchanged) and after a WCS or coordinate system failure (the write status set). A slot
// that is no dimension2 is -1 with an error line and the write status set.
int write_label_plan(GCO_Data* slots, int count, int id, int drawing,
                     const Label_Write_Options& options, Label_Object_Maker make, tag_t* tag);

// A text or GD&T dimension2 as an NX label, or as a GD&T symbol when it has no leader (drawing:
// the gco id of its drawing, -1 for a model text). A label was made when the result is 0 and the
// tag is not 0; -1 refuses it (more leaders or frame lines than KWL_MAX_NUM_LABEL_LEADERS or
// KWL_MAX_NUM_FRAMES allow, two terminator symbols or more, vertical leaders or a surface
// reference symbol in a frame, no text but blanks, a failed frame analysis) and the caller makes
// an assorted parts dimension instead. No ID symbols are made: never 1.
int wr_label_ug(GCO_Data* slots, int count, int id, int drawing, tag_t* tag);
