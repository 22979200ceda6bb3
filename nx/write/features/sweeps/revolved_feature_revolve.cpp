// The revolutions of a rotational sweep: the angles normalised into NX's range, one revolution a
// contour solid (the later ones naming the first one's expressions), the solid features handed
// back, and the primitive written as a B-rep solid when NX could not revolve it into solids.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/solid_writer.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/sweeps/revolved_feature_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double FULL_TURN = 360.0;
// A sweep this close to a turn is made a whole turn.
constexpr double FULL_TURN_MIN = 359.9999;
// Angles beyond this many degrees are no angles a model holds; shifting them by turns would
// never end.
constexpr double ANGLE_LIMIT = 1e9;
// The usage letter under which the solid writer writes a slot (it passes over others).
constexpr char USAGE_WRITE = 'n';

enum Revolve_String { START, END, OFFSET1, OFFSET2, STRING_COUNT };

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// The four parameter texts of one revolution, freed with it.
struct Revolve_Strings {
    char* text[STRING_COUNT] = {nullptr, nullptr, nullptr, nullptr};
    Revolve_Strings() = default;
    Revolve_Strings(const Revolve_Strings&) = delete;
    Revolve_Strings& operator=(const Revolve_Strings&) = delete;
    ~Revolve_Strings()
    {
        for (char* t : text) std::free(t);
    }
    bool complete() const
    {
        return std::all_of(std::begin(text), std::end(text), [](char* t) { return t != nullptr; });
    }
};

// The first solid's texts; the angle texts only when the angles are the record's own.
void first_strings(const GCO_Prswp& v, const Revolve_Angles& a, Revolve_Strings* s)
{
    s->text[START] = make_expression_string_ug(a.normalised ? nullptr : v.start_angle_exp, a.start);
    s->text[END] = make_expression_string_ug(a.normalised ? nullptr : v.end_angle_exp, a.end);
    s->text[OFFSET1] = make_expression_string_ug(v.offset1_exp, v.offset1);
    s->text[OFFSET2] = make_expression_string_ug(v.offset2_exp, v.offset2);
}

// The later solids' texts: each first text again, now naming the expression the first
// revolution made of it.
void later_strings(const GCO_Prswp& v, const Revolve_Angles& a, const Revolve_Strings& first,
                   Revolve_Strings* s)
{
    const double values[STRING_COUNT] = {a.start, a.end, v.offset1, v.offset2};
    for (int i = 0; i < STRING_COUNT; ++i)
        s->text[i] = make_expression_string_ug(first.text[i], values[i]);
}

// One contour solid revolved; its features kept while the solids have room. The NX
// status.
int revolve_solid(Revolve_Work& w, size_t k, const Revolve_Strings& s)
{
    uf_list_p_t objects = nullptr;
    int status = report_uf_failure("Failure to create profile list", UF_MODL_create_list(&objects));
    for (int i = 0; status == 0 && i < w.sizes[k]; ++i)
        status = report_uf_failure(
            "Failure to add to profile list",
            UF_MODL_put_list_item(objects, w.profile[static_cast<size_t>(w.starts[k] + i)]));
    char* limits[2] = {s.text[START], s.text[END]};
    char* offsets[2] = {s.text[OFFSET1], s.text[OFFSET2]};
    double region[3] = {0, 0, 0};
    double point[3] = {w.vase->axis_point.x, w.vase->axis_point.y, w.vase->axis_point.z};
    double direction[3] = {w.vase->axis_dir.x, w.vase->axis_dir.y, w.vase->axis_dir.z};
    tag_t* features = nullptr;
    int n = 0;
    if (status == 0)
        status = report_uf_failure("Creating Revolved Solid",
                                   UF_MODL_create_revolution(objects, nullptr, limits, offsets,
                                                             region, false, true, point, direction,
                                                             UF_NULLSIGN, &features, &n));
    for (int i = 0; status == 0 && i < n; ++i)
        if (w.kept.size() < w.starts.size()) w.kept.push_back(features[i]);
    if (status == 0) w.made += n;
    if (status == 0 && w.made > static_cast<int>(w.starts.size()))
        print_write_message("WARNING : more solids than expected from extrude feature\n");
    UF_free(features);
    if (objects != nullptr) UF_MODL_delete_list(&objects);
    return status;
}

// Every contour solid revolved; failures counted, the last one's status kept.
void revolve_solids(Revolve_Work& w, const Revolve_Angles& a)
{
    Revolve_Strings first, later;
    first_strings(*w.vase, a, &first);
    if (!first.complete()) {
        w.failures = 1;
        w.status = -1;
    }
    for (size_t k = 0; w.failures == 0 && k < w.starts.size(); ++k) {
        if (k == 1) later_strings(*w.vase, a, first, &later);
        const Revolve_Strings& s = k == 0 ? first : later;
        const int status = s.complete() ? revolve_solid(w, k, s) : -1;
        if (status != 0) {
            ++w.failures;
            w.status = status;
        }
    }
    if (w.failures > 0)
        fail_write();
    else if (w.made > 1)
        print_info_message("INFO : more than 1 Revolved solid created\n");
}

// The kept features whose bodies are solids.
std::vector<tag_t> solid_features(Revolve_Work& w)
{
    std::vector<tag_t> solids;
    for (tag_t feature : w.kept) {
        tag_t body = NULL_TAG;
        int type = 0;
        int status =
            report_uf_failure("Failure to ask feature body", UF_MODL_ask_feat_body(feature, &body));
        if (status == 0)
            status = report_uf_failure("Failure to ask feature body type",
                                       UF_MODL_ask_body_type(body, &type));
        if (status != 0) {
            fail_write();
            w.status = status;
        } else if (type == NX_BODY_TYPE_SOLID) {
            solids.push_back(feature);
        }
    }
    return solids;
}

// The kept features of a sheet, or of any failure: they go (each with its body, which deleting
// the feature alone would leave in the part beside the B-rep solid).
void delete_kept(Revolve_Work& w)
{
    print_error_message("ERROR : Sheet body created as Revolved Feature\n");
    print_error_message("ERROR : Parasolid processing will be used for this feature\n");
    std::sort(w.kept.begin(), w.kept.end());
    w.kept.erase(std::unique(w.kept.begin(), w.kept.end()), w.kept.end());
    for (tag_t feature : w.kept) {
        tag_t body = NULL_TAG;
        const tag_t doomed =
            UF_MODL_ask_feat_body(feature, &body) == 0 && body != NULL_TAG ? body : feature;
        report_uf_failure("Failure to delete sheet body extruded feature",
                          UF_OBJ_delete_object(doomed));
    }
    w.kept.clear();
    fail_write();
}

// The pcurves the mend simplified put back as they were, for the B-rep writer.
void restore_pcurves(Revolve_Work& w)
{
    for (auto& [id, pcurve] : w.pcurves) {
        GCO_Data& slot = w.slots[id];
        if (slot.header->entity_type == GCO_PCURVE) continue; // not simplified: its copy goes
        free_gco_entity(w.slots, id);
        slot.entity = pcurve;
        slot.header->entity_type = GCO_PCURVE;
        pcurve = nullptr;
    }
}

// The primitive as a B-rep solid. The solid writer's status.
int brep_fallback(Revolve_Work& w, int* count, tag_t** tags)
{
    restore_pcurves(w);
    GCO_Header* header = w.slots[w.id].header;
    const char usage = header->usage;
    header->usage = USAGE_WRITE;
    tag_t body = NULL_TAG;
    const int status = wr_solid_ug(w.slots, w.count, w.id, &body);
    header->usage = usage;
    if (status != 0) return status;
    *tags = static_cast<tag_t*>(std::malloc(sizeof(tag_t)));
    if (*tags == nullptr) return -1;
    (*tags)[0] = body;
    *count = 1;
    print_info_message("INFO : Rotational sweep solid successfully created via Parasolid\n");
    return 0;
}

bool hand_out(const std::vector<tag_t>& solids, int* count, tag_t** tags)
{
    *tags = static_cast<tag_t*>(std::malloc(sizeof(tag_t) * std::max<size_t>(solids.size(), 1)));
    if (*tags == nullptr) return false;
    std::copy(solids.begin(), solids.end(), *tags);
    *count = static_cast<int>(solids.size());
    return true;
}

} // namespace

Revolve_Angles normalise_revolve_angles(double start_radians, double end_radians)
{
    const double degrees = 180.0 / std::numbers::pi;
    Revolve_Angles a{start_radians * degrees, end_radians * degrees, false};
    if (!(std::fabs(a.start) < ANGLE_LIMIT && std::fabs(a.end) < ANGLE_LIMIT)) {
        a.valid = false;
        return a;
    }
    if (a.start > a.end) {
        std::swap(a.start, a.end);
        a.normalised = true;
    }
    for (; a.start < 0; a.normalised = true) a.start += FULL_TURN, a.end += FULL_TURN;
    for (; a.start >= FULL_TURN; a.normalised = true) a.start -= FULL_TURN, a.end -= FULL_TURN;
    for (; a.end - a.start < 0; a.normalised = true) a.end += FULL_TURN;
    if (a.end - a.start > FULL_TURN) {
        a.end = a.start + FULL_TURN;
        a.normalised = true;
    }
    if (a.end - a.start >= FULL_TURN_MIN) {
        a.start = 0;
        a.end = FULL_TURN;
        a.normalised = true;
    }
    return a;
}

int revolve_profile_ug(Revolve_Work& w, int* count, tag_t** tags)
{
    const Revolve_Angles a = normalise_revolve_angles(w.vase->start_angle, w.vase->end_angle);
    if (a.valid) {
        revolve_solids(w, a);
    } else {
        print_error_message("ERROR : angles of Revolved Solid out of range\n");
        fail_write();
        w.status = -1;
    }
    std::vector<tag_t> solids;
    if (w.failures == 0 && w.status == 0) solids = solid_features(w);
    if (w.status == 0 && solids.empty()) {
        if (w.kept.empty()) {
            print_error_message("ERROR : no Revolved solid created\n");
            fail_write();
        }
        w.status = -1;
    }
    if (w.status != 0 && !w.kept.empty()) delete_kept(w);
    if (w.status != 0) return brep_fallback(w, count, tags);
    if (!hand_out(solids, count, tags)) return -1;
    return 0;
}
