// create_3d_views_ug: the 3D views of the block or of one detail made in NX, then every written
// PMI dimension erased from the created views that do not show it.
#include <algorithm>
#include <new>
#include <vector>

#include "gco/copy/block_copy_rules.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/views/model_view_data.h"
#include "nx/write/views/model_views.h"
#include "nx/write/views/model_views_internal.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_views.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

using namespace model_views_internal;

namespace {

// The PMI tag list grows in steps of this many entries.
constexpr size_t PMI_LIST_STEP = 100;

struct Pass {
    GCO_Block* block;
    GCO_Data* slots;
    bool detail;              // one detail's members, not the whole block
    std::vector<int> members; // the slots the pass looks at
    std::vector<int> views;   // the 3D views collected
    std::vector<int> handled; // the PMI handled so far
    std::vector<int> showing; // the views that show the current PMI
    std::vector<tag_t> pmi_tags;
};

bool in(const std::vector<int>& list, int id)
{
    return std::find(list.begin(), list.end(), id) != list.end();
}

const GCO_Header* live_header(const Pass& p, int id)
{
    const GCO_Data& s = p.slots[id];
    return s.he_id >= 0 ? s.header : nullptr;
}

// The slots a pass looks at: every slot, or the detail's members that lie in the block.
bool collect_members(Pass& p, int detail_id)
{
    const int count = p.block->num_ents;
    if (!p.detail) {
        p.members.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) p.members.push_back(i);
        return true;
    }
    if (detail_id < 0 || detail_id >= count) return false;
    const GCO_Header* h = p.slots[detail_id].header;
    const auto* d = static_cast<const GCO_Detail*>(p.slots[detail_id].entity);
    if (h == nullptr || h->entity_type != GCO_DETAIL || d == nullptr || d->ents == nullptr)
        return false;
    for (int i = 0; i < d->num_ents; ++i)
        if (d->ents[i] >= 0 && d->ents[i] < count) p.members.push_back(d->ents[i]);
    return true;
}

void collect_views(Pass& p)
{
    p.views.reserve(p.members.size());
    for (int id : p.members) {
        const GCO_Header* h = live_header(p, id);
        if (h != nullptr && h->entity_type == GCO_VIEW_3D &&
            (p.detail || h->usage == DRAFT_USAGE_NORMAL))
            p.views.push_back(id);
    }
}

bool is_candidate_pmi(const Pass& p, int id)
{
    const GCO_Header* h = live_header(p, id);
    return h != nullptr && h->entity_type == GCO_DIMENSION2 && h->realm == GCO_REALM_MODEL &&
           (p.detail || h->usage == DRAFT_USAGE_NORMAL) && p.slots[id].tg_id > 0;
}

// A failed erase: the status, then what it means.
void report_erase_failure(int status, tag_t pmi, const char* view)
{
    print_error_message("Error %d erasing dimension %d from view %s\n", status,
                        static_cast<int>(pmi), view);
    if (status == NX_VIEW_STATUS_NO_VIEW) print_error_message("View does not exist\n");
    if (status == NX_VIEW_STATUS_BAD_NAME) print_error_message("Invalid character in view name\n");
    if (status != NX_VIEW_STATUS_NOT_ERASABLE) return;
    print_error_message("Invalid object type  ");
    int type = 0, subtype = 0;
    if (UF_OBJ_ask_type_and_subtype(pmi, &type, &subtype) == 0)
        print_info_message(":ptype %d, stype %d\n", type, subtype);
    else
        print_info_message(": type not available\n");
}

// Erases the PMI of the gco id from the view (named by its record), with the info line of the
// whole block; reports a failure when asked.
void erase_pmi(const Pass& p, int pmi_id, int view_id, bool new_view, bool report)
{
    const char* view = view_name(view_record(p.slots, view_id));
    const tag_t tag = static_cast<tag_t>(p.slots[pmi_id].tg_id);
    if (!p.detail)
        print_info_message("Blank %d (he_id %d) gco_id %d (type %d) from new view %s)\n",
                           static_cast<int>(tag), p.slots[pmi_id].he_id, pmi_id,
                           p.slots[pmi_id].header->entity_type, view);
    else if (new_view)
        print_info_message("Blank %d from new view %s\n", static_cast<int>(tag), view);
    const int status = uc6400(view, tag);
    if (status != 0 && report) report_erase_failure(status, tag, view);
}

// The view of a "view_visible_pmi" row when it is a 3D view of the block (of the detail's
// collected views for a detail); else -1, with an error line for an id the block does not hold
// as a 3D view.
int linked_view(const Pass& p, int pmi_id, int value)
{
    if (value < 0 || value >= p.block->num_ents || view_record(p.slots, value) == nullptr) {
        print_error_message("Error - view_visible_pmi of gco id %d names gco id %d, which is no 3D "
                            "view of the model: row skipped\n",
                            pmi_id, value);
        return -1;
    }
    return p.detail && !in(p.views, value) ? -1 : value;
}

// A view the PMI lists: made when it is not yet, then given the erase of every PMI handled
// before, which it does not show.
void show_in_view(Pass& p, int view_id)
{
    int created = 0;
    char work_view[NX_MODEL_VIEW_NAME_BUFSIZE] = "";
    const tag_t tag = create_model_view_ug(p.slots, view_id, &created, work_view);
    if (tag != static_cast<tag_t>(-1) && tag != NULL_TAG && created == 1)
        for (int earlier : p.handled)
            if (p.slots[earlier].tg_id > 0) erase_pmi(p, earlier, view_id, true, true);
    p.showing.push_back(view_id);
}

// The PMI's "view_visible_pmi" rows, one view's gco id each, up to a row of several values.
void read_pmi_views(Pass& p, int pmi_id)
{
    int row = -1;
    if (find_attribute(p.slots, pmi_id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, &row) != 0) return;
    for (; row >= 0;) {
        int code = 0, n = 0;
        char type = 0;
        if (get_attribute_info(p.slots, pmi_id, row, &code, &type, &n) != 0 || n > 1) return;
        int32_t value = 0;
        n = 1;
        if (get_int_attribute_values(p.slots, pmi_id, row, &n, &value) == 0 && n == 1) {
            const int view = linked_view(p, pmi_id, value);
            if (view >= 0) show_in_view(p, view);
        }
        if (find_next_attribute(p.slots, pmi_id, GCO_ATTR_VIEW_VISIBLE_PMI_CODE, &row) != 0) return;
    }
}

void limit_pmi(Pass& p, int pmi_id)
{
    if (p.pmi_tags.size() == p.pmi_tags.capacity())
        p.pmi_tags.reserve(p.pmi_tags.size() + PMI_LIST_STEP);
    p.pmi_tags.push_back(static_cast<tag_t>(p.slots[pmi_id].tg_id));
    p.showing.clear();
    read_pmi_views(p, pmi_id);
    for (int view : p.views)
        if (p.slots[view].tg_id > 0 && !in(p.showing, view))
            erase_pmi(p, pmi_id, view, false, !p.detail);
    p.handled.push_back(pmi_id);
}

int run_pass(Pass& p, int detail_id)
{
    if (!collect_members(p, detail_id)) return 0;
    collect_views(p);
    if (p.views.empty()) return 0;
    p.handled.reserve(p.members.size());
    p.showing.reserve(p.views.size());
    for (int id : p.views) {
        GCO_View3d* v = view_record(p.slots, id);
        if (v == nullptr || p.slots[id].tg_id >= 1) continue;
        int created = 0;
        char work_view[NX_MODEL_VIEW_NAME_BUFSIZE] = "";
        const tag_t tag = create_model_view_ug(p.slots, id, &created, work_view);
        if (tag != static_cast<tag_t>(-1))
            print_info_message("INFO : 3D View '%s' created\n", view_name(v));
    }
    for (int id : p.members)
        if (is_candidate_pmi(p, id)) limit_pmi(p, id);
    if (!p.pmi_tags.empty())
        blank_pmi_from_std_views(p.pmi_tags.data(), static_cast<int>(p.pmi_tags.size()));
    return 0;
}

} // namespace

int create_3d_views_ug(GCO_Block* block, int detail_id)
{
    if (block == nullptr || block->gco_data == nullptr || block->num_ents <= 0) return 0;
    Pass p{block, block->gco_data, detail_id != 0, {}, {}, {}, {}, {}};
    try {
        return run_pass(p, detail_id);
    } catch (const std::bad_alloc&) {
        print_error_message("Error in allocation of view list for view dependent pmi\n");
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
}
