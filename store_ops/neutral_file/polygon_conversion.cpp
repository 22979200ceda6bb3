#include "store_ops/neutral_file/polygon_conversion.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/attributes/named_attributes.h"
#include "store_ops/neutral_file/reader_settings.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/attributes/transform_attributes.h"
#include "geometry/facets/triangulation/polygon_triangulation.h"
#include "runtime/messages.h"

namespace {

// Run-wide notes: the first conversion says that polygons were found; only the first plain
// fsol is scanned for polygons (each one with debug messages on).
bool polygons_reported = false;
bool plain_fsol_scanned = false;

// Below this, a corner turns the wrong way (relative to the loop's size): the loop is concave.
constexpr double kConvexTolerance = 1e-12;
// Tolerance of the ear cutting in the facet's own plane, where the first edge is of length 1.
constexpr double kCutTolerance = 1e-9;

bool debug_messages_on()
{
    return progress_log.debug_on != 0;
}

int first_loop_size(const Fsol_Facet& f)
{
    return f.nloops >= 1 && f.loops != nullptr ? f.loops[0] : 0;
}

bool holds_polygon(const GCO_Fsol* s)
{
    for (int i = 0; i < s->nfac; ++i)
        if (first_loop_size(s->facets[i]) > 3) return true;
    return false;
}

// ---- one facet

Vec3 point_of(const GCO_Fsol* s, int index)
{
    const double* p = s->points + 3 * (long)index;
    return Vec3{p[0], p[1], p[2]};
}

Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The loop's area normal (Newell): its direction is the loop's orientation.
Vec3 loop_normal(const GCO_Fsol* s, const int32_t* ids, int k)
{
    Vec3 n{0, 0, 0};
    for (int i = 0; i < k; ++i) {
        Vec3 a = point_of(s, ids[i]), b = point_of(s, ids[(i + 1) % k]);
        n.x += (a.y - b.y) * (a.z + b.z);
        n.y += (a.z - b.z) * (a.x + b.x);
        n.z += (a.x - b.x) * (a.y + b.y);
    }
    return n;
}

// No corner of the loop turns against its orientation (a loop without area counts as convex:
// its fan is as good as any cut).
bool is_convex(const GCO_Fsol* s, const int32_t* ids, int k)
{
    Vec3 n = loop_normal(s, ids, k);
    double size = std::sqrt(dot(n, n));
    if (size == 0.0) return true;
    for (int i = 0; i < k; ++i) {
        Vec3 a = point_of(s, ids[(i + k - 1) % k]), b = point_of(s, ids[i]),
             c = point_of(s, ids[(i + 1) % k]);
        if (dot(cross(sub(b, a), sub(c, b)), n) < -kConvexTolerance * size * size) return false;
    }
    return true;
}

void add_triangle(std::vector<Polygon_Facet>& out, int a, int b, int c)
{
    out.push_back(Polygon_Facet{3, {a, b, c}});
}

// The fan about the loop's first vertex: (P1, P2, P3), (P1, P3, P4) ... (P1, Pk-1, Pk).
void fan(const int32_t* ids, int k, std::vector<Polygon_Facet>& out)
{
    for (int j = 1; j + 1 < k; ++j) add_triangle(out, ids[0], ids[j], ids[j + 1]);
}

// Twice the signed area of the first k points of xy, taken as a loop.
double outer_area_2d(const double* xy, int k)
{
    double a = 0.0;
    for (int i = 0; i < k; ++i) {
        int j = (i + 1) % k;
        a += xy[2 * i] * xy[2 * j + 1] - xy[2 * j] * xy[2 * i + 1];
    }
    return a;
}

// The facet cut into triangles within its own plane (its holes joined to its outer loop by
// bridges), each turned as the outer loop turns. False when no cut could be found.
bool cut_facet(GCO_Fsol* s, int facet, std::vector<Polygon_Facet>& out)
{
    const Fsol_Facet& f = s->facets[facet];
    int vertices = 0;
    for (int l = 0, pos = 0; l < f.nloops; ++l) {
        vertices += f.loops[pos];
        pos += f.loops[pos] + 1;
    }
    std::vector<double> xy(2 * (size_t)(vertices + 2 * f.nloops + 2));
    std::vector<int> ids((size_t)(vertices + 2 * f.nloops + 2));
    int n = 0;
    if (project_fsol_facet_2d(s, facet, xy.data(), &n) != 0) return false;
    // The ears are cut from a loop that turns counterclockwise: one turning the other way in
    // its plane is mirrored first (its holes with it).
    if (outer_area_2d(xy.data(), f.loops[0]) < 0.0)
        for (int i = 0; i < n; ++i) xy[2 * (size_t)i + 1] = -xy[2 * (size_t)i + 1];
    bridge_fsol_facet_holes(s, facet, xy.data(), ids.data(), &n);
    int room = facet_triangle_count(f.nloops, f.loops);
    std::vector<Polygon_Facet> tris((size_t)(room > 0 ? room : 1));
    int count = 0;
    const Triangle_Sink sink{tris.data(), &count, room};
    if (triangulate_polygon(sink, n, xy.data(), ids.data(), kCutTolerance) != 0) return false;
    Vec3 outer = loop_normal(s, f.loops + 1, f.loops[0]);
    for (int t = 0; t < count; ++t) {
        const int32_t* v = tris[t].ids;
        Vec3 tn = cross(sub(point_of(s, v[1]), point_of(s, v[0])),
                        sub(point_of(s, v[2]), point_of(s, v[0])));
        if (dot(tn, outer) < 0.0)
            add_triangle(out, v[0], v[2], v[1]);
        else
            add_triangle(out, v[0], v[1], v[2]);
    }
    return true;
}

// The triangles of one facet: none for a first loop of fewer than 3 vertices, the fan for a
// convex loop without holes, else a cut that keeps the facet's area (the fan when none is found).
void facet_triangles(GCO_Fsol* s, int facet, std::vector<Polygon_Facet>& out)
{
    const Fsol_Facet& f = s->facets[facet];
    int k = first_loop_size(f);
    if (k < 3) return;
    const int32_t* ids = f.loops + 1;
    if (f.nloops == 1 && is_convex(s, ids, k)) {
        fan(ids, k, out);
        return;
    }
    size_t before = out.size();
    if (!cut_facet(s, facet, out)) {
        out.resize(before);
        fan(ids, k, out);
    }
}

// ---- the record

void free_facets(Fsol_Facet* facets, int n)
{
    for (int i = 0; i < n; ++i) std::free(facets[i].loops);
    std::free(facets);
}

// The new facets: one loop of 3 each, with the normal and closing value of its facet.
bool rebuild_facets(GCO_Fsol* s, const std::vector<Polygon_Facet>& tris,
                    const std::vector<int>& owner)
{
    size_t n = tris.size();
    Fsol_Facet* facets = static_cast<Fsol_Facet*>(gco_calloc(n > 0 ? n : 1, sizeof(Fsol_Facet)));
    if (facets == nullptr) return false;
    for (size_t t = 0; t < n; ++t) {
        int32_t* loop = static_cast<int32_t*>(gco_malloc(4 * sizeof(int32_t)));
        if (loop == nullptr) {
            free_facets(facets, (int)t);
            return false;
        }
        loop[0] = 3;
        for (int i = 0; i < 3; ++i) loop[1 + i] = tris[t].ids[i];
        const Fsol_Facet& from = s->facets[owner[t]];
        facets[t] = Fsol_Facet{from.normal, 1, loop, from.colour};
    }
    free_facets(s->facets, s->nfac);
    s->facets = facets;
    s->nfac = (int)n;
    return true;
}

void report_conversion(int id)
{
    const char* found = "Polygons found during read. Converting to tris\n";
    if (!polygons_reported) {
        polygons_reported = true;
        if (debug_messages_on())
            print_info_message("%s", found);
        else
            print_warn_message("%s", found);
        print_screen_message("%s", found);
    }
    if (debug_messages_on()) print_debug_message("Converting gco_id %d from polygon to tris\n", id);
}

void report_plain_polygons(int id)
{
    if (debug_messages_on())
        print_warn_message("Warning: Fsol gco_id %d is type 0 and contained polygons. Did not "
                           "attempt to tesselate\n",
                           id);
    else
        print_info_message("Info: Fsol gco_id %d is type 0 and contained polygons. Did not "
                           "attempt to tesselate\n",
                           id);
}

} // namespace

bool fsol_polygon_check(GCO_Data* slots, int id)
{
    GCO_Data& slot = slots[id];
    int kind = get_cgr_texture_flag(&slot);
    if (kind == FSOL_CGR || kind == FSOL_TEXTURE) {
        int row = -1;
        if (find_attribute(slots, id, GCO_ATTR_POLYS_TO_TRIS, &row) != 0) return false;
        delete_attribute(slots, id, row);
        return true;
    }
    if (plain_fsol_scanned && !debug_messages_on()) return false;
    plain_fsol_scanned = true;
    const GCO_Fsol* s = static_cast<const GCO_Fsol*>(slot.entity);
    if (s != nullptr && holds_polygon(s)) report_plain_polygons(id);
    return false;
}

void convert_fsol_polygons(GCO_Data* slots, int id)
{
    GCO_Fsol* s = static_cast<GCO_Fsol*>(slots[id].entity);
    if (s == nullptr || !fsol_polygon_check(slots, id)) return;
    report_conversion(id);
    std::vector<Polygon_Facet> tris;
    std::vector<int> owner;
    tris.reserve(2 * (size_t)s->nfac);
    owner.reserve(2 * (size_t)s->nfac);
    for (int i = 0; i < s->nfac; ++i) {
        facet_triangles(s, i, tris);
        owner.resize(tris.size(), i);
    }
    // Without memory for the new facets the fsol keeps its polygons.
    rebuild_facets(s, tris, owner);
}

void convert_polygons_to_tris(GCO_Data* slots, int count)
{
    if (polys_to_tris_off || slots == nullptr) return;
    int code = -1;
    if (find_read_leg_code(slots, count, &code) == 0 && is_catia_v4_read_leg(code)) {
        const char* text = "Read leg code: CatiaV4. Will not convert polygons to tris";
        if (debug_messages_on())
            print_warn_message("Warning: %s", text);
        else
            print_info_message("Info: %s", text);
        return;
    }
    print_debug_message("Converting polygons to tris. Starting search for polygons\n");
    for (int id = 0; id < count; ++id) {
        const GCO_Data& s = slots[id];
        if (s.header != nullptr && s.he_id >= 0 && s.header->entity_type == GCO_FSOL)
            convert_fsol_polygons(slots, id);
    }
    print_debug_message("Converting polygons to tris. Completed search for polygons\n");
}

int find_read_leg_code(const GCO_Data* slots, int count, int* code)
{
    if (slots == nullptr) return -1;
    for (int id = 0; id < count; ++id) {
        const GCO_Data& s = slots[id];
        if (s.header == nullptr || s.header->entity_type != GCO_DESIGN) continue;
        // Only the first design is looked at.
        const GCO_Attributes* list = s.attributes;
        if (list == nullptr || list->rows == nullptr) return -1;
        int found = -1;
        for (int r = 0; r < list->count; ++r) {
            const GCO_Attribute& row = list->rows[r];
            if (row.code == GCO_ATTR_READ_LEG_CODE && row.value_type == 'i' && row.nvalues >= 1 &&
                row.values != nullptr) {
                *code = row.values[0].i;
                found = 0;
            }
        }
        return found;
    }
    return -1;
}

int get_read_leg_code(const GCO_Block* block, int* code)
{
    if (block == nullptr) return -1;
    return find_read_leg_code(block->gco_data, block->num_ents, code);
}

bool is_catia_v4_read_leg(int code)
{
    return code == KVN_READ_LEG_CATIA_V4;
}

void reset_polygon_conversion_notes()
{
    polygons_reported = false;
    plain_fsol_scanned = false;
}
