// NX PMI line welds: the weld's lettering and leaders into its drafting aid's record
// (get_weld_data, declared with the other drafting aid kind readers in nx/read/pmi/pmi_readers.h).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

namespace NXOpen::Annotations {
class LeaderData;
}

// A stub of this size or less leaves the text point where it is.
constexpr double WELD_STUB_MIN = 0.0001;

// Where a weld's leader leaves its text, in the plane of the record's text 0 (x, y, and z the
// plane's height), before the stub moves it. extents: the record's text box (lower left, lower
// right, upper left, upper right), or null when none could be had; origin_in_plane: the weld's
// origin carried into the plane. A roughness record leaves at text 0's origin, a weld record at
// the weld's origin, any other kind at the middle of the box's left edge at text 0's height;
// without a box, or without a text block, at the weld's origin.
void weld_text_point(const GCO_Dimension2* record, const double* extents,
                     const double origin_in_plane[3], double point[3]);
// The text point moved by a stub over WELD_STUB_MIN: left (side 0) toward -x, right (side 1)
// toward +x, any other side not at all. The side's word (" from LEFT", " from RIGHT") or "".
const char* weld_stub_shift(double stub_size, int stub_side, double point[3]);

// One leader of the weld drawn into the record of slot record_slot with build_pmi_leader_graphics:
// the text point of weld_text_point (the box recomputed from the record's text strokes with the
// calc_dim_extents setting, else NX's text box of the weld), moved by weld_stub_shift; the arrow
// point, the jogs (none, after "ERROR: leader jog count error (%d %d)\n", when the jog list's
// array does not hold its size of them), the all-around flag, the arrowhead's codes (pmi_arrowhead, nx/read/pmi/leaders/leader_data.h) and the weld's
// arrow size preference (-1 without one). origin: the weld's origin in model coordinates. An NX
// or other exception is written on standard output and the read status set (the leader is lost);
// so is a leader the builder could not draw whole. 0; -1 after an error line for a null leader,
// record or slot array (nothing drawn, the read status set).
int get_pmi_leader_data2(NXOpen::Annotations::LeaderData* leader, GCO_Dimension2* record,
                         tag_t weld, const double origin[3], GCO_Data* slots, int record_slot,
                         int* gco_id);
