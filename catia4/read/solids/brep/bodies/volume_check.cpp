/*
 * Works on the finished slots of one volume in three separate passes. The first hands the faces to
 * the edge stitcher with volume options; the second floods from face to face through the two face
 * ids held by an edge, first to number the shells and then to give neighbouring faces matching
 * senses. The third closes surfaces that came from one source surface. The flood and the count of
 * shared edges rely on those face ids, so the stitching has to come first. Grouping and
 * orientation keep their marks outside the block, but the orientation itself is written into the
 * faces.
 */
#include "catia4/read/solids/brep/bodies/volume_check.h"

#include <cstdlib>
#include <deque>
#include <unordered_map>
#include <vector>

#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/bodies/face_stitching.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Gaps in millimetres, divided by units_factor before use. The tight one is enough by itself; the
// loose one also needs evidence from the topology.
constexpr double TIGHT_CLOSURE_MM = 0.001, LOOSE_CLOSURE_MM = 0.1;
// A queued face already has its direction but its neighbours have not been compared; a done face
// has been compared across its edges, so it is not looked at again.
enum Face_State { UNSEEN = 0, QUEUED = 1, DONE = 2 };

// A mark per face id, kept only for the faces met: a volume read late in a
// large model costs no more than one read early.
struct Face_Marks {
    // Returned for an id without a mark. Shell marks use -1 here because 0 is a valid shell
    // number.
    int unmarked;
    std::unordered_map<int, int> marks;
    // A lookup by find leaves the map unchanged, so asking about a face does not add an entry for
    // it.
    int get(int id) const
    {
        const auto found = marks.find(id);
        return found == marks.end() ? unmarked : found->second;
    }
    void set(int id, int mark) { marks[id] = mark; }
};

// Gives the face itself when both sides of the edge name it, and whatever the other side holds
// when that side is not a real face, so callers check the result against the slot range.
int other_face(const GCO_Edge* e, int face)
{
    return e->faceid[0] == face ? e->faceid[1] : e->faceid[0];
}

// Anything below 1, zero included, counts as reversed, which keeps the products of directions at 1
// or -1.
int unit_direction(int direction)
{
    return direction >= 1 ? 1 : -1;
}

// The use of edge e in face f: its direction, or 0 when f does not use it.
int use_of(const GCO_Face* f, int e)
{
    const int total = static_cast<int>(face_entry_count(f));
    for (int k = 0; f->ndom > 0 && k < total; ++k)
        if (f->edgeptr[k] == e) return unit_direction(f->direction[k]);
    return 0;
}

// The same facts go out as warnings or as errors, matching the caller, which carries on at that
// one debug level and fails otherwise.
void report_conflict(int face, int neighbour, int edge, int required, int set)
{
    if (debug_level == BREP_DEBUG_FACE_SORT) {
        print_warn_message("Warning: Topology error in face sort - faces");
        print_message_continuation(" %d %d edge %d\n", face, neighbour, edge);
        print_warn_message("dirn %d face dirn set %d\n", required, set);
        return;
    }
    print_error_message("Topology error in face sort - faces");
    print_message_continuation(" %d %d edge %d\n", face, neighbour, edge);
    print_error_message("dirn %d face dirn set %d\n", required, set);
}

// The neighbours of the current face across its edges oriented after it.
int orient_neighbours(GCO_Block* block, int N, int current, Face_Marks& state,
                      std::deque<int>& queue)
{
    const GCO_Face* f = brep_face(block, current);
    const int total = static_cast<int>(face_entry_count(f));
    for (int k = 0; f->ndom > 0 && k < total; ++k) {
        const int e = f->edgeptr[k];
        const GCO_Edge* edge = e > 0 ? brep_edge(block, e) : nullptr;
        if (!edge) continue;
        const int n = other_face(edge, current);
        // An edge without a second valid face is an error here, so a shell with a free border
        // cannot be oriented.
        if (n < 0 || n >= N || !brep_face(block, n)) {
            print_error_message("Invalid face number %d\n", n);
            return -1;
        }
        if (n == current || state.get(n) == DONE) continue;
        GCO_Face* nf = brep_face(block, n);
        const int use = use_of(nf, e);
        if (use == 0) {
            print_error_message("Topology error in face sort - edge %d\n", e);
            return -1;
        }
        // The two faces must run along the edge in opposite senses once their own dirn is applied.
        // With dirn 1 and direction 1 here, a neighbour that also uses the edge with 1 needs dirn
        // -1, and one that uses it with -1 needs dirn 1.
        const int required = -f->dirn * unit_direction(f->direction[k]) * use;
        if (state.get(n) == UNSEEN) {
            nf->dirn = required;
            state.set(n, QUEUED);
            queue.push_back(n);
        } else if (nf->dirn != required) {
            report_conflict(current, n, e, required, nf->dirn);
            // When conflicts are mere warnings, the neighbour keeps the direction it was given
            // first.
            if (debug_level != BREP_DEBUG_FACE_SORT) return -1;
        }
    }
    return 0;
}

// Phase: the shell of every face, edge-connected from the first unassigned.
int assign_shells(int nfaces, const int* faces, GCO_Block* block, int N, Face_Marks& shell_of,
                  int* count)
{
    int j = 0;
    for (int i = 0; i < nfaces; ++i) {
        // A face already reached from an earlier one has its shell, so new numbers follow the
        // order of the list.
        if (faces[i] < 0 || faces[i] >= N || shell_of.get(faces[i]) >= 0) continue;
        std::deque<int> queue{faces[i]};
        shell_of.set(faces[i], j);
        while (!queue.empty()) {
            const int current = queue.front();
            queue.pop_front();
            const GCO_Face* f = brep_face(block, current);
            const int total = f ? static_cast<int>(face_entry_count(f)) : 0;
            for (int k = 0; f && f->ndom > 0 && k < total; ++k) {
                const GCO_Edge* edge =
                    f->edgeptr[k] > 0 ? brep_edge(block, f->edgeptr[k]) : nullptr;
                const int n = edge ? other_face(edge, current) : -1;
                // Sides without a valid face are passed over here; the orientation pass is the one
                // that rejects them.
                if (n < 0 || n >= N || n == current) continue;
                const int s = shell_of.get(n);
                // An earlier shell was flooded to its end, so meeting one of its faces now means
                // that the link between the two faces holds in one direction only.
                if (s >= 0 && s != j) return -1;
                if (s < 0) {
                    shell_of.set(n, j);
                    queue.push_back(n);
                }
            }
        }
        ++j;
    }
    *count = j;
    return 0;
}

} // namespace

int check_volume_topology(int nfaces, const int* faces, GCO_Block* block, int N, int* gco_ids)
{
    Stitch_Options options;
    options.require_pairs = true;
    options.merge_identical = catia4_solid_settings.merge_edges != 0;
    options.volume = true;
    return stitch_face_edges(nfaces, faces, block, N, gco_ids, options);
}

// The first face is the single seed and keeps its dirn, which must already be 1 or -1 because the
// other values are products with it. An empty list or a missing first face counts as success.
int orient_shell_faces(int nfaces, const int* faces, GCO_Block* block, int N)
{
    if (nfaces < 1 || faces[0] < 0 || faces[0] >= N || !brep_face(block, faces[0])) return 0;
    Face_Marks state{UNSEEN, {}};
    std::deque<int> queue{faces[0]};
    state.set(faces[0], QUEUED);
    while (!queue.empty()) {
        const int current = queue.front();
        queue.pop_front();
        state.set(current, DONE);
        if (orient_neighbours(block, N, current, state, queue) != 0) return -1;
    }
    return 0;
}

int group_faces_into_shells(int nfaces, const int* faces, GCO_Block* block, int N, int* nshells,
                            int** faces_per_shell)
{
    *nshells = 0;
    *faces_per_shell = nullptr;
    Face_Marks shell_of{-1, {}};
    int count = 0;
    if (assign_shells(nfaces, faces, block, N, shell_of, &count) != 0) return -1;
    // At least one element is requested, so that a null pointer can only mean a failed allocation
    // and not an empty list.
    int* per = static_cast<int*>(std::calloc(count > 0 ? count : 1, sizeof(int)));
    if (!per) return -1;
    int shell = 0;
    for (int i = 0; i < nfaces; ++i) {
        const int s = faces[i] >= 0 && faces[i] < N ? shell_of.get(faces[i]) : -1;
        if (s < 0) continue;
        // The shells must follow each other in the list.
        if (s < shell || s > shell + 1) {
            std::free(per);
            return -1;
        }
        shell = s;
        ++per[s];
    }
    *nshells = count;
    *faces_per_shell = per;
    // The array already belongs to the caller at this point, so it must be freed even when
    // orientation fails.
    for (int s = 0, first = 0; s < count; first += per[s], ++s)
        if (orient_shell_faces(per[s], faces + first, block, N) != 0) return -1;
    return 0;
}

namespace {

GCO_Psurface* face_psurface(GCO_Block* block, int face, int* surface)
{
    const GCO_Face* f = brep_face(block, face);
    *surface = f ? f->surfid : -1;
    return f && brep_slot_type(block, f->surfid) == GCO_PSURFACE
               ? brep_record<GCO_Psurface>(block, f->surfid, GCO_PSURFACE)
               : nullptr;
}

// Edges of the face's first loop that it shares with the other face.
int shared_edges(GCO_Block* block, int face, int other)
{
    const GCO_Face* f = brep_face(block, face);
    int count = 0;
    for (int k = 0; f->ndom > 0 && k < f->nedges[0]; ++k) {
        const GCO_Edge* e = f->edgeptr[k] > 0 ? brep_edge(block, f->edgeptr[k]) : nullptr;
        if (e && other_face(e, face) == other) ++count;
    }
    return count;
}

// Measures closure in both parameter directions and joins the sides that meet within the
// tolerance; false means that the surface was left as it was.
bool close_if_closed(GCO_Psurface* ps, double tol)
{
    int uc = 0, vc = 0;
    UvBox box{};
    psurface_closed_flags(ps, tol, &uc, &vc, &box);
    if (uc == 0 && vc == 0) return false;
    psurface_close_sides(ps, uc, vc);
    return true;
}

} // namespace

int close_volume_surfaces(int nfaces, const int* faces, GCO_Block* block)
{
    const double tight = TIGHT_CLOSURE_MM / units_factor, loose = LOOSE_CLOSURE_MM / units_factor;
    for (int i = 0; i < nfaces; ++i) {
        int si = -1;
        GCO_Psurface* pi = face_psurface(block, faces[i], &si);
        if (!pi) continue;
        const int he = block->gco_data[si].he_id;
        for (int j = i + 1; j < nfaces; ++j) {
            int sj = -1;
            face_psurface(block, faces[j], &sj);
            // Faces are paired by the source id of their surfaces, and an empty surface slot is
            // never matched.
            if (sj < 0 || brep_slot_type(block, sj) < 0 || block->gco_data[sj].he_id != he)
                continue;
            bool closed = close_if_closed(pi, tight);
            if (!closed) {
                int uc = 0, vc = 0;
                UvBox box{};
                psurface_closed_flags(pi, loose, &uc, &vc, &box);
                // A gap between the two tolerances counts as closed when the faces meet along at
                // least two edges of the first loop. Two halves of a tube meet at both seams,
                // while neighbouring patches of an open sheet may share just one edge.
                closed = (uc != 0 || vc != 0) && shared_edges(block, faces[i], faces[j]) >= 2;
                if (closed) psurface_close_sides(pi, uc, vc);
            }
            GCO_Psurface* pj = face_psurface(block, faces[j], &sj);
            // The partner needs no edge test of its own, because the first surface has already
            // shown that the common source is closed.
            if (closed && pj) close_if_closed(pj, loose);
        }
    }
    return 0;
}
