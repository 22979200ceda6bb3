// The view_3d slot a model view is read into, while the readers of its camera and sections
// append entities after it: the count protocol (the view counted once, whoever appends first)
// and the room check of the block the part reader sized.
#pragma once

struct GCO_Data;

// Moves *counter past the view's slot when the slot at *counter has a header (the view, or an
// entity appended there); nothing otherwise.
void commit_view_slot(GCO_Data* slots, int* counter);
// Whether slots[*counter .. *counter + needed - 1] lie within the block the part reader sized
// (nx_reader_state.initial_capacity); when not: "ERROR : No room in the entity block for %s
// (view gco id %d)\n" with the routine's name, the read status set, false.
bool view_block_has_room(const int* counter, int needed, const char* routine, int view_slot);
// The name of the view_3d record in the slot ("" when the slot holds none).
const char* view_3d_slot_name(const GCO_Data* slots, int view_slot);
