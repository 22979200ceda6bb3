// The rotational sweep writer: the profile of a vase primitive gathered from its contour, its
// coincident pcurve ends separated, a closed profile mended, and its NX curves taken from the
// ZID sketch that profiles it or written here; then revolved (revolved_feature_revolve.cpp).
#include <cstdlib>
#include <cstring>

#include "gco/features/feature_slots.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/profile_sketch.h"
#include "nx/write/features/sketches.h"
#include "nx/write/features/sweeps.h"
#include "nx/write/features/sweeps/revolved_feature_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bodies/swept_solids.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/feature_ops/contour_fixing.h"

namespace {

// The mend joins an open profile to the axis with at most this many lines a domain.
constexpr int MEND_LINES_PER_DOMAIN = 3;
constexpr int BLANKED = 1;

const char* const CONTOUR_FAULT = "ERROR : in contour curves for vase primitive\n";

bool valid_curve(const Revolve_Work& w, int id)
{
    return id > 0 && feature_slot_type(w.slots, w.count, id) >= 0;
}

// The vase record of slot id; null (reported) for anything else.
const GCO_Prswp* vase_record(GCO_Data* slots, int count, int id)
{
    const auto* psol =
        id > 0 ? feature_record<const GCO_Psol>(slots, count, id, GCO_PSOL) : nullptr;
    if (psol == nullptr || psol->prim_type != PSOL_VASE || psol->prim.prswp == nullptr) {
        print_error_message("ERROR : gco id %d is no rotational sweep\n", id);
        return nullptr;
    }
    return psol->prim.prswp;
}

// The trim bodies: the other operand's bodies; a list NX cannot read gives none.
void gather_trim_bodies(Revolve_Work& w)
{
    if (w.record == nullptr || (w.operand != 0 && w.operand != 1)) return;
    uf_list_p_t list = w.record->body_lists[1 - w.operand];
    if (list == nullptr) return;
    int n = 0;
    if (report_uf_failure("Failure to ask body count for trim prism",
                          UF_MODL_ask_list_count(list, &n)) != 0)
        return;
    for (int i = 0; i < n; ++i) {
        tag_t body = NULL_TAG;
        if (report_uf_failure("Failure to ask prism body list item",
                              UF_MODL_ask_list_item(list, i, &body)) == 0)
            w.trim_bodies.push_back(body);
    }
}

// The profile: every contour solid's curves in order. False for no curve at all or an id that names
// no slot of the block.
bool gather_curves(Revolve_Work& w)
{
    w.curves.clear();
    w.starts.clear();
    w.sizes.clear();
    const GCO_Cont_Def* contour = w.vase->contour;
    const int sols = contour != nullptr && contour->sols != nullptr ? contour->num_sols : 0;
    for (int k = 0; k < sols; ++k) {
        w.starts.push_back(static_cast<int>(w.curves.size()));
        const GCO_Cont_Sol* sol = contour->sols[k];
        const int doms = sol != nullptr && sol->doms != nullptr ? sol->num_doms : 0;
        for (int d = 0; d < doms; ++d) {
            const GCO_Cont_Dom* dom = sol->doms[d];
            const int n = dom != nullptr && dom->curve_ids != nullptr ? dom->num_curves : 0;
            for (int i = 0; i < n; ++i) {
                if (!valid_curve(w, dom->curve_ids[i])) return false;
                w.curves.push_back(dom->curve_ids[i]);
            }
        }
        w.sizes.push_back(static_cast<int>(w.curves.size()) - w.starts.back());
    }
    return !w.curves.empty();
}

// Copies of the pcurves as they are now, their ends separated: the mend replaces (and frees)
// the ones it simplifies.
bool remember_pcurves(Revolve_Work& w)
{
    for (int id : w.curves) {
        if (w.slots[id].header->entity_type != GCO_PCURVE) continue;
        GCO_Pcurve* const original = static_cast<GCO_Pcurve*>(w.slots[id].entity);
        GCO_Pcurve* copy = copy_pcurve(&original);
        if (copy == nullptr) return false;
        w.pcurves.emplace_back(id, copy);
    }
    return true;
}

// The curve counts of every domain, in contour order.
std::vector<GCO_Cont_Dom*> domains(const GCO_Cont_Def* contour)
{
    std::vector<GCO_Cont_Dom*> out;
    for (int k = 0; contour != nullptr && contour->sols != nullptr && k < contour->num_sols; ++k)
        for (int d = 0; contour->sols[k] != nullptr && contour->sols[k]->doms != nullptr &&
                        d < contour->sols[k]->num_doms;
             ++d)
            if (contour->sols[k]->doms[d] != nullptr) out.push_back(contour->sols[k]->doms[d]);
    return out;
}

// The mend runs on a copy of the slots with room for the lines it may add, so that the
// caller's array, which the caller cannot see moved, never is. Slots it only changed go back at
// once; added ones keep the copy in use for this call (finish_mend drops them).
bool mend_contour(Revolve_Work& w)
{
    for (const GCO_Cont_Dom* dom : domains(w.vase->contour))
        w.domain_counts.push_back(dom->num_curves);
    const size_t room =
        static_cast<size_t>(w.count) + MEND_LINES_PER_DOMAIN * w.domain_counts.size() + 1;
    auto* copy = static_cast<GCO_Data*>(std::calloc(room, sizeof(GCO_Data)));
    if (copy == nullptr) return false;
    std::memcpy(copy, w.slots, sizeof(GCO_Data) * static_cast<size_t>(w.count));
    GCO_Block view{copy, w.count, static_cast<int32_t>(room), 0};
    fix_primitive_contour(&view, w.id, nx_write_settings.feat_diags);
    std::memcpy(w.caller_slots, view.gco_data, sizeof(GCO_Data) * static_cast<size_t>(w.count));
    if (view.num_ents == w.count) {
        std::free(view.gco_data);
        return true;
    }
    w.slots = view.gco_data;
    w.count = view.num_ents;
    return true;
}

// The caller's slots as this call left them, and the lines the mend added dropped from the
// contour and freed: the caller's block holds no slot for them.
void finish_mend(Revolve_Work& w)
{
    if (w.slots == w.caller_slots) return;
    std::memcpy(w.caller_slots, w.slots, sizeof(GCO_Data) * static_cast<size_t>(w.caller_count));
    const std::vector<GCO_Cont_Dom*> doms = domains(w.vase->contour);
    for (size_t d = 0; d < doms.size() && d < w.domain_counts.size(); ++d) {
        for (int i = w.domain_counts[d]; i < doms[d]->num_curves; ++i)
            std::free(doms[d]->curve_value_exps[i]);
        if (doms[d]->num_curves > w.domain_counts[d]) doms[d]->num_curves = w.domain_counts[d];
    }
    for (int id = w.caller_count; id < w.count; ++id) {
        clear_gco_entity(w.slots, id);
        free_entity_header(&w.slots[id].header);
    }
    std::free(w.slots);
    w.slots = w.caller_slots;
    w.count = w.caller_count;
}

// The profile's NX curves: those of the written ZID sketch, else the contour curves written on the
// contour plane (one contour solid at a time, so that each solid keeps its own curves) and put
// into a profile sketch. -1 when the curves could not be written.
int profile_curves(Revolve_Work& w)
{
    const int n = static_cast<int>(w.curves.size());
    w.profile.assign(static_cast<size_t>(n), NULL_TAG);
    bool complete = constrain_primitive_sketches_ug(w.slots, w.count, w.id,
                                                    static_cast<int>(w.trim_bodies.size()),
                                                    w.trim_bodies.data()) == 0;
    for (int i = 0; complete && i < n; ++i) {
        const int tag = w.slots[w.curves[i]].tg_id;
        w.profile[i] = tag >= 1 ? static_cast<tag_t>(tag) : NULL_TAG;
        complete = tag >= 1;
    }
    if (complete) return 0;
    const Plane_Frame& p = w.vase->contour->plane;
    const double plane[9] = {p.origin.x, p.origin.y, p.origin.z, p.x_axis.x, p.x_axis.y,
                             p.x_axis.z, p.y_axis.x, p.y_axis.y, p.y_axis.z};
    std::vector<tag_t> written;
    for (size_t k = 0; k < w.starts.size(); ++k) {
        std::vector<tag_t> tags(static_cast<size_t>(w.sizes[k]), NULL_TAG);
        int created = 0;
        if (w.sizes[k] > 0 && create_contour_curves_ug(w.sizes[k], &w.curves[w.starts[k]], w.slots,
                                                       plane, &created, tags.data()) != 0) {
            print_error_message("ERROR : creating contour for Revolved Solid\n");
            run_status.write_status = RUN_STATUS_FAILED;
            written.insert(written.end(), tags.begin(), tags.begin() + created);
            w.profile = written; // blanked on the way out
            return -1;
        }
        w.starts[k] = static_cast<int>(written.size());
        w.sizes[k] = created;
        written.insert(written.end(), tags.begin(), tags.begin() + created);
    }
    w.profile = written;
    tag_t sketch = NULL_TAG;
    if (create_profile_sketch_ug(w.profile.data(), static_cast<int>(w.profile.size()), plane,
                                 &sketch) != 0)
        print_error_message("Error creating sketch from curves - using curves\n");
    return 0;
}

// The profile ready for the revolutions. 0 or -1.
int prepare_profile(Revolve_Work& w)
{
    if (!gather_curves(w)) {
        print_error_message("%s", CONTOUR_FAULT);
        return -1;
    }
    GCO_Block view{w.slots, w.count, w.count, 0};
    if (separate_coincident_end_points(static_cast<int>(w.curves.size()), w.curves.data(), &view) !=
        0) {
        print_error_message("%s", CONTOUR_FAULT);
        return -1;
    }
    if (!remember_pcurves(w)) {
        print_error_message("ERROR : out of memory for vase primitive curves\n");
        return -1;
    }
    if (w.vase->offset1 == 0.0 && w.vase->offset2 == 0.0) {
        if (!mend_contour(w)) {
            print_error_message("ERROR : out of memory for vase primitive curves\n");
            return -1;
        }
        if (!gather_curves(w)) {
            print_error_message("%s", CONTOUR_FAULT);
            return -1;
        }
    }
    return profile_curves(w);
}

void release(Revolve_Work& w)
{
    for (tag_t curve : w.profile)
        if (curve != NULL_TAG) UF_OBJ_set_blank_status(curve, BLANKED);
    finish_mend(w);
    for (auto& [id, pcurve] : w.pcurves) free_pcurve(&pcurve);
    w.pcurves.clear();
}

} // namespace

int create_revolved_feature_ug(GCO_Data* slots, int* entity_count, int id,
                               Csg_Operation_Record* record, int operand, int* count, tag_t** tags)
{
    if (count == nullptr || tags == nullptr) return -1;
    *count = 0;
    *tags = nullptr;
    if (entity_count == nullptr) return -1;
    Revolve_Work w;
    w.vase = vase_record(slots, *entity_count, id);
    if (w.vase == nullptr) return -1;
    w.slots = w.caller_slots = slots;
    w.count = w.caller_count = *entity_count;
    w.id = id;
    w.record = record;
    w.operand = operand;
    gather_trim_bodies(w);
    int status = prepare_profile(w);
    if (status == 0) status = revolve_profile_ug(w, count, tags);
    release(w);
    return status;
}
