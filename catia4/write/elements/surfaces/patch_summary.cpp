/*
 * Measures a packed polynomial surface of a x b patches and makes an 8-unit summary per patch with
 * its edge lengths, joint angles and seam gaps. build_patch_summary_catia unpacks the coefficients
 * into a Summary_Work, then runs one pass over the edges along u and one over those along v. Both
 * passes collect into the same Patch_Result entries, setting display counts and extending boxes;
 * finish_boxes must follow them because it adds the margins. Finally store_results copies counts
 * and boxes back into the packed surface and the rest into the summary.
 */
#include "catia4/write/elements/surfaces/patch_summary.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/surfaces/surface_patchwork.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/writer_codes.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// 21 samples at steps of 0.05 run from 0 to 1 with both ends included.
constexpr int EDGE_SAMPLES = 21;
constexpr double SAMPLE_STEP = 0.05;
constexpr double CHORD_TOLERANCE_MM = 0.2;
constexpr double LARGEST_SEGMENT_MM = 15.0;
constexpr double BOX_MARGIN_MM = 0.2;
constexpr double DEGENERATE_NORMAL = 1e-9;
constexpr double START_OFFSET = 0.01; // where a degenerate start edge takes its normal
constexpr double END_OFFSET = 0.99;
constexpr double MID_LINE = 0.5;
constexpr int INTERIOR_GRID = 9; // points at 0.1 p, 0.1 q for p, q = 1..9
constexpr double INTERIOR_STEP = 0.1;
constexpr int SMALL_GRID = 4; // fewer patches than this one way: mid-lines too
constexpr double RIGHT_ANGLE_NEAR = 1e-5;
constexpr double NULL_VECTOR_SQUARED = 1e-9;
constexpr double COSINE_ONE = 0.999999999999999;
// Boxes start inverted, low above high, so that the first point within this range replaces both
// bounds.
constexpr float BOX_START = 100000.0f;
constexpr int LARGEST_COUNT = 0x7FFF; // a display count keeps to its halfword

// Places of the 8-byte units in one patch's summary. The first four hold pairs of singles and the
// last four doubles, which Patch_Result mirrors with its two arrays.
enum Summary_Unit {
    GAP_U = 0,
    ANGLES_U1 = 1,
    GAP_V = 2,
    ANGLES_V1 = 3,
    LENGTH_U0 = 4,
    LENGTH_U1 = 5,
    LENGTH_V0 = 6,
    LENGTH_V1 = 7,
    SUMMARY_UNITS = 8
};

double pi()
{
    return 4.0 * std::atan(1.0);
}

// One patch's part of the summary, and its counts and box, before they go
// into the summary and the packed surface.
struct Patch_Result {
    float pairs[4][2] = {}; // units 0-3
    double lengths[4] = {}; // units 4-7
    int count_u = 0, count_v = 0;
    float box[CATIA_BOX_SINGLES] = {BOX_START,  -BOX_START, BOX_START,
                                    -BOX_START, BOX_START,  -BOX_START};
};

// An edge of a patch: along u at a constant v, or along v at a constant u.
enum Edge_Direction { ALONG_U, ALONG_V };
// The normals need not be unit: inner edges store raw cross products. vec_angle_catia scales what
// it is given, so joint_of can take either.
struct Edge_Samples {
    Vec3 points[EDGE_SAMPLES];
    Vec3 cross[EDGE_SAMPLES]; // the cross-boundary derivatives
    Vec3 normals[EDGE_SAMPLES];
};

// The joint of two edges: the largest folded angles and the largest gap.
struct Joint {
    double normal = 0.0, derivative = 0.0, gap = 0.0;
};

// Patches and results both lie at i * b + j, the order of the packed surface. The x, y and z
// pointers of the patches lead into coefficients, so that vector must not be resized once
// load_patches is done.
struct Summary_Work {
    int a = 0, b = 0;
    std::vector<double> coefficients;
    std::vector<int64_t> at; // the byte of each patch in the packed surface
    std::vector<Catia_Patch> patches;
    std::vector<Patch_Result> results;
    bool small = false;
    double chord = 0.0, largest = 0.0;
    Catia_Patch& patch(int i, int j) { return patches[static_cast<size_t>(i) * b + j]; }
    Patch_Result& result(int i, int j) { return results[static_cast<size_t>(i) * b + j]; }
};

// Horner over one axis: value, d/du and d/dv.
void horner(const double* a, int c, int d, double u, double v, double* p, double* pu, double* pv)
{
    double value = 0.0, du = 0.0, dv = 0.0;
    // a[k * c + i] is the factor of u to the i times v to the k, so c counts the terms in u and d
    // those in v.
    for (int k = d - 1; k >= 0; --k) {
        double row = 0.0, row_u = 0.0;
        for (int i = c - 1; i >= 0; --i) {
            // The derivative needs the value from before this step, so it is updated first. For 1
            // + 2u + 3u^2 at u = 2, row runs 3, 8, 17 and row_u runs 0, 3, 14. The same order
            // holds for dv and value below.
            row_u = row_u * u + row;
            row = row * u + a[k * c + i];
        }
        dv = dv * v + value;
        value = value * v + row;
        du = du * v + row_u;
    }
    *p = value;
    if (pu != nullptr) *pu = du;
    if (pv != nullptr) *pv = dv;
}

Vec3 cross_of(const Vec3& a, const Vec3& b)
{
    Vec3 out;
    vec_cross(a, b, &out);
    return out;
}

// The 21 samples of an edge at the constant `at`; an outer edge's normals
// made unit, a degenerate one's taken just inside.
void sample_edge(const Catia_Patch& p, Edge_Direction direction, double at, bool outer,
                 Edge_Samples* e)
{
    for (int k = 0; k < EDGE_SAMPLES; ++k) {
        const double t = SAMPLE_STEP * k;
        const double u = direction == ALONG_U ? t : at, v = direction == ALONG_U ? at : t;
        Vec3 su, sv;
        eval_patch_point_derivs(p, u, v, &e->points[k], &su, &sv);
        e->cross[k] = direction == ALONG_U ? sv : su;
        // Inner edges keep the raw cross product, however short; only outer edges get the fallback
        // below.
        if (!outer) {
            e->normals[k] = cross_of(su, sv);
            continue;
        }
        // A result of 0 means that a unit normal could be made on the edge itself.
        if (vec_cross_unit(su, sv, &e->normals[k], DEGENERATE_NORMAL) == 0) continue;
        // A side collapsed to a point has no normal on it: take the one just inside.
        const double inside = at < MID_LINE ? START_OFFSET : END_OFFSET;
        // The point taken inside is dropped: lengths, gaps and boxes still use the sample on the
        // edge.
        Vec3 point;
        if (direction == ALONG_U) {
            eval_patch_point_derivs(p, u, inside, &point, &su, &sv);
            e->cross[k] = sv;
        } else {
            eval_patch_point_derivs(p, inside, v, &point, &su, &sv);
        }
        e->normals[k] = cross_of(su, sv);
    }
}

Joint joint_of(const Edge_Samples& e, const Edge_Samples& f, bool single_patch)
{
    Joint j;
    // Sample k of one edge is set against sample k of the other, which works because both were
    // taken at the same parameters. The worst sample decides each of the three values.
    for (int k = 0; k < EDGE_SAMPLES; ++k) {
        double angle;
        vec_angle_catia(e.normals[k], f.normals[k], &angle);
        j.normal = std::max(j.normal, fold_normal_angle(angle));
        vec_angle_catia(e.cross[k], f.cross[k], &angle);
        j.derivative = std::max(j.derivative, fold_normal_angle(angle));
        double gap;
        vec_distance(e.points[k], f.points[k], &gap);
        j.gap = std::max(j.gap, gap);
    }
    // A lone patch whose opposite sides turn a right angle is no fold.
    if (single_patch && std::fabs(j.normal - pi() / 2.0) <= RIGHT_ANGLE_NEAR) j.normal = 0.0;
    return j;
}

void put_pair(Patch_Result& r, int unit, double first, double second)
{
    r.pairs[unit][0] = single_value_catia(first);
    r.pairs[unit][1] = single_value_catia(second);
}

// Length and display count of the sampled points.
void estimate(const Summary_Work& w, const Vec3* points, double* length, int* count)
{
    // Reads the Vec3 array as one row of doubles, three to a point. The tolerances in w are in
    // host units like the points.
    estimate_segment_length_catia(&points[0].x, EDGE_SAMPLES, w.chord, w.largest, length, count);
    *count = std::min(*count, LARGEST_COUNT);
}

// On small grids: the iso-line at 0.5 across the direction, its count
// replacing the patch's when larger; its points extend the box.
void mid_line(Summary_Work& w, int i, int j, Edge_Direction direction)
{
    // Does nothing on larger grids. The edge count must have been set before the call, since the
    // larger of the two is kept here and a later assignment would lose it. The length found is not
    // stored; the patch keeps its edge lengths.
    if (!w.small) return;
    Vec3 points[EDGE_SAMPLES];
    const Catia_Patch& p = w.patch(i, j);
    for (int k = 0; k < EDGE_SAMPLES; ++k) {
        const double t = SAMPLE_STEP * k;
        eval_patch_point(p, direction == ALONG_U ? t : MID_LINE,
                         direction == ALONG_U ? MID_LINE : t, &points[k]);
    }
    double length;
    int count;
    estimate(w, points, &length, &count);
    Patch_Result& r = w.result(i, j);
    int& kept = direction == ALONG_U ? r.count_u : r.count_v;
    kept = std::max(kept, count);
    extend_box_float(r.box, points, EDGE_SAMPLES);
}

// The unit numbers of one direction's pass: the edges along u (v = 0, 1) or
// along v (u = 0, 1).
struct Pass {
    Edge_Direction direction;
    int start_length, end_length, end_angles, seam_gap;
};
// Edges along u lie at v = 0 and v = 1, so this pass fills the V units and the other one the U
// units.
const Pass PASS_ALONG_U = {ALONG_U, LENGTH_V0, LENGTH_V1, ANGLES_V1, GAP_V};
const Pass PASS_ALONG_V = {ALONG_V, LENGTH_U0, LENGTH_U1, ANGLES_U1, GAP_U};

// Patch (lane, step): along u the lanes are i and the steps j; along v the
// other way round.
Catia_Patch& pass_patch(Summary_Work& w, const Pass& s, int lane, int step)
{
    // Lets the edge functions be written once for both directions: lane 2, step 0 is patch (2, 0)
    // along u and patch (0, 2) along v.
    return s.direction == ALONG_U ? w.patch(lane, step) : w.patch(step, lane);
}
Patch_Result& pass_result(Summary_Work& w, const Pass& s, int lane, int step)
{
    return s.direction == ALONG_U ? w.result(lane, step) : w.result(step, lane);
}
int& pass_count(Patch_Result& r, const Pass& s)
{
    return s.direction == ALONG_U ? r.count_u : r.count_v;
}

// Assigns the count of the lane's first patch, so it must run before the lane's other edges. The
// samples are kept for take_seam.
void take_start_edge(Summary_Work& w, const Pass& s, int lane, Edge_Samples* kept)
{
    sample_edge(pass_patch(w, s, lane, 0), s.direction, 0.0, true, kept);
    double length;
    int count;
    estimate(w, kept->points, &length, &count);
    Patch_Result& r = pass_result(w, s, lane, 0);
    // start_length is a unit number, while lengths begins at unit 4: LENGTH_V0, unit 6, goes to
    // lengths[2].
    r.lengths[s.start_length - LENGTH_U0] = length;
    pass_count(r, s) = count;
    extend_box_float(r.box, kept->points, EDGE_SAMPLES);
    mid_line(w, s.direction == ALONG_U ? lane : 0, s.direction == ALONG_U ? 0 : lane, s.direction);
}

// Handles the border between two neighbouring patches for both at once. The angles go only to the
// patch whose end edge it is.
void take_inner_edge(Summary_Work& w, const Pass& s, int lane, int step)
{
    Edge_Samples end, start;
    sample_edge(pass_patch(w, s, lane, step), s.direction, 1.0, false, &end);
    sample_edge(pass_patch(w, s, lane, step + 1), s.direction, 0.0, false, &start);
    // Along u the next patch's points give the length, along v this one's.
    double length;
    int count;
    estimate(w, s.direction == ALONG_U ? start.points : end.points, &length, &count);
    Patch_Result& r = pass_result(w, s, lane, step);
    Patch_Result& next = pass_result(w, s, lane, step + 1);
    // Both patches get the same length, so they agree on the shared edge even where their own
    // points differ slightly.
    r.lengths[s.end_length - LENGTH_U0] = length;
    next.lengths[s.start_length - LENGTH_U0] = length;
    // This patch already has the count of its start edge, so the larger one wins. For the next
    // patch this is its first count in the pass, so it is assigned. Steps must therefore run
    // upwards.
    pass_count(r, s) = std::max(pass_count(r, s), count);
    pass_count(next, s) = count;
    extend_box_float(r.box, end.points, EDGE_SAMPLES);
    extend_box_float(next.box, start.points, EDGE_SAMPLES);
    const int i = s.direction == ALONG_U ? lane : step, j = s.direction == ALONG_U ? step : lane;
    mid_line(w, i, j, s.direction);
    const Joint joint = joint_of(end, start, w.a * w.b == 1);
    put_pair(r, s.end_angles, joint.normal, joint.derivative);
}

// Compares the lane's last edge with its kept first edge, as if the surface closed on itself. On
// an open surface the gap is the largest distance between matching samples of the opposite sides.
void take_seam(Summary_Work& w, const Pass& s, int lane, int last, const Edge_Samples& kept)
{
    Edge_Samples end;
    sample_edge(pass_patch(w, s, lane, last), s.direction, 1.0, true, &end);
    double length;
    int count;
    estimate(w, end.points, &length, &count);
    Patch_Result& r = pass_result(w, s, lane, last);
    r.lengths[s.end_length - LENGTH_U0] = length;
    pass_count(r, s) = std::max(pass_count(r, s), count);
    extend_box_float(r.box, end.points, EDGE_SAMPLES);
    const int i = s.direction == ALONG_U ? lane : last, j = s.direction == ALONG_U ? last : lane;
    mid_line(w, i, j, s.direction);
    const Joint joint = joint_of(end, kept, w.a * w.b == 1);
    put_pair(r, s.end_angles, joint.normal, joint.derivative);
    // Only the last patch of a lane gets a gap, written twice; the others keep the zeros they
    // started with.
    put_pair(r, s.seam_gap, joint.gap, joint.gap);
}

// One direction: the first lane's start edges kept, the inner edges, then
// the seam against the kept edges.
void run_pass(Summary_Work& w, const Pass& s)
{
    // Along u there are a lanes of b steps each, along v it is b lanes of a steps.
    const int lanes = s.direction == ALONG_U ? w.a : w.b;
    const int steps = s.direction == ALONG_U ? w.b : w.a;
    std::vector<Edge_Samples> kept(static_cast<size_t>(lanes));
    for (int lane = 0; lane < lanes; ++lane) take_start_edge(w, s, lane, &kept[lane]);
    // With a single step this loop does nothing, and the seam then compares the two sides of the
    // same patch.
    for (int step = 0; step + 1 < steps; ++step)
        for (int lane = 0; lane < lanes; ++lane) take_inner_edge(w, s, lane, step);
    for (int lane = 0; lane < lanes; ++lane) take_seam(w, s, lane, steps - 1, kept[lane]);
}

// The interior grid into every patch box, then the margins and the
// surface box.
void finish_boxes(Summary_Work& w, float* surface_box)
{
    const double margin = BOX_MARGIN_MM / units_factor;
    for (int i = 0; i < w.a; ++i)
        for (int j = 0; j < w.b; ++j) {
            // The edges alone would miss a patch that bulges in its middle; 81 inner points are
            // added.
            Vec3 grid[INTERIOR_GRID * INTERIOR_GRID];
            for (int p = 1; p <= INTERIOR_GRID; ++p)
                for (int q = 1; q <= INTERIOR_GRID; ++q)
                    eval_patch_point(w.patch(i, j), INTERIOR_STEP * p, INTERIOR_STEP * q,
                                     &grid[(p - 1) * INTERIOR_GRID + q - 1]);
            Patch_Result& r = w.result(i, j);
            extend_box_float(r.box, grid, INTERIOR_GRID * INTERIOR_GRID);
            // To be called once per patch and after its last points, because it widens the patch
            // box itself.
            merge_patch_box_catia(r.box, surface_box, margin);
        }
}

// The patches' coefficients out of the native packed surface.
void load_patches(const unsigned char* packed, Summary_Work* w)
{
    const int n = w->a * w->b;
    std::vector<int64_t>& at = w->at;
    at.resize(static_cast<size_t>(n));
    // The first round walks the patches and adds up their sizes, the second copies the
    // coefficients. The pointers can be set only once coefficients has its final size, as growing
    // could move it.
    size_t total = 0;
    for (int k = 0; k < n; ++k) {
        // Each patch begins with its own length in units: a patch of 30 units at byte b puts the
        // next one at b + 240.
        at[k] = k == 0 ? 8 * CATIA_SURFACE_HEAD_UNITS
                       : at[k - 1] + 8 * static_cast<int64_t>(packed_halfword_catia(
                                             packed, static_cast<int>(at[k - 1])));
        const int c = packed_halfword_catia(packed, static_cast<int>(at[k]) + CATIA_PATCH_C_BYTE);
        const int d = packed_halfword_catia(packed, static_cast<int>(at[k]) + CATIA_PATCH_D_BYTE);
        w->patches.push_back({c, d, nullptr, nullptr, nullptr});
        total += 3 * static_cast<size_t>(c) * d;
    }
    w->coefficients.resize(total);
    double* to = w->coefficients.data();
    for (int k = 0; k < n; ++k) {
        Catia_Patch& p = w->patches[k];
        const size_t block = static_cast<size_t>(p.c) * p.d;
        // x, y and z follow one another in blocks of c * d doubles; with c = d = 4 each block has
        // 16 and the patch 48.
        std::memcpy(to, packed + at[k] + CATIA_PATCH_COEFFICIENTS_BYTE, 3 * block * sizeof(double));
        p.x = to;
        p.y = to + block;
        p.z = to + 2 * block;
        to += 3 * block;
    }
}

// Counts and boxes into the packed surface, the summary units into theirs.
void store_results(const Summary_Work& w, const float* surface_box, unsigned char* packed,
                   unsigned char* summary)
{
    std::memcpy(packed + CATIA_SURFACE_BOX_BYTE, surface_box, sizeof(float) * CATIA_BOX_SINGLES);
    for (int k = 0; k < w.a * w.b; ++k) {
        const Patch_Result& r = w.results[k];
        const int at = static_cast<int>(w.at[k]);
        set_packed_halfword_catia(packed, at + CATIA_PATCH_COUNT_U_BYTE, r.count_u);
        set_packed_halfword_catia(packed, at + CATIA_PATCH_COUNT_V_BYTE, r.count_v);
        std::memcpy(packed + at + CATIA_PATCH_BOX_BYTE, r.box, sizeof r.box);
        // A patch takes 64 bytes here: 32 of pairs, then the four lengths from byte 32 on.
        unsigned char* unit = summary + static_cast<size_t>(k) * SUMMARY_UNITS * 8;
        std::memcpy(unit, r.pairs, sizeof r.pairs);
        std::memcpy(unit + 8 * LENGTH_U0, r.lengths, sizeof r.lengths);
    }
}

} // namespace

// ---------------------------------------------------------------- evaluation

void eval_patch_point(const Catia_Patch& p, double u, double v, Vec3* point)
{
    horner(p.x, p.c, p.d, u, v, &point->x, nullptr, nullptr);
    horner(p.y, p.c, p.d, u, v, &point->y, nullptr, nullptr);
    horner(p.z, p.c, p.d, u, v, &point->z, nullptr, nullptr);
}

void eval_patch_point_derivs(const Catia_Patch& p, double u, double v, Vec3* point, Vec3* su,
                             Vec3* sv)
{
    horner(p.x, p.c, p.d, u, v, &point->x, &su->x, &sv->x);
    horner(p.y, p.c, p.d, u, v, &point->y, &su->y, &sv->y);
    horner(p.z, p.c, p.d, u, v, &point->z, &su->z, &sv->z);
}

// ---------------------------------------------------------------- angles and boxes

void vec_angle_catia(const Vec3& a, const Vec3& b, double* angle)
{
    auto scale = [](const Vec3& v) {
        const double squared = v.x * v.x + v.y * v.y + v.z * v.z;
        // A vector of almost no length becomes zero instead of being divided by its length. The
        // cosine is then 0 and the angle pi / 2.
        const double inverse = squared > NULL_VECTOR_SQUARED ? 1.0 / std::sqrt(squared) : 0.0;
        return Vec3{v.x * inverse, v.y * inverse, v.z * inverse};
    };
    const Vec3 p = scale(a), q = scale(b);
    double cosine = p.x * q.x + p.y * q.y + p.z * q.z;
    // Rounding can carry the cosine past 1, where acos gives no number. The snap also makes nearly
    // parallel vectors exactly 0 apart.
    if (cosine > COSINE_ONE) cosine = 1.0;
    if (cosine < -COSINE_ONE) cosine = -1.0;
    *angle = std::acos(cosine);
}

// Brings an angle between 0 and 2 pi down to at most pi / 2, so that the sense of a normal does
// not count: 170 degrees gives 10, and 200 gives first 160 and then 20. An angle outside that
// range comes back unchanged.
double fold_normal_angle(double angle)
{
    const double half = pi() / 2.0;
    if (angle > pi() && angle <= 2.0 * pi()) angle = 2.0 * pi() - angle;
    if (angle > half && angle <= pi()) angle = pi() - angle;
    return angle;
}

// Steps from patch to patch by their length halfwords, so these and the two patch counts in the
// head must be filled in beforehand.
void init_packed_surface_boxes(unsigned char* packed)
{
    const float start[CATIA_BOX_SINGLES] = {BOX_START,  -BOX_START, BOX_START,
                                            -BOX_START, BOX_START,  -BOX_START};
    std::memcpy(packed + CATIA_SURFACE_BOX_BYTE, start, sizeof start);
    const int patches = packed_halfword_catia(packed, CATIA_SURFACE_A_BYTE) *
                        packed_halfword_catia(packed, CATIA_SURFACE_B_BYTE);
    int64_t at = 8 * CATIA_SURFACE_HEAD_UNITS;
    for (int k = 0; k < patches; ++k) {
        std::memcpy(packed + at + CATIA_PATCH_BOX_BYTE, start, sizeof start);
        at += 8 * static_cast<int64_t>(packed_halfword_catia(packed, static_cast<int>(at)));
    }
}

// Only ever widens the box, so calls may come in any order; a count of 0 leaves it as it is.
void extend_box_float(float* box, const Vec3* points, int count)
{
    for (int n = 0; n < count; ++n) {
        const double xyz[3] = {points[n].x, points[n].y, points[n].z};
        for (int axis = 0; axis < 3; ++axis) {
            const float value = single_value_catia(xyz[axis]);
            box[2 * axis] = std::min(box[2 * axis], value);
            box[2 * axis + 1] = std::max(box[2 * axis + 1], value);
        }
    }
}

void merge_patch_box_catia(float* patch_box, float* surface_box, double margin)
{
    for (int axis = 0; axis < 3; ++axis) {
        // References into the patch box, so the surface box is built from bounds already widened
        // and gets the margin twice: a low of 10 with margin 0.2 gives 9.8 for the patch and 9.6
        // for the surface.
        float& low = patch_box[2 * axis];
        float& high = patch_box[2 * axis + 1];
        low = single_value_catia(low - margin);
        high = single_value_catia(high + margin);
        surface_box[2 * axis] = std::min(surface_box[2 * axis], single_value_catia(low - margin));
        surface_box[2 * axis + 1] =
            std::max(surface_box[2 * axis + 1], single_value_catia(high + margin));
    }
}

// ---------------------------------------------------------------- the summary

int build_patch_summary_catia(unsigned char* packed, unsigned char** summary, int* units)
{
    // The summary block passes to the caller, who has to release it; 2 x 3 patches give 48 units,
    // 384 bytes. When it cannot be allocated the packed surface is left untouched.
    Summary_Work w;
    w.a = packed_halfword_catia(packed, CATIA_SURFACE_A_BYTE);
    w.b = packed_halfword_catia(packed, CATIA_SURFACE_B_BYTE);
    *units = SUMMARY_UNITS * w.a * w.b;
    *summary = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(*units), 8));
    if (*summary == nullptr) {
        print_error_message("Error: Failed to malloc memory for surface srec5 ni %d nj %d\n", w.a,
                            w.b);
        return CATIA_RECORD_NO_MEMORY;
    }
    // A 3 x 10 grid is small, a 4 x 4 one is not.
    w.small = w.a < SMALL_GRID || w.b < SMALL_GRID;
    // Coordinates are in host units, so the millimetre tolerances are divided by units_factor.
    w.chord = CHORD_TOLERANCE_MM / units_factor;
    w.largest = LARGEST_SEGMENT_MM / units_factor;
    w.results.resize(static_cast<size_t>(w.a) * w.b);
    load_patches(packed, &w);
    // Puts the inverted start into the surface box, which is copied out below for finish_boxes to
    // extend; the copy must not come first.
    init_packed_surface_boxes(packed);
    run_pass(w, PASS_ALONG_U);
    run_pass(w, PASS_ALONG_V);
    float surface_box[CATIA_BOX_SINGLES];
    std::memcpy(surface_box, packed + CATIA_SURFACE_BOX_BYTE, sizeof surface_box);
    finish_boxes(w, surface_box);
    store_results(w, surface_box, packed, *summary);
    return CATIA_OK;
}
