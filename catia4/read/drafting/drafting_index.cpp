/*
 * Answers queries for drawings and views from two ascending lists of slot ids, so that a query
 * tests only listed slots. Each query first calls follow, which scans the slots not yet seen, and
 * then checks the listed ids in order. The lists, the array address they belong to and the scanned
 * count are kept in the shared reader state. Code that fills a slot already scanned must call
 * note_drafting_slot, or later queries miss it.
 */
#include "catia4/read/drafting/drafting_index.h"

#include <algorithm>
#include <vector>

#include "catia4/read/model/reader_state.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"

namespace {

Drafting_State_V4& state()
{
    return reader_state_v4.drafting;
}

bool holds(const GCO_Data& slot, int type)
{
    return slot.header != nullptr && slot.header->entity_type == type && slot.entity != nullptr;
}

// An id noted twice is stored once, and the list stays ascending, which first_of needs for its
// early break.
void insert_sorted(std::vector<int>& ids, int id)
{
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id) ids.insert(at, id);
}

// Looks at the slots the index has not seen yet.
void follow(const GCO_Data* slots, int count)
{
    Drafting_State_V4& s = state();
    // A block that realloc has moved has a new address, so the lists are dropped and the scan
    // starts again at slot 0. At the same address, with 10 slots scanned and a count of 14, only
    // slots 10 to 13 are read.
    if (slots != s.index_slots) {
        s.index_slots = slots;
        s.index_scanned = 0;
        s.drawings.clear();
        s.views.clear();
    }
    for (int i = s.index_scanned; slots != nullptr && i < count; ++i) {
        if (holds(slots[i], GCO_DRAWING)) s.drawings.push_back(i);
        if (holds(slots[i], GCO_VIEW)) s.views.push_back(i);
    }
    // For one array the scanned count never falls, so a query with a smaller count cannot lead to
    // ids being listed twice.
    if (count > s.index_scanned) s.index_scanned = count;
}

template <class Test>
int first_of(const GCO_Data* slots, int count, const std::vector<int>& ids, int type, Test test)
{
    for (int id : ids) {
        if (id >= count) break;
        // A listed slot may since have been emptied or refilled with another type, so it is
        // checked again before the test casts its entity.
        if (holds(slots[id], type) && test(slots[id])) return id;
    }
    return -1;
}

} // namespace

int find_drawing_gco(const GCO_Data* slots, int count, int number)
{
    follow(slots, count);
    return first_of(slots, count, state().drawings, GCO_DRAWING, [&](const GCO_Data& d) {
        return static_cast<const GCO_Drawing*>(d.entity)->number == number;
    });
}

int first_drawing_gco(const GCO_Data* slots, int count)
{
    follow(slots, count);
    return first_of(slots, count, state().drawings, GCO_DRAWING,
                    [](const GCO_Data&) { return true; });
}

int find_drawing_by_he_id(const GCO_Data* slots, int count, int he_id)
{
    follow(slots, count);
    return first_of(slots, count, state().drawings, GCO_DRAWING,
                    [&](const GCO_Data& d) { return d.he_id == he_id; });
}

int find_view_gco(const GCO_Data* slots, int count, int number)
{
    follow(slots, count);
    return first_of(slots, count, state().views, GCO_VIEW, [&](const GCO_Data& v) {
        return static_cast<const GCO_View*>(v.entity)->number == number;
    });
}

int find_view_by_he_id(const GCO_Data* slots, int count, int he_id)
{
    follow(slots, count);
    return first_of(slots, count, state().views, GCO_VIEW,
                    [&](const GCO_Data& v) { return v.he_id == he_id; });
}

std::vector<int> drawings_gco(const GCO_Data* slots, int count)
{
    follow(slots, count);
    std::vector<int> out;
    for (int id : state().drawings)
        if (id < count && holds(slots[id], GCO_DRAWING)) out.push_back(id);
    return out;
}

void note_drafting_slot(const GCO_Data* slots, int id)
{
    Drafting_State_V4& s = state();
    // For a new array this only clears the lists and sets the scanned count to 0, so the return
    // below leaves the slot to the next query.
    if (slots != s.index_slots) follow(slots, 0);
    // Slots at or past what was looked at are met by the next look.
    if (id >= s.index_scanned) return;
    if (holds(slots[id], GCO_DRAWING)) insert_sorted(s.drawings, id);
    if (holds(slots[id], GCO_VIEW)) insert_sorted(s.views, id);
}

void reset_drafting_index()
{
    Drafting_State_V4& s = state();
    s.index_slots = nullptr;
    s.index_scanned = 0;
    s.drawings.clear();
    s.views.clear();
}
