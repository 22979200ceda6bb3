// Small sheet models for the sewing tests: plane polygon faces whose edges are one-segment strings
// or degree-1 pcurves, each face in a single-face open body (type 27) or all in one, with straight
// (u,v) curves in the plane's own (u,v). Vertices and edges are shared between faces only when
// the builder is asked to (by exact position and by their two vertices).
#pragma once

#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/support/breps/brep_fixtures.h"

namespace sew_fixtures {

using brep_fixtures::Brep_Model;

enum class Curve_Kind { string, line_pcurve };

struct Sheet_Builder {
    Brep_Model* m;
    bool share = false;
    bool share_edges = false; // edges shared by their two vertices (with share)
    int next = 0;
    std::vector<int> bodies; // one per face made with its own body
    std::vector<int> faces;
    std::map<std::tuple<double, double, double>, int> vertex_at;
    std::map<std::pair<int, int>, int> edge_between;

    Sheet_Builder(Brep_Model* model, bool share_topology, int capacity = 256);
    int put(int type, void* record, char usage = 'g');
    int vertex(const Vec3& p);
    int edge(int v0, int v1, Curve_Kind kind);
    // A plane face through the points in loop order (frame o, u, v orthonormal); with_body makes
    // its own open body.
    int polygon(const std::vector<Vec3>& points, const Vec3& o, const Vec3& u, const Vec3& v,
                Curve_Kind kind = Curve_Kind::string, bool with_body = true);
    // One body (type) holding the faces.
    int body(const std::vector<int>& face_ids, int type);
    void finish() { m->block.num_ents = next; }
};

// Plane z = 0 frame.
inline Vec3 origin()
{
    return Vec3{0, 0, 0};
}
inline Vec3 x_axis()
{
    return Vec3{1, 0, 0};
}
inline Vec3 y_axis()
{
    return Vec3{0, 1, 0};
}

// Topology counts of the bodies: distinct vertices, edges and faces reached from their faces.
struct Topology_Counts {
    int vertices = 0, edges = 0, faces = 0;
};
Topology_Counts count_topology(const GCO_Block& block, const std::vector<int>& bodies);

// True when every edge of the bodies has two faces and the two entries naming it run opposite
// ways once each face's dirn is applied.
bool edges_used_twice_oppositely(const GCO_Block& block, const std::vector<int>& bodies);

} // namespace sew_fixtures
