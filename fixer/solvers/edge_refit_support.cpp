/*
 * Edges are refitted here in place: the walk hands each shared edge's row to the caller's refit,
 * and for a straight line the vertices move first, then the curve's own points. Changes go
 * straight into the block's records and the vertex table, and a failure rolls nothing back. The
 * trace of a conic refit reads the old curve from its slot, so it has to run before that slot gets
 * the new record.
 */
#include "fixer/solvers/edge_refit_support.h"

#include <cmath>
#include <cstdio>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/solver_helpers.h"
#include "fixer/solvers/srev_geometry.h"
#include "gco/store/entity_dumps.h"

using namespace swept;

int refit_found_edges(const Fix_Context& c, int face, int surface, int neighbour,
                      const Shared_Edge_Text& text, const std::function<int(int)>& refit)
{
    // refit_shared_edges answers -1 both for a failed refit and for no shared edge, so its result
    // is dropped and this flag, set before the refit runs, tells the two apart.
    bool found = false;
    refit_shared_edges(c, face, surface, neighbour, text, [&](int row) {
        found = true;
        return refit(row);
    });
    return found ? 0 : -1;
}

void trace_vertex_shift(const char* format, int vertex, const Vec3& from, const Vec3& to)
{
    if (!fix_solid_debug) return;
    char line[256];
    // snprintf returns the length it wanted, which can pass the buffer; the test on n then ends
    // the loop before sizeof line - n wraps round to a huge size.
    int n = std::snprintf(line, sizeof line, format, vertex);
    for (int k = 0; k < 3 && n >= 0 && n < static_cast<int>(sizeof line); ++k)
        n += std::snprintf(line + n, sizeof line - n, " %-.8f", to[k] - from[k]);
    fix_message(Fix_Channel::Trace, "%s ", line);
}

bool string_onto_line(GCO_String* s, const Vec3& P, const Vec3& D)
{
    if (!s || s->nsections < 1 || !s->sections || s->sections[0].npts < 2) return false;
    for (int i = 0; i < 2; ++i) {
        Vec3 foot;
        line_distance(P, D, string_point(s, i), &foot);
        set_string_point(s, i, foot);
    }
    return true;
}

int fit_edge_to_line(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& D,
                     const Line_Edge_Text& text)
{
    const int curve = edge_curve(c, edge_row);
    for (int i = 0; i < 2; ++i) {
        const int row = edge_vertex_row(c, edge_row, i);
        GCO_Vertex* v = vertex_of_row(c, row);
        if (!v || curve < 0) return -1;
        Vertex_Data& entry = c.vertex_data[row];
        // This has to come before mark_on_curve, which overwrites the fix_ref[0] it prints. On a
        // closed edge the second round meets the same entry, now in state 1, and reports it.
        trace_vertex_already_set(entry);
        Vec3 foot;
        line_distance(P, D, v->org, &foot);
        trace_vertex_shift(text.vertex, entry.vertex, v->org, foot);
        v->org = foot;
        mark_on_curve(entry, curve, i);
    }
    fix_message(Fix_Channel::Trace, text.curve, curve);
    int type = 0;
    void* record = curve_record(c.block, curve, &type);
    if (type == GCO_STRING)
        return string_onto_line(static_cast<GCO_String*>(record), P, D) ? 0 : -1;
    if (type != GCO_PCURVE) return -1;
    pcurve_onto_line(static_cast<GCO_Pcurve*>(record), P, D);
    return 0;
}

void set_edge_conic_range(GCO_Conic* conic, double a0, double a1, bool closed)
{
    // One vertex at both ends: the edge is the whole circle, not a point of it.
    if (closed) a1 = a0 + 8.0 * std::atan(1.0);
    set_conic_range(conic, a0, a1);
}

// Compares table rows, not positions: two separate vertices at one point still make an open edge.
bool closed_edge(const Fix_Context& c, int edge_row)
{
    return edge_vertex_row(c, edge_row, 0) == edge_vertex_row(c, edge_row, 1);
}

void trace_conic_refit(GCO_Block* block, int curve, const GCO_Conic* fresh, const char* original,
                       const char* modded)
{
    if (!fix_solid_debug) return;
    int type = 0;
    void* old = curve_record(block, curve, &type);
    if (type == GCO_CONIC && conics_equal(static_cast<GCO_Conic*>(old), fresh, 1e-8) == 1) return;
    fix_message(Fix_Channel::Trace, "%s", original);
    print_curve(block->gco_data, curve);
    fix_message(Fix_Channel::Trace, "%s", modded);
    print_conic(fresh);
}
