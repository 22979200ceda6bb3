// Walks over the ids a B-rep solid uses, and the merge of a vertex with the poles it matches.
#include <algorithm>

#include "gco/store/records.h"
#include "geometry/topology/brep_access.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/fixer_codes.h"

namespace {

// Marks of count_face_edges_vertices.
constexpr int kMarkNone = -10;
constexpr int kMarkEdge = -1;
constexpr int kMarkVertex = -2;

// The largest id seen, and whether an id outside the block was met.
struct Id_Max {
    // The flag is never cleared, so one id outside the block decides the result of the whole walk,
    // while max goes on collecting the ids that are inside.
    const GCO_Block* block;
    int max;
    bool outside = false;
    void see(int id)
    {
        if (!block_has_id(block, id))
            outside = true;
        else
            max = std::max(max, id);
    }
};

// Feeds the ids a face names to m, which carries the result from face to face. The caller must
// pass a face that block_face accepted, since the entries are read without a test for missing
// arrays.
void see_face(Id_Max& m, const GCO_Face* face)
{
    m.see(face->surfid);
    const int n = face_entry_total(face);
    for (int k = 0; k < n; ++k) {
        const int entry = face->edgeptr[k];
        if (entry == 0) continue;
        if (entry < 0) {
            m.see(entry == INT32_MIN ? -1 : -entry);
            continue;
        }
        // The id itself counts even if its slot turns out not to be an edge; only the curve and
        // vertex ids need the record.
        m.see(entry);
        const auto* e = static_cast<const GCO_Edge*>(block_record(m.block, entry, GCO_EDGE));
        if (e == nullptr) continue;
        m.see(e->curvid);
        m.see(e->vertid[0]);
        m.see(e->vertid[1]);
    }
}

// Writes a mark only where both the array and the block have the id. Marking an id again just
// rewrites its value, so an edge shared by two faces is still counted once when the marks are
// tallied.
struct Marker {
    const GCO_Block* block;
    int nmarks;
    int* marks;
    void mark(int id, int value) const
    {
        if (id >= 0 && id < nmarks && block_has_id(block, id)) marks[id] = value;
    }
};

// The poles of a psurface on the side a degenerate point lies on, set to p (relative to the
// surface's origin). hi is the u code (columns), lo the v code (rows).
void set_side_poles(GCO_Psurface* ps, int hi, int lo, int side, const Vec3& p)
{
    // Poles are stored relative to the surface's origin: with p.x = 10 and an origin x of 4, the
    // value stored is 6.
    const double q[3] = {p.x - ps->origin.x, p.y - ps->origin.y, p.z - ps->origin.z};
    auto set = [&](int r, int c) {
        if (ps->rows == nullptr || ps->rows[r] == nullptr) return;
        // A pole takes four numbers in its row. The first three are replaced and the fourth is
        // left as it was.
        for (int j = 0; j < 3; ++j) ps->rows[r][4 * c + j] = q[j];
    };
    if (ps->nrows <= 0 || ps->ncols <= 0) return;
    const bool high = side == 1;
    // The u code is looked at before the v code, so a surface degenerate in u has a column moved
    // whatever its v code. With DEGENERATE_BOTH the side chooses the end: side 0 the first column,
    // side 1 the last. The v branches do the same with rows.
    if (hi == DEGENERATE_LOW || (hi == DEGENERATE_BOTH && !high)) {
        for (int r = 0; r < ps->nrows; ++r) set(r, 0);
    } else if (hi == DEGENERATE_HIGH || (hi == DEGENERATE_BOTH && high)) {
        for (int r = 0; r < ps->nrows; ++r) set(r, ps->ncols - 1);
    } else if ((hi == DEGENERATE_NONE && lo == DEGENERATE_LOW) ||
               (lo == DEGENERATE_BOTH && !high)) {
        for (int c = 0; c < ps->ncols; ++c) set(0, c);
    } else if ((hi == DEGENERATE_NONE && lo == DEGENERATE_HIGH) ||
               (lo == DEGENERATE_BOTH && high)) {
        for (int c = 0; c < ps->ncols; ++c) set(ps->nrows - 1, c);
    } else {
        // No side matched and no pole moved, so the cached data is kept.
        return;
    }
    // Moved poles make the cached sides and evaluations stale.
    ps->degenerate_code = 0;
    free_psurface_eval_data(&ps->eval_cache);
}

Vec3 corner_point(const double* corners, int face, int side)
{
    // Six numbers for each face, three for each side: face 2, side 1 starts at 6 x 2 + 3 = 15.
    const double* c = corners + 6 * face + 3 * side;
    return Vec3{c[0], c[1], c[2]};
}

} // namespace

int brep_max_gco_id(GCO_Block* block, int id)
{
    const GCO_Brep* brep = block_brep(block, id);
    if (brep == nullptr) return -1;
    if (brep->nshells <= 0) return id;
    // The maximum starts at the solid's own id, so the result is never below it unless it is -1.
    Id_Max m{block, id};
    const int n = brep_face_total(brep);
    for (int k = 0; k < n; ++k) {
        m.see(brep->faceid[k]);
        const GCO_Face* face = block_face(block, brep->faceid[k]);
        if (face != nullptr) see_face(m, face);
    }
    // With an id outside the block, max would not cover every id the solid names, so no maximum is
    // given.
    return m.outside ? -1 : m.max;
}

int count_face_edges_vertices(GCO_Block* block, int nmarks, const int* faces, int nfaces,
                              int* marks, int* n_edges, int* n_vertices)
{
    for (int i = 0; i < nmarks; ++i) marks[i] = kMarkNone;
    const Marker mk{block, nmarks, marks};
    for (int f = 0; faces != nullptr && f < nfaces; ++f) {
        const GCO_Face* face = block_face(block, faces[f]);
        // A face that was refused is null here and has a total of 0, so it adds no marks.
        const int n = face_entry_total(face);
        for (int k = 0; face != nullptr && k < n; ++k) {
            const int entry = face->edgeptr[k];
            // INT32_MIN is excluded before the negation because its positive value does not fit an
            // int.
            if (entry < 0 && entry != INT32_MIN) mk.mark(-entry, kMarkVertex);
            const auto* e = entry > 0
                                ? static_cast<const GCO_Edge*>(block_record(block, entry, GCO_EDGE))
                                : nullptr;
            if (e == nullptr) continue;
            mk.mark(entry, kMarkEdge);
            mk.mark(e->vertid[0], kMarkVertex);
            mk.mark(e->vertid[1], kMarkVertex);
        }
    }
    *n_edges = (int)std::count(marks, marks + std::max(nmarks, 0), kMarkEdge);
    *n_vertices = (int)std::count(marks, marks + std::max(nmarks, 0), kMarkVertex);
    return 0;
}

// The indices in face_idx are used on corners, codes and face_ids without a range test, so the
// caller must supply entries for each face named.
int snap_vertex_to_degenerate_points(GCO_Block* block, int vertex_id, int k, const int* face_idx,
                                     const int* side_idx, const double* corners, const int* codes,
                                     const int* face_ids)
{
    auto* v = static_cast<GCO_Vertex*>(block_record(block, vertex_id, GCO_VERTEX));
    if (v == nullptr || k <= 0) return -1;
    // True for a second point on a surface that is not degenerate at both ends in either
    // direction. Codes are unpacked by division and remainder: 13 is u code 3 and v code 1.
    auto neither_both = [&](int i) {
        const int code = codes[face_idx[i]];
        return side_idx[i] == 1 && code / DEGENERATE_CODE_PACKING != DEGENERATE_BOTH &&
               code % DEGENERATE_CODE_PACKING != DEGENERATE_BOTH;
    };
    // A single match moves only the vertex, which takes the point exactly, so no pole has to
    // change.
    if (k == 1) {
        if (neither_both(0)) return -1;
        v->org = corner_point(corners, face_idx[0], side_idx[0]);
        return 0;
    }
    Vec3 p{0.0, 0.0, 0.0};
    for (int i = 0; i < k; ++i) {
        const Vec3 c = corner_point(corners, face_idx[i], side_idx[i]);
        // Each point is divided by k as it is added, so p ends as the mean: x values 1 and 3 give
        // 0.5 + 1.5 = 2.
        p = Vec3{p.x + c.x / k, p.y + c.y / k, p.z + c.z / k};
    }
    // The vertex moves before the surfaces are tried. A break below therefore leaves it at the
    // mean, with the poles of earlier matches already set, and the result is still 0.
    v->org = p;
    for (int i = 0; i < k; ++i) {
        if (neither_both(i)) break;
        const GCO_Face* face = block_face(block, face_ids[face_idx[i]]);
        auto* ps = face != nullptr
                       ? static_cast<GCO_Psurface*>(block_record(block, face->surfid, GCO_PSURFACE))
                       : nullptr;
        if (ps == nullptr) break;
        const int code = codes[face_idx[i]];
        set_side_poles(ps, code / DEGENERATE_CODE_PACKING, code % DEGENERATE_CODE_PACKING,
                       side_idx[i], p);
    }
    return 0;
}
