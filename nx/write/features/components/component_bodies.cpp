// A ditto operand as bodies of the work part: its part file added as a component at the ditto's
// placement, each solid the component brings WAVE-linked into the work part, the component's own
// solids blanked. The steps are shared with the transform operation.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gco/features/feature_slots.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "maths/vecmath.h"
#include "nx/write/features/component_bodies.h"
#include "nx/write/features/components/component_steps.h"
#include "nx/write/reports/nx_write_reports.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/ditto_transform.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_wave.h"
#include "runtime/messages.h"

namespace {

constexpr logical LINK_ASSOCIATIVE = 1;

int as_int(tag_t tag)
{
    return static_cast<int>(tag);
}

// Cycling by the solid type also meets faces, edges and sheet bodies, so the subtype and then the
// body type are checked. An object whose queries fail is not counted, and the display properties
// are asked only when blanked bodies are to be dropped.
bool is_solid_body(tag_t object, bool shown_only)
{
    int type = 0, subtype = 0, body_type = 0;
    if (UF_OBJ_ask_type_and_subtype(object, &type, &subtype) != 0 || type != UF_solid_type ||
        subtype != UF_solid_body_subtype)
        return false;
    if (UF_MODL_ask_body_type(object, &body_type) != 0 || body_type != NX_BODY_TYPE_SOLID)
        return false;
    if (!shown_only) return true;
    UF_OBJ_disp_props_t props;
    return UF_OBJ_ask_display_properties(object, &props) == 0 &&
           props.blank_status == UF_OBJ_NOT_BLANKED;
}

// The orthonormal placement of the ditto, negated when mirrored: false when refused.
bool place_ditto(const GCO_Ditto& ditto, Component_Placement* p)
{
    double in[12];
    ditto_transform(ditto, in);
    if (check_ditto_transform(in, p->matrix) != 0) return false;
    // Taken from the ditto's own values, not from the orthonormal result, so the trace shows the
    // determinant of the stored matrix.
    p->det = transform_determinant(in);
    p->sign = p->det < 0 ? COMPONENT_MIRRORED : COMPONENT_UNMIRRORED;
    // Negating all nine values of a 3x3 matrix flips the sign of its determinant, so a mirrored
    // placement becomes a rotation: rows (1,0,0), (0,1,0), (0,0,-1) become (-1,0,0), (0,-1,0),
    // (0,0,1). The mirroring is carried by the sign, which later selects the part-list record. The
    // translation in elements 9 to 11 stays as it is.
    if (p->sign == COMPONENT_MIRRORED)
        for (int i = 0; i < 9; ++i) p->matrix[i] = 0.0 - p->matrix[i]; // no negative zeros
    return true;
}

void trace_placement(const Component_Call& call, const Component_Placement& p)
{
    if (!feature_diags()) return;
    const double* t = p.matrix + 9;
    print_debug_message("<FEAT> : Ditto %d is an instance of detail %d at scale %g\n",
                        call.ditto_id, call.ditto->detail_id, call.ditto->scale * p.sign);
    print_debug_message("<FEAT> : Translation vector = %f %f %f\n", t[0], t[1], t[2]);
    print_debug_message("<FEAT> : ditto_scale = %f, det = %f\n", call.ditto->scale, p.det);
}

void trace_add(const Component_Placement& p)
{
    if (!feature_diags()) return;
    const double* t = p.matrix + 9;
    print_debug_message("<FEAT> : Calling UF_ASSEM_add_part_to_assembly\n");
    print_debug_message("<FEAT> : Translate[] = %f %f %f\n", t[0], t[1], t[2]);
    // Three rows of axes, then the translation as the fourth.
    for (int r = 0; r < 4; ++r) {
        print_debug_message("<FEAT> : tra[] = ");
        for (int c = 0; c < 3; ++c) print_message_continuation(" %f ", p.matrix[r * 3 + c]);
        print_message_continuation("\n");
    }
}

// Links every new solid of the component in order: the linked bodies.
std::vector<tag_t> link_component(Component_Call* call, const std::vector<tag_t>& solids,
                                  tag_t xform)
{
    std::vector<tag_t> bodies;
    // A false result ends the loop, but the bodies linked up to then are kept and returned.
    for (const tag_t solid : solids)
        if (!link_solid(call, solid, xform, &bodies)) break;
    if (feature_diags())
        print_debug_message("<FEAT> : %d bodies remain after linking\n",
                            static_cast<int>(bodies.size()));
    return bodies;
}

} // namespace

bool feature_diags()
{
    return nx_write_settings.feat_diags != 0;
}

// A success never clears an earlier failure: after statuses 0, 5, 0, 7, 0 the call holds 7.
// Handing the status back lets a step be recorded and tested in one expression.
int keep_failure(Component_Call* call, int status)
{
    if (status != 0) call->status = status;
    return status;
}

bool take_ditto(Component_Call* call)
{
    call->ditto =
        feature_record<GCO_Ditto>(call->slots, call->entity_count, call->ditto_id, GCO_DITTO);
    if (call->ditto != nullptr) return true;
    print_error_message("ERROR : gco id %d is not a ditto\n", call->ditto_id);
    return false;
}

void set_wave_options(Component_Call* call)
{
    UF_ASSEM_options_t o;
    // When the question fails the structure may hold nothing usable, so it is neither compared nor
    // stored. The failure is recorded, but the caller carries on.
    if (keep_failure(call, report_uf_failure("Failure to ask assembly options for WAVE",
                                             UF_ASSEM_ask_assem_options(&o))) != 0)
        return;
    if (o.load_components == WAVE_LOAD_COMPONENTS && o.load_fully == WAVE_LOAD_FULLY &&
        o.option_14 == WAVE_OPTION_14 && o.option_15 == WAVE_OPTION_15)
        return;
    // Only these four members change; the others go back with the values NX gave, so the session's
    // remaining assembly options are preserved.
    o.load_components = WAVE_LOAD_COMPONENTS;
    o.load_fully = WAVE_LOAD_FULLY;
    o.option_14 = WAVE_OPTION_14;
    o.option_15 = WAVE_OPTION_15;
    keep_failure(call, report_uf_failure("Failure to set assembly options for WAVE",
                                         UF_ASSEM_set_assem_options(&o)));
}

bool open_work_part(Component_Call* call)
{
    call->part = call->part_name != nullptr ? UF_PART_ask_part_tag(call->part_name) : NULL_TAG;
    if (call->part == NULL_TAG) {
        print_error_message("ERROR : getting part tag for part %s\n",
                            call->part_name != nullptr ? call->part_name : "");
        return false;
    }
    // The part is also made the displayed one. A part that is not loaded leaves no status in the
    // call, whereas a failed display does, and the caller's return value depends on that
    // difference.
    return keep_failure(call, report_uf_failure("Failure to set the displayed part",
                                                UF_PART_set_display_part(call->part))) == 0;
}

void ditto_transform(const GCO_Ditto& ditto, double out[12])
{
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) out[r * 3 + c] = ditto.matrix.m[r][c];
    out[9] = ditto.offset.x, out[10] = ditto.offset.y, out[11] = ditto.offset.z;
}

double transform_determinant(const double m[12])
{
    const Mat3 a{{{m[0], m[1], m[2]}, {m[3], m[4], m[5]}, {m[6], m[7], m[8]}}};
    double d = 0;
    triple_product(a, &d);
    return d;
}

bool find_component(int ditto_id, double scale, int sign, Component_Entry* entry)
{
    for (const Subpart_Node& node : subpart_nodes) {
        // The zero test protects the division below. The scales are compared as a ratio, so the
        // tolerance is relative: 2 against 2.002 and 200 against 200.2 both differ by 0.001.
        // Scales of opposite sign never match.
        if (node.mirror != sign || node.scale == 0 ||
            !(std::fabs(scale / node.scale - 1) < DITTO_SCALE_RATIO_TOLERANCE))
            continue;
        for (size_t k = 0; k < node.ditto_ids.size(); ++k) {
            if (node.ditto_ids[k] != ditto_id) continue;
            entry->file = node.file_name;
            // The names run parallel to the ditto ids; an id beyond the end of the names gets an
            // empty instance name.
            entry->node = k < node.node_names.size() ? node.node_names[k] : std::string();
            return true;
        }
    }
    print_error_message("ERROR : Ditto id %d not found in parts list\n", ditto_id);
    return false;
}

std::vector<tag_t> solid_census(tag_t part, bool shown_only)
{
    std::vector<tag_t> solids;
    tag_t o = NULL_TAG;
    // The cycle starts from NULL_TAG and ends when NX hands NULL_TAG back, so the tag has to be
    // carried from one call to the next.
    while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &o) == 0 && o != NULL_TAG)
        if (is_solid_body(o, shown_only)) solids.push_back(o);
    return solids;
}

std::vector<tag_t> new_solids(const std::vector<tag_t>& before, const std::vector<tag_t>& after)
{
    std::vector<tag_t> added;
    // Each solid is searched for in the whole earlier list, so the cost grows with the product of
    // both sizes. Keeping the order of the second census fixes the order in which the solids are
    // linked.
    for (const tag_t s : after)
        if (std::find(before.begin(), before.end(), s) == before.end()) added.push_back(s);
    return added;
}

int add_component(Component_Call* call, const Component_Entry& entry, const double origin[3],
                  const double axes[6], tag_t* instance)
{
    *instance = NULL_TAG;
    // Zeroed so that the release below does not read indeterminate members should NX leave the
    // structure untouched.
    UF_PART_load_status_t load{};
    const int s = report_uf_failure(
        "Failure to add part",
        UF_ASSEM_add_part_to_assembly(call->part, entry.file.c_str(), nullptr, entry.node.c_str(),
                                      origin, axes, COMPONENT_LAYER, instance, &load));
    // Released before the status is tested, so that the failing path does not leak it.
    UF_PART_free_load_status(&load);
    if (s != 0) {
        print_error_message("ERROR : Error adding part (%s), nodename (%s) to assembly %s\n",
                            entry.file.c_str(), entry.node.c_str(), call->part_name);
        *instance = NULL_TAG;
    }
    return keep_failure(call, s);
}

tag_t component_context(Component_Call* call, tag_t instance)
{
    // The linked geometry has to know where the component sits in the assembly, so the occurrence
    // of the new instance, not the instance itself, is what the transform is built from.
    const tag_t occ = UF_ASSEM_ask_part_occ_of_inst(NULL_TAG, instance);
    tag_t xform = NULL_TAG;
    if (keep_failure(call, report_uf_failure("Failure to create xform entity",
                                             UF_SO_create_xform_assy_ctxt(call->part, occ, NULL_TAG,
                                                                          &xform))) != 0)
        return NULL_TAG;
    return xform;
}

bool link_solid(Component_Call* call, tag_t solid, tag_t xform, std::vector<tag_t>* bodies)
{
    // The solid found in the work part is an occurrence. The link is made from its prototype, and
    // the context transform tells NX which placement of that prototype is meant.
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(solid);
    if (feature_diags())
        print_debug_message("<FEAT> : Creating linked body : solid occurrence %d solid prototype "
                            "%d assy_ctxt_xform %d\n",
                            as_int(solid), as_int(prototype), as_int(xform));
    tag_t feature = NULL_TAG;
    int s = UF_WAVE_create_linked_body(prototype, xform, call->part, LINK_ASSOCIATIVE, &feature);
    // Reported only with the feature diagnostics on; without them the recorded status is the only
    // trace of a failed link.
    if (feature_diags()) report_uf_failure("Failure to create linked body", s);
    keep_failure(call, s);
    // Done whether or not the link succeeded. Its status goes to the call and not into s, which
    // must still hold the link's result for the test below.
    keep_failure(call, report_uf_failure("Failure to blank solid occurence",
                                         UF_OBJ_set_blank_status(solid, UF_OBJ_BLANKED)));
    // A solid that could not be linked is passed over, and true lets the next one be tried.
    if (s != 0 || feature == NULL_TAG) return true;
    tag_t body = NULL_TAG;
    s = report_uf_failure("Failure to ask linked solid", UF_MODL_ask_feat_body(feature, &body));
    if (s != 0 || body == NULL_TAG) {
        // A zero status without a body is recorded as -1, so that the call cannot end as a
        // success.
        keep_failure(call, s != 0 ? s : -1);
        return false;
    }
    bodies->push_back(body);
    if (feature_diags())
        print_debug_message("<FEAT> : Linked body created tag %d feature %d solid occurrence %d\n",
                            as_int(body), as_int(feature), as_int(solid));
    return true;
}

bool hand_over(const std::vector<tag_t>& bodies, int* count, tag_t** tags)
{
    *count = 0;
    *tags = nullptr;
    // No bodies is not an error here: the caller gets a null array and a count of 0 and decides
    // for itself.
    if (bodies.empty()) return true;
    *tags = static_cast<tag_t*>(std::malloc(bodies.size() * sizeof(tag_t)));
    if (*tags == nullptr) {
        print_error_message("ERROR : Out of memory for the component bodies\n");
        return false;
    }
    std::copy(bodies.begin(), bodies.end(), *tags);
    *count = static_cast<int>(bodies.size());
    return true;
}

int wr_macroprimitive_ug(const char* part_name, GCO_Data* slots, int entity_count, int ditto_id,
                         int* count, tag_t** tags)
{
    if (count == nullptr || tags == nullptr) return -1;
    *count = 0;
    *tags = nullptr;
    Component_Call call{part_name, slots, entity_count, ditto_id};
    if (feature_diags()) print_debug_message("<FEAT> : Current part = %s\n", part_name);
    if (!take_ditto(&call)) return -1;
    set_wave_options(&call);
    // The -1 covers a part that is not loaded, for which no status was recorded.
    if (!open_work_part(&call)) return call.status != 0 ? call.status : -1;
    Component_Placement p;
    if (!place_ditto(*call.ditto, &p)) return -1;
    trace_placement(call, p);
    Component_Entry entry;
    // Uses the ditto's scale as stored, with the mirror sign separate, so this must follow the
    // placement that works out the sign.
    if (!find_component(ditto_id, call.ditto->scale, p.sign, &entry)) return -1;
    print_write_message("INFO : Adding part %s to part %s\n", entry.file.c_str(), part_name);
    trace_add(p);
    // Has to be taken before the component is added, since its solids are recognised only by their
    // absence here. Blanked solids are included: occurrences hidden by an earlier call would
    // otherwise have to be told apart from new ones.
    const std::vector<tag_t> before = solid_census(call.part, false);
    tag_t instance = NULL_TAG;
    // The origin is elements 9 to 11 and the axes are the first six values, the X and Y rows. The
    // third row is not passed, so a left-handed matrix could not be expressed; that is why a
    // mirrored placement is negated first.
    const int added = add_component(&call, entry, p.matrix + 9, p.matrix, &instance);
    if (added != 0) return added;
    // A failure here is only recorded; linking is still attempted with NULL_TAG as the transform.
    const tag_t xform = component_context(&call, instance);
    const std::vector<tag_t> solids = new_solids(before, solid_census(call.part, false));
    if (solids.empty()) {
        print_error_message("ERROR : No solids added from part %s \n", entry.file.c_str());
        return -1;
    }
    if (feature_diags())
        print_debug_message("<FEAT> : %d bodies added\n", static_cast<int>(solids.size()));
    const std::vector<tag_t> bodies = link_component(&call, solids, xform);
    // On success the array belongs to the caller, whatever status is returned below.
    if (!hand_over(bodies, count, tags)) return -1;
    // Linking that left nothing is a failure even where NX's status was not reported.
    if (bodies.empty()) return call.status != 0 ? call.status : -1;
    // Bodies and a failure can come back together: if the second of three links fails with status
    // 7 and nothing fails later, the caller gets two bodies and the value 7, and still has to free
    // the array.
    return call.status;
}
