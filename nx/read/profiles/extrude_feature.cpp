// An extrude feature into a linear sweep primitive: NX's extrude data, the section's direction,
// the feature rolled back so that its profile curves are alive, the profile and its plane, the
// limits, offsets and taper as values with texts, the faces or datum planes its limits run to,
// and, for a sweep with offsets or a profile without a plane, the contour from a planar face of
// the finished feature.
#include <cmath>
#include <cstdio>

#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/profiles/contour_planes.h"
#include "nx/read/profiles/extrude_feature.h"
#include "nx/read/profiles/extrude_steps.h"
#include "nx/read/profiles/profile_curves.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

Extrude_Data::~Extrude_Data()
{
    UF_free(data.start_limit.value);
    UF_free(data.end_limit.value);
    UF_free(data.start_offset);
    UF_free(data.end_offset);
    UF_free(data.taper_angle);
}

namespace {

constexpr double OFFSET_PRESENT = 1e-7; // an offset above this makes the sweep a thin wall
constexpr const char* NO_TEXT = "0.0";
constexpr int NUMBER_TEXT_SIZE = 31; // a value written with "%.16g" takes at most 30 characters
constexpr int SWEEP_FLAG_PARALLEL = 1;
constexpr int CONTOUR_CLOSED = 1;
constexpr int SWEEP_FLAG_NONE = 0;

// An absent text is written as an empty one.
const char* shown(const char* text)
{
    return text != nullptr ? text : "";
}

std::string number_text(double value)
{
    char text[NUMBER_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%.16g", value);
    return text;
}

// NX's extrude data; false when NX cannot give it or it names no section.
bool ask_extrude_data(Extrude_Read* e)
{
    UF_MODL_mswp_extrude_s& d = e->nx.data;
    report_uf_failure("UF_MODL_mswp_init_extrude_data", UF_MODL_mswp_init_extrude_data(&d));
    if (report_uf_failure("UF_MODL_mswp_ask_extrude",
                          UF_MODL_mswp_ask_extrude(e->w.read.feature, &d)) != 0)
        return false;
    if (d.section == NULL_TAG) {
        write_raw_trace("<FEAT> - Error - null section tag for extrude\n");
        return false;
    }
    return true;
}

// The direction object's vector; false when NX cannot give one (a sweep without a direction
// would stand for no solid).
bool ask_direction(Extrude_Read* e)
{
    const tag_t direction = e->nx.data.direction;
    int type = 0, subtype = 0;
    report_uf_failure("Failure from UF_OBJ_ask_type_and_subtype",
                      UF_OBJ_ask_type_and_subtype(direction, &type, &subtype));
    EXTRUDE_TRACE("<FEAT> - extrude direction tag %d is type %d, stype %d\n", as_int(direction),
                  type, subtype);
    double* v = e->p.direction;
    if (report_uf_failure("UF_SO_ask_direction_of_dirr",
                          UF_SO_ask_direction_of_dirr(direction, v)) != 0)
        return false;
    EXTRUDE_TRACE("<FEAT> - extrude direction is %f %f %f\n", v[0], v[1], v[2]);
    if (std::hypot(v[0], v[1], v[2]) > 0.0) return true;
    write_raw_trace("<FEAT> - Error - null direction for extrude\n");
    return false;
}

// The texts NX gave: a distance limit's expression (none for a limit to objects), the taper's
// (or "0.0" without taper), the offsets' (or "0.0").
void limit_texts(const UF_MODL_mswp_extrude_s& d, const char* limits[2], const char** taper,
                 const char* offsets[2])
{
    if (d.start_limit.limit_type == NX_EXTRUDE_LIMIT_VALUE)
        EXTRUDE_TRACE("<FEAT> - start_limit type = %d\n", d.start_limit.limit_type);
    if (d.end_limit.limit_type == NX_EXTRUDE_LIMIT_VALUE)
        EXTRUDE_TRACE("<FEAT> - end_limit type = %d\n", d.end_limit.limit_type);
    if (d.taper_type == NX_EXTRUDE_TAPER_NONE)
        EXTRUDE_TRACE("<FEAT> - taper angle type = %d\n", d.taper_type);
    if (d.offset_flag) {
        EXTRUDE_TRACE("<FEAT> - start offset = %s\n", shown(d.start_offset));
        EXTRUDE_TRACE("<FEAT> -   end offset = %s\n", shown(d.end_offset));
    }
    limits[0] = d.start_limit.limit_type == NX_EXTRUDE_LIMIT_VALUE ? d.start_limit.value : nullptr;
    limits[1] = d.end_limit.limit_type == NX_EXTRUDE_LIMIT_VALUE ? d.end_limit.value : nullptr;
    *taper = d.taper_type != NX_EXTRUDE_TAPER_NONE ? d.taper_angle : NO_TEXT;
    offsets[0] = d.offset_flag ? d.start_offset : NO_TEXT;
    offsets[1] = d.offset_flag ? d.end_offset : NO_TEXT;
}

// The limits, offsets and taper as values, the distances and offsets with their values as texts.
void read_limits(Extrude_Read* e)
{
    const char *limits[2], *taper = nullptr, *offsets[2];
    limit_texts(e->nx.data, limits, &taper, offsets);
    EXTRUDE_TRACE("<FEAT> -    taper_angle = '%s'\n", shown(taper));
    EXTRUDE_TRACE("<FEAT> -    limits[0] = '%s', limits[1] = '%s'\n", shown(limits[0]),
                  shown(limits[1]));
    EXTRUDE_TRACE("<FEAT> -    offsets[0] = '%s', offsets[1] = '%s'\n", shown(offsets[0]),
                  shown(offsets[1]));
    Sweep_Parameters& p = e->p;
    for (int k = 0; k < 2; ++k) {
        p.limits[k] = evaluate_parameter_expression(limits[k]);
        p.limit_texts[k] = number_text(p.limits[k]);
        p.offsets[k] = evaluate_parameter_expression(offsets[k]);
        p.offset_texts[k] = number_text(p.offsets[k]);
    }
    e->taper = evaluate_parameter_expression(taper);
    e->taper_text = taper != nullptr ? taper : NO_TEXT;
    e->offsets =
        std::fabs(p.offsets[0]) > OFFSET_PRESENT || std::fabs(p.offsets[1]) > OFFSET_PRESENT;
    EXTRUDE_TRACE("<FEAT> -    Extrusion taper_angle = %f, lim1 = %f, lim2 = %f\n", e->taper,
                  p.limits[0], p.limits[1]);
    EXTRUDE_TRACE("<FEAT> -    Offset 1 = %f, offset 2 = %f\n", p.offsets[0], p.offsets[1]);
}

// The faces or datum planes a limit runs to, when one is not a distance.
void read_limit_faces(Extrude_Read* e)
{
    const UF_MODL_mswp_extrude_s& d = e->nx.data;
    if (d.start_limit.limit_type == NX_EXTRUDE_LIMIT_VALUE &&
        d.end_limit.limit_type == NX_EXTRUDE_LIMIT_VALUE) {
        EXTRUDE_TRACE("<FEAT> - No values returned in trim_ptr structure\n");
        return;
    }
    Limit_Reference_Options options;
    options.trace_every_reference = true;
    options.channel = Check_Channel::progress_file;
    read_limit_references(&e->w, options, &e->limits);
}

// The parameters and the parent features, for the trace.
void trace_parents(const Extrude_Read& e)
{
    if (!nx_reader_environment.debug || e.w.read.rec == nullptr) return;
    const Sweep_Parameters& p = e.p;
    write_raw_trace("<FEAT> -   Extrusion taper_angle = %s limits %s %s offsets %s %s\n",
                    e.taper_text.c_str(), p.limit_texts[0].c_str(), p.limit_texts[1].c_str(),
                    p.offset_texts[0].c_str(), p.offset_texts[1].c_str());
    const std::vector<tag_t>& parents = e.w.read.rec->parent_tags;
    const int n = static_cast<int>(parents.size());
    write_raw_trace("<FEAT> -   num_parents for EXTRUDE = %d\n", n);
    if (n >= 2) write_raw_trace("<FEAT> -   EXTRUDE has %d parents\n", n);
    for (int k = 0; k < n; ++k)
        write_raw_trace("<FEAT> -   Parent Tag %d = %d Type = %s Name = %s\n", k,
                        as_int(parents[k]),
                        feature_type_text(parents[k], "UF_MODL_ask_feat_type").c_str(),
                        feature_name_text(parents[k], "UF_MODL_ask_feat_name").c_str());
}

// The linear sweep primitive at the next id.
bool make_linear_sweep(Extrude_Read* e)
{
    const Sweep_Work& w = e->w;
    const Sweep_Parameters& p = e->p;
    EXTRUDE_TRACE("<FEAT> -    creating linear sweep prim at gco id %d\n", *w.read.num_ents);
    EXTRUDE_TRACE("<FEAT> -     direction = (%f %f %f), dist1,2 = %f %f\n", p.direction[0],
                  p.direction[1], p.direction[2], p.limits[0], p.limits[1]);
    double planes[2][9];
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < 9; ++i) planes[k][i] = w.cpln[i];
    if (w.plane_known)
        for (int k = 0; k < 2; ++k) get_limit_plane(w.cpln, p.limits[k], p.direction, planes[k]);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_DEFAULT);
    if (fi != nullptr) fill_limit_feature_info(e->limits, fi);
    const Plane_Frame contour_plane = plane_frame_of(w.cpln);
    const Plane_Frame start = plane_frame_of(planes[0]), end = plane_frame_of(planes[1]);
    const std::vector<int> one_loop{static_cast<int>(w.profile.size())};
    const std::vector<int>& counts = w.domains.empty() ? one_loop : w.domains;
    GCO_Cont_Def* contour = build_cont_def(static_cast<int>(counts.size()), counts.data(),
                                           w.profile.data(), CONTOUR_CLOSED, &contour_plane);
    const Vec3 direction{p.direction[0], p.direction[1], p.direction[2]};
    const Plswp_Limits limits{SWEEP_FLAG_PARALLEL,
                              {p.limits[0], p.limit_texts[0].c_str()},
                              {p.limits[1], p.limit_texts[1].c_str()},
                              &start,
                              &end};
    GCO_Plswp* sweep = fi == nullptr || contour == nullptr
                           ? nullptr
                           : create_plswp(GCO_FEATURE_FULL, fi, contour, &direction, &limits,
                                          {p.offsets[0], p.offset_texts[0].c_str()},
                                          {p.offsets[1], p.offset_texts[1].c_str()},
                                          {e->taper, e->taper_text.c_str()}, SWEEP_FLAG_NONE);
    free_feature_info(&fi);
    free_cont_def(&contour);
    if (sweep == nullptr) {
        print_error_message("<FEAT> - Error - the linear sweep of feature %d not made\n",
                            as_int(w.read.feature));
        return false;
    }
    return place_sweep_primitive(w, PSOL_PRISM, "linear sweep", sweep, free_linear_sweep_record);
}

// Steps after the extrude data: FEATURE_READ once the primitive is made.
int read_extrude(Extrude_Read* e)
{
    if (!ask_extrude_data(e)) return FEATURE_READ_FAILED;
    read_extrude_section(e);
    if (!ask_direction(e)) return FEATURE_READ_FAILED;
    Feature_Read& r = e->w.read;
    suppress_feature_for_parents(r.feats, r.idx, &e->w.undo);
    e->w.suppressed = true;
    read_extrude_profile(e);
    read_limits(e);
    if (e->w.profile.empty()) return FEATURE_READ_FAILED;
    get_curve_domains(r.slots, e->w.profile.data(), static_cast<int>(e->w.profile.size()),
                      &e->w.domains);
    read_limit_faces(e);
    trace_parents(*e);
    if (e->offsets && e->w.profile.size() >= 2)
        write_raw_trace("Error : Extrude with offsets and multiple profile curves not "
                        "supported\n");
    if (e->offsets || !e->w.plane_known) {
        Face_Contour_Options options;
        options.unite_too = true;
        options.sense_from_side = true;
        options.channel = Check_Channel::progress_file;
        if (contour_from_feature_faces(&e->w, &e->p, e->prim_ops, options) != FEATURE_READ)
            return FEATURE_READ_FAILED;
    }
    return make_linear_sweep(e) ? FEATURE_READ : FEATURE_READ_FAILED;
}

} // namespace

int get_extrude_feature_info(tag_t feature, int layer, int idx, Feat_struc* feat, int count,
                             GCO_Data* slots, int capacity, int* next_id, int* prim_ops)
{
    Extrude_Read e;
    if (!init_sweep_work(&e.w, "extrude", feature, layer, idx, feat, count, slots, capacity,
                         next_id))
        return FEATURE_READ_FAILED;
    // The dispatch gives a feature read alone no extrude reader: the roll-back needs the records.
    if (e.w.read.alone) return FEATURE_READ_FAILED;
    e.prim_ops = prim_ops;
    const int result = read_extrude(&e);
    finish_sweep_work(&e.w);
    return result;
}
