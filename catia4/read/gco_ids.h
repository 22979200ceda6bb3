// The element-to-slot table of one read: an int per CATIA id, entry 0 holding
// -data_size, so that every reader can bound the ids it looks up by the table
// itself. An entry >= 0 is the gco id made for the element; < 0 not read.
#pragma once

inline bool gco_ids_hold(const int* gco_ids, long long catia_id)
{
    return gco_ids != nullptr && catia_id >= 1 && catia_id <= -static_cast<long long>(gco_ids[0]);
}

// The entry of the element; -1 (not read) for an id outside the table.
inline int gco_id_of(const int* gco_ids, long long catia_id)
{
    return gco_ids_hold(gco_ids, catia_id) ? gco_ids[catia_id] : -1;
}

// Records the element's gco id; an id outside the table is not recorded.
inline void set_gco_id(int* gco_ids, long long catia_id, int gco_id)
{
    if (gco_ids_hold(gco_ids, catia_id)) gco_ids[catia_id] = gco_id;
}
