// What the phases of the sweep limit analysis share: the two ends of one linear sweep as they are
// found (trimming object, hits along the sweep line, normal), the lengths of the analysis in part
// units and the small vector helpers.
#pragma once

#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "maths/vecmath.h"
#include "platform/nx/nx_uf.h"

// Lengths of the analysis in millimetres (each divided by units_factor).
constexpr double SWEEP_LINE_HALF_MM = 5000.0; // the sweep line's half length, the overshoot
constexpr double LIMIT_INTERSECT_TOL_MM = 0.001;
constexpr double LIMIT_MIN_HALF_SPREAD_MM = 0.01;
constexpr double LIMIT_DEFAULT_HALF_SPREAD_MM = 50.0;
constexpr double LIMIT_MIN_TRANSLATION_MM = 0.0001;
// The shortest trim vector with a direction, in model units whatever the unit factor.
constexpr double LIMIT_MIN_TRIM_VECTOR = 0.0001;
// How near a plane normal must lie to the sweep vector for the contour to move onto its plane.
constexpr double LIMIT_NORMAL_ALONG_VECTOR = 0.99999;
// The smallest and largest distance of an end before any hit.
constexpr double LIMIT_NO_MIN = 1e20;
constexpr double LIMIT_NO_MAX = -1e20;
// Limit codes of a limit element: at the first end, at the second end.
constexpr int LIMIT_CODE_FIRST_LOW = 3, LIMIT_CODE_FIRST_HIGH = 5;
constexpr int LIMIT_CODE_SECOND_LOW = 6, LIMIT_CODE_SECOND_HIGH = 8;
// The limit elements looked at: the first two.
constexpr int LIMIT_ELEMENTS_MAX = 2;

// One end of the sweep (0 the start, 1 the end).
struct Limit_End {
    bool taken = false;   // a limit element was taken for the end
    int element_type = 0; // its surface's entity type (0: none); 0 again once it is dropped
    int surface_id = -1;  // the element's plane or psurface slot
    bool from_face = false;
    int code = 0;
    const char* label = "Limit";
    tag_t object = NULL_TAG; // the trimming object made in NX
    double min = LIMIT_NO_MIN, max = LIMIT_NO_MAX;
    bool has_point = false; // a hit, or the record's plane taken for the end
    Vec3 point{};
    tag_t hit = NULL_TAG; // the plane or face of the nearest hit
    bool has_normal = false;
    Vec3 normal{};
};

// One analysis: the sweep, its contour start point P and what each phase leaves for the next.
struct Limit_Analysis {
    GCO_Data* slots = nullptr;
    int entity_count = 0;
    int id = 0;
    GCO_Plswp* sweep = nullptr;
    Vec3 start{}; // P
    Vec3 vector{};
    int elements = 0; // limit elements kept after their trimming objects were made
    Limit_End ends[2];
    tag_t line = NULL_TAG;
    tag_t* trim_objects = nullptr;
    int* trim_directions = nullptr;
    double* limits = nullptr;
};

bool limit_diags();
double limit_mm(double mm); // millimetres in part units
Vec3 limit_sub(const Vec3& a, const Vec3& b);
Vec3 limit_plane_normal(const Plane_Frame& plane); // x axis cross y axis
// The record of slot id when it is of the entity type; null for an id outside the block.
void* limit_record(const Limit_Analysis& a, int id, int type);

// No trimming, the start direction +1 (the end too), the limits -5000 and +5000 mm.
void init_limit_outputs(tag_t trim_objects[2], int trim_directions[2], double limits[2]);
// The linear sweep of slot id and its contour start point. 0, or -1 with an error line.
int open_limit_analysis(GCO_Data* slots, int entity_count, int id, Limit_Analysis* a);
// The line through P along the vector with each record plane: Q1, Q2; false when parallel.
bool limit_plane_point(const Limit_Analysis& a, const Plane_Frame& plane, Vec3* q);

// The ends' trimming objects into the caller's outputs.
void publish_limit_outputs(const Limit_Analysis& a);
// Steps from the sweep line on (sweep_limits_hits.cpp): the line, its hits and normals, the ends'
// limits and sides, the contour's move, the line deleted. 0 or the failed step's status.
int run_limit_hits(Limit_Analysis& a);

// Phases of analyse_sweep_limits_ug after the sweep line's hits (sweep_limits_ends.cpp).
void take_record_plane_end(Limit_Analysis& a);
void order_limit_ends(Limit_Analysis& a);
void set_limit_distances(Limit_Analysis& a);
void set_trim_directions(Limit_Analysis& a);
int translate_contour(Limit_Analysis& a);
