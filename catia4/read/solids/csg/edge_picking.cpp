// Parent edges of fillets and chamfers. Each picked curve is read into the
// block with two vertices and an edge of its own unless a parent edge already
// runs along it; automatic picks that touch no other parent edge are dropped,
// and the rest are chained into tangent paths.
#include "catia4/read/solids/csg/edge_picking.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4/read/elements/bspline_curves.h"
#include "catia4/read/elements/composite_curves.h"
#include "catia4/read/elements/wireframe.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_state.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "catia4/read/solids/csg/pick_geometry.h"
#include "catia4/read/solids/csg/pick_resolution.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Control enters at read_feature_edges_gco, which resolves each pick to curves, passes them to
// add_parent_edge_gco and keeps a vector of pick kinds that runs parallel to the feature's edge
// list. Automatic picks that found nothing get a second pass; then lone edges are marked, the list
// is compacted and chain_parent_edges_gco takes over. The shared state is the entity block, whose
// num_ents is the next free slot, and the feature info with its edge ids. Either can grow while
// curves are added, so the feature info is looked up again after such steps. Chaining comes last
// because it reorders the edge ids, after which the kinds no longer match their indexes.
constexpr int EDGE_ROOM_LOW = 100, EDGE_ROOM_GROWTH = 500;
constexpr int IDENT_SIZE = 80;
constexpr int SINGLE_VALUE_CODE = 8;
constexpr int NO_EDGES = -10;
// Must not be positive: compact_edges keeps an edge only while its kind is greater than zero.
constexpr int REMOVED_PICK = -3;
constexpr int BSPLINE_FREE_STYPE = 1; // a curve read without its B-spline block

// Element types of picked curves.
enum Curve_Type : int {
    CURVE_LINE = 2,
    CURVE_CURVE = 3,
    CURVE_ARC = 20,
    CURVE_ELLIPSE = 21,
    CURVE_PARABOLA = 22,
    CURVE_HYPERBOLA = 23,
    CURVE_COMPOSITE = 24,
    CURVE_CONIC = 103,
};

bool trace()
{
    // An equality test, not a threshold: at another debug level, higher or lower, the <FEAT> lines
    // of this code stay silent.
    return debug_level == CSG_DEBUG_FEATURES;
}

// The curve's description block; false after the failing step's message.
bool curve_values(int model, int curve, int* ptype, int* stype, std::vector<unsigned char>* v,
                  int* status)
{
    int reserved = 0, length = 0;
    cirtps(&model, &curve, ptype, stype, &reserved, status);
    if (*status != 0) {
        print_error_message("ERROR  : %d getting type for curve %d\n", *status, curve);
        return false;
    }
    char ident[IDENT_SIZE];
    get_ident_raw_v4(&model, &curve, &length, ident, IDENT_SIZE, status);
    if (*status != 0) {
        print_error_message("ERROR  : %d getting ident for curve %d\n ", *status, curve);
        return false;
    }
    int lmat = 0;
    cirsiz(&model, &curve, &lmat, status);
    // The size is the file's: it cannot exceed the Data block.
    if (*status == 0 && (lmat < 0 || lmat > get_block_size_v4(DATA_BLOCK_V4) / 8)) *status = -1;
    if (*status != 0) {
        print_error_message("ERROR  : %d getting description block size for curve %d\n", *status,
                            curve);
        return false;
    }
    // The size is in 8-byte values, and one zeroed value is added so that the buffer exists even
    // for an empty description. A size of 6 gives 6 * 8 + 8 = 56 bytes.
    v->assign(static_cast<size_t>(lmat) * 8 + 8, 0);
    read_element_values_v4(&model, &curve, &lmat, v->data(), status);
    if (*status != 0) {
        print_error_message("ERROR  : %d getting description block for curve %d\n", *status, curve);
        return false;
    }
    return true;
}

// Converts the values into slot F (a composite curve: one slot per member);
// the header type, or 0 after the failing reader's message.
int convert_curve(int model, int curve, int ptype, int stype, const std::vector<unsigned char>& v,
                  GCO_Block* block)
{
    // Slot F is written below without a room check; add_parent_edge_gco makes the room before it
    // calls.
    const int F = block->num_ents, count = static_cast<int>(v.size() / 8);
    void* record = nullptr;
    int type = GCO_CONIC, r = -1;
    const char* what = nullptr;
    switch (ptype) {
    case CURVE_LINE:
        type = GCO_STRING;
        what = "line";
        r = dr_cat_line(v.data(), count, reinterpret_cast<GCO_String**>(&record));
        break;
    case CURVE_CURVE:
        type = GCO_PCURVE;
        what = "curve";
        r = read_curve_cat(stype == BSPLINE_FREE_STYPE ? 0 : model, curve, v.data(), count,
                           reinterpret_cast<GCO_Pcurve**>(&record));
        break;
    case CURVE_ARC:
        what = "circle";
        r = dr_cat_arc(v.data(), count, reinterpret_cast<GCO_Conic**>(&record));
        break;
    case CURVE_ELLIPSE:
        what = "ellipse";
        r = dr_cat_ellipse(v.data(), count, reinterpret_cast<GCO_Conic**>(&record));
        break;
    case CURVE_PARABOLA:
        what = "parabola";
        r = dr_cat_parabola(v.data(), count, reinterpret_cast<GCO_Conic**>(&record));
        break;
    case CURVE_HYPERBOLA:
        what = "hyperbola";
        r = dr_cat_hyperbola(v.data(), count, reinterpret_cast<GCO_Conic**>(&record));
        break;
    case CURVE_CONIC:
        what = "conic";
        r = dr_cat_conic(v.data(), count, reinterpret_cast<GCO_Conic**>(&record));
        break;
    case CURVE_COMPOSITE: {
        // The composite reader advances next past each slot it fills, so a next still equal to F
        // means that it stored nothing and counts as a failure. num_ents moves only on success,
        // which leaves the block's count as it was when the read fails. The reader is given
        // max_ents as its limit and the array as it stands, so growth has to happen beforehand.
        int next = F;
        if (read_ccv_gco(model, curve, 1, 0, 'g', &next, block->gco_data, block->max_ents) != 0 ||
            next <= F) {
            print_error_message("ERROR  : in reading composite curve data\n");
            return 0;
        }
        block->num_ents = next;
        return GCO_COMP_CRV;
    }
    // An element type outside Curve_Type is passed over without a message; the 0 makes
    // add_parent_edge_gco return before it stores an edge.
    default: return 0;
    }
    // Shared exit of the single-curve cases. Both tests matter: r starts at -1 and record at null,
    // so a slot is filled only when a reader reported success and also delivered a record.
    if (r != 0 || !record) {
        print_error_message("ERROR  : in reading %s data\n", what);
        return 0;
    }
    GCO_Data& s = block->gco_data[F];
    s.entity = record;
    s.header = brep_header(type, 1, 'g');
    s.he_id = curve;
    s.tg_id = -1;
    block->num_ents = F + 1;
    if (trace()) print_debug_message("<FEAT> : Read CATIA curve %d gco id %d\n", curve, F);
    return type;
}

// True when an existing parent edge runs along the points (start, middle, end).
bool already_stored(GCO_Block* block, const GCO_Feature_Info* fi, const double* p, int curve)
{
    // The curves are compared at parameters 0, 0.5 and 1 only, so p and q each hold three points
    // of three coordinates: start at 0, middle at 3, end at 6.
    const double params[3] = {0, 0.5, 1}, tol = pick_tolerance();
    for (int i = 0; i < fi->num_edges; ++i) {
        const GCO_Edge* e = brep_edge(block, fi->edge_ids[i]);
        double q[9];
        if (!e || eval_curve_pts(block->gco_data, e->curvid, 3, params, 1, q) != 0) continue;
        if (trace())
            for (int k = 0; k < 3; ++k)
                print_debug_message("<FEAT> : reference curve %d point %d %g %g %g\n", e->curvid, k,
                                    q[3 * k], q[3 * k + 1], q[3 * k + 2]);
        // Each end of the new curve may lie on either end of the stored one, so a curve running
        // the opposite way still counts as the same. The ends alone do not decide: two half
        // circles of radius 5 over one diameter share both ends, but their middles lie 10 apart,
        // and the middle test below tells them apart.
        const bool ends = (distance3(p, q) <= tol || distance3(p, q + 6) <= tol) &&
                          (distance3(p + 6, q) <= tol || distance3(p + 6, q + 6) <= tol);
        if (!ends) continue;
        if (distance3(p + 3, q + 3) > tol) return false; // same ends, another way round
        if (trace())
            print_debug_message("<FEAT> : CATIA Curve %d already stored as ZID edge %d curve %d\n",
                                curve, fi->edge_ids[i], e->curvid);
        return true;
    }
    return false;
}

// Appends a record at the next free slot and returns that slot's id. It does not check for room,
// so the caller must have reserved it, as store_edge does for its three slots. The curve's element
// number goes into he_id, which ties the vertices and the edge back to the picked curve.
int new_slot(GCO_Block* block, void* record, int type, int he_id)
{
    const int id = block->num_ents;
    GCO_Data& s = block->gco_data[id];
    s.entity = record;
    s.header = brep_header(type, 1, 'g');
    s.he_id = he_id;
    s.tg_id = -1;
    block->num_ents = id + 1;
    return id;
}

// A vertex at each end and the edge between them for the curve in slot c.
bool store_edge(GCO_Block* block, int c, int curve, GCO_Feature_Info* fi, int* status)
{
    double ends[6];
    if (curve_end_points(block->gco_data, c, ends) != 0) {
        *status = -1;
        print_error_message("ERROR  : %d getting ends of curve %d\n", *status, curve);
        return false;
    }
    if (!brep_room(block, block->num_ents, 3)) return false;
    // The vertices name their edge before it exists, so its id is worked out in advance. With
    // num_ents at 40 the vertices take slots 40 and 41 and the edge takes 42. The three new_slot
    // calls must therefore stay in this order, with no other slot taken in between.
    const int edge_id = block->num_ents + 2;
    const int32_t edgelist[1] = {edge_id};
    const int v0 =
        new_slot(block, create_vertex(GCO_VERTEX_FULL, ends, -1, 1, edgelist), GCO_VERTEX, curve);
    const int v1 = new_slot(block, create_vertex(GCO_VERTEX_FULL, ends + 3, -1, 1, edgelist),
                            GCO_VERTEX, curve);
    // The edge is stored with no adjacent faces, hence -1 on both sides; only its curve and its
    // two vertices are known here.
    const int32_t faces[2] = {-1, -1}, verts[2] = {v0, v1};
    new_slot(block, create_edge(GCO_EDGE_FULL, c, 0, faces, verts), GCO_EDGE, curve);
    // The result goes into a separate pointer because realloc leaves the old array valid when it
    // fails, and fi must keep it. For the first edge edge_ids may be null, in which case realloc
    // acts as malloc. The array has to stay on the malloc heap for this to work.
    int32_t* grown = static_cast<int32_t*>(
        std::realloc(fi->edge_ids, sizeof(int32_t) * (static_cast<size_t>(fi->num_edges) + 1)));
    if (!grown) return false;
    fi->edge_ids = grown;
    fi->edge_ids[fi->num_edges++] = edge_id;
    return true;
}

} // namespace

void add_parent_edge_gco(int model, int curve, GCO_Block* block, int feature, int* status)
{
    *status = 0;
    int ptype = 0, stype = 0;
    std::vector<unsigned char> values;
    if (!curve_values(model, curve, &ptype, &stype, &values, status))
        return trace_cat_error(status);
    // convert_curve fills slots without growing the block, and a composite curve takes one per
    // member, so at least 100 free slots are ensured first. With max_ents 1000 and num_ents 950
    // only 50 are left, and room for 500 is requested.
    if (block->max_ents - block->num_ents < EDGE_ROOM_LOW &&
        !brep_room(block, block->num_ents, EDGE_ROOM_GROWTH)) {
        print_error_message("ERROR  : unable to extend storage - no memory\n");
        return;
    }
    const int F = block->num_ents;
    if (convert_curve(model, curve, ptype, stype, values, block) == 0) return;
    // Marks the end of the curve slots. store_edge appends vertices and edges behind them, so the
    // loop below must stop at this saved value and not at the moving num_ents.
    const int made = block->num_ents;
    const double params[3] = {0, 0.5, 1};
    double p[9];
    if (eval_curve_pts(block->gco_data, F, 3, params, 1, p) != 0) {
        print_error_message("ERROR  : evaluating CATIA curve %d points\n", curve);
        return;
    }
    if (trace())
        for (int k = 0; k < 3; ++k)
            print_debug_message("<FEAT> : checking curve %d point %d %g %g %g\n", curve, k,
                                p[3 * k], p[3 * k + 1], p[3 * k + 2]);
    GCO_Feature_Info* fi = slot_feature_info(block, feature);
    if (!fi) return;
    if (already_stored(block, fi, p, curve)) {
        // Undoes the conversion: the new curve slots are emptied while num_ents still covers them,
        // and only then is the count set back to F so that the next curve reuses them.
        for (int id = F; id < block->num_ents; ++id) empty_brep_slot(block->gco_data, id);
        block->num_ents = F;
        return;
    }
    if (trace()) print_debug_message("<FEAT> : CATIA Curve %d to be stored as ZID edge \n", curve);
    // Makes one edge per curve slot. A composite of three members read at F = 50 has made = 53;
    // its edges then fill slots 53 to 61, three for each member.
    for (int c = F; c < made; ++c) {
        // Fetched again for each member because store_edge can grow the block.
        fi = slot_feature_info(block, feature);
        if (!store_edge(block, c, curve, fi, status)) break;
    }
    if (*status != 0) trace_cat_error(status);
}

namespace {

// Stands in as the distance for a pair of ends that share a vertex or have no readable vertex. It
// is far above the pick tolerance, so such a pair cannot lead to a join.
constexpr double SHARED_VERTEX = 1e20;
constexpr double TANGENT_LOW = 0.999, TANGENT_HIGH = 1.001;

bool vertex_at(const GCO_Block* block, int v, double* p)
{
    if (brep_slot_type(block, v) != GCO_VERTEX) return false;
    const GCO_Vertex* x = brep_record<GCO_Vertex>(block, v, GCO_VERTEX);
    if (!x) return false;
    p[0] = x->org.x;
    p[1] = x->org.y;
    p[2] = x->org.z;
    return true;
}

// The nearest pair of ends of edges i and j (0 start, 1 end of each) and
// their distance; ends already sharing a vertex do not count.
double nearest_ends(const GCO_Block* block, const GCO_Edge* a, const GCO_Edge* b, int* ea, int* eb)
{
    // Starts above SHARED_VERTEX so that the first pair is accepted even when it does not count;
    // ea and eb are therefore set on return in every case. On equal distances the earlier pair
    // stays, as the comparison is strict.
    double best = SHARED_VERTEX * 10;
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            double p[3], q[3];
            double d = SHARED_VERTEX;
            if (a->vertid[i] != b->vertid[j] && vertex_at(block, a->vertid[i], p) &&
                vertex_at(block, b->vertid[j], q))
                d = distance3(p, q);
            if (d < best) {
                best = d;
                *ea = i;
                *eb = j;
            }
        }
    return best;
}

void trace_edge(const char* which, int index, const double* d)
{
    print_debug_message("<FEAT> : %s %d : Start Position : %f %f %f\n", which, index, d[0], d[1],
                        d[2]);
    print_debug_message("<FEAT> : %s %d : Start Slope    : %f %f %f\n", which, index, d[3], d[4],
                        d[5]);
    print_debug_message("<FEAT> : %s %d : End   Position : %f %f %f\n", which, index, d[6], d[7],
                        d[8]);
    print_debug_message("<FEAT> : %s %d : End   Slope    : %f %f %f\n", which, index, d[9], d[10],
                        d[11]);
}

// Tangent edges meeting at ends ea, eb; *status the last evaluation's.
bool tangent_pair(GCO_Block* block, const GCO_Edge* a, const GCO_Edge* b, int i, int j, int ea,
                  int eb, double dist, int* status)
{
    // Parameters 0 and 1 are the two ends of each curve. The result holds six values per end,
    // position and then slope, so the slope at end ea starts at 6 * ea + 3: index 3 for the start
    // and 9 for the end.
    const double params[2] = {0, 1};
    double da[12], db[12];
    *status = eval_curve_pts_derivs(block->gco_data, a->curvid, 2, params, 1, da);
    if (*status == 0) *status = eval_curve_pts_derivs(block->gco_data, b->curvid, 2, params, 1, db);
    if (*status != 0) return false;
    if (trace()) {
        trace_edge("Edge(i)", i, da);
        trace_edge("Edge(j)", j, db);
    }
    Vec3 ta{da[6 * ea + 3], da[6 * ea + 4], da[6 * ea + 5]};
    Vec3 tb{db[6 * eb + 3], db[6 * eb + 4], db[6 * eb + 5]};
    vec_normalise(&ta);
    vec_normalise(&tb);
    double dot = 0;
    vec_dot(ta, tb, &dot);
    if (trace())
        print_debug_message("<FEAT> : Vertex(i) %d : Vertex(j) %d : distance %f : dot %f\n",
                            a->vertid[ea], b->vertid[eb], dist, dot);
    // Both signs count because edges may run in either direction. An end meeting a start along one
    // line gives a dot product near 1, while two starts meeting there point away from each other
    // and give about -1.
    return (dot > TANGENT_LOW && dot < TANGENT_HIGH) || (dot > -TANGENT_HIGH && dot < -TANGENT_LOW);
}

// Puts edges i and j on one path and keeps the path numbers gapless from 1 to P, with 0 meaning
// not yet on a path. When just one of them is numbered, the sum is that number. When two paths
// meet, the higher is folded into the lower and those above it move down: joining paths 1 and 3 of
// 4 turns 3 into 1, 4 into 3, and P into 3.
void join_paths(std::vector<int>& path, int i, int j, int* P)
{
    if (path[i] == 0 && path[j] == 0) {
        path[i] = path[j] = ++*P;
    } else if (path[i] == 0 || path[j] == 0) {
        path[i] = path[j] = path[i] + path[j];
    } else if (path[i] != path[j]) {
        const int low = std::min(path[i], path[j]), high = std::max(path[i], path[j]);
        for (int& p : path) {
            if (p == high)
                p = low;
            else if (p > high)
                --p;
        }
        --*P;
    }
}

// Brings one edge of each path to the front, so that entry k - 1 belongs to path k for the first P
// entries; the remaining edges follow in no particular path order. With paths 1, 1, 2 the second
// and third edges are swapped, giving 1, 2, 1. The search starts at index k because the entries
// before k - 1 are already settled. Ids and path numbers have to be swapped together.
void reorder_paths(GCO_Feature_Info* fi, std::vector<int>& path, int P)
{
    for (int k = 1; k <= P; ++k) {
        if (k - 1 >= fi->num_edges || path[k - 1] == k) continue;
        for (int m = k; m < fi->num_edges; ++m) {
            if (path[m] != k) continue;
            if (trace()) print_debug_message("<FEAT> : Swapping edges %d %d\n", k - 1, m);
            std::swap(fi->edge_ids[k - 1], fi->edge_ids[m]);
            std::swap(path[k - 1], path[m]);
            break;
        }
    }
    if (!trace()) return;
    for (int k = 1; k <= P; ++k) {
        print_debug_message("<FEAT> : Path %d : ", k);
        for (int m = 0; m < fi->num_edges; ++m)
            if (path[m] == k) print_message_continuation("%d ", m);
        print_message_continuation("\n");
    }
}

} // namespace

void chain_parent_edges_gco(GCO_Block* block, int feature, int* status)
{
    *status = 0;
    GCO_Feature_Info* fi = slot_feature_info(block, feature);
    if (!fi || fi->num_edges < 1) return;
    const int n = fi->num_edges;
    if (trace())
        print_debug_message("<FEAT> : Feature %d : No. of parent edges = %d\n", feature, n);
    std::vector<int> path(static_cast<size_t>(n), 0);
    // The first edge opens path 1 at once, so edges that join it take that number, and P counts
    // the paths in use.
    path[0] = 1;
    int P = 1;
    const double tol = pick_tolerance();
    // Visits each pair of edges once, with i below j. Ends must be closer than the pick tolerance
    // and also tangent; edges that meet at a corner stay on separate paths unless others link
    // them, and they keep separate vertices.
    for (int i = 0; i < n - 1; ++i) {
        for (int j = i + 1; j < n; ++j) {
            GCO_Edge* a = brep_edge(block, fi->edge_ids[i]);
            GCO_Edge* b = brep_edge(block, fi->edge_ids[j]);
            int ea = 0, eb = 0;
            if (!a || !b) continue;
            const double d = nearest_ends(block, a, b, &ea, &eb);
            if (!(d < tol) || !tangent_pair(block, a, b, i, j, ea, eb, d, status)) continue;
            join_paths(path, i, j, &P);
            // j's meeting vertex is merged into i's.
            if (b->vertid[eb] > 0 && b->vertid[eb] < block->max_ents)
                block->gco_data[b->vertid[eb]].he_id = -1;
            if (trace())
                print_debug_message("<FEAT> : Vertex(i) %d saved : Vertex(j) %d : deleted\n",
                                    a->vertid[ea], b->vertid[eb]);
            // From here on both edges name the same vertex, so nearest_ends no longer counts this
            // pair of ends.
            b->vertid[eb] = a->vertid[ea];
        }
    }
    // Edges that joined nothing each become a path of their own, so reorder_paths finds no zero
    // and P never exceeds the number of edges.
    for (int& p : path)
        if (p == 0) p = ++P;
    reorder_paths(fi, path, P);
}

namespace {

void print_found(const std::vector<int>& found)
{
    if (!trace()) return;
    print_debug_message("<FEAT> : Found %d edges ", static_cast<int>(found.size()));
    for (int edge : found) print_message_continuation("%d ", edge);
    print_message_continuation("\n");
}

// Adds the curves as parent edges; the kind of every edge added goes to kinds.
void add_curves(int model, const std::vector<int>& curves, GCO_Block* block, int feature, int kind,
                std::vector<int>* kinds, int* status)
{
    // One curve can add several edges, when it is a composite, or none, when it is already stored.
    // The kinds are therefore extended to the edge count and not by the number of curves. Entries
    // already present keep their kind: with 2 kinds and 5 edges, only entries 2 to 4 receive this
    // one.
    for (int c : curves) add_parent_edge_gco(model, c, block, feature, status);
    const GCO_Feature_Info* fi = slot_feature_info(block, feature);
    if (fi) kinds->resize(static_cast<size_t>(fi->num_edges), kind);
}

// The single-value case: picks 1 and 2 take pick 3's second face group as
// their first, and pick 3 goes.
void merge_single_value_picks(std::vector<Feature_Pick>* picks, std::vector<bool>* dropped)
{
    // Has to run before the picks are resolved, since the search works on the changed face groups.
    // With fewer than three picks nothing is altered.
    if (picks->size() < 3) return;
    (*picks)[0].face1 = (*picks)[2].face2;
    (*picks)[1].face1 = (*picks)[2].face2;
    (*dropped)[2] = true;
}

// Automatic-pick edges that touch no other parent edge are marked.
bool mark_lone_automatic_edges(GCO_Block* block, const GCO_Feature_Info* fi,
                               std::vector<int>* kinds)
{
    const int n = fi->num_edges;
    const double params[2] = {0, 1}, tol = pick_tolerance();
    // The fill of 1e300 remains where an edge has no record or its ends could not be evaluated,
    // and it lies so far away that no ordinary end is within tolerance of it.
    std::vector<double> ends(static_cast<size_t>(n) * 6, 1e300);
    for (int i = 0; i < n; ++i) {
        const GCO_Edge* e = brep_edge(block, fi->edge_ids[i]);
        if (e) eval_curve_pts(block->gco_data, e->curvid, 2, params, 1, &ends[6 * i]);
        if (trace())
            print_info_message("Info: Edge %d %d endpoints\n%g %g %g %g %g %g\n", i,
                               e ? e->curvid : -1, ends[6 * i], ends[6 * i + 1], ends[6 * i + 2],
                               ends[6 * i + 3], ends[6 * i + 4], ends[6 * i + 5]);
    }
    bool marked = false;
    for (int i = 0; i < n; ++i) {
        if ((*kinds)[i] != PICK_AUTOMATIC) continue;
        int match = -1;
        // Tries both ends of edge i against both ends of each other edge and leaves all three
        // loops at the first match. Touching is mutual, so an edge marked as lone cannot have been
        // the neighbour of another, and one pass is enough.
        for (int j = 0; j < n && match < 0; ++j)
            for (int a = 0; a < 2 && j != i && match < 0; ++a)
                for (int b = 0; b < 2 && match < 0; ++b)
                    if (distance3(&ends[6 * i + 3 * a], &ends[6 * j + 3 * b]) < tol) match = j;
        if (match >= 0) {
            if (trace()) print_info_message("Info: Matched with %d\n", match);
            continue;
        }
        (*kinds)[i] = REMOVED_PICK;
        marked = true;
        print_info_message("\n");
        print_info_message("Info: Removing edge %d\n", i);
    }
    return marked;
}

void compact_edges(GCO_Feature_Info* fi, const std::vector<int>& kinds)
{
    // Compacts in place, since out never runs ahead of i. Edge ids 10, 14, 18 with the middle one
    // marked become 10, 18 and a count of 2. Only the list shrinks; the dropped edge's slots
    // remain in the block.
    int out = 0;
    for (int i = 0; i < fi->num_edges; ++i)
        if (kinds[i] > 0) fi->edge_ids[out++] = fi->edge_ids[i];
    fi->num_edges = out;
}

} // namespace

int read_feature_edges_gco(int model, int feature_type, int primitive,
                           const Fillet_Chamfer_Values* values, int* gco_ids, GCO_Block* block,
                           int feature, int* status)
{
    *status = 0;
    const bool single =
        values && values->edge_values.size() == 1 && values->edge_values[0] == SINGLE_VALUE_CODE;
    // N is used only at the end, where a differing edge count gives a warning and does not change
    // the status.
    int N = 0, pick_status = 0;
    std::vector<Feature_Pick> picks = get_edge_picks_v4(primitive, single, &N, &pick_status);
    std::vector<bool> dropped(picks.size(), false), failed(picks.size(), false);
    if (single) merge_single_value_picks(&picks, &dropped);
    std::vector<int> kinds;
    int failures = 0;
    for (size_t i = 0; i < picks.size() && pick_status == 0; ++i) {
        if (dropped[i]) continue;
        int count = 0, search = 0;
        const std::vector<int> found =
            find_pick_edges_gco(model, feature_type, picks[i], gco_ids, block, &count, &search);
        print_found(found);
        failed[i] = found.empty();
        failures += failed[i];
        if (!found.empty()) add_curves(model, found, block, feature, picks[i].kind, &kinds, status);
    }
    GCO_Feature_Info* fi = slot_feature_info(block, feature);
    if (!fi) return *status;
    if (failures > 0 && fi->num_edges == 0) {
        *status = NO_EDGES;
    } else if (failures > 0) {
        print_warn_message(
            "Warning: Failed to read full curve list on first attempt to fill gaps\n");
        // Reached only when some edges were found. Of the failed picks only the automatic ones are
        // retried, this time through a search that is also given the feature. Each success lowers
        // failures, so the error below appears only if some pick remains unresolved.
        for (size_t i = 0; i < picks.size(); ++i) {
            if (!failed[i] || dropped[i] || picks[i].kind != PICK_AUTOMATIC) continue;
            int count = 0, search = 0;
            const std::vector<int> found = find_gap_edges_gco(
                model, feature_type, picks[i], feature, gco_ids, block, &count, &search);
            print_found(found);
            if (found.empty()) continue;
            --failures;
            add_curves(model, found, block, feature, PICK_AUTOMATIC, &kinds, status);
        }
        if (failures > 0) print_error_message("ERROR  : Failed to read full curve list\n");
    }
    fi = slot_feature_info(block, feature);
    // mark_lone_automatic_edges reads one kind per edge, so the vector must be as long as the
    // list. An edge without a recorded kind counts as primary and is not a candidate for removal.
    kinds.resize(static_cast<size_t>(fi->num_edges), PICK_PRIMARY);
    // The marking runs, with its messages, whatever the setting says; keep_single_auto_picks only
    // prevents the marked edges from being taken out, and they are then chained with the others.
    if (mark_lone_automatic_edges(block, fi, &kinds) &&
        !csg_read_state_v4.environment.keep_single_auto_picks)
        compact_edges(fi, kinds);
    if (fi->num_edges > 0) chain_parent_edges_gco(block, feature, status);
    if (fi->num_edges != N)
        print_warn_message("Warning: Different number of edge curves obtained to expected\n");
    return *status;
}
