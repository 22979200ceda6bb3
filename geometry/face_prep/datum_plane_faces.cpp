/*
 * Finds the slots of a block that hold a marked datum plane solid with one planar, four-edged
 * face, and redraws that face as a square centred on the plane's origin. datum_face and
 * square_edges check the links first, so square_face can follow them without testing again. For
 * each face accepted, the vertices and the end points of the edge strings move together, then the
 * face's edge data is generated from the new geometry. A face that fails a shape check is passed
 * over, while a failing edge test or regeneration ends the whole scan.
 */
#include "geometry/face_prep/datum_plane_faces.h"

#include <algorithm>
#include <vector>

#include "gco/drafting/capture_view.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/short_edges.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "runtime/messages.h"

namespace {

constexpr int QUADRANTS = 4;
constexpr int SQUARE_EDGES = 4;

// The cast is unchecked, so T must be the struct that belongs to the type code. Ids that are
// negative, past num_ents or of another type give null, which lets callers chain lookups without
// testing ids first.
template <class T>
T* record_of(GCO_Block* block, int id, int type)
{
    if (block == nullptr || id < 0 || id >= block->num_ents) return nullptr;
    GCO_Data& s = block->gco_data[id];
    if (s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<T*>(s.entity);
}

// The face of a datum plane open solid, every link checked; -1 when the slot
// is no such solid.
int datum_face(GCO_Block* block, int id)
{
    const GCO_Brep* solid = record_of<GCO_Brep>(block, id, GCO_OPEN_SOLID);
    if (solid == nullptr || block->gco_data[id].he_id < 0) return -1;
    if (!has_int_attribute_value(block->gco_data, id, ATTR_DATUM_PLANE, 1) ||
        !has_int_attribute_value(block->gco_data, id, ATTR_DATUM_PLANE_FACE, 1))
        return -1;
    if (solid->nshells != 1 || solid->nfaces == nullptr || solid->nfaces[0] != 1 ||
        solid->faceid == nullptr)
        return -1;
    const int face_id = solid->faceid[0];
    const GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
    if (f == nullptr || record_of<GCO_Plane>(block, f->surfid, GCO_PLANE) == nullptr) return -1;
    // One domain of exactly four uses means that edgeptr[0] to edgeptr[3] are the whole boundary
    // and fit the caller's four-entry array.
    if (f->ndom != 1 || f->nedges == nullptr || f->nedges[0] != SQUARE_EDGES) return -1;
    return face_id;
}

// The four edges with string curves and two vertices; false when one is not.
bool square_edges(GCO_Block* block, const GCO_Face* f, GCO_Edge** edges)
{
    for (int k = 0; k < SQUARE_EDGES; ++k) {
        GCO_Edge* e = record_of<GCO_Edge>(block, f->edgeptr[k], GCO_EDGE);
        if (e == nullptr || record_of<GCO_String>(block, e->curvid, GCO_STRING) == nullptr ||
            record_of<GCO_Vertex>(block, e->vertid[0], GCO_VERTEX) == nullptr ||
            record_of<GCO_Vertex>(block, e->vertid[1], GCO_VERTEX) == nullptr)
            return false;
        edges[k] = e;
    }
    return true;
}

// With h = 50, quadrant 1 gives the origin - 50 uvec + 50 vvec and quadrant 3 the origin + 50 uvec
// - 50 vvec.
Vec3 corner(const GCO_Plane* p, int quadrant, double h)
{
    const double su = quadrant == 0 || quadrant == 3 ? h : -h;
    const double sv = quadrant <= 1 ? h : -h;
    return {p->org.x + su * p->uvec.x + sv * p->vvec.x, p->org.y + su * p->uvec.y + sv * p->vvec.y,
            p->org.z + su * p->uvec.z + sv * p->vvec.z};
}

void set_point(double* xyz, const Vec3& v)
{
    xyz[0] = v.x, xyz[1] = v.y, xyz[2] = v.z;
}

// Moves the vertices and the string ends to the corners; false when a vertex
// lies on an axis or two share a quadrant.
bool square_face(GCO_Block* block, const GCO_Plane* plane, GCO_Edge** edges, double h)
{
    std::vector<int> vertices;
    for (int k = 0; k < SQUARE_EDGES; ++k)
        for (int end = 0; end < 2; ++end)
            if (std::find(vertices.begin(), vertices.end(), edges[k]->vertid[end]) ==
                    vertices.end() &&
                vertices.size() < QUADRANTS)
                vertices.push_back(edges[k]->vertid[end]);
    if (vertices.size() < QUADRANTS) return false;
    int quadrant_of[QUADRANTS];
    bool taken[QUADRANTS] = {};
    for (int k = 0; k < QUADRANTS; ++k) {
        const int q = plane_quadrant(plane, record_of<GCO_Vertex>(block, vertices[k], GCO_VERTEX));
        // The quadrants are settled for the four vertices before the first one is moved, so a
        // false return leaves the geometry as it was.
        if (q < 0 || taken[q]) return false;
        taken[q] = true;
        quadrant_of[k] = q;
    }
    auto corner_of = [&](int vertex) {
        const size_t k = std::find(vertices.begin(), vertices.end(), vertex) - vertices.begin();
        return corner(plane, quadrant_of[k], h);
    };
    for (int k = 0; k < QUADRANTS; ++k)
        record_of<GCO_Vertex>(block, vertices[k], GCO_VERTEX)->org =
            corner(plane, quadrant_of[k], h);
    for (int k = 0; k < SQUARE_EDGES; ++k) {
        GCO_String* s = record_of<GCO_String>(block, edges[k]->curvid, GCO_STRING);
        // A string with no points in its first section has no ends to move and is skipped.
        if (s->nsections < 1 || s->sections == nullptr || s->sections[0].npts < 1) continue;
        GCO_String_Section& sec = s->sections[0];
        set_point(sec.points, corner_of(edges[k]->vertid[0]));
        // Points are packed as x, y, z, so the last of 5 points starts at offset 12. A section
        // with a single point gets just the start corner.
        if (sec.npts > 1)
            set_point(sec.points + 3 * (sec.npts - 1), corner_of(edges[k]->vertid[1]));
    }
    return true;
}

} // namespace

int plane_quadrant(const GCO_Plane* plane, const GCO_Vertex* vertex)
{
    if (plane == nullptr || vertex == nullptr) return -1;
    const Vec3 d{vertex->org.x - plane->org.x, vertex->org.y - plane->org.y,
                 vertex->org.z - plane->org.z};
    // Only the signs of the two projections matter, so uvec and vvec need not be of unit length
    // here. For example, u = -3 and v = 2 give quadrant 1.
    const double u = d.x * plane->uvec.x + d.y * plane->uvec.y + d.z * plane->uvec.z;
    const double v = d.x * plane->vvec.x + d.y * plane->vvec.y + d.z * plane->vvec.z;
    if (u == 0.0 || v == 0.0) return -1;
    if (u > 0.0) return v > 0.0 ? 0 : 3;
    return v > 0.0 ? 1 : 2;
}

int scale_datum_plane_faces(GCO_Block* block, int count, int target_size, double min_edge)
{
    if (block == nullptr || target_size <= 0) return 0;
    int made = 0;
    // A count above the number of slots is cut down to it, and a zero or negative count leaves
    // nothing to scan.
    const int n = std::min(count, block->num_ents);
    for (int id = 0; id < n; ++id) {
        const int face_id = datum_face(block, id);
        if (face_id < 0) continue;
        const GCO_Face* f = record_of<GCO_Face>(block, face_id, GCO_FACE);
        GCO_Edge* edges[SQUARE_EDGES];
        if (!square_edges(block, f, edges)) continue;
        bool small = false;
        for (int k = 0; k < SQUARE_EDGES; ++k) {
            const int r = is_small_edge(block, f->edgeptr[k], min_edge);
            // The scan stops here with -1, but faces squared earlier in the same call keep their
            // new shape.
            if (r < 0) return -1;
            small = small || r == 1;
        }
        if (small) continue;
        const GCO_Plane* plane = record_of<GCO_Plane>(block, f->surfid, GCO_PLANE);
        // Half the target size is the distance from the origin along each axis: a target of 100
        // puts the corners at plus and minus 50.
        if (!square_face(block, plane, edges, 0.5 * target_size)) continue;
        // The face's edge data depends on curves that have just moved, so it is generated after
        // square_face and not before.
        if (generate_face_edge_data_alt(block, face_id) != 0) return -1;
        ++made;
    }
    if (made > 0)
        print_info_message("Created %d square datum plane faces with target size %d\n", made,
                           target_size);
    return made;
}
