// Drafts: the draft search, one draft into a drawing and its views, and the
// plane table of the workspace.
#include "catia4/read/drafting/drafts.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "catia4/read/drafting/draft_views.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_index.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/drafting/drafting_slots.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/draft_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int MAX_DRAFT_SEARCHES = 100000;
// A status of the view search starts it again from the first view; a status
// that keeps coming would start it for ever.
constexpr int VIEW_SEARCH_RESTARTS = 3;

bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

// set_draft, and the draft list when it is 1.
bool draft_selected(const std::string& name)
{
    const int set_draft = catia4_driver_settings.drafting_level;
    if (set_draft < SET_DRAFT_LISTED) {
        if (trace())
            print_debug_message("Debug: draft %s not reqd, set_draft %d\n", name.c_str(),
                                set_draft);
        return false;
    }
    if (set_draft == SET_DRAFT_LISTED && check_draft_mask(name.c_str()) == 0) {
        if (trace()) print_debug_message("Debug: this draft %s not required\n", name.c_str());
        return false;
    }
    return true;
}

// The views of the draft in search order; false when the search fails. A
// view that comes again ends the search: the draft table gives nothing new.
bool collect_views(int model, int jdrf, std::vector<int>* views)
{
    const int numpln = 0;
    const long long bound = static_cast<long long>(reader_state_v4.index_count) + 1;
    int jadp = 0, restarts = 0;
    for (long long step = 0; step <= bound; ++step) {
        if (trace())
            print_debug_message("Debug: calling cisvi1 - numpln=%d, jsht=%d, jadp=%d\n", numpln,
                                jdrf, jadp);
        int jadf = 0, iend = 0, ier = 0;
        cisvi1(&model, &numpln, &jdrf, &jadp, &jadf, &iend, &ier);
        if (trace())
            print_debug_message(
                "Debug: gisvi1(numpln %d, jsht %d, jadp %d, jadf %d, iend %d, ier %d)\n", numpln,
                jdrf, jadp, jadf, iend, ier);
        if (ier != 0) {
            print_error_message("Error: cisvi1 ier=%d\n", ier);
            if (++restarts > VIEW_SEARCH_RESTARTS) return false;
        }
        if (iend != 0) return true;
        if (ier == 0 && jadf != jadp) {
            if (std::find(views->begin(), views->end(), jadf) != views->end()) return true;
            views->push_back(jadf);
        }
        jadp = jadf;
    }
    print_error_message("Error: cisvi1 ier=%d\n", V4_WALK_BOUND);
    return false;
}

// The drawing's slot at the first free slot, listed; its gco id, or -1.
int make_drawing(const Draft_Context& c, const std::string& name, const std::vector<int>& views,
                 std::vector<int>* drawing_list)
{
    GCO_Data* s = c.block->gco_data;
    const int j = c.block->num_ents;
    const int number = --read_run_state_v4.last_drawing_number;
    s[j].header = create_entity_header(GCO_HEADER_FULL, GCO_DRAWING, 0, GCO_REALM_MODEL, DRAFT_YES,
                                       DRAFT_YES, DRAFT_USAGE_NORMAL);
    if (s[j].header == nullptr) return -1;
    s[j].he_id = c.jdrf;
    if (trace()) {
        print_debug_message("Debug: drawing he_id %d header...\n", c.jdrf);
        print_entity_header(s[j].header);
    }
    const Draft_Mask all = full_draft_mask();
    s[j].entity =
        create_drawing(GCO_DRAWING_FULL, name.c_str(), number, units_factor, 0.0, 0.0, 0.0, 0.0,
                       1.0, static_cast<int>(views.size()), views.empty() ? nullptr : views.data(),
                       DRAFT_MASK_BITS, all.words, DRAFT_MASK_BITS, all.words, 0, 0);
    if (s[j].entity == nullptr) return -1;
    note_drafting_slot(s, j);
    try {
        drawing_list->push_back(j);
    } catch (const std::bad_alloc&) {
        // Not listed: its views' masks do not grow with the block.
    }
    return j;
}

// Gives back what a failed draft wrote: its slots and its place in the list.
int withdraw_draft(GCO_Block* block, int first, int end, std::vector<int>* drawing_list)
{
    if (!drawing_list->empty() && drawing_list->back() == first) drawing_list->pop_back();
    empty_slots(block->gco_data, first, end);
    return -1;
}

// With KWC_DEV, the drawing takes its equivalent view.
void take_equivalent_view(int model, GCO_Data* slots, int count, int drawing)
{
    print_info_message("Info: Drawing equivalent view check requested\n");
    int view = -1;
    get_draw_equiv_view(slots, count, drawing, &view);
    if (view < 0) {
        print_warn_message("Warning: A drawing equivalent view could not be identified\n");
        return;
    }
    View_Placement p;
    if (read_view_placement(model, slots[view].he_id, &p) != 0) {
        print_error_message("Error: reading view information\n");
        return;
    }
    merge_view_draw(slots, count, drawing, view, p.tr);
}

void trace_drawing(const GCO_Data& slot, int j)
{
    print_debug_message("Debug: DRAWING ZID CREATED ngco %d\n", j);
    print_entity_header(slot.header);
    print_drawing(static_cast<const GCO_Drawing*>(slot.entity));
}

} // namespace

int RD_draft_CATIA(int model, int jdrf, GCO_Block* block, std::vector<int>* drawing_list)
{
    const std::string name = trimmed_identifier(model, jdrf);
    if (trace())
        print_debug_message("Debug: set_draft = %d dname >%s<\n",
                            catia4_driver_settings.drafting_level, name.c_str());
    if (!draft_selected(name)) return 0;
    print_info_message("Info: Draft %s will be read\n", name.c_str());
    const Draft_Context c{model, jdrf, draft_current_layer_v4(&model), block};
    if (trace())
        print_debug_message("Debug: in RD_draft_CATIA dname %s jdrf=%d cur_lay %d\n", name.c_str(),
                            jdrf, c.layer);
    std::vector<int> views;
    if (!collect_views(model, jdrf, &views)) return -1;
    // The drawing and its views take consecutive slots: room for all first.
    if (!ensure_slots(block, static_cast<long long>(block->num_ents) + 1 + views.size())) return -1;
    const int j = block->num_ents;
    if (make_drawing(c, name, views, drawing_list) < 0)
        return withdraw_draft(block, j, j + 1, drawing_list);
    int next = j + 1;
    for (int jview : views) {
        if (make_view(c, jview, next) != 0) return withdraw_draft(block, j, next + 1, drawing_list);
        ++next;
    }
    if (catia4_drafting_settings.equivalent_view)
        take_equivalent_view(model, block->gco_data, next, j);
    if (trace()) trace_drawing(block->gco_data[j], j);
    block->num_ents = next;
    return 0;
}

int read_drafts_gco(int model, GCO_Block* block, std::vector<int>* drawing_list)
{
    int previous = 0, failures = 0;
    for (int step = 0; step < MAX_DRAFT_SEARCHES; ++step) {
        int draft = 0, none = 0, ier = 0;
        get_next_draft_v4(&model, &previous, &draft, &none, &ier);
        if (none != 0) break;
        // A draft table that gives the previous draft again has no further one.
        if (ier != 0 || draft == previous) break;
        if (RD_draft_CATIA(model, draft, block, drawing_list) != 0) ++failures;
        previous = draft;
    }
    if (failures > 0) run_status.read_status = 1;
    return 0;
}

// ---------------------------------------------------------------- the planes of a workspace

namespace {

// Ten reals a plane; reals 1 to 9 of a plane's group are read.
constexpr int PLANE_GROUP_REALS = 10;
constexpr int PLANE_REALS = 9;

} // namespace

void ccrbpl(int, int npl, Vec3* pt, Vec3* v1, Vec3* v2, int* ier)
{
    *ier = V4_NO_DRAFT_DATA;
    const int w = pointer_word_v4(reader_state_v4.workspace_entry);
    uint32_t n = 0;
    if (w < 0 || !entry_catia_id_v4(w, &n) || !valid_catia_id_v4(n)) return;
    int length = 0, status = 0;
    unsigned char* data =
        get_subrecord_v4(static_cast<int>((n - 1) * 8), DRAFT_SUB_PLANES, 1, &length, &status);
    if (data == nullptr) {
        if (status == V4_COPY_NO_MEMORY) *ier = V4_NO_MEMORY;
        return;
    }
    const long long reals = length / 8;
    long long first = (static_cast<long long>(npl) - 1) * PLANE_GROUP_REALS + 1;
    if (npl < 1 || first + PLANE_REALS > reals) first = 0;
    if (first + PLANE_REALS <= reals) {
        const unsigned char* r = data + 8 * first;
        auto real = [&](int k) { return model_double_v4(r + 8 * k); };
        *pt = Vec3{real(0), real(3), real(6)};
        *v1 = Vec3{real(1), real(4), real(7)};
        *v2 = Vec3{real(2), real(5), real(8)};
        *ier = V4_OK;
    }
    std::free(data);
}
