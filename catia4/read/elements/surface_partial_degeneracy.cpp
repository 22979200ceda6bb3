// The partial degeneracy of a psurface net: the first or last rows (or
// columns) of a span that meet only at a side, or all along a boundary span,
// where the sides themselves are not degenerate.
#include <cmath>

#include "catia4/read/elements/bspline_surfaces.h"
#include "catia4/read/elements/free_form_codes.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/surface_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The wider tolerance of the whole-span tests.
constexpr double SPAN_FACTOR = 1.5;

const double* point_at(const GCO_Psurface* ps, int row, int col)
{
    return ps->rows[row] + 4 * col;
}

bool match(const double* a, const double* b, double x)
{
    return std::fabs(a[0] - b[0]) <= x && std::fabs(a[1] - b[1]) <= x &&
           std::fabs(a[2] - b[2]) <= x;
}

// The net seen along one direction: lines (rows or columns) of points.
struct Net_View {
    const GCO_Psurface* ps;
    bool rows; // lines are rows (V), else columns (U)
    int lines() const { return rows ? ps->nrows : ps->ncols; }
    int across() const { return rows ? ps->ncols : ps->nrows; }
    int degree() const { return rows ? ps->degree_v : ps->degree_u; }
    const double* at(int line, int k) const
    {
        return rows ? point_at(ps, line, k) : point_at(ps, k, line);
    }
};

// Whether lines base +- 1 .. degree meet line `base` at position k (-1 every position).
bool lines_meet(const Net_View& v, int base, int step, int k, double x)
{
    const int from = k < 0 ? 0 : k, to = k < 0 ? v.across() - 1 : k;
    for (int i = 1; i <= v.degree(); ++i)
        for (int p = from; p <= to; ++p)
            if (!match(v.at(base + step * i, p), v.at(base, p), x)) return false;
    return true;
}

struct Partial_Test {
    bool rows;     // rows (tests 1-4) or columns (tests 5-8)
    bool last;     // the last rows (columns) instead of the first
    bool far_side; // meeting at the last column (row) instead of the first
    const char* line;
};

const Partial_Test tests[] = {
    {true, false, false, "   Row %d : u0 == 1, n0 = 0\n"},
    {true, true, false, "   Row %d : u0 == 1, n0 = psurf->numV - 1\n"},
    {true, false, true, "   Row %d : u1 = psurf->numU - 1, n0 = 0\n"},
    {true, true, true, "   Row %d : u1 = psurf->numU - 1, n0 = psurf->numV - 1\n"},
    {false, false, false, "   Col %d : v0 = 1, n0 = 0\n"},
    {false, true, false, "   Col %d : v0 = 1, n0 = psurf->numU - 1\n"},
    {false, false, true, "   Col %d : v0 = psurf->numV - 1, n0 = 0\n"},
    {false, true, true, "   Col %d : v0 = psurf->numV - 1, n0 = psurf->numU - 1 : Col %d\n"},
};

// The code a test gives (0 when it does not fire) and the line it reached.
int run_test(const Partial_Test& t, const GCO_Psurface* ps, double tol, int* reached)
{
    const Net_View v{ps, t.rows};
    if (v.lines() <= v.degree() + 1) return 0;
    const int base = t.last ? v.lines() - 1 : 0, step = t.last ? -1 : 1;
    const int side = t.far_side ? v.across() - 1 : 0;
    *reached = base + step * v.degree();
    if (!lines_meet(v, base, step, side, tol)) return 0;
    if (t.far_side) return GCO_PDEGEN_PARTIAL;
    return lines_meet(v, base, step, -1, SPAN_FACTOR * tol) ? GCO_PDEGEN_SPAN : GCO_PDEGEN_PARTIAL;
}

} // namespace

void check_surface_partial_degeneracy(GCO_Psurface* ps, double tolerance)
{
    if (!ps || ps->kind != 'n' || !ps->rows || ps->nrows < 1 || ps->ncols < 1) return;
    ps->partial_degeneracy = 0;
    for (const Partial_Test& t : tests) {
        int reached = 0;
        const int code = run_test(t, ps, tolerance, &reached);
        if (code == 0) continue;
        ps->partial_degeneracy = static_cast<int16_t>(code);
        print_error_message("Surface partial degeneracy Error\n");
        if (debug_level > 0) {
            // The last test names the far column twice: both are the one reached.
            print_debug_message(t.line, reached, reached);
            print_psurface(ps);
        }
        if (debug_level != V4_DEBUG_KEEP_PARTIAL) run_status.read_status = 1;
        return;
    }
}
