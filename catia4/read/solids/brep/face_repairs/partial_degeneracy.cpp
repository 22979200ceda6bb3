/*
 * Looks for control points that pile up along a border of a spline net, and either trims the
 * collapsed span off or marks the surface. util_face_pdegen fetches the psurface and hands it to
 * fix_psurface_partial_degen, which runs the side checks in turn through a Net, a view that lets
 * the same code serve rows and columns. A trim restarts the whole table, since line counts and
 * knots have changed. A code left on the surface becomes an attribute, and edge curves are
 * regenerated last, only when the net has changed size.
 */
#include "catia4/read/solids/brep/face_repairs/partial_degeneracy.h"

#include <cmath>

#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/surface_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double WHOLE_LINE_FACTOR = 1.5;
constexpr double SHORTEST_TRIM = 1e-4;

// The net seen along one direction: lines are rows (v) or columns (u).
struct Net {
    GCO_Psurface* ps;
    bool rows;
    int lines() const { return rows ? ps->nrows : ps->ncols; }
    int across() const { return rows ? ps->ncols : ps->nrows; }
    int degree() const { return rows ? ps->degree_v : ps->degree_u; }
    const double* at(int line, int k) const
    {
        return rows ? ps->rows[line] + 4 * k : ps->rows[k] + 4 * line;
    }
    const double* knots() const { return rows ? ps->vknots : ps->uknots; }
    // The knot vector has no spare knot at either end: 7 lines of degree 3 have 9 knots, and the
    // surface's range runs from knot 2 to knot 6.
    int knot_count() const { return lines() + degree() - 1; }
};

bool coincide(const double* a, const double* b, double t)
{
    return std::fabs(a[0] - b[0]) <= t && std::fabs(a[1] - b[1]) <= t &&
           std::fabs(a[2] - b[2]) <= t;
}

// Lines base +- 1 .. degree against line base at position k.
bool lines_meet_at(const Net& n, int base, int step, int k, double t)
{
    for (int i = 1; i <= n.degree(); ++i)
        if (!coincide(n.at(base + step * i, k), n.at(base, k), t)) return false;
    return true;
}

bool whole_lines_meet(const Net& n, int base, int step, double t)
{
    // Position 0 is left out because run_check has already tested it, at the tighter x.
    for (int k = 1; k < n.across(); ++k)
        if (!lines_meet_at(n, base, step, k, t)) return false;
    return true;
}

struct Side_Check {
    bool rows, last, far_side;
    const char* line; // the debug line; null for none
};

// Order matters: for each border line the near position comes before the far one. A far check
// therefore runs only when the near corner did not collapse, which is why run_check does not
// consider a trim there.
const Side_Check side_checks[] = {
    {true, false, false, "   Row %d : u0 == 1, n0 = 0\n"},
    {true, true, false, "   Row %d : u0 == 1, n0 = psurf->numV - 1\n"},
    {true, false, true, "   Row %d : u1 = psurf->numU - 1, n0 = 0\n"},
    {true, true, true, "   Row %d : u1 = psurf->numU - 1, n0 = psurf->numV - 1\n"},
    {false, false, false, "   Col %d : v0 = 1, n0 = 0\n"},
    {false, true, false, "   Col %d : v0 = 1, n0 = psurf->numU - 1\n"},
    {false, false, true, "   Col %d : v0 = psurf->numV - 1, n0 = 0\n"},
    {false, true, true, nullptr},
};

enum Check_Outcome { CHECK_CLEAR, CHECK_TRIMMED, CHECK_FLAGGED };

// The collapsed span cut away by trimming; true when the net lost lines.
bool trim_collapsed_span(const Net& n, bool last)
{
    const double* V = n.knots();
    const int d = n.degree(), lines = n.lines();
    if (!V || n.knot_count() < lines) return false;
    const double a = last ? V[0] : V[d];
    const double b = last ? V[lines - 2] : V[lines + d - 2];
    if (!(b > a + SHORTEST_TRIM)) return false;
    const int status =
        n.rows ? trim_psurface_v_clamped(n.ps, a, b) : trim_psurface_u_clamped(n.ps, a, b);
    // n reads its counts through ps, so n.lines() is the count after the trim, while lines was
    // taken before it. A trim that removed nothing must not count, or the caller could restart for
    // ever.
    return status == 0 && n.lines() < lines;
}

Check_Outcome run_check(GCO_Psurface* ps, const Side_Check& c, double x, int* reached)
{
    const Net n{ps, c.rows};
    const int base = c.last ? n.lines() - 1 : 0, step = c.last ? -1 : 1;
    const int side = c.far_side ? n.across() - 1 : 0;
    *reached = base + step * n.degree();
    if (!lines_meet_at(n, base, step, side, x)) return CHECK_CLEAR;
    if (c.far_side) return CHECK_FLAGGED;
    if (whole_lines_meet(n, base, step, WHOLE_LINE_FACTOR * x) && trim_collapsed_span(n, c.last))
        return CHECK_TRIMMED;
    return CHECK_FLAGGED;
}

// A partial degeneracy: the code, the report and the read status. true when
// the check must stop.
bool flag_partial(GCO_Psurface* ps, const Side_Check& c, int reached)
{
    print_info_message("Surface partial degeneracy located\n");
    ps->partial_degeneracy = static_cast<int16_t>(GCO_PDEGEN_PARTIAL);
    if (debug_level > 0) {
        if (c.line) print_debug_message(c.line, reached);
        print_psurface(ps);
    }
    // At this debug level the code stays on the surface and the read goes on; the nonzero code
    // makes the caller skip the remaining checks.
    if (debug_level == BREP_DEBUG_KEEP_PARTIAL) return false;
    run_status.read_status = 1;
    return true;
}

bool usable(const GCO_Psurface* ps)
{
    return ps && ps->kind == 'n' && ps->rows && ps->nrows >= 1 && ps->ncols >= 1 && ps->uknots &&
           ps->vknots;
}

} // namespace

void fix_psurface_partial_degen(GCO_Psurface* ps, double x)
{
    // A trim removes at least one line: the restarts end.
    for (bool restart = true; restart;) {
        restart = false;
        if (!usable(ps)) return;
        ps->partial_degeneracy = 0;
        for (const Side_Check& c : side_checks) {
            const Net n{ps, c.rows};
            // The checks reach degree lines in from the border, so at least degree + 2 lines are
            // asked for, which leaves one outside the collapsed group.
            if (n.degree() + 1 >= n.lines() || ps->partial_degeneracy != 0) continue;
            int reached = 0;
            const Check_Outcome outcome = run_check(ps, c, x, &reached);
            if (outcome == CHECK_TRIMMED) {
                restart = true;
                break;
            }
            if (outcome == CHECK_FLAGGED && flag_partial(ps, c, reached)) return;
        }
    }
}

void util_face_pdegen(GCO_Block* block, int face_id, double tolerance)
{
    GCO_Face* face = brep_face(block, face_id);
    if (!face || brep_slot_type(block, face->surfid) != GCO_PSURFACE) return;
    GCO_Psurface* ps = brep_record<GCO_Psurface>(block, face->surfid, GCO_PSURFACE);
    if (!ps || ps->kind != 'n') return;
    const int nu = ps->ncols, nv = ps->nrows;
    ps->partial_degeneracy = 0;
    fix_psurface_partial_degen(ps, tolerance);
    const int code = ps->partial_degeneracy;
    if (code == GCO_PDEGEN_SPAN || code == GCO_PDEGEN_PARTIAL) {
        int row = 0;
        // A nonzero result means the surface has no such attribute yet; one already there is kept
        // with its value.
        if (find_attribute(block->gco_data, face->surfid, BREP_ATTR_PDEGEN_CODE, &row) != 0)
            add_named_int_attribute(block->gco_data, face->surfid, BREP_ATTR_PDEGEN_CODE,
                                    BREP_ATTR_PDEGEN_NAME, code);
        ps->partial_degeneracy = 0;
    }
    if (ps->ncols == nu && ps->nrows == nv) return;
    if (ps->ncols < nu) print_info_message("Surface degenerate columns have been removed\n");
    if (ps->nrows < nv) print_info_message("Surface degenerate rows have been removed\n");
    if (face->edgecurve && generate_face_edge_data(block, face_id, tolerance, 0) != 0)
        print_error_message("Error in reprocessing edge curves have surface fix\n");
}
