/*
 * Checks that the edges of a face's loops join up, and encodes the face's scan data from its (u,v)
 * curves. For the scan, the loops are sampled into closed polygons, evenly spaced u and v lines
 * are laid over their range, points near a line are moved off it, and the crossings are sorted and
 * written as entry and exit pairs. The order matters: the crossing test ignores points lying on a
 * line, and the pairing relies on the sort. Display options come from the STDFACE row of the
 * global write settings. Edge indices run on through the loops of a face without restarting.
 */
#include "catia4/write/solids/faces/face_scan.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "catia4/write/conversion_keywords.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/write_settings.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int DEBUG_LOOPS = 15;
constexpr double CONTINUITY_MM = 0.1;
// Squared, so pcurve ends may lie 0.1 apart in (u,v) before the 3D points are consulted.
constexpr double UV_GAP_SQUARED = 0.01;
constexpr double SMALLEST_SINGLE = 1.1754943508222875e-38;
constexpr double SMALLEST_ENTRY = 1.11022e-15;
constexpr double EXIT_NEAR_INTEGER = 1e-4;
constexpr double PLANE_MIDDLE = 0.5;
constexpr double PLANE_SCALE = 0.05;
constexpr int U_LINE_MARKER = 0, V_LINE_MARKER = 1, VALUE_MARKER = 0;

const char* label()
{
    return catia_source_id_label();
}

// ---- the face's edges as the passes walk them

struct Face_Walk {
    GCO_Block* block;
    int face_id;
    const GCO_Face* face;
    int he_id;
};

// Must hold before edge_curve_id or space_end is called for the edge, since both index gco_data
// through its edge pointer.
bool has_geometry(const Face_Walk& w, int j)
{
    return w.face->edgeptr[j] > 0;
}

int edge_curve_id(const Face_Walk& w, int j)
{
    return static_cast<const GCO_Edge*>(w.block->gco_data[w.face->edgeptr[j]].entity)->curvid;
}

// "  Face %s %d, edge number %d, curve %s %d\n", or without the curve for an
// edge without geometry.
void face_edge_line(const Face_Walk& w, int j, int number)
{
    if (has_geometry(w, j)) {
        const int curve = edge_curve_id(w, j);
        print_error_message("  Face %s %d, edge number %d, curve %s %d\n", label(), w.he_id, number,
                            label(), w.block->gco_data[curve].he_id);
    } else {
        print_error_message("  Face %s %d, edge number %d\n", label(), w.he_id, number);
    }
}

// The (u,v) ends of edge j's pcurve.
bool uv_ends(const Face_Walk& w, int j, double start[3], double end[3])
{
    // Parameter 0 counts as the start along the loop, without a look at the direction array;
    // space_end does need it to turn reversed 3D curves round.
    const double params[2] = {0.0, 1.0};
    double out[6];
    if (eval_pcurve_pts(w.face->edgecurve[j], 2, params, 1, out) != 0) return false;
    std::memcpy(start, out, 3 * sizeof(double));
    std::memcpy(end, out + 3, 3 * sizeof(double));
    return true;
}

// The 3D point of edge j's curve at its end (at_end) or start along the loop.
bool space_end(const Face_Walk& w, int j, bool at_end, double point[3])
{
    const bool forward = w.face->direction[j] > 0;
    // Gives 1 for the end of a forward edge and for the start of a reversed one, and 0 in the
    // other two cases.
    const double t = at_end == forward ? 1.0 : 0.0;
    return eval_curve_pts(w.block->gco_data, edge_curve_id(w, j), 1, &t, 1, point) == 0;
}

double squared_gap(const double a[3], const double b[3])
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]);
}

// Edges j (this) and i (previous) meet in space within the tolerance; *at the
// previous edge's end when it was evaluated.
bool meet_in_space(const Face_Walk& w, int previous, int current, double at[3], bool* evaluated)
{
    *evaluated = false;
    // Without a 3D curve on both sides there is nothing to compare, so the gap counts as an error,
    // and with evaluated still false the message gives no position.
    if (!has_geometry(w, previous) || !has_geometry(w, current)) return false;
    double start[3];
    if (!space_end(w, previous, true, at)) return false;
    *evaluated = true;
    if (!space_end(w, current, false, start)) return false;
    const double d = std::sqrt((at[0] - start[0]) * (at[0] - start[0]) +
                               (at[1] - start[1]) * (at[1] - start[1]) +
                               (at[2] - start[2]) * (at[2] - start[2]));
    return d <= CONTINUITY_MM / units_factor;
}

void continuity_message(bool evaluated, const double at[3])
{
    if (evaluated)
        print_error_message("Error in face edge continuity at %f %f %f\n", at[0], at[1], at[2]);
    else
        print_error_message("Error in face edge continuity\n");
}

void list_loop(const Face_Walk& w, int first, int count)
{
    for (int k = 0; k < count; ++k) {
        const int j = first + k;
        double a[3] = {}, b[3] = {}, s[3] = {}, e[3] = {};
        if (has_geometry(w, j)) {
            space_end(w, j, false, a);
            space_end(w, j, true, b);
            print_debug_message("Edge %d %d %g %g %g - ", j + 1, w.face->edgeptr[j], a[0], a[1],
                                a[2]);
            print_debug_message("%g %g %g\n", b[0], b[1], b[2]);
        }
        if (w.face->edgecurve[j] != nullptr && uv_ends(w, j, s, e))
            print_debug_message("Edge %d %g %g %g - %g %g %g\n", j + 1, s[0], s[1], s[2], e[0],
                                e[1], e[2]);
    }
}

// The loop's edges from first, count of them; -1 after the messages.
int check_loop(const Face_Walk& w, int first, int count)
{
    // A loop of one edge without a 3D curve is accepted before its pcurve is looked at.
    if (count == 1 && !has_geometry(w, first)) return 0;
    if (debug_level == DEBUG_LOOPS) list_loop(w, first, count);
    const int last_edge = first + count - 1;
    const int loop_last = has_geometry(w, last_edge) || count < 2 ? last_edge : last_edge - 1;
    const int loop_first = has_geometry(w, first) || count < 2 ? first : first + 1;
    double loop_start[3] = {}, previous_end[3] = {};
    for (int k = 0; k < count; ++k) {
        const int j = first + k;
        if (w.face->edgecurve[j] == nullptr) {
            print_error_message("  Face %s %d, edge number %d has null curvelist\n", label(),
                                w.he_id, j + 1);
            return -1;
        }
        double start[3], end[3];
        if (!uv_ends(w, j, start, end)) {
            print_error_message("Error in check evaluation of edge points\n");
            face_edge_line(w, j, j + 1);
            return -1;
        }
        if (debug_level == DEBUG_LOOPS)
            print_debug_message("Edge %d %g %g %g - %g %g %g \n", j + 1, start[0], start[1],
                                start[2], end[0], end[1], end[2]);
        if (k == 0) std::memcpy(loop_start, start, sizeof loop_start);
        // A (u,v) gap alone is no error: on a closed surface the pcurves can jump by a period at
        // the seam while the edges still meet in space, so the 3D points decide.
        if (k > 0 && squared_gap(previous_end, start) > UV_GAP_SQUARED) {
            int current = j, previous = j - 1;
            // An edge without a 3D curve is passed over, forwards for the current edge and
            // backwards for the previous one, wrapping round the loop. With edges 4, 5 and 6 where
            // 4 lacks a curve, the test at edge 5 takes edge 6 as the previous one.
            if (!has_geometry(w, current)) current = k + 1 < count ? j + 1 : first;
            if (!has_geometry(w, previous)) previous = k > 1 ? j - 2 : loop_last;
            double at[3] = {};
            bool evaluated = false;
            if (!meet_in_space(w, previous, current, at, &evaluated)) {
                continuity_message(evaluated, at);
                face_edge_line(w, j, j + 1);
                return -1;
            }
        }
        std::memcpy(previous_end, end, sizeof previous_end);
    }
    // Closes the loop, last end against first start, which the pass above leaves out because it
    // compares from the second edge on.
    if (squared_gap(previous_end, loop_start) > UV_GAP_SQUARED) {
        double at[3] = {};
        bool evaluated = false;
        if (!meet_in_space(w, loop_last, loop_first, at, &evaluated)) {
            continuity_message(evaluated, at);
            face_edge_line(w, 0, 1);
            return -1;
        }
    }
    return 0;
}

// ---- scan data

int thickness_setting()
{
    return catia_write_settings.display_settings.thickness;
}

// Builds item 0, where bytes 0 to 3 describe the scan lines and stay zero without them, and bytes
// 4 to 7 describe the boundary. With pick and show both 1 a flag byte is 1 + 34 + 68 = 103.
Catia_Scan_Item header_item(bool lines)
{
    const int* o = catia_write_settings.visu_settings_table[CATIA_VISU_STDFACE].options;
    Catia_Scan_Item item{};
    if (lines) {
        item[0] = static_cast<unsigned char>(1 + 0x22 * o[CATIA_VISU_ISOPK] +
                                             0x44 * o[CATIA_VISU_ISOSHO]);
        item[2] = static_cast<unsigned char>(thickness_setting());
        item[3] = static_cast<unsigned char>(16 * o[CATIA_VISU_ISOTYP]);
    }
    item[4] = static_cast<unsigned char>(1 + 0x22 * o[CATIA_VISU_BOUNDPK] +
                                         0x44 * o[CATIA_VISU_BOUNDSHO]);
    item[6] = static_cast<unsigned char>(thickness_setting());
    item[7] = static_cast<unsigned char>(16 * o[CATIA_VISU_BOUNDTYP]);
    return item;
}

// Moves the point off the line (values a of this point, p and n of the
// previous and next; c and cn the other parameter of this and the next).
double off_line(double line, double a, double p, double n, double g, double h, bool run_below)
{
    // This is the full offset of move_points, while points are moved by half of it. A moved point
    // therefore still counts as near the line, and the points after it can follow it.
    const double offset = 2 * g;
    const bool previous_far = std::fabs(p - line) > offset;
    const bool next_far = std::fabs(n - line) > offset;
    if (previous_far && next_far) {
        const bool same_side = (p < line) == (n < line);
        return same_side || p < line ? line - g : line + g;
    }
    // A run along the line starts here, and its side follows from the direction of travel and the
    // sign of h.
    if (previous_far) return run_below ? line - h : line + h;
    (void)a;
    // The previous point is near the line too, so its value is taken over and the run stays on one
    // side.
    return p;
}

void move_points(Scan_Polygon& poly, const std::vector<double>& u_lines,
                 const std::vector<double>& v_lines, double offset, bool first_loop)
{
    const int n = static_cast<int>(poly.u.size());
    if (n < 2) return;
    // The sign flips after the first loop. With a counterclockwise first loop and clockwise
    // others, a run along a line is shifted towards the inside of its own loop.
    const double g = offset / 2, h = first_loop ? g : -g;
    bool first_took_previous = false;
    for (int i = 0; i < n - 1; ++i) {
        // The last point repeats the first, so the one before point 0 is n - 2.
        const int p = i == 0 ? n - 2 : i - 1, x = i + 1;
        for (double line : u_lines)
            if (std::fabs(poly.u[i] - line) < offset) {
                const bool previous_on = std::fabs(poly.u[p] - line) <= offset;
                if (i == 0 && previous_on) first_took_previous = true;
                poly.u[i] =
                    off_line(line, poly.u[i], poly.u[p], poly.u[x], g, h, poly.v[x] > poly.v[i]);
            }
        for (double line : v_lines)
            if (std::fabs(poly.v[i] - line) < offset) {
                const bool previous_on = std::fabs(poly.v[p] - line) <= offset;
                if (i == 0 && previous_on) first_took_previous = true;
                poly.v[i] =
                    off_line(line, poly.v[i], poly.v[p], poly.v[x], g, h, poly.u[i] > poly.u[x]);
            }
    }
    // Point 0 was handled before point n - 2 had been moved, so it took over an unmoved value. It
    // now takes the final one, which keeps a run that passes through the loop's start on one side
    // of the line.
    if (first_took_previous && n > 2) {
        for (double line : u_lines)
            if (std::fabs(poly.u[0] - line) < offset) poly.u[0] = poly.u[n - 2];
        for (double line : v_lines)
            if (std::fabs(poly.v[0] - line) < offset) poly.v[0] = poly.v[n - 2];
    }
    // Restores the closure, since the loop above leaves the repeated last point alone.
    poly.u[n - 1] = poly.u[0];
    poly.v[n - 1] = poly.v[0];
}

// The crossings of the line a = value with every polygon segment, their
// parameter along b. v_line: the line is one of constant v.
std::vector<Scan_Crossing> line_crossings(const std::vector<Scan_Polygon>& polygons, double value,
                                          bool v_line)
{
    std::vector<Scan_Crossing> out;
    for (const Scan_Polygon& poly : polygons) {
        const std::vector<double>& a = v_line ? poly.v : poly.u;
        const std::vector<double>& b = v_line ? poly.u : poly.v;
        for (size_t i = 0; i + 1 < a.size(); ++i) {
            const double a0 = a[i], a1 = a[i + 1];
            // Strict on both sides, so a point exactly on the line yields no crossing; move_points
            // has to run first. A segment with u from 0.2 to 0.6 and v from 1 to 3 crosses u = 0.3
            // at t = 0.25, so at v = 1.5 with sense 1.
            if (!((a0 < value && value < a1) || (a1 < value && value < a0))) continue;
            const double t = (value - a0) / (a1 - a0);
            // The comparison is reversed for v lines so that, in both directions, a
            // counterclockwise loop is entered with 1 and left with -1.
            const int sense = v_line ? (a1 < a0 ? 1 : -1) : (a1 > a0 ? 1 : -1);
            out.push_back({b[i] + t * (b[i + 1] - b[i]), sense});
        }
    }
    sort_scan_crossings(out);
    return out;
}

// Three items per pair of crossings; false when a pair is not (+1, -1).
bool add_line_items(const std::vector<Scan_Crossing>& c, int marker, double line, bool plane,
                    std::vector<Catia_Scan_Item>* items)
{
    bool circulation = true;
    // Needs the crossings sorted by parameter. A last one without a partner is not written. A pair
    // with the wrong senses is still written, and the return value reports it.
    for (size_t k = 0; k + 1 < c.size(); k += 2) {
        if (c[k].sense != 1 || c[k + 1].sense != -1) circulation = false;
        items->push_back(scan_value_item(marker, line, SCAN_LINE, plane));
        items->push_back(scan_value_item(VALUE_MARKER, c[k].parameter, SCAN_ENTRY, plane));
        items->push_back(scan_value_item(VALUE_MARKER, c[k + 1].parameter, SCAN_EXIT, plane));
    }
    return circulation;
}

// Samples every edge's (u,v) curve; false after the messages.
bool sample_loops(const Face_Walk& w, std::vector<Scan_Polygon>* polygons)
{
    double params[CATIA_SCAN_POINTS_PER_EDGE];
    // Stops short of 1, because the next edge's first sample supplies the shared vertex and a
    // repeated point would add a segment of no length.
    for (int k = 0; k < CATIA_SCAN_POINTS_PER_EDGE; ++k)
        params[k] = static_cast<double>(k) / CATIA_SCAN_POINTS_PER_EDGE;
    double points[3 * CATIA_SCAN_POINTS_PER_EDGE];
    int j = 0;
    for (int loop = 0; loop < w.face->ndom; ++loop) {
        Scan_Polygon poly;
        for (int k = 0; k < w.face->nedges[loop]; ++k, ++j) {
            if (eval_pcurve_pts(w.face->edgecurve[j], CATIA_SCAN_POINTS_PER_EDGE, params, 1,
                                points) != 0) {
                print_error_message("Error in evaluation of face edge values\n");
                face_edge_line(w, j, j + 1);
                return false;
            }
            for (int p = 0; p < CATIA_SCAN_POINTS_PER_EDGE; ++p) {
                poly.u.push_back(points[3 * p]);
                poly.v.push_back(points[3 * p + 1]);
            }
        }
        // The first point is repeated to close the polygon, as move_points and line_crossings
        // expect. A loop without edges still adds an empty polygon, so index 0 remains the first
        // loop.
        if (!poly.u.empty()) {
            poly.u.push_back(poly.u.front());
            poly.v.push_back(poly.v.front());
        }
        polygons->push_back(std::move(poly));
    }
    return true;
}

} // namespace

int check_face_edge_continuity_catia(GCO_Block* block, int face_id)
{
    const GCO_Data& slot = block->gco_data[face_id];
    const Face_Walk w{block, face_id, static_cast<const GCO_Face*>(slot.entity), slot.he_id};
    int j = 0;
    for (int loop = 0; loop < w.face->ndom; ++loop) {
        const int count = w.face->nedges[loop];
        if (count > 0 && check_loop(w, j, count) != 0) return -1;
        j += count;
    }
    return 0;
}

// Packs the marker, the integer part plus 1 and the fraction as a single into 8 bytes: on a
// surface other than a plane, an entry at 2.25 is stored as 3 and 0.25.
Catia_Scan_Item scan_value_item(int marker, double value, Scan_Value_Role role, bool plane)
{
    int t = 0;
    double f = value;
    if (plane) {
        // Crossings on a plane are scaled about 0.5 and the integer part stays 0, while line
        // values are stored as given. With a model_dimension of 10000, a crossing at 2000 becomes
        // 0.5 + 100 / 10000 = 0.51.
        if (role != SCAN_LINE)
            f = PLANE_MIDDLE + value * PLANE_SCALE / catia_output_model.model_dimension;
    } else {
        t = static_cast<int>(value);
        f = value - t;
        const double r = std::round(value);
        // An exit at a whole number is counted to the interval before it: 3.00001 is stored as 3
        // and 1.0, where the plain split would give 4 and 0.00001. Near 0 there is no interval
        // before, so the value keeps its plain split.
        if (role == SCAN_EXIT && r != 0.0 && std::fabs(value - r) < EXIT_NEAR_INTEGER) {
            t = static_cast<int>(r) - 1;
            f = 1.0;
        }
    }
    // Raises tiny entry fractions, and negative ones, to SMALLEST_ENTRY; an exact zero stays zero.
    if (role == SCAN_ENTRY && f < SMALLEST_ENTRY && std::fabs(f) >= SMALLEST_SINGLE)
        f = SMALLEST_ENTRY;
    if (std::fabs(f) < SMALLEST_SINGLE) f = 0.0;
    Catia_Scan_Item item{};
    put_be16_at(item.data(), 0, marker);
    put_be16_at(item.data(), 2, t + 1);
    // IEEE form for both flavours; convert_face_scan_mvs rewrites it later for a mainframe model,
    // and it relies on finding IEEE bits here.
    put_single_at(item.data(), 4, f, false);
    return item;
}

// Swaps neighbours until a pass makes no exchange. Equal parameters are not swapped, so they keep
// their order and the loop ends.
void sort_scan_crossings(std::vector<Scan_Crossing>& c)
{
    for (bool exchanged = true; exchanged;) {
        exchanged = false;
        for (size_t i = 0; i + 1 < c.size(); ++i)
            if (c[i + 1].parameter < c[i].parameter) {
                std::swap(c[i], c[i + 1]);
                exchanged = true;
            }
    }
}

void make_scan_lines(std::vector<Scan_Polygon>& polygons, int nu, int nv, double offset,
                     std::vector<double>* u_lines, std::vector<double>* v_lines)
{
    u_lines->clear();
    v_lines->clear();
    double umin = INFINITY, umax = -INFINITY, vmin = INFINITY, vmax = -INFINITY;
    for (const Scan_Polygon& p : polygons)
        for (size_t i = 0; i < p.u.size(); ++i) {
            umin = std::fmin(umin, p.u[i]);
            umax = std::fmax(umax, p.u[i]);
            vmin = std::fmin(vmin, p.v[i]);
            vmax = std::fmax(vmax, p.v[i]);
        }
    // Still inverted when no polygon had a point; both line lists then stay empty.
    if (umin > umax) return;
    // Dividing by nu + 1 keeps the lines off the ends of the range: nu = 3 over 0 to 4 gives 1, 2
    // and 3.
    for (int m = 1; m <= nu; ++m) u_lines->push_back(umin + (umax - umin) * m / (nu + 1));
    for (int m = 1; m <= nv; ++m) v_lines->push_back(vmin + (vmax - vmin) * m / (nv + 1));
    // Moves the caller's polygons in place. The lines come from the range before the move, and
    // both lists must be complete because each point is tested against u and v lines.
    for (size_t l = 0; l < polygons.size(); ++l)
        move_points(polygons[l], *u_lines, *v_lines, offset, l == 0);
}

std::vector<Catia_Scan_Item> encode_face_scan_catia(std::vector<Scan_Polygon>& polygons, bool plane,
                                                    int nu, int nv)
{
    std::vector<Catia_Scan_Item> items;
    const int* o = catia_write_settings.visu_settings_table[CATIA_VISU_STDFACE].options;
    const bool lines = nu > 0 || nv > 0;
    // The empty result makes the face writer leave out the scan sub-record. Otherwise the header
    // item is returned even when there are no lines.
    if (!lines && o[CATIA_VISU_BOUNDSHO] == 0 && o[CATIA_VISU_ISOSHO] == 0) return items;
    items.push_back(header_item(lines));
    std::vector<double> u_lines, v_lines;
    make_scan_lines(polygons, nu, nv, CATIA_SCAN_LINE_OFFSET, &u_lines, &v_lines);
    // Collected with &=, which does not short-circuit, so the items of later lines are still added
    // after a bad one and the message appears once per face.
    bool circulation = true;
    for (double line : u_lines)
        circulation &= add_line_items(line_crossings(polygons, line, false), U_LINE_MARKER, line,
                                      plane, &items);
    for (double line : v_lines)
        circulation &= add_line_items(line_crossings(polygons, line, true), V_LINE_MARKER, line,
                                      plane, &items);
    if (!circulation)
        print_error_message("face definition error - boundary may have incorrect circulation\n");
    return items;
}

int build_face_scan_catia(GCO_Block* block, int face_id, int surface_id,
                          std::vector<Catia_Scan_Item>* items)
{
    // Cleared first, so the list is empty when sampling fails.
    items->clear();
    const GCO_Data& slot = block->gco_data[face_id];
    const Face_Walk w{block, face_id, static_cast<const GCO_Face*>(slot.entity), slot.he_id};
    std::vector<Scan_Polygon> polygons;
    if (!sample_loops(w, &polygons)) return -1;
    const bool plane = block->gco_data[surface_id].header->entity_type == GCO_PLANE;
    const int* o = catia_write_settings.visu_settings_table[CATIA_VISU_STDFACE].options;
    *items = encode_face_scan_catia(polygons, plane, o[CATIA_VISU_NU], o[CATIA_VISU_NV]);
    return 0;
}
