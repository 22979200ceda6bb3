// The topology of one ZID brep solid made into one kernel body by a single CRTOBY call, and the
// explanation in words of a table the kernel refuses.
#pragma once

#include "gco/store/gco_block.h"
#include "platform/kernel/kernel_tokens.h"

// What create_ps_topology hands back. The arrays are malloc'ed and belong to the caller
// (free_ps_topology). tags holds the N = 1 + S + F + L + E + V tags in identifier order: the body
// at 0, the shells from 1, the faces from S + 1, the loops from S + F + 1, the edges from
// first_edge = S + F + L + 1 and the vertices from first_vertex = first_edge + E. edge_ids and
// vertex_ids are the gco ids of the edges and vertices in that order.
struct Ps_Topology {
    int* tags = nullptr;
    int* edge_ids = nullptr;
    int* vertex_ids = nullptr;
    int nshells = 0;
    int nfaces = 0;
    int nloops = 0;
    int nedges = 0;
    int nvertices = 0;
    int first_face = 0;
    int first_edge = 0;
    int first_vertex = 0;
    int count = 0; // N
};
void free_ps_topology(Ps_Topology* topology);

// Lists the brep's shells, faces (in faceid order), loops, edges (in order of first use, each
// once) and vertices for CRTOBY and makes the body's topology. Loops of a face whose dirn is
// negative are listed backwards, each edge signed by dirn times its direction; a loop of one
// negative entry is a vertex loop; 0 entries are skipped. 0 with *out filled; -1 after the
// error ("Face %d heid %d has no edges !\n", "Error in edge-vertex topology %d %d\n", a list
// failure, "Error %d in reading list of topology tags\n") or the refusal explained by
// report_crtoby_fault; *out is then empty. While tolm_diags is on the table is traced on the
// info channel. The block is not changed.
// body_type is CRTOBY's: a solid (KI_crtoby_solid) or a sheet (KI_crtoby_sheet).
int create_ps_topology(GCO_Block* block, int brep_id, Ps_Topology* out,
                       int body_type = KI_crtoby_solid);

// Writes why CRTOBY refused (failure code, state, identifier): the state's text on the info
// channel (all on the error channel for a non-manifold vertex, state 15116, with the vertex's
// position, edges and faces), ending "INFO : ... The body will be created by sewing\n".
// vertex_base is the identifier before the first vertex, so vertex k (from 1) of vertex_ids has
// identifier vertex_base + k. Ids read from the vertex's records that lie outside the block or
// name another type are printed as not found (-1). Returns 0.
int report_crtoby_fault(int ifail, int state, int identifier, int nvertices, const int* vertex_ids,
                        int vertex_base, GCO_Block* block);
