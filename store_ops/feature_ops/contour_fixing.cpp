#include "store_ops/feature_ops/contour_fixing.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "gco/features/feature_slots.h"
#include "gco/store/feature_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Millimetre tolerances of the fixing.
constexpr double kFitMm = 1e-4;  // lines and arcs recognised; a point on the vase axis
constexpr double kGapMm = 1e-8;  // gaps at or below it are left alone
constexpr double kCloseMm = 0.1; // the largest gap closed by moving a curve end
constexpr double kMinArcDegrees = 0.5;
// A distance that is not a number loses every comparison.
constexpr double kNotANumberDistance = 1e20;

constexpr int kStart = 0;
constexpr int kEnd = 1;

struct Fixer {
    GCO_Block* block;
    int debug;
    double fit, gap, close, min_arc;
    // The chain's start S and end E, and which end of its last curve is free.
    bool has_start = false, has_end = false;
    Vec3 S{}, E{};
    int free_end = kEnd;

    Fixer(GCO_Block* b, int d) : block(b), debug(d)
    {
        double uf = units_factor > 0.0 ? units_factor : 1.0;
        fit = kFitMm / uf;
        gap = kGapMm / uf;
        close = kCloseMm / uf;
        min_arc = kMinArcDegrees * std::acos(-1.0) / 180.0;
    }

    void say(const char* format, ...) const
    {
        if (debug != 1) return;
        char buf[512];
        va_list args;
        va_start(args, format);
        std::vsnprintf(buf, sizeof buf, format, args);
        va_end(args);
        print_debug_message("%s", buf);
    }
    int he_id(int id) const { return block->gco_data[id].he_id; }
};

Vec3 at(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}

// Start and end of a curve of the block; false for an id outside it or a curve that cannot be
// evaluated.
bool ends_of(const Fixer& f, int id, double* out)
{
    return feature_slot_type(f.block, id) >= 0 && curve_end_points(f.block->gco_data, id, out) == 0;
}

// ---- pcurves that are lines or arcs

void simplify_pcurves(const Fixer& f, const int32_t* ids, int n)
{
    for (int k = 0; k < n; ++k) {
        int id = ids[k];
        GCO_Pcurve* pc = feature_record<GCO_Pcurve>(f.block, id, GCO_PCURVE);
        if (pc == nullptr) continue;
        GCO_Data& slot = f.block->gco_data[id];
        GCO_String* line = nullptr;
        if (pcurve_to_line(pc, f.fit, &line) == 0 && line != nullptr) {
            f.say("<FEAT> : Changing curve %d gco id %d he_id %d to a line\n", k, id, slot.he_id);
            slot.header->entity_type = GCO_STRING;
            slot.entity = line;
            free_pcurve(&pc);
            continue;
        }
        if (line != nullptr) free_string(&line);
        GCO_Conic* arc = nullptr;
        if (pcurve_to_arc(pc, f.fit, &arc) == 0 && arc != nullptr &&
            arc->end_angle - arc->start_angle > f.min_arc) {
            f.say("<FEAT> : Changing curve %d gco id %d he_id %d to a arc\n", k, id, slot.he_id);
            slot.header->entity_type = GCO_CONIC;
            slot.entity = arc;
            free_pcurve(&pc);
            continue;
        }
        if (arc != nullptr) free_conic(&arc); // too short an arc: the pcurve stays
    }
}

// ---- chaining and closing

void move_end(const Fixer& f, int id, int end, const Vec3& target, const char* message, int k)
{
    f.say(message, k, id, f.he_id(id));
    f.say(" to be at point X %.6f Y %.6f Z %.6f \n", target.x, target.y, target.z);
    const double p[3] = {target.x, target.y, target.z};
    set_curve_end_point(f.block->gco_data, id, p, end);
}

// The joint of two consecutive curves: 0 start-start, 1 start-end, 2 end-start, 3 end-end;
// equal distances go to the lower number.
int joint_of(double d[4])
{
    if (std::isnan(d[0])) d[0] = kNotANumberDistance;
    int j = 0;
    for (int i = 1; i < 4; ++i)
        if (d[i] < d[j]) j = i;
    return j;
}

// Curve k and curve k+1: the chain's ends where they are known, and the gap closed by moving
// the end of curve k when closes_gap says so.
template <class Closes>
void chain_pair(Fixer& f, const int32_t* ids, int k, int n, Closes closes_gap)
{
    double a[6], b[6];
    if (!ends_of(f, ids[k], a) || !ends_of(f, ids[k + 1], b)) return;
    Vec3 sk = at(a), ek = at(a + 3), sk1 = at(b), ek1 = at(b + 3);
    double d[4] = {distance3(sk, sk1), distance3(sk, ek1), distance3(ek, sk1), distance3(ek, ek1)};
    int joint = joint_of(d);
    if (k == 0) {
        f.S = joint <= 1 ? ek : sk; // the first curve's other end
        f.has_start = true;
    }
    if (k == n - 2) {
        bool last_start_joined = joint == 1 || joint == 3;
        f.E = last_start_joined ? sk1 : ek1;
        f.free_end = last_start_joined ? kStart : kEnd;
        f.has_end = true;
    }
    if (!closes_gap(d[joint])) return;
    static const char* const kMessages[4] = {
        "<FEAT> : Fix 0 : Fixing curve %d gco id %d he_id %d start",
        "<FEAT> : Fix 1 : Fixing curve %d gco id %d he_id %d start",
        "<FEAT> : Fix 2 : Fixing curve %d gco id %d he_id %d end",
        "<FEAT> : Fix 3 : Fixing curve %d gco id %d he_id %d end"};
    const Vec3& target = joint == 0 || joint == 2 ? sk1 : ek1;
    move_end(f, ids[k], joint <= 1 ? kStart : kEnd, target, kMessages[joint], k);
}

template <class Closes>
void chain_curves(Fixer& f, const int32_t* ids, int n, Closes closes_gap)
{
    f.has_start = f.has_end = false;
    f.free_end = kEnd;
    if (n == 1) {
        double a[6];
        if (!ends_of(f, ids[0], a)) return;
        f.S = at(a);
        f.E = at(a + 3);
        f.has_start = f.has_end = true;
        return;
    }
    for (int k = 0; k + 1 < n; ++k) chain_pair(f, ids, k, n, closes_gap);
}

// Moves the free end of the last curve onto the chain's start when they nearly meet.
void close_chain(const Fixer& f, const int32_t* ids, int n)
{
    if (n < 1 || !f.has_start || !f.has_end) return;
    double c = distance3(f.S, f.E);
    if (!(c > f.gap && c < f.close)) return;
    int last = ids[n - 1];
    const char* which = f.free_end == kStart ? "start" : "end";
    f.say("<FEAT> : Fix ends : Fixing curve %d gco id %d he_id %d %s", n - 1, last, f.he_id(last),
          which);
    f.say(" to be at point X %.6f Y %.6f Z %.6f \n", f.S.x, f.S.y, f.S.z);
    const double p[3] = {f.S.x, f.S.y, f.S.z};
    set_curve_end_point(f.block->gco_data, last, p, f.free_end);
}

// ---- joining an open vase profile to its axis

// Appends the curve to the domain with value 0 and text "0.0"; false when memory runs out.
bool append_domain_curve(GCO_Cont_Dom* dom, int id)
{
    size_t n = dom->num_curves > 0 ? (size_t)dom->num_curves : 0;
    int32_t* ids = static_cast<int32_t*>(gco_realloc(dom->curve_ids, (n + 1) * sizeof(int32_t)));
    if (ids != nullptr) dom->curve_ids = ids;
    double* values = static_cast<double*>(gco_realloc(dom->curve_values, (n + 1) * sizeof(double)));
    if (values != nullptr) dom->curve_values = values;
    char** texts = static_cast<char**>(gco_realloc(dom->curve_value_exps, (n + 1) * sizeof(char*)));
    if (texts != nullptr) dom->curve_value_exps = texts;
    char* text = static_cast<char*>(gco_malloc(4));
    if (ids == nullptr || values == nullptr || texts == nullptr || text == nullptr) {
        std::free(text);
        return false;
    }
    std::snprintf(text, 4, "%s", "0.0");
    ids[n] = id;
    values[n] = 0.0;
    texts[n] = text;
    dom->num_curves = static_cast<int32_t>(n + 1);
    return true;
}

// A one-segment string from a to b in a new slot, appended to the domain.
bool add_line(const Fixer& f, GCO_Cont_Dom* dom, int layer, const Vec3& a, const Vec3& b,
              const char* message)
{
    f.say("%s", message);
    f.say(" between point X %.6f Y %.6f Z %.6f", a.x, a.y, a.z);
    f.say(" and point X %.6f Y %.6f Z %.6f \n", b.x, b.y, b.z);
    GCO_String* line =
        create_string(GCO_STRING_SEGMENT, a.x, a.y, a.z, b.x, b.y, b.z, GCO_STRING_END);
    if (line == nullptr) return false;
    int id = append_feature_entity(f.block, GCO_STRING, line, layer);
    if (id < 0) {
        free_string(&line);
        return false;
    }
    return append_domain_curve(dom, id);
}

void join_to_axis(const Fixer& f, GCO_Cont_Dom* dom, int layer, const GCO_Prswp* vase)
{
    const double A[3] = {vase->axis_point.x, vase->axis_point.y, vase->axis_point.z};
    const double D[3] = {vase->axis_dir.x, vase->axis_dir.y, vase->axis_dir.z};
    const double S[3] = {f.S.x, f.S.y, f.S.z}, E[3] = {f.E.x, f.E.y, f.E.z};
    double ps[3], pe[3], t, ds, de;
    project_point_to_line(A, D, S, 3, ps, &t, &ds);
    project_point_to_line(A, D, E, 3, pe, &t, &de);
    bool e_off = de > f.fit, s_off = ds > f.fit;
    Vec3 from = e_off ? at(pe) : f.E, to = s_off ? at(ps) : f.S;
    if (e_off && !add_line(f, dom, layer, f.E, at(pe), "<FEAT> : Add 0 : Adding join line "))
        return;
    if (!add_line(f, dom, layer, from, to, "<FEAT> : Add 1 : Adding axis line ")) return;
    if (s_off) add_line(f, dom, layer, at(ps), f.S, "<FEAT> : Add 2 : Adding join line ");
}

// ---- one domain

void fix_domain(Fixer& f, GCO_Cont_Dom* dom, int layer, const GCO_Prswp* vase)
{
    int n = dom->num_curves;
    if (n < 1 || dom->curve_ids == nullptr) return;
    simplify_pcurves(f, dom->curve_ids, n);
    // A vase closes only small gaps; a prism or a sweep every gap above the smallest.
    chain_curves(f, dom->curve_ids, n, [&](double gap) {
        return vase != nullptr ? gap > f.gap && gap < f.close : gap > f.gap;
    });
    close_chain(f, dom->curve_ids, n);
    if (vase != nullptr && f.has_start && f.has_end && distance3(f.S, f.E) > f.close)
        join_to_axis(f, dom, layer, vase);
}

} // namespace

int fix_primitive_contour(GCO_Block* block, int psol_id, int debug)
{
    GCO_Psol* psol =
        block != nullptr ? feature_record<GCO_Psol>(block, psol_id, GCO_PSOL) : nullptr;
    if (psol == nullptr || psol->prim.record == nullptr) return 0;
    GCO_Cont_Def* contour = nullptr;
    const GCO_Prswp* vase = nullptr;
    switch (psol->prim_type) {
    case PSOL_VASE:
        vase = psol->prim.prswp;
        contour = vase->contour;
        break;
    case PSOL_PRISM: contour = psol->prim.plswp->contour; break;
    case PSOL_SWEEP: contour = psol->prim.pswgd->contour; break;
    default: return 0;
    }
    Fixer f(block, debug);
    f.say("<FEAT> : Begin fixing contour for primitive %d\n", psol_id);
    if (contour == nullptr || contour->sols == nullptr) return 0;
    int layer = block->gco_data[psol_id].header->layer_number;
    for (int i = 0; i < contour->num_sols; ++i) {
        GCO_Cont_Sol* sol = contour->sols[i];
        for (int j = 0; sol != nullptr && sol->doms != nullptr && j < sol->num_doms; ++j) {
            GCO_Cont_Dom* dom = sol->doms[j];
            if (dom == nullptr) continue;
            f.say("<FEAT> : Solid %d Domain %d No. of curves = %d\n", i, j, dom->num_curves);
            fix_domain(f, dom, layer, vase);
        }
    }
    return 0;
}

int fix_sweep_guide(GCO_Block* block, int psol_id, int debug)
{
    GCO_Psol* psol =
        block != nullptr ? feature_record<GCO_Psol>(block, psol_id, GCO_PSOL) : nullptr;
    if (psol == nullptr || psol->prim_type != PSOL_SWEEP || psol->prim.pswgd == nullptr) return 0;
    const GCO_Pswgd* sweep = psol->prim.pswgd;
    Fixer f(block, debug);
    f.say("<FEAT> : Begin fixing guide for primitive %d\n", psol_id);
    f.say("<FEAT> : No. of guide curves = %d\n", sweep->num_guides);
    int n = sweep->num_guides;
    if (n < 1 || sweep->guide_ids == nullptr) return 0;
    simplify_pcurves(f, sweep->guide_ids, n);
    chain_curves(f, sweep->guide_ids, n, [&](double gap) { return gap > f.gap; });
    close_chain(f, sweep->guide_ids, n);
    return 0;
}

int orient_sweep_limits(const Plane_Frame& plane, Plane_Frame* start_plane, Plane_Frame* end_plane,
                        Vec3* direction, double* start_limit, double* end_limit)
{
    Vec3 n;
    vec_cross(plane.x_axis, plane.y_axis, &n);
    if (vec_normalise(&n) != 0) return -1;
    double d = direction->x * n.x + direction->y * n.y + direction->z * n.z;
    if (d > -0.999 && d < 0.999) return 0;
    if (d < 0.0) {
        *direction = Vec3{-direction->x, -direction->y, -direction->z};
        d = -d;
    }
    // Limits along the normal become limits along the direction that now runs with it.
    *start_limit /= d;
    *end_limit /= d;
    if (*start_limit > *end_limit) {
        double t = *start_limit;
        *start_limit = *end_limit;
        *end_limit = t;
        Plane_Frame p = *start_plane;
        *start_plane = *end_plane;
        *end_plane = p;
    }
    return 0;
}
