// The phases of the linear sweep writer its files share: what one sweep carries from its limits
// and trim faces through its lengths, texts and extrusion attempts to the splits.
#pragma once

#include <cstddef>
#include <vector>

#include "gco/store/contours.h"
#include "nx/write/features/csg_features.h"
#include "platform/nx/nx_uf.h"

struct GCO_Data;
struct GCO_Plswp;
struct GCO_Pcurve;

// The two ends of a sweep, and the values of a plane (origin, x axis, y axis).
enum Sweep_End : int {
    SWEEP_START = 0,
    SWEEP_FINISH = 1,
    SWEEP_ENDS = 2,
};
constexpr int PLANE_VALUES = 9;

// The parameter texts of one extrusion call, each with the value it stands for.
enum Extrusion_Text : int {
    EXTRUSION_TAPER = 0,
    EXTRUSION_START,
    EXTRUSION_END,
    EXTRUSION_OFFSET1,
    EXTRUSION_OFFSET2,
    EXTRUSION_TEXT_COUNT,
};
struct Extrusion_Texts {
    char* texts[EXTRUSION_TEXT_COUNT] = {}; // malloc'd
    double values[EXTRUSION_TEXT_COUNT] = {};
};

// A pcurve of the profile: its slot and a copy of its record taken before the contour is mended
// (which may turn the slot into a line or an arc and free the pcurve).
struct Kept_Pcurve {
    int id = 0;
    GCO_Pcurve* copy = nullptr;
};

// One contour solid's run of curves in the profile's curve list.
struct Profile_Run {
    int first = 0;
    int count = 0;
};

// One write of a linear sweep from phase to phase.
struct Linear_Sweep {
    // The call.
    GCO_Data* slots = nullptr;
    int* entity_count = nullptr;
    int id = 0;
    Csg_Operation_Record* record = nullptr;
    int operand = 0;
    GCO_Plswp* sweep = nullptr;
    int operation = 0; // the operation's code as the call found it

    // Limits: the trimming objects, their sides and the extrusion limits at either end.
    tag_t trim_objects[SWEEP_ENDS] = {NULL_TAG, NULL_TAG};
    int trim_directions[SWEEP_ENDS] = {1, 1};
    double limits[SWEEP_ENDS] = {0, 0};
    bool limits_found = false;

    // The other operand's bodies and the faces of them the extrusion runs to.
    std::vector<tag_t> trim_bodies;
    bool trim_bodies_read = true;
    std::vector<tag_t> trim_faces;
    bool face_trim = false; // the trim record is passed
    int sign = UF_NULLSIGN;

    // The sweep as it is extruded: a working copy of the record's direction, planes, lengths.
    double direction[3] = {0, 0, 0};
    Plane_Frame planes[SWEEP_ENDS] = {};
    double lengths[SWEEP_ENDS] = {0, 0};
    double taper = 0;

    // The profile: every curve's gco id, the run of each contour solid, the pcurves kept.
    std::vector<int> curve_ids;
    std::vector<Profile_Run> runs;
    std::vector<Kept_Pcurve> pcurves;
    bool all_pcurve = false;

    // The curves' NX tags, with the runs over them once the curves are made here.
    bool make_curves = false;
    std::vector<tag_t> curve_tags;
    std::vector<Profile_Run> tag_runs;
    tag_t sketch = NULL_TAG;
    bool sketch_given_up = false;

    Extrusion_Texts first; // the first contour solid's texts
    Extrusion_Texts later; // the texts of the later ones, naming the first's expressions
    bool taper_negated = false;

    // The extrusions: the features of the last attempt, the status of its last failure, the
    // solid ones (the result) and their bodies.
    std::vector<tag_t> features;
    size_t reported = 0; // the features NX reported in the attempt
    int failure = 0;
    std::vector<tag_t> objects;
    std::vector<tag_t> bodies;
};

// Limits and trim faces (linear_sweep_limits.cpp).
// The trimming objects, sides and limits of either end; limits_found when the analysis held.
void find_sweep_limits(Linear_Sweep& s);
// The trimming objects no split will use blanked (as a split leaves its tools) and forgotten.
void blank_trim_objects(Linear_Sweep& s);
// The other operand's bodies into trim_bodies; trim_bodies_read false when they cannot be read.
void read_trim_bodies(Linear_Sweep& s);
// With limit elements, the faces of the trim bodies the extrusion runs to: the trim record and
// the sign of the operation's Boolean, which the extrusion then takes over.
void select_sweep_trim_faces(Linear_Sweep& s);
// The trim record dropped and the Boolean handed back to the operation.
void drop_face_trim(Linear_Sweep& s);
// The trim record of the faces (they stay the sweep's).
UF_MODL_SWEEP_TRIM_object_s sweep_trim_record(Linear_Sweep& s);

// Lengths, curves and texts (linear_sweep_lengths.cpp).
// The working direction, planes, lengths and taper; oriented to the contour without trimming.
void orient_sweep_lengths(Linear_Sweep& s);
// The profile's curves and runs, checked against the block; -1 (reported) for a bad contour.
int gather_profile_curves(Linear_Sweep& s);
// The contour mended (the pcurves kept first) and the sketches of the primitive constrained;
// the curves' tags when all of them have one, else make_curves. 0 or -1 (reported).
int prepare_profile_curves(Linear_Sweep& s);
// The first contour solid's texts; 0 or -1 (out of memory, reported).
int make_first_texts(Linear_Sweep& s);
// The later contour solids' texts, from the first's once its expressions exist. 0 or -1.
int make_later_texts(Linear_Sweep& s);
void free_extrusion_texts(Extrusion_Texts& t);

// The attempt ladder (linear_sweep_attempts.cpp).
// The profile's curves made (and their sketch unless given up). 0, or -1 with the write failed.
int create_profile_curves(Linear_Sweep& s);
// The extrusions, retried reversed and then untrimmed while a trim record fails.
void run_extrusion_attempts(Linear_Sweep& s);
// The features of the last attempt whose bodies are solids, into objects and bodies.
void keep_solid_features(Linear_Sweep& s);
// Deletes each feature of the list; context names what they were.
void delete_sweep_features(Linear_Sweep& s, const char* context);

// Sheets and the B-rep route (linear_sweep_fallback.cpp).
// Features made but none solid: deleted; true when the profile sketch is given up and the
// curves are to be made and extruded again.
bool retry_after_sheets(Linear_Sweep& s);
// Every kept pcurve given back to its slot (or its copy freed when the slot kept it).
void restore_profile_pcurves(Linear_Sweep& s);
// The primitive written as a B-rep solid into objects. 0, or the solid writer's status.
int write_sweep_brep(Linear_Sweep& s);
// The profile's curves blanked.
void blank_profile_curves(const Linear_Sweep& s);

// The splits (linear_sweep_splits.cpp): the extrusions' bodies cut by each trimming object.
// 0, or the last failing split's status.
int split_by_trim_objects(const Linear_Sweep& s);

// Whether the feature diagnostics are on.
bool sweep_diags();
// The write status of the run set failed.
void fail_sweep_write();
