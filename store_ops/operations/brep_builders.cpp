#include "store_ops/operations/brep_builders.h"

#include "gco/store/conversion/conversion_block.h"

#include <vector>

#include "store_ops/operations/primitive_faces.h"
#include "gco/store/feature_records.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_length.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/surface_box.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr char kUsageUsed = 'g';
constexpr char kUsageAlone = 'n';
constexpr char kRealmModel = 'm';
constexpr char kYes = 'y';
constexpr int kNoFace = -1;
constexpr int kSenseForward = 1;
constexpr int kSenseReversed = -1;

// extract_iso_curve: direction 1 holds u (the curve runs in v), any other holds v.
constexpr int kHoldU = 1;
constexpr int kHoldV = 2;
constexpr int kNormalised = 1;

// Degenerate-side codes of a direction.
constexpr int kDegenerateLow = 1;
constexpr int kDegenerateHigh = 2;
constexpr int kDegenerateBoth = 3;

struct Side_Param {
    int direction;
    double value;
    bool reversed;
};
const Side_Param kSideParams[SURFACE_SIDES] = {
    {kHoldV, 0.0, false}, {kHoldU, 1.0, false}, {kHoldV, 1.0, true}, {kHoldU, 0.0, true}};

// ---- the slots of one build

struct Build {
    GCO_Block* block;
    int surface;
    int layer;
    int first;        // first slot of the build
    int reserved_end; // one past the last slot reserved
    int next;         // next slot to fill
    int old_num_ents;
    GCO_Data* slots() const { return block->gco_data; }
};

bool slot_empty(const GCO_Data& s)
{
    return s.header == nullptr && s.entity == nullptr && s.relations == nullptr &&
           s.attributes == nullptr;
}

void empty_slot(GCO_Data* slots, int id)
{
    GCO_Data& s = slots[id];
    free_gco_entity(slots, id);
    if (s.header != nullptr) free_entity_header(&s.header);
    if (s.attributes != nullptr) free_attributes(&s.attributes);
    if (s.relations != nullptr) free_relations(&s.relations);
    s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
}

// Grows the block to hold the slots from next_free on and checks that they are free. The
// block's num_ents covers them while the build runs (the face maker fills only slots in use).
bool reserve(GCO_Block* block, int surface_id, int next_free, Build* b)
{
    if (block == nullptr || block->gco_data == nullptr || surface_id < 0 ||
        surface_id >= block->num_ents || block->gco_data[surface_id].header == nullptr ||
        next_free < 0 || next_free > INT32_MAX - OPEN_SOLID_MAX_SLOTS)
        return false;
    int end = next_free + OPEN_SOLID_MAX_SLOTS;
    if (end > block->max_ents && expand_gco_block(block, end - block->max_ents) != 0) return false;
    for (int id = next_free; id < end; ++id)
        if (!slot_empty(block->gco_data[id])) {
            print_error_message("surface_to_open_solid - slot %d is taken\n", id);
            return false;
        }
    *b = Build{block,          surface_id, block->gco_data[surface_id].header->layer_number,
               next_free,      end,        next_free,
               block->num_ents};
    if (block->num_ents < end) block->num_ents = end;
    return true;
}

int abandon(Build& b)
{
    for (int id = b.first; id < b.reserved_end; ++id) empty_slot(b.slots(), id);
    b.block->num_ents = b.old_num_ents;
    return -1;
}

bool put(Build& b, int id, int type, void* record, char usage)
{
    GCO_Data& s = b.slots()[id];
    s.header = create_entity_header(GCO_HEADER_FULL, type, b.layer, kRealmModel, kYes, kYes, usage);
    s.entity = record;
    if (s.header != nullptr && record != nullptr) return true;
    if (s.header == nullptr && record != nullptr) {
        Gco_Free_Routine release = gco_free_routine(type);
        if (release != nullptr) release(&s.entity);
        s.entity = nullptr;
    }
    return false;
}

// ---- side curves

struct Side {
    bool extracted = false; // a curve was taken off the surface
    bool kept = false;      // long enough to bound the face
    int curve = -1;
    int edge = 0; // the edge slot, 0 where the side has none
    Vec3 start{};
};

// Places the iso curve of one side in the next slot, measures it, reverses sides 2 and 3 and
// records its start; a short curve is freed again (its start recorded only when asked).
int extract_side(Build& b, int side, bool start_when_short, Side* out)
{
    const Side_Param& p = kSideParams[side];
    int type = 0;
    void* curve = nullptr;
    if (extract_iso_curve(b.slots(), b.surface, p.direction, p.value, kNormalised, &type, &curve) !=
        0)
        return -1;
    int slot = b.next;
    if (!put(b, slot, type, curve, kUsageUsed)) return -1;
    double length = 0.0;
    if (curve_length(b.slots(), slot, &length) != 0) return -1;
    bool too_short = length < OPEN_SOLID_MIN_SIDE_LENGTH;
    out->extracted = true;
    if (too_short && !start_when_short) {
        empty_slot(b.slots(), slot);
        return 0;
    }
    if (p.reversed) reverse_curve(&b.slots()[slot]);
    const double at_start = 0.0;
    double xyz[3];
    if (eval_curve_pts(b.slots(), slot, 1, &at_start, kNormalised, xyz) != 0) return -1;
    out->start = Vec3{xyz[0], xyz[1], xyz[2]};
    if (too_short) {
        empty_slot(b.slots(), slot);
        return 0;
    }
    out->kept = true;
    out->curve = slot;
    b.next += 1;
    return 0;
}

// ---- topology

bool put_edge(Build& b, int id, int curve, int nfaces, int face, int from, int to)
{
    const int32_t faces[2] = {face, nfaces == 2 ? face : kNoFace};
    const int32_t vertices[2] = {from, to};
    return put(b, id, GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, nfaces, faces, vertices),
               kUsageUsed);
}

bool put_vertex(Build& b, int id, const Vec3& at, int solid, const std::vector<int32_t>& edges)
{
    const double org[3] = {at.x, at.y, at.z};
    return put(b, id, GCO_VERTEX,
               create_vertex(GCO_VERTEX_FULL, org, solid, (int)edges.size(), edges.data()),
               kUsageUsed);
}

// The open solid of one face and the face on the surface with the four sides' edges.
bool put_solid_and_face(Build& b, int solid, int complet, const int* edges, const int* senses,
                        const UvBox& box)
{
    const int32_t nfaces[1] = {1};
    const int32_t faces[1] = {solid + 1};
    if (!put(b, solid, GCO_OPEN_SOLID, create_bsolid(GCO_BSOLID_FULL, complet, 1, nfaces, faces),
             kUsageAlone))
        return false;
    int id = solid + 1;
    add_face_entity(b.block, solid, b.surface, edges, senses, box.umin, box.umax, box.vmin,
                    box.vmax, &id);
    if (id != solid + 2) return false;
    b.slots()[solid + 1].header->layer_number = b.layer;
    return true;
}

// The new slots take the surface's he_id; the surface becomes used and lends the solid its
// attributes and relations.
int finish(Build& b, int solid, int* solid_id, int* next_free)
{
    GCO_Data* slots = b.slots();
    GCO_Data& surface = slots[b.surface];
    for (int id = b.first; id <= solid + 1; ++id) {
        slots[id].he_id = surface.he_id;
        slots[id].tg_id = 0;
    }
    surface.header->usage = kUsageUsed;
    if (surface.attributes != nullptr)
        slots[solid].attributes = copy_attributes(&surface.attributes);
    if (surface.relations != nullptr) slots[solid].relations = copy_relations(&surface.relations);
    b.block->num_ents = b.old_num_ents > solid + 2 ? b.old_num_ents : solid + 2;
    *solid_id = solid;
    *next_free = solid + 2;
    return 0;
}

double degenerate_tolerance()
{
    return units_factor <= 1e-6 ? 0.001 : 0.001 / units_factor;
}

// Whether the side's end of the box collapses to a point, by the degenerate codes (1 the low
// end, 2 the high end, 3 both).
bool side_collapses(int side, int ucode, int vcode)
{
    auto low = [](int code) { return code == kDegenerateLow || code == kDegenerateBoth; };
    auto high = [](int code) { return code == kDegenerateHigh || code == kDegenerateBoth; };
    switch (side) {
    case SIDE_LOW_V: return low(vcode);
    case SIDE_HIGH_U: return high(ucode);
    case SIDE_HIGH_V: return high(vcode);
    default: return low(ucode);
    }
}

// Open surface: n kept sides give n curves, n edges in a ring, n vertices, the solid, the face.
int assemble_open(Build& b, Side* sides, int* solid_id, int* next_free)
{
    std::vector<int> kept;
    for (int s = 0; s < SURFACE_SIDES; ++s)
        if (sides[s].kept) kept.push_back(s);
    const int n = (int)kept.size();
    if (n == 0) return abandon(b);
    const int first_edge = b.first + n, first_vertex = first_edge + n, solid = first_vertex + n;
    int edges[SURFACE_SIDES] = {0, 0, 0, 0};
    const int senses[SURFACE_SIDES] = {kSenseForward, kSenseForward, kSenseForward, kSenseForward};
    for (int k = 0; k < n; ++k) {
        edges[kept[k]] = first_edge + k;
        int to = first_vertex + (k + 1) % n;
        if (!put_edge(b, first_edge + k, sides[kept[k]].curve, 1, solid + 1, first_vertex + k, to))
            return abandon(b);
    }
    for (int k = 0; k < n; ++k) {
        std::vector<int32_t> ring = {first_edge + k, first_edge + (k + n - 1) % n};
        if (!put_vertex(b, first_vertex + k, sides[kept[k]].start, solid, ring)) return abandon(b);
    }
    UvBox box;
    surface_uv_box(b.slots(), b.surface, &box);
    if (!put_solid_and_face(b, solid, 1, edges, senses, box)) return abandon(b);
    return finish(b, solid, solid_id, next_free);
}

} // namespace

int surface_to_open_solid(GCO_Block* block, int surface_id, int* solid_id, int* next_free)
{
    int uclosed = 0, vclosed = 0;
    UvBox box{};
    if (block != nullptr && block->gco_data != nullptr && surface_id >= 0 &&
        surface_id < block->num_ents &&
        check_surface_closed(block->gco_data, surface_id, &uclosed, &vclosed, &box) == 0 &&
        (uclosed || vclosed))
        return closed_surface_to_open_solid(block, surface_id, uclosed ? 1 : 0, vclosed ? 1 : 0,
                                            box, solid_id, next_free);
    Build b;
    if (!reserve(block, surface_id, *next_free, &b)) return -1;
    int ucode = 0, vcode = 0;
    UvBox unused;
    surface_degenerate_flags(b.slots(), surface_id, degenerate_tolerance(), &ucode, &vcode,
                             &unused);
    Side sides[SURFACE_SIDES];
    for (int s = 0; s < SURFACE_SIDES; ++s) {
        if (side_collapses(s, ucode, vcode)) continue;
        if (extract_side(b, s, false, &sides[s]) != 0) return abandon(b);
    }
    return assemble_open(b, sides, solid_id, next_free);
}

namespace {

// The seam first, then the other sides in order: the order in which vertices list edge ends.
std::vector<int> listing_order(int uclosed, int vclosed)
{
    if (uclosed && !vclosed) return {SIDE_HIGH_U, SIDE_LOW_V, SIDE_HIGH_V, SIDE_LOW_U};
    return {SIDE_LOW_V, SIDE_HIGH_U, SIDE_HIGH_V, SIDE_LOW_U};
}

struct Closed_Edge {
    int from, to, nfaces;
};

// Ends and face count of the edge of a side, with V and V2 the first and second vertex (the
// same slot when there is one vertex).
Closed_Edge closed_edge(int side, int uclosed, int vclosed, int V, int V2)
{
    switch (side) {
    case SIDE_LOW_V: return {V, uclosed ? V : V2, vclosed ? 2 : 1};
    case SIDE_HIGH_U: {
        int from = uclosed ? V : V2;
        return {from, vclosed ? from : V2, uclosed ? 2 : 1};
    }
    case SIDE_HIGH_V: return {V2, V2, 1};
    default: return {V, V, 1};
    }
}

int assemble_closed(Build& b, Side* sides, int uclosed, int vclosed, const UvBox& box,
                    int* solid_id, int* next_free)
{
    // Phase 1: slots. One edge per kept side, in side order.
    int nkept = 0;
    for (int s = 0; s < SURFACE_SIDES; ++s) nkept += sides[s].kept ? 1 : 0;
    const int seam = vclosed ? SIDE_LOW_V : SIDE_HIGH_U;
    const int nvertices = (uclosed && vclosed) || !sides[seam].kept ? 1 : 2;
    const int first_edge = b.first + nkept, V = first_edge + nkept, V2 = V + nvertices - 1;
    const int solid = V + nvertices, face = solid + 1;
    // Phase 2: edges, and the edge ends each vertex lists.
    std::vector<int32_t> ends[2];
    int next_edge = first_edge;
    for (int s = 0; s < SURFACE_SIDES; ++s)
        if (sides[s].kept) sides[s].edge = next_edge++;
    for (int s : listing_order(uclosed, vclosed)) {
        if (!sides[s].kept) continue;
        Closed_Edge e = closed_edge(s, uclosed, vclosed, V, V2);
        if (!put_edge(b, sides[s].edge, sides[s].curve, e.nfaces, face, e.from, e.to))
            return abandon(b);
        ends[e.from - V].push_back(sides[s].edge);
        ends[e.to - V].push_back(sides[s].edge);
    }
    // Phase 3: vertices at the first recorded start, and the second at the start of the side
    // after the seam (high u when closed in v, high v when closed in u).
    const Vec3 at[2] = {sides[SIDE_LOW_V].start,
                        vclosed ? sides[SIDE_HIGH_U].start : sides[SIDE_HIGH_V].start};
    for (int k = 0; k < nvertices; ++k)
        if (!put_vertex(b, V + k, at[k], solid, ends[k])) return abandon(b);
    // Phase 4: the face; a closed direction's second side runs its seam backwards.
    int edges[SURFACE_SIDES], senses[SURFACE_SIDES];
    for (int s = 0; s < SURFACE_SIDES; ++s) {
        edges[s] = sides[s].edge;
        senses[s] = kSenseForward;
    }
    if (vclosed) {
        edges[SIDE_HIGH_V] = sides[SIDE_LOW_V].edge;
        senses[SIDE_HIGH_V] = kSenseReversed;
    }
    if (uclosed) {
        edges[SIDE_LOW_U] = sides[SIDE_HIGH_U].edge;
        senses[SIDE_LOW_U] = kSenseReversed;
    }
    if (!put_solid_and_face(b, solid, uclosed && vclosed ? 0 : 1, edges, senses, box))
        return abandon(b);
    return finish(b, solid, solid_id, next_free);
}

} // namespace

int closed_surface_to_open_solid(GCO_Block* block, int surface_id, int uclosed, int vclosed,
                                 const UvBox& box, int* solid_id, int* next_free)
{
    bool flags_valid = (uclosed == 0 || uclosed == 1) && (vclosed == 0 || vclosed == 1);
    if (!flags_valid || (uclosed == 0 && vclosed == 0)) return -1;
    Build b;
    if (!reserve(block, surface_id, *next_free, &b)) return -1;
    Side sides[SURFACE_SIDES];
    for (int s = 0; s < SURFACE_SIDES; ++s) {
        if ((s == SIDE_HIGH_V && vclosed) || (s == SIDE_LOW_U && uclosed)) continue;
        if (extract_side(b, s, true, &sides[s]) != 0) return abandon(b);
    }
    return assemble_closed(b, sides, uclosed, vclosed, box, solid_id, next_free);
}

// ---- parallelepiped

namespace {

Vec3 along(const Vec3& from, const Vec3& d, double t)
{
    return Vec3{from.x + t * d.x, from.y + t * d.y, from.z + t * d.z};
}

struct Box_Face_Row {
    int corner;
    int first, second; // 0 X, 1 Y, 2 Z
    int edges[4];
};
// Plane in slot 2k + 1 and face in slot 2k + 2 for row k.
const Box_Face_Row kBoxFaces[BOX_FACES] = {
    {0, 1, 0, {13, 14, 15, 16}}, {0, 2, 1, {17, 18, 19, 13}}, {0, 0, 2, {16, 20, 21, 17}},
    {3, 0, 1, {21, 22, 23, 18}}, {1, 1, 2, {15, 24, 22, 20}}, {2, 2, 0, {19, 23, 24, 14}},
};

struct Box_Edge_Row {
    int faces[2];
    int vertices[2];
};
// Edge 13 + k.
const Box_Edge_Row kBoxEdges[BOX_EDGES] = {
    {{2, 4}, {37, 39}}, {{2, 12}, {39, 41}}, {{2, 10}, {38, 41}}, {{2, 6}, {37, 38}},
    {{4, 6}, {37, 40}}, {{4, 8}, {40, 42}},  {{4, 12}, {39, 42}}, {{6, 10}, {38, 43}},
    {{6, 8}, {40, 43}}, {{8, 10}, {43, 44}}, {{8, 12}, {42, 44}}, {{10, 12}, {41, 44}},
};

// Vertex 37 + k: corner pk and its three edges.
const int kBoxVertexEdges[BOX_VERTICES][3] = {{13, 16, 17}, {15, 16, 20}, {13, 14, 19},
                                              {17, 18, 21}, {14, 15, 24}, {18, 19, 23},
                                              {20, 21, 22}, {22, 23, 24}};

void place(GCO_Data* slots, int id, int type, void* record)
{
    slots[id].entity = record;
    slots[id].header->entity_type = static_cast<uint8_t>(type);
}

} // namespace

Box_Frame box_frame(const Vec3& O, const Vec3& X, const Vec3& Y, const Vec3& Z, const double* abc)
{
    Box_Frame f{X, Y, Z, abc[0], abc[1], abc[2], {}};
    f.p[0] = O;
    f.p[1] = along(O, X, f.a);
    f.p[2] = along(O, Y, f.b);
    f.p[3] = along(O, Z, f.c);
    f.p[4] = along(f.p[1], Y, f.b);
    f.p[5] = along(f.p[2], Z, f.c);
    f.p[6] = along(f.p[1], Z, f.c);
    f.p[7] = along(f.p[4], Z, f.c);
    return f;
}

int add_box_faces(GCO_Data* slots, const Box_Frame& box)
{
    Vec3 XY;
    vec_cross(box.X, box.Y, &XY);
    const int s = XY.x * box.Z.x + XY.y * box.Z.y + XY.z * box.Z.z >= 0.0 ? 1 : -1;
    const Vec3 axes[3] = {box.X, box.Y, box.Z};
    const double lengths[3] = {box.a, box.b, box.c};
    for (int k = 0; k < BOX_FACES; ++k) {
        const Box_Face_Row& row = kBoxFaces[k];
        const int plane_slot = 2 * k + 1, face_slot = 2 * k + 2;
        Parallelogram_Face in{box.p[row.corner],
                              axes[row.first],
                              axes[row.second],
                              lengths[row.first],
                              lengths[row.second],
                              BOX_SOLID_SLOT,
                              plane_slot,
                              {row.edges[0], row.edges[1], row.edges[2], row.edges[3]},
                              s};
        GCO_Plane* plane = nullptr;
        GCO_Face* face = nullptr;
        if (build_parallelogram_plane_face(in, &plane, &face) != 0) return -1;
        place(slots, plane_slot, GCO_PLANE, plane);
        place(slots, face_slot, GCO_FACE, face);
    }
    return 0;
}

int add_box_edges(GCO_Data* slots, const Box_Frame& box)
{
    for (int k = 0; k < BOX_EDGES; ++k) {
        const Box_Edge_Row& row = kBoxEdges[k];
        const int edge = BOX_FIRST_EDGE_SLOT + k, curve = edge + BOX_CURVE_OFFSET;
        const Vec3& p = box.p[row.vertices[0] - BOX_FIRST_VERTEX_SLOT];
        const Vec3& q = box.p[row.vertices[1] - BOX_FIRST_VERTEX_SLOT];
        GCO_String* line =
            create_string(GCO_STRING_SEGMENT, p.x, p.y, p.z, q.x, q.y, q.z, GCO_STRING_END);
        if (line == nullptr) return -1;
        place(slots, curve, GCO_STRING, line);
        GCO_Edge* e = create_edge(GCO_EDGE_FULL, curve, 2, row.faces, row.vertices);
        if (e == nullptr) return -1;
        place(slots, edge, GCO_EDGE, e);
    }
    return 0;
}

int add_box_vertices(GCO_Data* slots, const Box_Frame& box)
{
    for (int k = 0; k < BOX_VERTICES; ++k) {
        const double org[3] = {box.p[k].x, box.p[k].y, box.p[k].z};
        GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, org, BOX_SOLID_SLOT, 3, kBoxVertexEdges[k]);
        if (v == nullptr) return -1;
        place(slots, BOX_FIRST_VERTEX_SLOT + k, GCO_VERTEX, v);
    }
    return 0;
}

namespace {

// The block's 45 slots, each with a header like the primitive's (usage 'g'), he_id and tg_id 0;
// the parallelepiped's block keeps the primitive's realm_id as well.
bool box_slots(const GCO_Header* like, GCO_Block* out)
{
    *out = GCO_Block{nullptr, 0, 0, -1};
    GCO_Data* slots = nullptr;
    int count = 0;
    if (grow_conversion_block(&slots, &count, BOX_BLOCK_SLOTS, like) != 0) return false;
    *out = GCO_Block{slots, count, count, -1};
    for (int i = 0; i < BOX_BLOCK_SLOTS; ++i) slots[i].header->realm_id = like->realm_id;
    return true;
}

} // namespace

int ppipd_to_brep_block(const GCO_Data* primitive_slot, GCO_Block* out, int* count)
{
    *count = 0;
    *out = GCO_Block{nullptr, 0, 0, -1};
    const bool is_psol = primitive_slot != nullptr && primitive_slot->header != nullptr &&
                         primitive_slot->header->entity_type == GCO_PSOL &&
                         primitive_slot->entity != nullptr;
    const GCO_Psol* psol = is_psol ? static_cast<const GCO_Psol*>(primitive_slot->entity) : nullptr;
    if (psol == nullptr || psol->prim_type != PSOL_BOX || psol->prim.ppipd == nullptr) return -1;
    const GCO_Ppipd* p = psol->prim.ppipd;
    // Phase 1: the slots and the solid of one shell of six faces.
    if (!box_slots(primitive_slot->header, out)) {
        free_gco_block(out);
        return -1;
    }
    if (place_conversion_brep(out->gco_data, BOX_SOLID_SLOT, BOX_FACES, 0) != 0) {
        free_gco_block(out);
        return -1;
    }
    // Phase 2: faces, edges with their lines, vertices.
    const Box_Frame box = box_frame(p->origin, p->x_dir, p->y_dir, p->z_dir, p->lengths);
    if (add_box_faces(out->gco_data, box) != 0 || add_box_edges(out->gco_data, box) != 0 ||
        add_box_vertices(out->gco_data, box) != 0) {
        free_gco_block(out);
        *out = GCO_Block{nullptr, 0, 0, -1};
        return -1;
    }
    *count = BOX_BLOCK_SLOTS;
    return 0;
}
