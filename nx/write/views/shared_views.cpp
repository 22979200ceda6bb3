// Drawing views that share a view number. A view-dependent entity belongs to a number, not to a
// view: every later view of a shared number gets a number of its own and a copy of the number's
// entities, so that each drawing shows its own; then view-dependent drafting goes onto its sheet.
#include "nx/write/views/shared_views.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "gco/copy/block_copy.h"
#include "gco/drafting/drafting_moves.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/entity_dispatch.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"

namespace {

// Room kept beyond the copies when the slot array must grow.
constexpr int EXTRA_SLOT_MARGIN = 100;

GCO_View* view_of_slot(const GCO_Data& s)
{
    if (s.he_id < 0 || s.header == nullptr || s.header->entity_type != GCO_VIEW) return nullptr;
    return static_cast<GCO_View*>(s.entity);
}

bool in_view_realm(const GCO_Data& s, int number)
{
    return s.header != nullptr && s.header->realm == GCO_REALM_VIEW && s.header->realm_id == number;
}

const char* name_text(const GCO_View* v)
{
    return v->name != nullptr ? v->name : "";
}

// The views in slot order and the view-dependent slots of each number, gathered once.
struct View_Scan {
    std::vector<int> views;
    std::map<int, std::vector<int>> dependents;
    int top = 0;
};

View_Scan scan_views(GCO_Data* slots, int count)
{
    View_Scan scan;
    bool any = false;
    for (int i = 0; i < count; ++i) {
        const GCO_Data& s = slots[i];
        if (s.header != nullptr && s.header->realm == GCO_REALM_VIEW)
            scan.dependents[s.header->realm_id].push_back(i);
        const GCO_View* v = view_of_slot(s);
        if (v == nullptr) continue;
        scan.views.push_back(i);
        if (!any || v->number > scan.top) scan.top = v->number;
        any = true;
    }
    return scan;
}

int dependents_of(const View_Scan& scan, int number)
{
    const auto it = scan.dependents.find(number);
    return it == scan.dependents.end() ? 0 : static_cast<int>(it->second.size());
}

// The counting pass: an upper bound of the copies, one set per later view of a shared number.
int count_copies(GCO_Data* slots, const View_Scan& scan)
{
    int total = 0;
    for (size_t r = 0; r < scan.views.size(); ++r) {
        const GCO_Data& s = slots[scan.views[r]];
        const GCO_View* v = view_of_slot(s);
        if (nx_write_settings.dim_diags != 0)
            print_read_message("ZID VIEW %d he_id %d Number %d Name %s View Dep Ents %d\n",
                               scan.views[r], s.he_id, v->number, name_text(v),
                               dependents_of(scan, v->number));
        for (size_t p = r + 1; p < scan.views.size(); ++p)
            if (view_of_slot(slots[scan.views[p]])->number == v->number)
                total += dependents_of(scan, v->number);
    }
    return total;
}

// The later view's name, with its drawing's he_id appended.
bool rename_view(GCO_Data& s, GCO_View* v, int slot)
{
    const std::string renamed = std::string(name_text(v)) + std::to_string(v->drawing_id);
    char* text = gco_text_copy(renamed.c_str());
    if (text == nullptr) return false;
    if (nx_write_settings.dim_diags != 0) {
        print_info_message("Altering name of ZID VIEW %d he_id %d Number %d from %s to", slot,
                           s.he_id, v->number, name_text(v));
        print_message_continuation(" %s\n", text);
    }
    gco_free(v->name);
    v->name = text;
    return true;
}

struct Copies {
    GCO_Data* slots = nullptr;
    int room = 0;
    int made = 0;
};

// Copies of the number's entities for the later view p, which takes the next number.
void copy_for_view(GCO_Data* slots, const View_Scan& scan, int number, int slot, int* top,
                   Copies* out)
{
    const int next = *top + 1;
    const auto it = scan.dependents.find(number);
    if (it != scan.dependents.end()) {
        for (int source : it->second) {
            if (out->made >= out->room) break;
            GCO_Data* at = &out->slots[out->made];
            if (copy_gco_data(slots, source, out->slots, out->made) != 0) {
                // A refused copy leaves nothing behind: its place takes the next copy.
                remove_gco_entity(out->slots, out->made);
                *at = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
                continue;
            }
            at->header->realm_id = next;
            ++out->made;
        }
    }
    GCO_View* v = view_of_slot(slots[slot]);
    if (nx_write_settings.dim_diags != 0)
        print_info_message("Altering number of ZID VIEW %d he_id %d Name %s from %d to %d\n", slot,
                           slots[slot].he_id, name_text(v), v->number, next);
    v->number = next;
    *top = next;
}

int copied_dependents(const Copies& copies, int number)
{
    int n = 0;
    for (int i = 0; i < copies.made; ++i)
        if (in_view_realm(copies.slots[i], number)) ++n;
    return n;
}

// The copy pass: names made unique, numbers made unique with their entities copied.
int copy_pass(GCO_Data* slots, const View_Scan& scan, Copies* copies)
{
    int top = scan.top;
    for (size_t r = 0; r < scan.views.size(); ++r) {
        const int rs = scan.views[r];
        const GCO_View* v = view_of_slot(slots[rs]);
        const int number = v->number;
        for (size_t p = r + 1; p < scan.views.size(); ++p) {
            const int ps = scan.views[p];
            GCO_View* w = view_of_slot(slots[ps]);
            if (std::strcmp(name_text(w), name_text(v)) == 0 && !rename_view(slots[ps], w, ps))
                return -1;
            if (w->number == number) copy_for_view(slots, scan, number, ps, &top, copies);
        }
        if (nx_write_settings.dim_diags != 0)
            print_info_message("ZID VIEW %d he_id %d Number %d Name %s View Dep Ents %d\n", rs,
                               slots[rs].he_id, number, name_text(v),
                               dependents_of(scan, number) + copied_dependents(*copies, number));
    }
    return 0;
}

void free_copies(Copies* copies)
{
    for (int i = 0; i < copies->made; ++i) remove_gco_entity(copies->slots, i);
    gco_free(copies->slots);
    *copies = Copies{};
}

} // namespace

int duplicate_view_dep_ents(GCO_Data* slots, int count, GCO_Data** copies, int* copy_count)
{
    if (copies == nullptr || copy_count == nullptr) return -1;
    *copies = nullptr;
    *copy_count = 0;
    if (slots == nullptr || count <= 0) return 0;
    const View_Scan scan = scan_views(slots, count);
    Copies made;
    made.room = count_copies(slots, scan);
    if (made.room > 0) {
        print_info_message("Info - %d extra ZID entities created for multiple views \n", made.room);
        made.slots = static_cast<GCO_Data*>(gco_calloc(made.room, sizeof(GCO_Data)));
        if (made.slots == nullptr) {
            print_error_message("Error - no room for %d extra ZID entities for multiple views\n",
                                made.room);
            return -1;
        }
    }
    if (copy_pass(slots, scan, &made) != 0) {
        print_error_message("Error - no room to rename the views sharing a name\n");
        free_copies(&made);
        return -1;
    }
    if (made.made == 0) {
        gco_free(made.slots);
        return 0;
    }
    *copies = made.slots;
    *copy_count = made.made;
    return 0;
}

namespace {

bool is_dimension(int type)
{
    return type == GCO_DIMENSION || type == GCO_DIMENSION2;
}

// A cross hatch whose boundaries are graphics of its own: moved with the drafting; one bounded
// by entities waits for the driver's passes.
bool movable_xhatch(const GCO_Data& s)
{
    const GCO_Xhatch* x = static_cast<const GCO_Xhatch*>(s.entity);
    return x != nullptr && x->ngraphics > 0 && x->nents == 0;
}

bool is_movable(const GCO_Data& s)
{
    if (s.header == nullptr) return false;
    const int type = s.header->entity_type;
    return type == GCO_TEXT || is_dimension(type) || (type == GCO_XHATCH && movable_xhatch(s));
}

int move_to_drawing(GCO_Data* slots, int count, int id)
{
    const int type = slots[id].header->entity_type;
    if (type == GCO_TEXT) return move_text_to_drawing(slots, count, id);
    if (is_dimension(type)) return move_dimension_to_drawing(slots, count, id);
    return move_xhatch_to_drawing(slots, count, id);
}

// Room for the copies after num_ents; num_ents itself stays.
bool make_room(GCO_Block* block, int copies)
{
    if (block->max_ents >= block->num_ents + copies) return true;
    const long size = static_cast<long>(block->num_ents) + copies + EXTRA_SLOT_MARGIN;
    if (size > 0x7fffffffL) return false;
    void* p = std::realloc(block->gco_data, static_cast<size_t>(size) * sizeof(GCO_Data));
    if (p == nullptr) return false;
    block->gco_data = static_cast<GCO_Data*>(p);
    for (long i = block->max_ents; i < size; ++i)
        block->gco_data[i] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    block->max_ents = static_cast<int32_t>(size);
    return true;
}

// Every copy handled: drafting moved onto its sheet, other entities written now. A failure
// costs one error each; the pass does not stop at the budget.
int handle_copies(const char* part_name, GCO_Block* block, int copies, double scale,
                  const double transform[12])
{
    const int count = block->num_ents + copies;
    int result = 0;
    for (int i = block->num_ents; i < count; ++i) {
        GCO_Data* slots = block->gco_data;
        if (slots[i].header == nullptr) continue;
        const int type = slots[i].header->entity_type;
        if (type == GCO_XHATCH && !movable_xhatch(slots[i])) continue;
        result = is_movable(slots[i])
                     ? move_to_drawing(slots, count, i)
                     : process_entity(part_name, slots, count, i, scale, transform);
        if (result != 0) ++nx_write_run.error_count;
    }
    return result;
}

// The block's own view-dependent drafting moved onto its sheets, while the budget lasts.
int move_block_drafting(GCO_Block* block, int first_id, int end_id, int copies, int result)
{
    const int count = block->num_ents + copies;
    for (int i = first_id; i < end_id; ++i) {
        if (nx_write_run.error_count >= nx_write_settings.max_nerr) break;
        const GCO_Data& s = block->gco_data[i];
        if (s.he_id < 0 || !is_movable(s)) continue;
        result = move_to_drawing(block->gco_data, count, i);
        if (result != 0) ++nx_write_run.error_count;
    }
    return result;
}

} // namespace

int prepare_multiple_views_ug(const char* part_name, int first_id, int end_id, double scale,
                              const double transform[12], int* extra, GCO_Block* block)
{
    if (extra != nullptr) *extra = 0;
    if (block == nullptr || block->gco_data == nullptr) return 0;
    if (first_id < 0) first_id = 0;
    if (end_id > block->num_ents) end_id = block->num_ents;
    if (end_id <= first_id) return 0;
    GCO_Data* copies = nullptr;
    int made = 0;
    if (duplicate_view_dep_ents(block->gco_data + first_id, end_id - first_id, &copies, &made) != 0)
        return -1;
    if (made > 0 && !make_room(block, made)) {
        print_error_message("Error - no room for %d extra ZID entities for multiple views\n", made);
        for (int i = 0; i < made; ++i) remove_gco_entity(copies, i);
        gco_free(copies);
        return -1;
    }
    if (made > 0) {
        std::memcpy(block->gco_data + block->num_ents, copies, sizeof(GCO_Data) * made);
        gco_free(copies);
    }
    if (extra != nullptr) *extra = made;
    int result = handle_copies(part_name, block, made, scale, transform);
    result = move_block_drafting(block, first_id, end_id, made, result);
    return result;
}
