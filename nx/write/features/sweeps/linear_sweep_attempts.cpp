// The extrusions of a linear sweep, one per contour solid: the profile's curves made (on a
// sketch unless it was given up), the ladder of attempts while a trimmed extrusion fails
// (reversed, then untrimmed), and the features whose bodies are solids kept.
#include <algorithm>

#include "gco/store/feature_records.h"
#include "nx/write/features/feature_expressions.h"
#include "nx/write/features/profile_sketch.h"
#include "nx/write/features/sweeps/linear_sweep_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The steps of the ladder.
enum Attempt : int {
    // The ladder moves down only. An extrusion without face trimming has just the first step,
    // because the other two answer a failure of trimming.
    ATTEMPT_NORMAL = 0,
    ATTEMPT_REVERSED = 1,
    ATTEMPT_UNTRIMMED = 2,
};

constexpr const char* TRIM_FAILED = "WARNING : failure creating trimmed extrude feature\n";

// Fills nine values in the order origin, x axis, y axis: k = 1 writes the x axis to plane[3]
// through plane[5].
void contour_plane(const Linear_Sweep& s, double plane[PLANE_VALUES])
{
    const Plane_Frame& p = s.sweep->contour->plane;
    const Vec3* axes[3] = {&p.origin, &p.x_axis, &p.y_axis};
    for (int k = 0; k < 3; ++k) {
        plane[3 * k] = axes[k]->x;
        plane[3 * k + 1] = axes[k]->y;
        plane[3 * k + 2] = axes[k]->z;
    }
}

void reverse(double direction[3])
{
    for (int k = 0; k < 3; ++k) direction[k] = -direction[k];
}

// The features one call made, appended up to one per contour solid; a feature listed already
// (NX may name it twice) is not listed again. NX reporting more than that is warned of.
void append_features(Linear_Sweep& s, const tag_t* made, int count)
{
    // The limit covers all calls of one attempt together, not each call.
    const size_t room = s.runs.size();
    const size_t reported = count > 0 ? static_cast<size_t>(count) : 0;
    s.reported += reported;
    for (size_t i = 0; i < reported; ++i)
        if (s.features.size() < room &&
            std::find(s.features.begin(), s.features.end(), made[i]) == s.features.end())
            s.features.push_back(made[i]);
    // Warns once per attempt, in the call where the total passes the limit. With 2 contour solids
    // and calls reporting 1, 2 and 1, the totals are 1, 3 and 4: the second call warns, and the
    // third doesn't, since 3 was already past 2.
    if (s.reported > room && s.reported - reported <= room)
        print_warn_message("WARNING : more solids than expected from extrude feature\n");
}

// One contour solid's curves extruded with the texts. 0 or the NX status.
int extrude_solid(Linear_Sweep& s, const Profile_Run& run, Extrusion_Texts& t)
{
    // Each step runs only while status is 0, so the first failure falls through to the list's
    // release and is returned.
    uf_list_p_t objects = nullptr;
    int status = report_uf_failure("Failure to create profile list", UF_MODL_create_list(&objects));
    for (int i = 0; status == 0 && i < run.count; ++i)
        status = report_uf_failure("Failure to add to profile list",
                                   UF_MODL_put_list_item(objects, s.curve_tags[run.first + i]));
    if (status == 0) {
        UF_MODL_SWEEP_TRIM_object_s trim = sweep_trim_record(s);
        char* limits[SWEEP_ENDS] = {t.texts[EXTRUSION_START], t.texts[EXTRUSION_END]};
        char* offsets[SWEEP_ENDS] = {t.texts[EXTRUSION_OFFSET1], t.texts[EXTRUSION_OFFSET2]};
        double region[3] = {0, 0, 0};
        tag_t* made = nullptr;
        int count = 0;
        status = report_uf_failure("Creating Extruded Solid",
                                   UF_MODL_create_extrusion(objects, s.face_trim ? &trim : nullptr,
                                                            t.texts[EXTRUSION_TAPER], limits,
                                                            offsets, region, false, true,
                                                            s.direction, s.sign, &made, &count));
        // The tags are copied into the record here because NX's array is freed next.
        if (status == 0 && made != nullptr) append_features(s, made, count);
        UF_free(made);
    }
    // Frees the list alone; the curves in it live on for a retry and for the blanking.
    if (objects != nullptr) UF_MODL_delete_list(&objects);
    return status;
}

// One attempt over every contour solid: the features made and the last failure's status.
void extrude_solids(Linear_Sweep& s)
{
    // Reset here so that the failure and the features describe the current attempt, not an earlier
    // one.
    s.features.clear();
    s.reported = 0;
    s.failure = 0;
    // A failed solid doesn't stop the loop: the others are still extruded and the last nonzero
    // status is kept. The later texts are rebuilt in each attempt, after its first solid.
    for (size_t i = 0; i < s.tag_runs.size(); ++i) {
        // The later solids name the first one's expressions, which exist once it is made.
        if (i == 1 && make_later_texts(s) != 0) {
            s.failure = -1;
            return;
        }
        const int status = extrude_solid(s, s.tag_runs[i], i == 0 ? s.first : s.later);
        if (status != 0) s.failure = status;
    }
}

} // namespace

// Packs the tags without gaps and records in tag_runs where each solid's tags lie. If runs of 4
// and 3 curves gave 3 and 3 tags, tag_runs would hold {0, 3} and {3, 3}, while runs stays {0, 4}
// and {4, 3}.
int create_profile_curves(Linear_Sweep& s)
{
    double plane[PLANE_VALUES];
    contour_plane(s, plane);
    s.curve_tags.assign(s.curve_ids.size(), NULL_TAG);
    s.tag_runs.clear();
    int made = 0;
    for (const Profile_Run& run : s.runs) {
        int created = 0;
        const int status = create_contour_curves_ug(run.count, &s.curve_ids[run.first], s.slots,
                                                    plane, &created, &s.curve_tags[made]);
        s.tag_runs.push_back(Profile_Run{made, created});
        made += created;
        // The run is recorded before this test, so curves made ahead of the failure stay in
        // curve_tags, where blank_profile_curves finds them.
        if (status != 0) {
            s.curve_tags.resize(made);
            print_error_message("ERROR : creating contour for Extruded Solid\n");
            fail_sweep_write();
            return -1;
        }
    }
    s.curve_tags.resize(made);
    if (s.sketch_given_up) return 0;
    // A refused sketch isn't an error: the curves exist already and the extrusion takes their tags
    // either way.
    if (create_profile_sketch_ug(s.curve_tags.data(), made, plane, &s.sketch) != 0) {
        print_error_message("Error creating sketch from curves - using curves\n");
        s.sketch = NULL_TAG;
    }
    return 0;
}

void run_extrusion_attempts(Linear_Sweep& s)
{
    for (int attempt = ATTEMPT_NORMAL;;) {
        extrude_solids(s);
        // Turned back before the result is looked at, so the direction is the original one again
        // whether the reversed attempt worked or not, and the untrimmed attempt starts from it.
        if (attempt == ATTEMPT_REVERSED) reverse(s.direction);
        if (s.failure == 0) {
            if (s.features.size() > 1)
                print_info_message("INFO : more than 1 Extruded solid created\n");
            return;
        }
        if (s.face_trim && attempt == ATTEMPT_NORMAL) {
            // A failed attempt may still have made features for some solids; they go first, or the
            // retry would leave duplicates in the part.
            delete_sweep_features(s, "Failure to delete extruded feature");
            print_warn_message("%s", TRIM_FAILED);
            print_warn_message("WARNING : retrying with reversed direction\n");
            reverse(s.direction);
            attempt = ATTEMPT_REVERSED;
        } else if (attempt == ATTEMPT_REVERSED) {
            delete_sweep_features(s, "Failure to delete extruded feature");
            print_warn_message("%s", TRIM_FAILED);
            print_warn_message("WARNING : retrying without any trimming\n");
            drop_face_trim(s);
            attempt = ATTEMPT_UNTRIMMED;
        } else {
            // Features of this last attempt stay listed; retry_after_sheets deletes them, as
            // keep_solid_features keeps no object after a failure.
            fail_sweep_write();
            return;
        }
    }
}

// Keeps objects and bodies parallel: index i names a feature and its body in both.
void keep_solid_features(Linear_Sweep& s)
{
    s.objects.clear();
    s.bodies.clear();
    if (s.failure != 0) return;
    for (tag_t feature : s.features) {
        tag_t body = NULL_TAG;
        int type = 0;
        if (report_uf_failure("Failure to ask feature body",
                              UF_MODL_ask_feat_body(feature, &body)) != 0 ||
            report_uf_failure("Failure to ask feature body type",
                              UF_MODL_ask_body_type(body, &type)) != 0) {
            // The feature is left out and the write marked failed, but the remaining features are
            // still examined.
            fail_sweep_write();
            continue;
        }
        // Sheets are passed over but stay in features; when nothing else was kept, that is how
        // retry_after_sheets recognises the case.
        if (type != NX_BODY_TYPE_SOLID) continue;
        s.objects.push_back(feature);
        s.bodies.push_back(body);
    }
}

// The list is emptied even when a deletion fails, so no later step meets these tags again.
void delete_sweep_features(Linear_Sweep& s, const char* context)
{
    for (tag_t feature : s.features) report_uf_failure(context, UF_OBJ_delete_object(feature));
    s.features.clear();
}
