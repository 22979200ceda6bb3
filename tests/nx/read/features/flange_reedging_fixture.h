// A flange and its attachment face as slots, the way the flange reader leaves them before the
// re-edging: from 0 the flange's face with its bottom edges open (one face each) round a polygon
// and a shared side edge, then from attachment_start the attachment face as read on its own, all
// its edges open. Each side may have an inner loop; the attachment's points may be moved.
#pragma once

#include <array>
#include <cstdlib>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/topology_records.h"
#include "tests/support/store/slot_block.h"

namespace flange_reedging_test {

using Point = std::array<double, 3>;

struct Flange_Shape {
    std::vector<Point> outer;        // the flange's bottom polygon
    std::vector<Point> inner;        // a hole through both faces (none: empty)
    std::vector<int> slot_order;     // the flange's bottom edges in slot order (empty: 0, 1, ..)
    std::vector<Point> attach_outer; // the attachment face's polygon (empty: outer)
    std::vector<Point> attach_inner; // its hole (empty: inner)
    bool reversed = false;           // the attachment edges run the other way round
    bool attachment_open = true;     // false: its edges already shared (two faces)
    bool open_side_edge = false;     // the side edge open too: one open edge too many
    int drop_flange_edges = 0;       // the last bottom edges not made
};

// The flange face's sense, and the direction it gives bottom edge i: chosen so that the
// directions the re-edged face takes are not all alike.
constexpr int FLANGE_DIRN = -1;
inline int flange_direction(int i)
{
    return i % 2 == 0 ? 1 : -1;
}

struct Flange_Slots {
    Slot_Block b;
    int flange_face = -1, side_edge = -1, attachment_start = -1, attachment_face = -1;
    std::vector<int> bottom;      // flange bottom edges by polygon index (-1 not made)
    std::vector<int> inner_edges; // flange hole edges
    std::vector<int> flange_vertices;
    std::vector<int> attach_edges, attach_inner_edges, attach_vertices;

    explicit Flange_Slots(const Flange_Shape& s)
    {
        make_flange(s);
        attachment_start = b.block()->num_ents;
        make_attachment(s);
    }
    GCO_Data* slots() { return b.block()->gco_data; }
    int* num_ents() { return &b.block()->num_ents; }
    GCO_Face* face(int id) { return b.rec<GCO_Face>(id); }
    GCO_Edge* edge(int id) { return b.rec<GCO_Edge>(id); }
    GCO_Vertex* vertex(int id) { return b.rec<GCO_Vertex>(id); }
    std::vector<int> entries(int id)
    {
        GCO_Face* f = face(id);
        return std::vector<int>(f->edgeptr, f->edgeptr + face_entry_count(f));
    }
    std::vector<int> directions(int id)
    {
        GCO_Face* f = face(id);
        return std::vector<int>(f->direction, f->direction + face_entry_count(f));
    }

private:
    int vertex_at(const Point& p)
    {
        return b.add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, p.data(), 0, 0,
                                               static_cast<const int32_t*>(nullptr)));
    }
    int edge_between(int v0, int v1, int face, int nface)
    {
        const int32_t faces[2] = {face, nface == 2 ? face : -1}, verts[2] = {v0, v1};
        return b.add(GCO_EDGE, create_edge(GCO_EDGE_FULL, 0, nface, faces, verts));
    }
    void link(int v, const std::vector<int>& edges)
    {
        GCO_Vertex* r = vertex(v);
        std::free(r->edgelist);
        r->edgelist = static_cast<int32_t*>(std::malloc(edges.size() * sizeof(int32_t)));
        for (size_t k = 0; k < edges.size(); ++k) r->edgelist[k] = edges[k];
        r->ncurves = static_cast<int32_t>(edges.size());
    }
    // A loop of edges round the points; ids by polygon index (the order given sets the slots).
    std::vector<int> ring(const std::vector<int>& vs, const std::vector<int>& order, int face,
                          int nface, bool reversed, int made)
    {
        const int n = static_cast<int>(vs.size());
        std::vector<int> ids(static_cast<size_t>(n), -1);
        for (int i : order) {
            if (i >= made) continue;
            const int a = vs[static_cast<size_t>(i)], c = vs[static_cast<size_t>((i + 1) % n)];
            ids[static_cast<size_t>(i)] =
                reversed ? edge_between(c, a, face, nface) : edge_between(a, c, face, nface);
        }
        for (int i = 0; i < n; ++i) {
            std::vector<int> at;
            if (ids[static_cast<size_t>((i + n - 1) % n)] >= 0)
                at.push_back(ids[static_cast<size_t>((i + n - 1) % n)]);
            if (ids[static_cast<size_t>(i)] >= 0) at.push_back(ids[static_cast<size_t>(i)]);
            link(vs[static_cast<size_t>(i)], at);
        }
        return ids;
    }
    static std::vector<int> identity_order(size_t n)
    {
        std::vector<int> order(n);
        for (size_t k = 0; k < n; ++k) order[k] = static_cast<int>(k);
        return order;
    }
    void set_entries(int face_id, const std::vector<int>& edges, const std::vector<int>& dirs)
    {
        GCO_Face* f = face(face_id);
        for (size_t k = 0; k < edges.size(); ++k) {
            f->edgeptr[k] = edges[k];
            f->direction[k] = dirs[k];
        }
    }

    void make_flange(const Flange_Shape& s)
    {
        const int n = static_cast<int>(s.outer.size()), h = static_cast<int>(s.inner.size());
        const int made = n - s.drop_flange_edges;
        flange_face = b.add(
            GCO_FACE, create_face(GCO_FACE_FULL, -1, -1, h > 0 ? 2 : 1, made + 1 + h, FLANGE_DIRN));
        for (const Point& p : s.outer) flange_vertices.push_back(vertex_at(p));
        std::vector<int> inner_vs;
        for (const Point& p : s.inner) inner_vs.push_back(vertex_at(p));
        const int top = vertex_at({s.outer[0][0], s.outer[0][1], s.outer[0][2] + 1.0});
        const auto order = s.slot_order.empty() ? identity_order(s.outer.size()) : s.slot_order;
        bottom = ring(flange_vertices, order, flange_face, 1, false, made);
        inner_edges = ring(inner_vs, identity_order(inner_vs.size()), flange_face, 1, false, h);
        side_edge = edge_between(flange_vertices[0], top, flange_face, s.open_side_edge ? 1 : 2);
        std::vector<int> edges, dirs;
        for (int i = 0; i < made; ++i) {
            edges.push_back(bottom[static_cast<size_t>(i)]);
            dirs.push_back(flange_direction(i));
        }
        edges.push_back(side_edge);
        dirs.push_back(1);
        for (int e : inner_edges) edges.push_back(e), dirs.push_back(1);
        face(flange_face)->nedges[0] = made + 1;
        if (h > 0) face(flange_face)->nedges[1] = h;
        set_entries(flange_face, edges, dirs);
    }

    void make_attachment(const Flange_Shape& s)
    {
        const auto& outer = s.attach_outer.empty() ? s.outer : s.attach_outer;
        const auto& inner = s.attach_inner.empty() ? s.inner : s.attach_inner;
        const int n = static_cast<int>(outer.size()), h = static_cast<int>(inner.size());
        attachment_face =
            b.add(GCO_FACE, create_face(GCO_FACE_FULL, -1, -1, h > 0 ? 2 : 1, n + h, 1));
        for (const Point& p : outer) attach_vertices.push_back(vertex_at(p));
        std::vector<int> inner_vs;
        for (const Point& p : inner) inner_vs.push_back(vertex_at(p));
        const int nface = s.attachment_open ? 1 : 2;
        attach_edges = ring(attach_vertices, identity_order(outer.size()), attachment_face, nface,
                            s.reversed, n);
        attach_inner_edges =
            ring(inner_vs, identity_order(inner.size()), attachment_face, nface, s.reversed, h);
        std::vector<int> edges = attach_edges, dirs(outer.size(), s.reversed ? -1 : 1);
        for (int e : attach_inner_edges) edges.push_back(e), dirs.push_back(s.reversed ? -1 : 1);
        face(attachment_face)->nedges[0] = n;
        if (h > 0) face(attachment_face)->nedges[1] = h;
        set_entries(attachment_face, edges, dirs);
    }
};

inline const std::vector<Point> SQUARE = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
inline const std::vector<Point> HOLE = {{0.25, 0.25, 0}, {0.5, 0.25, 0}, {0.5, 0.5, 0}};

// The square with one corner moved along x.
inline std::vector<Point> square_moved(int corner, double dx)
{
    std::vector<Point> p = SQUARE;
    p[static_cast<size_t>(corner)][0] += dx;
    return p;
}

} // namespace flange_reedging_test
