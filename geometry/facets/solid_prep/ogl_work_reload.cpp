/*
 * Turns the attribute rows stored on a solid, its faces and its edges back into face and edge work
 * records. The solid's rows give the counts and edge ids; each id is then resolved to its topology
 * record, and that record's rows fill arrays allocated to the counts they announce. A loader stops
 * at the first failure and leaves what it has allocated hanging on the record, so whoever owns the
 * record arrays must free them, as reinit_ogl_work_records does.
 */
#include "geometry/facets/solid_prep/ogl_work_reload.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"

namespace {

// The cast is unchecked beyond the entity type, so T must be the record type that belongs to the
// type code passed in.
template <typename T>
T* record_of(GCO_Block* block, int id, int type)
{
    if (id < 0 || id >= block->num_ents) return nullptr;
    const GCO_Data& s = block->gco_data[id];
    if (s.header == nullptr || s.entity == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<T*>(s.entity);
}

// The values of row `code` on slot id; their count must be `want` (-1: any count, handed back).
bool read_row(GCO_Block* block, int id, int code, char type, int want, void* out,
              int* got = nullptr)
{
    int row = -1, c = 0, n = 0;
    char vt = 0;
    if (find_attribute(block->gco_data, id, code, &row) != 0) return false;
    if (get_attribute_info(block->gco_data, id, row, &c, &vt, &n) != 0 || vt != type) return false;
    // Compared before any value is copied, so a buffer of want values cannot be overrun.
    if (want >= 0 && n != want) return false;
    if (got != nullptr) *got = n;
    int m = n;
    // An empty row counts as read and leaves out untouched; an edge of 0 points passes this way.
    if (n == 0) return true;
    const int rc =
        type == 'i'
            ? get_int_attribute_values(block->gco_data, id, row, &m, static_cast<int32_t*>(out))
            : get_double_attribute_values(block->gco_data, id, row, &m, static_cast<double*>(out));
    return rc == 0 && m == n;
}

// Value count of a row without reading it, -1 when there is none; load_face compares it with the
// expected size before it allocates.
int row_size(GCO_Block* block, int id, int code)
{
    int row = -1, c = 0, n = -1;
    char vt = 0;
    if (find_attribute(block->gco_data, id, code, &row) != 0) return -1;
    if (get_attribute_info(block->gco_data, id, row, &c, &vt, &n) != 0) return -1;
    return n;
}

bool load_edge(GCO_Block* block, int id, Solid_Edge_Ogl_Record* r)
{
    const GCO_Edge* e = record_of<GCO_Edge>(block, id, GCO_EDGE);
    if (e == nullptr || e->curvid >= block->num_ents || e->vertid[0] >= block->num_ents ||
        e->vertid[1] >= block->num_ents)
        return false;
    // Curve and vertices come from the topology, not from a row. The vertices are gco ids here,
    // whereas the preparation in solid_facet_data.cpp replaces them with solid vertex indices.
    r->curve_id = e->curvid;
    r->vertices[0] = e->vertid[0];
    r->vertices[1] = e->vertid[1];
    for (int k = 0; k < 2; ++k) r->faces[k] = k < e->nface ? e->faceid[k] : -1;
    int32_t data[6];
    if (!read_row(block, id, OGL_ATTR_EDGE_DATA, 'i', 6, data)) return false;
    const int n = data[0];
    // The cap of 2^26 points keeps 4 * n at 2^28 or less, within an int.
    if (n < 0 || n > (1 << 26)) return false;
    r->npts = n;
    r->npts2 = data[1];
    r->positions[0] = data[2], r->positions[1] = data[3];
    r->face_index[0] = data[4], r->face_index[1] = data[5];
    // At least one element is requested, so a null pointer means no memory even for an edge of 0
    // points.
    r->params = static_cast<double*>(facet_calloc(std::max(n, 1), sizeof(double)));
    r->uv = static_cast<double*>(facet_calloc(4 * std::max(n, 1), sizeof(double)));
    r->ipts = static_cast<int32_t*>(facet_calloc(std::max(n, 1), sizeof(int32_t)));
    if (r->params == nullptr || r->uv == nullptr || r->ipts == nullptr) {
        print_error_message("OGL fsurf re-initialisation - memory allocation failure\n");
        return false;
    }
    return read_row(block, id, OGL_ATTR_EDGE_CURVE_T, 'd', n, r->params) &&
           read_row(block, id, OGL_ATTR_EDGE_UV, 'd', 4 * n, r->uv) &&
           read_row(block, id, OGL_ATTR_EDGE_TPT, 'd', EDGE_TPT_SIZE, r->tpt) &&
           read_row(block, id, OGL_ATTR_EDGE_IPTS, 'i', n, r->ipts);
}

// The edge counts per domain are read first because their sum fixes the size of the edge list.
bool load_face(GCO_Block* block, int id, Face_Ogl_Record* r)
{
    const GCO_Face* f = record_of<GCO_Face>(block, id, GCO_FACE);
    if (f == nullptr || f->surfid < 0 || f->surfid >= block->num_ents ||
        block->gco_data[f->surfid].header == nullptr || f->ndom < 0)
        return false;
    r->surfid = f->surfid;
    r->dirn = f->dirn;
    r->surface_type = block->gco_data[f->surfid].header->entity_type;
    r->ndom = f->ndom;
    r->nedges = static_cast<int32_t*>(facet_calloc(std::max(f->ndom, 1), sizeof(int32_t)));
    if (r->nedges == nullptr) {
        print_error_message("OGL fsurf re-initialisation - memory allocation failure\n");
        return false;
    }
    if (!read_row(block, id, OGL_ATTR_FACE_NEDGES, 'i', f->ndom, r->nedges)) return false;
    long k = 0;
    for (int d = 0; d < f->ndom; ++d) {
        if (r->nedges[d] < 0) return false;
        k += r->nedges[d];
    }
    // The list holds two values per edge use: all the gco ids, then all the solid edge indices in
    // the same order. Domains of 4 and 1 edges give k = 5 and need a row of 10 values, ids at 0 to
    // 4 and indices at 5 to 9.
    if (k > (1 << 26) || row_size(block, id, OGL_ATTR_FACE_EDGES) != 2 * k) return false;
    r->edge_list = static_cast<int32_t*>(facet_calloc(std::max(2 * k, 1L), sizeof(int32_t)));
    if (r->edge_list == nullptr) {
        print_error_message("OGL fsurf re-initialisation - memory allocation failure\n");
        return false;
    }
    return read_row(block, id, OGL_ATTR_FACE_EDGES, 'i', static_cast<int>(2 * k), r->edge_list);
}

} // namespace

// The counts are written only on success; on failure edge_ids is null and there is nothing to
// free.
int load_solid_ogl_attributes(GCO_Block* block, int solid_id, int* nfaces, int* nedges,
                              int32_t** edge_ids)
{
    *edge_ids = nullptr;
    int32_t header[2];
    if (!read_row(block, solid_id, OGL_ATTR_SOLID_HEADER, 'i', 2, header)) return -1;
    if (header[0] < 0 || header[1] < 0 || header[1] > (1 << 26)) return -1;
    auto* ids = static_cast<int32_t*>(facet_calloc(std::max(header[1], 1), sizeof(int32_t)));
    if (ids == nullptr) return -1;
    if (!read_row(block, solid_id, OGL_ATTR_SOLID_EDGES, 'i', header[1], ids)) {
        std::free(ids);
        return -1;
    }
    *nfaces = header[0];
    *nedges = header[1];
    *edge_ids = ids;
    return 0;
}

// Records before the failing one stay filled, and the failing one may be half filled.
int load_edge_ogl_attributes(GCO_Block* block, int nedges, const int32_t* edge_ids,
                             Solid_Edge_Ogl_Record* edges)
{
    for (int i = 0; i < nedges; ++i)
        if (!load_edge(block, edge_ids[i], &edges[i])) return -1;
    return 0;
}

int load_face_ogl_attributes(GCO_Block* block, int nfaces, const int32_t* face_ids,
                             Face_Ogl_Record* faces)
{
    for (int i = 0; i < nfaces; ++i)
        if (!load_face(block, face_ids[i], &faces[i])) return -1;
    return 0;
}

int reinit_ogl_work_records(GCO_Block* block, int solid_id, Face_Ogl_Record** faces,
                            Solid_Edge_Ogl_Record** edges, int* nfaces, int* nedges)
{
    *faces = nullptr;
    *edges = nullptr;
    const GCO_Brep* brep = record_of<GCO_Brep>(block, solid_id, GCO_BREP);
    if (brep == nullptr) brep = record_of<GCO_Brep>(block, solid_id, GCO_OPEN_SOLID);
    int F = 0, E = 0;
    int32_t* ids = nullptr;
    if (brep == nullptr || load_solid_ogl_attributes(block, solid_id, &F, &E, &ids) != 0) return -1;
    // The brep's face list runs through its shells one after another, so the sum over the shells
    // is its length.
    long listed = 0;
    for (int s = 0; s < brep->nshells; ++s) listed += brep->nfaces[s];
    auto* e = static_cast<Solid_Edge_Ogl_Record*>(
        facet_calloc(std::max(E, 1), sizeof(Solid_Edge_Ogl_Record)));
    auto* f = static_cast<Face_Ogl_Record*>(facet_calloc(std::max(F, 1), sizeof(Face_Ogl_Record)));
    if (e == nullptr || f == nullptr) {
        print_error_message("OGL fsurf re-initialisation - memory allocation failure\n");
        std::free(e);
        std::free(f);
        std::free(ids);
        return -1;
    }
    // The face count of the row is tested against the list first, since load_face_ogl_attributes
    // reads F entries of brep->faceid.
    const bool ok = F <= listed && load_edge_ogl_attributes(block, E, ids, e) == 0 &&
                    load_face_ogl_attributes(block, F, brep->faceid, f) == 0;
    std::free(ids);
    if (!ok) {
        // The full counts are passed even when loading stopped early, so the records must start
        // out zeroed for the unreached ones to be freed as empty.
        free_ogl_work_records(f, e, F, E);
        return -1;
    }
    *faces = f;
    *edges = e;
    *nfaces = F;
    *nedges = E;
    return 0;
}
