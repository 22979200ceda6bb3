// The 3D part of an entry of the face structure report: the edge's curve against the surface,
// the entry before it, the surface's degenerate points and the edge's vertices, the verdict on
// their directions, the deviations from the surface and the synchronisation with the 2D part.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gco/attributes/named_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/diagnostics/face_report.h"
#include "parasolid/diagnostics/face_report_support.h"
#include "parasolid/diagnostics/knot_checks.h"
#include "parasolid/diagnostics/pcurve_checks.h"
#include "parasolid/diagnostics/report_vectors.h"
#include "runtime/messages.h"

namespace {

// Ends nearer than this print as equal without a gap. Beyond it the mismatch and its gap are
// printed, but the gap is starred, and counts towards the direction verdict, only when it also
// exceeds the report's tolerance.
constexpr double POINT_MATCH = 1e-5; // ends, vertices and points this close are equal
// Multiplies the tolerance to give the degeneracy limit. The message in degeneracy_line spells out
// "5*tol" as text, so a change here has to be made there too.
constexpr double DEGENERACY_FACTOR = 5.0;
constexpr double SEGMENT_REL_TOL = 1e-8;
constexpr int NAME_SIZE = 512;

void print_gap(double gap, double tol)
{
    if (gap > tol)
        print_info_message("*      Gap = %f\n", gap);
    else
        print_info_message("       Gap = %f\n", gap);
}

// Picks the evaluator by the conic's type letter and takes the points at parameters 0 and 1 in one
// call. The outputs are written only on success, so after false the caller's vectors keep their
// old values.
bool conic_ends(const GCO_Conic* conic, bool print_kind, Vec3* start, Vec3* end)
{
    int (*eval)(const GCO_Conic*, int, const double*, int, double*) = nullptr;
    const char* kind = nullptr;
    switch (conic->type) {
    case 'a': eval = eval_arc_points, kind = "ARC"; break;
    case 'e': eval = eval_ellipse_points, kind = "ELLIPSE"; break;
    case 'h': eval = eval_hyperbola_points, kind = "HYPERBOLA"; break;
    case 'p': eval = eval_parabola_points, kind = "PARABOLA"; break;
    // The type is a character code printed as a number: an unexpected 'x' appears as 120.
    default: print_info_message("*    UNRECOGNISED conic type %d\n", conic->type); return false;
    }
    if (print_kind) print_info_message("     Curve type : %s\n", kind);
    const double t[2] = {0.0, 1.0};
    // Two points of three doubles, the start first and the end at offset 3.
    double pts[6];
    if (eval(conic, 2, t, 1, pts) != 0) return false;
    *start = vec_at(pts);
    *end = vec_at(pts + 3);
    return true;
}

bool string_ends(const GCO_String* string, bool print_kind, Vec3* start, Vec3* end)
{
    if (print_kind) print_info_message("     Curve type : LINE\n");
    // A string needs a first section with at least two points. All of this is tested before the
    // outputs are written, and the kind line has already been printed by then.
    if (string->nsections < 1 || !string->sections || string->sections[0].npts < 2 ||
        !string->sections[0].points)
        return false;
    *start = vec_at(string->sections[0].points);
    *end = vec_at(string->sections[0].points + 3);
    return true;
}

// The degree and control point count are printed before the ends are fetched, so they appear in
// the report even when the fetch fails and false is returned.
bool pcurve_ends(GCO_Pcurve* pc, bool print_kind, Vec3* start, Vec3* end)
{
    if (print_kind) {
        print_info_message("     Curve type : PCURVE\n");
        print_info_message("       Degree     = %d\n", pc->degree);
        print_info_message("       Numcontrol = %d\n", pc->npoints);
    }
    double ends[6];
    if (pcurve_end_points(pc, ends) != 0) return false;
    *start = vec_at(ends);
    *end = vec_at(ends + 3);
    return true;
}

} // namespace

// Looks up the curve's slot type, hands the record to the reader for that kind, then turns the
// ends round for direction -1. A curve running from A to B thus comes back as start B and end A,
// and every later check can work in the loop's direction. On false the ends must not be used. An
// id without a usable record is reported as an unrecognised type.
bool edge_curve_ends(GCO_Data* slots, int num_slots, int curve_id, int direction, bool print_kind,
                     Vec3* start, Vec3* end)
{
    const int type = report_slot_type(slots, num_slots, curve_id);
    void* record = type ? slots[curve_id].entity : nullptr;
    bool ok = false;
    if (record && type == GCO_CONIC)
        ok = conic_ends(static_cast<const GCO_Conic*>(record), print_kind, start, end);
    else if (record && type == GCO_STRING)
        ok = string_ends(static_cast<const GCO_String*>(record), print_kind, start, end);
    else if (record && type == GCO_PCURVE)
        ok = pcurve_ends(static_cast<GCO_Pcurve*>(record), print_kind, start, end);
    else
        print_info_message("*    UNRECOGNISED curve type %d\n", type);
    // The swap waits for success, since the readers leave the ends unset on failure.
    if (ok && direction == -1) std::swap(*start, *end);
    return ok;
}

namespace {

// What the checks of one entry share. The edge is borrowed from its slot, not owned. The ends
// already include the direction swap, so no check may swap them again, and they mean something
// only after edge_curve_ends has returned true.
struct Edge_Entry {
    const GCO_Edge* edge;
    int direction;
    int curve_type;
    Vec3 ps, pe; // the curve's ends in the entry's direction
};

void report_edge_heading(const Face_Report& r, int m, const Edge_Entry& x, int g)
{
    char name[NAME_SIZE] = "";
    // Names are looked up only for a face that has a slot of its own and for a curve id inside the
    // block. A failed lookup resets the buffer, so the heading then shows an empty name.
    if (r.face_id >= 0 && x.edge->curvid >= 0 && x.edge->curvid < r.num_slots &&
        get_tag_attribute(r.slots, x.edge->curvid, name, sizeof name) != 0)
        name[0] = '\0';
    print_info_message("   3D edge curve  %d (gco_id = %d,   Name = %s)\n", m, x.edge->curvid,
                       name);
    print_info_message("     Edge id %d, direction = %d%s\n", g, x.direction,
                       x.direction == 1 ? " (same as 2D edge)" : " (opposite to 2D edge)");
    // A shared edge holds the ids of its faces. The one that is not the reported face is named,
    // whichever of the first two places it takes.
    if (x.edge->nface > 1)
        print_info_message("       Shared with Face %d\n",
                           x.edge->faceid[0] == r.face_id ? x.edge->faceid[1] : x.edge->faceid[0]);
    else
        print_info_message("       NOT shared by any other Face\n");
}

// The curve's ends against the surface points of the (u,v) ends; the state a (2: the curve runs
// against its (u,v) curve).
int report_against_surface(const Face_Report& r, const Edge_Entry& x, const Entry_2d& e2)
{
    // Without surface points for the (u,v) ends there is nothing to compare. State 0 then leaves
    // the verdict to the vertex check alone.
    if (!e2.surface_ends) return 0;
    int a = 0;
    const double gs = distance3(x.ps, e2.ss);
    if (gs > POINT_MATCH) {
        print_info_message("     Edge start DOES NOT match its surface point\n");
        print_info_message("       Current start point   %f %f %f\n", x.ps.x, x.ps.y, x.ps.z);
        print_info_message("       Surface point         %f %f %f\n", e2.ss.x, e2.ss.y, e2.ss.z);
        print_gap(gs, r.tol);
        a = gs > r.tol ? 1 : 0;
    } else {
        print_info_message("     Edge start is EQUAL to its surface point\n");
    }
    const double ge = distance3(x.pe, e2.se);
    if (ge > POINT_MATCH) {
        print_info_message("     Edge end DOES NOT match its surface point\n");
        print_info_message("       Current end point   %f %f %f\n", x.pe.x, x.pe.y, x.pe.z);
        print_info_message("       Surface point       %f %f %f\n", e2.se.x, e2.se.y, e2.se.z);
        print_gap(ge, r.tol);
        if (ge > r.tol) {
            // Reaches 2 only when the start was out of tolerance as well; state 1 means one bad
            // end and says nothing about direction. For a curve (0,0,0)-(1,0,0) against surface
            // ends (1,0,0)-(0,0,0), both gaps are 1 and both crossed distances 0, so 2 stays. For
            // a curve (0,5,0)-(1,5,0) against (0,0,0)-(1,0,0), the gaps are 5 and the crossed
            // distances about 5.1, so the state drops to 0: far off, not reversed.
            ++a;
            // Both ends off: swapped ends, or just far.
            if (a == 2 && !(distance3(x.pe, e2.ss) < ge && distance3(x.ps, e2.se) < ge)) a = 0;
        }
    } else {
        print_info_message("     Edge end is EQUAL to its surface point\n");
    }
    return a;
}

// Compares with the end kept from the last entry whose ends could be read. This function does not
// advance that end; report_entry_edge does so after the call, and doing it earlier would compare
// the curve with its own end.
void report_against_previous(Face_Report* r, const Edge_Entry& x)
{
    const double gap = distance3(x.ps, r->prev_3d);
    if (gap > POINT_MATCH) {
        print_info_message("     Edge start DOES NOT match end point of previous 3D edge\n");
        print_info_message("       Current start point   %f %f %f\n", x.ps.x, x.ps.y, x.ps.z);
        print_info_message("       Previous end point    %f %f %f\n", r->prev_3d.x, r->prev_3d.y,
                           r->prev_3d.z);
        print_gap(gap, r->tol);
    } else {
        print_info_message("     Start point EQUAL to end point of previous 3D edge\n");
    }
}

// Prints nothing when the point is at or beyond the limit, so a line appears only for an end close
// to the degenerate point.
void degeneracy_line(const char* end, const char* side, const Vec3& p, const Vec3& d, double limit)
{
    const double dist = distance3(p, d);
    if (dist >= limit) return;
    print_info_message("*    Edge %s is within 5*tol of %s degeneracy\n", end, side);
    print_info_message("       Distance is %f\n", dist);
}

void report_degeneracy(const Face_Report& r, const Edge_Entry& x)
{
    // A code of 0 in both directions means no degenerate side, so there is no point to measure
    // against.
    if (!r.psurface || (r.ucode == 0 && r.vcode == 0)) return;
    // With a tolerance of 0.0025 the ends are tested against a distance of 0.0125.
    const double L = DEGENERACY_FACTOR * r.tol;
    const struct {
        int code;
        const char *low, *high;
    } dirs[2] = {{r.ucode, "umin", "umax"}, {r.vcode, "vmin", "vmax"}};
    for (const auto& d : dirs) {
        // Codes act as two bits: 1 is the low side, 2 the high side and 3 both. A u code of 3
        // therefore tests both ends of the curve against the first pole as umin and against the
        // last pole as umax.
        if (d.code == 1 || d.code == 3) {
            degeneracy_line("start", d.low, x.ps, r.first_pole, L);
            degeneracy_line("end", d.low, x.pe, r.first_pole, L);
        }
        if (d.code == 2 || d.code == 3) {
            degeneracy_line("start", d.high, x.ps, r.last_pole, L);
            degeneracy_line("end", d.high, x.pe, r.last_pole, L);
        }
    }
}

const GCO_Vertex* vertex_of(const Face_Report& r, int id)
{
    return static_cast<const GCO_Vertex*>(report_slot_record(r.slots, r.num_slots, id, GCO_VERTEX));
}

void list_vertex(const Face_Report& r, const char* heading, int id)
{
    print_info_message("%s (gco_id = %d)\n", heading, id);
    const GCO_Vertex* v = vertex_of(r, id);
    // An id that leads to no vertex record is listed with 0 edges, so the heading line still shows
    // the bad id.
    const int n = v ? v->ncurves : 0;
    print_info_message("       Vertex links %d edges with gco ids:\n", n);
    for (int i = 0; v && v->edgelist && i < n; ++i)
        print_info_message("          %d\n", v->edgelist[i]);
}

// The curve's ends against the edge's vertices; the state b (2: the vertices sit at the other
// ends).
int report_against_vertices(const Face_Report& r, const Edge_Entry& x)
{
    // The listing keeps the edge's stored vertex order, whatever the entry's direction; the
    // comparison below does not.
    list_vertex(r, "     Start vertex :", x.edge->vertid[0]);
    list_vertex(r, "     End vertex   :", x.edge->vertid[1]);
    // The curve's ends are already in the entry's direction, so the vertices must be picked the
    // same way. With vertices 7 and 9 and direction -1, the start is compared with 9 and the end
    // with 7.
    const GCO_Vertex* vs = vertex_of(r, x.edge->vertid[x.direction == 1 ? 0 : 1]);
    const GCO_Vertex* ve = vertex_of(r, x.edge->vertid[x.direction == 1 ? 1 : 0]);
    // A missing vertex gives state 0, the same as a match, so no verdict is drawn from half a
    // comparison.
    if (!vs || !ve) return 0;
    int b = 0;
    const double gs = distance3(x.ps, vs->org);
    if (gs > POINT_MATCH) {
        print_info_message("     Start vertex DOES NOT match start point of 3D edge\n");
        print_info_message("       Current start point : %f %f %f\n", x.ps.x, x.ps.y, x.ps.z);
        print_info_message("       Start vertex :        %f %f %f\n", vs->org.x, vs->org.y,
                           vs->org.z);
        print_gap(gs, r.tol);
        b = gs > r.tol ? 1 : 0;
    } else {
        print_info_message("     Start vertex EQUAL to start point of 3D edge\n");
    }
    const double ge = distance3(x.pe, ve->org);
    if (ge > POINT_MATCH) {
        print_info_message("     End vertex DOES NOT match end point of 3D edge\n");
        print_info_message("       Current end point : %f %f %f\n", x.pe.x, x.pe.y, x.pe.z);
        print_info_message("       End vertex :        %f %f %f\n", ve->org.x, ve->org.y,
                           ve->org.z);
        print_gap(ge, r.tol);
        if (ge > r.tol) {
            ++b;
            // The same test as for the surface points: 2 survives only if both crossed distances
            // are smaller than the end gap, which tells exchanged vertices from ones that are
            // merely far away.
            if (b == 2 && !(distance3(x.ps, ve->org) < ge && distance3(x.pe, vs->org) < ge)) b = 0;
        }
    } else {
        print_info_message("     End vertex EQUAL to end point of 3D edge\n");
    }
    return b;
}

// Combines the two states into at most one line. If surface and vertices both disagree with the
// curve (2, 2), the curve itself is reversed. If only the surface disagrees (2, 0), curve and
// vertices agree with each other but run against the loop, which points to the direction flag. If
// only the vertices disagree (0, 2), they are exchanged. A state of 1 counts as no reversal.
void report_verdict(int a, int b)
{
    const int b2 = b == 1 ? 0 : b;
    if (a == 2 && b2 == 2) print_info_message("*    3D edge defined in WRONG direction\n");
    if (a == 2 && b2 != 2) print_info_message("*    Edgedirn flag is WRONG\n");
    if (a != 2 && b2 == 2)
        print_info_message("*    Vertices associated with WRONG ends of 3D edge\n");
}

// The 3D pcurve's segment ends against the surface points of the (u,v) curve's.
void report_3d_segment_ends(GCO_Pcurve* pc, const Edge_Entry& x, const Entry_2d& e2)
{
    // The knot array belongs to this function and is freed once the distinct values are taken. The
    // values are the parameters where segments meet.
    double* knots =
        stored_or_uniform_knots(pc->knots, pc->knots != nullptr, pc->degree, pc->npoints);
    int n = 0;
    double* values = nullptr;
    int* mults = nullptr;
    // The knot vector has npoints + degree - 1 entries. Degree 3 with 4 points gives 6; if these
    // are 0 0 0 1 1 1, the distinct values are 0 and 1, the two ends of a single segment.
    if (knots)
        distinct_knots_with_mults_tol(knots, pc->npoints + pc->degree - 1, SEGMENT_REL_TOL, &n,
                                      &values, &mults);
    free(knots);
    free(mults);
    // Turns the parameters round so that the points are listed in the loop's direction, like the
    // surface points they are matched with.
    if (x.direction == -1) std::reverse(values, values + n);
    std::vector<double> pts(3 * (size_t)n);
    // A count of 0 also covers knots that could not be obtained, and is tested first so that the
    // evaluator is not called with a null array.
    if (n == 0 || eval_pcurve_pts(pc, n, values, 0, pts.data()) != 0) {
        print_info_message("*    UNABLE to evaluate seg end points for this 3D edge\n");
    } else {
        print_info_message("     Points from 3D edge seg end points :-\n");
        print_info_message("     Number of points = %d\n", n);
        for (int i = 0; i < n; ++i) {
            const Vec3 p = vec_at(&pts[3 * i]);
            print_info_message("     %f %f %f ", p.x, p.y, p.z);
            // Every surface point is a candidate: a closed curve meets its first one again.
            int match = 0;
            // The match is stored one-based, leaving 0 for none, and the search stops at the first
            // surface point that is close enough.
            for (size_t k = 0; k < e2.segment_surface.size() && match == 0; ++k)
                if (distance3(p, e2.segment_surface[k]) < POINT_MATCH) match = (int)k + 1;
            if (match)
                print_message_continuation(" matches (%d)\n", match);
            else
                print_message_continuation(" No match\n");
        }
    }
    free(values);
}

void report_curve_deviation(const Face_Report& r, int index)
{
    Edge_Curve_Deviation d{};
    const int code =
        edge_deviation_from_surface_curve(r.slots, r.num_slots, r.face, index, r.tol, &d);
    // An entry without a (u,v) curve is a plain remark, whereas any other failure is starred as a
    // suspected defect.
    if (code == -2) {
        print_info_message("     2D edge NULL, no 3D edge deviation calculated\n");
        return;
    }
    if (code != 0) {
        print_info_message("*    UNABLE to obtain max deviation of 3D edge from surface curve\n");
        return;
    }
    // Printed with 13 decimals, because a small deviation would show as 0.000000 with the usual
    // six.
    if (d.deviation > r.tol)
        print_info_message("*    Max deviation from surface curve = %.13f\n", d.deviation);
    else
        print_info_message("     Max deviation from surface curve = %.13f\n", d.deviation);
    print_info_message("       Point on 3D edge = (%f,%f,%f)\n", d.edge_point.x, d.edge_point.y,
                       d.edge_point.z);
    print_info_message("       3D edge param val = %f\n", d.param_3d);
    print_info_message("       Equivalent 2D edge param val = %f\n", d.param_2d);
    if (d.surface_distance > r.tol)
        print_info_message("*      Dist of 3D edge point from surface = %f\n", d.surface_distance);
    else
        print_info_message("       Dist of 3D edge point from surface = %f\n", d.surface_distance);
    print_info_message("       Point on surface = (%f,%f,%f)\n", d.surface_point.x,
                       d.surface_point.y, d.surface_point.z);
    print_info_message("       Surface params at this point = [%f, %f]\n", d.uv[0], d.uv[1]);
}

// Whether the 3D curve runs on past the side of the surface that the (u,v) curve crossed.
void report_beyond_surface(const Face_Report& r, const Edge_Entry& x, const Entry_2d& e2)
{
    double b[3];
    // This return comes before the conversion to a pcurve, so there is nothing to release yet.
    if (eval_surface_pts(r.slots, r.face->surfid, 1, e2.q_uv, b) != 0) {
        print_info_message("*    UNABLE TO CHECK IF 3D CURVE IS BEYOND EDGE OF SURFACE\n");
        return;
    }
    GCO_Pcurve* temporary = nullptr;
    // Conversion may build a temporary pcurve, which this function owns and frees at the end, also
    // when the projection fails. A pcurve that is used as it stands leaves the pointer null.
    GCO_Pcurve* pc = curve_as_pcurve(r.slots, r.num_slots, x.edge->curvid, &temporary);
    const double q[3] = {e2.q.x, e2.q.y, e2.q.z};
    double foot[3], t = 0.0, d = 0.0;
    if (pc && project_point_to_pcurve_tol(pc, q, r.tol, foot, &t, &d) == 0) {
        const Vec3 R = vec_at(foot), B = vec_at(b);
        Vec3 rb = minus(R, B), qb = minus(e2.q, B);
        const double len = vec_length(rb);
        vec_normalise_or_zero(&rb);
        vec_normalise_or_zero(&qb);
        // The offset of the curve point R from the surface edge point B, measured along the
        // direction from B to e2.q. With B at the origin, e2.q at (1,0,0) and R at (2,1,0), the
        // length 2.236 times the cosine 0.894 gives 2, so the curve is beyond by 2. With R at
        // (-1,0,0) the result is -1 and nothing is printed; R equal to B gives 0 and is silent
        // too.
        const double h = len * dot_point(rb, qb);
        if (h > 0.0) {
            print_info_message("*    3D curve is BEYOND edge of surface by %f\n", h);
            print_info_message("       Point on 3D curve is (%f,%f,%f)\n", R.x, R.y, R.z);
            print_info_message("       Point on surf edge is (%f,%f,%f)\n", B.x, B.y, B.z);
            print_info_message("       Point on surf from 2D edge is (%f,%f,%f)\n", e2.q.x, e2.q.y,
                               e2.q.z);
        }
    }
    if (temporary) free_pcurve(&temporary);
}

void report_surface_deviation(const Face_Report& r, int index, const Edge_Entry& x,
                              const Entry_2d& e2)
{
    Edge_Surface_Deviation d{};
    if (edge_deviation_from_surface(r.slots, r.num_slots, r.face, index, r.tol, &d) != 0) {
        print_info_message("*    UNABLE to obtain max deviation of 3D edge from surface\n");
        return;
    }
    if (d.deviation > r.tol)
        print_info_message("*    Max deviation from surface = %.13f\n", d.deviation);
    else
        print_info_message("     Max deviation from surface = %.13f\n", d.deviation);
    print_info_message("       Point on 3D edge = (%f,%f,%f)\n", d.edge_point.x, d.edge_point.y,
                       d.edge_point.z);
    print_info_message("       3D edge param val = %f\n", d.param);
    print_info_message("       Point on surface = (%f,%f,%f)\n", d.surface_point.x,
                       d.surface_point.y, d.surface_point.z);
    print_info_message("       Surface params at this point = [%f, %f]\n", d.uv[0], d.uv[1]);
    // The point q and its parameters are used only when the 2D part has marked them as remembered.
    if (e2.remembered) report_beyond_surface(r, x, e2);
}

// The 20 points of the 3D curve against the 20 surface points of the (u,v) curve.
void report_synchronisation(const Face_Report& r, int m, const Edge_Entry& x, const Entry_2d& e2)
{
    double t[FACE_SAMPLES], pts[3 * FACE_SAMPLES];
    // Evenly spaced from 0 to 1 with both ends included, hence the division by one less than the
    // count.
    for (int i = 0; i < FACE_SAMPLES; ++i) t[i] = (double)i / (FACE_SAMPLES - 1);
    if (eval_curve_pts(r.slots, x.edge->curvid, FACE_SAMPLES, t, 1, pts) != 0) return;
    // Reverses the order of whole points by swapping from both ends inwards, so that index i means
    // the same place along the loop for the 3D and the surface points.
    if (x.direction == -1)
        for (int i = 0; i < FACE_SAMPLES / 2; ++i)
            for (int a = 0; a < 3; ++a)
                std::swap(pts[3 * i + a], pts[3 * (FACE_SAMPLES - 1 - i) + a]);
    if (r.points()) {
        print_info_message("     20 points on 3D edge %d :-\n", m);
        for (int i = 0; i < FACE_SAMPLES; ++i)
            print_info_message("INS POI: X%f Y%f Z%f\n", pts[3 * i], pts[3 * i + 1],
                               pts[3 * i + 2]);
    }
    if (!e2.surface_points) {
        print_info_message("     2D edge NULL, no edge synchronization calculated\n");
        return;
    }
    // Points are compared index by index, not by nearest distance, so equal shapes can still fail.
    // A unit line traced at t against the same line traced at t*t is about 0.249 apart at index 9.
    // If no distance is above 0, index 0 is reported.
    double worst = 0.0;
    int at = 0;
    for (int i = 0; i < FACE_SAMPLES; ++i) {
        const double d = distance3(vec_at(&pts[3 * i]), vec_at(&e2.surface_pts[3 * i]));
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (worst > r.tol)
        print_info_message("*    2D and 3D edges are NOT SYNCHRONIZED\n");
    else
        print_info_message("     2D and 3D edges are synchronized\n");
    print_info_message("       Max synchronization distance between 2D and 3D edge points = %f\n",
                       worst);
    print_info_message("       This is at point index [%d]\n", at);
}

} // namespace

// Runs the 3D checks of one entry in a fixed order: ends first, since the comparisons and the
// verdict depend on them, then the deviations, the pcurve checks and the synchronisation. The
// latter group works from the curve itself and goes ahead even when the ends could not be read.
void report_entry_edge(Face_Report* r, int index, int m, const Entry_2d& e2)
{
    const int g = r->face->edgeptr[index];
    const GCO_Edge* edge =
        static_cast<const GCO_Edge*>(report_slot_record(r->slots, r->num_slots, g, GCO_EDGE));
    // An entry that leads to no edge gets a heading with an empty name and ends here. The previous
    // end point is left alone, so the next entry is compared with the last readable one.
    if (!edge) {
        print_info_message("   3D edge curve  %d (gco_id = %d,   Name = )\n", m, g);
        print_info_message("*    UNRECOGNISED curve type %d\n",
                           report_slot_type(r->slots, r->num_slots, g));
        return;
    }
    Edge_Entry x{edge,
                 r->face->direction[index],
                 report_slot_type(r->slots, r->num_slots, edge->curvid),
                 {},
                 {}};
    report_edge_heading(*r, m, x, g);
    const bool ends =
        edge_curve_ends(r->slots, r->num_slots, edge->curvid, x.direction, true, &x.ps, &x.pe);
    if (ends) {
        const int a = report_against_surface(*r, x, e2);
        print_info_message("     Distance between its end points = %.13f\n", distance3(x.pe, x.ps));
        report_against_previous(r, x);
        report_degeneracy(*r, x);
        // Stored after the comparison with the previous edge, ready for the next entry.
        r->prev_3d = x.pe;
        const int b = report_against_vertices(*r, x);
        report_verdict(a, b);
    } else {
        // Without ends nothing can be compared, but the vertices are still listed.
        list_vertex(*r, "     Start vertex :", edge->vertid[0]);
        list_vertex(*r, "     End vertex   :", edge->vertid[1]);
    }
    // Stays null for conics and strings, which therefore skip the segment, breakpoint, spike and
    // structure reports below.
    GCO_Pcurve* pc = x.curve_type == GCO_PCURVE
                         ? static_cast<GCO_Pcurve*>(r->slots[edge->curvid].entity)
                         : nullptr;
    if (pc && e2.segment_points) report_3d_segment_ends(pc, x, e2);
    report_curve_deviation(*r, index);
    report_surface_deviation(*r, index, x, e2);
    if (pc) {
        // Only a result of 1 is reported; any other value of the check passes without a line.
        if (pcurve_has_nonparallel_breakpoint(pc, r->tol) == 1)
            print_info_message("*    Curve has at least one NON-PARALLEL breakpoint tangency\n");
        check_pcurve_spikes(r->slots, -1, pc);
    }
    report_synchronisation(*r, m, x, e2);
    if (pc && r->details()) dump_pcurve_structure(r->slots, -1, pc, r->tol);
}
