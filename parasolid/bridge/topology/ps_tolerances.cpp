#include "parasolid/bridge/topology/ps_tolerances.h"

#include <vector>

#include "geometry/analysis/analysis_attributes.h"
#include "geometry/topology/fixer_access.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "parasolid/bridge/topology/tolerance_attributes.h"
#include "platform/kernel/kernel_ki.h"

namespace {

constexpr double NEGLIGIBLE_TOLERANCE = 5e-9; // kernel units: nothing to set below
constexpr int TOLERANCE_REDUCTIONS = 4;       // closing in on the wanted tolerance
constexpr double CLOSE_ENOUGH = 1.05;         // no closer than this factor
constexpr double STEP_GROWTH = 0.05;          // the last tries grow by this much of c0

// One SETLEN; the replacement list is kept for the tag at the end (earlier ones deleted).
int set_tolerance(int tag, double t, int* replacements)
{
    if (*replacements != 0) {
        int ifail = 0;
        ps_call(DELENT, replacements, &ifail);
        *replacements = 0;
    }
    int ifail = 0;
    ps_call(SETLEN, &tag, &t, replacements, &ifail);
    if (ifail != 0) *replacements = 0;
    return ifail;
}

void trace_tolerance(const char* format, double t, int tag)
{
    if (!tolm_diags) return;
    int identifier = 0, ifail = 0;
    ps_call(OUIDEN, &tag, &identifier, &ifail);
    print_info_message(format, t, tag, identifier);
}

// The first entity of the replacement list becomes the tag; the list is deleted.
void take_replacement(int* tag, int replacements)
{
    if (replacements == 0) return;
    int first = 1, one = 1, replaced = 0, ifail = 0;
    if (ps_call(GTTGLI, &replacements, &first, &one, &replaced, &ifail) == 0) *tag = replaced;
    ps_call(DELENT, &replacements, &ifail);
}

double present_tolerance(int tag)
{
    double t = 0.0;
    int ifail = 0;
    if (ps_call(OUTLEN, &tag, &t, &ifail) != 0) return 0.0;
    return t;
}

// The tries after the closing-in: c0, c1 when pstolmin was larger, then the growing steps.
int edge_last_tries(int tag, double c0, double c1, double f, int* replacements)
{
    if (set_tolerance(tag, c0, replacements) == 0) return 0;
    if (pstolmin > c1 && set_tolerance(tag, c1, replacements) == 0) return 0;
    const int bound = static_cast<int>((1.2 * f - 1.0) * 20.0);
    for (int k = 1; k < bound; ++k)
        if (set_tolerance(tag, (1.0 + STEP_GROWTH * k) * c0, replacements) == 0) return 0;
    return -1;
}

} // namespace

int create_ps_vertex_point(GCO_Block* block, int vertex_id, int* point)
{
    const GCO_Vertex* vertex = fixer_vertex(block, vertex_id);
    if (vertex == nullptr) return ps_error_return("Error - gco id %d is no vertex\n", vertex_id);
    const double x = ps_length(vertex->org.x), y = ps_length(vertex->org.y),
                 z = ps_length(vertex->org.z);
    int ifail = 0;
    if (ps_call(CRCAPO, &x, &y, &z, point, &ifail) != 0)
        return ps_error_return("Error %d in creation of vertex point\n", ifail);
    return 0;
}

int set_ps_edge_tolerance(GCO_Block* block, int edge_id, int* tag, int level)
{
    double value = 0.0;
    if (!first_tolerance_row(block->gco_data, edge_id, ATTR_EDGE_TOL, &value, nullptr)) return 0;
    const double c0 = ps_length(value);
    if (c0 <= NEGLIGIBLE_TOLERANCE) return 0;
    const double f = ps_tolerance_level_factor(level);
    const double c1 = c0 * f;
    double t = pstolmin > c1 ? pstolmin : c1;
    int replacements = 0;
    int ifail = set_tolerance(*tag, t, &replacements);
    trace_tolerance("TOL_MOD : Tolerance %g applied to PS EDGE tag %d id %d\n", t, *tag);
    for (int i = 0; ifail != 0 && i < TOLERANCE_REDUCTIONS && t > CLOSE_ENOUGH * c1; ++i) {
        t = 0.25 * c1 + 0.75 * t;
        ifail = set_tolerance(*tag, t, &replacements);
        trace_tolerance("TOL_MOD : Tolerance %g applied to EDGE PS tag %d id %d\n", t, *tag);
    }
    const int result = ifail == 0 ? 0 : edge_last_tries(*tag, c0, c1, f, &replacements);
    take_replacement(tag, replacements);
    return result;
}

int set_ps_vertex_tolerance(GCO_Block* block, int vertex_id, int* tag)
{
    double value = 0.0;
    if (!first_tolerance_row(block->gco_data, vertex_id, ATTR_VERTEX_TOL, &value, nullptr))
        return 0;
    const double a = ps_length(value);
    if (a <= NEGLIGIBLE_TOLERANCE) return 0;
    double t = a < pstolmin ? pstolmin : a;
    const double b = a < pstolmin ? a : pstolmin;
    const double present = present_tolerance(*tag);
    if (t <= present) return 0;
    constexpr const char* trace = "TOL_MOD : Tolerance %g applied to PS VERTEX tag %d id %d\n";
    int replacements = 0;
    int ifail = set_tolerance(*tag, t, &replacements);
    trace_tolerance(trace, t, *tag);
    for (int i = 0; ifail != 0 && i < TOLERANCE_REDUCTIONS; ++i) {
        if (t <= CLOSE_ENOUGH * b || t <= present) break;
        t = 0.25 * b + 0.75 * t;
        if (t <= present) break;
        ifail = set_tolerance(*tag, t, &replacements);
        trace_tolerance(trace, t, *tag);
    }
    take_replacement(tag, replacements);
    return ifail == 0 ? 0 : -1;
}

namespace {

bool retry_can_treat(int token)
{
    return token == KI_fault_vertex_not_on_curve || token == KI_fault_vertex_not_on_surface ||
           token == KI_fault_edge_not_on_surface;
}

// pstolmin, or x times the present tolerance.
void raise_tolerance(int tag, double x)
{
    const double t = present_tolerance(tag);
    const double raised = pstolmin > t ? pstolmin : t * x;
    int replacements = 0;
    set_tolerance(tag, raised, &replacements);
    trace_tolerance("TOL_MOD : Tolerance %g applied to PS tag %d id %d\n", raised, tag);
    if (replacements != 0) {
        int ifail = 0;
        ps_call(DELENT, &replacements, &ifail);
    }
}

// The two vertices of a kernel edge, each position written; then each raised.
void raise_edge_vertices(int edge, double x)
{
    int cls = KI_class_vertex, list = 0, count = 0, ifail = 0;
    ps_call(IDCOEN, &edge, &cls, &list, &count, &ifail);
    if (ifail != 0 || count != 2) {
        print_error_message("Edge trace error for vertices\n");
        return;
    }
    int vertices[2] = {0, 0}, first = 1, two = 2;
    if (ps_call(GTTGLI, &list, &first, &two, vertices, &ifail) != 0) {
        print_error_message("Vertex trace error for vertex list\n");
        return;
    }
    for (int vertex : vertices) {
        int point = 0, kind = 0;
        double xyz[3];
        if (ps_call(IDPOFV, &vertex, &point, &ifail) != 0)
            print_error_message("Point trace error for vertex\n");
        else if (ps_call(OUTPOI, &point, &kind, xyz, &ifail) != 0)
            print_error_message("Point coords read error for vertex\n");
        else
            print_write_message("Vertex coords %.8f %.8f %.8f\n", xyz[0] * scale_factor,
                                xyz[1] * scale_factor, xyz[2] * scale_factor);
        raise_tolerance(vertex, x);
    }
}

} // namespace

int retry_tolerant_modelling(int token_list, int entity_list, int n, double x, GCO_Block* block,
                             Ps_Topology* topology)
{
    if (n <= 0) return 0;
    std::vector<int> tokens(n), entities(n);
    int first = 1, ifail = 0;
    if (ps_call(GTINLI, &token_list, &first, &n, tokens.data(), &ifail) != 0 ||
        ps_call(GTTGLI, &entity_list, &first, &n, entities.data(), &ifail) != 0)
        return -1;
    for (int token : tokens)
        if (!retry_can_treat(token)) return -1;
    if (ps_call(ROLBLM, &ifail) == 0) {
        for (int k = 0; k < topology->nedges; ++k)
            set_ps_edge_tolerance(block, topology->edge_ids[k],
                                  &topology->tags[topology->first_edge + k], static_cast<int>(x));
        for (int k = 0; k < topology->nvertices; ++k)
            set_ps_vertex_tolerance(block, topology->vertex_ids[k],
                                    &topology->tags[topology->first_vertex + k]);
        return 0;
    }
    print_error_message("Error %d in roll back for tolerant model processing\n", ifail);
    for (int i = 0; i < n; ++i) {
        if (tokens[i] == KI_fault_vertex_not_on_curve)
            raise_edge_vertices(entities[i], x);
        else
            raise_tolerance(entities[i], x);
    }
    return 0;
}
