/*
 * Decides which ends of a parent point or string a dimension is attached to, by testing whether
 * they lie on the lines it draws. check_datum_dim_catia finds the parent's slot by element number
 * and hands it to check_datum_dim_slot, which takes the ends, moves them into the dimension's
 * plane and measures them against the locations gathered from the dimension's graphics. The
 * record's graphics and proj_angle must therefore be filled in before either call.
 */
#include "catia4/read/dimensions/dimension_datums.h"

#include <cmath>
#include <vector>

#include "catia4/read/dimension2/access/dim_standard.h"
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/drafting/drafting_codes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = 3.141592653589793;
// How far the measured distance may differ from the expected gap, either way, and still count as
// on the line.
constexpr double ON_LINE = 0.1;
constexpr char WITNESS_GAP_KEY[] = "SPELRB  ";
constexpr int REAL_SIZE = 8;
// DATUM_ALL also covers a matching point. DATUM_FIRST and DATUM_LAST arise only for a string with
// exactly one matching end.
enum Datum_Result : int { DATUM_NONE = -1, DATUM_ALL = 0, DATUM_FIRST = 1, DATUM_LAST = 2 };

bool trace()
{
    return debug_level == DRAFT_DEBUG_STEPS;
}

bool detail()
{
    return debug_level == DRAFT_DEBUG_DETAIL;
}

// The parent's ends: a point's own, a string's first and last point.
struct Ends {
    int count = 0; // 0 none, 1 a point, 2 a string
    double start[3] = {0, 0, 0}, end[3] = {0, 0, 0};
};

// Other entity types, a missing header or entity, and a string whose first or last section has no
// points all come back with count 0, which the caller reads as no datum.
Ends ends_of(const GCO_Data& s)
{
    Ends e;
    const int type = s.header ? s.header->entity_type : -1;
    if (type == GCO_POINT && s.entity) {
        const GCO_Point* p = static_cast<const GCO_Point*>(s.entity);
        e = Ends{1, {p->x, p->y, p->z}, {0, 0, 0}};
    } else if (type == GCO_STRING && s.entity) {
        const GCO_String* str = static_cast<const GCO_String*>(s.entity);
        if (str->nsections < 1 || !str->sections) return e;
        const GCO_String_Section& a = str->sections[0];
        const GCO_String_Section& b = str->sections[str->nsections - 1];
        if (a.npts < 1 || b.npts < 1 || !a.points || !b.points) return e;
        // Points are packed as x, y, z, so the last of 4 points starts at index 9.
        const double* q = b.points + 3 * (b.npts - 1);
        e = Ends{2, {a.points[0], a.points[1], a.points[2]}, {q[0], q[1], q[2]}};
    }
    return e;
}

// The lines the dimension draws: two locations a line, each with its gap.
struct Location {
    double x, y, gap;
};

// Collects both ends of each dimension and extension line. Other roles, other shapes and null
// entries are left out; with no such line the list is empty and no end can match.
std::vector<Location> dimension_locations(const GCO_Dimension2* d, double witness_gap)
{
    std::vector<Location> out;
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        // The sub-type has to be tested before dim_line is read below, since it tells which shape
        // the graphic holds.
        if (!g || g->sub_type != DIM2_GEOM_LINE) continue;
        if (g->type != DIM2_ROLE_DIMENSION && g->type != DIM2_ROLE_EXTENSION) continue;
        // An extension line stands off its datum by the witness gap, so its points are expected at
        // that distance; a dimension line is expected to pass through the datum.
        const double gap = g->type == DIM2_ROLE_EXTENSION ? witness_gap : 0.0;
        const Dim2_Line& l = g->dim_graphics.dim_line;
        out.push_back(Location{l.start.x, l.start.y, gap});
        out.push_back(Location{l.end.x, l.end.y, gap});
    }
    if (trace())
        for (size_t i = 0; i < out.size(); ++i)
            print_debug_message("Debug: dim_loc[%d] %f, %f\n", static_cast<int>(i), out[i].x,
                                out[i].y);
    return out;
}

double witness_gap(int jdim)
{
    double gap[2] = {0.0, 0.0};
    int second = 0, status = 0;
    dim_std_parameter_v4(jdim, WITNESS_GAP_KEY, REAL_SIZE, 1, gap, &second, &status);
    // If the parameter cannot be read the gap counts as 0, and extension lines are then tested
    // like dimension lines.
    return status == 0 ? gap[0] : 0.0;
}

// The transform into the dimension's plane by the two realms: false when the
// parent's realm does not fit.
bool plane_transform(int model, int bpln, char dim_realm, const GCO_Header& parent, Transform4x3* t)
{
    // A view dimension accepts parents in the model or in its own view; a dimension in a drawing
    // accepts any realm but a view. On false the transform is left unset and must not be used.
    const char pr = parent.realm;
    const bool view_parent = pr == GCO_REALM_VIEW && parent.realm_id == bpln;
    const char* line = nullptr;
    if (dim_realm == GCO_REALM_VIEW) {
        if (pr != GCO_REALM_MODEL && !view_parent) return false;
        line = pr == GCO_REALM_MODEL ? "Debug: tran bpln1\n" : "Debug: tran bpln2\n";
    } else {
        if (pr == GCO_REALM_VIEW) return false;
        line = pr == GCO_REALM_MODEL ? "Debug: tran bpln3\n" : "Debug: unit trans2\n";
    }
    // Unsuitable pairs have already returned, so the plane's transform serves each model parent
    // and each view dimension. What remains is a parent outside the model for a dimension in a
    // drawing, whose coordinates are used as they are.
    if (pr == GCO_REALM_MODEL || dim_realm == GCO_REALM_VIEW)
        get_bpln_transform(model, bpln, t);
    else
        *t = Transform4x3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}}};
    if (trace()) {
        print_debug_message("%s", line);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j)
                print_debug_message("Debug: transform[%d][%d] %f\n", i, j, t->m[i][j]);
    }
    return true;
}

// p' = M (p - o), M's rows the plane's axes.
void into_plane(const Transform4x3& t, double p[3])
{
    // Row 3 of the transform is the plane's origin. The difference is kept in q because p is
    // overwritten while all three rows still need it. With origin (10,0,0) and first axis (0,1,0),
    // the point (10,5,0) gets x = 5.
    const double q[3] = {p[0] - t.m[3][0], p[1] - t.m[3][1], p[2] - t.m[3][2]};
    for (int i = 0; i < 3; ++i) p[i] = t.m[i][0] * q[0] + t.m[i][1] * q[1] + t.m[i][2] * q[2];
}

// Lays a line through each location in direction a, in radians, and compares the point's distance
// from it with that location's gap. For a gap of 1.5, a distance of 1.45 matches and 1.3 does not.
bool on_some_line(const std::vector<Location>& at, const double p[3], double a, const char* line)
{
    bool valid = false;
    for (const Location& l : at) {
        // The second point lies one unit along the angle and only fixes the direction.
        const double from[2] = {l.x, l.y}, to[2] = {l.x + std::cos(a), l.y + std::sin(a)};
        double foot[3], t = 0, dist = 0;
        project_point_to_segment(from, to, p, 2, foot, &t, &dist);
        // One match is enough, but the loop runs on so that the trace shows the distance for each
        // location.
        if (std::fabs(dist - l.gap) < ON_LINE) valid = true;
        if (trace()) print_debug_message(line, dist, valid ? 1 : 0);
    }
    return valid;
}

// For a string, both ends matching give 0, the first alone 1 and the last alone 2. For a point
// only the start counts.
int verdict(const Ends& e, bool start_valid, bool end_valid)
{
    if (!start_valid && !end_valid) return DATUM_NONE;
    if (e.count == 1) {
        if (trace()) print_debug_message("Debug: POINT\n");
        return start_valid ? DATUM_ALL : DATUM_NONE;
    }
    if (trace()) print_debug_message("Debug: STRING\n");
    return start_valid && end_valid ? DATUM_ALL : start_valid ? DATUM_FIRST : DATUM_LAST;
}

} // namespace

// Serves callers that already know the parent's slot. The index is used unchecked, so it must lie
// within the slots.
int check_datum_dim_slot(int model, int jdim, int count, const GCO_Data* slots, int slot, int bpln,
                         const GCO_Dimension2* d)
{
    const GCO_Data& s = slots[slot];
    Ends e = ends_of(s);
    const GCO_Header* h = s.header;
    if (detail()) {
        print_debug_message("Debug: in check_datum_dim_catia datum gco found\n");
        if (h) print_debug_message("Debug: datum realm %c realm_id %d\n", h->realm, h->realm_id);
        if (e.count > 0)
            print_debug_message("Debug: start_loc %f, %f, %f\n", e.start[0], e.start[1],
                                e.start[2]);
        if (e.count > 1)
            print_debug_message("Debug: end_loc %f, %f, %f\n", e.end[0], e.end[1], e.end[2]);
    }
    if (e.count == 0 || h == nullptr) return DATUM_NONE;
    // proj_angle is in degrees, while the line test takes radians.
    const double a = d->proj_angle * PI / 180.0;
    // The plane number alone does not tell the realm: it is a drawing if the slots hold a drawing
    // of that number, otherwise a view.
    const char realm = drawing_exists_gco(slots, count, bpln) ? GCO_REALM_DRAWING : GCO_REALM_VIEW;
    if (trace()) print_debug_message("Debug: dim realm %c realm_id %d\n", realm, bpln);
    const std::vector<Location> at = dimension_locations(d, witness_gap(jdim));
    Transform4x3 t;
    if (!plane_transform(model, bpln, realm, *h, &t)) return DATUM_NONE;
    // The locations are in plane coordinates, so the ends must be moved there before they are
    // measured. The line test then uses only x and y.
    into_plane(t, e.start);
    if (trace())
        print_debug_message("Debug: new start_loc %f, %f, %f\n", e.start[0], e.start[1],
                            e.start[2]);
    if (e.count > 1) {
        into_plane(t, e.end);
        if (trace())
            print_debug_message("Debug: new end_loc %f, %f, %f\n", e.end[0], e.end[1], e.end[2]);
    }
    const bool start_valid = on_some_line(at, e.start, a, "Debug: dist %f start_valid %d\n");
    // A point has no second end; the count test keeps its unused zeros from matching a line
    // through the origin.
    const bool end_valid =
        e.count > 1 && on_some_line(at, e.end, a, "Debug: dist %f end_valid %d\n");
    const int result = verdict(e, start_valid, end_valid);
    if (trace())
        print_debug_message("Debug: in check_datum_dim_catia dim_point found %d\n", result);
    return result;
}

int check_datum_dim_catia(int model, int jdim, int count, const GCO_Data* slots, int jpar, int bpln,
                          const GCO_Dimension2* d)
{
    if (detail()) print_debug_message("Debug: in check_datum_dim_catia jpar %d\n", jpar);
    int found = -1;
    // The first slot with the element number wins, as in the search for a dimension's parents.
    for (int j = 0; j < count && found < 0; ++j)
        if (slots[j].he_id == jpar) found = j;
    if (found >= 0 && trace()) {
        const GCO_Header* h = slots[found].header;
        print_debug_message("Debug: found j %d\n", found);
        if (h)
            print_debug_message("Debug: type %d realm %c realm_id %d\n", h->entity_type, h->realm,
                                h->realm_id);
    }
    if (detail()) print_debug_message("Debug: found = %d\n", found >= 0 ? 1 : 0);
    if (found < 0) return DATUM_NONE;
    return check_datum_dim_slot(model, jdim, count, slots, found, bpln, d);
}
