// The work data of one face split along an iso line u = c (coordinate 1) or v = c (coordinate 2),
// shared by the stages of the split. Entries of the old face are numbered flat over its domains.
#pragma once

#include <vector>

// An end of an entry on the line (curvends), and an end joined to another entry: minus its flat
// number (so 0 is entry 0).
constexpr int kEndOnLine = 1;
constexpr int kEndUnset = -10000;
constexpr double kEndUvUnset = -10000.0;
// Sides of the line: below (coordinate e below c) and above.
constexpr int kSideLow = 1;
constexpr int kSideHigh = 2;

// A split-line edge made by the first of the two faces beside its stretch; the second finds it
// here and uses it the other way.
struct Split_Edge_Record {
    int from_vertex;
    int to_vertex;
    int sense; // +1 made running towards greater coordinate along the line, -1 the other way,
               // 0 once the second face has used it
    int edge_id;
    int live;
};

struct Iso_Split_Work {
    int e = 1;
    double c = 0.0;
    int n = 0;                   // entries of the old face
    std::vector<int> edge_side;  // per entry: kSideLow or kSideHigh
    std::vector<int> curvends;   // per entry, start then end: kEndOnLine or -(entry joined)
    std::vector<double> curveuv; // per entry, start then end: coordinate along the line of an
                                 // end on it
    std::vector<int> visits;     // per entry: times taken into a boundary
    std::vector<Split_Edge_Record> table;
};

// What an assembly made and changed, taken back when it fails.
struct Split_Journal {
    struct Edge_Faces {
        int edge;
        int nface;
        int faceid[2];
    };
    int next_at_start = 0;
    int block_count_at_start = 0;
    std::vector<int> slots;        // new face, surface, curve and edge slots
    std::vector<int> line_edges;   // split-line edges listed at their vertices
    std::vector<Edge_Faces> edges; // the old face's edges as they were
};
