// The outer boundary of each face made by an iso-line split: traced through the old edges on one
// side of the line, bridged along the line by new edges that the two faces beside a stretch
// share, and given a surface of its own cut to that side.
#pragma once

#include <vector>

#include "gco/store/gco_block.h"
#include "geometry/face_split/face_split_work.h"

struct GCO_Face;

// Builds one face from the entry start. *face_slot is 0 on entry to reuse the old face's slot,
// -1 to take a new one at *num_ents; it receives the face's gco id. The new face has solid 0,
// the new surface, one domain and the old face's sense; shift receives its surface's shift
// (split_surfaces.h). Slots made and edges changed go into the journal. 0, or -1 after the
// failure's message.
int assemble_split_domain(GCO_Block* block, int face_id, int* num_ents, Iso_Split_Work& w,
                          int start, int* face_slot, const GCO_Face* old_face,
                          Split_Journal* journal, double shift[2]);

// The entries of one boundary from start, in order, each taken once more in the visit counts;
// *gaps counts the places where it goes on along the line. 0, or -1 after "Error in split face
// assembly - unlinked gap in boundary" or "Error in split face assembly - face not closed".
int trace_split_face_boundary(int start, Iso_Split_Work& w, std::vector<int>* loop, int* gaps);

// The entry of the side whose start lies on the line nearest ahead of x in the side's direction
// along the line (the first of equals). 0, or -1 when there is none.
int next_edge_on_split_line(double x, int side, const Iso_Split_Work& w, int* slot);

// The entry k of the face record bridging a gap from coordinate t_from to t_to along the line:
// the edge made by the other face for the same stretch, used backwards, or a new edge. k moves
// on. 0, or -1.
int add_split_line_edge(double t_from, double t_to, int from_vertex, int to_vertex,
                        const Iso_Split_Work& w, GCO_Face* face, int* k, int face_id,
                        int surface_id, GCO_Block* block, int* num_ents,
                        std::vector<Split_Edge_Record>* table, Split_Journal* journal);

// A new edge along the line from t0 to t1 (coordinate along it) in slots *num_ents (its 3D curve,
// the iso curve of the surface trimmed to the stretch) and *num_ents + 1 (the edge), listed at
// its two vertices. 0 with *num_ents advanced by 2, or -1 with nothing left ("Error in generation
// of surface edge curve", "Error in trim of surface edge curve").
int create_split_line_edge(double t0, double t1, double c, int e, int surface_id, GCO_Block* block,
                           int* edge_id, int* num_ents, int nface, const int vertices[2],
                           const int faces[2]);
