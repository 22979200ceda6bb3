// A pipe primitive (psol of primitive type pipe) made a self-contained B-rep
// solid in a new slot array of its own: start and end planes with their disc
// faces, two half-tube side faces per centre-line piece and pass, the edges
// with their curves, and the vertices, all referring to each other by slot
// numbers of that array.
//
// A centre line of one straight two-point string, one conic, or conics only is
// built revolved (half tubes are surfaces of revolution); any other goes the
// swept way (pipe_swept.h). With A pieces and N passes (2 with an inner tube)
// the array has 14AN + 6N + 5 slots:
//   0 the solid; 1 start plane; 2 start face;
//   3 + 4(iA + j) + 2h side surface of pass i, piece j, half h; 4 + ... its face;
//   4AN + 3 end plane; 4AN + 4 end face;
//   D + E i + k edge k of pass i (D = 4AN + 5, E = 4A + 2);
//   D + E N + E i + k that edge's curve;
//   W + V i + 2c + h vertex of pass i at cross-section c on seam h
//   (W = D + 2EN, V = 2A + 2).
#pragma once

#include <vector>

#include "gco/store/gco_block.h"
#include "geometry/pipes/pipe_geometry.h"

struct GCO_Ppipe;

// The pipe's slot (a copy of its GCO_Data) and the model it lives in. On
// success *out (malloc'ed slots) and *count belong to the caller; every slot
// below the count is in use or empty. The centre-line curves may be rewritten
// in the model (strings to pcurves, trims). 0, or -1 with nothing returned.
int convert_pipe_to_brep(const GCO_Data* pipe, GCO_Data* slots, int num_slots, GCO_Data** out,
                         int* count);

// 1 for the revolved construction, 0 for the swept one. Strings of a
// multi-curve centre line, and a single string of more than two points, are
// replaced in the model by pcurves.
int classify_pipe_centre_line(int count, const int* curve_ids, GCO_Data* slots, int num_slots);

// The revolved construction (the contract of convert_pipe_to_brep).
int build_pipe_brep_solid(const GCO_Data* pipe, GCO_Data* slots, int num_slots, GCO_Data** out,
                          int* count);

// One revolved pass of radius r. 0, or -1 with its message (pass freed).
int build_pipe_pass_revolved(double r, int count, const int* curve_ids, GCO_Data* slots,
                             int num_slots, Pipe_Pass_Geometry* pass);

// The result array being laid out.
struct Pipe_Layout {
    int A = 0, N = 0;
    double radii[2] = {0, 0};
    GCO_Data* out = nullptr;
    int count = 0;
    // per piece: true when its surfaces run around the section in u (a
    // revolved arc piece), false when along the pipe in u
    std::vector<bool> u_around;
};

// Faces, edges and vertices from the passes; each owns copies of what it
// takes. 0, or -1 when a record cannot be made.
int build_pipe_faces_revolved(Pipe_Layout* layout, const std::vector<Pipe_Pass_Geometry>& passes);
int build_pipe_faces_swept(Pipe_Layout* layout, const std::vector<Pipe_Pass_Geometry>& passes);
int build_pipe_edges_revolved(Pipe_Layout* layout, const std::vector<Pipe_Pass_Geometry>& passes);
int build_pipe_edges_swept(Pipe_Layout* layout, const std::vector<Pipe_Pass_Geometry>& passes);
int build_pipe_vertices(Pipe_Layout* layout, const std::vector<Pipe_Pass_Geometry>& passes);

// A full-circle centre line: end faces dropped, one shell per pass, the last
// cross-section joined to the first, the array compacted. 0, or -1 when the
// compaction fails (array kept uncompacted).
int close_pipe_ring(Pipe_Layout* layout);
