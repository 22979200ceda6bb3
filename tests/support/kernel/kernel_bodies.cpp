/*
 * Polyhedra are first described as plain points and vertex cycles, which can be reversed, joined
 * or cut down without any kernel call. table_of then numbers one into a topology table, run_crtoby
 * turns the table into a body, and attach_geometry gives its entities planes, lines and points.
 * What ties these steps together is order alone: tags come back in table order, which follows the
 * order of the polyhedron's faces and points, so the polyhedron and its table must stay unchanged
 * until the geometry is on. The last two functions measure and check a finished body.
 */
#include "tests/support/kernel/kernel_bodies.h"

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace kernel_bodies {

// The innermost loop runs over x, so corner 6 is i = 0, j = 1, k = 1. Corners 0 and 7 are
// diagonally opposite, which cubes_sharing_a_corner relies on.
Polyhedron cuboid(const Point& o, double a, double b, double c)
{
    Polyhedron p;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                p.points.push_back({o[0] + i * a, o[1] + j * b, o[2] + k * c});
    // v(i, j, k) = i + 2j + 4k; each cycle turns about the outward normal.
    p.shells.push_back(
        {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}});
    return p;
}

Polyhedron prism(int sides, double radius, double height)
{
    Polyhedron p;
    // The lower ring takes the indices 0 to sides - 1 and the upper ring the next ones, so the
    // point above i is sides + i.
    for (int k = 0; k < 2; ++k)
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * M_PI * i / sides;
            p.points.push_back({radius * std::cos(a), radius * std::sin(a), k * height});
        }
    std::vector<std::vector<int>> faces;
    std::vector<int> bottom, top;
    for (int i = 0; i < sides; ++i) {
        // The bottom's outward normal points down, so its cycle runs backwards: for four sides 3,
        // 2, 1, 0, against 4, 5, 6, 7 on top.
        bottom.push_back(sides - 1 - i);
        top.push_back(sides + i);
        // The last side wraps round to the first point: with four sides, i = 3 gives the face 3,
        // 0, 4, 7.
        const int j = (i + 1) % sides;
        faces.push_back({i, j, sides + j, sides + i});
    }
    faces.push_back(bottom);
    faces.push_back(top);
    p.shells.push_back(faces);
    return p;
}

Polyhedron cubes_sharing_a_corner()
{
    // The common corner is stored once, so the two shells refer to one vertex and the result has
    // 15 points, not 16. A second copy of the corner would become a vertex of its own in table_of,
    // which compares indices and not coordinates.
    Polyhedron a = cuboid({0, 0, 0}, 1, 1, 1), b = cuboid({1, 1, 1}, 1, 1, 1);
    // b's corner 0 is a's corner 7; b's other points follow a's.
    std::vector<int> index(8);
    index[0] = 7;
    for (int i = 1; i < 8; ++i) {
        // The size is read before the push, so it is the index the new point gets: b's corner 1
        // becomes 8 and its corner 7 becomes 14.
        index[i] = static_cast<int>(a.points.size());
        a.points.push_back(b.points[static_cast<size_t>(i)]);
    }
    std::vector<std::vector<int>> faces;
    for (const auto& f : b.shells[0]) {
        std::vector<int> cycle;
        for (int v : f) cycle.push_back(index[static_cast<size_t>(v)]);
        faces.push_back(cycle);
    }
    a.shells.push_back(faces);
    return a;
}

Polyhedron two_cube_box()
{
    // One shell of ten faces over twelve points. No face lies between the cubes: the points at x =
    // 1 (1, 4, 7 and 10) are joined only by edges in the long sides.
    Polyhedron p;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 3; ++i)
                p.points.push_back(
                    {static_cast<double>(i), static_cast<double>(j), static_cast<double>(k)});
    // v(i, j, k) = i + 3j + 6k; the ends, then the long sides' halves at x < 1 and x > 1.
    p.shells.push_back({{0, 6, 9, 3},
                        {2, 5, 11, 8},
                        {0, 1, 7, 6},
                        {1, 2, 8, 7},
                        {3, 9, 10, 4},
                        {4, 10, 11, 5},
                        {0, 3, 4, 1},
                        {1, 4, 5, 2},
                        {6, 7, 10, 9},
                        {7, 8, 11, 10}});
    return p;
}

// Turning all the cycles keeps the shell consistent, since two faces that ran along an edge in
// opposite directions still do. The argument is a copy, so the caller's polyhedron stays as it
// was.
Polyhedron reversed(Polyhedron p)
{
    for (auto& shell : p.shells)
        for (auto& cycle : shell) std::reverse(cycle.begin(), cycle.end());
    return p;
}

Polyhedron joined(Polyhedron a, const Polyhedron& b)
{
    // Taken before the points are appended, while it still equals the index of b's first point.
    // With two cuboids it is 8, so b's corner 3 becomes 11. Points that coincide are not merged.
    const int offset = static_cast<int>(a.points.size());
    a.points.insert(a.points.end(), b.points.begin(), b.points.end());
    for (const auto& shell : b.shells) {
        std::vector<std::vector<int>> faces;
        for (const auto& cycle : shell) {
            std::vector<int> moved;
            for (int v : cycle) moved.push_back(v + offset);
            faces.push_back(moved);
        }
        a.shells.push_back(faces);
    }
    return a;
}

// Works in two passes, because a row names its children by identifiers that depend on how many
// rows come before them. The first pass numbers the edges and records the loops; the second emits
// body, shells, faces, loops, edges and vertices. A cuboid gives 1 + 1 + 6 + 6 + 12 + 8 = 34 rows,
// with first_face 2, first_edge 14 and first_vertex 26.
Table table_of(const Polyhedron& p)
{
    Table t;
    std::map<std::pair<int, int>, int> edge_index; // (from, to) -> edge, from < to
    std::vector<std::vector<int>> loops;           // signed edge numbers from 1
    for (const auto& shell : p.shells)
        for (const auto& cycle : shell) {
            std::vector<int> loop;
            for (size_t i = 0; i < cycle.size(); ++i) {
                const int a = cycle[i], b = cycle[(i + 1) % cycle.size()];
                // The smaller index goes first, so the two faces on an edge find the same entry
                // although they run along it in opposite directions.
                const auto key = std::make_pair(std::min(a, b), std::max(a, b));
                auto it = edge_index.find(key);
                if (it == edge_index.end()) {
                    // Edge numbers start at 1 because the sign carries the direction, and a 0
                    // could not be negative.
                    it = edge_index.emplace(key, static_cast<int>(t.edges.size()) + 1).first;
                    t.edges.push_back({key.first, key.second});
                }
                loop.push_back(a < b ? it->second : -it->second);
            }
            loops.push_back(loop);
        }
    const int nshells = static_cast<int>(p.shells.size()), nfaces = static_cast<int>(loops.size());
    const int nedges = static_cast<int>(t.edges.size());
    // These block starts are positions from 0, while identifiers count from 1. The first row of a
    // block therefore has the identifier start + 1.
    t.first_face = 1 + nshells;
    const int first_loop = t.first_face + nfaces;
    t.first_edge = first_loop + nfaces;
    t.first_vertex = t.first_edge + nedges;
    auto add = [&](int cls, std::vector<int> children) {
        t.classes.push_back(cls);
        t.ids.push_back(static_cast<int>(t.ids.size()) + 1);
        t.children.push_back(std::move(children));
    };
    std::vector<int> shells;
    for (int s = 0; s < nshells; ++s) shells.push_back(2 + s);
    add(KI_class_body, shells);
    int face = t.first_face + 1;
    for (const auto& shell : p.shells) {
        std::vector<int> faces;
        for (size_t f = 0; f < shell.size(); ++f) faces.push_back(face++);
        add(KI_class_shell, faces);
    }
    for (int f = 0; f < nfaces; ++f) add(KI_class_face, {first_loop + 1 + f});
    for (const auto& loop : loops) {
        std::vector<int> ids;
        // Since e counts from 1, first_edge + e is already the identifier. The other branch keeps
        // the sign outside the sum: with first_edge 14, e = -3 gives -(14 + 3) = -17.
        for (int e : loop) ids.push_back(e > 0 ? t.first_edge + e : -(t.first_edge - e));
        add(KI_class_loop, ids);
    }
    // An edge lists its lower-numbered vertex first. That is the direction a positive loop entry
    // means and the one attach_geometry gives the edge's line.
    for (const auto& e : t.edges)
        add(KI_class_edge, {t.first_vertex + 1 + e[0], t.first_vertex + 1 + e[1]});
    // Each point gets a row, whether or not a cycle uses it, so a vertex's position in its block
    // equals its point index.
    for (size_t v = 0; v < p.points.size(); ++v) add(KI_class_vertex, {});
    return t;
}

namespace {

// An empty vector still yields a list, just without values. List positions count from 1, hence the
// start at one.
int int_list(const std::vector<int>& values)
{
    int type = KI_list_integers, list = 0, ifail = 0, one = 1;
    CRLIST(&type, &list, &ifail);
    const int n = static_cast<int>(values.size());
    if (n > 0) PTINLI(&list, &one, &n, values.data(), &ifail);
    return list;
}

// A tag of 0 is passed over, so callers can hand in lists that were never made, such as those of
// childless rows.
void delete_entity(int tag)
{
    int ifail = 0;
    if (tag != 0) DELENT(&tag, &ifail);
}

} // namespace

Built run_crtoby(const Table& t, int body_type)
{
    Built b;
    const int classes = int_list(t.classes), ids = int_list(t.ids);
    std::vector<int> child_lists;
    // A row without children, as the vertices are, is entered as tag 0 instead of an empty list.
    for (const auto& c : t.children) child_lists.push_back(c.empty() ? 0 : int_list(c));
    int type = KI_list_tags, children = 0, one = 1, ifail = 0;
    CRLIST(&type, &children, &ifail);
    const int n = static_cast<int>(child_lists.size());
    PTTGLI(&children, &one, &n, child_lists.data(), &ifail);
    int tags = 0;
    CRTOBY(&body_type, &classes, &ids, &children, &tags, &b.state, &b.identifier, &b.ifail);
    // Both the call's ifail and the reported state must be good before the tags are read.
    // Otherwise body stays 0 and the tag vectors stay empty, while state and identifier are there
    // for the caller to look at.
    if (b.ifail == 0 && b.state == KI_crtoby_ok) {
        b.tags.resize(t.ids.size());
        const int count = static_cast<int>(t.ids.size());
        GTTGLI(&tags, &one, &count, b.tags.data(), &ifail);
        b.body = b.tags[0];
        // Walking the rows in table order puts faces, edges and vertices in the polyhedron's own
        // order, which attach_geometry indexes by.
        for (size_t p = 0; p < t.classes.size(); ++p) {
            if (t.classes[p] == KI_class_face) b.faces.push_back(b.tags[p]);
            if (t.classes[p] == KI_class_edge) b.edges.push_back(b.tags[p]);
            if (t.classes[p] == KI_class_vertex) b.vertices.push_back(b.tags[p]);
        }
    }
    for (int list : child_lists) delete_entity(list);
    for (int list : {classes, ids, children, tags}) delete_entity(list);
    return b;
}

namespace {

std::array<double, 3> outward_normal(const Polyhedron& p, const std::vector<int>& cycle)
{
    // Newell's normal of the cycle.
    double n[3] = {0, 0, 0};
    // Summing over the whole cycle means that no three particular corners have to span the plane.
    // The length is twice the face's area: a unit square running counter-clockwise in z = 0 gives
    // (0, 0, 2).
    for (size_t i = 0; i < cycle.size(); ++i) {
        const Point& a = p.points[static_cast<size_t>(cycle[i])];
        const Point& b = p.points[static_cast<size_t>(cycle[(i + 1) % cycle.size()])];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return {n[0], n[1], n[2]};
}

int attach(int entity, int geometry)
{
    // The same sense goes with every attachment, so direction is settled by the geometry itself:
    // planes follow their face's cycle and lines their edge's vertex order.
    int sense = 1, ifail = 0;
    ATTGEO(&entity, &geometry, &sense, &ifail);
    return ifail;
}

} // namespace

// The table must come from this polyhedron and the body from that table, successfully built, since
// tags are looked up by position without a range check. A failure returns at once and leaves
// attached what was attached before it.
int attach_geometry(const Polyhedron& p, const Table& t, const Built& b, bool mark_per_face)
{
    int ifail = 0, geometry = 0;
    size_t face = 0;
    for (const auto& shell : p.shells)
        for (const auto& cycle : shell) {
            if (mark_per_face) ROLSMK(&ifail);
            const auto n = outward_normal(p, cycle);
            CRPLSU(p.points[static_cast<size_t>(cycle[0])].data(), n.data(), &geometry, &ifail);
            // The face counter runs on across shells, matching the single block of faces in the
            // table.
            if (ifail != 0 || (ifail = attach(b.faces[face++], geometry)) != 0) return ifail;
        }
    for (size_t e = 0; e < t.edges.size(); ++e) {
        const Point& a = p.points[static_cast<size_t>(t.edges[e][0])];
        const Point& z = p.points[static_cast<size_t>(t.edges[e][1])];
        const double d[3] = {z[0] - a[0], z[1] - a[1], z[2] - a[2]};
        CRLICU(a.data(), d, &geometry, &ifail);
        if (ifail != 0 || (ifail = attach(b.edges[e], geometry)) != 0) return ifail;
    }
    for (size_t v = 0; v < p.points.size(); ++v) {
        const Point& x = p.points[v];
        CRCAPO(&x[0], &x[1], &x[2], &geometry, &ifail);
        if (ifail != 0 || (ifail = attach(b.vertices[v], geometry)) != 0) return ifail;
    }
    return 0;
}

namespace {

Built built_body(const Polyhedron& p, int body_type)
{
    const Table t = table_of(p);
    Built b = run_crtoby(t, body_type);
    // Geometry is tried only on a body that was built. If attaching fails, its ifail replaces the
    // build's 0 and body is cleared, so callers need to test body alone.
    if (b.body != 0 && (b.ifail = attach_geometry(p, t, b, false)) != 0) b.body = 0;
    return b;
}

} // namespace

Built solid_body(const Polyhedron& p)
{
    return built_body(p, KI_crtoby_solid);
}
Built sheet_body(const Polyhedron& p)
{
    return built_body(p, KI_crtoby_sheet);
}

Polyhedron single_face(const Polyhedron& p, size_t face)
{
    Polyhedron out;
    std::vector<int> cycle;
    size_t k = 0;
    // Faces are counted through all the shells, as in Built::faces. The chosen face's points are
    // copied in cycle order, so its new cycle is simply 0, 1, 2 and so on; an index past the last
    // face leaves one empty cycle.
    for (const auto& shell : p.shells)
        for (const auto& f : shell)
            if (k++ == face)
                for (int v : f) {
                    cycle.push_back(static_cast<int>(out.points.size()));
                    out.points.push_back(p.points[static_cast<size_t>(v)]);
                }
    out.shells.push_back({cycle});
    return out;
}

int volume_and_area(int body, double* volume, double* area)
{
    int n = 1, option = KI_mass_periphery, ifail = 0;
    const double accuracy = 0.95;
    int amount = 0, mass = 0, centre = 0, inertia = 0, periphery = 0, one = 1;
    MASSPR(&n, &body, &option, &accuracy, &amount, &mass, &centre, &inertia, &periphery, &ifail);
    // On this return the caller's volume and area have not been written.
    if (ifail != 0) return ifail;
    GTRLLI(&amount, &one, &one, volume, &ifail);
    if (ifail == 0) GTRLLI(&periphery, &one, &one, area, &ifail);
    // The lists go again: a caller counting the partition's entities finds it as it was.
    for (int list : {amount, mass, centre, inertia, periphery}) delete_entity(list);
    return ifail;
}

std::vector<Fault> check(int body, int* ifail)
{
    int zero = 0, nfaults = 0, tokens = 0, entities = 0, positions = 0;
    CHCKEN(&body, &zero, &zero, &nfaults, &tokens, &entities, &positions, ifail);
    // After a failed call the vector is empty, so the loop below reads nothing from the lists.
    std::vector<Fault> faults(static_cast<size_t>(*ifail == 0 ? nfaults : 0));
    int one = 1, status = 0;
    for (int i = 0; i < static_cast<int>(faults.size()); ++i) {
        // Tokens and entities are parallel lists read at the same position, and fault i of the
        // vector sits at list position i + 1.
        int position = i + 1;
        GTINLI(&tokens, &position, &one, &faults[static_cast<size_t>(i)].token, &status);
        GTTGLI(&entities, &position, &one, &faults[static_cast<size_t>(i)].entity, &status);
    }
    return faults;
}

} // namespace kernel_bodies
