// The members of a composite curve as elements of their own: each member
// entry on the composite's link-11 chain gets a new Index entry of an
// ordinary type and a minimal Data record, appended to the blocks in memory,
// so that the ordinary value readers read it (through the new entry's
// continuation links) from the member's own sub-records.
#pragma once

#include <vector>

// One element per member of the composite curve jent: ids receives, per
// member, the CATIA id of its new element or -1 where none was made; count
// the member count. ier 0 when at least one member became an element, 1998
// when none did, else the status of the member count (1997 for none).
void read_ccv_members_v4(const int* mnum, const int* jent, int* count, std::vector<int>* ids,
                         int* ier);
// The element of the member whose Index entry is at word `member_entry`:
// new_id its CATIA id. ier 0; 1997 for an entry that is no member; 1998 for
// a curve member without usable limits or blocks that cannot take the element.
void append_member_element_v4(int member_entry, int* new_id, int* ier);
