// The facet data of a B-rep solid: topology into work records, edge points, face grids and loops,
// stored as attribute rows.
#include "geometry/facets/solid_prep/solid_facet_data.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_length.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/solid_prep/edge_facet_points.h"
#include "geometry/facets/solid_prep/face_uv_loops.h"
#include "geometry/facets/facet_params.h"
#include "geometry/facets/facet_work.h"
#include "geometry/topology/brep_access.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Cells of the classification array before they are numbered.
constexpr int kCellNone = -10;
// Both markers are negative, so a cell of 0 or more is a number already given. Edges, vertices and
// faces are each numbered from 0 in the same array; the kind must be known from the id's record,
// not from the cell.
constexpr int kCellEdge = -1;
constexpr int kCellVertex = -2;

// State of one solid on its way through the preparation. It owns the cells, the records and the
// work arrays, while block and brep are borrowed. Code that hands the records on must set the
// pointers here to null, or the destructor frees them under the new owner.
struct Solid_Work {
    GCO_Block* block = nullptr;
    int solid_id = -1;
    const GCO_Brep* brep = nullptr;
    // Highest gco id of the solid plus one; cells has one entry for each id from 0.
    int ncells = 0;
    int* cells = nullptr;
    int F = 0, E = 0, V = 0;
    std::vector<int> edge_ids; // solid edge order: ascending gco ids
    Face_Ogl_Record* faces = nullptr;
    Solid_Edge_Ogl_Record* edges = nullptr;
    Solid_Vertex_Ogl_Record* vertices = nullptr;
    Fsurf_Work_Arrays work{};
    // Filled by facet_edge_curves: max_segs sizes the arrays of each edge, sum_segs the shared
    // work arrays.
    int max_segs = 1, sum_segs = 0;

    bool in_range(int id) const { return id >= 0 && id < ncells; }
    // Ids outside the array read as kCellNone, so callers can test the sign alone.
    int cell(int id) const { return in_range(id) ? cells[id] : kCellNone; }
    // Runs on early exits too, when F, E or V may be set while the record pointers are still null,
    // and after init_face_fsurf_grid has already released the work arrays. The free functions must
    // therefore accept null arrays with a nonzero count and work arrays already freed.
    ~Solid_Work()
    {
        std::free(cells);
        free_fsurf_work_arrays(&work);
        free_solid_vertex_records(vertices, V);
        free_ogl_work_records(faces, edges, F, E);
    }
};

void report_bad_topology(const Solid_Work& s)
{
    print_info_message("Topology for brep id %d incorrectly defined\n", s.solid_id);
}

// ---- topology

// Every edge of the solid's faces -1, its vertices -2; an id outside the solid's range or of the
// wrong kind fails.
bool classify_solid_topology(Solid_Work& s)
{
    std::fill(s.cells, s.cells + s.ncells, kCellNone);
    for (int k = 0; k < s.F; ++k) {
        const GCO_Face* face = block_face(s.block, s.brep->faceid[k]);
        // The face id must lie inside cells as well, because fill_face_record later writes the
        // face's index there.
        if (face == nullptr || !s.in_range(s.brep->faceid[k])) return false;
        const int n = face_entry_total(face);
        for (int j = 0; j < n; ++j) {
            const int id = face->edgeptr[j];
            // Entries of 0 or less carry no edge. fill_face_record skips the same ones, so each id
            // it looks up has been classified here.
            if (id <= 0) continue;
            const GCO_Edge* e = static_cast<GCO_Edge*>(block_record(s.block, id, GCO_EDGE));
            if (e == nullptr || !s.in_range(id)) return false;
            for (int v : e->vertid)
                if (!s.in_range(v) || block_record(s.block, v, GCO_VERTEX) == nullptr) return false;
            // Marking is repeatable: an edge reached from two faces sets the same cells twice and
            // is still counted once below. A cube has 24 face entries but ends with E = 12 and V =
            // 8.
            s.cells[e->vertid[0]] = kCellVertex;
            s.cells[e->vertid[1]] = kCellVertex;
            s.cells[id] = kCellEdge;
        }
    }
    s.E = static_cast<int>(std::count(s.cells, s.cells + s.ncells, kCellEdge));
    s.V = static_cast<int>(std::count(s.cells, s.cells + s.ncells, kCellVertex));
    return true;
}

// Position of the edge in the face's flat list: its first use, or the use after `after`.
int edge_position(const GCO_Face* face, int edge_id, int after)
{
    // Starting at after + 1 makes -1 mean the whole list. In the list 7, 9, 7 edge 7 is found at 0
    // with after = -1, at 2 with after = 0, and not at all with after = 2.
    const int n = face_entry_total(face);
    for (int j = after + 1; j < n; ++j)
        if (face->edgeptr[j] == edge_id) return j;
    return -1;
}

void report_linkage(const Solid_Work& s, int edge_id, int face_id)
{
    print_error_message("Error in face linkage for edge id %d - face not defined", edge_id);
    const int he = s.block->gco_data[edge_id].he_id;
    if (he >= 0)
        print_error_message(" - %d %d\n", he, face_id);
    else
        print_error_message(" \n");
}

// Numbers the edges in rising gco id, replacing each marker by its index, and finds where each
// edge sits in its faces. The vertex markers are left for init_solid_vertex_records, which needs
// the edge numbers made here.
bool link_solid_edge_faces(Solid_Work& s)
{
    for (int id = 0; id < s.ncells; ++id) {
        if (s.cells[id] != kCellEdge) continue;
        // Taken before the push, so edge_ids[index] is the id of the edge record at index.
        const int index = static_cast<int>(s.edge_ids.size());
        s.edge_ids.push_back(id);
        s.cells[id] = index;
        const GCO_Edge* ze = static_cast<GCO_Edge*>(s.block->gco_data[id].entity);
        Solid_Edge_Ogl_Record& r = s.edges[index];
        r.curve_id = ze->curvid;
        // Still gco ids; init_solid_vertex_records and check_solid_edge_vertex_links turn them
        // into solid vertex indices.
        r.vertices[0] = ze->vertid[0];
        r.vertices[1] = ze->vertid[1];
        // A side without a face keeps these -1 values, so an edge with one face is valid and has
        // faces id, -1.
        for (int k = 0; k < 2; ++k) {
            r.faces[k] = -1;
            r.positions[k] = -1;
            r.face_index[k] = -1;
        }
        const int nface = std::min<int>(ze->nface, 2);
        for (int k = 0; k < nface; ++k) {
            const int fid = ze->faceid[k];
            const GCO_Face* face = fid > 0 ? block_face(s.block, fid) : nullptr;
            // a face used twice by the face takes its second use for the second side
            const int after = k == 1 && fid == r.faces[0] ? r.positions[0] : -1;
            // With the face list 5, 7, 5, 8 and that face on both sides of edge 5, side 0 gets
            // position 0 and side 1 position 2. If the edge were listed once only, side 1 would
            // find nothing and the solid would fail.
            const int pos = face != nullptr ? edge_position(face, id, after) : -1;
            if (pos < 0) {
                report_linkage(s, id, fid);
                return false;
            }
            r.faces[k] = fid;
            r.positions[k] = pos;
        }
    }
    return true;
}

// Adds one edge and the end it touches to a vertex; ends[i] belongs to edges[i].
bool append_vertex_edge(Solid_Vertex_Ogl_Record* v, int edge, int end)
{
    int32_t* edges =
        static_cast<int32_t*>(facet_realloc(v->edges, sizeof(int32_t) * (v->nedges + 1)));
    if (edges == nullptr) return false;
    // Stored at once because the reallocation may have moved the block. If the second one fails,
    // edges merely has a spare slot: nedges is raised last and still describes both arrays.
    v->edges = edges;
    int32_t* ends =
        static_cast<int32_t*>(facet_realloc(v->ends, sizeof(int32_t) * (v->nedges + 1)));
    if (ends == nullptr) return false;
    v->ends = ends;
    v->edges[v->nedges] = edge;
    v->ends[v->nedges] = end;
    ++v->nedges;
    return true;
}

// Numbers the vertices in rising gco id, lists the edges each one names, and writes the vertex
// index into the matching end of those edge records.
bool init_solid_vertex_records(Solid_Work& s)
{
    int index = 0;
    for (int id = 0; id < s.ncells; ++id) {
        if (s.cells[id] != kCellVertex) continue;
        const GCO_Vertex* zv = static_cast<GCO_Vertex*>(s.block->gco_data[id].entity);
        Solid_Vertex_Ogl_Record& v = s.vertices[index];
        v.source_id = s.block->gco_data[id].he_id;
        v.point[0] = zv->org.x;
        v.point[1] = zv->org.y;
        v.point[2] = zv->org.z;
        for (int k = 0; zv->edgelist != nullptr && k < zv->ncurves; ++k) {
            const int eid = zv->edgelist[k];
            const GCO_Edge* ze = static_cast<GCO_Edge*>(block_record(s.block, eid, GCO_EDGE));
            // an edge outside the solid has no solid index: the vertex fails where it is used
            const int solid_index = ze != nullptr && s.cell(eid) >= 0 ? s.cell(eid) : -1;
            // An edge that closes on one vertex matches at end 0 each time, so its end 1 keeps the
            // gco id here. check_solid_edge_vertex_links finds it unchanged and sets it to the
            // same index.
            const int end = ze != nullptr && ze->vertid[0] == id ? 0 : 1;
            if (!append_vertex_edge(&v, solid_index, end)) return false;
            // End 1 is also the fallback when end 0 does not match, so the end is confirmed before
            // the edge record is changed.
            if (solid_index >= 0 && ze->vertid[end] == id)
                s.edges[solid_index].vertices[end] = index;
        }
        s.cells[id] = index++;
    }
    return true;
}

// The solid vertex index of vertex gco id `value` for a link not yet set. -1 when there is none.
int repair_vertex_link(const Solid_Work& s, int value)
{
    if (s.V == 0 || block_record(s.block, value, GCO_VERTEX) == nullptr) return -1;
    // The cells hold vertex indices by now. A vertex that is not one of the solid's reads as
    // kCellNone and goes on to the search by he_id, where the first match is taken.
    const int c = s.cell(value);
    if (c >= 0 && c < s.V) return c;
    const int he = s.block->gco_data[value].he_id;
    for (int i = 0; i < s.V; ++i)
        if (s.vertices[i].source_id == he) return i;
    return -1;
}

// Finishes the links that the vertices' own edge lists did not set. An end still equal to its gco
// id counts as unset; it gets its vertex index, and the vertex gets the edge if it does not list
// it yet.
bool check_solid_edge_vertex_links(Solid_Work& s)
{
    for (int e = 0; e < s.E; ++e) {
        Solid_Edge_Ogl_Record& r = s.edges[e];
        const GCO_Face* face = block_face(s.block, r.faces[0]);
        if (face == nullptr || r.positions[0] < 0 || r.positions[0] >= face_entry_total(face))
            continue;
        const GCO_Edge* ze =
            static_cast<GCO_Edge*>(block_record(s.block, face->edgeptr[r.positions[0]], GCO_EDGE));
        // The comparison below needs the edge's own gco record, reached through its first face;
        // when that path leads to another curve the edge is passed over.
        if (ze == nullptr || ze->curvid != r.curve_id) continue;
        for (int k = 0; k < 2; ++k) {
            const int value = ze->vertid[k];
            if (r.vertices[k] != value) continue;
            // A gco id can be the same number as the index it maps to. With vertex id 3 at index 3
            // the record reads 3 either way, and the matching he_id shows that the link is already
            // right.
            if (value >= 0 && value < s.V && block_has_id(s.block, value) &&
                s.vertices[value].source_id == s.block->gco_data[value].he_id)
                continue;
            const int index = repair_vertex_link(s, value);
            if (index < 0) {
                const GCO_Vertex* zv =
                    static_cast<GCO_Vertex*>(block_record(s.block, value, GCO_VERTEX));
                print_info_message("Topology for brep id %d incorrectly defined\n",
                                   zv != nullptr ? zv->solid : s.solid_id);
                print_info_message("Links between edges and vertices not set and cannot be "
                                   "repaired\n");
                return false;
            }
            r.vertices[k] = index;
            Solid_Vertex_Ogl_Record& v = s.vertices[index];
            // The closed edge of one vertex is already in the list from its end 0, so it is not
            // entered twice.
            if (std::find(v.edges, v.edges + v.nedges, e) == v.edges + v.nedges &&
                !append_vertex_edge(&v, e, k))
                return false;
        }
    }
    return true;
}

// ---- faces

// A gap between consecutive (u,v) curves of a domain is reported when it is large against the
// curves.
void check_uv_continuity(const Solid_Work& s, int face_id, const GCO_Face* face)
{
    if (face->edgecurve == nullptr) return;
    for (int d = 0; d < face->ndom; ++d) {
        const int first = face_domain_start(face, d);
        // Pairs begin at the second curve, so a domain of one curve has nothing to compare.
        for (int k = first + 1; k < first + face->nedges[d]; ++k) {
            GCO_Pcurve *a = face->edgecurve[k - 1], *b = face->edgecurve[k];
            double a0[2], a1[2], b0[2], b1[2], la = 0.0, lb = 0.0;
            if (!uv_curve_ends(a, a0, a1) || !uv_curve_ends(b, b0, b1)) continue;
            // Squared distance from the end of one curve to the start of the next, so the 1e-4
            // below stands for a gap of 0.01 in (u,v).
            const double gap =
                (b0[0] - a1[0]) * (b0[0] - a1[0]) + (b0[1] - a1[1]) * (b0[1] - a1[1]);
            if (!(gap > 1e-4)) continue;
            // Lengths are worked out only for gaps that large; if either cannot be had, the
            // warning is printed. Nothing here fails the face.
            const bool lengths = get_pcurve_length(a, &la) == 0 && get_pcurve_length(b, &lb) == 0;
            if (lengths && gap < 0.1 * la && gap < 0.1 * lb) continue;
            print_warn_message("Warning - face parametric edge curve");
            print_warn_message(" discontuity - face %s %d edge %d\n", source_id_label,
                               s.block->gco_data[face_id].he_id, k);
            print_warn_message("Surface %s %d\n", source_id_label,
                               block_entity_type(s.block, face->surfid) >= 0
                                   ? s.block->gco_data[face->surfid].he_id
                                   : face->surfid);
        }
    }
}

// Copies a face into its record and builds the edge list that the attribute row later stores as it
// stands.
bool fill_face_record(Solid_Work& s, int fi, int face_id, const GCO_Face* face)
{
    Face_Ogl_Record& f = s.faces[fi];
    f.surfid = face->surfid;
    f.surface_type = block_entity_type(s.block, face->surfid);
    f.dirn = face->dirn;
    f.ndom = face->ndom;
    const int n = face_entry_total(face);
    // Counted ahead because the second half of edge_list begins at kept. Entries 5, 0, 8 in one
    // domain give kept = 2, the list 5, 8, index of 5, index of 8, and nedges 2.
    int kept = 0;
    for (int j = 0; j < n; ++j) kept += face->edgeptr[j] > 0 ? 1 : 0;
    f.nedges = static_cast<int32_t*>(facet_calloc(std::max<int>(face->ndom, 1), sizeof(int32_t)));
    f.edge_list = static_cast<int32_t*>(facet_calloc(std::max(2 * kept, 1), sizeof(int32_t)));
    if (f.nedges == nullptr || f.edge_list == nullptr) return false;
    int k = 0;
    for (int d = 0; d < face->ndom; ++d) {
        const int first = face_domain_start(face, d);
        for (int j = first; j < first + face->nedges[d]; ++j) {
            const int id = face->edgeptr[j];
            if (id <= 0) continue; // an edge without geometry is left out
            f.edge_list[k] = id;
            f.edge_list[kept + k++] = s.cell(id);
            // Counts the kept uses only, so it can be less than the face's own count. The
            // positions in the edge records, by contrast, index the face's full list with the
            // skipped entries included.
            ++f.nedges[d];
        }
    }
    check_uv_continuity(s, face_id, face);
    // From here the face id leads to its index, which init_face_ogl_records needs for face_index.
    s.cells[face_id] = fi;
    // A missing surface is reported through the result only after the record is complete, so the
    // caller can go on to the next face.
    return f.surface_type >= 0;
}

// Continues past a bad face, so one call names each face with a negative he_id before the solid is
// refused.
bool init_face_ogl_records(Solid_Work& s)
{
    bool valid = true;
    for (int fi = 0; fi < s.F; ++fi) {
        const int face_id = s.brep->faceid[fi];
        if (s.block->gco_data[face_id].he_id < 0) {
            print_error_message("Error - this solid contains an invalid face - gco id %d\n",
                                face_id);
            valid = false;
        }
        if (!fill_face_record(s, fi, face_id, block_face(s.block, face_id))) valid = false;
    }
    if (!valid) print_error_message("Invalid solid\n");
    // Done after the last face, since an edge may refer to faces in either order. A face outside
    // the solid gives -1.
    for (int e = 0; e < s.E; ++e)
        for (int k = 0; k < 2; ++k) {
            const int c = s.edges[e].faces[k] >= 0 ? s.cell(s.edges[e].faces[k]) : -1;
            s.edges[e].face_index[k] = c >= 0 && c < s.F ? c : -1;
        }
    return valid;
}

// ---- points and grids

bool size_edge_arrays(Solid_Work& s)
{
    // Each edge gets room for the longest one: 8 segments need 9 points, so 9 parameters and 36
    // (u,v) values.
    const int n = s.max_segs + 1;
    for (int e = 0; e < s.E; ++e) {
        Solid_Edge_Ogl_Record& r = s.edges[e];
        r.params = static_cast<double*>(facet_calloc(n, sizeof(double)));
        r.ipts = static_cast<int32_t*>(facet_calloc(n, sizeof(int32_t)));
        r.uv = static_cast<double*>(facet_calloc(4 * static_cast<size_t>(n), sizeof(double)));
        if (r.params == nullptr || r.ipts == nullptr || r.uv == nullptr) return false;
        // Both counts start out equal; npts must already be set by facet_edge_curves.
        r.npts2 = r.npts;
    }
    return true;
}

// The sign of the limit chooses the response to a grid that is too large. With 250 u values, a
// limit of 200 thins them to 200, -200 returns false, which fails the whole solid, and 0 sets no
// limit.
bool limit_face_grid(Face_Ogl_Record& f, int limit)
{
    const int cap = std::abs(limit);
    if (limit == 0 || (f.nuvals <= cap && f.nvvals <= cap)) return true;
    if (limit < 0) {
        print_error_message("ERROR: irregular face data (nuvals=%d, nvvals=%d) - skipping face\n",
                            f.nuvals, f.nvvals);
        return false;
    }
    print_error_message("ERROR: irregular face data (nuvals=%d, nvvals=%d), reset to user max "
                        "(%d)\n",
                        f.nuvals, f.nvvals, limit);
    // A direction that already fits is returned unchanged, so both can be passed.
    thin_face_grid(f.uvals, &f.nuvals, limit);
    thin_face_grid(f.vvals, &f.nvvals, limit);
    return true;
}

bool make_face_grids(Solid_Work& s)
{
    const int limit = facet_max_face_uv();
    for (int fi = 0; fi < s.F; ++fi) {
        define_curved_face_uv_grid(s.block, fi, s.faces, surf_facet_tol);
        if (!limit_face_grid(s.faces[fi], limit)) return false;
    }
    return true;
}

// surf_facet_tol at a tenth for the edge points; as it was afterwards.
struct Tenth_Tolerance {
    // Initialised before the constructor body runs, so it holds the tolerance as it was before the
    // division.
    double entry = surf_facet_tol;
    Tenth_Tolerance() { surf_facet_tol = entry / 10.0; }
    ~Tenth_Tolerance() { surf_facet_tol = entry; }
};

// The order is fixed by the data: the segment counts size the edge and work arrays, and these must
// exist before the points are calculated.
bool build_edge_points(Solid_Work& s)
{
    {
        // The scope ends before the grids are made, so they see the full tolerance. With
        // surf_facet_tol at 0.5 the edges are divided at 0.05, the grids made at 0.5 and the
        // points calculated at 0.05.
        Tenth_Tolerance tenth;
        if (facet_edge_curves(s.block, s.E, s.edges, &s.max_segs, &s.sum_segs) != 0) return false;
    }
    if (!size_edge_arrays(s)) {
        print_error_message("OGL fsurf initialisation - memory allocation failure\n");
        return false;
    }
    if (alloc_fsurf_work_arrays(&s.work, 2 * s.sum_segs, 1, 2 * s.E) != 0) {
        print_error_message("Initial data allocation failure\n");
        return false;
    }
    if (!make_face_grids(s)) return false;
    // Lives until the return expression has been evaluated, so the whole point calculation runs at
    // the reduced value.
    Tenth_Tolerance tenth;
    return calc_solid_edge_points(s.block, s.max_segs, s.E, s.edges, s.V, s.vertices, &s.work) == 0;
}

// ---- attribute rows

bool store_row(GCO_Block* block, int id, int code, const char* name, char type, int count,
               const void* values)
{
    int row = 0;
    // A row with this code from an earlier preparation is removed first, so repeating the call
    // replaces the data instead of adding a second row.
    if (find_attribute(block->gco_data, id, code, &row) == 0 &&
        delete_attribute(block->gco_data, id, row) != 0)
        return false;
    GCO_Attributes* list =
        create_attributes(GCO_ATTRIBUTES_ARRAYS, 1, code, static_cast<int>(ATTR_UNKNOWN), name,
                          static_cast<int>(type), count, values);
    if (list == nullptr) return false;
    const int rc = add_attribute_record(block->gco_data, id, list);
    // The local list is released whether or not the row was added.
    free_attributes(&list);
    return rc == 0;
}

bool store_solid_ogl_attributes(Solid_Work& s)
{
    // Read back in this order by load_solid_ogl_attributes. The edge row that follows has E values
    // because link_solid_edge_faces pushed one id for each edge counted.
    const int32_t header[2] = {s.F, s.E};
    return store_row(s.block, s.solid_id, OGL_ATTR_SOLID_HEADER, "BREP_SOL_OGL_DATA_HEADER", 'i', 2,
                     header) &&
           store_row(s.block, s.solid_id, OGL_ATTR_SOLID_EDGES, "BREP_SOL_OGL_EDGE_LIST", 'i', s.E,
                     s.edge_ids.data());
}

bool store_face_ogl_attributes(Solid_Work& s)
{
    for (int fi = 0; fi < s.F; ++fi) {
        const Face_Ogl_Record& f = s.faces[fi];
        const int id = s.brep->faceid[fi];
        if (!store_row(s.block, id, OGL_ATTR_FACE_NEDGES, "BREP_FACE_OGL_NEDGES_LIST", 'i', f.ndom,
                       f.nedges) ||
            !store_row(s.block, id, OGL_ATTR_FACE_EDGES, "BREP_FACE_OGL_EDGE_LIST", 'i',
                       2 * face_record_edge_count(&f), f.edge_list))
            return false;
    }
    return true;
}

bool store_edge_ogl_attributes(Solid_Work& s)
{
    for (int e = 0; e < s.E; ++e) {
        const Solid_Edge_Ogl_Record& r = s.edges[e];
        // Only the points in use are stored; the arrays may have been allocated longer.
        const int id = s.edge_ids[e], n = r.npts;
        // load_edge unpacks these six by position, so a change of order has to be made in both
        // places.
        const int32_t data[6] = {r.npts,         r.npts2,         r.positions[0],
                                 r.positions[1], r.face_index[0], r.face_index[1]};
        if (!store_row(s.block, id, OGL_ATTR_EDGE_DATA, "BREP_EDGE_OGL_DATA", 'i', 6, data) ||
            !store_row(s.block, id, OGL_ATTR_EDGE_CURVE_T, "BREP_FACE_OGL_EDGE_CURVE_T", 'd', n,
                       r.params) ||
            !store_row(s.block, id, OGL_ATTR_EDGE_UV, "BREP_FACE_OGL_EDGE_UV", 'd', 4 * n, r.uv) ||
            !store_row(s.block, id, OGL_ATTR_EDGE_TPT, "BREP_FACE_OGL_EDGE_TPT", 'd', EDGE_TPT_SIZE,
                       r.tpt) ||
            !store_row(s.block, id, OGL_ATTR_EDGE_IPTS, "BREP_FACE_OGL_EDGE_IPTS", 'i', n, r.ipts))
            return false;
    }
    return true;
}

// ---- the whole preparation

bool alloc_records(Solid_Work& s)
{
    // Needs E and V from the classification. What was allocated before a failure is left to the
    // Solid_Work destructor.
    s.edges = static_cast<Solid_Edge_Ogl_Record*>(
        facet_calloc(std::max(s.E, 1), sizeof(Solid_Edge_Ogl_Record)));
    s.vertices = static_cast<Solid_Vertex_Ogl_Record*>(
        facet_calloc(std::max(s.V, 1), sizeof(Solid_Vertex_Ogl_Record)));
    s.faces =
        static_cast<Face_Ogl_Record*>(facet_calloc(std::max(s.F, 1), sizeof(Face_Ogl_Record)));
    if (s.edges && s.vertices && s.faces) return true;
    print_error_message("OGL fsurf initialisation - memory allocation failure\n");
    return false;
}

// Each step uses the numbers of the one before: classification gives the record counts, linking
// numbers the edges, the vertices look edges up by number, and the face records store those edge
// numbers.
bool prepare_topology(Solid_Work& s)
{
    if (!classify_solid_topology(s)) {
        report_bad_topology(s);
        return false;
    }
    if (!alloc_records(s)) return false;
    return link_solid_edge_faces(s) && init_solid_vertex_records(s) &&
           check_solid_edge_vertex_links(s) && init_face_ogl_records(s);
}

bool prepare_facet_data(Solid_Work& s)
{
    if (!prepare_topology(s) || !build_edge_points(s)) return false;
    // Runs after the edge points exist and before the loops are made, and only for a solid of a
    // single face.
    if (s.F == 1 && cure_one_face_loop_crossing(s.block, s.edges, &s.faces[0]) != 0) return false;
    return create_face_uv_boundaries(s.block, s.faces, s.F, s.edges, &s.work) == 0;
}

} // namespace

int thin_face_grid(double* values, int* count, int limit)
{
    // At least two values are kept, which preserves both ends and keeps the divisor L - 1 from
    // being zero.
    const int n = *count, L = std::max(limit, 2);
    if (values == nullptr || n <= L) return 0;
    // indices spread evenly from the first value to the last; they rise, so the copy can run
    // in place
    for (int j = 0; j < L; ++j)
        values[j] =
            values[static_cast<int>(std::lround(static_cast<double>(j) * (n - 1) / (L - 1)))];
    *count = L;
    return 0;
}

namespace {

// The solid's work set up over its id range; false for no brep or no memory.
bool begin_solid_work(GCO_Block* block, int solid_id, Solid_Work* s)
{
    const GCO_Brep* brep = block_brep(block, solid_id);
    const int max_id = brep != nullptr ? brep_max_gco_id(block, solid_id) : -1;
    if (max_id < 0) return false;
    s->block = block;
    s->solid_id = solid_id;
    s->brep = brep;
    // The cells are left unset here; classify_solid_topology fills them before they are read.
    s->ncells = max_id + 1;
    s->cells = static_cast<int*>(facet_malloc(sizeof(int) * s->ncells));
    s->F = brep_face_total(brep);
    return s->cells != nullptr;
}

} // namespace

// Topology only: the edges come back without points and the faces without grids. On failure out is
// empty and the destructor frees whatever was built.
int build_solid_ogl_records(GCO_Block* block, int solid_id, Solid_Ogl_Records* out)
{
    *out = Solid_Ogl_Records{};
    Solid_Work s;
    if (!begin_solid_work(block, solid_id, &s) || !prepare_topology(s)) return -1;
    *out = Solid_Ogl_Records{s.faces, s.edges, s.vertices, s.F, s.E, s.V};
    // The records now belong to out; without these three lines the destructor would free them on
    // return.
    s.faces = nullptr;
    s.edges = nullptr;
    s.vertices = nullptr;
    return 0;
}

void free_solid_ogl_records(Solid_Ogl_Records* records)
{
    free_solid_vertex_records(records->vertices, records->nvertices);
    free_ogl_work_records(records->faces, records->edges, records->nfaces, records->nedges);
    *records = Solid_Ogl_Records{};
}

// Runs the whole preparation and stores its result on the solid, its faces and its edges. Nothing
// is stored unless all of the preparation succeeds, so after a failure there the rows of an
// earlier run remain.
int init_face_fsurf_grid(GCO_Block* block, int solid_id)
{
    facet_max_face_uv(); // read once per process, on the first call
    Solid_Work s;
    if (!begin_solid_work(block, solid_id, &s)) return -1;
    const double entry = surf_facet_tol;
    const bool ok = prepare_facet_data(s);
    // Put back on success and failure alike, since surf_facet_tol is global and outlives the call.
    surf_facet_tol = entry;
    // The rows are written from the faces, the edges and edge_ids alone, so the rest can go before
    // storing.
    free_fsurf_work_arrays(&s.work);
    free_solid_vertex_records(s.vertices, s.V);
    // Cleared, like cells below, so that the destructor does not free the array a second time.
    s.vertices = nullptr;
    std::free(s.cells);
    s.cells = nullptr;
    if (!ok) return -1;
    // Stops at the first row that cannot be stored; rows written before it stay on their entities.
    return store_solid_ogl_attributes(s) && store_face_ogl_attributes(s) &&
                   store_edge_ogl_attributes(s)
               ? 0
               : -1;
}
