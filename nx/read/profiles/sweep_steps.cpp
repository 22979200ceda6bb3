// The steps every sweep reader takes: the feature rolled back so that the curves it consumed are
// alive again, its profile and guide curves read, the contour plane found, the roll-back undone
// on every path that made it, and the primitive placed.
#include "nx/read/profiles/sweep_steps.h"

#include <utility>

#include "gco/store/contours.h"
#include "gco/store/feature_records.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/profiles/contour_planes.h"
#include "nx/read/profiles/profile_curves.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_sweep_reading.h"
#include "runtime/messages.h"

namespace {

// What a feature read alone stands on: the one curve the face's own read made.
constexpr int ALONE_CURVE_ID = 1;

// "<label> = n, Tags = " and the tags as continuations (KWL_DEBUG only).
void trace_tags(const char* label, const std::vector<tag_t>& tags)
{
    if (!nx_reader_environment.debug) return;
    print_debug_message("<FEAT> - %s = %d, Tags = ", label, static_cast<int>(tags.size()));
    for (tag_t t : tags) print_message_continuation("%d ", as_int(t));
    print_message_continuation("\n");
}

// The objects read into ids, one slot kept free for the primitive. The objects that could not be
// read (0 when all were).
int read_curves(Sweep_Work* w, std::vector<tag_t> tags, std::vector<int>* ids)
{
    ids->clear();
    if (tags.empty()) return 0;
    const Feature_Read& r = w->read;
    const int status = read_profile_curves(r.slots, r.capacity - 1, r.num_ents,
                                           static_cast<int>(tags.size()), tags.data(), ids);
    return status < 0 ? -status : 0;
}

void write_no_profile_lines()
{
    print_debug_message("\n");
    print_debug_message("<FEAT> - Error - unable to get any profile curve details for sweep\n");
    print_debug_message("\n");
    print_debug_message("<FEAT> - Error - Sweep will NOT be processed\n\n");
}

// P2: the profile and guide objects NX lists. False when it lists none (reported).
bool ask_sweep_objects(Sweep_Work* w, std::vector<tag_t>* profile_tags)
{
    Nx_Array<tag_t> profile, guide;
    const int status =
        report_uf_failure("Failure from UF_MODL_ask_sweep_curves",
                          UF_MODL_ask_sweep_curves(w->read.feature, &profile.count, &profile.data,
                                                   &guide.count, &guide.data));
    if (status != 0) return false;
    if (profile.count < 0) profile.count = 0;
    if (guide.count < 0) guide.count = 0;
    *profile_tags = profile.copy();
    w->guide_tags = guide.copy();
    return true;
}

// P4 and P5: the profile read and its plane found. FEATURE_READ to go on, else the result.
int read_profile(Sweep_Work* w, const std::vector<tag_t>& tags, const Profile_Step_Options& options)
{
    const int errors = read_curves(w, tags, &w->profile);
    if (errors > 0) {
        print_debug_message("<FEAT> - Errors reading %d profile curves\n", errors);
        w->result = FEATURE_READ_PARTLY;
    }
    if (w->profile.empty()) {
        if (!tags.empty() || options.needs_profile) {
            write_no_profile_lines();
            return sweep_skipped(*w);
        }
        return FEATURE_READ;
    }
    double plane[9];
    if (get_contour_plane(w->read.slots, w->profile.data(), static_cast<int>(w->profile.size()),
                          plane) == 0) {
        for (int k = 0; k < 9; ++k) w->cpln[k] = plane[k];
        return FEATURE_READ;
    }
    print_warn_message("<WARNING> - Possible problem determining contour plane, check results\n");
    if (options.plane_unknown_on_failure) w->plane_known = false;
    return FEATURE_READ;
}

} // namespace

bool init_sweep_work(Sweep_Work* w, const char* what, tag_t feature, int layer, int idx,
                     Feat_struc* feat, int count, GCO_Data* slots, int capacity, int* next_id)
{
    if (!init_feature_read(&w->read, what, feature, layer, idx, feat, count, slots, capacity,
                           next_id))
        return false;
    w->count = w->read.alone ? 0 : count;
    return true;
}

int sweep_skipped(const Sweep_Work& w)
{
    const Feature_Read& r = w.read;
    if (r.alone || r.rec == nullptr || r.rec->child_tags.empty()) return FEATURE_READ_FAILED;
    return FEATURE_HISTORY_ABANDON;
}

int run_sweep_profile_step(Sweep_Work* w, const Profile_Step_Options& options)
{
    if (w->read.alone) {
        w->profile = {ALONE_CURVE_ID};
        return FEATURE_READ;
    }
    suppress_feature_for_parents(w->read.feats, w->read.idx, &w->undo);
    w->suppressed = true;
    std::vector<tag_t> profile_tags;
    if (!ask_sweep_objects(w, &profile_tags)) return FEATURE_READ_FAILED;
    trace_tags("n_profile_curves", profile_tags);
    return read_profile(w, profile_tags, options);
}

void run_sweep_guide_step(Sweep_Work* w, const Guide_Step_Options& options)
{
    if (w->read.alone) {
        w->guides.clear();
        if (options.alone_guide) w->guides.push_back(ALONE_CURVE_ID);
        return;
    }
    trace_tags("n_guide_curves", w->guide_tags);
    w->guide_errors = read_curves(w, w->guide_tags, &w->guides);
    if (w->guide_errors == 0) return;
    print_debug_message("<FEAT> - Errors reading %d guide curves\n", w->guide_errors);
    if (options.errors_make_partly) w->result = FEATURE_READ_PARTLY;
}

void finish_sweep_work(Sweep_Work* w)
{
    if (w->read.alone || !w->suppressed) return;
    w->suppressed = false;
    if (w->read.feats != nullptr)
        unsuppress_previous_features(w->read.feats, w->read.idx, &w->undo);
    if (w->undo != nullptr) UF_MODL_delete_list(&w->undo);
}

bool place_sweep_primitive(const Sweep_Work& w, int kind, const char* what, void* record,
                           void (*free_record)(void* record))
{
    Primitive_Placing placing;
    placing.kind = kind;
    placing.what = what;
    return place_read_primitive(w.read, placing, record, free_record);
}

Plane_Frame plane_frame_of(const double* plane)
{
    return Plane_Frame{{plane[0], plane[1], plane[2]},
                       {plane[3], plane[4], plane[5]},
                       {plane[6], plane[7], plane[8]}};
}

void free_linear_sweep_record(void* record)
{
    auto* sweep = static_cast<GCO_Plswp*>(record);
    free_plswp(&sweep);
}

void keep_region_curves(Sweep_Work* w, bool region_specified, const double* region_point)
{
    if (!region_specified || !w->plane_known) return;
    const Feature_Read& f = w->read;
    std::vector<int> region;
    const int status =
        select_region_curves(w->cpln, region_point, f.slots, f.capacity - 1, f.num_ents,
                             static_cast<int>(w->profile.size()), w->profile.data(), &region);
    if (status == 0 && !region.empty()) {
        w->profile = std::move(region);
        return;
    }
    print_error_message("ERROR - determining profile curves used in region\n");
    print_error_message("ERROR - All curves will be used\n");
}
