// NX PMI line welds: the weld's lettering and leaders into its drafting aid's record
// (get_weld_data, declared with the other drafting aid kind readers in nx/read/pmi/pmi_readers.h).
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Dimension2;

namespace NXOpen {
class TaggedObject;
}

// NX's arrowhead type as the name logged and the termination symbol's type and sub-type.
struct Weld_Arrowhead {
    const char* name;
    int symbol_type;
    int fill_type;
};
// The table's row for the arrowhead ("?", 1, 1 outside it).
Weld_Arrowhead weld_arrowhead(int arrowhead);

// One leader of the weld (an object that must be a LeaderData) drawn into the record of slot
// record_slot with build_pmi_leader_graphics: the text point by the record's kind and text box
// (the weld's origin in the plane without a box), moved by a stub over 0.0001, the jogs, the
// all-around flag, the arrowhead and the weld's arrow size preference. An NX exception is written
// on standard output. 0.
int get_pmi_leader_data2(NXOpen::TaggedObject* leader, GCO_Dimension2* record, tag_t weld,
                         const double origin[3], GCO_Data* slots, int record_slot, int* gco_id);
