/*
 * Finishes a brep read back from the kernel: collapses tiny edges, then resolves seams, runs the
 * faces through the vertex loop processing and enters the faces this makes in the brep's lists.
 * Edges go first, so the faces are processed with their final loops. Split_Run carries the state
 * between the steps, with arrays parallel to the brep's face list. Both stages have a variant that
 * leaves faces on non-parametric surfaces alone. A separate entry point widens a surface's range
 * to cover its face's (u,v) curves.
 */
#include "parasolid/prep/readback_faces/readback_face_finish.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/attributes/transform_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/face_vertex_loops.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_prep/solid_face_validation.h"
#include "geometry/face_split/surface_check_points.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "geometry/topology/entity_list_copy.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/messages.h"

namespace {

// A face with fewer uses than this keeps its edges: one with 5 uses may lose one, one with 4 may
// not.
constexpr int MIN_FACE_USES = 5;
constexpr int NEW_FACES_PER_FACE = 100;
constexpr int NEW_FACES_PER_FACE_LARGE = 20;
constexpr int LARGE_BREP_FACES = 1000;
constexpr double EXTENSION_MARGIN = 2e-5;

int type_at(GCO_Data* slots, int id)
{
    // Negative ids, missing headers and emptied slots all give 0, which is how the loops here pass
    // over them. There is no upper limit check, so id must lie within the slot array.
    return id >= 0 && slots[id].header != nullptr && slots[id].entity != nullptr
               ? slots[id].header->entity_type
               : 0;
}

template <typename T>
T* record_at(GCO_Data* slots, int id, int type)
{
    return type_at(slots, id) == type ? static_cast<T*>(slots[id].entity) : nullptr;
}

int face_uses(const GCO_Face* f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; ++d) n += f->nedges[d];
    return n;
}

// The slot emptied: record freed, entity type 0, he_id negated.
void empty_slot(GCO_Data* slots, int id)
{
    free_gco_entity(slots, id);
    slots[id].entity = nullptr;
    // The header stays in place. Later scans of the id range still meet the slot, but type_at
    // returns 0 for it because the record is gone.
    slots[id].header->entity_type = 0;
    slots[id].he_id = -slots[id].he_id;
}

// The face's last use of the edge taken out of its loop.
void drop_last_use(GCO_Face* f, int edge)
{
    // The loops lie one after the other in the edge arrays, so start is the running offset of loop
    // d. With loops of 4 and 3 uses and the edge at 2 and 5, at becomes 5 and domain 1, and the
    // counts end as 4 and 2.
    int at = -1, domain = -1, start = 0;
    for (int d = 0; d < f->ndom; ++d) {
        for (int i = start; i < start + f->nedges[d]; ++i)
            if (f->edgeptr[i] == edge) at = i, domain = d;
        start += f->nedges[d];
    }
    if (at < 0) return;
    const int total = start;
    // The use owns its (u,v) curve, so the curve is freed before the shift overwrites the pointer.
    if (f->edgecurve[at]) free_pcurve(&f->edgecurve[at]);
    for (int i = at; i + 1 < total; ++i) {
        f->edgeptr[i] = f->edgeptr[i + 1];
        f->direction[i] = f->direction[i + 1];
        f->edgecurve[i] = f->edgecurve[i + 1];
    }
    // After the shift the last two entries hold the same pointer; clearing the last one keeps the
    // curve from having two owners.
    f->edgecurve[total - 1] = nullptr;
    --f->nedges[domain];
}

void remove_from_vertex(GCO_Vertex* v, int edge)
{
    // Packed in place: k never passes i, so no entry is overwritten before it has been read.
    int k = 0;
    for (int i = 0; i < v->ncurves; ++i)
        if (v->edgelist[i] != edge) v->edgelist[k++] = v->edgelist[i];
    v->ncurves = k;
}

// The second vertex merged into the first: one edge list without the edge and without repeats,
// the second's edges pointing to the first.
void merge_vertex(GCO_Data* slots, int keep, int gone, int edge)
{
    GCO_Vertex* a = record_at<GCO_Vertex>(slots, keep, GCO_VERTEX);
    GCO_Vertex* b = record_at<GCO_Vertex>(slots, gone, GCO_VERTEX);
    if (a == nullptr || b == nullptr) return;
    // The joined list is complete before either record changes. An edge that runs between the two
    // vertices is in both lists and must appear once.
    std::vector<int32_t> list;
    for (const GCO_Vertex* v : {a, b})
        for (int i = 0; i < v->ncurves; ++i)
            if (v->edgelist[i] != edge &&
                std::find(list.begin(), list.end(), v->edgelist[i]) == list.end())
                list.push_back(v->edgelist[i]);
    // Both ends are tested, since an edge may start and finish at the vertex that goes away. The
    // kept vertex keeps its own position; nothing is averaged.
    for (int i = 0; i < b->ncurves; ++i)
        if (GCO_Edge* e = record_at<GCO_Edge>(slots, b->edgelist[i], GCO_EDGE))
            for (int32_t& end : e->vertid)
                if (end == gone) end = keep;
    // At least one element is requested, because a realloc to size 0 may return null and would
    // look like a failure. The second vertex is emptied only after the first has its new list.
    int32_t* grown = static_cast<int32_t*>(
        std::realloc(a->edgelist, sizeof(int32_t) * std::max<size_t>(list.size(), 1)));
    if (grown == nullptr) return;
    a->edgelist = grown;
    std::copy(list.begin(), list.end(), a->edgelist);
    a->ncurves = static_cast<int>(list.size());
    empty_slot(slots, gone);
}

bool edge_is_small(GCO_Data* slots, const GCO_Edge* e, double tol, int* failed_curve)
{
    double mid[3];
    const double half = 0.5;
    if (eval_curve_pts(slots, e->curvid, 1, &half, 1, mid) != 0) {
        *failed_curve = e->curvid;
        return false;
    }
    // The sum of the squared distances from the curve's middle to both end vertices. For a
    // straight edge of length L it is 2 * (L/2)^2 = L^2 / 2, so the test below means L < tol: with
    // tol 0.01, length 0.008 gives 0.000032 < 0.00005. A closed edge whose middle lies far from
    // its vertex is not small.
    double d = 0;
    for (int end : e->vertid) {
        const GCO_Vertex* v = record_at<GCO_Vertex>(slots, end, GCO_VERTEX);
        // An edge with a missing end vertex cannot be measured and is treated as not small.
        if (v == nullptr) return false;
        d += (mid[0] - v->org.x) * (mid[0] - v->org.x) + (mid[1] - v->org.y) * (mid[1] - v->org.y) +
             (mid[2] - v->org.z) * (mid[2] - v->org.z);
    }
    return d < 0.5 * tol * tol;
}

// Kept when a face of the edge is too small to lose it, or (parametric variant) lies on a
// surface that is not parametric.
bool edge_kept(GCO_Data* slots, const GCO_Edge* e, bool parametric_only)
{
    for (int k = 0; k < 2; ++k) {
        const GCO_Face* f = record_at<GCO_Face>(slots, e->faceid[k], GCO_FACE);
        if (f == nullptr) continue;
        // The count is the current one, so removals add up: a face with 7 uses can lose three
        // single uses, down to 4, and then keeps the rest.
        if (face_uses(f) < MIN_FACE_USES) return true;
        if (parametric_only && f->surfid > 0 &&
            is_not_parametric_surface_type(type_at(slots, f->surfid)))
            return true;
    }
    return false;
}

int remove_small_edges(GCO_Data* slots, int first_id, int next_id, double tol, bool parametric)
{
    for (int id = std::max(first_id, 0); id < next_id; ++id) {
        GCO_Edge* e = record_at<GCO_Edge>(slots, id, GCO_EDGE);
        if (e == nullptr) continue;
        // The parametric variant tests this before the evaluation, so that a curve on a surface it
        // does not handle cannot stop the run.
        if (parametric && edge_kept(slots, e, true)) continue;
        int failed = -1;
        const bool small = edge_is_small(slots, e, tol, &failed);
        // A curve that cannot be evaluated ends the run; edges removed up to here stay removed.
        if (failed >= 0) {
            print_error_message("Error in mid point evaluation of curve %d\n", failed);
            return -1;
        }
        if (!small || edge_kept(slots, e, false)) continue;
        print_error_message("Edge %d %d too small\n", id, e->curvid);
        // An edge with the same face on both sides loses one use per round, so both its uses are
        // dropped.
        for (int k = 0; k < 2; ++k)
            if (GCO_Face* f = record_at<GCO_Face>(slots, e->faceid[k], GCO_FACE))
                drop_last_use(f, id);
        // A closed edge has one vertex, which only forgets the edge. Otherwise the edge shrinks to
        // a point and its second vertex is merged into the first. The slot is emptied last, since
        // the vertex ids are read from the edge.
        if (e->vertid[0] == e->vertid[1]) {
            if (GCO_Vertex* v = record_at<GCO_Vertex>(slots, e->vertid[0], GCO_VERTEX))
                remove_from_vertex(v, id);
        } else {
            merge_vertex(slots, e->vertid[0], e->vertid[1], id);
        }
        empty_slot(slots, id);
    }
    return 0;
}

} // namespace

int is_not_parametric_surface_type(int entity_type)
{
    // Any other type counts as not parametric, including the 0 that type_at returns for an empty
    // slot.
    return entity_type == GCO_PSURFACE || entity_type == GCO_RSURFACE ? 0 : 1;
}

int remove_small_read_back_edges(GCO_Data* slots, int first_id, int next_id, double tol)
{
    return remove_small_edges(slots, first_id, next_id, tol, false);
}

int remove_small_parametric_edges(GCO_Data* slots, int first_id, int next_id, double tol)
{
    return remove_small_edges(slots, first_id, next_id, tol, true);
}

namespace {

struct Split_Run {
    GCO_Block* block;
    int brep_id, first_id;
    // Points to the caller's id counter, which moves on as new records are made; first_id stays
    // fixed as the start of the search.
    int* next_id;
    bool parametric;        // read_nurbs off: only faces on psurfaces and rsurfaces
    std::vector<int> faces{}; // the brep's faces, shell after shell
    std::vector<int> shell_of{};
    // made[i] lists the faces that came from faces[i]. bound caps made_count, the total over the
    // whole brep.
    std::vector<std::vector<int>> made{}; // per face of faces
    size_t bound = 0, made_count = 0;
    // Slots and brep are looked up again at each use instead of being kept, because the steps hand
    // the block to functions that change it.
    GCO_Data* slots() const { return block->gco_data; }
    GCO_Brep* brep() const
    {
        const int t = type_at(slots(), brep_id);
        return t == GCO_BREP || t == GCO_OPEN_SOLID
                   ? static_cast<GCO_Brep*>(slots()[brep_id].entity)
                   : nullptr;
    }
};

bool face_skipped(const Split_Run& r, int face_id)
{
    const GCO_Face* f = record_at<GCO_Face>(r.slots(), face_id, GCO_FACE);
    // A slot that no longer holds a face is skipped in both variants.
    if (f == nullptr) return true;
    return r.parametric && is_not_parametric_surface_type(type_at(r.slots(), f->surfid));
}

// Pass one: seam pairs of faces on closed surfaces resolved. 1 when a shell was emptied.
int remove_seams(Split_Run* r)
{
    for (int s = 0; r->brep() != nullptr && s < r->brep()->nshells; ++s) {
        int start = 0;
        // The offset is summed afresh for each shell, because resolving seams may have lowered the
        // counts of earlier shells.
        for (int k = 0; k < s; ++k) start += r->brep()->nfaces[k];
        for (int i = 0; i < r->brep()->nfaces[s];) {
            const int face_id = r->brep()->faceid[start + i];
            const int before = r->brep()->nfaces[s];
            const GCO_Face* f = record_at<GCO_Face>(r->slots(), face_id, GCO_FACE);
            int uc = 0, vc = 0;
            UvBox box{};
            if (f != nullptr && !face_skipped(*r, face_id) &&
                check_surface_closed(r->slots(), f->surfid, &uc, &vc, &box) == 0 && (uc || vc))
                remove_face_double_edges(r->block, face_id);
            // The brep may be gone or this shell may have lost its last face. Both end the pass,
            // and split_faces then returns 0 without processing any face.
            if (r->brep() == nullptr || r->brep()->nfaces[s] == 0) return 1;
            // When a face left the shell, the next one has moved into position i; stepping on
            // would miss it.
            if (r->brep()->nfaces[s] == before) ++i;
        }
    }
    return 0;
}

void snapshot_faces(Split_Run* r)
{
    const GCO_Brep* b = r->brep();
    // Taken after the seam pass, when the list has settled. From here on faces[i] and the brep's
    // faceid[i] describe the same face, which the invalidation and the rebuild depend on.
    r->faces.clear(), r->shell_of.clear();
    int at = 0;
    for (int s = 0; s < b->nshells; ++s)
        for (int i = 0; i < b->nfaces[s]; ++i) {
            r->faces.push_back(b->faceid[at++]);
            r->shell_of.push_back(s);
        }
    r->made.assign(r->faces.size(), {});
}

// A face that failed: out of the brep and of its edges' face references (read_nurbs on).
void invalidate_in_brep(Split_Run* r, size_t index)
{
    GCO_Data* slots = r->slots();
    const int face_id = r->faces[index];
    slots[face_id].he_id = -1;
    GCO_Brep* b = r->brep();
    // The entry is overwritten, not removed, so that positions still match r->faces.
    // drop_failed_faces packs the list at the end.
    for (int i = 0, n = static_cast<int>(r->faces.size()); i < n; ++i)
        if (b->faceid[i] == face_id) b->faceid[i] = -1;
    for (int other : r->faces) {
        const GCO_Face* f = record_at<GCO_Face>(slots, other, GCO_FACE);
        if (f == nullptr) continue;
        for (int i = 0, n = face_uses(f); i < n; ++i) {
            GCO_Edge* e = record_at<GCO_Edge>(slots, f->edgeptr[i], GCO_EDGE);
            if (e == nullptr) continue;
            if (e->faceid[0] == face_id) {
                // With two faces on the edge the other one moves into the first place, so a single
                // remaining face is found at faceid[0].
                e->faceid[0] = e->nface == 2 ? e->faceid[1] : 0;
                e->nface = 1;
            } else if (e->faceid[1] == face_id && e->nface == 2) {
                e->faceid[1] = 0;
                e->nface = 1;
            }
        }
    }
}

// Pass two, one face: processed, its new faces recorded. 0, or the failure.
int split_face(Split_Run* r, size_t index)
{
    const int face_id = r->faces[index];
    GCO_Block scratch{};
    bool check_data = false;
    const int old_surface = record_at<GCO_Face>(r->slots(), face_id, GCO_FACE)->surfid;
    // The old surface with its check data is copied before the face is processed, because the data
    // is shared out afterwards from this copy. check_data stays false unless both steps succeed.
    if (surf_check && update_face_surface_check_data(r->block, face_id) == 0)
        check_data = copy_entity_list(r->slots(), &old_surface, 1, &scratch) == 0;
    int search = r->first_id, n_new = 0;
    int* new_ids = nullptr;
    int result =
        process_face_vertex_loops(r->block, face_id, &search, r->next_id, &n_new, &new_ids);
    // Exceeding the total cap counts as a failure of this face, and the faces it just made are
    // marked with he_id -1 below.
    if (result == 0 && r->made_count + n_new > r->bound) result = -1;
    if (result == 0) {
        r->made[index].assign(new_ids, new_ids + n_new);
        r->made_count += n_new;
    } else {
        for (int i = 0; i < n_new; ++i) r->slots()[new_ids[i]].he_id = -1;
    }
    std::free(new_ids);
    if (result == 0 && n_new > 0) {
        const GCO_Face* f = record_at<GCO_Face>(r->slots(), face_id, GCO_FACE);
        // The face now lies on another surface, so the old one is marked with he_id -1.
        if (f != nullptr && f->surfid != old_surface) r->slots()[old_surface].he_id = -1;
        if (check_data) {
            // The face itself comes first in the list, since it keeps part of the old surface's
            // check points along with the new faces.
            std::vector<int> list = {face_id};
            list.insert(list.end(), r->made[index].begin(), r->made[index].end());
            if (apportion_surface_check_data(r->block, list.data(), static_cast<int>(list.size()),
                                             &scratch, 0) != 0) {
                print_error_message(
                    "Memory allocation error in closed surface split process for face %d\n",
                    face_id);
                result = -1;
            }
        }
    }
    free_gco_block(&scratch);
    return result;
}

// The brep's face list rebuilt with the new faces after the face they came from; solid, vertex
// and usage marks set over every face.
int rebuild_face_list(Split_Run* r, int keep_curve_usage)
{
    GCO_Data* slots = r->slots();
    GCO_Brep* b = r->brep();
    const int next = *r->next_id;
    std::vector<int> ids;
    std::vector<int> counts(b->nshells, 0);
    for (size_t i = 0; i < r->faces.size(); ++i) {
        // Entries set to -1 are passed over together with the faces made from them. If face 10
        // made 40 and 41 in a shell of 10 and 11, the list becomes 10, 40, 41, 11 and the count 4.
        if (b->faceid[i] < 0) continue;
        ids.push_back(r->faces[i]);
        ++counts[r->shell_of[i]];
        for (int made : r->made[i])
            if (made >= 0 && made < next && type_at(slots, made) == GCO_FACE) {
                ids.push_back(made);
                ++counts[r->shell_of[i]];
            }
    }
    int32_t* list =
        static_cast<int32_t*>(std::malloc(sizeof(int32_t) * std::max<size_t>(ids.size(), 1)));
    // The new list is allocated before the old one is freed, so a failure here leaves the brep as
    // it was.
    if (list == nullptr) return -1;
    std::copy(ids.begin(), ids.end(), list);
    std::free(b->faceid);
    b->faceid = list;
    std::copy(counts.begin(), counts.end(), b->nfaces);
    for (int face_id : ids) {
        GCO_Face* f = record_at<GCO_Face>(slots, face_id, GCO_FACE);
        if (f == nullptr) continue;
        f->solid = r->brep_id;
        for (int i = 0, n = face_uses(f); i < n; ++i) {
            const int e = f->edgeptr[i];
            if (e > 0 && e < next) {
                const GCO_Edge* edge = record_at<GCO_Edge>(slots, e, GCO_EDGE);
                if (edge == nullptr) continue;
                for (int v : edge->vertid)
                    if (GCO_Vertex* vx = record_at<GCO_Vertex>(slots, v, GCO_VERTEX))
                        vx->solid = r->brep_id;
                // The curve's usage mark is set only when the caller does not ask to keep it; the
                // surface's mark further down is set in either case.
                if (keep_curve_usage == 0 && slots[edge->curvid].header != nullptr)
                    slots[edge->curvid].header->usage = 'g';
            } else if (e < 0) {
                // A negative use is a vertex id with its sign turned: -37 means vertex 37. The
                // vertex is marked and the use set to 0, which neither branch takes up again.
                if (type_at(slots, -e) == GCO_VERTEX) slots[-e].he_id = -1;
                f->edgeptr[i] = 0;
            }
        }
        if (slots[f->surfid].header != nullptr) slots[f->surfid].header->usage = 'g';
    }
    return 0;
}

// After a failure: the -1 entries out of every shell, empty shells dropped.
void drop_failed_faces(Split_Run* r)
{
    GCO_Brep* b = r->brep();
    int at = 0, out = 0, shells = 0;
    for (int s = 0; s < b->nshells; ++s) {
        int kept = 0;
        // at reads and out writes the same array; out never gets ahead. Entries 5, -1, 7 and -1 in
        // shells of 3 and 1 become 5 and 7 in one shell of 2.
        for (int i = 0; i < b->nfaces[s]; ++i, ++at)
            if (b->faceid[at] >= 0) b->faceid[out++] = b->faceid[at], ++kept;
        if (kept > 0) b->nfaces[shells++] = kept;
    }
    b->nshells = shells;
}

int split_faces(GCO_Block* block, int brep_id, int first_id, int* next_id, int keep,
                bool parametric)
{
    // With validation off the brep is left untouched and this counts as success; a brep without
    // faces is an error.
    if (solid_validation_off()) return 0;
    Split_Run r{block, brep_id, first_id, next_id, parametric};
    GCO_Brep* b = r.brep();
    int total = 0;
    for (int s = 0; b != nullptr && s < b->nshells; ++s) total += b->nfaces[s];
    if (total <= 0) return -1;
    if (remove_seams(&r) != 0) return 0;
    snapshot_faces(&r);
    // The cap on new faces: 12 faces allow 1200, or 240 in the parametric variant; 1500 faces
    // allow 30000 in either.
    const int per_face = parametric || r.faces.size() > LARGE_BREP_FACES ? NEW_FACES_PER_FACE_LARGE
                                                                         : NEW_FACES_PER_FACE;
    r.bound = static_cast<size_t>(per_face) * r.faces.size();
    int failure = 0;
    // The first failure ends the loop, so the faces after it stay unprocessed.
    for (size_t i = 0; i < r.faces.size() && failure == 0; ++i) {
        if (face_skipped(r, r.faces[i])) continue;
        failure = split_face(&r, i);
        if (failure == 0) continue;
        const int face_id = r.faces[i];
        print_error_message("\nError - processing gco face %d (he_id = %d) - invalidating face\n",
                            face_id, r.slots()[face_id].he_id);
        // The parametric variant only marks the face, which stays in the brep's list. The other
        // variant sets its entry to -1 and detaches its edges.
        if (parametric)
            r.slots()[face_id].he_id = -1;
        else
            invalidate_in_brep(&r, i);
    }
    // Faces made before a failure join the brep only in the parametric variant.
    const bool rebuild = r.made_count > 0 && (failure == 0 || parametric);
    if (rebuild && rebuild_face_list(&r, keep) != 0) return -1;
    if (failure != 0 && !parametric) drop_failed_faces(&r);
    return failure;
}

} // namespace

int split_closed_surface_faces(GCO_Block* block, int brep_id, int first_id, int* next_id,
                               int keep_curve_usage)
{
    return split_faces(block, brep_id, first_id, next_id, keep_curve_usage, false);
}

int split_closed_parametric_faces(GCO_Block* block, int brep_id, int first_id, int* next_id,
                                  int keep_curve_usage)
{
    return split_faces(block, brep_id, first_id, next_id, keep_curve_usage, true);
}

int finish_read_back_brep(GCO_Block* block, int brep_id, int first_id, int* next_id)
{
    if (read_nurbs) {
        // The value of *next_id is the end of the range scanned for small edges. The split then
        // gets the pointer, because it makes new records.
        remove_small_read_back_edges(block->gco_data, first_id, *next_id, READBACK_SMALL_EDGE_TOL);
        return split_closed_surface_faces(block, brep_id, first_id, next_id, 0);
    }
    remove_small_parametric_edges(block->gco_data, first_id, *next_id, READBACK_SMALL_EDGE_TOL);
    return split_closed_parametric_faces(block, brep_id, first_id, next_id, 0);
}

namespace {

// The (u,v) extent of the face's edge curves: the first edge use's first control point, or the
// box's low corner when the first use is no edge, widened by every control point.
void face_uv_extent(const GCO_Face* f, const UvBox& box, double lo[2], double hi[2])
{
    // Control points are measured, not points of the curve, so the extent can be larger than the
    // curve itself. Uses that are no edge add nothing.
    const int n = face_uses(f);
    if (n > 0 && f->edgeptr[0] > 0 && f->edgecurve[0] != nullptr) {
        const GCO_Pcurve* c = f->edgecurve[0];
        lo[0] = hi[0] = c->points[0] + c->origin.x;
        lo[1] = hi[1] = c->points[1] + c->origin.y;
    } else {
        lo[0] = hi[0] = box.umin;
        lo[1] = hi[1] = box.vmin;
    }
    for (int i = 0; i < n; ++i) {
        const GCO_Pcurve* c = f->edgecurve[i];
        if (f->edgeptr[i] <= 0 || c == nullptr) continue;
        for (int k = 0; k < c->npoints; ++k)
            for (int d = 0; d < 2; ++d) {
                const double x = c->points[4 * k + d] + (d == 0 ? c->origin.x : c->origin.y);
                lo[d] = std::min(lo[d], x);
                hi[d] = std::max(hi[d], x);
            }
    }
}

// One direction (0 u, 1 v) of the extension. 0 or -1.
int extend_direction(GCO_Block* block, int face_id, int surface, int dir, double low, double high,
                     double face_lo, double face_hi)
{
    GCO_Data* slots = block->gco_data;
    // Small overshoots are ignored. For a range of 0 to 10 the margin is 0.0002: a face reaching
    // 10.0001 changes nothing, one reaching 10.5 asks for 0 to 10.5. The new range never shrinks
    // the old one.
    const double r = high - low, margin = EXTENSION_MARGIN * r;
    if (!(face_lo < low - margin || face_hi > high + margin)) return 0;
    const double a = std::min(face_lo, low), b = std::max(face_hi, high);
    const char* failed = dir == 0 ? "Error in surface extension for extrapolated surface trim\n"
                                  : "Error in surface extension for extrapolated surface\n";
    switch (type_at(slots, surface)) {
    case GCO_PSURFACE: {
        // A spline is not extended by more than its own range on either side: from 0 to 10, a face
        // reaching 25 would need 15 more. The surface then stays as it is, and this is no failure.
        if (low - face_lo > r || face_hi - high > r) {
            print_info_message(
                dir == 0 ? "Large U surface extension for extrapolated surface trim - ignoring\n"
                         : "Large V surface extension for extrapolated surface trim - ignoring\n");
            return 0;
        }
        GCO_Psurface* ps = static_cast<GCO_Psurface*>(slots[surface].entity);
        const int trimmed =
            dir == 0 ? trim_psurface_u_clamped(ps, a, b) : trim_psurface_v_clamped(ps, a, b);
        if (trimmed != 0) return print_error_message("%s", failed), -1;
        return 0;
    }
    case GCO_TCYLINDER:
    case GCO_SREVOLUTION:
    case GCO_PLANE: {
        const int cut = dir == 0 ? cut_surface_u_range(slots, surface, a, b)
                                 : cut_surface_v_range(slots, surface, a, b);
        if (cut != 0)
            return print_error_message(
                       "Error in surface extension for extrapolated surface trim\n"),
                   -1;
        // With a string as generator the face's edge data is generated again once the u range has
        // changed. Planes share this case but have no generator to look at.
        if (dir == 0 && type_at(slots, surface) != GCO_PLANE) {
            const void* g = type_at(slots, surface) == GCO_SREVOLUTION
                                ? static_cast<GCO_Srev*>(slots[surface].entity)->generator
                                : static_cast<GCO_Tcyl*>(slots[surface].entity)->generator;
            const GCO_Generator* gen = static_cast<const GCO_Generator*>(g);
            if (gen != nullptr && gen->curve_type == GCO_STRING)
                generate_face_edge_data_alt(block, face_id);
        }
        return 0;
    }
    // For these types the stored range is left alone, even when the face reaches beyond it.
    case GCO_CYLINDER:
    case GCO_CONE:
    case GCO_SPHERE: return 0;
    default:
        print_error_message("%s", failed);
        print_error_message("Unsupported surface type\n");
        return -1;
    }
}

} // namespace

int extend_surface_for_trim(GCO_Block* block, int face_id)
{
    GCO_Data* slots = block->gco_data;
    const GCO_Face* f = record_at<GCO_Face>(slots, face_id, GCO_FACE);
    if (f == nullptr) return -1;
    const int surface = f->surfid;
    int uc = 0, vc = 0;
    UvBox box{};
    if (check_surface_closed(slots, surface, &uc, &vc, &box) != 0) return -1;
    // A closed direction already covers its full period, so only open directions are extended;
    // with both closed there is nothing to do.
    if (uc && vc) return 0;
    double lo[2], hi[2];
    face_uv_extent(f, box, lo, hi);
    // u goes before v, and a failure in u leaves v untouched. Both directions use the box and the
    // extent measured before either was changed.
    if (!uc && extend_direction(block, face_id, surface, 0, box.umin, box.umax, lo[0], hi[0]) != 0)
        return -1;
    if (vc) return 0;
    return extend_direction(block, face_id, surface, 1, box.vmin, box.vmax, lo[1], hi[1]);
}
