// Member walks of volumes, skins and SKDs, and the solid readers' entity
// walks, end at the first member or entity met again: the links of a damaged
// owner or ring can lead back to an earlier one, and the walk would give it
// (and all that reading it makes) once per step.
#pragma once

#include <unordered_set>
#include <vector>

struct Member_Seen {
    std::vector<bool> below; // entity numbers below its size, one bit each
    std::unordered_set<int> others;

    Member_Seen() = default;
    // A walk over a model whose entity numbers are mostly below `highest` + 1.
    explicit Member_Seen(int highest) : below(highest > 0 ? highest + 1 : 0, false) {}
    // True when the member was met before in this walk.
    bool again(int member)
    {
        if (member >= 0 && static_cast<size_t>(member) < below.size()) {
            if (below[member]) return true;
            below[member] = true;
            return false;
        }
        return !others.insert(member).second;
    }
};
