// The lengths, profile and texts of a linear sweep: the sweep oriented to its contour, the
// contour's curves gathered and mended (its pcurves kept for the B-rep route), the sketches of
// the primitive constrained, and the parameter texts of the extrusions.
#include <cstdlib>

#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/sketches.h"
#include "nx/write/features/sweeps/linear_sweep_steps.h"
#include "parasolid/bodies/swept_solids.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "store_ops/feature_ops/contour_fixing.h"

namespace {

constexpr const char* CONTOUR_ERROR = "ERROR : in contour curves for prism primitive\n";
// A negated taper's expression: the source's times this.
constexpr double TAPER_REVERSED = -1.0;

bool is_curve_slot(const Linear_Sweep& s, int id)
{
    if (id < 0 || id >= *s.entity_count || s.slots[id].header == nullptr ||
        s.slots[id].entity == nullptr)
        return false;
    const int type = s.slots[id].header->entity_type;
    return type == GCO_CONIC || type == GCO_STRING || type == GCO_PCURVE;
}

// The pcurves copied before the mending frees those it turns into lines or arcs.
int keep_pcurves(Linear_Sweep& s)
{
    for (int id : s.curve_ids) {
        if (s.slots[id].header->entity_type != GCO_PCURVE) continue;
        GCO_Pcurve* record = static_cast<GCO_Pcurve*>(s.slots[id].entity);
        Kept_Pcurve kept{id, copy_pcurve(&record)};
        if (kept.copy == nullptr) {
            print_error_message("ERROR : out of memory for prism contour curves\n");
            return -1;
        }
        s.pcurves.push_back(kept);
    }
    return 0;
}

// The NX tags of the curves when every one has one (a sketch written from the model).
void take_curve_tags(Linear_Sweep& s)
{
    s.curve_tags.clear();
    for (int id : s.curve_ids) {
        const int tag = s.slots[id].tg_id;
        if (tag <= 0) {
            s.curve_tags.clear();
            s.make_curves = true;
            return;
        }
        s.curve_tags.push_back(static_cast<tag_t>(tag));
    }
    s.tag_runs = s.runs;
}

// One text through make_expression_string_ug; false when none could be made.
bool set_text(Extrusion_Texts& t, int index, const char* text, double value)
{
    t.values[index] = value;
    t.texts[index] = make_expression_string_ug(text, value);
    return t.texts[index] != nullptr;
}

// The negated taper as an expression of its own: its scratch copy deleted, so that the
// extrusion makes it under the name NX chose.
bool set_negated_taper(Linear_Sweep& s)
{
    char* multiplied = create_multiplied_expression_ug(s.sweep->taper_angle_exp,
                                                       s.sweep->taper_angle, TAPER_REVERSED);
    delete_expression_ug(multiplied);
    const bool made = set_text(s.first, EXTRUSION_TAPER, multiplied, s.taper);
    UF_free(multiplied);
    return made;
}

// An end's text: the analysed limit with a trimming object there, else its length, which keeps
// the source's expression only while it is the source's value.
bool set_limit_text(Linear_Sweep& s, int end, double source, const char* exp)
{
    const int index = end == SWEEP_START ? EXTRUSION_START : EXTRUSION_END;
    if (s.trim_objects[end] != NULL_TAG) return set_text(s.first, index, nullptr, s.limits[end]);
    return set_text(s.first, index, s.lengths[end] == source ? exp : nullptr, s.lengths[end]);
}

} // namespace

void orient_sweep_lengths(Linear_Sweep& s)
{
    const GCO_Plswp& r = *s.sweep;
    Vec3 direction = r.direction;
    s.planes[SWEEP_START] = r.start_plane;
    s.planes[SWEEP_FINISH] = r.end_plane;
    s.lengths[SWEEP_START] = r.start_dist;
    s.lengths[SWEEP_FINISH] = r.end_dist;
    s.taper = r.taper_angle;
    if (!s.face_trim && s.trim_objects[SWEEP_START] == NULL_TAG &&
        s.trim_objects[SWEEP_FINISH] == NULL_TAG) {
        // A degenerate contour plane leaves the lengths as they are: the sketch and curves on
        // that plane report it.
        orient_sweep_limits(r.contour->plane, &s.planes[0], &s.planes[1], &direction, &s.lengths[0],
                            &s.lengths[1]);
        if (s.lengths[0] != r.start_dist) {
            s.taper = -r.taper_angle;
            s.taper_negated = true;
        }
    }
    s.direction[0] = direction.x;
    s.direction[1] = direction.y;
    s.direction[2] = direction.z;
}

int gather_profile_curves(Linear_Sweep& s)
{
    const GCO_Cont_Def* contour = s.sweep->contour;
    bool valid = contour->num_sols > 0 && contour->sols != nullptr;
    for (int i = 0; valid && i < contour->num_sols; ++i) {
        const GCO_Cont_Sol* sol = contour->sols[i];
        valid = sol != nullptr && sol->num_doms > 0 && sol->doms != nullptr;
        Profile_Run run{static_cast<int>(s.curve_ids.size()), 0};
        for (int j = 0; valid && j < sol->num_doms; ++j) {
            const GCO_Cont_Dom* dom = sol->doms[j];
            valid = dom != nullptr && dom->num_curves >= 0 &&
                    (dom->num_curves == 0 || dom->curve_ids != nullptr);
            for (int k = 0; valid && k < dom->num_curves; ++k) {
                valid = is_curve_slot(s, dom->curve_ids[k]);
                s.curve_ids.push_back(dom->curve_ids[k]);
            }
        }
        run.count = static_cast<int>(s.curve_ids.size()) - run.first;
        valid = valid && run.count > 0;
        s.runs.push_back(run);
    }
    if (!valid) {
        print_error_message("%s", CONTOUR_ERROR);
        return -1;
    }
    s.all_pcurve = true;
    for (int id : s.curve_ids)
        if (s.slots[id].header->entity_type != GCO_PCURVE) s.all_pcurve = false;
    return 0;
}

int prepare_profile_curves(Linear_Sweep& s)
{
    GCO_Block view{s.slots, *s.entity_count, *s.entity_count, 0, 0};
    const int count = static_cast<int>(s.curve_ids.size());
    if (separate_coincident_end_points(count, s.curve_ids.data(), &view) != 0) {
        print_error_message("%s", CONTOUR_ERROR);
        return -1;
    }
    if (keep_pcurves(s) != 0) return -1;
    fix_primitive_contour(&view, s.id, sweep_diags() ? 1 : 0);
    constrain_primitive_sketches_ug(s.slots, *s.entity_count, s.id,
                                    static_cast<int>(s.trim_bodies.size()), s.trim_bodies.data());
    take_curve_tags(s);
    return 0;
}

int make_first_texts(Linear_Sweep& s)
{
    const GCO_Plswp& r = *s.sweep;
    const bool taper = s.taper != 0 && s.taper != r.taper_angle
                           ? set_negated_taper(s)
                           : set_text(s.first, EXTRUSION_TAPER, r.taper_angle_exp, r.taper_angle);
    const bool made = taper && set_limit_text(s, SWEEP_START, r.start_dist, r.start_dist_exp) &&
                      set_limit_text(s, SWEEP_FINISH, r.end_dist, r.end_dist_exp) &&
                      set_text(s.first, EXTRUSION_OFFSET1, r.offset1_exp, r.offset1) &&
                      set_text(s.first, EXTRUSION_OFFSET2, r.offset2_exp, r.offset2);
    return made ? 0 : -1;
}

int make_later_texts(Linear_Sweep& s)
{
    free_extrusion_texts(s.later);
    for (int i = 0; i < EXTRUSION_TEXT_COUNT; ++i)
        if (!set_text(s.later, i, s.first.texts[i], s.first.values[i])) return -1;
    return 0;
}

void free_extrusion_texts(Extrusion_Texts& t)
{
    for (char*& text : t.texts) {
        std::free(text);
        text = nullptr;
    }
}
