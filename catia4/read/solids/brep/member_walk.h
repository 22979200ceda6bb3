// Member walks of volumes, skins and SKDs, and the solid readers' entity
// walks, end at the first member or entity met again: the links of a damaged
// owner or ring can lead back to an earlier one, and the walk would give it
// (and all that reading it makes) once per step.
#pragma once

#include <unordered_set>

struct Member_Seen {
    std::unordered_set<int> seen;
    // True when the member was met before in this walk.
    bool again(int member) { return !seen.insert(member).second; }
};
