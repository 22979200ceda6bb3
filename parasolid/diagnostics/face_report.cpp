/*
 * Prints a readable report on one face and flags what looks odd in its surface, extents, check
 * points and loops. dump_gco_face_structure drives it: it settles the face and tolerance, fills
 * one Face_Report and passes it through the stages in a fixed order. The surface stage records the
 * type and the cylinder flag, the extents stage the boxes, and the check data and loop stages read
 * them. In the domain stage the end points of a loop's last entry are stored first, so that its
 * first entry can be compared with them. Findings go out as messages and do not change the return
 * value.
 */
#include "parasolid/diagnostics/face_report.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "parasolid/diagnostics/face_report_support.h"
#include "parasolid/diagnostics/psurface_checks.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Used when the caller passes a tolerance of 0: the first when units_factor is exactly 1, the
// second for every other unit.
constexpr double MM_DEFAULT_TOL = 0.0025;
constexpr double OTHER_DEFAULT_TOL = 0.0001;
constexpr double UNIT_MATCH = 0.001;
constexpr double INCH = 25.4, METRE = 1000.0;
constexpr double CHECK_PROJECTION_FACTOR = 0.1;
// A gap between consecutive (u,v) curves counts as a reversal once it exceeds this share of the
// curve's own chord.
constexpr double REVERSED_FACTOR = 0.75;
constexpr double FULL_TURN = 2.0 * 3.14159265358979323846;
constexpr double FULL_TURN_TOL = 1e-5;
// Areas are measured in the (u,v) plane, so these limits are in parameter units, not model units.
// 0.0005 is reported as very small, 0.000000001 as zero.
constexpr double ZERO_AREA = 1e-8, SMALL_AREA = 0.001;
constexpr int PARTIAL_DEGENERACY = 6; // the PDEGEN value of a partly degenerate surface
constexpr int CHECK_POINT_VALUES = 5; // x, y, z, u, v
constexpr int NAME_SIZE = 512;
// The box of the check points starts inside out, with minima at this value and maxima at its
// negative, so that the first point sets all four sides.
constexpr double BOX_START = 999999.9;

// The null test matters because fflush on a null pointer would flush every open output stream.
void flush_progress()
{
    if (progress_log.progress_file != nullptr) std::fflush(progress_log.progress_file);
}

// The slot's TAG text, empty when it has none or no names are printed.
const char* name_of(const Face_Report& r, int id, char* buffer)
{
    // The buffer is emptied before the lookup and again if it fails, so the result can go straight
    // to a %s. It must hold NAME_SIZE characters. A face passed by pointer has a negative face_id,
    // and then the other names are blank as well.
    buffer[0] = '\0';
    if (r.face_id >= 0 && id >= 0 && id < r.num_slots &&
        get_tag_attribute(r.slots, id, buffer, NAME_SIZE) != 0)
        buffer[0] = '\0';
    return buffer;
}

// Both ways out of the report end here, so the progress file is flushed even when there was no
// face to describe.
void print_end()
{
    print_info_message("---------------------- END ---------------------------\n");
    flush_progress();
}

void report_units(double tol)
{
    print_info_message("3D tolerance being used = %f\n", tol);
    // The factor is the length of a model unit in millimetres, matched within 0.001: 25.4004 still
    // reads as inch, while 10 is printed as unknown with its value.
    const double f = units_factor;
    if (std::fabs(f - 1.0) < UNIT_MATCH)
        print_info_message("Model units are mm\n");
    else if (std::fabs(f - INCH) < UNIT_MATCH)
        print_info_message("Model units are inch\n");
    else if (std::fabs(f - METRE) < UNIT_MATCH)
        print_info_message("Model units are metres\n");
    else
        print_info_message("Model units are UNKNOWN (units = %f)\n", f);
}

void report_identity(const Face_Report& r)
{
    // One buffer serves all the names, which works because each is printed before the next is
    // fetched.
    char name[NAME_SIZE];
    print_info_message("Gco id of Face   = %d,   Name : %s\n", r.face_id,
                       name_of(r, r.face_id, name));
    const int solid = r.face->solid;
    const int type = report_slot_type(r.slots, r.num_slots, solid);
    // A negative id means no owner. In the next branch type 0 is tested first and covers ids out
    // of range, so slots[solid] is read only for a valid index. A defined owner of a type other
    // than GCO_BREP is listed as an OPENSOL.
    if (solid < 0)
        print_info_message("Does not belong to a solid\n");
    else if (type == 0 || !r.slots[solid].entity)
        print_info_message("Belongs to BREPSOL = %d, but its not currently defined\n", solid);
    else if (type == GCO_BREP)
        print_info_message("Belongs to BREPSOL = %d,   Name : %s\n", solid,
                           name_of(r, solid, name));
    else
        print_info_message("Belongs to OPENSOL = %d,   Name : %s\n", solid,
                           name_of(r, solid, name));
    print_info_message("Has base Surface = %d,   Name : %s\n", r.face->surfid,
                       name_of(r, r.face->surfid, name));
}

// The code picks the text and the points: 0 prints none, 1 low with the first point, 2 high with
// the last point, 3 both with both points. Another code prints nothing.
void print_degenerate(int code, const char* low, const char* high, const char* both,
                      const char* none, const Vec3& first, const Vec3& last)
{
    if (code == 0) print_info_message("%s\n", none);
    if (code == 1 || code == 2) {
        const Vec3& p = code == 1 ? first : last;
        print_info_message("%s\n", code == 1 ? low : high);
        print_info_message("    Degenerate point is      %f %f %f\n", p.x, p.y, p.z);
    }
    if (code == 3) {
        print_info_message("%s\n", both);
        print_info_message("    Degenerate points are    %f %f %f\n", first.x, first.y, first.z);
        print_info_message("                             %f %f %f\n", last.x, last.y, last.z);
    }
}

bool partially_degenerate(const Face_Report& r)
{
    int row = 0;
    if (find_attribute(r.slots, r.face->surfid, GCO_ATTR_PDEGEN_CODE, &row) != 0) return false;
    // There is room for two values although one is wanted: n goes in as 2 and must come back as 1
    // for the attribute to count.
    int32_t values[2] = {0, 0};
    int n = 2;
    return get_int_attribute_values(r.slots, r.face->surfid, row, &n, values) == 0 && n == 1 &&
           values[0] == PARTIAL_DEGENERACY;
}

void report_psurface(Face_Report* r)
{
    GCO_Psurface* s = r->psurface;
    UvBox box{};
    // The flags and the two poles are kept in the report as well as printed. The box is needed
    // only for the call.
    surface_degenerate_flags(r->slots, r->face->surfid, r->tol, &r->ucode, &r->vcode, &box);
    // The corner poles stand in for the degenerate points. The first pole belongs to the umin and
    // vmin sides and the last to the umax and vmax sides, so the same two serve both directions.
    // Poles are four values apart and relative to the surface origin, which is added here. Without
    // a pole net the points keep their starting values.
    if (s->rows && s->nrows > 0 && s->ncols > 0) {
        const double* a = s->rows[0];
        const double* b = s->rows[s->nrows - 1] + 4 * (s->ncols - 1);
        r->first_pole = Vec3{a[0] + s->origin.x, a[1] + s->origin.y, a[2] + s->origin.z};
        r->last_pole = Vec3{b[0] + s->origin.x, b[1] + s->origin.y, b[2] + s->origin.z};
    }
    print_degenerate(r->ucode, "*  DEGENERATE at umin", "*  DEGENERATE at umax",
                     "*  DEGENERATE at umin & umax", "   Not degenerate at umin or umax",
                     r->first_pole, r->last_pole);
    print_degenerate(r->vcode, "*  DEGENERATE at vmin", "*  DEGENERATE at vmax",
                     "*  DEGENERATE at vmin & vmax", "   Not degenerate at vmin or vmax",
                     r->first_pole, r->last_pole);
    if (partially_degenerate(*r)) print_info_message("*  Surface is PARTIALLY DEGENERATE\n");
    // Starting from 1 means the warning appears only if the check itself sets 0; its return value
    // is not looked at.
    int c1 = 1;
    psurface_c1_check(s, &c1);
    if (c1 == 0) print_info_message("*  Surface may be C1 DISCONTINUOUS\n");
    if (r->details()) dump_psurface_derivatives(s, r->tol);
}

// Must run before the extents and loop stages, which depend on surface_type and cylinder.
void report_surface(Face_Report* r)
{
    const int id = r->face->surfid;
    r->surface_type = report_slot_type(r->slots, r->num_slots, id);
    void* record = r->surface_type ? r->slots[id].entity : nullptr;
    // A slot with a type but no record is sent to the default branch, so no case casts a null
    // record. The number printed there is still the slot's type.
    switch (record ? r->surface_type : 0) {
    case GCO_PSURFACE:
        print_info_message("  Surface type PSURFACE\n");
        r->psurface = static_cast<GCO_Psurface*>(record);
        report_psurface(r);
        break;
    case GCO_TCYLINDER: print_info_message("  Surface type TCYLINDER\n"); break;
    case GCO_SREVOLUTION: print_info_message("  Surface type SREVOLUTION\n"); break;
    case GCO_RSURFACE: print_info_message("  Surface type RSURFACE\n"); break;
    case GCO_PLANE:
        print_info_message("  Surface type PLANE\n");
        if (r->details()) dump_plane_details(static_cast<const GCO_Plane*>(record));
        break;
    case GCO_CYLINDER:
        print_info_message("  Surface type CYLINDER\n");
        // A closed loop round a cylinder can be a single (u,v) line that encloses no area and does
        // not meet itself. The loop stages use this flag to avoid reporting that as a fault.
        r->cylinder = true;
        break;
    case GCO_CONE: print_info_message("  Surface type CONE\n"); break;
    case GCO_SPHERE:
        print_info_message("  Surface type SPHERE\n");
        if (r->details()) dump_sphere_details(static_cast<const GCO_Sphere*>(record));
        break;
    case GCO_TORUS: print_info_message("  Surface type TORUS\n"); break;
    default: print_info_message("* UNRECOGNISED surface type %d\n", r->surface_type);
    }
}

void report_extents(Face_Report* r)
{
    int uclosed = 0, vclosed = 0;
    const int id = r->face->surfid;
    // If closure cannot be found, both flags are cleared and the box is asked for separately. With
    // no surface type neither call is made and the box keeps the values the report began with.
    if (r->surface_type == 0 ||
        check_surface_closed(r->slots, id, &uclosed, &vclosed, &r->surface_box) != 0) {
        uclosed = vclosed = 0;
        if (r->surface_type != 0) surface_uv_box(r->slots, id, &r->surface_box);
    }
    if (uclosed == 1) print_info_message("Surface is CLOSED in u direction\n");
    if (vclosed == 1) print_info_message("Surface is CLOSED in v direction\n");
    const UvBox& s = r->surface_box;
    print_info_message("UV extents of Surface & Face\n");
    print_info_message("  Surf min u,v  = (%f,%f)\n", s.umin, s.vmin);
    print_info_message("  Surf max u,v  = (%f,%f)\n", s.umax, s.vmax);
    // The outcome is remembered because report_check_data may compare against the face box only
    // when it was really computed.
    r->face_box_ok = face_uv_box(r->face, &r->face_box) == 0;
    if (r->face_box_ok) {
        print_info_message("  Face min u,v  = (%f,%f)\n", r->face_box.umin, r->face_box.vmin);
        print_info_message("  Face max u,v  = (%f,%f)\n", r->face_box.umax, r->face_box.vmax);
    } else if (r->face->ndom == 0) {
        print_info_message("* Face has NO domains\n");
    } else {
        print_info_message("* Unable to calculate Face extents\n");
    }
    print_info_message("face->dirn   %d\n", r->face->dirn);
    print_info_message("face->ndom   %d\n", r->face->ndom);
}

// The surface check points of the face slot: x, y, z, u, v each.
std::vector<double> check_points(const Face_Report& r)
{
    std::vector<double> points;
    // A face passed by pointer has no slot, and so no attributes to search.
    if (r.face_id < 0) return points;
    int row = -1;
    // row starts before the first attribute and is moved on by each search, so skipping a record
    // that does not hold exactly five values still makes progress.
    while (find_next_attribute(r.slots, r.face_id, GCO_ATTR_FACET_POINT_CODE, &row) == 0) {
        double v[CHECK_POINT_VALUES] = {0, 0, 0, 0, 0};
        int n = CHECK_POINT_VALUES;
        if (get_double_attribute_values(r.slots, r.face_id, row, &n, v) != 0 ||
            n != CHECK_POINT_VALUES)
            continue;
        points.insert(points.end(), v, v + CHECK_POINT_VALUES);
    }
    return points;
}

bool check_box_within(const Face_Report& r, const UvBox& c)
{
    // A face without domains has no limits of its own, so any check data counts as within.
    if (r.face->ndom == 0) return true;
    const UvBox& f = r.face_box;
    // Each side may touch the face box at its own end but not at the opposite one. For a face with
    // u from 0 to 1, check data at u = 0.5 alone is within, while data at u = 1 alone is beyond
    // because its minimum is not below 1.
    return c.umin >= f.umin && c.umin < f.umax && c.vmin >= f.vmin && c.vmin < f.vmax &&
           c.umax > f.umin && c.umax <= f.umax && c.vmax > f.vmin && c.vmax <= f.vmax;
}

void report_check_data(const Face_Report& r, const std::vector<double>& pts)
{
    const int n = (int)pts.size() / CHECK_POINT_VALUES;
    print_info_message("Face has Surface Check data\n");
    // A distance of -1 in the output means that no point could be projected; the point printed
    // with it is then the origin.
    double worst = -1.0;
    Vec3 at{0, 0, 0};
    UvBox c{BOX_START, BOX_START, -BOX_START, -BOX_START};
    for (int i = 0; i < n; ++i) {
        const double* p = &pts[(size_t)CHECK_POINT_VALUES * i];
        // uv goes in holding the point's stored parameters, and the projection may overwrite it.
        // The extents below therefore use p[3] and p[4], not uv.
        double foot[9], uv[2] = {p[3], p[4]};
        if (project_point_to_surface(p, r.slots, r.face->surfid, CHECK_PROJECTION_FACTOR * r.tol, 1,
                                     1, foot, uv) == 0) {
            const double d = std::sqrt((p[0] - foot[0]) * (p[0] - foot[0]) +
                                       (p[1] - foot[1]) * (p[1] - foot[1]) +
                                       (p[2] - foot[2]) * (p[2] - foot[2]));
            if (d > worst) {
                worst = d;
                at = Vec3{p[0], p[1], p[2]};
            }
        }
        // A point whose projection failed still counts towards the extents and the number of
        // points.
        c.umin = std::fmin(c.umin, p[3]);
        c.umax = std::fmax(c.umax, p[3]);
        c.vmin = std::fmin(c.vmin, p[4]);
        c.vmax = std::fmax(c.vmax, p[4]);
    }
    print_info_message("  Number of points = %d\n", n);
    print_info_message("  Check Point at max dist  %f %f %f\n", at.x, at.y, at.z);
    if (worst > r.tol)
        print_info_message("*   Distance from Face = %f\n", worst);
    else
        print_info_message("    Distance from Face = %f\n", worst);
    print_info_message("  UV extents of Surface Check Data\n");
    print_info_message("    Min u,v  = (%f,%f)\n", c.umin, c.vmin);
    print_info_message("    Max u,v  = (%f,%f)\n", c.umax, c.vmax);
    // A face whose domains gave no box has nothing to hold the check data against.
    if (r.face->ndom != 0 && !r.face_box_ok) return;
    if (check_box_within(r, c))
        print_info_message("    Check Data UV extents are within Face UV extents\n");
    else
        print_info_message("*   Check Data UV extents are BEYOND Face UV extents\n");
}

// The entries of all domains lie in one run, so a domain starts after the sum of the counts before
// it. With nedges 4, 3, 2, domain 2 starts at index 7.
int domain_start(const GCO_Face* f, int k)
{
    int start = 0;
    for (int d = 0; d < k; ++d) start += f->nedges[d];
    return start;
}

GCO_Pcurve* uv_curve(const GCO_Face* f, int index)
{
    // A face without the curve array is treated like one whose curves are all null, so callers
    // have one case to test.
    return f->edgecurve ? f->edgecurve[index] : nullptr;
}

// The 2D ends of a (u,v) curve: start then end, (u, v) each.
bool uv_ends(GCO_Pcurve* c, double* s, double* e)
{
    // The ends come as two 3D points, x, y, z each, so the second one's u and v are at 3 and 4. On
    // failure s and e are left alone.
    double ends[6];
    if (!c || pcurve_end_points(c, ends) != 0) return false;
    s[0] = ends[0];
    s[1] = ends[1];
    e[0] = ends[3];
    e[1] = ends[4];
    return true;
}

double dist_2d(const double* a, const double* b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1]);
}

// Loops whose (u,v) curves do not follow on from each other.
void report_loop_closure(const Face_Report& r)
{
    double p[2] = {0.0, 0.0};
    const GCO_Face* f = r.face;
    for (int k = 0; k < f->ndom; ++k) {
        const int start = domain_start(f, k), count = f->nedges[k];
        double s[2], e[2];
        // The loop is closed, so its first curve is held against the end of its last one.
        if (count > 0 && uv_ends(uv_curve(f, start + count - 1), s, e)) {
            p[0] = e[0];
            p[1] = e[1];
        }
        for (int m = 0; m < count; ++m) {
            // An entry without a curve is passed over and p stays where it was, so the next curve
            // is measured from the last end known.
            if (!uv_ends(uv_curve(f, start + m), s, e)) continue;
            // d is the gap from the previous end to this start, c the chord of this curve. If a
            // curve from (0,0) to (1,0) follows an end at (1,0), then d = 1 and c = 1, and 1 >
            // 0.75 reports it. Turned round it would give d = 0.
            const double d = dist_2d(s, p), c = dist_2d(s, e);
            // A lone curve round a cylinder starts one full turn from its own end, so d equals c
            // and the test would fire. The first two domains are excused, as a cylindrical face
            // can be bounded by one such loop at each end.
            const bool full_turn = r.cylinder && count == 1 && (k == 0 || k == 1) &&
                                   std::fabs(d - FULL_TURN) < FULL_TURN_TOL;
            if (d > REVERSED_FACTOR * c && !full_turn) {
                print_info_message("* Domain [%d] may have reversed 2D edges\n", k);
                const int before = m == 0 ? start + count - 1 : start + m - 1;
                print_info_message("    Gap of %f between edges [%d] and [%d]\n", d, start + m,
                                   before);
                // One message a domain is enough, since a single reversed curve also upsets the
                // gap of the curve after it.
                break;
            }
            p[0] = e[0];
            p[1] = e[1];
        }
    }
}

// Adds up the signed areas of the loop's (u,v) curves. A positive sum is read as clockwise and a
// negative one as anti-clockwise, and the outer loop is expected to be anti-clockwise, the inner
// ones clockwise. Domain 0 must come first, because it stores the outer area that later domains
// are compared with.
void report_loop_area(const Face_Report& r, int k, int start, int count, double* outer)
{
    double sum = 0.0;
    int gave = 0;
    for (int m = 0; m < count; ++m) {
        double a = 0.0;
        GCO_Pcurve* c = uv_curve(r.face, start + m);
        if (c && pcurve_area_xy(c, &a) == 0) {
            sum += a;
            // The count tells a loop with no usable curves from one whose areas cancel out; both
            // have a sum of zero but get different messages.
            ++gave;
        }
    }
    const double A = std::fabs(sum);
    const bool one_on_cylinder = r.cylinder && count == 1;
    if (k == 0) {
        if (sum > 0) print_info_message("*  Outer loop is CLOCKWISE\n");
        if (A < ZERO_AREA && gave == 0) print_info_message("*  NO outer 2D loop\n");
        if (A < ZERO_AREA && gave > 0 && !one_on_cylinder)
            print_info_message("*  Outer 2D loop has ZERO area\n");
        if (A >= ZERO_AREA && A < SMALL_AREA)
            print_info_message("*  Outer 2D loop has VERY small area\n");
        *outer = A;
        return;
    }
    if (sum < 0) print_info_message("*  Inner loop is ANTI-CLOCKWISE\n");
    // Only domain 1 is excused here, as the second of the two single-curve loops that can bound a
    // cylindrical face.
    if (A < ZERO_AREA && !(one_on_cylinder && k == 1))
        print_info_message("*  Inner 2D loop has ZERO area\n");
    if (A >= ZERO_AREA && A < SMALL_AREA)
        print_info_message("*  Inner 2D loop has VERY small area\n");
    if (A > *outer) print_info_message("*  Inner 2D loop has GREATER area than outer loop\n");
}

// The end points an entry leaves for the next: its (u,v) curve's end, its edge's 3D end.
void carry_domain_ends(Face_Report* r, int start, int count)
{
    // Run before the entries of the domain are reported, so that the first one is compared with
    // the end of the last.
    const int last = start + count - 1;
    double s[2], e[2];
    if (count > 0 && uv_ends(uv_curve(r->face, last), s, e)) {
        r->prev_2d[0] = e[0];
        r->prev_2d[1] = e[1];
    } else if (count > 0) {
        print_info_message("   but face->curvelist[%d] = NULL\n", last);
    }
    // Searches backwards for the last entry that has a position. A positive edgeptr is an edge, a
    // negative one a vertex under the negated id, and 0 has neither and is stepped over. The first
    // nonzero entry decides: if its record cannot be read, prev_3d keeps its earlier value.
    for (int i = last; i >= start; --i) {
        const int g = r->face->edgeptr[i];
        if (g == 0) continue;
        if (g < 0) {
            const GCO_Vertex* v = static_cast<const GCO_Vertex*>(
                report_slot_record(r->slots, r->num_slots, -g, GCO_VERTEX));
            if (v) r->prev_3d = v->org;
            return;
        }
        const GCO_Edge* edge =
            static_cast<const GCO_Edge*>(report_slot_record(r->slots, r->num_slots, g, GCO_EDGE));
        // The entry's direction goes with the curve, since the sense in which the loop runs along
        // the edge determines which end is left last.
        Vec3 ps, pe;
        if (edge && edge_curve_ends(r->slots, r->num_slots, edge->curvid, r->face->direction[i],
                                    false, &ps, &pe))
            r->prev_3d = pe;
        return;
    }
}

void report_domains(Face_Report* r)
{
    // Lives across the whole loop: domain 0 sets it and the inner domains read it.
    double outer = 0.0;
    for (int k = 0; k < r->face->ndom; ++k) {
        const int start = domain_start(r->face, k), count = r->face->nedges[k];
        if (r->cylinder)
            print_info_message("* Domain %d of Face based on CYLINDER\n", k);
        else
            print_info_message("Domain %d\n", k);
        report_loop_area(*r, k, start, count, &outer);
        print_info_message("   face->nedges[%d] = %d\n", k, count);
        print_info_message("   Index range of edges in this domain: %d to %d\n", start,
                           start + count - 1);
        // Must stay ahead of the entry loop, since report_face_entry works from the previous end
        // points stored here.
        carry_domain_ends(r, start, count);
        for (int m = 0; m < count; ++m) report_face_entry(r, start + m, m);
    }
}

// The (u,v) points are printed in the same order as the 3D ones, with z set to 0, so the nth line
// of one list belongs to the nth line of the other.
void list_check_points(const std::vector<double>& pts)
{
    const int n = (int)pts.size() / CHECK_POINT_VALUES;
    print_info_message("     %d 3D Surface Check Points :-\n", n);
    for (int i = 0; i < n; ++i) {
        const double* p = &pts[(size_t)CHECK_POINT_VALUES * i];
        print_info_message("INS POI: X%f Y%f Z%f\n", p[0], p[1], p[2]);
    }
    print_info_message("     Corresponding uv data points :-\n");
    for (int i = 0; i < n; ++i) {
        const double* p = &pts[(size_t)CHECK_POINT_VALUES * i];
        print_info_message("INS POI: X%f Y%f Z0\n", p[3], p[4]);
    }
}

// The face to report, or null: the slot's face for a gco id, else the one given.
GCO_Face* face_to_report(GCO_Data* slots, int num_slots, int face_id, GCO_Face* face)
{
    // A gco id takes precedence: the face passed in is ignored even when the slot turns out not to
    // hold one.
    if (face_id < 0) return face;
    return static_cast<GCO_Face*>(report_slot_record(slots, num_slots, face_id, GCO_FACE));
}

// A face whose loop counts cannot be walked is reported as missing.
bool walkable(const GCO_Face* f)
{
    // Every later stage indexes by the loop counts, so they are checked before anything is summed.
    // A missing edgecurve array is allowed, since uv_curve handles it, but edgeptr and direction
    // are read directly and must exist once there are entries.
    if (!f || f->ndom < 0 || (f->ndom > 0 && !f->nedges)) return false;
    for (int k = 0; k < f->ndom; ++k)
        if (f->nedges[k] < 0) return false;
    return face_entry_count(f) == 0 || (f->edgeptr && f->direction);
}

} // namespace

// The combined mode turns on both this and points(); the check point mode turns on neither.
bool Face_Report::details() const
{
    return mode == FACE_REPORT_DETAILS || mode == FACE_REPORT_BOTH;
}

bool Face_Report::points() const
{
    return mode == FACE_REPORT_POINTS || mode == FACE_REPORT_BOTH;
}

// Returns 0 whether or not there was a face to report, so the result does not tell the two apart.
// A negative face_id selects the face passed by pointer.
int dump_gco_face_structure(GCO_Data* slots, int num_slots, int face_id, GCO_Face* face, int mode,
                            double tolerance)
{
    print_info_message("----------- ZID FACE OBJECT STRUCTURE -----------\n");
    GCO_Face* f = face_to_report(slots, num_slots, face_id, face);
    if (!walkable(f)) {
        print_info_message(" NULL \n");
        print_end();
        return 0;
    }
    const double tol =
        tolerance != 0.0 ? tolerance : (units_factor == 1.0 ? MM_DEFAULT_TOL : OTHER_DEFAULT_TOL);
    // The values are matched to the members by position, so a change to the order of the struct's
    // members has to be repeated here.
    Face_Report r{slots, num_slots, face_id, f,  mode,         tol, 0,     false,  nullptr,
                  0,     0,         {},      {}, {0, 0, 1, 1}, {},  false, {0, 0}, {0, 0, 0}};
    report_units(tol);
    report_identity(r);
    // The surface comes before the extents, and the extents before the check data, because each
    // stage reads what the previous ones stored in r.
    report_surface(&r);
    report_extents(&r);
    const std::vector<double> checks = check_points(r);
    if (!checks.empty()) report_check_data(r, checks);
    report_loop_closure(r);
    report_domains(&r);
    if (mode == FACE_REPORT_CHECK_POINTS && !checks.empty()) list_check_points(checks);
    print_end();
    return 0;
}

void dump_plane_details(const GCO_Plane* p)
{
    print_info_message("  Plane coeffs = (%f, %f, %f, %f)\n", p->a, p->b, p->c, p->d);
    print_info_message("  org  = (%f, %f, %f)\n", p->org.x, p->org.y, p->org.z);
    print_info_message("  uvec = (%f, %f, %f)\n", p->uvec.x, p->uvec.y, p->uvec.z);
    print_info_message("  vvec = (%f, %f, %f)\n", p->vvec.x, p->vvec.y, p->vvec.z);
    print_info_message("\n");
}

void dump_sphere_details(const GCO_Sphere* s)
{
    // The y axis is not stored but built as z cross x: z = (0,0,1) and x = (1,0,0) give (0,1,0).
    // The other two axes are printed as they are in the record, without normalising.
    Vec3 y;
    cross_vectors(s->centre_vector, s->reference_axis, &y);
    vec_normalise_or_zero(&y);
    const Vec3& x = s->reference_axis;
    const Vec3& z = s->centre_vector;
    print_info_message("  radius = %f\n", s->radius);
    print_info_message("  org    = (%f, %f, %f)\n", s->centre_point.x, s->centre_point.y,
                       s->centre_point.z);
    print_info_message("  xvec   = (%f, %f, %f)\n", x.x, x.y, x.z);
    print_info_message("  yvec   = (%f, %f, %f)\n", y.x, y.y, y.z);
    print_info_message("  zvec   = (%f, %f, %f)\n", z.x, z.y, z.z);
    print_info_message("\n");
}
