// The topology table of a patch grid.
#include "parasolid/bridge/geometry/ps_sheet_grid.h"

#include <cstddef>

#include "platform/kernel/kernel_tokens.h"

namespace {

// Fills the table while translating grid places into ids. Children are stored as ids, not as
// positions, and an edge in a loop carries its sense as the sign of its id. Edge and vertex
// lookups need the first_ positions set beforehand.
struct Table_Builder {
    Sheet_Topology* t;
    Sheet_Grid g;

    // Classes, ids and children grow together, so one position serves all three. Ids are position
    // + 1; an id of 0 could not carry a sign.
    int add(int cls)
    {
        t->classes.push_back(cls);
        t->ids.push_back(static_cast<int>(t->ids.size()) + 1);
        t->children.emplace_back();
        return static_cast<int>(t->ids.size()) - 1;
    }
    int ue(int i, int k, int sense) const
    {
        return sense * t->ids[t->first_u_edge + g.u_edge(i, k)];
    }
    int ve(int l, int j, int sense) const
    {
        // Must not be called for an edge the grid answers with -1, as that would pick the entry
        // just before the v edges. Callers test v_edge first.
        return sense * t->ids[t->first_v_edge + g.v_edge(l, j)];
    }
    int vid(int l, int k) const { return t->ids[t->first_vertex + g.vertex(l, k)]; }

    // The patch face's loop: along u, up the far side, back along u, down the near side.
    std::vector<int> patch_loop(int i, int j) const
    {
        // In a plain 1 x 1 grid the u edges have ids 7 and 8 and the v edges 9 and 10, so the loop
        // is 7, 10, -8, -9. At a collapsed side the last edge is missing and three edges close the
        // loop.
        std::vector<int> loop = {ue(i, j, 1), ve(i + 1, j, 1), ue(i, j + 1, -1)};
        if (g.v_edge(i, j) >= 0) loop.push_back(ve(i, j, -1));
        return loop;
    }
    // The closing face's loops: each boundary edge against the sense its patch uses it in.
    std::vector<std::vector<int>> closing_loops() const
    {
        // The directions are chosen so that the sides join end to end: down along u, up the left,
        // along the top, down the right. For the 1 x 1 grid this gives -7, 9, 8, -10, so each edge
        // is used once in either sense.
        std::vector<int> bottom, left, top, right;
        for (int i = g.nu - 1; i >= 0; --i) bottom.push_back(ue(i, 0, -1));
        for (int j = 0; j < g.nv; ++j)
            if (g.v_edge(0, j) >= 0) left.push_back(ve(0, j, 1));
        for (int i = 0; i < g.nu; ++i) top.push_back(ue(i, g.nv, 1));
        for (int j = g.nv - 1; j >= 0; --j) right.push_back(ve(g.nu, j, -1));
        // Where the grid closes on itself its seam edges are already used by patches on both
        // sides, so they must stay out of the closing face. The two open ends share no edge and
        // become separate loops.
        if (g.variant == SHEET_V_CLOSED) return {left, right};
        if (g.variant == SHEET_U_CLOSED) return {bottom, top};
        std::vector<int> loop = bottom;
        for (const auto* part : {&left, &top, &right})
            loop.insert(loop.end(), part->begin(), part->end());
        return {loop};
    }
    void edge_ends(int first, int index, int from, int to)
    {
        t->children[static_cast<size_t>(first + index)] = {from, to};
    }
};

} // namespace

Sheet_Topology sheet_topology(int nu, int nv, Sheet_Variant variant)
{
    Sheet_Topology t;
    Table_Builder b{&t, {nu, nv, variant}};
    const Sheet_Grid& g = b.g;
    // The order of the add calls fixes every position and id in the table; faces, loops, edges and
    // vertices each have to stay one unbroken run.
    const int body = b.add(KI_class_body), shell = b.add(KI_class_shell);
    t.faces = nu * nv;
    t.first_face = shell + 1;
    // One face more than there are patches: the last is the closing face.
    for (int f = 0; f <= t.faces; ++f) b.add(KI_class_face);
    t.closing_face = t.first_face + t.faces;
    const int closing_loops = g.tube() ? 2 : 1;
    const int first_loop = static_cast<int>(t.ids.size());
    for (int l = 0; l < t.faces + closing_loops; ++l) b.add(KI_class_loop);
    t.u_edges = g.u_edge_count();
    t.v_edges = g.v_edge_count();
    t.vertices = g.vertex_count();
    t.first_u_edge = static_cast<int>(t.ids.size());
    for (int e = 0; e < t.u_edges; ++e) b.add(KI_class_edge);
    t.first_v_edge = static_cast<int>(t.ids.size());
    for (int e = 0; e < t.v_edges; ++e) b.add(KI_class_edge);
    t.first_vertex = static_cast<int>(t.ids.size());
    for (int v = 0; v < t.vertices; ++v) b.add(KI_class_vertex);

    t.children[static_cast<size_t>(body)] = {t.ids[shell]};
    for (int f = 0; f <= t.faces; ++f)
        t.children[static_cast<size_t>(shell)].push_back(t.ids[t.first_face + f]);
    for (int f = 0; f < t.faces; ++f) {
        t.children[static_cast<size_t>(t.first_face + f)] = {t.ids[first_loop + f]};
        // Faces run along u first: with nu = 3, face 4 is patch (1, 1). Loop f belongs to face f.
        t.children[static_cast<size_t>(first_loop + f)] = b.patch_loop(f % nu, f / nu);
    }
    const auto closing = b.closing_loops();
    for (int l = 0; l < closing_loops; ++l) {
        t.children[static_cast<size_t>(t.closing_face)].push_back(t.ids[first_loop + t.faces + l]);
        t.children[static_cast<size_t>(first_loop + t.faces + l)] = closing[static_cast<size_t>(l)];
    }
    // The far row k = nv is included. In a grid closed along v it maps back to row 0 and writes
    // the same two vertices again, which does no harm.
    for (int k = 0; k <= nv; ++k)
        for (int i = 0; i < nu; ++i)
            b.edge_ends(t.first_u_edge, g.u_edge(i, k), b.vid(i, k), b.vid(i + 1, k));
    for (int j = 0; j < nv; ++j)
        for (int l = 0; l <= nu; ++l)
            if (g.v_edge(l, j) >= 0)
                b.edge_ends(t.first_v_edge, g.v_edge(l, j), b.vid(l, j), b.vid(l, j + 1));
    return t;
}
