// One NX leader of a PMI annotation drawn into the annotation's dimension2: the leader line
// with its termination symbol, the jog lines, the stub and the all-around circle. A leader
// whose arrow lies off the annotation's plane becomes, with the pmi_pcurves setting, a 3D
// pcurve entity of its own, and so does each stroke of its symbol.
#pragma once

#include "maths/vecmath.h"

struct GCO_Data;
struct GCO_Dimension2;

// Leader kinds, as the leader readers name NX's terminator types.
constexpr int PMI_LEADER_PLAIN = 0;
constexpr int PMI_LEADER_ALL_AROUND = 1;
constexpr int PMI_LEADER_FLAG = 3;
constexpr int PMI_LEADER_NO_STUB = 4;
constexpr int PMI_LEADER_DATUM = 5;

// Stub sides (any value but the left one is the right).
constexpr int PMI_STUB_LEFT = 0;

// arrow: the arrow point in model coordinates; attach: the attach point (x, y in the plane's
// coordinates); jogs: 3 x jog_count doubles in model coordinates; symbol_type 0: no
// termination symbol. New pcurve slots are taken at *cur_id on (one past it when that slot is
// already used) and only below the capacity the NX reader gave the block
// (nx_reader_state.initial_capacity); when there is no room the leader is drawn in the plane
// after an error line. 0 after storing the record as the entity of slot gco_id; -1, nothing
// changed, for a record without text or whose first text has no sub-text; -1 after an error line
// when memory for an entry or the symbol's copy ran out (what was drawn kept, the record stored).
int build_pmi_leader_graphics(GCO_Dimension2* record, const Vec3& arrow, const double attach[3],
                              int jog_count, const double* jogs, int kind, double stub_size,
                              int stub_side, int symbol_type, int symbol_sub_type,
                              double symbol_length, GCO_Data* gco_data, int gco_id, int* cur_id);
