/*
 * Answers the vertex and edge stages without reading or writing the block. The vertex stages
 * return a constant, while the two edge stages also fill their output arrays. Those arrays belong
 * to the caller and are sized by the edge count.
 */
#include "fixer/driver/fixer_stages.h"

#include <algorithm>

#include "fixer/core/fixer_settings.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"

namespace {

// The answer of a stage that cannot act yet.
constexpr int kNotAvailable = -1;

} // namespace

int fix_multi_surface_vertex(GCO_Block*, int, Fixer_Tables*)
{
    return kNotAvailable;
}

int apply_vertex_surface_fixes(GCO_Block*, Fixer_Tables*)
{
    return kNotAvailable;
}

int fix_vertex_three_surfaces(GCO_Block*, Vertex_Data*, double)
{
    return kNotAvailable;
}

int fix_vertex_four_edges(GCO_Block*, Vertex_Data*, Edge_Data*, double)
{
    return kNotAvailable;
}

int check_fix_vertex_org2(GCO_Block*, Vertex_Data*, Edge_Data*, double)
{
    return kNotAvailable;
}

int vertex_org_s2(GCO_Block*, Fixer_Tables*, int, double)
{
    return kNotAvailable;
}

int vertex_shift_two_surfaces(GCO_Block*, Vertex_Data*, double, int*)
{
    return kNotAvailable;
}

int fix_vertex_org3(GCO_Block*, Vertex_Data*, double)
{
    return kNotAvailable;
}

int fix_vertex_org2a(GCO_Block*, Vertex_Data*, Edge_Data*, double)
{
    return kNotAvailable;
}

// Answers 0, not the failure code, because leaving the vertex as it is counts as this stage's
// normal result; v is read only while the debug switch is on.
int fix_vertex_org0(GCO_Block*, Vertex_Data* v, Edge_Data*, int)
{
    if (fix_solid_debug) print_debug_message("fix_vertex_org0 vertex %d no solution\n", v->vertex);
    return 0;
}

int fix_vertex_org3a(GCO_Block*, Vertex_Data*, Edge_Data*, double)
{
    return kNotAvailable;
}

int fix_vertex_org5(GCO_Block*, Vertex_Data*, Edge_Data*, double)
{
    return kNotAvailable;
}

int fix_vertex_one_surface(GCO_Block*, Vertex_Data*, Edge_Data*, double)
{
    return kNotAvailable;
}

int assign_edge_fix_surfaces(GCO_Block*, int nedges, Edge_Data*, int* choices)
{
    // Three slots per edge, so two edges need room for six ints. They are set even though the
    // stage fails, so choices never holds unset values.
    std::fill(choices, choices + 3 * nedges, -1);
    return kNotAvailable;
}

int fix_edge_type5(GCO_Block*, double tol, int, Vertex_Data*, Edge_Data* edges, int edge_index,
                   char* done, const int*)
{
    // Marked before the gap is judged, so the edge counts as handled whichever result follows.
    done[edge_index] = 1;
    const Edge_Data& e = edges[edge_index];
    const double gap = std::max({e.curve_gap1, e.curve_gap2, e.surface_gap});
    // The worst of the three gaps decides, and a gap equal to tol still passes: gaps of .001, .004
    // and .002 fail at tol .003 but pass at .004.
    return gap > tol ? kNotAvailable : 0;
}
