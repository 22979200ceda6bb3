// Where a cross hatch's boundary curves and view come from: lines made from its boundary
// graphics, the objects written for its boundary entities (entries not written dropped and the
// record's counts brought in line), the view slot of a view-dependent hatch.
#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/entities/entity_common.h"
#include "nx/write/hatch/xhatch.h"
#include "nx/write/hatch/xhatch_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drawings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// One boundary graphic as an NX line moved by the drawing's corner; NULL_TAG for one that is
// no straight line or that NX refused.
tag_t graphic_line(const Xhatch_Run& r, const GCO_Dim2_Graphics* g)
{
    if (g == nullptr || g->sub_type != DIM2_GEOM_LINE) {
        print_error_message("Error - Invalid graphics type for Cross Hatch Boundary\n");
        return NULL_TAG;
    }
    UF_CURVE_line_s line;
    line.start_point[0] = g->dim_graphics.dim_line.start.x - r.offset[0];
    line.start_point[1] = g->dim_graphics.dim_line.start.y - r.offset[1];
    line.end_point[0] = g->dim_graphics.dim_line.end.x - r.offset[0];
    line.end_point[1] = g->dim_graphics.dim_line.end.y - r.offset[1];
    tag_t tag = NULL_TAG;
    const int status = UF_CURVE_create_line(&line, &tag);
    if (status != 0) {
        print_error_message("Error %d Creating Line - %s\n", status,
                            nx_entity_fail_text_short(status).c_str());
        return NULL_TAG;
    }
    if (r.has_colour) UF_OBJ_set_color(tag, r.colour);
    return tag;
}

// The boundary counts of the record: nbnds entries, or none when it has no list.
std::vector<int> record_counts(const GCO_Xhatch* x)
{
    std::vector<int> counts;
    if (x->nbnd_graphics != nullptr && x->nbnds > 0)
        counts.assign(x->nbnd_graphics, x->nbnd_graphics + x->nbnds);
    return counts;
}

// The boundary entries as found in the block: their gco ids, tags and realms, boundary by
// boundary, with the dropped ones taken out of their boundary's count.
struct Entity_Items {
    std::vector<int> he_ids, gco_ids;
    std::vector<tag_t> tags;
    std::vector<char> realms;
    std::vector<int> counts;
    int model = 0, drawing = 0;
};

// The slot whose he_id is the entry, searched from the last slot down; -1 when none.
int slot_of_entry(const Xhatch_Run& r, int he_id)
{
    for (int k = r.num_ents - 1; k >= 0; --k)
        if (r.slots[k].he_id == he_id && r.slots[k].header != nullptr) return k;
    return -1;
}

void take_entry(const Xhatch_Run& r, int he_id, Entity_Items& e, int boundary)
{
    const int k = slot_of_entry(r, he_id);
    if (k >= 0 && xhatch_debug())
        print_debug_message("<DIM_INFO> - tag %d - gco id %d, line_tag %d, realm '%c', realm_id "
                            "%d\n",
                            he_id, k, r.slots[k].tg_id, r.slots[k].header->realm,
                            r.slots[k].header->realm_id);
    if (k < 0 && xhatch_debug())
        print_debug_message("<DIM_INFO> - Warning - Boundary entity %d not found !\n", he_id);
    if (k < 0 || r.slots[k].tg_id == GCO_ID_NONE) {
        --e.counts[boundary];
        return;
    }
    const char realm = r.slots[k].header->realm;
    e.he_ids.push_back(he_id);
    e.gco_ids.push_back(k);
    e.tags.push_back(static_cast<tag_t>(r.slots[k].tg_id));
    e.realms.push_back(realm);
    if (realm == GCO_REALM_MODEL) ++e.model;
    if (realm == GCO_REALM_DRAWING) ++e.drawing;
}

// The entries boundary by boundary; false when the counts do not cover the list exactly.
bool find_entries(const Xhatch_Run& r, Entity_Items& e)
{
    e.counts = record_counts(r.x);
    long total = 0;
    for (int n : e.counts) total += n < 0 ? 0 : n;
    if (total != r.x->nents || r.x->ent_list == nullptr) {
        print_error_message("Error - Cross hatch %d has %ld boundary entities in its counts, %d "
                            "in its list\n",
                            r.id, total, r.x->nents);
        return false;
    }
    int entry = 0;
    for (size_t b = 0; b < e.counts.size(); ++b) {
        const int n = e.counts[b] < 0 ? 0 : e.counts[b];
        e.counts[b] = n;
        for (int k = 0; k < n; ++k) take_entry(r, r.x->ent_list[entry++], e, static_cast<int>(b));
    }
    return true;
}

// The record keeps what was found: its list, its counts without emptied boundaries.
void update_record(GCO_Xhatch* x, const Entity_Items& e)
{
    int kept = 0;
    for (int n : e.counts)
        if (n > 0) x->nbnd_graphics[kept++] = n;
    for (size_t k = 0; k < e.he_ids.size(); ++k) x->ent_list[k] = e.he_ids[k];
    x->nbnds = kept;
    x->nents = static_cast<int>(e.he_ids.size());
}

// With one boundary, only the items of the realm used count.
void keep_realm(Entity_Items& e, char realm, int items, const char* message)
{
    if (e.counts.size() != 1 || items >= static_cast<int>(e.tags.size())) return;
    print_debug_message("%s", message);
    size_t kept = 0;
    for (size_t k = 0; k < e.tags.size(); ++k) {
        if (e.realms[k] != realm) continue;
        e.gco_ids[kept] = e.gco_ids[k];
        e.tags[kept] = e.tags[k];
        ++kept;
    }
    e.gco_ids.resize(kept);
    e.tags.resize(kept);
    e.counts[0] = items;
    print_debug_message("<DIM_INFO> - New total = %d\n", items);
}

// Each model boundary checked and closed; a closing line follows its boundary's last curve, and
// of the two lines of a pair of curves apart the one of the nearest ends goes between them, so
// that the boundary is one chain.
void close_model_boundaries(Xhatch_Run& r, Entity_Items& e)
{
    size_t start = 0;
    for (int& n : e.counts) {
        print_debug_message("<DIM_INFO> - checking %d boundaries from pos %d\n", n,
                            static_cast<int>(start));
        tag_t closing = NULL_TAG, other = NULL_TAG;
        close_xhatch_boundary_ug(r.slots, e.tags.data() + start, e.gco_ids.data() + start, n,
                                 &closing, &other);
        const auto insert = [&](size_t at, tag_t line) {
            e.tags.insert(e.tags.begin() + static_cast<long>(at), line);
            e.gco_ids.insert(e.gco_ids.begin() + static_cast<long>(at), GCO_ID_NONE);
            ++n;
        };
        const size_t end = start + static_cast<size_t>(n);
        if (other != NULL_TAG) {
            insert(end, other);
            insert(start + 1, closing);
        } else if (closing != NULL_TAG) {
            insert(end, closing);
        }
        start += static_cast<size_t>(n);
    }
}

// The mixtures NX cannot hatch; true when the items can be used.
bool usable_realms(const Xhatch_Run& r, const Entity_Items& e)
{
    if (e.model > 0 && e.drawing > 0) {
        print_debug_message("<DIM_INFO> - Warning, Mixture of draw/model boundary tags - not "
                            "possible in UG\n");
        return false;
    }
    if (e.drawing > 0 && r.drawing < 0) {
        print_debug_message("<DIM_INFO> - Warning, model realm xhatch, but draw realm boundary "
                            "tags - not possible in UG\n");
        return false;
    }
    if (e.tags.empty()) {
        print_debug_message("<DIM_INFO> - Error - No boundary tags to process\n");
        return false;
    }
    return true;
}

} // namespace

int xhatch_graphics_boundary(Xhatch_Run& r)
{
    r.counts = record_counts(r.x);
    r.curves.clear();
    if (r.x->graphics == nullptr) return -1;
    for (int k = 0; k < r.x->ngraphics; ++k) r.curves.push_back(graphic_line(r, r.x->graphics[k]));
    return 0;
}

int xhatch_entity_boundary(Xhatch_Run& r)
{
    Entity_Items e;
    if (!find_entries(r, e)) return -1;
    const int before = r.x->nbnds;
    if (static_cast<int>(e.he_ids.size()) != r.x->nents) update_record(r.x, e);
    std::erase(e.counts, 0);
    if (r.x->nbnds != before) {
        if (xhatch_debug())
            print_debug_message("<DIM_INFO> - Warning, Number of xhatch boundaries changed (from "
                                "%d to %d) on processing\n",
                                before, r.x->nbnds);
        if (nx_write_environment.no_xhat_on_nbnd_change) return -1;
    }
    if (!usable_realms(r, e)) return -1;
    if (e.model > 0) {
        keep_realm(e, GCO_REALM_MODEL, e.model,
                   "<DIM_INFO> - Warning - No of model boundary lines mismatch - adjusted\n");
        close_model_boundaries(r, e);
    } else {
        keep_realm(e, GCO_REALM_DRAWING, e.drawing,
                   "<DIM_INFO> - Warning - No of draw boundary lines mismatch - adjusted\n");
    }
    r.counts = e.counts;
    r.curves = e.tags;
    return 0;
}

int find_xhatch_view_ug(GCO_Data* slots, int num_ents, int id, int* drawing, tag_t* view,
                        std::string* view_name)
{
    if (drawing == nullptr || view == nullptr || view_name == nullptr) return -1;
    *drawing = -1;
    *view = NULL_TAG;
    view_name->clear();
    if (slots == nullptr || id < 0 || id >= num_ents || slots[id].header == nullptr) {
        print_error_message("Error - Cannot find view for Entity %d\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    const int number = slots[id].header->realm_id;
    const GCO_View* v = nullptr;
    for (int k = 0; k < num_ents && v == nullptr; ++k) {
        v = slot_record<GCO_View>(slots, num_ents, k, GCO_VIEW);
        if (v != nullptr && v->number != number) v = nullptr;
        if (v != nullptr) *view = static_cast<tag_t>(slots[k].tg_id);
    }
    if (v == nullptr) {
        print_error_message("Error - Cannot find view for Entity %d\n", id);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    *view_name = v->name != nullptr ? v->name : "";
    for (int k = 0; k < num_ents; ++k) {
        const auto* d = slot_record<GCO_Drawing>(slots, num_ents, k, GCO_DRAWING);
        if (d == nullptr || slots[k].he_id != v->drawing_id) continue;
        const int status = uc6494(d->name != nullptr ? d->name : "");
        if (status != 0) {
            print_error_message("Error %d in retrieving drawing %s\n", status,
                                d->name != nullptr ? d->name : "");
            run_status.write_status = RUN_STATUS_FAILED;
            return -1;
        }
        *drawing = k;
        return 0;
    }
    print_error_message("Error - Cannot find drawing for Entity %d\n", id);
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}
