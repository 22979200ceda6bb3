// Stitching the faces of a volume or a skin read face by face: edges on one
// 3D curve paired into one edge that names both faces, and the vertices the
// paired edges make equal merged into one. An edge merged away keeps its
// slot with type 0 and he_id -24, a vertex with type 0 and he_id -23.
#pragma once

struct GCO_Block;

struct Stitch_Options {
    bool require_pairs = false;   // every curve must have two edges (a volume)
    bool merge_identical = false; // a lone edge pairs with one on an identical curve
    bool volume = false;          // the volume reader's messages
};

// Faces by gco id; every id in play lies below N. 0, or -1 after the
// messages and "Error: Invalid solid\n" (the merges done before stay).
int stitch_face_edges(int nfaces, const int* faces, GCO_Block* block, int N, int* gco_ids,
                      const Stitch_Options& options);

// 1 when the two curve entities are identical (conics and strings within
// 1e-7, pcurves within 0.1 mm), else 0.
int curves_identical(const GCO_Block* block, int a, int b);
