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
