/*
 * Builds the torus grid into slots whose ids follow from (i, j) alone, so a record can name others
 * that are not made yet. Vertices come first, then the edges with their line curves, then the
 * faces with their planes, and the brep in slot 0 last. Ids wraps indices round the grid in both
 * directions, which closes the surface without special cases at its borders.
 */
#include "tests/support/breps/quad_torus_brep.h"

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"

namespace quad_torus {

namespace {

// Point (0, 0) is (R + r, 0, 0). The indices are not wrapped: i = nu gives the angle 2 pi, which
// meets i = 0 only to within rounding.
Vec3 torus_point(int i, int j, int nu, int nv, double R, double r)
{
    const double u = 2.0 * M_PI * i / nu, v = 2.0 * M_PI * j / nv;
    return {(R + r * std::cos(v)) * std::cos(u), (R + r * std::cos(v)) * std::sin(u),
            r * std::sin(v)};
}

// The header is written even when record is null, so success has to be read from the slot's
// entity.
void put(GCO_Block* block, int id, int type, void* record)
{
    GCO_Data& s = block->gco_data[id];
    s.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
    s.entity = record;
    s.he_id = id;
}

int line_curve(GCO_Block* block, int id, const Vec3& a, const Vec3& b)
{
    const double p[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    put(block, id, GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END));
    return block->gco_data[id].entity != nullptr ? 0 : -1;
}

// The face's plane through the mean of its corners, normal along the diagonals' cross product.
void* face_plane(const Vec3 c[4])
{
    // The four corners need not lie in one plane, so the plane may pass slightly off each of them.
    const Vec3 mid = {(c[0].x + c[1].x + c[2].x + c[3].x) / 4,
                      (c[0].y + c[1].y + c[2].y + c[3].y) / 4,
                      (c[0].z + c[1].z + c[2].z + c[3].z) / 4};
    // With the corners in loop order the cross product points out of the torus: at (0, 0) the u
    // edge runs roughly along +y and the v edge along +z, giving +x.
    Vec3 d1 = {c[2].x - c[0].x, c[2].y - c[0].y, c[2].z - c[0].z};
    Vec3 d2 = {c[3].x - c[1].x, c[3].y - c[1].y, c[3].z - c[1].z};
    vec_normalise(&d1);
    vec_normalise(&d2);
    Vec3 n;
    vec_cross(d1, d2, &n);
    vec_normalise(&n);
    Vec3 w;
    // n and d1 are perpendicular unit vectors, so w is a unit vector too and completes the plane's
    // frame.
    vec_cross(n, d1, &w);
    return create_plane(GCO_PLANE_FULL, n.x, n.y, n.z, -point_dot(n, mid), &mid.x, &d1.x, &w.x);
}

} // namespace

// Below 3 in a direction, two different edges would join the same two vertices along the same
// line.
int build_quad_torus(int nu, int nv, double R, double r, brep_fixtures::Brep_Model* model)
{
    const Ids ids{nu, nv};
    const int n = nu * nv;
    // slot 0, vertices, (u edge, v edge) pairs, (face, plane) pairs, then the edge curves
    const int slots = 1 + n + 2 * n + 2 * n + 2 * n;
    if (expand_gco_block(&model->block, slots) != 0) return -1;
    GCO_Block* block = &model->block;
    block->num_ents = slots;
    model->solid_id = 0;
    // For nu = nv = 3, n is 9 and there are 64 slots: the brep at 0, vertices 1 to 9, edges 10 to
    // 27, faces with their planes 28 to 45, curves 46 to 63.
    int next_curve = 1 + 5 * n;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const Vec3 p = torus_point(i, j, nu, nv, R, r);
            // The two edges that leave the vertex, then the two that arrive; at i = 0 the index i
            // - 1 wraps to nu - 1.
            const int32_t edges[4] = {ids.u_edge(i, j), ids.v_edge(i, j), ids.u_edge(i - 1, j),
                                      ids.v_edge(i, j - 1)};
            put(block, ids.vertex(i, j), GCO_VERTEX,
                create_vertex(GCO_VERTEX_FULL, &p.x, 0, 4, edges));
        }
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            // The face listed first is the one whose loop runs the edge forwards. Keep this in
            // step with the senses set below.
            const int32_t u_faces[2] = {ids.face(i, j), ids.face(i, j - 1)};
            const int32_t u_verts[2] = {ids.vertex(i, j), ids.vertex(i + 1, j)};
            const int32_t v_faces[2] = {ids.face(i - 1, j), ids.face(i, j)};
            const int32_t v_verts[2] = {ids.vertex(i, j), ids.vertex(i, j + 1)};
            const int cu = next_curve++, cv = next_curve++;
            if (line_curve(block, cu, torus_point(i, j, nu, nv, R, r),
                           torus_point(i + 1, j, nu, nv, R, r)) != 0 ||
                line_curve(block, cv, torus_point(i, j, nu, nv, R, r),
                           torus_point(i, j + 1, nu, nv, R, r)) != 0)
                return -1;
            put(block, ids.u_edge(i, j), GCO_EDGE,
                create_edge(GCO_EDGE_FULL, cu, 2, u_faces, u_verts));
            put(block, ids.v_edge(i, j), GCO_EDGE,
                create_edge(GCO_EDGE_FULL, cv, 2, v_faces, v_verts));
        }
    std::vector<int32_t> face_ids;
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const Vec3 c[4] = {torus_point(i, j, nu, nv, R, r), torus_point(i + 1, j, nu, nv, R, r),
                               torus_point(i + 1, j + 1, nu, nv, R, r),
                               torus_point(i, j + 1, nu, nv, R, r)};
            const int face_id = ids.face(i, j);
            put(block, face_id + 1, GCO_PLANE, face_plane(c));
            GCO_Face* f = create_face(GCO_FACE_FULL, 0, face_id + 1, 1, 4, 1);
            if (f == nullptr) return -1;
            f->nedges[0] = 4;
            // The loop visits (i, j), (i + 1, j), (i + 1, j + 1), (i, j + 1). Edges are stored
            // along growing i or j, so the last two are run backwards. v_edge(i + 1, j) is
            // forwards here and backwards in face (i + 1, j), which gives every edge two opposite
            // uses.
            const int32_t loop[4] = {ids.u_edge(i, j), ids.v_edge(i + 1, j), ids.u_edge(i, j + 1),
                                     ids.v_edge(i, j)};
            const int32_t senses[4] = {1, 1, -1, -1};
            for (int k = 0; k < 4; ++k) {
                f->edgeptr[k] = loop[k];
                f->direction[k] = senses[k];
            }
            put(block, face_id, GCO_FACE, f);
            face_ids.push_back(face_id);
            model->face_ids.push_back(face_id);
        }
    const int32_t nfaces[1] = {n};
    // One shell holding all n faces, in the same row order as model->face_ids.
    put(block, 0, GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, face_ids.data()));
    block->gco_data[0].he_id = 0;
    return block->gco_data[0].entity != nullptr ? 0 : -1;
}

} // namespace quad_torus
