/*
 * Makes the (u,v) domains of a face account for the poles of its surface, the box sides that
 * collapse to a point. process_sides does this for one pair of sides: it first lets degenerate
 * edges be inserted into domains that meet a pole, then looks at the domains going round the
 * closed direction to see which poles the face still encloses. Each such pole gets a vertex loop,
 * a one-entry domain whose edgeptr is a negated vertex id and whose curve is the whole side. New
 * vertices go into the slot at the caller's counter, which moves on with each. The remaining entry
 * points prepare a face for this or close a seam loop directly.
 */
#include "geometry/face_split/degenerate_sides.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_trim.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/degenerate_edges.h"
#include "geometry/face_split/face_splits.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/fixer_codes.h"
#include "runtime/messages.h"

namespace {

// Which sides a face works on: 1 degenerate in u (closed in v), 2 in v.
enum Side_Pair { U_SIDES = 1, V_SIDES = 2 };

// The line of a whole side, oriented with the face on its left.
struct Side_Line {
    // Start and end as (u,v); their order carries the direction, so swapping them would put the
    // face on the wrong side.
    double a[2], b[2];
};

Side_Line side_line(const UvBox& x, int which, bool high)
{
    // Taken together the four lines go counter-clockwise round the box: up at umax, back along
    // vmax, down at umin, forward along vmin.
    if (which == U_SIDES)
        return high ? Side_Line{{x.umax, x.vmin}, {x.umax, x.vmax}}
                    : Side_Line{{x.umin, x.vmax}, {x.umin, x.vmin}};
    return high ? Side_Line{{x.umax, x.vmax}, {x.umin, x.vmax}}
                : Side_Line{{x.umin, x.vmin}, {x.umax, x.vmin}};
}

GCO_Pcurve* line_of(const Side_Line& s)
{
    // Callers judge success by this pointer, as the result code is not looked at. The caller owns
    // the line.
    GCO_Pcurve* pc = nullptr;
    create_uv_line_pcurve(s.a[0], s.a[1], s.b[0], s.b[1], &pc);
    return pc;
}

// Evaluates one point of the surface into P. False for an id out of range, an empty slot or a
// failed evaluation, so callers need no checks of their own.
bool surface_point(GCO_Block* block, int surf, double u, double v, double* P)
{
    const double uv[2] = {u, v};
    return surf >= 0 && surf < block->num_ents && block->gco_data[surf].header &&
           block->gco_data[surf].entity && eval_surface_pts(block->gco_data, surf, 1, uv, P) == 0;
}

// A vertex domain: one entry whose edgeptr names a vertex.
bool vertex_loop(const GCO_Face* f, int start, int n)
{
    return n == 1 && f->edgeptr[start] < 0;
}

int curve_area(GCO_Pcurve* pc, int mode, double* out)
{
    return pcurve_area_integral(pc, mode, out);
}

int domain_integral(GCO_Face* f, int d, int mode, double* out)
{
    // The sum is best effort: an entry without a curve, or whose integral fails, adds nothing and
    // the result is still 0. Only a bad face or domain index gives -1.
    if (!f || d < 0 || d >= f->ndom) return -1;
    *out = 0.0;
    const int start = face_domain_start(f, d);
    for (int k = start; k < start + f->nedges[d]; ++k) {
        double a = 0.0;
        if (f->edgecurve && f->edgecurve[k] && curve_area(f->edgecurve[k], mode, &a) == 0)
            *out += a;
    }
    return 0;
}

// Both modes give twice the enclosed area with opposite signs. By these formulas a unit square
// walked counter-clockwise gives -2 in the first mode (the top edge, -1 * 2) and +2 in the second
// (the right edge, 1 * 2).
constexpr int kAreaYDx = 1; // (x1 - x0)(y0 + y1)
constexpr int kAreaXDy = 2; // (y1 - y0)(x0 + x1)

} // namespace

int pcurve_area_yx(GCO_Pcurve* pcurve, double* out)
{
    // Same mode as domain_u_dv_integral, so a single curve's value can be set against a domain's
    // sum. Any failure code becomes -1.
    return curve_area(pcurve, kAreaXDy, out) == 0 ? 0 : -1;
}

int domain_u_dv_integral(GCO_Face* face, int domain, double* out)
{
    // Positive for a counter-clockwise closed domain.
    return domain_integral(face, domain, kAreaXDy, out);
}

int domain_v_du_integral(GCO_Face* face, int domain, double* out)
{
    // Negative for a counter-clockwise closed domain; unwrapped_poles relies on this sign.
    return domain_integral(face, domain, kAreaYDx, out);
}

// Gives every vertex loop a fresh line over the whole side of its pole. The pole is the one whose
// surface point lies nearer to the vertex, with the old curve deciding when the distances are
// about equal. On failure the domains already handled keep their new lines.
int rebuild_vertex_loop_curves(GCO_Block* block, GCO_Face* f, const UvBox& box, int which)
{
    for (int d = 0; d < f->ndom; ++d) {
        const int k = face_domain_start(f, d);
        if (!vertex_loop(f, k, f->nedges[d])) continue;
        double P0[3], P1[3];
        const int vid = -f->edgeptr[k];
        // vertex_loop let only negative entries through, so vid is above 0 and just the upper
        // bound needs a test.
        const bool is_vertex = vid < block->num_ents && block->gco_data[vid].header &&
                               block->gco_data[vid].header->entity_type == GCO_VERTEX &&
                               block->gco_data[vid].entity;
        if (!is_vertex || !surface_point(block, f->surfid, box.umin, box.vmin, P0) ||
            !surface_point(block, f->surfid, box.umax, box.vmax, P1)) {
            print_error_message("Error in processing vertex loop domain surface id %d\n",
                                f->surfid);
            return -1;
        }
        const Vec3 o = static_cast<GCO_Vertex*>(block->gco_data[vid].entity)->org;
        // Distances from the vertex to the surface points at the low and high corners of the box;
        // each corner lies on the side in question for either value of which.
        const double a = vec_length(Vec3{o.x - P0[0], o.y - P0[1], o.z - P0[2]});
        const double b = vec_length(Vec3{o.x - P1[0], o.y - P1[1], o.z - P1[2]});
        bool low = a * a < b * b;
        GCO_Pcurve* old = f->edgecurve[k];
        // Too close to call: with distances 1 and 1.05 the squares differ by 0.1025, under 0.05 *
        // 2.1025 = 0.105, so the old curve is asked. With 1 and 1.1 the difference is 0.21 and the
        // distance decides.
        if (0.05 * (a * a + b * b) > std::fabs(a * a - b * b) && old && old->points) {
            // Control points are held relative to the curve's origin, so it is added back before
            // comparing with the box. The first point is enough to tell which side the old line
            // ran along.
            const double s = old->points[which == U_SIDES ? 0 : 1] +
                             (which == U_SIDES ? old->origin.x : old->origin.y);
            low = which == U_SIDES ? s - box.umin < box.umax - s : s - box.vmin < box.vmax - s;
        }
        // The new line is made before the old one is freed, so a failure here leaves the entry
        // with its old curve.
        GCO_Pcurve* line = line_of(side_line(box, which, !low));
        if (!line) return -1;
        if (old) free_pcurve(&old);
        f->edgecurve[k] = line;
    }
    return 0;
}

namespace {

// What the scan of wrapping domains keeps: a domain's position along the
// degenerate direction and the sense it goes round the closed one.
struct Wrap_Candidate {
    // Taken at the start of the domain's first curve.
    double position = 0;
    // 1 when the closed coordinate grows along the domain, -1 when it falls.
    int dir = 0;
};

struct Wrap_Scan {
    bool found = false;
    // The outermost domains found along the degenerate direction. With one wrapping domain both
    // hold it, and each pole is then judged from the same loop.
    Wrap_Candidate lower, upper;
};

// Whether a domain goes once round the closed direction: its sense, its start.
bool domain_wraps(const GCO_Face* f, int d, int which, const UvBox& box, int* dir, double* pos,
                  double* start_other)
{
    // Looks just at the start of the first curve and the end of the last, so the domain must have
    // an entry; the caller skips those with none.
    const int start = face_domain_start(f, d), n = f->nedges[d];
    const GCO_Pcurve* first = f->edgecurve[start];
    const GCO_Pcurve* last = f->edgecurve[start + n - 1];
    double s0[2], e0[2], s1[2], e1[2];
    if (!uv_curve_ends(first, s0, e0) || !uv_curve_ends(last, s1, e1)) return false;
    // Index of the closed coordinate; 1 - oth is then the degenerate one.
    const int oth = which == U_SIDES ? 1 : 0;
    const double period = which == U_SIDES ? box.vmax - box.vmin : box.umax - box.umin;
    const double diff = e1[oth] - s0[oth];
    // The ends must be one period apart within a thousandth of it: for a period of 360 a gap of
    // 359.8 passes and 359.5 does not. A loop that closes in (u,v) has a gap near 0 and is not a
    // wrapping one.
    if (!(std::fabs(std::fabs(diff) - period) < 0.001 * period)) return false;
    *dir = diff > 0.0 ? 1 : -1;
    *pos = s0[1 - oth];
    *start_other = s0[oth];
    return true;
}

int domain_area(GCO_Face* f, int d, int which, double* out)
{
    // The integral is the one that weighs the position along the degenerate direction by the step
    // along the closed one, so it measures how far out a wrapping domain lies.
    return which == U_SIDES ? domain_u_dv_integral(f, d, out) : domain_v_du_integral(f, d, out);
}

Wrap_Scan scan_wrapping_domains(GCO_Face* f, int which, const UvBox& box)
{
    Wrap_Scan scan;
    const double period = which == U_SIDES ? box.vmax - box.vmin : box.umax - box.umin;
    double first_start = 0.0, reference = 0.0;
    int first_domain = -1;
    bool have_reference = false, reference_failed = false;
    for (int d = 0; d < f->ndom; ++d) {
        int dir = 0;
        double pos = 0, start = 0;
        if (f->nedges[d] < 1 || !domain_wraps(f, d, which, box, &dir, &pos, &start)) continue;
        const Wrap_Candidate c{pos, dir};
        // The first wrapping domain stands for both ends until others are compared with it.
        if (!scan.found) {
            scan = Wrap_Scan{true, c, c};
            first_start = start;
            first_domain = d;
            continue;
        }
        // Domains starting at the same place in the closed direction can be ordered by their start
        // positions. Otherwise the positions belong to different places on curves that may wander,
        // and the integrals are compared instead.
        if (std::fabs(start - first_start) < 0.001 * period) {
            if (pos < scan.lower.position)
                scan.lower = c;
            else if (pos > scan.upper.position)
                scan.upper = c;
            continue;
        }
        // Worked out at most once. If it fails, later domains with a different start are passed
        // over.
        if (!have_reference && !reference_failed) {
            double a = 0.0;
            reference_failed = domain_area(f, first_domain, which, &a) != 0;
            reference = a * scan.lower.dir;
            have_reference = !reference_failed;
        }
        double value = 0.0;
        if (!have_reference || domain_area(f, d, which, &value) != 0) continue;
        // Multiplying by dir takes out the sense of travel: a line at u = 3 walked from v = 0 to 6
        // gives 6 * (3 + 3) = 36, and walked back gives -36 * -1 = 36.
        if (reference > value * dir)
            scan.lower = c;
        else
            scan.upper = c;
    }
    return scan;
}

// The poles a face without wrapping domains encloses: 1 when both sides want
// a vertex loop, 0 when none does, -1 after its warning.
int unwrapped_poles(GCO_Face* f, int which, int code, int added, int closed_both)
{
    // An inserted edge has already taken a pole into a domain, so no loops are added when nothing
    // wraps.
    if (added > 0) return 0;
    double first = 0.0;
    if (which == V_SIDES || !closed_both) {
        // A negative integral means domain 0 runs counter-clockwise and bounds the face from
        // outside, so the poles are not enclosed. A lone domain is left as it is whatever its
        // sign.
        if (domain_v_du_integral(f, 0, &first) == 0 && first < 0.0) return 0;
        if (f->ndom == 1) return 0;
    } else {
        // With both directions closed, domain 0 alone does not decide: the largest domain of each
        // sense is sought.
        bool neg = false, pos = false;
        double most_neg = 0.0, most_pos = 0.0;
        for (int d = 0; d < f->ndom; ++d) {
            double a = 0.0;
            if (f->nedges[d] < 1 || domain_v_du_integral(f, d, &a) != 0) continue;
            if (a < 0.0 && (!neg || a < most_neg)) most_neg = a, neg = true;
            if (a > 0.0 && (!pos || a > most_pos)) most_pos = a, pos = true;
        }
        if (neg && !pos) return 0;
        // The larger one wins: with -8 and 3 the counter-clockwise domain is the outer boundary
        // and no pole is wanted; with -3 and 8 the poles are.
        if (neg && pos && -most_neg > most_pos) return 0;
    }
    // With no outer boundary the face reaches both ends of the box, which vertex loops can close
    // only if both sides are poles.
    if (code != DEGENERATE_BOTH) {
        print_warn_message("WARN : Unable to process degenerate surface edges for surf id %d\n",
                           f->surfid);
        return -1;
    }
    return 1;
}

// The slot at the counter, made ready for a new entity: the block grown when
// the counter lies beyond it. -1 when the slot is in use.
int take_slot(GCO_Block* block, int* next_id)
{
    const int id = *next_id;
    if (id < 0) return -1;
    // Grows by just enough to make the slot exist: id 12 in a block of 10 asks for 3 more. The
    // slot is read afterwards, so it is right even if growth moved the array.
    if (id >= block->max_ents && expand_gco_block(block, id + 1 - block->max_ents) != 0) return -1;
    const GCO_Data& s = block->gco_data[id];
    if (s.header || s.entity) return -1;
    return id;
}

// A vertex at the pole in the slot of the counter, which moves on. -1 when
// the slot cannot be had.
int add_pole_vertex(GCO_Block* block, int* next_id, const double* P, int solid)
{
    const int id = take_slot(block, next_id);
    if (id < 0) return -1;
    GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, P, solid, 0, nullptr);
    GCO_Header* h = create_entity_header(GCO_HEADER_FULL, GCO_VERTEX, 1, 'm', 'y', 'y', 'g');
    // Either part may have failed alone, so the other is released; the slot has not been touched
    // yet.
    if (!v || !h) {
        if (v) free_vertex(&v);
        if (h) free_entity_header(&h);
        return -1;
    }
    GCO_Data& s = block->gco_data[id];
    s.header = h;
    s.entity = v;
    s.he_id = 0;
    s.tg_id = 0;
    // num_ents is raised to cover the new slot when the counter was beyond it, and never lowered.
    block->num_ents = std::max(block->num_ents, id + 1);
    ++*next_id;
    return id;
}

// The new vertex-loop domains, in front of the old ones.
bool prepend_domains(GCO_Face* f, const std::vector<int>& vertices,
                     const std::vector<GCO_Pcurve*>& lines)
{
    const int add = static_cast<int>(vertices.size()), total = face_entry_total(f);
    const int ndom = f->ndom + add;
    auto* nedges = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * ndom));
    auto* ptr = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (total + add)));
    auto* dir = static_cast<int32_t*>(std::malloc(sizeof(int32_t) * (total + add)));
    auto* cv = static_cast<GCO_Pcurve**>(std::malloc(sizeof(GCO_Pcurve*) * (total + add)));
    // All four arrays are had before the face is changed, so on failure it is intact and the
    // caller still owns the lines. On success the face owns them.
    if (!nedges || !ptr || !dir || !cv) {
        std::free(nedges), std::free(ptr), std::free(dir), std::free(cv);
        return false;
    }
    for (int i = 0; i < add; ++i) {
        nedges[i] = 1;
        // The minus sign is what vertex_loop recognises, so the vertex id has to be above 0.
        ptr[i] = -vertices[i];
        dir[i] = 1;
        cv[i] = lines[i];
    }
    for (int d = 0; d < f->ndom; ++d) nedges[add + d] = f->nedges[d];
    for (int k = 0; k < total; ++k) {
        ptr[add + k] = f->edgeptr[k];
        dir[add + k] = f->direction[k];
        cv[add + k] = f->edgecurve ? f->edgecurve[k] : nullptr;
    }
    // Only the arrays are freed; the curves they pointed to live on in the new one.
    std::free(f->nedges), std::free(f->edgeptr), std::free(f->direction), std::free(f->edgecurve);
    f->nedges = nedges;
    f->edgeptr = ptr;
    f->direction = dir;
    f->edgecurve = cv;
    f->ndom = ndom;
    return true;
}

// Steps 9 and 10: the wanted poles evaluated, their vertices made and their
// loops put first (the high side's first).
int add_vertex_loops(GCO_Block* block, GCO_Face* f, const UvBox& box, int which, bool want_low,
                     bool want_high, int* next_id)
{
    double Ph[3], Pl[3];
    // Any point of a collapsed side gives the pole, so a corner of the box serves. Both
    // evaluations come before anything is created, leaving nothing to undo if one fails.
    const double hu = box.umax, hv = which == U_SIDES ? box.vmin : box.vmax;
    if (want_high && !surface_point(block, f->surfid, hu, hv, Ph)) {
        print_error_message("ERROR: Error 1 in evaluation of suface with gco id %d\n", f->surfid);
        return -1;
    }
    if (want_low && !surface_point(block, f->surfid, box.umin, box.vmin, Pl)) {
        print_error_message("ERROR: Error 2 in evaluation of suface with gco id %d\n", f->surfid);
        return -1;
    }
    std::vector<int> vertices;
    std::vector<GCO_Pcurve*> lines;
    // Kept for putting the block back if a later step fails.
    const int first_id = *next_id, num_ents = block->num_ents;
    for (int side = 1; side >= 0; --side) {
        if (!(side ? want_high : want_low)) continue;
        GCO_Pcurve* line = line_of(side_line(box, which, side == 1));
        const int v = line ? add_pole_vertex(block, next_id, side ? Ph : Pl, f->solid) : -1;
        lines.push_back(line);
        // A failed vertex is stored as -1 and ends the loop, so the last entry alone tells whether
        // all were made. Its line is already in the list and gets freed below.
        vertices.push_back(v);
        if (v < 0) break;
    }
    const bool made = !vertices.empty() && vertices.back() >= 0;
    if (made && prepend_domains(f, vertices, lines)) return 0;
    for (GCO_Pcurve* l : lines)
        if (l) free_pcurve(&l);
    // The slots go back to empty, as they were found.
    for (int id : vertices) {
        if (id < 0) continue;
        GCO_Data& slot = block->gco_data[id];
        free_vertex(reinterpret_cast<GCO_Vertex**>(&slot.entity));
        free_entity_header(&slot.header);
        slot.he_id = slot.tg_id = GCO_ID_NONE;
    }
    // The counts go back as well; a block that was grown keeps its larger capacity.
    block->num_ents = num_ents;
    *next_id = first_id;
    return -1;
}

int process_sides(int code, GCO_Face* f, GCO_Block* block, int* next_id, int which)
{
    int uc = 0, vc = 0, added = 0;
    UvBox box{};
    if (!f || !block || check_surface_closed(block->gco_data, f->surfid, &uc, &vc, &box) != 0)
        return -1;
    // Going round a pole of one direction means travelling along the other, so that one's
    // closedness matters.
    const int closed_other = which == U_SIDES ? vc : uc;
    const int rc = which == U_SIDES ? insert_degenerate_u_edges(f, box, code, closed_other, &added)
                                    : insert_degenerate_v_edges(f, box, code, closed_other, &added);
    if (rc != 0) {
        // The point serves the message only, and stays at the origin if it cannot be evaluated.
        double P[3] = {0, 0, 0};
        surface_point(block, f->surfid, box.umax, box.vmin, P);
        print_warn_message("WARN : ... Problem at %f %f %f\n", P[0], P[1], P[2]);
        return -1;
    }
    if (added > 0 && shift_face_uv_curves_periodic(f, block) != 0) return -1;
    // Two inserted edges have dealt with both poles, and on a surface closed in neither direction
    // no domain can go round one.
    if (added == 2 || uc + vc == 0) return 0;
    // Must come before the scan: a vertex loop's line spans a whole period and counts as a
    // wrapping domain. One already present at the low side runs in the sense that makes want_low
    // false, so no second loop is added.
    if (rebuild_vertex_loop_curves(block, f, box, which) != 0) return -1;
    const Wrap_Scan scan = scan_wrapping_domains(f, which, box);
    bool want_low, want_high;
    if (scan.found) {
        // The face lies to the left of its domains. For u sides a lowest domain running towards
        // increasing v has the face at smaller u, reaching the low pole; for v sides that takes
        // decreasing u. The high side is the mirror image.
        want_low = scan.lower.dir == (which == U_SIDES ? 1 : -1);
        want_high = scan.upper.dir == (which == U_SIDES ? -1 : 1);
        // The face would reach past its outermost domain to a side that is no pole, where a vertex
        // loop cannot close it.
        if ((want_low && code == DEGENERATE_HIGH) || (want_high && code == DEGENERATE_LOW)) {
            print_warn_message(
                "WARN : Unable to process degenerate surface edges for surface id %d\n", f->surfid);
            return -1;
        }
    } else {
        const int poles = unwrapped_poles(f, which, code, added, uc == 1 && vc == 1);
        if (poles <= 0) return poles;
        want_low = want_high = true;
    }
    if (!want_low && !want_high) return 0;
    return add_vertex_loops(block, f, box, which, want_low, want_high, next_id);
}

} // namespace

int process_degenerate_u_sides(int u_code, GCO_Face* face, GCO_Block* block, int* next_id)
{
    return process_sides(u_code, face, block, next_id, U_SIDES);
}

int process_degenerate_v_sides(int v_code, GCO_Face* face, GCO_Block* block, int* next_id)
{
    return process_sides(v_code, face, block, next_id, V_SIDES);
}

namespace {

// Surfaces whose edges may pass through a degenerate point.
bool splits_at_degeneracy(GCO_Block* block, int surf)
{
    if (surf < 0 || surf >= block->num_ents || !block->gco_data[surf].header) return false;
    const GCO_Data& s = block->gco_data[surf];
    switch (s.header->entity_type) {
    case GCO_PSURFACE:
    case GCO_SPHERE: return true;
    case GCO_SREVOLUTION: {
        // A surface of revolution counts only when its generator is a conic; a missing entity or
        // generator means no.
        const GCO_Srev* srev = static_cast<const GCO_Srev*>(s.entity);
        return srev && srev->generator && srev->generator->curve_type == GCO_CONIC;
    }
    default: return false;
    }
}

} // namespace

int process_degenerate_surface_edges(GCO_Block* block, int face_id, int closed_u, int closed_v,
                                     int u_code, int v_code, int* next_id)
{
    // A pole can be gone round only where some direction is closed, so without closure or without
    // poles there is nothing to do.
    if (closed_u + closed_v == 0 || u_code + v_code == 0) return 0;
    GCO_Face* f = block_face(block, face_id);
    if (!f) return -1;
    bool built = false;
    // The first entry stands for all: if its curve is missing, the edge data is rebuilt, and built
    // marks it for release at the end. Curves the face came with are kept.
    if (face_entry_total(f) > 0 && (!f->edgecurve || !f->edgecurve[0])) {
        if (regenerate_face_edge_data(block, face_id) != 0) return -1;
        built = true;
    }
    int result = 0;
    // Every step runs; the last one that ran gives the result.
    auto keep = [&result](int rc) { result = rc; };
    if (splits_at_degeneracy(block, f->surfid)) {
        keep(split_edges_at_degeneracy(face_id, block, next_id));
        f = block_face(block, face_id);
    }
    // The side steps compare the ends of neighbouring curves, so the curves are brought into line
    // by whole periods first.
    keep(shift_face_uv_curves_periodic(f, block));
    if (closed_v && u_code != 0) keep(process_degenerate_u_sides(u_code, f, block, next_id));
    if (closed_u && v_code != 0) keep(process_degenerate_v_sides(v_code, f, block, next_id));
    // The face is looked up afresh, as the steps above worked on the block.
    if (built) free_face_uv_curves(block_face(block, face_id));
    return result;
}

int close_seam_loop_at_poles(GCO_Face* f, const UvBox& box)
{
    // Only a single domain of two entries on the same edge qualifies: a seam walked up and back
    // down. Anything else is refused with -1.
    if (!f || f->ndom != 1 || !f->nedges || f->nedges[0] != 2 || !f->edgeptr || !f->edgecurve ||
        f->edgeptr[0] != f->edgeptr[1])
        return -1;
    double s0[2], e0[2], s1[2], e1[2];
    // Without readable curve ends the face is left alone, which is not counted as a failure.
    if (!uv_curve_ends(f->edgecurve[0], s0, e0) || !uv_curve_ends(f->edgecurve[1], s1, e1))
        return 0;
    // One percent of the v range: for v from -90 to 90 an end within 1.8 of a side counts as on
    // it. Both ends of a junction must be near the same side.
    const double tol = 0.01 * (box.vmax - box.vmin);
    // Which side a junction of two v values lies on.
    auto side_of = [&](double a, double b) {
        if (std::fabs(a - box.vmin) < tol && std::fabs(b - box.vmin) < tol) return DEGENERATE_LOW;
        if (std::fabs(a - box.vmax) < tol && std::fabs(b - box.vmax) < tol) return DEGENERATE_HIGH;
        return DEGENERATE_NONE;
    };
    // The closing junction runs from the end of the second curve to the start of the first, the
    // middle one from the first to the second.
    const int closing = side_of(e1[1], s0[1]), middle = side_of(e0[1], s1[1]);
    const double low_seg[4] = {box.umin, box.vmin, box.umax, box.vmin};
    const double high_seg[4] = {box.umax, box.vmax, box.umin, box.vmax};
    // Either side goes through the low slot of the insertion call, since the segment alone says
    // where the edge runs. The callers have ruled out DEGENERATE_NONE.
    auto seg = [&](int side) { return side == DEGENERATE_LOW ? low_seg : high_seg; };
    // The middle junction first, so that the closing one's place stays 0.
    if (middle != DEGENERATE_NONE &&
        insert_degenerate_domain_edges(f, 1, 0, 1, 0, seg(middle), nullptr) != 0)
        return -1;
    // With both junctions at poles the domain ends up with four entries: closing edge, first
    // curve, middle edge, second curve. If this insertion fails, the middle edge stays in.
    if (closing != DEGENERATE_NONE &&
        insert_degenerate_domain_edges(f, 1, 0, 0, 0, seg(closing), nullptr) != 0)
        return -1;
    return 0;
}

int process_face_degenerate_sides(GCO_Face* f, int u_code, int v_code, GCO_Block* block,
                                  int* num_ents)
{
    if (!f || (f->ndom > 0 && (!f->nedges || !f->edgeptr))) return 0;
    for (int d = 0; d < f->ndom; ++d) {
        const int s = face_domain_start(f, d);
        // All curves are checked before any change, because the steps below read them without
        // testing each; one missing curve leaves the whole face untouched with result 0.
        for (int k = s; k < s + f->nedges[d]; ++k)
            if (!f->edgecurve || !f->edgecurve[k]) return 0;
    }
    int result = 0;
    // Each call gives 0 or -1 and the v sides are worked even after the u sides failed, so the sum
    // is -2 when both fail. Callers should test for nonzero rather than for -1.
    if (u_code != 0) result += process_degenerate_u_sides(u_code, f, block, num_ents);
    if (v_code != 0) result += process_degenerate_v_sides(v_code, f, block, num_ents);
    return result;
}
