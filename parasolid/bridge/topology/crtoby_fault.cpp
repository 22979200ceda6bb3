// The explanation of a topology table that CRTOBY refused.
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/brep_access.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"

namespace {

// Closes the report on the refused table, whichever branch of report_crtoby_fault is taken.
constexpr const char* SEWING_LINE = "INFO : ... The body will be created by sewing\n";

// The texts of the states 15101 to 15115, in order; "%d" takes the offending identifier.
const char* const state_texts[] = {
    "INFO : ... input is ok, valid topological body created\n",
    "INFO : ... bad body identifier - either it is not the first id, is not the only body id, or "
    "is not present at all\n",
    "INFO : ... duplicate entry in 'ids' integer id %d occurs more than once\n",
    "INFO : ... undefined child: identifier in 'childs' (%d) is not in 'ids'; this includes "
    "negative ids not referring to edges\n",
    "INFO : ... duplicate child: entity has an id (%d) repeated in its child list\n",
    "INFO : ... wrong type of children of entity %d \n",
    "INFO : ... too few children of entity %d\n",
    "INFO : ... too many children of entity %d\n",
    "INFO : ... wrong type of parents of entity %d \n",
    "INFO : ... too few parents of entity %d\n",
    "INFO : ... too many parents of entity %d\n",
    "INFO : ... disconnected wire %d: in a wire with two loops, the loops do not match\n",
    "INFO : ... invalid loop %d : the start and end vertices of the edges in a loop, taking sense "
    "into account, do not all match up\n",
    "INFO : ... connected shells: two faces sharing an edge (%d) are in different shells\n",
    "INFO : ... disjoint shell %d : the faces in a shell are not all connected (by edges)\n",
};
// The table is indexed by state minus KI_crtoby_ok, so its order must follow the state codes.
// State 15103 gives index 2, the duplicate entry text. A text added or dropped without its code
// stops the build here.
static_assert(sizeof(state_texts) / sizeof(state_texts[0]) == KI_crtoby_non_manifold - KI_crtoby_ok,
              "one text per state before the non-manifold vertex");

// Gives null when block_record does not yield a vertex for the id, which callers test before they
// read coordinates.
const GCO_Vertex* vertex_at(GCO_Block* block, int id)
{
    return static_cast<const GCO_Vertex*>(block_record(block, id, GCO_VERTEX));
}

// The place of face gco id f among the faces of the first shell of the brep, or -1 (also when
// the brep id names no brep).
int face_place(GCO_Block* block, int brep_id, int f)
{
    const GCO_Brep* brep = block_brep(block, brep_id);
    if (brep == nullptr || brep->nshells < 1 || brep->nfaces == nullptr) return -1;
    // The smaller of the first shell's count and the brep's total bounds the search: 6 faces
    // claimed against a total of 4 looks at 4 entries of faceid.
    const int n = brep->nfaces[0] < brep_face_total(brep) ? brep->nfaces[0] : brep_face_total(brep);
    for (int i = 0; i < n; ++i)
        if (brep->faceid[i] == f) return i;
    return -1;
}

// Every id taken from the vertex's records is checked before it is followed: one outside the
// block or of another type prints as -1.
void report_vertex_edges(GCO_Block* block, const GCO_Vertex* vertex)
{
    print_error_message("INFO : ... Vertex has %d edges\n", vertex->ncurves);
    if (vertex->edgelist == nullptr) return;
    for (int i = 0; i < vertex->ncurves; ++i) {
        const int e = vertex->edgelist[i];
        const GCO_Edge* edge = static_cast<const GCO_Edge*>(block_record(block, e, GCO_EDGE));
        // Both pairs start at -1, and a side that fails a check keeps that value, so the line is
        // printed even for an edge that cannot be resolved.
        int faces[2] = {-1, -1}, places[2] = {-1, -1};
        for (int k = 0; edge != nullptr && k < 2; ++k) {
            if (block_face(block, edge->faceid[k]) == nullptr) continue;
            faces[k] = edge->faceid[k];
            // The search covers the first shell only, so a face elsewhere in the brep prints its
            // id with index -1.
            places[k] = face_place(block, vertex->solid, faces[k]);
        }
        print_error_message("INFO : ...  edge %d - faces %d %d, index %d %d\n", e, faces[0],
                            faces[1], places[0], places[1]);
    }
}

// Prints the vertex the kernel named, then the entries after and before it in vertex_ids. These
// are neighbours in the table, not necessarily along an edge.
void report_non_manifold(int identifier, int nvertices, const int* vertex_ids, int vertex_base,
                         GCO_Block* block)
{
    print_error_message("ERROR: ... non-manifold vertex %d : this will be returned where the edges "
                        "at a vertex are not all loop-connected.\n",
                        identifier);
    // Identifiers of vertices run from vertex_base + 1, so k is a 1-based place. With vertex_base
    // 10, identifier 12 gives k = 2: the vertex is vertex_ids[1], the next vertex_ids[2] and the
    // last vertex_ids[0].
    const int k = identifier - vertex_base;
    const GCO_Vertex* vertex =
        k >= 1 && k <= nvertices ? vertex_at(block, vertex_ids[k - 1]) : nullptr;
    if (vertex != nullptr) {
        print_error_message("INFO : ... Vertex at %f %f %f\n", vertex->org.x, vertex->org.y,
                            vertex->org.z);
        report_vertex_edges(block, vertex);
    } else {
        print_error_message("INFO : ... Cannot locate vertex coords - failid %d\n", identifier);
    }
    // The range differs from the one above because index k is the entry after the vertex: k =
    // nvertices has no next, while k = 0 still shows the first entry.
    const GCO_Vertex* next = k >= 0 && k < nvertices ? vertex_at(block, vertex_ids[k]) : nullptr;
    if (next != nullptr)
        print_error_message("INFO : ... Next vertex at %f %f %f\n", next->org.x, next->org.y,
                            next->org.z);
    // The entry before needs k of at least 2. An identifier one past the end, k = nvertices + 1,
    // still shows the final entry.
    const GCO_Vertex* last =
        k >= 2 && k - 2 < nvertices ? vertex_at(block, vertex_ids[k - 2]) : nullptr;
    if (last != nullptr)
        print_error_message("INFO : ... Last vertex at %f %f %f\n", last->org.x, last->org.y,
                            last->org.z);
    print_error_message("%s", SEWING_LINE);
}

} // namespace

// Explains the outcome on the message channels and returns 0 in each case, so the result does not
// tell whether there was a fault. A nonzero ifail is handled first, and state and identifier are
// then not looked at.
int report_crtoby_fault(int ifail, int state, int identifier, int nvertices, const int* vertex_ids,
                        int vertex_base, GCO_Block* block)
{
    if (ifail != 0) {
        print_info_message(
            "INFO : A problem (%d) has been encountered when creating the topology of the body\n",
            ifail);
        print_info_message("%s", SEWING_LINE);
        return 0;
    }
    constexpr const char* fault_line =
        "INFO : A fault (%d) has been encountered when creating the topology of the body :-\n";
    // This state has no entry in state_texts and must leave before the table is indexed. Its
    // report goes to the error channel, the others to the info channel.
    if (state == KI_crtoby_non_manifold) {
        print_error_message(fault_line, state);
        report_non_manifold(identifier, nvertices, vertex_ids, vertex_base, block);
        return 0;
    }
    print_info_message(fault_line, state);
    // The range test guards the table index. The identifier is passed with each text; those
    // without a %d ignore the extra argument.
    if (state < KI_crtoby_ok || state > KI_crtoby_non_manifold)
        print_info_message("INFO : ... unexpected return code\n");
    else
        print_info_message(state_texts[state - KI_crtoby_ok], identifier);
    print_info_message("%s", SEWING_LINE);
    return 0;
}
