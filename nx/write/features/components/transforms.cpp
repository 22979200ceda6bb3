// The transform operation of a CSG solid: the ditto's detail placed again and again by a
// rotation or translation pattern (each instance a component whose solids are linked), or
// imported once and scaled or mirrored; the bodies then united wherever they meet.
#include <algorithm>
#include <cstdlib>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/features/component_bodies.h"
#include "nx/write/features/components/component_steps.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/utilities/ditto_transform.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_wave.h"
#include "runtime/messages.h"

namespace {

// The X axis followed by the Y axis, the same layout that next_instances fills from a placement.
constexpr double IDENTITY_AXES[6] = {1, 0, 0, 0, 1, 0};
constexpr double IMPORT_SCALE = 1.0;

// The state of one operation, handed from step to step. prepare fills the inputs, matrix,
// component and first census; build adds the frame, the instances and the bodies.
struct Transform_Run {
    Component_Call call;
    const GCO_Ptransf* prim = nullptr;
    int kind = 0;
    Mat3 m{};
    Vec3 t{};
    int sign = COMPONENT_UNMIRRORED;
    // Stays 1 for a mirror, whose values are not a rotation matrix.
    double det = 1;
    Component_Entry entry;
    // Counts the repeats after instance 0, so the pattern has repeats + 1 instances.
    int repeats = 0;
    tag_t plane = NULL_TAG;
    tag_t wcs = NULL_TAG;
    // Set only when the old WCS was really obtained; without it wr_transform_ug would reset the
    // WCS to a null tag.
    bool wcs_saved = false;
    Transform_Frame frame;
    // Entry k belongs to instance k, with instance 0 first. make_results relies on this order;
    // imported parts leave it empty.
    std::vector<tag_t> xforms; // per instance
    std::vector<tag_t> before, solids, bodies;
    int census_status = 0; // -1 when the census leaves nothing to use
};

int as_int(tag_t tag)
{
    return static_cast<int>(tag);
}

// These kinds bring the bodies straight into the work part, so they have no component, no context
// transform and no repeats.
bool imports(const Transform_Run& run)
{
    return run.kind == TRANSFORM_SCALE || run.kind == TRANSFORM_MIRROR;
}

bool take_transform(Transform_Run* run, int transform_id)
{
    const auto* psol =
        feature_record<GCO_Psol>(run->call.slots, run->call.entity_count, transform_id, GCO_PSOL);
    // prim stays null for a wrong record type or an empty transform pointer, so the single test
    // below covers both cases. The kind is stored unchecked; prepare tests its range.
    if (psol != nullptr && psol->prim_type == PSOL_TRANSFORM) run->prim = psol->prim.ptransf;
    if (run->prim != nullptr) {
        run->kind = run->prim->transf_type;
        return true;
    }
    print_error_message("ERROR : gco id %d is not a transform primitive\n", transform_id);
    return false;
}

// Steps 3 to 5: M, its sign and determinant, and T.
bool transform_matrix(Transform_Run* run)
{
    const double* v = run->prim->matrix;
    double out[12];
    // A mirror's values are a point and directions, not a rotation, so they skip the matrix check
    // and the sign handling.
    if (run->kind == TRANSFORM_MIRROR) {
        for (int i = 0; i < 12; ++i) out[i] = v[i];
    } else {
        if (check_ditto_transform(v, out) != 0) return false;
        run->det = transform_determinant(out);
        run->sign = run->det < 0 ? COMPONENT_MIRRORED : COMPONENT_UNMIRRORED;
        // Negating all nine entries flips the sign of a 3 by 3 determinant and leaves a proper
        // rotation, the mirroring being left to the component chosen by sign. The diagonal (1, 1,
        // -1) becomes (-1, -1, 1), a half turn about z. Subtracting from 0.0 keeps zeros positive.
        if (run->sign == COMPONENT_MIRRORED)
            for (int i = 0; i < 9; ++i) out[i] = 0.0 - out[i]; // no negative zeros
    }
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) run->m.m[r][c] = out[r * 3 + c];
    run->t = {v[9] * run->det, v[10] * run->det, v[11] * run->det};
    if (feature_diags()) {
        const GCO_Ditto& d = *run->call.ditto;
        print_debug_message("<FEAT> : Ditto %d is an instance of detail %d at scale %g\n",
                            run->call.ditto_id, d.detail_id, d.scale * run->sign);
        print_debug_message("<FEAT> : Translation vector = %f %f %f\n", run->t.x, run->t.y,
                            run->t.z);
        print_debug_message("<FEAT> : ditto_scale = %f, det = %f\n", d.scale, run->det);
    }
    return true;
}

// Step 8: the number of repetitions, and a mirror's datum plane.
void repetitions(Transform_Run* run)
{
    const int count = run->prim->number;
    // The sign of the count is dropped here, and build passes the signed number to transform_frame
    // for the direction. A count of -3 gives 3 repeats, hence 4 instances.
    run->repeats = imports(*run) ? 0 : (count < 0 ? -count : count);
    if (run->kind != TRANSFORM_MIRROR) return;
    Vec3 point{}, normal{};
    if (!mirror_plane(run->prim->matrix, &point, &normal))
        print_error_message("ERROR : Mirror plane directions do not span a plane\n");
    double p[3] = {point.x, point.y, point.z}, n[3] = {normal.x, normal.y, normal.z};
    keep_failure(&run->call, report_uf_failure("Failure to create mirror datum plane",
                                               UF_MODL_create_fixed_dplane(p, n, &run->plane)));
}

void trace_rows(const char* format, const Mat3& m)
{
    for (int r = 0; r < 3; ++r) print_debug_message(format, m.m[r][0], m.m[r][1], m.m[r][2]);
}

void trace_frame(const Transform_Run& run)
{
    if (!feature_diags()) return;
    trace_rows("<FEAT> : Trasfc Rotation  %f, %f, %f\n", run.frame.axes);
    trace_rows("<FEAT> : Transform Rotation  %f, %f, %f\n", run.m);
    const Vec3& o = run.frame.origin;
    print_debug_message("<FEAT> : Trasfc translation %f, %f, %f\n", o.x, o.y, o.z);
    print_debug_message("<FEAT> : Transform vector %f, %f, %f\n", run.t.x, run.t.y, run.t.z);
}

// Step 11: instance 0, in place: imported for a scale or mirror, else a component.
bool first_instance(Transform_Run* run)
{
    double origin[3] = {0, 0, 0};
    int s = 0;
    // The part is brought in unscaled and unmoved at the origin; scale_solids or mirror_solids
    // does the rest on the bodies.
    if (imports(*run)) {
        UF_import_part_modes_s modes;
        modes.bodies = NX_IMPORT_BODIES;
        double axes[6] = {1, 0, 0, 0, 1, 0};
        tag_t group = NULL_TAG;
        s = keep_failure(&run->call,
                         report_uf_failure("Failure to import part",
                                           UF_PART_import(run->entry.file.c_str(), &modes, axes,
                                                          origin, IMPORT_SCALE, &group)));
        if (s != 0)
            print_error_message("ERROR : Error adding part (%s), nodename (%s) to assembly %s\n",
                                run->entry.file.c_str(), run->entry.node.c_str(),
                                run->call.part_name);
        return s == 0;
    }
    tag_t instance = NULL_TAG;
    // Instance 0 sits untransformed at the origin, and its context transform becomes xforms[0].
    if (add_component(&run->call, run->entry, origin, IDENTITY_AXES, &instance) != 0) return false;
    const tag_t xform = component_context(&run->call, instance);
    if (xform == NULL_TAG) {
        print_error_message("ERROR : Error adding part (%s), nodename (%s) to assembly %s\n",
                            run->entry.file.c_str(), run->entry.node.c_str(), run->call.part_name);
        return false;
    }
    run->xforms.push_back(xform);
    return true;
}

void trace_instance(int k, const Instance_Place& p)
{
    if (!feature_diags()) return;
    for (int r = 0; r < 3; ++r)
        print_debug_message("<FEAT> : Instance %d Stage 2 Rotation %f, %f, %f\n", k,
                            p.stage_axes.m[r][0], p.stage_axes.m[r][1], p.stage_axes.m[r][2]);
    print_debug_message("<FEAT> : Instance %d Stage 2 Translation %f, %f, %f\n", k,
                        p.stage_origin.x, p.stage_origin.y, p.stage_origin.z);
    print_debug_message("<FEAT> : Adding instance %d Translate[] = %f %f %f\n", k, p.origin.x,
                        p.origin.y, p.origin.z);
    // Printed column by column, so each traced line is one axis of the placement.
    for (int c = 0; c < 3; ++c) {
        print_debug_message("<FEAT> : CSYS[] = ");
        for (int r = 0; r < 3; ++r) print_message_continuation(" %f ", p.axes.m[r][c]);
        print_message_continuation("\n");
    }
    // With diagnosis on, tracing also creates a coordinate system at the placement, so it adds
    // objects to the part as well as printing.
    const double origin[3] = {p.origin.x, p.origin.y, p.origin.z};
    tag_t csys = NULL_TAG;
    create_csys_ug(origin, p.axes, &csys);
}

// Step 13: instances 1..n, each a component placed by the transform applied k times.
bool next_instances(Transform_Run* run)
{
    // With no repeats the list is empty and the loop is passed over, which is how imported kinds
    // go through this step.
    const std::vector<Instance_Place> places =
        instance_places(run->m, run->t, run->frame, run->repeats);
    for (size_t i = 0; i < places.size(); ++i) {
        const Instance_Place& p = places[i];
        trace_instance(static_cast<int>(i) + 1, p);
        const double origin[3] = {p.origin.x, p.origin.y, p.origin.z};
        // The first two columns of the placement matrix are its X and Y axes; the third is not
        // passed on.
        const double axes[6] = {p.axes.m[0][0], p.axes.m[1][0], p.axes.m[2][0],
                                p.axes.m[0][1], p.axes.m[1][1], p.axes.m[2][1]};
        tag_t instance = NULL_TAG;
        // A refused component has said so; a context transform refused is said here.
        if (add_component(&run->call, run->entry, origin, axes, &instance) != 0) return false;
        const tag_t xform = component_context(&run->call, instance);
        if (xform == NULL_TAG) {
            print_error_message("ERROR : Error adding part (%s), nodename (%s) to assembly %s\n",
                                run->entry.file.c_str(), run->entry.node.c_str(),
                                run->call.part_name);
            return false;
        }
        // Kept in the order of placement, so places[i] ends up at xforms[i + 1].
        run->xforms.push_back(xform);
    }
    return true;
}

// Steps 14 and 15: the new shown solids, and how many each instance brought.
bool count_solids(Transform_Run* run, int* per_instance)
{
    // Solids already present before the first instance are taken out, so only those this operation
    // brought are counted.
    run->solids = new_solids(run->before, solid_census(run->call.part, true));
    if (feature_diags())
        for (const tag_t s : run->solids)
            print_debug_message("<FEAT> : Solid found %d \n", as_int(s));
    const int found = static_cast<int>(run->solids.size());
    if (found == 0) {
        print_error_message("ERROR : No solids added from part %s \n", run->entry.file.c_str());
        // This makes wr_transform_ug return -1 in place of any status recorded earlier.
        run->census_status = -1;
        return false;
    }
    // Integer division: 7 solids from 3 instances give 2 each, and make_results deals with the one
    // left over.
    const int instances = run->repeats + 1;
    *per_instance = found / instances;
    if (feature_diags())
        print_debug_message("<FEAT> : %d bodies added from %d instances - %d bodies per instance\n",
                            found, instances, *per_instance);
    // Fewer solids than instances, such as 2 for 3, give 0, which must stop here because
    // make_results divides by this number.
    if (*per_instance == 0) {
        print_error_message("ERROR : %d solids added from part %s for %d instances\n", found,
                            run->entry.file.c_str(), instances);
        run->census_status = -1;
        return false;
    }
    return true;
}

// Step 16 for a scale: the scaling system made the WCS, then every solid scaled in place.
bool scale_solids(Transform_Run* run)
{
    Vec3 c{};
    // A factor of 1 counts as success: the bodies stay unchanged in the result and the WCS is not
    // moved.
    if (!scale_centre(run->frame, run->t, run->prim->scale, &c)) {
        print_write_message("WARNING : Scale factor of 1 - imported solids left as they are\n");
        return true;
    }
    const double origin[3] = {c.x, c.y, c.z};
    tag_t csys = NULL_TAG;
    if (keep_failure(&run->call, create_csys_ug(origin, run->frame.axes, &csys)) != 0) return false;
    // The scaling below is taken about the WCS, so its origin has to be the centre just found. The
    // old WCS is put back by wr_transform_ug, not here.
    if (keep_failure(&run->call, report_uf_failure("Failure to change to new csys",
                                                   UF_CSYS_set_wcs(csys))) != 0)
        return false;
    char* text = make_expression_string_ug(run->prim->scale_exp, run->prim->scale);
    // Taken by reference, so a scaled body replaces its source in the result. If a step fails for
    // one body, its old tag stays in the list and the loop goes on.
    for (tag_t& body : run->bodies) {
        tag_t feature = NULL_TAG, scaled = NULL_TAG;
        if (keep_failure(&run->call,
                         report_uf_failure("Failure to create uniform scale",
                                           UF_MODL_create_uniform_scale(body, NX_UNIFORM_SCALE_WCS,
                                                                        text, &feature))) != 0)
            continue;
        if (keep_failure(&run->call, report_uf_failure("Failure to ask body for scale feature",
                                                       UF_MODL_ask_feat_body(feature, &scaled))) ==
                0 &&
            scaled != NULL_TAG)
            body = scaled;
        if (feature_diags())
            print_debug_message("<FEAT> : Scaled body created tag %d feature %d\n", as_int(body),
                                as_int(feature));
    }
    // Freed only after the loop, since the same text is used for each body.
    std::free(text);
    return true;
}

// Step 16 for a mirror: each solid's image after all the solids.
void mirror_solids(Transform_Run* run)
{
    // The count is fixed before the loop because images are appended to the same vector; testing
    // the live size would mirror the images too, without end.
    const size_t n = run->bodies.size();
    for (size_t p = 0; p < n; ++p) {
        tag_t feature = NULL_TAG, image = NULL_TAG;
        // Bodies are reached by index, as push_back may move the vector's storage. A body that
        // cannot be mirrored keeps its place, and the next one is tried.
        if (keep_failure(&run->call,
                         report_uf_failure("Failure to create mirror body",
                                           UF_MODL_create_mirror_body(run->bodies[p], run->plane,
                                                                      &feature))) != 0)
            continue;
        keep_failure(&run->call, report_uf_failure("Failure to ask body for mirror feature",
                                                   UF_MODL_ask_feat_body(feature, &image)));
        // An image NX did not give is left out rather than kept as a null body.
        if (image == NULL_TAG) continue;
        run->bodies.push_back(image);
        if (feature_diags())
            print_debug_message("<FEAT> : Mirrored body created tag %d feature %d\n", as_int(image),
                                as_int(feature));
    }
}

// Step 16: the result bodies of the new solids.
bool make_results(Transform_Run* run, int per_instance)
{
    if (imports(*run)) {
        // The imported solids are the results themselves. A mirror adds images to them and still
        // returns true if some fail, while a scale can fail as a whole.
        run->bodies = run->solids;
        if (run->kind == TRANSFORM_MIRROR) mirror_solids(run);
        return run->kind != TRANSFORM_SCALE || scale_solids(run);
    }
    // Cannot wrap below zero: for these kinds first_instance has added one transform, or build has
    // already returned.
    const size_t last = run->xforms.size() - 1;
    for (size_t p = 0; p < run->solids.size(); ++p) {
        // Solids beyond whole instances go with the last instance.
        const size_t k = std::min(p / static_cast<size_t>(per_instance), last);
        if (!link_solid(&run->call, run->solids[p], run->xforms[k], &run->bodies)) return false;
    }
    return true;
}

// Steps 2 to 8: the inputs, the set-up, the component and the first census.
bool prepare(Transform_Run* run, int transform_id)
{
    // The ditto is taken first because transform_matrix and the component search read it through
    // the call.
    if (!take_ditto(&run->call) || !take_transform(run, transform_id)) return false;
    if (feature_diags())
        print_debug_message("<FEAT> : Transform primitive type = %s\n",
                            transform_kind_name(run->kind));
    // Everything after this point may rely on one of the four kinds; the test needs their numbers
    // to lie without gaps between rotation and mirror.
    if (run->kind < TRANSFORM_ROTATION || run->kind > TRANSFORM_MIRROR) {
        print_error_message("ERROR : Transform primitive type %d not handled\n", run->kind);
        return false;
    }
    set_wave_options(&run->call);
    if (!open_work_part(&run->call) || !transform_matrix(run)) return false;
    // Needs the sign worked out by transform_matrix, so this cannot move above it.
    if (!find_component(run->call.ditto_id, run->call.ditto->scale, run->sign, &run->entry))
        return false;
    print_write_message("INFO : Adding part %s to part %s\n", run->entry.file.c_str(),
                        run->call.part_name);
    // Must be taken before any instance is added, or the operation's own solids would later be
    // taken for old ones.
    run->before = solid_census(run->call.part, false);
    repetitions(run);
    return true;
}

// Steps 10 to 17, between the saving and the restoring of the WCS.
bool build(Transform_Run* run)
{
    const GCO_Feature_Info* fi = run->prim->feature_info;
    // Without feature information the frame keeps its default. The signed number is passed because
    // its sign sets the third axis.
    if (fi != nullptr)
        run->frame = transform_frame(fi->location, fi->x_dir, fi->y_dir, run->prim->number);
    if (!first_instance(run)) return false;
    trace_frame(*run);
    int per_instance = 0;
    // Each step needs the one before: the solids are counted once all instances are placed, and
    // the count per instance is what assigns solids to transforms. The first false ends the chain.
    return next_instances(run) && count_solids(run, &per_instance) &&
           make_results(run, per_instance);
}

} // namespace

int wr_transform_ug(const char* part_name, GCO_Data* slots, int entity_count, int ditto_id,
                    int transform_id, int* count, tag_t** tags)
{
    // Nothing can be handed back without both pointers; past this point a failing caller finds a
    // zero count and null tags.
    if (count == nullptr || tags == nullptr) return -1;
    *count = 0;
    *tags = nullptr;
    Transform_Run run;
    run.call = {part_name, slots, entity_count, ditto_id};
    if (!prepare(&run, transform_id)) return -1;
    // A failure to read the WCS does not stop the work; it only means that none is put back.
    run.wcs_saved = keep_failure(&run.call, report_uf_failure("Failure to ask current csys",
                                                              UF_CSYS_ask_wcs(&run.wcs))) == 0;
    const bool built = build(&run);
    // Every way out after the WCS was saved puts it back.
    if (run.wcs_saved)
        keep_failure(&run.call, report_uf_failure("Failure to change to original csys",
                                                  UF_CSYS_set_wcs(run.wcs)));
    if (!built) {
        // A census that found nothing usable comes first, then the recorded status. The final -1
        // covers a build that failed with no status recorded, so a failed build does not return 0.
        if (run.census_status != 0) return run.census_status;
        return run.call.status != 0 ? run.call.status : -1;
    }
    if (feature_diags())
        print_debug_message("<FEAT> : %d bodies remain after linking\n",
                            static_cast<int>(run.bodies.size()));
    int unite_calls = 0;
    // Only bodies that unite are merged; the others are returned separately, so a pattern of
    // disjoint solids gives several bodies.
    const std::vector<tag_t> left = implicit_union(run.bodies, &unite_calls);
    if (feature_diags() && left.size() != run.bodies.size())
        print_debug_message("<FEAT> : Transform implicit union leaves %d bodies from %d bodies\n",
                            static_cast<int>(left.size()), static_cast<int>(run.bodies.size()));
    // Having no body left counts as a failure even when the hand-over itself worked.
    if (!hand_over(left, count, tags) || left.empty()) return -1;
    // The outputs are filled by now, so a nonzero recorded status can reach the caller together
    // with usable bodies.
    return run.call.status;
}
