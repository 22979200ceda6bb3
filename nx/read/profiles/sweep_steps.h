// What the sweep readers share: the working values of one read, the profile and guide steps
// (the feature rolled back so that the curves it consumed are alive, the curves read, the
// contour plane found), the check of parameter texts against the feature's expressions, the
// limit (trim) references, the contour taken from a planar face of the finished feature, and the
// primitive's slot.
#pragma once

#include <string>
#include <vector>

#include "nx/read/features/feature_read.h"

struct uf_list_s;
struct GCO_Feature_Info;
struct Plane_Frame;

struct Sweep_Work {
    Feature_Read read;         // the call (alone: single_feature_mode)
    int count = 0;             // records in read.feats (0 alone)
    uf_list_s* undo = nullptr; // the roll-back's list, while the feature is suppressed
    bool suppressed = false;   // the roll-back is still to be undone
    int result = FEATURE_READ; // FEATURE_READ_PARTLY once some curves could not be read
    std::vector<int> profile;  // gco ids of the profile curves
    std::vector<int> guides;   // gco ids of the guide curves
    std::vector<tag_t>
        guide_tags;           // the guide objects as NX listed them (the guide step reads them)
    int guide_errors = 0;     // guide objects the guide step could not read
    std::vector<int> domains; // curves per closed loop of the profile (empty: one loop)
    double cpln[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // before anything is known of it
    bool plane_known = true;
};

// The call's values into w (alone: single_feature_mode; the record feat[idx] unless alone).
// False, with init_feature_read's error line naming what, when the slots or (unless alone) the
// record are missing: the reader gives FEATURE_READ_FAILED.
bool init_sweep_work(Sweep_Work* w, const char* what, tag_t feature, int layer, int idx,
                     Feat_struc* feat, int count, GCO_Data* slots, int capacity, int* next_id);

// Whether a failed contour plane marks the plane unknown (REVOLVED, EXTRUDED) or only warns;
// whether a sweep that lists no profile object at all is given up as one whose profile cannot be
// read (a tube's pipe needs only its guides).
struct Profile_Step_Options {
    bool plane_unknown_on_failure = false;
    bool needs_profile = true;
};
// The profile step: the feature rolled back, its profile curves read (one slot kept free for the
// primitive), the contour plane found. Alone: the profile is gco id 1 and the plane the initial
// one. FEATURE_READ to go on (w->result FEATURE_READ_PARTLY when some profile curves could not
// be read), else the reader's result: FEATURE_READ_FAILED when NX gives no sweep curves, or when
// no profile curve could be read (FEATURE_HISTORY_ABANDON then when the feature has children);
// the reader then runs its clean-up, which finish_sweep_work ends.
int run_sweep_profile_step(Sweep_Work* w, const Profile_Step_Options& options);
// The guide step: w->guide_tags read into w->guides (one slot kept free for the primitive;
// alone: gco id 1 when alone_guide). w->guide_errors the objects that could not be read; when
// there are some and errors_make_partly, w->result becomes FEATURE_READ_PARTLY.
struct Guide_Step_Options {
    bool errors_make_partly = true;
    bool alone_guide = false;
};
void run_sweep_guide_step(Sweep_Work* w, const Guide_Step_Options& options);
// The loop around region_point in place of the profile when the region is specified and the
// contour plane known (one slot kept for the primitive); all curves kept, with the two error
// lines, when no loop is found.
void keep_region_curves(Sweep_Work* w, bool region_specified, const double* region_point);
// The roll-back undone when it is still to be (never for a feature read alone): the earlier
// features, the parents and the feature brought back, the undo list deleted.
void finish_sweep_work(Sweep_Work* w);
// A sweep that makes nothing: FEATURE_READ_FAILED alone or without children, else
// FEATURE_HISTORY_ABANDON.
int sweep_skipped(const Sweep_Work& w);
// A contour plane's nine values (origin, u axis, v axis) as a record's plane frame.
Plane_Frame plane_frame_of(const double* plane);
// place_sweep_primitive's free of a linear sweep record.
void free_linear_sweep_record(void* record);
// The psol of kind holding record at *num_ents (place_read_primitive's rules).
bool place_sweep_primitive(const Sweep_Work& w, int kind, const char* what, void* record,
                           void (*free_record)(void* record));

// --- Parameter texts checked against the feature's expressions: one line set per parameter.
struct Expression_Check_Line {
    const char* error = "";      // the text, the expression's value, the evaluated value
    const char* match = "";      // the text, the evaluated value
    const char* assumption = ""; // the text, the value
    bool match_after_error = false;
};
enum class Check_Channel {
    debug,         // traces on the debug channel when KWL_DEBUG is set, errors always
    progress_file, // every line into the progress file: errors always, the rest with KWL_DEBUG
};
struct Expression_Check {
    const Expression_Check_Line* lines = nullptr;
    int count = 0;
    const char* query_failure =
        nullptr; // reported when the expressions cannot be asked (null: not)
    Check_Channel channel = Check_Channel::debug;
};
// texts[i] becomes the text of the feature's expression i when it has one (its value compared
// with values[i] within EXPRESSION_CHECK_TOLERANCE; a failed string query keeps texts[i], a
// failed value query compares nothing), else values[i] written with "%g". values are kept. The
// number of the feature's expressions (0 when they cannot be asked).
constexpr double EXPRESSION_CHECK_TOLERANCE = 1e-5;
int check_parameter_expressions(tag_t feature, const Expression_Check& check, std::string* texts,
                                const double* values);

// --- The faces and datum planes that bound a sweep whose limits are not plain distances: the
// TRIM_FACE references of the feature, read (or found read) into the block.
struct Limit_References {
    std::vector<int> ids;   // one entry per feature reference, -1 unfilled
    std::vector<int> kinds; // parallel: the reference kind, 1 a datum plane
    int found = 0;          // entries filled, from the front
};
struct Limit_Reference_Options {
    bool trace_every_reference = false; // the extrude feature's per-reference type trace
    // debug: traces on the debug channel with KWL_DEBUG, the plane lines there always;
    // progress_file (the extrude feature's): the same lines straight into the progress file.
    Check_Channel channel = Check_Channel::debug;
};
// The references asked (w->read.feature) and read: each TRIM_FACE one through
// get_ref_face_gco_id; a datum plane that gives nothing there is a plane slot whose he_id is its
// tag, else its DATUM_PLANE feature read into a new blanked plane slot (he_id the feature). One
// slot below capacity stays for the primitive. 0 (refs empty without references), -1 for a
// missing w or refs, or the status of the failed reference query.
int read_limit_references(Sweep_Work* w, const Limit_Reference_Options& options,
                          Limit_References* refs);
// The first refs.found entries into fi (num_faces, face_ids, face_flags; fi's own arrays, any
// old ones freed): one is kind 8, two 5 and 8. 0, or -1 (null fi, no memory: fi holds none).
int fill_limit_feature_info(const Limit_References& refs, GCO_Feature_Info* fi);

// --- The contour from a planar face of the finished feature (a sweep with offsets, or whose
// contour plane the curves did not give). The values the face may change, in and out.
struct Sweep_Parameters {
    double direction[3] = {0, 0, 0};
    double limits[2] = {0, 0};
    std::string limit_texts[2];
    double offsets[2] = {0, 0};
    std::string offset_texts[2];
};
struct Face_Contour_Options {
    bool unite_too = false; // a united sweep's sense too (the extrude feature's)
    // The side test may clear the sense, and it and the direction set are traced in full (the
    // extrude feature's).
    bool sense_from_side = false;
    // debug: traces on the debug channel with KWL_DEBUG, notices there always, errors on the
    // error channel; progress_file: every line straight into the progress file, traces with
    // KWL_DEBUG (the extrude feature's).
    Check_Channel channel = Check_Channel::debug;
};
// The roll-back undone, the feature's faces tried in order until a plane not parallel to the
// direction gives the contour: w->profile, w->domains and w->cpln from it (the outer loop first),
// w->plane_known set, offsets dropped, a start limit moved to 0, the direction turned for a
// primitive booleaned at creation (subtracted: dot x direction; united: -dot x direction). The
// slots the face read added keep their he_id only for the profile's curves. FEATURE_READ, or
// FEATURE_READ_FAILED (the message written, *prim_ops given back its entry value) when the
// feature has no face or no face gives the contour.
int contour_from_feature_faces(Sweep_Work* w, Sweep_Parameters* p, int* prim_ops,
                               const Face_Contour_Options& options);
