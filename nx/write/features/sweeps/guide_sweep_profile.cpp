// The sweep along a guide before NX makes anything: the primitive and its trim bodies, the
// contour and the guide mended in the block, and the profile moved onto the guide end that the
// reference axis system marks.
#include <cmath>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "maths/vecmath.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/features/sweeps/guide_sweep_steps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "parasolid/bodies/swept_solids.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/feature_ops/contour_fixing.h"
#include "store_ops/transforms/entity_transforms.h"

namespace {

// Normalised parameters of a curve's two ends.
constexpr double CURVE_ENDS[2] = {0.0, 1.0};
constexpr int NORMALISED_PARAMETERS = 1;
// A point and its derivative per evaluated parameter.
constexpr int POINT_AND_DERIVATIVE = 6;

const char* const CONTOUR_FAULT = "ERROR : in contour curves for sweep primitive\n";

bool slot_is(const GCO_Data* slots, int count, int id, int type)
{
    return feature_slot_type(slots, count, id) == type;
}

// Null unless the slot is a primitive solid of the sweep type whose sweep record has a contour.
// start_guide_sweep stops on null, so the later steps read s.record and s.record->contour without
// checking them again.
const GCO_Pswgd* sweep_record(const GCO_Data* slots, int count, int id)
{
    if (!slot_is(slots, count, id, GCO_PSOL)) return nullptr;
    const auto* psol = static_cast<const GCO_Psol*>(slots[id].entity);
    if (psol->prim_type != PSOL_SWEEP || psol->prim.pswgd == nullptr) return nullptr;
    return psol->prim.pswgd->contour != nullptr ? psol->prim.pswgd : nullptr;
}

// Appends the bodies of the list in order. A null list adds nothing, and an item NX cannot return
// is reported and skipped, so the vector may be shorter than the list.
void read_trim_bodies(uf_list_p_t list, std::vector<tag_t>* bodies)
{
    int n = 0;
    if (list == nullptr || report_uf_failure("Failure to ask body count for trim sweep",
                                             UF_MODL_ask_list_count(list, &n)) != 0)
        return;
    for (int i = 0; i < n; ++i) {
        tag_t body = NULL_TAG;
        if (report_uf_failure("Failure to ask sweep body list item",
                              UF_MODL_ask_list_item(list, i, &body)) == 0)
            bodies->push_back(body);
    }
}

// Every contour solid's curves in order; false for a solid with no curves (nothing to sweep)
// or a curve id outside the block.
bool gather_contour(Guide_Sweep& s)
{
    const GCO_Cont_Def* contour = s.record->contour;
    s.curve_ids.clear();
    s.solids.clear();
    for (int i = 0; contour->sols != nullptr && i < contour->num_sols; ++i) {
        const GCO_Cont_Sol* sol = contour->sols[i];
        Guide_Sweep_Solid solid;
        // A solid is a range of the flat curve_ids array. Solids of 4 and 3 curves get start 0,
        // curves 4 and start 4, curves 3; section_tags is later sized and indexed the same way.
        solid.start = static_cast<int>(s.curve_ids.size());
        for (int d = 0; sol != nullptr && sol->doms != nullptr && d < sol->num_doms; ++d) {
            const GCO_Cont_Dom* dom = sol->doms[d];
            // A domain without a curve array is not counted, so a solid with one usable domain
            // beside it still has domains == 1, which attempt_free_form requires.
            if (dom == nullptr || dom->curve_ids == nullptr) continue;
            for (int c = 0; c < dom->num_curves; ++c) {
                // Later steps index slots with these ids unchecked, so one bad id rejects the
                // whole contour.
                if (dom->curve_ids[c] < 0 || dom->curve_ids[c] >= *s.entity_count) return false;
                s.curve_ids.push_back(dom->curve_ids[c]);
            }
            ++solid.domains;
        }
        solid.curves = static_cast<int>(s.curve_ids.size()) - solid.start;
        if (solid.curves < 1) return false;
        s.solids.push_back(solid);
    }
    return !s.solids.empty();
}

int contour_fault()
{
    print_error_message("%s", CONTOUR_FAULT);
    return -1;
}

// The guide end nearest the point: its point, derivative and distance; false when no guide
// could be evaluated.
bool nearest_guide_end(const Guide_Sweep& s, const Vec3& to, double end[POINT_AND_DERIVATIVE])
{
    // Only ends closer than this limit can be chosen. When none is, the result is false and the
    // caller's end array is left untouched.
    double best = GUIDE_SWEEP_FAR;
    bool found = false;
    for (int g = 0; g < s.record->num_guides; ++g) {
        // Two blocks of six doubles, one per curve end: the point in the first three, the
        // derivative in the last three. The block for the end at parameter 1.0 begins at out[6].
        double out[2 * POINT_AND_DERIVATIVE];
        const int id = s.record->guide_ids[g];
        if (id < 0 || id >= *s.entity_count ||
            eval_curve_pts_derivs(s.slots, id, 2, CURVE_ENDS, NORMALISED_PARAMETERS, out) != 0)
            continue;
        for (int k = 0; k < 2; ++k) {
            const double* p = out + k * POINT_AND_DERIVATIVE;
            const double d = vec_length(Vec3{p[0] - to.x, p[1] - to.y, p[2] - to.z});
            // Ends at equal distance keep the one found first, so the order of the guides and then
            // the start before the end decide a tie.
            if (d >= best) continue;
            best = d;
            found = true;
            for (int i = 0; i < POINT_AND_DERIVATIVE; ++i) end[i] = p[i];
        }
    }
    return found;
}

void trace_placement(const double end[POINT_AND_DERIVATIVE], const GCO_Espace& e, const Vec3& t,
                     double dot)
{
    const double* z = e.mapping.m[2];
    print_debug_message("<FEAT> : Guide Curve[0] Point : %f : %f : %f\n", end[0], end[1], end[2]);
    print_debug_message("<FEAT> : Guide Curve[0] Grad. : %f : %f : %f\n", end[3], end[4], end[5]);
    print_debug_message("<FEAT> : Reference Axis Point : %f : %f : %f\n", e.offset.x, e.offset.y,
                        e.offset.z);
    print_debug_message("<FEAT> : Reference Axis Z-vec : %f : %f : %f\n", z[0], z[1], z[2]);
    print_debug_message("<FEAT> : Translation vector   : %f : %f : %f\n", t.x, t.y, t.z);
    print_debug_message("<FEAT> : Dot Product          : %f \n", dot);
}

// The axis system as a coordinate system, a visual aid only: its rows are the axes.
void show_axis_system(const GCO_Espace& e)
{
    Mat3 axes{};
    // Row r of the mapping becomes column r of the matrix given to NX, for instance m[2][0], the x
    // component of the z axis, goes to axes.m[0][2].
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) axes.m[c][r] = e.mapping.m[r][c];
    const double origin[3] = {e.offset.x, e.offset.y, e.offset.z};
    tag_t csys = NULL_TAG;
    create_csys_ug(origin, axes, &csys);
}

// Shifts the contour curves in the model's own slots, so whatever reads them afterwards sees the
// moved profile. The fourth row of the matrix holds the translation. A curve that cannot be
// transformed is reported and the rest are still moved.
void move_contour(const Guide_Sweep& s, const Vec3& t)
{
    Transform4x3 m{};
    m.m[0][0] = m.m[1][1] = m.m[2][2] = 1.0;
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    for (int id : s.curve_ids) {
        const int status = transform_entity(&s.slots[id], m);
        if (status != 0)
            print_error_message("ERROR : applying transform to contour curves %d\n", status);
    }
}

} // namespace

// Only marks the run as failed; it stops nothing. Each caller decides for itself whether to return
// or go on.
void fail_guide_sweep_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

int start_guide_sweep(GCO_Data* slots, int* entity_count, int id,
                      const Csg_Operation_Record* record, int operand, Guide_Sweep* s)
{
    // A null array or count is treated as a block of no slots, so the record lookup decides the
    // outcome and *entity_count is not read.
    const int count = slots != nullptr && entity_count != nullptr ? *entity_count : 0;
    s->record = sweep_record(slots, count, id);
    if (s->record == nullptr) {
        print_error_message("ERROR : sweep primitive %d has no sweep along a guide record\n", id);
        return -1;
    }
    // The operand must be 0 or 1 because 1 - operand indexes body_lists below.
    if (record == nullptr || (operand != 0 && operand != 1)) {
        print_error_message("ERROR : sweep primitive %d is not an operand of an operation\n", id);
        return -1;
    }
    s->slots = slots;
    s->entity_count = entity_count;
    s->id = id;
    s->diags = nx_write_settings.feat_diags != 0;
    // Id 0 names nothing in these two fields, as the block's copy rules read them.
    s->has_plane = s->record->ref_plane_id > 0;
    // With neither flag set, attempt_free_form declines and each solid is made along the guide
    // instead.
    s->has_axis = s->record->axis_id > 0;
    // The trim bodies are those of the other operand: for operand 0 they come from body_lists[1].
    read_trim_bodies(record->body_lists[1 - operand], &s->trim_bodies);
    return 0;
}

// The order matters: the contour is fixed before its curve ids are gathered, and the start point
// is read only after the coincident ends have been separated, so it matches the mended curve.
int mend_sweep_curves(Guide_Sweep& s)
{
    // The sweep's fixes mend curves in place and add no slot, so the block keeps its array.
    GCO_Block view{s.slots, *s.entity_count, *s.entity_count, 0, 0};
    fix_primitive_contour(&view, s.id, s.diags ? 1 : 0);
    if (!gather_contour(s)) return contour_fault();
    if (separate_coincident_end_points(static_cast<int>(s.curve_ids.size()), s.curve_ids.data(),
                                       &view) != 0)
        return contour_fault();
    fix_sweep_guide(&view, s.id, s.diags ? 1 : 0);
    // Checked after the guide fix, so that make_guide_string has at least one guide id to read.
    if (s.record->num_guides < 1 || s.record->guide_ids == nullptr) {
        print_error_message("ERROR : no guide curves for sweep primitive\n");
        return -1;
    }
    double ends[6];
    // gather_contour has succeeded, so there is at least one curve id here. The first three values
    // are kept as the start point of the datum axis.
    if (curve_end_points(s.slots, s.curve_ids[0], ends) != 0) return contour_fault();
    for (int i = 0; i < 3; ++i) s.start_point[i] = ends[i];
    return 0;
}

// Moves the profile by the vector from the axis system's origin to the nearest guide end. An
// origin at (4, 0, 0) and an end at (10, 0, 0) give t = (6, 0, 0). It returns no status: without a
// usable axis system or guide end the profile stays where it is and the sweep goes on.
void place_profile_by_axis(Guide_Sweep& s)
{
    if (!s.has_axis) return;
    const int axis = s.record->axis_id;
    if (!slot_is(s.slots, *s.entity_count, axis, GCO_ESPACE)) {
        print_error_message("ERROR : Unrecognised axis system type for Sweep Feature\n");
        return;
    }
    const auto& e = *static_cast<const GCO_Espace*>(s.slots[axis].entity);
    if (s.diags) show_axis_system(e);
    double end[POINT_AND_DERIVATIVE] = {};
    if (!nearest_guide_end(s, e.offset, end)) return;
    const Vec3 t{end[0] - e.offset.x, end[1] - e.offset.y, end[2] - e.offset.z};
    Vec3 tangent{end[3], end[4], end[5]};
    vec_normalise(&tangent);
    const double* z = e.mapping.m[2];
    // The dot product is only traced; the move depends on t alone.
    const double dot = tangent.x * z[0] + tangent.y * z[1] + tangent.z * z[2];
    if (s.diags) trace_placement(end, e, t, dot);
    // Converts the placement threshold to model units: a factor of 1000 makes it a thousandth of
    // the constant. A factor of zero or less counts as 1, which avoids a division by zero.
    const double uf = units_factor > 0.0 ? units_factor : 1.0;
    if (vec_length(t) > GUIDE_SWEEP_PLACEMENT_MM / uf) move_contour(s, t);
}
