// Member walks of volumes, skins and SKDs end at the first member met again:
// the links of a damaged owner can lead back to an earlier member, and the
// walk would give it (and all that reading it makes) once per step.
#pragma once

#include <unordered_set>

struct Member_Seen {
    std::unordered_set<int> seen;
    // True when the member was met before in this walk.
    bool again(int member) { return !seen.insert(member).second; }
};
