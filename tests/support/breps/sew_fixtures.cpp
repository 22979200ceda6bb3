/*
 * Sheet_Builder appends records to the model's block in the order they are made, and polygon()
 * drives the rest: it takes a face slot, makes the plane, the vertices and the edges with their
 * curves, and wraps the face in a body if asked. Two maps remember vertices by position and edges
 * by vertex pair, which is how neighbouring faces come to share them. The functions at the end
 * walk bodies, faces and loop entries to count distinct records and compare edge senses.
 */
#include "tests/support/breps/sew_fixtures.h"

#include <set>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"

namespace sew_fixtures {

// capacity has to cover every slot the test will use, since put() does not grow the block. An
// unshared square with its own body takes 15: face, plane, body, and four each of vertices, curves
// and edges. Clearing share_edges afterwards gives faces that share vertices but not edges.
Sheet_Builder::Sheet_Builder(Brep_Model* model, bool share_topology, int capacity)
    : m(model), share(share_topology), share_edges(share_topology)
{
    expand_gco_block(&m->block, capacity);
    next = 1; // slot 0 stays empty, as a scratch block's first slot would hold the copied body
    m->block.num_ents = next;
}

int Sheet_Builder::put(int type, void* record, char usage)
{
    const int id = next++;
    GCO_Data& s = m->block.gco_data[id];
    s.header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', usage);
    s.entity = record;
    s.he_id = id;
    // Kept up to date at each step, so the block can be read between calls.
    m->block.num_ents = next;
    return id;
}

int Sheet_Builder::vertex(const Vec3& p)
{
    // Positions must match exactly; a difference in the last bit makes a second vertex.
    const auto key = std::make_tuple(p.x, p.y, p.z);
    if (share && vertex_at.count(key)) return vertex_at[key];
    // The vertex starts with no edges; edge() adds them as they are made.
    const int id = put(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, &p.x, 0, 0,
                                                 static_cast<const int32_t*>(nullptr)));
    vertex_at[key] = id;
    return id;
}

int Sheet_Builder::edge(int v0, int v1, Curve_Kind kind)
{
    // The smaller id goes first, so the edge is found from either side. A shared edge keeps the
    // direction and curve of its first maker, and kind is then ignored.
    const auto key = std::minmax(v0, v1);
    if (share_edges && edge_between.count(key)) return edge_between[key];
    const Vec3 a = m->rec<GCO_Vertex>(v0)->org, b = m->rec<GCO_Vertex>(v1)->org;
    int curve = 0;
    if (kind == Curve_Kind::string) {
        const double p[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        curve = put(GCO_STRING, create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END));
    } else {
        // Two poles of weight 1 over the knots 0 and 1: the same straight line as the string.
        const double pts[8] = {a.x, a.y, a.z, 1, b.x, b.y, b.z, 1};
        const double knots[2] = {0, 1}, o[3] = {0, 0, 0}, ext[2] = {0, 1};
        curve = put(GCO_PCURVE,
                    create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, o, 0, ext, 0, 0, 0, 1, 0));
    }
    // No faces yet; polygon() fills these places as loops come to use the edge.
    const int32_t faces[2] = {-1, -1}, verts[2] = {v0, v1};
    const int id = put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, verts));
    add_vertex_edge(&m->block, v0, id);
    add_vertex_edge(&m->block, v1, id);
    edge_between[key] = id;
    return id;
}

int Sheet_Builder::polygon(const std::vector<Vec3>& points, const Vec3& o, const Vec3& u,
                           const Vec3& v, Curve_Kind kind, bool with_body)
{
    // The slot is taken before the face exists because the edges below need its id. Its entity
    // stays null until the loop is complete.
    const int face_id = put(GCO_FACE, nullptr);
    Vec3 n;
    vec_cross(u, v, &n);
    const int surf = put(
        GCO_PLANE, create_plane(GCO_PLANE_FULL, n.x, n.y, n.z, -point_dot(n, o), &o.x, &u.x, &v.x));
    const int count = static_cast<int>(points.size());
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, surf, 1, count, 1);
    f->nedges[0] = count;
    // Coordinates of p in the plane's frame: with o = (1, 0, 0) and the x and y axes, (3, 2, 0)
    // becomes (2, 2). This holds only for an orthonormal frame.
    auto uv = [&](const Vec3& p) {
        const Vec3 d{p.x - o.x, p.y - o.y, p.z - o.z};
        return std::make_pair(point_dot(d, u), point_dot(d, v));
    };
    std::vector<int> corner;
    for (const Vec3& p : points) corner.push_back(vertex(p));
    for (int k = 0; k < count; ++k) {
        const Vec3 &a = points[k], &b = points[(k + 1) % count];
        const int va = corner[k], vb = corner[(k + 1) % count];
        const int e = edge(va, vb, kind);
        GCO_Edge* ed = m->rec<GCO_Edge>(e);
        f->edgeptr[k] = e;
        // A shared edge made by a neighbour from b to a has its first vertex at b, so it gets -1
        // here.
        f->direction[k] = ed->vertid[0] == va ? 1 : -1;
        const auto pa = uv(a), pb = uv(b);
        f->edgecurve[k] = brep_fixtures::uv_segment(pa.first, pa.second, pb.first, pb.second);
        // An edge has room for two faces. A third one still names the edge in its loop but is not
        // listed on it.
        if (ed->nface < 2) ed->faceid[ed->nface++] = face_id;
    }
    m->block.gco_data[face_id].entity = f;
    faces.push_back(face_id);
    if (with_body) bodies.push_back(body({face_id}, GCO_OPEN_SOLID));
    return face_id;
}

int Sheet_Builder::body(const std::vector<int>& face_ids, int type)
{
    const int32_t nfaces[1] = {static_cast<int32_t>(face_ids.size())};
    const int id = put(
        type,
        create_bsolid(GCO_BSOLID_FULL, type == GCO_OPEN_SOLID ? 1 : 0, 1, nfaces, face_ids.data()),
        'n');
    // Faces and vertices point back to their body. A vertex shared between bodies ends up naming
    // the one made last, so grouping faces again with a new body() call moves them over.
    for (int f : face_ids) {
        GCO_Face* face = m->rec<GCO_Face>(f);
        face->solid = id;
        for (int k = 0; k < face->nedges[0]; ++k) {
            if (face->edgeptr[k] <= 0) continue;
            const GCO_Edge* e = m->rec<GCO_Edge>(face->edgeptr[k]);
            m->rec<GCO_Vertex>(e->vertid[0])->solid = id;
            m->rec<GCO_Vertex>(e->vertid[1])->solid = id;
        }
    }
    return id;
}

namespace {

// Calls fn(face id, face, entry index) for each loop entry. A face without entries is never
// reported, and one held by two bodies is reported twice.
template <typename F>
void each_entry(const GCO_Block& block, const std::vector<int>& bodies, F&& fn)
{
    for (int b : bodies) {
        const GCO_Brep* brep = static_cast<const GCO_Brep*>(block.gco_data[b].entity);
        for (size_t i = 0; i < brep_face_count(brep); ++i) {
            const int fid = brep->faceid[i];
            const GCO_Face* f = static_cast<const GCO_Face*>(block.gco_data[fid].entity);
            for (size_t k = 0; k < face_entry_count(f); ++k) fn(fid, f, static_cast<int>(k));
        }
    }
}

} // namespace

Topology_Counts count_topology(const GCO_Block& block, const std::vector<int>& bodies)
{
    // Sets of ids count a shared record once: two squares joined along a side give 6 vertices, 7
    // edges and 2 faces, against 8, 8 and 2 when nothing is shared.
    std::set<int> v, e, f;
    each_entry(block, bodies, [&](int fid, const GCO_Face* face, int k) {
        f.insert(fid);
        const int id = face->edgeptr[k];
        if (id <= 0) return;
        e.insert(id);
        const GCO_Edge* ed = static_cast<const GCO_Edge*>(block.gco_data[id].entity);
        v.insert(ed->vertid[0]);
        v.insert(ed->vertid[1]);
    });
    return Topology_Counts{static_cast<int>(v.size()), static_cast<int>(e.size()),
                           static_cast<int>(f.size())};
}

bool edges_used_twice_oppositely(const GCO_Block& block, const std::vector<int>& bodies)
{
    std::map<int, std::vector<int>> senses;
    each_entry(block, bodies, [&](int, const GCO_Face* face, int k) {
        if (face->edgeptr[k] > 0)
            senses[face->edgeptr[k]].push_back(face->direction[k] * face->dirn);
    });
    for (const auto& [edge, s] : senses) {
        const GCO_Edge* ed = static_cast<const GCO_Edge*>(block.gco_data[edge].entity);
        // The edge's own count and the entries found must both be 2, so a third use fails even
        // though nface stops at 2. An open sheet fails at its border edges, while an empty list of
        // bodies gives true.
        if (ed->nface != 2 || s.size() != 2 || s[0] != -s[1]) return false;
    }
    return true;
}

} // namespace sew_fixtures
