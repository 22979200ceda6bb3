/*
 * Pulls the four corner poles of a net onto exact zeros or onto one another, one coordinate at a
 * time, and drops the derived data only when a value really moved.
 */
#include "geometry/surfaces/edits/psurface_corner_snap.h"

#include <cmath>

#include "gco/store/surface_records.h"

void snap_psurface_corners(GCO_Psurface* ps, double tol)
{
    if (!ps || !ps->rows || ps->ncols < 1 || ps->nrows < 1) return;
    const int last_col = ps->ncols - 1, last_row = ps->nrows - 1;
    double* corners[4] = {ps->rows[0], ps->rows[0] + 4 * last_col, ps->rows[last_row],
                          ps->rows[last_row] + 4 * last_col};
    bool changed = false;
    for (int c = 0; c < 3; ++c)
        for (int i = 0; i < 4; ++i) {
            double& v = corners[i][c];
            const double before = v;
            if (std::fabs(v) < tol) v = 0.0;
            // A value zeroed just above stays zero, because by now the earlier corners are either
            // 0 or at least tol away from it.
            for (int j = 0; j < i; ++j)
                if (std::fabs(v - corners[j][c]) < tol) {
                    v = corners[j][c];
                    break;
                }
            if (v != before) changed = true;
        }
    if (!changed) return;
    free_psurface_eval_data(&ps->eval_cache);
    ps->degenerate_code = 0;
}
