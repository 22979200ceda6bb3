// The projection primitive, its boundary fit and its sheet.
#include "catia4/read/primitives/project_primitive.h"

#include <cmath>
#include <utility>
#include <vector>

#include "catia4/read/elements/contours/conic_pcurves.h"
#include "catia4/read/elements/contours/surface_boundaries.h"
#include "catia4/read/model/model_reals.h"
#include "catia4/read/primitives/designated_elements.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/primitive_support.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/primitive_planes.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/surfaces/surface_box.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Reads a projection primitive and turns it into a psol that names the projected face. The raw
// direction and plane are decoded first, then the designated surface, face or skin is read into
// the block. A lone surface takes an extra path: its boundary is fitted to the plane before any
// placement, and after the placements it is wrapped as a one-face sheet so that it has a face to
// name. The steps share the block and the *next cursor, and what is already in the block stays
// there when a later step fails.
enum Project_Field { PROJECT_COUNT_U = 16, PROJECT_COUNT_V = 18, PROJECT_DIRECTION = 24 };
// The plane's nine 8-byte values start right after the three of the direction (24 + 24 = 48) and
// end at 48 + 72 = 120, the least size accepted.
constexpr int PROJECT_PLANE = 48, PROJECT_BYTES = 120;
constexpr double PROJECT_TOLERANCE_MM = 0.01;
constexpr double SHORT_DIRECTION = 1e-7;
constexpr const char* CONTACT = "Contact Quillon Solutions for information\n";
constexpr int SHEET_SIDES = 4;

// What the corner checks need to project a net point along d onto the plane. The frame holds the
// origin in 0 to 2, u in 3 to 5, v in 6 to 8 and the unit normal in 9 to 11. k is a divisor, so it
// must be tested for zero before use.
struct Fit {
    const double* frame;
    const double* d;
    double k; // d . n
    const GCO_Psurface* ps;
};

// Points lie four doubles apart within a row; the fitting changes only the first three of them.
double* net_point(GCO_Psurface* ps, int row, int col)
{
    return ps->rows[row] + 4 * col;
}

// Net points are stored relative to the surface's origin. A shift can therefore be added straight
// to the stored values, but a distance to the plane needs this sum first.
void position(const GCO_Psurface* ps, const double* p, double out[3])
{
    out[0] = p[0] + ps->origin.x;
    out[1] = p[1] + ps->origin.y;
    out[2] = p[2] + ps->origin.z;
}

// Signed, positive on the side the normal points to; it is a true length only because the normal
// has unit length.
double distance_to_plane(const double* frame, const double pos[3])
{
    return (pos[0] - frame[0]) * frame[9] + (pos[1] - frame[1]) * frame[10] +
           (pos[2] - frame[2]) * frame[11];
}

// A boundary point within x of the plane moved onto it.
void snap_point(const double* frame, const GCO_Psurface* ps, double* p, double x)
{
    double pos[3];
    position(ps, p, pos);
    const double dist = distance_to_plane(frame, pos);
    // Moves along the normal, not along d, and leaves a point exactly x away where it is.
    if (std::fabs(dist) < x)
        for (int q = 0; q < 3; ++q) p[q] -= dist * frame[9 + q];
}

// Slides the point along d until it meets the plane. With normal (0,0,1), d = (0,0,2) and a point
// at height 6, k is 2, t is 3 and the result has height 6 - 3 * 2 = 0.
void projected(const Fit& f, const double* p, double out[3])
{
    double pos[3];
    position(f.ps, p, pos);
    const double t = distance_to_plane(f.frame, pos) / f.k;
    for (int q = 0; q < 3; ++q) out[q] = pos[q] - t * f.d[q];
}

double squared(const double a[3], const double b[3])
{
    const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

// One corner triple: false when its projection collapses.
bool keep_corner(const Fit& f, double* q0, double* q1, double* q2, double x)
{
    double a[3], b[3], c[3];
    projected(f, q0, a);
    projected(f, q1, b);
    projected(f, q2, c);
    if (!(squared(a, b) < x)) return true;
    const double far = squared(a, c);
    // The third point gives the direction in which the neighbour is moved; when it projects onto
    // the corner as well there is no such direction, and l below would be close to zero.
    if (far < x * x) return false;
    const double l = std::sqrt(far);
    // a, b and c all lie in the plane, so the shift does too and moves the projection by the same
    // amount. With a = (0,0,0), c = (1,0,0) and x = 0.01, q1 ends up projecting to (0.02,0,0)
    // while its height above the plane is unchanged.
    for (int k = 0; k < 3; ++k) q1[k] += a[k] + 2.0 * x * (c[k] - a[k]) / l - b[k];
    return true;
}

// Visits each corner along both of its sides, reading inwards from the corner. A false return may
// come after some neighbours have already been moved.
bool keep_corners(const Fit& f, GCO_Psurface* ps, double x)
{
    const int r = ps->nrows, c = ps->ncols;
    // A triple reaches three points deep, so a side with only two points is skipped; it has no
    // inner neighbour to move.
    if (r > 2)
        for (int col : {0, c - 1})
            if (!keep_corner(f, net_point(ps, 0, col), net_point(ps, 1, col), net_point(ps, 2, col),
                             x) ||
                !keep_corner(f, net_point(ps, r - 1, col), net_point(ps, r - 2, col),
                             net_point(ps, r - 3, col), x))
                return false;
    if (c > 2)
        for (int row : {0, r - 1})
            if (!keep_corner(f, net_point(ps, row, 0), net_point(ps, row, 1), net_point(ps, row, 2),
                             x) ||
                !keep_corner(f, net_point(ps, row, c - 1), net_point(ps, row, c - 2),
                             net_point(ps, row, c - 3), x))
                return false;
    return true;
}

} // namespace

void get_project_data_v4(int primitive, int* element, unsigned char direction[24],
                         unsigned char plane[72], int* cu, int* cv, int* ier)
{
    *element = 0;
    Primitive_Subrecord_V4 s;
    *ier = find_primitive_subrecord_v4(primitive, V4_SUB_CHARACTERISTICS, &s);
    if (*ier != V4_OK) return;
    // The size is tested first, then each field is fetched; on failure *element keeps the 0 set at
    // the start, while the counts may already be written.
    if (s.bytes < PROJECT_BYTES || !subrecord_i16_v4(s, PROJECT_COUNT_U, cu) ||
        !subrecord_i16_v4(s, PROJECT_COUNT_V, cv) ||
        !subrecord_bytes_v4(s, PROJECT_DIRECTION, 24, direction) ||
        !subrecord_bytes_v4(s, PROJECT_PLANE, 72, plane)) {
        *ier = V4_INVALID_VALUES;
        return;
    }
    *element = subrecord_link10_element_v4(s);
}

int fit_surface_boundary_to_plane(const double frame[12], GCO_Psurface* ps, const double d[3],
                                  double x)
{
    if (!ps || !ps->rows || ps->ncols < 1 || ps->nrows < 1) return -1;
    const int r = ps->nrows, c = ps->ncols;
    // The first and last columns over all rows, corners included.
    for (int row = 0; row < r; ++row)
        for (int col : {0, c - 1}) snap_point(frame, ps, net_point(ps, row, col), x);
    // The first and last rows without their end points, which the loop above has already handled.
    for (int row : {0, r - 1})
        for (int col = 1; col < c - 1; ++col) snap_point(frame, ps, net_point(ps, row, col), x);
    // Cached evaluation data belongs to the net as it was before the points moved. The corner step
    // below works on the net alone, so it does not fill the cache again.
    free_psurface_eval_data(&ps->eval_cache);
    const Fit f{frame, d, d[0] * frame[9] + d[1] * frame[10] + d[2] * frame[11], ps};
    // The zero test must come first, since projecting divides by k; k is zero when d runs parallel
    // to the plane.
    if (f.k == 0.0 || !keep_corners(f, ps, x)) {
        print_error_message("Error: projection primitive projected surface becomes degenerate\n");
        return -1;
    }
    return 0;
}

namespace {

// A new slot of the sheet with its record, header (usage, the surface's
// layer) and nothing else; false (the record freed by the caller) when it
// cannot be had.
bool sheet_slot(GCO_Block* block, int id, int type, int layer, int usage, void* record)
{
    // Nothing is written to the slot until both record and header exist, so a slot is either
    // complete or untouched. The block is not grown here; the caller must have made room.
    GCO_Header* header =
        record ? create_entity_header(GCO_HEADER_FULL, type, layer, 'm', 'y', 'y', usage) : nullptr;
    if (!header) return false;
    block->gco_data[id].header = header;
    block->gco_data[id].entity = record;
    return true;
}

// The sheet's edges, vertices and solid for the curves at N .. N + i - 1.
bool sheet_topology(GCO_Block* block, int n0, int i, int layer)
{
    // Slots run in groups of i: curves, edges, vertices, then the solid and the face. With n0 =
    // 100 and i = 4 the curves are 100 to 103, edges 104 to 107, vertices 108 to 111, the solid
    // 112 and the face 113.
    const int solid = n0 + 3 * i, face = solid + 1;
    for (int k = 0; k < i; ++k) {
        // The sheet is open, so an edge has a face on one side only and -1 on the other.
        const int faces[2] = {face, -1};
        // Edge k runs from vertex k to the next one, and the last wraps round: for i = 4, edge 3
        // ends at vertex 0.
        const int verts[2] = {n0 + 2 * i + k, n0 + 2 * i + (k + 1) % i};
        GCO_Edge* e = create_edge(GCO_EDGE_FULL, n0 + k, 1, faces, verts);
        if (!sheet_slot(block, n0 + i + k, GCO_EDGE, layer, 'g', e)) {
            free_edge(&e);
            return false;
        }
        const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(block->gco_data[n0 + k].entity);
        const double org[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
        // The edges meeting at vertex k are edge k and the one before it; adding i keeps the
        // remainder from going negative, so vertex 0 of four gets edges 0 and 3.
        const int edges[2] = {n0 + i + k, n0 + i + (k + i - 1) % i};
        GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, org, solid, 2, edges);
        if (!sheet_slot(block, n0 + 2 * i + k, GCO_VERTEX, layer, 'g', v)) {
            free_vertex(&v);
            return false;
        }
    }
    // The solid names its face before the face exists; the caller must then create it in exactly
    // that slot.
    const int nfaces[1] = {1}, faceids[1] = {face};
    GCO_Brep* brep = create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, faceids);
    if (!sheet_slot(block, solid, GCO_OPEN_SOLID, layer, 'n', brep)) {
        free_brep(&brep);
        return false;
    }
    return true;
}

} // namespace

int make_sheet_from_psurface(GCO_Block* block, int s, int* solid, int* next)
{
    *solid = -1;
    // Room for the largest case, 3 * 4 + 2 = 14 slots, is made before any slot is referenced, so
    // the references taken below hold while the curves and the topology are filled in.
    if (!primitive_room_v4(block, next, 3 * SHEET_SIDES + 2)) return -1;
    const GCO_Data& surface = block->gco_data[s];
    if (!surface.header || surface.header->entity_type != GCO_PSURFACE || !surface.entity)
        return -1;
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(surface.entity);
    const int layer = surface.header->layer_number, n0 = *next;
    int i = 0, side_curve[SHEET_SIDES];
    for (int side = 0; side < SHEET_SIDES; ++side) {
        GCO_Pcurve* pc = nullptr;
        side_curve[side] = -1;
        // A side without a curve is passed over and the later curves close up, so the curve slots
        // have no gaps.
        if (surface_boundary_to_pcurve(ps, side, &pc) != 0) continue;
        if (!sheet_slot(block, n0 + i, GCO_PCURVE, layer, 'g', pc)) {
            free_pcurve(&pc);
            continue;
        }
        side_curve[side] = i++;
    }
    // What is made stays in the block, also when the sheet cannot be finished.
    *next = n0 + i;
    if (i == 0) return -1;
    // *next is moved past the solid's slot whatever the result, so that slots already filled are
    // not handed out again.
    const bool topology = sheet_topology(block, n0, i, layer);
    *next = n0 + 3 * i + 1;
    if (!topology) return -1;
    int edges[SHEET_SIDES], senses[SHEET_SIDES] = {1, 1, 1, 1};
    // 0 stands for a side without an edge. If side 1 has no curve, then i = 3 and side_curve is 0,
    // -1, 1, 2; with n0 = 100 the edges become 103, 0, 104, 105.
    for (int side = 0; side < SHEET_SIDES; ++side)
        edges[side] = side_curve[side] >= 0 ? n0 + i + side_curve[side] : 0;
    UvBox box;
    psurface_uv_box(ps, &box);
    // Starts at the slot after the solid, the face id that the edges and the solid already carry.
    int face_next = n0 + 3 * i + 1;
    if (create_parameter_square_face(block, n0 + 3 * i, s, edges, senses, box.umin, box.umax,
                                     box.vmin, box.vmax, &face_next) != 0)
        return -1;
    // Fetched from the block again, since creating the face is free to change gco_data.
    block->gco_data[n0 + 3 * i + 1].header->layer_number = layer;
    *next = face_next;
    *solid = n0 + 3 * i;
    return 0;
}

void forward_face_edges_v4(GCO_Block* block, int solid)
{
    int face_id = -1;
    GCO_Face* face = solid_face_v4(block, solid, 0, &face_id);
    if (!face) return;
    const long long entries = static_cast<long long>(face_entry_count(face));
    for (long long k = 0; k < entries; ++k) {
        const int e = face->edgeptr[k];
        // Entries of 0 are sides without an edge, and ids past the block's end are passed over
        // too.
        if (e <= 0 || e >= block->max_ents) continue;
        GCO_Data& edge_slot = block->gco_data[e];
        if (!edge_slot.header || edge_slot.header->entity_type != GCO_EDGE || !edge_slot.entity)
            continue;
        GCO_Edge* edge = static_cast<GCO_Edge*>(edge_slot.entity);
        if (edge->curvid < 0 || edge->curvid >= block->max_ents) continue;
        GCO_Data* curve = &block->gco_data[edge->curvid];
        // Done for forward edges as well, and before any reversal, so that the reversal works on
        // the converted curve.
        conic_to_pcurve_in_place(curve);
        // Curve, direction and vertex order change together; changing only some of them would
        // leave the edge's ends at odds with its curve.
        if (face->direction[k] < 0) {
            reverse_curve(curve);
            face->direction[k] = 1;
            std::swap(edge->vertid[0], edge->vertid[1]);
        }
    }
}

namespace {

// The projection's element read: 0 with the slot to place from (a surface's
// own, a face's or skin's solid), or the status to fail with.
int read_project_element(int model, Designated_V4* d, int cu, int cv, int* gco_ids,
                         GCO_Block* block, int* next)
{
    switch (d->ptype) {
    case DESIGNATED_SURFACE: {
        const int read = read_designated_element_v4(model, d, 'n', gco_ids, block, next);
        if (read == DESIGNATED_REFUSED)
            print_error_message("Error: Failure to read project surface\n");
        if (read != DESIGNATED_READ) return PRIMITIVE_FAILED;
        simplify_prim_surface_v4(block, d->first, cu, cv);
        return V4_OK;
    }
    case DESIGNATED_FACE:
        if (read_designated_face_v4(model, d, gco_ids, block, next) != 0) {
            print_error_message(" Error - project face - read face failure\n");
            return PRIMITIVE_FACE_FAILED;
        }
        // A face's solid is marked 'n' and a skin's 'g', the two usages that part these otherwise
        // similar branches.
        block->gco_data[d->first].header->usage = 'n';
        forward_face_edges_v4(block, d->first);
        simplify_solid_faces_v4(block, d->first, 1, nullptr, cu, cv);
        return V4_OK;
    case DESIGNATED_SKIN:
        if (read_designated_skin_v4(model, d, gco_ids, block, next) != 0) {
            print_info_message("Project of CATIA skin entity not supported\n");
            print_info_message(CONTACT);
            return PRIMITIVE_FAILED;
        }
        block->gco_data[d->first].header->usage = 'g';
        simplify_solid_faces_v4(block, d->first, solid_first_shell_faces_v4(block, d->first),
                                "Project simplification of face.  surf id %d\n", cu, cv);
        return V4_OK;
    default:
        print_info_message("Projection of CATIA entity type %d not supported\n", d->ptype);
        print_info_message(CONTACT);
        return PRIMITIVE_TYPE_REFUSED;
    }
}

} // namespace

void read_project_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                           const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                           int* ier)
{
    // The tolerance is 0.01 mm in model units: a factor of 25.4 gives about 0.00039. Factors of
    // 0.1 or less are not divided by, which also keeps out zero.
    const double tol =
        units_factor > 0.1 ? PROJECT_TOLERANCE_MM / units_factor : PROJECT_TOLERANCE_MM;
    int element = 0, cu = 0, cv = 0;
    unsigned char raw_direction[24], raw_plane[72];
    get_project_data_v4(primitive, &element, raw_direction, raw_plane, &cu, &cv, ier);
    if (*ier != V4_OK) {
        print_error_message("Error: reading project data - solid %d\n", solid);
        return;
    }
    double direction[3], plane[9], frame[12];
    for (int k = 0; k < 3; ++k) cat_real8_to_host(raw_direction + 8 * k, &direction[k]);
    for (int k = 0; k < 9; ++k) cat_real8_to_host(raw_plane + 8 * k, &plane[k]);
    if (plane_frame_from_block(plane, frame) != 0) {
        *ier = PRIMITIVE_FAILED;
        return;
    }
    Designated_V4 d;
    *ier = designated_info_v4(model, element, &d);
    if (*ier != V4_OK) {
        print_error_message("Project surface processing read error %d\n", *ier);
        return;
    }
    *ier = read_project_element(model, &d, cu, cv, gco_ids, block, next);
    if (*ier != V4_OK) return;
    const bool surface = d.ptype == DESIGNATED_SURFACE;
    if (surface) {
        GCO_Data& s = block->gco_data[d.first];
        // The surface may have been stored as another type, and the cast below holds only for a
        // psurface.
        if (s.header->entity_type != GCO_PSURFACE) {
            *ier = PRIMITIVE_FAILED;
            return;
        }
        // A boundary that cannot be fitted leaves the surface as the primitive's result.
        if (fit_surface_boundary_to_plane(frame, static_cast<GCO_Psurface*>(s.entity), direction,
                                          tol) != 0)
            return;
    }
    *ier = PRIMITIVE_FAILED;
    // *ier already holds failure from here on, and only the finished psol slot at the end sets it
    // to V4_OK, so the plain returns below report failure. The two placements must keep this
    // order, traspa before trasfc.
    if (carry_designated_v4(block, d, traspa) != 0 || carry_designated_v4(block, d, trasfc) != 0)
        return;
    int first = d.first;
    // Built after the placements, so the curves and vertices are taken from the surface in its
    // final position. For a face or skin, d.first is already the solid.
    if (surface && make_sheet_from_psurface(block, d.first, &first, next) != 0) return;
    double placed[12];
    if (transform_plane_frame(trasfc, frame, placed) != 0) return;
    Vec3 dir = carry_direction_v4(trasfc, Vec3{direction[0], direction[1], direction[2]});
    // The squared length is compared, so directions shorter than about 0.00032 are refused: 0.0003
    // squared is 9e-8, below the limit, while 0.0004 gives 1.6e-7 and passes.
    if (dir.x * dir.x + dir.y * dir.y + dir.z * dir.z < SHORT_DIRECTION || vec_normalise(&dir) != 0)
        return;
    int face_id = -1;
    if (!solid_face_v4(block, first, 0, &face_id)) return;
    const Plane_Frame proj{Vec3{placed[0], placed[1], placed[2]},
                           Vec3{placed[3], placed[4], placed[5]},
                           Vec3{placed[6], placed[7], placed[8]}};
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    GCO_Pproj* pproj = create_pproj(GCO_FEATURE_FULL, fi, face_id, &dir, &proj);
    free_feature_info(&fi);
    GCO_Psol* psol = psol_holding_v4(PSOL_PROJECT, pproj);
    // Without a psol the projection record still belongs to this function; once a psol holds it, a
    // failed slot frees both.
    if (!psol) free_pproj(&pproj);
    // A null psol is also turned down here, which leaves *ier at failure.
    if (new_psol_slot_v4(block, next, psol, d.layer, solid) >= 0) *ier = V4_OK;
}
