// The entity records of a partition, their undo log and roll marks. Internal to
// the kernel layer (it names Open CASCADE types): only the layer's .cpp files
// include it.
//
// A record is never changed once the undo log may refer to it: edit() copies
// it first (once per call), so rolling back is putting the old records back.
// Every call logs its changes; a failed call undoes them, a successful one
// keeps the log only while a mark may still need it.
#pragma once

#include <Geom2d_Curve.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <TopoDS_Shape.hxx>
#include <gp_Pnt.hxx>
#include <gp_Trsf.hxx>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace kernel {

// A child of a topological entity, with its sense (+1, or -1 against it).
struct Child {
    int tag = 0;
    int sense = 1;
};

// The Open CASCADE shape last built for a body, with the sub-shape of each of
// its entities. Kept until the body or anything in it changes.
struct Shape_Cache {
    TopoDS_Shape shape;
    std::map<int, TopoDS_Shape> parts; // tag -> sub-shape (oriented as the entity)
};

// Who uses what within a body: kept until the body's topology changes.
struct Adjacency {
    std::unordered_map<int, std::vector<int>> edge_fins;    // the forward use first
    std::unordered_map<int, std::vector<int>> vertex_edges; // in the body's edge order
};

// Topology: body -> regions -> shells -> faces -> loops -> fins -> edge;
// edges -> vertices. A loop's children are fins, or one vertex for a vertex
// loop. Bodies also list the edges and vertices they own.
struct Topology {
    std::vector<Child> children;
    int geometry = 0;            // the attached surface, curve, point or sp-curve
    int geom_sense = 1;          // faces and edges: 1 along the geometry, 0 against
    double tolerance = -1;       // edges and vertices: SETLEN's tolerance; < 0 exact
    int body = 0;                // the owning body (a body: itself)
    int body_type = 0;           // bodies: KI_body_*
    bool solid = false;          // regions: inside the material
    std::vector<int> edges;      // bodies: owned edges
    std::vector<int> vertices;   // bodies: owned vertices
    Handle(Geom2d_Curve) pcurve; // fins: the edge's curve on the face (a cache)
    double pcurve_first = 0, pcurve_last = 0;
    std::shared_ptr<const Shape_Cache> cache;   // bodies
    std::shared_ptr<const Adjacency> adjacency; // bodies
};

// Geometry: immutable Open CASCADE handles shared between records.
struct Geometry {
    int type = 0;                 // KI_curve_*, KI_surface_*; 0 for points
    gp_Pnt point;                 // points
    Handle(Geom_Curve) curve;     // curves (trimmed curves as Geom_TrimmedCurve)
    Handle(Geom_Surface) surface; // surfaces
    Handle(Geom2d_Curve) curve2d; // sp-curves: the curve in the surface's (u, v)
    int surface_tag = 0;          // sp-curves: the surface they lie in
    int basis = 0;                // trimmed curves: the basis curve's tag
};

struct List {
    int type = 0; // KI_list_*
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::string> strings;
};

struct Attribute {
    int definition = 0;
    std::vector<int> ints;
    std::vector<double> reals;
    std::vector<std::string> strings;
};

struct Transform {
    gp_Trsf trsf;
};

struct Entity {
    int tag = 0;
    int cls = 0;        // KI_class_*
    int owner = 0;      // topology: the entity above; attributes: their entity
    int identifier = 0; // OUIDEN: kept through copies and transmit files
    std::vector<int> attributes;
    std::variant<Topology, Geometry, List, Attribute, Transform> data;

    Topology& topo() { return std::get<Topology>(data); }
    const Topology& topo() const { return std::get<Topology>(data); }
    Geometry& geom() { return std::get<Geometry>(data); }
    const Geometry& geom() const { return std::get<Geometry>(data); }
    List& list() { return std::get<List>(data); }
    const List& list() const { return std::get<List>(data); }
    const Attribute& attrib() const { return std::get<Attribute>(data); }
    bool is_topology() const { return std::holds_alternative<Topology>(data); }
    bool is_geometry() const { return std::holds_alternative<Geometry>(data); }
};

struct Mark {
    int id = 0;
    size_t undo_size = 0;
    bool pk = false; // a PK mark (else a ROLSMK mark)
};

struct Partition {
    int id = 0;
    std::map<int, std::shared_ptr<Entity>> entities;
    std::vector<std::pair<int, std::shared_ptr<Entity>>> undo; // tag, old record
    std::vector<Mark> marks;
    std::unordered_set<int> fresh; // records copied in the running call
    int next_identifier = 1;
    bool dropped = false; // kernel_delete_partition: empty, never current again

    const Entity* find(int tag) const;
    Entity* edit(int tag); // copy-on-write; null when there is no such entity
    Entity& insert(std::shared_ptr<Entity> entity);
    void erase(int tag);
    void roll_back(size_t undo_size);
    void forget_undo(); // when no mark needs the log any more
    // Empties fresh at the end of a call. A large call leaves many buckets behind, which a
    // plain clear would wipe on every later call: those are given back.
    void clear_fresh();
};

} // namespace kernel
