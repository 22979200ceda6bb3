/*
 * Turns a pyramid primitive into a boundary representation in a new slot array whose ids follow
 * from the number of base curves alone. Since ids are computed and not handed out, a record can
 * name slots that are still empty: the solid lists its faces before they are built, and faces name
 * edges that come later. The build makes the slots and headers first, samples the apex and curve
 * starts, places the solid, then runs the face, edge and vertex steps. Records enter their slots
 * as they are made, so a return of -1 part way leaves them reachable through the array.
 */
#include "store_ops/operations/pyramid_brep.h"

#include <cstdlib>
#include <vector>

#include "gco/features/feature_slots.h"
#include "store_ops/operations/primitive_faces.h"
#include "gco/store/feature_records.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_transforms.h"

namespace {

// Slot numbers of the layout in the header.
struct Pyramid_Ids {
    int n;
    int base_edge(int i) const { return 2 * n + 3 + i; }
    int side_edge(int i) const { return 3 * n + 3 + i; }
    int base_curve(int i) const { return 4 * n + 3 + i; }
    int side_curve(int i) const { return 5 * n + 3 + i; }
    int apex() const { return 6 * n + 3; }
    int vertex(int i) const { return 6 * n + 4 + i; }
    int side_face(int i) const { return 2 * i + 4; }
    // The wrap closes the contour: with n = 4, next(3) is 0 and previous(0) is 3. With n = 1 both
    // give 0.
    int next(int i) const { return i + 1 < n ? i + 1 : 0; }
    int previous(int i) const { return i > 0 ? i - 1 : n - 1; }
};

constexpr int kSolid = 0;
constexpr int kBasePlane = 1;
constexpr int kBaseFace = 2;

// The header must exist already. An entity already in the slot is overwritten without being freed,
// so a slot is meant to be filled once.
void place(GCO_Data* slots, int id, int type, void* record)
{
    slots[id].entity = record;
    slots[id].header->entity_type = static_cast<uint8_t>(type);
}

// A copy of base curve id of the model in its own kind; a pcurve is made relative to its first
// pole. Null for another kind, an id outside the model, or when memory runs out.
void* copy_base_curve(const GCO_Block* model, int id, int* type)
{
    *type = feature_slot_type(model, id);
    // A negative type stands for an id that names nothing, so the slot is indexed only after that
    // test.
    void* record = model->gco_data != nullptr && *type >= 0 ? model->gco_data[id].entity : nullptr;
    if (*type == GCO_STRING) {
        GCO_String* s = static_cast<GCO_String*>(record);
        return copy_string(&s);
    }
    if (*type == GCO_PCURVE) {
        GCO_Pcurve* p = static_cast<GCO_Pcurve*>(record);
        GCO_Pcurve* copy = copy_pcurve(&p);
        rebase_point_list(copy);
        return copy;
    }
    return nullptr;
}

} // namespace

int add_pyramid_faces(GCO_Data* slots, const GCO_Pprmd* pyramid, const GCO_Block* model)
{
    const Pyramid_Ids ids{pyramid->num_curves};
    // At least one element, so that data() can be handed on even for an empty contour.
    std::vector<int> base_edges(ids.n > 0 ? ids.n : 1);
    for (int i = 0; i < ids.n; ++i) base_edges[i] = ids.base_edge(i);
    // The base face step sets the sense and each side face receives it, so the base has to be
    // built first.
    int sense = 1;
    GCO_Plane* plane = nullptr;
    GCO_Face* face = nullptr;
    if (build_pyramid_base_face(pyramid, model, kSolid, kBasePlane, base_edges.data(), &sense,
                                &plane, &face) != 0)
        return -1;
    place(slots, kBasePlane, GCO_PLANE, plane);
    place(slots, kBaseFace, GCO_FACE, face);
    for (int i = 0; i < ids.n; ++i) {
        // Without a curve list, or with an id the model does not have, the side builder gets a
        // null curve.
        int id = pyramid->curve_ids != nullptr ? pyramid->curve_ids[i] : -1;
        const GCO_Data* curve = feature_slot_type(model, id) >= 0 ? &model->gco_data[id] : nullptr;
        // Along the curve, up the next slanted edge, the apex side (no edge), down this one.
        const int edges[4] = {ids.base_edge(i), ids.side_edge(ids.next(i)), 0, ids.side_edge(i)};
        GCO_Psurface* surface = nullptr;
        // A side surface's normal (along the curve) x (towards the apex) points out of the
        // solid where the apex lies on the positive side of the base.
        if (build_pyramid_side_face(pyramid, curve, kSolid, 2 * i + 3, edges, sense, &surface,
                                    &face) != 0)
            return -1;
        place(slots, 2 * i + 3, GCO_PSURFACE, surface);
        place(slots, ids.side_face(i), GCO_FACE, face);
    }
    return 0;
}

int add_pyramid_edges(GCO_Data* slots, const GCO_Pprmd* pyramid, const GCO_Block* model,
                      const Vec3* points)
{
    const Pyramid_Ids ids{pyramid->num_curves};
    const Vec3& apex = points[0];
    for (int i = 0; i < ids.n; ++i) {
        int type = -1;
        void* curve = copy_base_curve(model, pyramid->curve_ids[i], &type);
        // Base curves other than strings and pcurves end the build here, since copy_base_curve
        // returns null for them.
        if (curve == nullptr) return -1;
        // The curve goes into its slot before the edge is made, so a failing create_edge does not
        // lose it.
        place(slots, ids.base_curve(i), type, curve);
        const int32_t base_faces[2] = {kBaseFace, ids.side_face(i)};
        // This takes the base curves to run head to tail, curve i ending where the next one
        // starts.
        const int32_t base_vertices[2] = {ids.vertex(i), ids.vertex(ids.next(i))};
        GCO_Edge* base =
            create_edge(GCO_EDGE_FULL, ids.base_curve(i), 2, base_faces, base_vertices);
        if (base == nullptr) return -1;
        place(slots, ids.base_edge(i), GCO_EDGE, base);

        const Vec3& p = points[1 + i];
        // The line runs from base to apex, the same order as the vertices of its edge below.
        GCO_String* line = create_string(GCO_STRING_SEGMENT, p.x, p.y, p.z, apex.x, apex.y, apex.z,
                                         GCO_STRING_END);
        if (line == nullptr) return -1;
        place(slots, ids.side_curve(i), GCO_STRING, line);
        // A slanted edge lies between the side before it and its own: for n = 4 and i = 0, faces
        // 10 and 4.
        const int32_t side_faces[2] = {ids.side_face(ids.previous(i)), ids.side_face(i)};
        const int32_t side_vertices[2] = {ids.vertex(i), ids.apex()};
        GCO_Edge* side =
            create_edge(GCO_EDGE_FULL, ids.side_curve(i), 2, side_faces, side_vertices);
        if (side == nullptr) return -1;
        place(slots, ids.side_edge(i), GCO_EDGE, side);
    }
    return 0;
}

int add_pyramid_vertices(GCO_Data* slots, int n, const Vec3* points)
{
    const Pyramid_Ids ids{n};
    std::vector<int32_t> slanted(n > 0 ? n : 1);
    for (int i = 0; i < n; ++i) slanted[i] = ids.side_edge(i);
    const double apex[3] = {points[0].x, points[0].y, points[0].z};
    GCO_Vertex* top = create_vertex(GCO_VERTEX_FULL, apex, kSolid, n, slanted.data());
    if (top == nullptr) return -1;
    place(slots, ids.apex(), GCO_VERTEX, top);
    for (int i = 0; i < n; ++i) {
        const double at[3] = {points[1 + i].x, points[1 + i].y, points[1 + i].z};
        // Three edges meet at a base vertex: the curve leaving it, the slanted edge and the curve
        // arriving. For n = 4 and i = 0 these are 11, 15 and 14.
        const int32_t edges[3] = {ids.base_edge(i), ids.side_edge(i),
                                  ids.base_edge(ids.previous(i))};
        GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, at, kSolid, 3, edges);
        if (v == nullptr) return -1;
        place(slots, ids.vertex(i), GCO_VERTEX, v);
    }
    return 0;
}

namespace {

// The new slots, each with a header like the pyramid's; false when memory runs out.
bool make_slots(const GCO_Header* like, int count, GCO_Data** out)
{
    // Zeroed memory leaves unfilled slots with null entities and, if a header cannot be made, null
    // headers after that point.
    GCO_Data* slots = static_cast<GCO_Data*>(std::calloc((size_t)count, sizeof(GCO_Data)));
    *out = slots;
    if (slots == nullptr) return false;
    for (int i = 0; i < count; ++i) {
        GCO_Header* h = create_entity_header(GCO_HEADER_FULL, GCO_EMPTY, like->layer_number,
                                             like->realm, like->status, 'y', 'g');
        if (h == nullptr) return false;
        h->realm_id = like->realm_id;
        slots[i].header = h;
    }
    return true;
}

// The apex, then the start of each base curve.
bool pyramid_points(const GCO_Pprmd* pyramid, const GCO_Block* model, std::vector<Vec3>* points)
{
    points->push_back(pyramid->apex);
    // The point at parameter 0 is taken as the start of a curve and later becomes the position of
    // its vertex.
    const double start = 0.0;
    for (int i = 0; i < pyramid->num_curves; ++i) {
        int id = pyramid->curve_ids[i];
        double p[3];
        if (feature_slot_type(model, id) < 0 ||
            eval_curve_pts(model->gco_data, id, 1, &start, 1, p) != 0)
            return false;
        points->push_back(Vec3{p[0], p[1], p[2]});
    }
    return true;
}

} // namespace

int build_pyramid_brep(const GCO_Data* pyramid_slot, const GCO_Block* model, GCO_Data** new_slots,
                       int* count)
{
    *new_slots = nullptr;
    *count = 0;
    bool is_pyramid = pyramid_slot != nullptr && pyramid_slot->header != nullptr &&
                      pyramid_slot->header->entity_type == GCO_PSOL && pyramid_slot->entity;
    const GCO_Psol* psol =
        is_pyramid ? static_cast<const GCO_Psol*>(pyramid_slot->entity) : nullptr;
    if (psol == nullptr || psol->prim_type != PSOL_PYRAMID || psol->prim.pprmd == nullptr)
        return -1;
    const GCO_Pprmd* pyramid = psol->prim.pprmd;
    int n = pyramid->num_curves;
    // One base curve is accepted; its edge then has the same vertex at both ends.
    if (n < 1 || pyramid->curve_ids == nullptr) return -1;
    // Phase 1: the slots, handed out at once so the caller can release them whatever follows.
    *count = pyramid_brep_slot_count(n);
    if (!make_slots(pyramid_slot->header, *count, new_slots)) return -1;
    GCO_Data* slots = *new_slots;
    // Phase 2: the solid of one shell of the base and side faces.
    std::vector<Vec3> points;
    if (!pyramid_points(pyramid, model, &points)) return -1;
    std::vector<int32_t> faces((size_t)n + 1);
    // The base face 2 comes first, then the sides: 2, 4, 6, 8, 10 for n = 4.
    for (int i = 0; i <= n; ++i) faces[i] = 2 * i + 2;
    const int32_t nfaces[1] = {n + 1};
    GCO_Brep* solid = create_bsolid(GCO_BSOLID_FULL, 0, 1, nfaces, faces.data());
    if (solid == nullptr) return -1;
    place(slots, kSolid, GCO_BREP, solid);
    slots[kSolid].header->usage = 'n';
    // Phase 3: faces, edges with their curves, vertices.
    if (add_pyramid_faces(slots, pyramid, model) != 0) return -1;
    if (add_pyramid_edges(slots, pyramid, model, points.data()) != 0) return -1;
    return add_pyramid_vertices(slots, n, points.data());
}
