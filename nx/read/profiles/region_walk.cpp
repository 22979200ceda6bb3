#include "nx/read/profiles/region_walk.h"

#include <cmath>
#include <utility>

#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "nx/read/features/suppression_queries.h"

namespace {

constexpr int kWalkSteps = 100;
constexpr int kEvalOwn = 0;
constexpr int kEvalNormalised = 1;

using Crossing = std::pair<double, double>; // parameter on the current curve, on the next

int eval_mode(const Region_Work* w, int i)
{
    return w->slots[w->ids[i]].header->entity_type == GCO_STRING ? kEvalNormalised : kEvalOwn;
}

int point_at(Region_Work* w, int i, double t, double* point)
{
    return eval_curve_pts(w->slots, w->ids[i], 1, &t, eval_mode(w, i), point);
}

// The foot of q on curve i: 0 with its walk parameter and distance, or -1.
int project_onto(Region_Work* w, int i, const double* q, double* t, double* d)
{
    int type = 0;
    void* record = region_curve_record(w, i, &type);
    double foot[3];
    if (record == nullptr || project_point_to_curve_rec(record, type, q, foot, t, d) != 0)
        return -1;
    // A string's foot comes as its own parameter (segment index and fraction).
    if (type == GCO_STRING) *t /= curve_param_scale(w->slots, w->ids[i]);
    return 0;
}

// Curve c's range into the work, and its period (0 for an open curve). 0, or -1.
int curve_period(Region_Work* w, int c, double* period)
{
    int closed = 0;
    double range[2] = {0.0, 0.0};
    if (check_curve_closed(&w->slots[w->ids[c]], &closed, range) != 0) {
        print_error_message("ERROR : Failed to check region point curve %d closed \n", w->ids[c]);
        return -1;
    }
    w->range_lo[c] = range[0];
    w->range_hi[c] = range[1];
    *period = closed ? range[1] - range[0] : 0.0;
    return 0;
}

// Where c meets k: their intersections, then the end of c's walk on k and k's two ends on c
// when they lie within the contact tolerance.
void crossings(Region_Work* w, int c, int k, double u, std::vector<Crossing>* out)
{
    int type_c = 0, type_k = 0;
    void* rec_c = region_curve_record(w, c, &type_c);
    void* rec_k = region_curve_record(w, k, &type_k);
    if (rec_c == nullptr || rec_k == nullptr) return;
    Param_Lists hits;
    // Curves that cannot be intersected (two lines along each other) still meet at their ends.
    if (intersect_curves(rec_c, type_c, rec_k, type_k, kContactTolerance, &hits.count, &hits.a,
                         &hits.b) == 0)
        for (int i = 0; i < hits.count; ++i) out->emplace_back(hits.a[i], hits.b[i]);
    double p[3], t = 0.0, d = 0.0;
    if (point_at(w, c, u, p) == 0 && project_onto(w, k, p, &t, &d) == 0 && d <= kContactTolerance)
        out->emplace_back(u, t);
    double ends[2];
    if (curve_param_range(w->slots, w->ids[k], &ends[0], &ends[1]) != 0) return;
    for (double e : ends)
        if (point_at(w, k, e, p) == 0 && project_onto(w, c, p, &t, &d) == 0 &&
            d <= kContactTolerance)
            out->emplace_back(t, e);
}

// The crossing nearest t0 in sense s, no further than u (a closed curve's crossings behind t0
// are taken one period on). true with u and b set to it.
bool nearest_crossing(const std::vector<Crossing>& pairs, double t0, int s, double period,
                      double* u, double* b)
{
    bool found = false;
    for (Crossing pair : pairs) {
        double a = pair.first;
        if (s > 0) {
            if (period > 0.0 && a < t0 - kParamTolerance) a += period;
            if (!(a > t0 + kParamTolerance && a <= *u)) continue;
        } else {
            if (period > 0.0 && a > t0 + kParamTolerance) a -= period;
            if (!(a < t0 - kParamTolerance && a >= *u)) continue;
        }
        *u = a;
        *b = pair.second;
        found = true;
    }
    return found;
}

// The sense on k after the corner from c at u to k at b: the walk turns left at every corner,
// and keeps its heading where the curves run along each other.
int turn_sense(Region_Work* w, int c, double u, int k, double b, int* s)
{
    Vec3 tc, tk;
    const int curves[2] = {c, k};
    const double params[2] = {u, b};
    Vec3* tangents[2] = {&tc, &tk};
    for (int j = 0; j < 2; ++j) {
        const int rc = region_unit_tangent(w, curves[j], params[j], tangents[j]);
        if (rc == 1) {
            print_error_message("ERROR : Failed to find curve %d derivatives \n",
                                w->ids[curves[j]]);
            return -1;
        }
        if (rc == 2) {
            print_error_message("ERROR : Failed to find region point curve %d unit vec\n",
                                w->ids[curves[j]]);
            return -1;
        }
    }
    Vec3 z;
    vec_cross(tc, tk, &z);
    if (std::fabs(z.z) < kParamTolerance) {
        if (tc.x * tk.x + tc.y * tk.y + tc.z * tk.z < 0.0) *s = -*s;
    } else {
        *s = *s * z.z > 0.0 ? 1 : -1;
    }
    return 0;
}

// The parameter at which the walk leaves curve i in sense s, and the one at which it enters.
void set_leaving(Region_Work* w, int i, int s, double u)
{
    if (s > 0) {
        w->end[i] = u;
        w->end_set[i] = 1;
    } else {
        w->start[i] = u;
        w->start_set[i] = 1;
    }
}

void set_entry(Region_Work* w, int i, int s, double b)
{
    set_leaving(w, i, -s, b);
}

// Walks the other way along the current curve: its entry parameter moves to the other end.
void reverse_sense(Region_Work* w, int c, int* s)
{
    if (*s > 0) {
        w->end[c] = w->start[c];
        w->end_set[c] = w->start_set[c];
    } else {
        w->start[c] = w->end[c];
        w->start_set[c] = w->end_set[c];
    }
    *s = -*s;
}

int wrap(int i, int count)
{
    return i < 0 ? count - 1 : (i >= count ? 0 : i);
}

} // namespace

void* region_curve_record(const Region_Work* w, int i, int* type)
{
    const GCO_Data& slot = w->slots[w->ids[i]];
    if (slot.header == nullptr || slot.entity == nullptr) return nullptr;
    *type = slot.header->entity_type;
    return *type == GCO_CONIC || *type == GCO_STRING || *type == GCO_PCURVE ? slot.entity : nullptr;
}

int region_unit_tangent(Region_Work* w, int i, double t, Vec3* tangent)
{
    int type = 0;
    double pd[6];
    if (region_curve_record(w, i, &type) == nullptr ||
        eval_curve_pts_derivs(w->slots, w->ids[i], 1, &t, eval_mode(w, i), pd) != 0)
        return 1;
    *tangent = Vec3{pd[3], pd[4], pd[5]};
    return vec_normalise(tangent) == 0 ? 0 : 2;
}

void region_used_range(const Region_Work* w, int i, double* start, double* end)
{
    *start = w->start_set[i] ? w->start[i] : w->range_lo[i];
    *end = w->end_set[i] ? w->end[i] : w->range_hi[i];
    if (w->slots[w->ids[i]].header->entity_type == GCO_CONIC && *start > *end)
        *end += 8.0 * std::atan(1.0);
}

void empty_region_slot(GCO_Data* slots, int id)
{
    remove_gco_entity(slots, id);
    slots[id].entity = nullptr;
    slots[id].he_id = -1;
    slots[id].tg_id = -1;
}

// A list of one curve has no neighbour to meet: a closed curve is the loop whole, an open one
// surrounds nothing. (Walked, the curve would meet itself where it stands and leave nothing.)
int single_curve_loop(Region_Work* w)
{
    double period = 0.0;
    if (curve_period(w, 0, &period) != 0) return -1;
    if (!(period > 0.0)) {
        print_error_message("ERROR : Failed to correctly process region point\n");
        return -1;
    }
    w->used[0] = 1;
    return 0;
}

int walk_region(Region_Work* w, int curve, double t0, int s)
{
    if (w->count == 1) return single_curve_loop(w);
    const int first = curve;
    int c = curve, h = 1, first_sense = s;
    bool first_step = true, h_turned = false, reversed = false;
    std::vector<Crossing> pairs;
    for (int steps = 0; steps < kWalkSteps;) {
        double period = 0.0;
        if (curve_period(w, c, &period) != 0) return -1;
        double u = period > 0.0 ? t0 + s * period : (s > 0 ? w->range_hi[c] : w->range_lo[c]);
        const int k = wrap(c + h, w->count);
        pairs.clear();
        crossings(w, c, k, u, &pairs);
        double b = 0.0;
        if (!nearest_crossing(pairs, t0, s, period, &u, &b)) {
            if (first_step && !h_turned) {
                h = -1;
                h_turned = true;
            } else if (reversed) {
                print_error_message("ERROR : Failed to correctly process region point\n");
                return -1;
            } else {
                reverse_sense(w, c, &s);
                reversed = true;
            }
            continue;
        }
        FEAT_TRACE("<FEAT> : Current Curve %d : Int : %f \n", w->ids[c], u);
        FEAT_TRACE("<FEAT> : Next Curve %d : Int : %f \n", w->ids[k], b);
        w->used[c] = 1;
        set_leaving(w, c, s, u);
        if (first_step) first_sense = s;
        if (turn_sense(w, c, u, k, b, &s) != 0) return -1;
        // Back on the start curve the loop enters it in the sense it left it with: the turn at
        // a corner that bends the other way would otherwise overwrite the part's other end.
        set_entry(w, k, k == first ? first_sense : s, b);
        ++steps;
        first_step = false;
        reversed = false;
        if (k == first) return 0;
        c = k;
        t0 = b;
    }
    return 0;
}
