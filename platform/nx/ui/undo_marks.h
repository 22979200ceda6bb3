// The session's undo marks: a mark keeps the object store as it is and a kernel mark of every
// partition of the session (the base partition and every loaded part's); going back to it puts
// both back. The class interface's Session methods journal these; they write no line of their
// own. Marks end with the session.
#pragma once

#include <string>
#include <vector>

namespace nx {

// A new mark (ids from 1, never given twice in a session): 0, or NX_status_kernel_failed
// (a kernel mark refused; no mark made).
int set_undo_mark(bool visible, const std::string& name, unsigned* id);
// Puts the store and the partitions back as they were at the mark and drops the marks set after
// it; the mark stays. 0, NX_status_not_found (no such mark), NX_status_bad_partition (a
// partition of the mark has gone with its part: nothing changes) or NX_status_kernel_failed.
int undo_to_mark(unsigned id);
// undo_to_mark, with the number of objects made, deleted or put back since the mark that going
// back undid (*changes; 0 when it failed).
int undo_to_mark_counted(unsigned id, int* changes);
// 0 or NX_status_not_found.
int delete_undo_mark(unsigned id);
// The names of the marks held, oldest first.
std::vector<std::string> undo_mark_names();
// Drops every mark (their kernel marks stay in their partitions, unreachable).
void delete_all_undo_marks();
// The number of marks held.
int undo_mark_count();
// Goes back to the n-th last visible mark (n at least 1), dropping it and the marks after it;
// *undone the number of visible marks undone. The statuses of undo_to_mark, or
// NX_status_bad_value (n below 1, or fewer visible marks); nothing changes on failure.
int undo_last_visible_marks(int n, int* undone);

} // namespace nx
