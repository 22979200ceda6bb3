// After the part's entities have been read, a dimension2's datums still name the NX objects its
// annotation is attached to: they are turned into the gco ids of what was read from those objects.
#pragma once

struct GCO_Data;

// For each slot from first up to end - 1 with an he_id of 0 or more that holds a dimension2: each
// datum takes the first slot of 0 .. end - 1 (a positive he_id and a header) whose he_id is the
// datum's NX tag, or, for a component datum, whose |tg_id| is; a slot of a kind no datum can
// name is logged and passed over. On a match the dimension2 gets an AT-TYPE text ("FACE,<he_id>"
// and the like) and the datum's he_id becomes the slot's gco id; a datum with no match is removed.
// The slots are searched through an index built once per call. 0; -1 when an AT-TYPE row could
// not be added (an error line; the datum still converted).
int add_pmi_datum_attributes(GCO_Data* slots, int first, int end);
