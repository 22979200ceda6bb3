// A revolution ("REVOLVED" of the older sweeps) into a rotational sweep primitive: its profile,
// limit angles (radians in the record, degrees in their texts) and offsets, the region it keeps,
// and its axis: NX's sweep direction, else the datum axis it was revolved about.
#include <cmath>

#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/create_modes.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/contour_planes.h"
#include "nx/read/profiles/sweep_steps.h"
#include "nx/read/profiles/swept_features.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "runtime/messages.h"

namespace {

// The values index REVOLUTION_LINES and the texts and values of Revolved_Read alike, so a new
// entry needs a row and a slot in each. REVOLUTION_TEXTS stays last, since it is the count, 4.
enum Revolution_Text : int { ANGLE1 = 0, ANGLE2 = 1, OFFSET1 = 2, OFFSET2 = 3, REVOLUTION_TEXTS };

// The rows stand in the order of Revolution_Text. Each holds the line for a value that differs
// from its text, the line for one that agrees, and the line for an expression that is absent.
constexpr Expression_Check_Line REVOLUTION_LINES[REVOLUTION_TEXTS] = {
    {"<ERROR> -     exp[0] (angle 1) string = %s value = %f != %f \n",
     "<FEAT> -     exp[0] (angle 1) string = %s value = %f\n",
     "<FEAT> -     NO exp[0] (limit 1) ASSUME string = %s value = %f\n"},
    {"<ERROR> -     exp[1] (angle 2) string = %s value = %f != %f \n",
     "<FEAT> -     exp[1] (angle 2) string = %s value = %f\n",
     "<FEAT> -     NO exp[1] (limit 2) ASSUME string = %s value = %f\n"},
    {"<ERROR> -     exp[2] (offset 1) string = %s value = %f != %f \n",
     "<FEAT> -     exp[2] (offset 1) string = %s value = %f\n",
     "<FEAT> -     NO exp[2] (offset 1) ASSUME string = %s value = %f\n"},
    {"<ERROR> -     exp[3] (offset 2) string = %s value = %f != %f \n",
     "<FEAT> -     exp[3] (offset 2) string = %s value = %f\n",
     "<FEAT> -     NO exp[3] (offset 2) ASSUME string = %s value = 0\n"},
};

// The parameters of the curves' normalised range whose points, with the axis point, span the
// profile plane when the curves did not give it.
constexpr double PLANE_PARAMETERS[2] = {0.0, 0.5};

// What NX gives of the revolution, its texts and arrays given back when the holder goes.
struct Revolution_Answer {
    char* limits[2] = {nullptr, nullptr};
    char* offsets[2] = {nullptr, nullptr};
    double region_point[3] = {0, 0, 0};
    // Starts as 0, so a query that fails before writing it leaves the region point out of use.
    logical region_specified = 0;
    Revolution_Answer() = default;
    // A copy would hold the same text pointers, and both destructors would free them.
    Revolution_Answer(const Revolution_Answer&) = delete;
    Revolution_Answer& operator=(const Revolution_Answer&) = delete;
    ~Revolution_Answer()
    {
        for (char* t : limits) UF_free(t);
        for (char* t : offsets) UF_free(t);
    }
};

// The state the steps hand on to each other: read_revolution fills texts and values, the guide
// step may fill the datum fields, find_axis settles the axis, and make_rotational_sweep reads the
// result.
struct Revolved_Read {
    Sweep_Work w;
    std::string texts[REVOLUTION_TEXTS];
    // The angles stay in degrees here, as their texts give them. make_rotational_sweep converts
    // them when it fills the record.
    double values[REVOLUTION_TEXTS] = {0, 0, 0, 0};
    // The axis when neither NX's sweep direction nor a datum axis gives one: the z axis through
    // the origin, so that the record never carries an unset axis.
    double axis_point[3] = {0, 0, 0};
    double axis_dir[3] = {0, 0, 1};
    // Stays false until a parent has answered with its parameters; find_axis reads the two datum
    // arrays only when it is set.
    bool datum_found = false; // the datum axis parameters of a DATUM_AXIS parent
    double datum_origin[3] = {0, 0, 0};
    double datum_dir[3] = {0, 0, 0};
};

// Step 2 and 3: the limits, offsets and region, their values and expression texts.
void read_revolution(Revolved_Read* r, Revolution_Answer* a)
{
    Nx_Array<tag_t> objects;
    UF_MODL_SWEEP_TRIM_object_p_t trim = nullptr;
    logical solid_creation = 0;
    double axis_point[3], direction[3];
    // A failure is reported and the step goes on, so the limit and offset texts may still be null
    // when they are evaluated below.
    report_uf_failure("Failure to ask revolution",
                      UF_MODL_ask_revolution(r->w.read.feature, &objects.count, &objects.data,
                                             &trim, a->limits, a->offsets, a->region_point,
                                             &a->region_specified, &solid_creation, axis_point,
                                             direction));
    // The two member arrays go before the structure, because their pointers are read from it. The
    // pointer is still null when NX has given no trim data.
    if (trim != nullptr) {
        UF_free(trim->trim_objects);
        UF_free(trim->thru_bodies);
        UF_free(trim);
    }
    r->values[ANGLE1] = evaluate_parameter_expression(a->limits[0]);
    r->values[ANGLE2] = evaluate_parameter_expression(a->limits[1]);
    r->values[OFFSET1] = evaluate_parameter_expression(a->offsets[0]);
    r->values[OFFSET2] = evaluate_parameter_expression(a->offsets[1]);
    Expression_Check check;
    check.lines = REVOLUTION_LINES;
    check.count = REVOLUTION_TEXTS;
    check.query_failure = "Failure to ask expressions of revolution";
    // The values must be worked out before this call, which is handed them together with the
    // texts. No other step here sets the texts that the sweep record is given.
    check_parameter_expressions(r->w.read.feature, check, r->texts, r->values);
}

// The datum axis object a DATUM_AXIS feature made (NX answers its parameters), else the
// feature itself.
tag_t axis_object_of(tag_t feature)
{
    Nx_Array<tag_t> objects;
    // A feature that cannot be asked for its objects stands for itself, so the caller has a tag to
    // query in either case. The same holds when none of its objects is a datum axis; otherwise the
    // first one found is taken.
    if (UF_MODL_ask_feat_object(feature, &objects.count, &objects.data) != 0) return feature;
    for (int k = 0; k < objects.count && objects.data != nullptr; ++k) {
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(objects.data[k], &type, &subtype) == 0 &&
            type == UF_datum_axis_type)
            return objects.data[k];
    }
    return feature;
}

// Step 4b's datum axis: the parameters of the last DATUM_AXIS parent that gives them.
void read_datum_axis_parents(Revolved_Read* r)
{
    const Feat_struc* rec = r->w.read.rec;
    if (rec == nullptr) return;
    for (tag_t parent : rec->parent_tags) {
        // This is a substring test, so a type text that merely contains DATUM_AXIS passes as well.
        if (feature_type_text(parent, "UF_MODL_ask_feat_type").find("DATUM_AXIS") ==
            std::string::npos)
            continue;
        // Locals take the answer, so a parent whose query fails cannot disturb what an earlier
        // parent gave. The loop does not stop at a success: with two answering parents, the second
        // one's axis remains.
        double origin[3], direction[3];
        if (report_uf_failure(
                "Failure from UF_MODL_ask_datum_axis_parms",
                UF_MODL_ask_datum_axis_parms(axis_object_of(parent), origin, direction)) != 0)
            continue;
        FEAT_TRACE("<FEAT> -     normal = %f %f %f\n", direction[0], direction[1], direction[2]);
        FEAT_TRACE("<FEAT> -     centre = %f %f %f\n", origin[0], origin[1], origin[2]);
        for (int i = 0; i < 3; ++i) {
            r->datum_origin[i] = origin[i];
            r->datum_dir[i] = direction[i];
        }
        r->datum_found = true;
    }
}

// Step 4b: the guides (their errors leave the result as it is), and a datum axis among them.
void read_guides_and_datum_axis(Revolved_Read* r)
{
    Guide_Step_Options options;
    options.errors_make_partly = false;
    run_sweep_guide_step(&r->w, options);
    // A datum axis is looked for only after the guide step has counted errors. When the guides
    // were read without any, datum_found stays false and find_axis has just NX's direction and the
    // default axis to choose from.
    if (r->w.guide_errors == 0) return;
    const std::vector<tag_t>& tags = r->w.guide_tags;
    // The index decides whether there is a datum axis among the guides and serves the trace. The
    // axis parameters themselves come from the feature's parents, not from this guide tag.
    const int k = find_datum_axis_object(static_cast<int>(tags.size()), tags.data());
    if (k < 0) return;
    FEAT_TRACE("<FEAT> -   Curve %d is a Datum axis\n", as_int(tags[static_cast<size_t>(k)]));
    read_datum_axis_parents(r);
}

void trace_axis(const Revolved_Read& r)
{
    FEAT_TRACE("<FEAT> -     Pt of rev = %f %f %f\n", r.axis_point[0], r.axis_point[1],
               r.axis_point[2]);
    FEAT_TRACE("<FEAT> -   Axis of rev = %f %f %f\n", r.axis_dir[0], r.axis_dir[1], r.axis_dir[2]);
}

// Step 5: NX's axis, else the datum axis's, else the set axis kept.
void find_axis(Revolved_Read* r)
{
    // The answer goes into locals first, so a failing call cannot damage the default axis held in
    // r.
    double point[3], direction[3];
    const int status = UF_MODL_ask_sweep_direction(r->w.read.feature, point, direction);
    if (status == 0) {
        for (int i = 0; i < 3; ++i) {
            r->axis_point[i] = point[i];
            r->axis_dir[i] = direction[i];
        }
        trace_axis(*r);
        return;
    }
    FEAT_TRACE("<FEAT> - check returned vals from UF_MODL_ask_sweep_direction\n");
    // Traced before the datum axis is copied in, so these lines show the default axis even when
    // the datum axis is then used.
    trace_axis(*r);
    // A datum axis makes up for NX's missing direction, so the failed status is not reported on
    // this path. It is reported below, where the default z axis through the origin is kept.
    if (r->datum_found) {
        for (int i = 0; i < 3; ++i) {
            r->axis_point[i] = r->datum_origin[i];
            r->axis_dir[i] = r->datum_dir[i];
        }
        return;
    }
    report_uf_failure("Failure from UF_MODL_ask_sweep_direction", status);
    print_debug_message("<FEAT> - Error calling UF_MODL_ask_sweep_direction\n");
}

// Step 6: the plane through two points of the first profile curve and the axis point.
void plane_from_axis(Revolved_Read* r)
{
    Sweep_Work& w = r->w;
    // A plane the profile step already found is never replaced, and without a first curve there
    // are no points to build one from.
    if (w.plane_known || w.profile.empty()) return;
    // Two points of three coordinates each: the point at parameter 0.0 in elements 0 to 2, the one
    // at 0.5 from element 3 on, hence points + 3 below.
    double points[6];
    GCO_Plane* plane = nullptr;
    const bool evaluated =
        eval_curve_pts(w.read.slots, w.profile[0], 2, PLANE_PARAMETERS, 1, points) == 0;
    if (evaluated) {
        FEAT_TRACE("<FEAT> - attempting cplane create with points\n");
        FEAT_TRACE("<FEAT> -      %f %f %f\n", points[0], points[1], points[2]);
        FEAT_TRACE("<FEAT> -      %f %f %f\n", points[3], points[4], points[5]);
        FEAT_TRACE("<FEAT> -      %f %f %f\n", r->axis_point[0], r->axis_point[1],
                   r->axis_point[2]);
    }
    // The tests run in this order so that no plane is attempted from unevaluated points. On
    // failure plane_known stays false and cpln is left as it was.
    if (!evaluated || create_3pt_plane(points, points + 3, r->axis_point, &plane) != 0 ||
        plane == nullptr) {
        print_debug_message("<FEAT> - Error creating profile plane\n");
        return;
    }
    // cpln is filled in rows of three: origin in 0 to 2, u vector in 3 to 5, v vector in 6 to 8.
    // For k = 1 and i = 2 the z of the u vector lands in cpln[5]. make_rotational_sweep splits it
    // the same way.
    const Vec3* axes[3] = {&plane->org, &plane->uvec, &plane->vvec};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) w.cpln[3 * k + i] = (*axes[k])[i];
    w.plane_known = true;
    // The nine numbers have been copied by now, so nothing here points into the plane once it is
    // freed.
    free_plane(&plane);
    FEAT_TRACE("<FEAT> :  cpln = %f %f %f\n", w.cpln[0], w.cpln[1], w.cpln[2]);
    FEAT_TRACE("<FEAT> :         %f %f %f\n", w.cpln[3], w.cpln[4], w.cpln[5]);
    FEAT_TRACE("<FEAT> :         %f %f %f\n", w.cpln[6], w.cpln[7], w.cpln[8]);
}

// Step 7: the feature's references, traced.
void trace_references(tag_t feature)
{
    // The references serve the trace alone, so without debugging NX is not asked for them.
    if (!nx_reader_environment.debug) return;
    Nx_Array<tag_t> parents;
    Nx_Texts names;
    if (UF_MODL_ask_references_of_features(&feature, 1, &parents.data, &names.data,
                                           &parents.count) != 0)
        return;
    // The query returns one count for both arrays and it was received in parents, so names has to
    // be told its length separately.
    names.count = parents.count;
    print_debug_message("<FEAT> -      num_parents for feature %d = %d\n", as_int(feature),
                        parents.count);
    for (int k = 0; k < parents.count && parents.data != nullptr; ++k) {
        const char* name = names.data != nullptr && names.data[k] != nullptr ? names.data[k] : "";
        print_debug_message("<FEAT> -      Parent_names %d (%d) = %s\n", k, as_int(parents.data[k]),
                            name);
        int type = 0, subtype = 0;
        if (UF_OBJ_ask_type_and_subtype(parents.data[k], &type, &subtype) == 0)
            print_debug_message("<FEAT> -    type = %d, stype = %d\n", type, subtype);
    }
}

// Gives free_prswp the untyped signature place_sweep_primitive takes as its release function. The
// cast holds only for records made by create_prswp.
void free_prswp_record(void* record)
{
    auto* prswp = static_cast<GCO_Prswp*>(record);
    free_prswp(&prswp);
}

// Steps 8 and 9: the rotational sweep primitive. False when it could not be made.
bool make_rotational_sweep(const Revolved_Read& r)
{
    const Sweep_Work& w = r.w;
    // 4 atan(1) is pi, so an angle of 90 becomes about 1.5708. Just the two angle values are
    // scaled: their texts stay in degrees and the offsets are passed as read.
    const double to_radians = 4.0 * std::atan(1.0) / 180.0;
    FEAT_TRACE("<FEAT> -    creating rot sweep prim at gco id %d\n", *w.read.num_ents);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
    const Plane_Frame plane = {{w.cpln[0], w.cpln[1], w.cpln[2]},
                               {w.cpln[3], w.cpln[4], w.cpln[5]},
                               {w.cpln[6], w.cpln[7], w.cpln[8]}};
    // The whole profile goes in as one contour, so the count array has a single entry, the number
    // of curves.
    const int32_t count = static_cast<int32_t>(w.profile.size());
    GCO_Cont_Def* contour = build_cont_def(1, &count, w.profile.data(), 1, &plane);
    const Vec3 point = {r.axis_point[0], r.axis_point[1], r.axis_point[2]};
    const Vec3 dir = {r.axis_dir[0], r.axis_dir[1], r.axis_dir[2]};
    // When either part is missing the record is null, and that null is still passed to
    // place_sweep_primitive, whose answer becomes this function's.
    GCO_Prswp* record = fi == nullptr || contour == nullptr
                            ? nullptr
                            : create_prswp(GCO_FEATURE_FULL, fi, contour, &point, &dir,
                                           {r.values[ANGLE1] * to_radians, r.texts[ANGLE1].c_str()},
                                           {r.values[ANGLE2] * to_radians, r.texts[ANGLE2].c_str()},
                                           {r.values[OFFSET1], r.texts[OFFSET1].c_str()},
                                           {r.values[OFFSET2], r.texts[OFFSET2].c_str()});
    free_feature_info(&fi);
    free_cont_def(&contour);
    return place_sweep_primitive(w, PSOL_VASE, "rotational sweep", record, free_prswp_record);
}

// Steps 2 to 9, the profile step done.
int read_revolved(Revolved_Read* r)
{
    // Holds the region point until keep_region_curves has read it, and gives NX's texts back on
    // return.
    Revolution_Answer answer;
    read_revolution(r, &answer);
    // A feature read alone skips the region and guide steps, so its axis can come only from NX's
    // sweep direction or the default.
    if (!r->w.read.alone) {
        keep_region_curves(&r->w, answer.region_specified != 0, answer.region_point);
        read_guides_and_datum_axis(r);
    }
    // The order matters: find_axis needs the datum axis from the guide step, and plane_from_axis
    // needs the axis point found here as its third point.
    find_axis(r);
    plane_from_axis(r);
    trace_references(r->w.read.feature);
    return make_rotational_sweep(*r) ? r->w.result : sweep_skipped(r->w);
}

} // namespace

// Runs the profile step and, if that succeeds, the remaining steps. Once init_sweep_work has
// succeeded, each path passes through finish_sweep_work; a failed initialisation returns before
// it.
int get_revolved_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                              GCO_Data* slots, int capacity, int* next_id)
{
    Revolved_Read r;
    if (!init_sweep_work(&r.w, "revolved", feature, layer, idx, feat, count, slots, capacity,
                         next_id))
        return FEATURE_READ_FAILED;
    Profile_Step_Options options;
    // A plane the profile step cannot find is left unknown, which is the state plane_from_axis
    // needs before it will build one.
    options.plane_unknown_on_failure = true;
    int result = run_sweep_profile_step(&r.w, options);
    if (result == FEATURE_READ) result = read_revolved(&r);
    finish_sweep_work(&r.w);
    return result;
}
