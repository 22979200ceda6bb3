// NX's older extrusion ("SWP104" named "EXTRUDED") into a linear sweep primitive: the profile
// read with the feature rolled back (or the loop around its region point), the trim faces and
// datum planes that bound it, and, for an extrusion with offsets or whose profile gives no
// plane, the contour of a planar face of the finished feature. A member of a mirror set whose
// source was read is a mirrored copy of the source's primitive instead.
#include <cmath>
#include <string>
#include <vector>

#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/contour_planes.h"
#include "nx/read/profiles/mirrored_extrusion.h"
#include "nx/read/profiles/profile_curves.h"
#include "nx/read/profiles/sweep_steps.h"
#include "nx/read/profiles/swept_features.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sweep_reading.h"

namespace {

enum Extrude_Text : int { TAPER = 0, LIMIT1 = 1, LIMIT2 = 2, OFFSET1 = 3, OFFSET2 = 4 };
constexpr double OFFSET_PRESENT = 1e-7;
constexpr int PARALLEL_LIMITS = 1;
constexpr int CLOSED_CONTOUR = 1;
constexpr int SWEEP_FLAG = 0;

// One read: the shared work, the extrusion's data and its limit references.
struct Extruded_Read {
    Sweep_Work w;
    Extrude_Info info;
    Limit_References refs;
    bool offsets = false;
    double start_plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    double end_plane[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Extruded_Read() = default;
    Extruded_Read(const Extruded_Read&) = delete;
    Extruded_Read& operator=(const Extruded_Read&) = delete;
    ~Extruded_Read() { free_extrude_info(&info); }
};

// The extrusion's data (with KWL_DEBUG traced into the progress file); false when NX cannot
// give it.
bool read_extrusion_data(Extruded_Read* r)
{
    if (get_extrude_info(r->w.read.feature, &r->info) != 0) return false;
    const Extrude_Info& i = r->info;
    r->offsets = std::fabs(i.values[OFFSET1]) > OFFSET_PRESENT ||
                 std::fabs(i.values[OFFSET2]) > OFFSET_PRESENT;
    if (!nx_reader_environment.debug) return true;
    write_raw_trace("<FEAT> -  'get_extrude_info' gives \n");
    write_raw_trace("<FEAT> -    taper_angle = %f\n", i.values[TAPER]);
    write_raw_trace("<FEAT> -    extrude dirn = %f,%f, %f\n", i.direction[0], i.direction[1],
                    i.direction[2]);
    write_raw_trace("<FEAT> -    limits = %f, %f\n", i.values[LIMIT1], i.values[LIMIT2]);
    write_raw_trace("<FEAT> -    offsets = %f, %f\n", i.values[OFFSET1], i.values[OFFSET2]);
    write_raw_trace("<FEAT> -    offsets_found = %d\n", r->offsets ? 1 : 0);
    return true;
}

// The loop around the region point in place of the profile (all curves kept when it cannot be
// found), then the profile's loops.
void select_region_and_domains(Extruded_Read* r)
{
    Sweep_Work& w = r->w;
    keep_region_curves(&w, r->info.region_specified != 0, r->info.region_point);
    w.domains.clear();
    if (!w.profile.empty())
        get_curve_domains(w.read.slots, w.profile.data(), static_cast<int>(w.profile.size()),
                          &w.domains);
}

// The faces and datum planes of the extrusion's trim, when it has one.
void read_trim_references(Extruded_Read* r)
{
    const UF_MODL_SWEEP_TRIM_object_s* trim = r->info.trim;
    if (trim == nullptr) {
        FEAT_TRACE("<FEAT> - No values returned in trim_ptr structure\n");
        return;
    }
    if (nx_reader_environment.debug) {
        print_debug_message("<FEAT> -   Extrusion Trim Structure Trim Count = %d Tags ",
                            trim->trim_count);
        for (int k = 0; trim->trim_objects != nullptr && k < trim->trim_count; ++k)
            print_message_continuation("%d ", as_int(trim->trim_objects[k]));
        print_message_continuation("\n");
    }
    read_limit_references(&r->w, Limit_Reference_Options{}, &r->refs);
}

// What is only traced: the sweep direction, the region and flags, the feature's parents.
void trace_extrusion(const Extruded_Read& r)
{
    double point[3] = {0, 0, 0}, axis[3] = {0, 0, 0};
    if (UF_MODL_ask_sweep_direction(r.w.read.feature, point, axis) == 0) {
        FEAT_TRACE("<FEAT> -     Pt of rev = %f %f %f\n", point[0], point[1], point[2]);
        FEAT_TRACE("<FEAT> -   Axis of rev = %f %f %f\n", axis[0], axis[1], axis[2]);
    }
    if (!nx_reader_environment.debug) return;
    const Extrude_Info& i = r.info;
    print_debug_message("<FEAT> - Extrusion region_point %f %f %f\n", i.region_point[0],
                        i.region_point[1], i.region_point[2]);
    print_debug_message(
        "<FEAT> - Extrusion region_specified %d solid_creation %d direction %f %f %f \n",
        i.region_specified, i.solid_creation, i.direction[0], i.direction[1], i.direction[2]);
    const Feat_struc* rec = r.w.read.rec;
    if (r.w.read.alone || rec == nullptr) return;
    const int parents = static_cast<int>(rec->parent_tags.size());
    print_debug_message("<FEAT> -   num_parents for SWEEP = %d\n", parents);
    if (parents >= 2) print_debug_message("<FEAT> -   SWEEP has %d parents\n", parents);
    for (int k = 0; k < parents; ++k) {
        const tag_t p = rec->parent_tags[static_cast<size_t>(k)];
        print_debug_message("<FEAT> -   Parent Tag %d = %d Type = %s Name = %s\n", k, as_int(p),
                            feature_type_text(p, "Failure to ask feature type").c_str(),
                            feature_name_text(p, "Failure to ask feature name").c_str());
    }
}

// The contour from a planar face of the finished feature, its changes taken back into the
// extrusion's data. FEATURE_READ, or the failure to give at once.
int take_face_contour(Extruded_Read* r, int* prim_ops)
{
    Extrude_Info& i = r->info;
    Sweep_Parameters p;
    for (int k = 0; k < 3; ++k) p.direction[k] = i.direction[k];
    p.limits[0] = i.values[LIMIT1];
    p.limits[1] = i.values[LIMIT2];
    p.limit_texts[0] = i.texts[LIMIT1];
    p.limit_texts[1] = i.texts[LIMIT2];
    p.offsets[0] = i.values[OFFSET1];
    p.offsets[1] = i.values[OFFSET2];
    p.offset_texts[0] = i.texts[OFFSET1];
    p.offset_texts[1] = i.texts[OFFSET2];
    const int result = contour_from_feature_faces(&r->w, &p, prim_ops, Face_Contour_Options{});
    if (result != FEATURE_READ) return result;
    for (int k = 0; k < 3; ++k) i.direction[k] = p.direction[k];
    i.values[LIMIT1] = p.limits[0];
    i.values[LIMIT2] = p.limits[1];
    i.texts[LIMIT1] = p.limit_texts[0];
    i.texts[LIMIT2] = p.limit_texts[1];
    i.values[OFFSET1] = p.offsets[0];
    i.values[OFFSET2] = p.offsets[1];
    i.texts[OFFSET1] = p.offset_texts[0];
    i.texts[OFFSET2] = p.offset_texts[1];
    return FEATURE_READ;
}

// The steps between the extrusion's data and the primitive: the profile and its loops, the trim,
// the guides, the face's contour when needed, the limit planes. FEATURE_READ to go on.
int read_profile_and_limits(Extruded_Read* r, int* prim_ops)
{
    Sweep_Work& w = r->w;
    Profile_Step_Options profile;
    profile.plane_unknown_on_failure = true;
    if (const int result = run_sweep_profile_step(&w, profile); result != FEATURE_READ)
        return result;
    if (w.read.alone) {
        w.domains.assign(1, 1);
    } else {
        select_region_and_domains(r);
        read_trim_references(r);
        run_sweep_guide_step(&w, Guide_Step_Options{});
    }
    trace_extrusion(*r);
    if (r->offsets && w.profile.size() >= 2)
        print_error_message("Error : Extrude with offsets and multiple profile curves not "
                            "supported\n");
    if (!w.read.alone && (r->offsets || !w.plane_known))
        if (const int result = take_face_contour(r, prim_ops); result != FEATURE_READ)
            return result;
    if (w.plane_known) {
        get_limit_plane(w.cpln, r->info.values[LIMIT1], r->info.direction, r->start_plane);
        get_limit_plane(w.cpln, r->info.values[LIMIT2], r->info.direction, r->end_plane);
    }
    return FEATURE_READ;
}

// The linear sweep record of the read (null when memory runs out): the limit references, the
// contour of the profile's loops on the contour plane, direction, limits, planes, offsets, taper.
GCO_Plswp* make_linear_sweep(const Extruded_Read& r)
{
    const Sweep_Work& w = r.w;
    std::vector<int32_t> counts(w.domains.begin(), w.domains.end());
    if (counts.empty()) counts.push_back(static_cast<int32_t>(w.profile.size()));
    const std::vector<int32_t> ids(w.profile.begin(), w.profile.end());
    const Plane_Frame plane = plane_frame_of(w.cpln), start = plane_frame_of(r.start_plane),
                      end = plane_frame_of(r.end_plane);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
    GCO_Cont_Def* contour = build_cont_def(static_cast<int>(counts.size()), counts.data(),
                                           ids.data(), CLOSED_CONTOUR, &plane);
    GCO_Plswp* sweep = nullptr;
    if (fi != nullptr && contour != nullptr && fill_limit_feature_info(r.refs, fi) == 0) {
        const Extrude_Info& i = r.info;
        const Vec3 direction{i.direction[0], i.direction[1], i.direction[2]};
        const Plswp_Limits limits{PARALLEL_LIMITS,
                                  {i.values[LIMIT1], i.texts[LIMIT1].c_str()},
                                  {i.values[LIMIT2], i.texts[LIMIT2].c_str()},
                                  &start,
                                  &end};
        sweep = create_plswp(GCO_FEATURE_FULL, fi, contour, &direction, &limits,
                             {i.values[OFFSET1], i.texts[OFFSET1].c_str()},
                             {i.values[OFFSET2], i.texts[OFFSET2].c_str()},
                             {i.values[TAPER], i.texts[TAPER].c_str()}, SWEEP_FLAG);
    }
    free_feature_info(&fi);
    free_cont_def(&contour);
    return sweep;
}

// The primitive at the next gco id. FEATURE_READ_FAILED when there is no profile to sweep or it
// cannot be made.
int place_linear_sweep(Extruded_Read* r)
{
    Sweep_Work& w = r->w;
    if (w.profile.empty()) {
        print_error_message("<FEAT> - Error - no profile curve for extrusion %d\n",
                            as_int(w.read.feature));
        return FEATURE_READ_FAILED;
    }
    FEAT_TRACE("<FEAT> -    creating linear sweep prim at gco id %d\n", *w.read.num_ents);
    GCO_Plswp* sweep = make_linear_sweep(*r);
    if (sweep == nullptr) {
        print_error_message("<FEAT> - Error - no memory for the linear sweep of %d\n",
                            as_int(w.read.feature));
        return FEATURE_READ_FAILED;
    }
    if (!place_sweep_primitive(w, PSOL_PRISM, "linear sweep", sweep, free_linear_sweep_record))
        return FEATURE_READ_FAILED;
    return w.result;
}

} // namespace

int get_extruded_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                              GCO_Data* slots, int capacity, int* next_id, int* prim_ops)
{
    Extruded_Read r;
    if (!init_sweep_work(&r.w, "EXTRUDED", feature, layer, idx, feat, count, slots, capacity,
                         next_id))
        return FEATURE_READ_FAILED;
    if (int mirrored = FEATURE_READ; read_mirrored_extrusion(&r.w, &mirrored)) return mirrored;
    if (!read_extrusion_data(&r)) return FEATURE_READ_FAILED;
    int result = read_profile_and_limits(&r, prim_ops);
    if (result == FEATURE_READ) result = place_linear_sweep(&r);
    finish_sweep_work(&r.w);
    return result;
}
