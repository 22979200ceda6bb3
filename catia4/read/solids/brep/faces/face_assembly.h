// A face read from a CATIA V4 model assembled from its edge slots: its loops
// (domains) built from the face's loop counts, the edges without a 3D curve
// dropped, the loops checked and oriented, an edge record in every edge
// slot and a vertex per edge at the curve ends.
#pragma once

struct GCO_Block;

// The face's loops as its values give them: 16-bit big-endian words, word 0
// the loop count n, words 1..n the edge count of each loop. false when the
// words lie outside value_bytes or a count is negative.
bool face_loop_counts(const unsigned char* values, long long value_bytes, int* loops,
                      long long* edges);

// Builds the face in slot *next from the edge slots (edge_count gco ids in
// loop order, each holding its (u,v) curve with its links), its vertices
// after it; *next moves past the last vertex. 0; -1 on failure (the face
// record freed, the edge slots' map entries reset, *next unchanged). With
// KW_ALLOW_CATIA_FACE_FAILURE "READ_FACE" and an owning solid (solid >= 0)
// a failed check is only reported.
int util_build_face(const unsigned char* values, long long value_bytes, int* next, int layer,
                    int solid, const int* edge_ids, int edge_count, GCO_Block* block, int* gco_ids);
