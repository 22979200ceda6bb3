// Pick resolution. Every face examined is read into scratch slots past the
// block's count and released right after, with its map entries; only CATIA
// element numbers leave.
#include "catia4/read/solids/csg/pick_resolution.h"

#include <algorithm>

#include "catia4/read/model/index_entries.h"
#include "catia4/read/records/csg_codes.h"
#include "catia4/read/records/csg_records.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/csg/feature_slots.h"
#include "catia4/read/solids/csg/pick_geometry.h"
#include "gco/store/topology_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The test is for equality, so a debug level above or below CSG_DEBUG_FEATURES prints nothing
// here.
bool trace()
{
    return debug_level == CSG_DEBUG_FEATURES;
}

void print_group(const char* label, const Pick_Faces& g)
{
    print_debug_message("%s type %3d pos %3d prim %6d nface %3d", label, g.type, g.pos, g.prim,
                        static_cast<int>(g.faces.size()));
    for (size_t i = 0; i < g.faces.size(); ++i) {
        // Three or more faces start on a line of their own and break after every tenth: 12 faces
        // give breaks before index 0 and index 10, while one or two stay on the label's line.
        if (i % 10 == 0 && g.faces.size() > 2) print_message_continuation("\nDebug: Faces ");
        print_message_continuation("%6d ", g.faces[i]);
    }
    print_message_continuation("\n");
}

void print_pick(const Feature_Pick& p)
{
    if (!trace()) return;
    print_group("<DEBUG>: Face 1", p.face1);
    print_group("<DEBUG>: Face 2", p.face2);
    for (size_t i = 0; i < p.trims.size(); ++i) {
        char label[40];
        std::snprintf(label, sizeof label, "<DEBUG>: Trim %d", static_cast<int>(i));
        print_group(label, p.trims[i]);
    }
}

// An element that is not a face is returned as its own surface, so callers may pass either kind. A
// face whose base surface cannot be read gives 0.
int base_surface(int element)
{
    if (entity_ptype_at_v4(element_entry_v4(element)) != CSG_TYPE_FACE) return element;
    int surface = 0, type = 0, ier = 0;
    get_face_base_surface_v4(&element, &surface, &type, &ier);
    return ier == 0 ? surface : 0;
}

// The search box of two faces: their boxes' overlap (or union) grown by the
// tolerance; one box alone when the other cannot be read. False when neither.
bool search_box(int f1, int f2, bool overlap, bool warn, double box[6])
{
    double b1[6], b2[6];
    int status = 0;
    const bool has1 = get_face_box_v4(f1, b1, &status), has2 = get_face_box_v4(f2, b2, &status);
    const double tol = pick_tolerance();
    if (!has1 && !has2) {
        if (warn) print_error_message("<ERROR>: Failed to get volumes\n");
        return false;
    }
    if (!has1 || !has2) {
        if (warn)
            print_warn_message(!has1 ? "<WARNING>: Failed to get volume for face 1\n"
                                     : "<WARNING>: Failed to get volume for face 2\n");
        const double* b = has1 ? b1 : b2;
        // Boxes hold low and high in turn for x, y and z, so even indices move down by the
        // tolerance and odd ones up.
        for (int i = 0; i < 6; ++i) box[i] = b[i] + (i % 2 ? tol : -tol);
        return true;
    }
    for (int a = 0; a < 3; ++a) {
        const double lo1 = b1[2 * a], lo2 = b2[2 * a], hi1 = b1[2 * a + 1], hi2 = b2[2 * a + 1];
        // With x ranges 0..10 and 8..20 and a tolerance of 0.1, the overlap gives 7.9..10.1 and
        // the union -0.1..20.1. Faces further apart than the tolerance give an overlap whose low
        // exceeds its high; that still returns true, and the caller falls back on the union.
        box[2 * a] = (overlap ? std::max(lo1, lo2) : std::min(lo1, lo2)) - tol;
        box[2 * a + 1] = (overlap ? std::min(hi1, hi2) : std::max(hi1, hi2)) + tol;
    }
    return true;
}

// The curve element (he_id of the curve slot) of edge slot id; 0 when none.
int edge_curve_element(const GCO_Block* block, int edge, int* curve)
{
    const GCO_Edge* e = brep_edge(block, edge);
    *curve = e ? e->curvid : -1;
    // The curve id is checked against the block before it is used as an index; the raw id has
    // already gone out through curve, so callers must test the returned element first.
    if (!e || e->curvid < 1 || e->curvid >= block->max_ents) return 0;
    return block->gco_data[e->curvid].he_id;
}

// State carried through the search of one pick. The slots s1, s2 and trims hold only while the
// current face pair is in scratch; found keeps CATIA element numbers, which outlive the release of
// the slots.
struct Edge_Search {
    Pick_Scratch scratch;
    int s1 = -1, s2 = -1;
    std::vector<int> trims; // trim surfaces' gco ids
    std::vector<int> found;
    int single = 0; // V: the edge on both faces when only one was
};

// The slot the map gives a curve element; -1 when none (its scratch gone).
int mapped_curve(const Edge_Search& s, int element)
{
    // Entry 0 of the map holds the negated highest element number: with -500 there, elements 1 to
    // 500 may be looked up and 501 gives -1.
    const int* map = s.scratch.gco_ids;
    if (!map || element < 1 || element > -map[0]) return -1;
    const int id = map[element];
    return id > 0 && id < s.scratch.block->max_ents ? id : -1;
}

// True at once when the candidate and the picked face carry the same CATIA element, which spares
// the geometric test; otherwise the edge is measured against the picked surface within the pick
// tolerance.
bool on_face(Edge_Search& s, int sc, int picked_surface, int edge)
{
    const GCO_Data* slots = s.scratch.block->gco_data;
    if (sc >= 0 && picked_surface >= 0 && slots[sc].he_id == slots[picked_surface].he_id)
        return true;
    return edge_on_surface_gco(edge, picked_surface, pick_tolerance(), s.scratch.block->gco_data);
}

// One loop of a candidate face: its edges on both picked faces, bounded by
// the trims; a chain that starts at one trim and never reaches another is
// dropped at the loop's end when the trims come in pairs.
void search_loop(Edge_Search& s, const GCO_Face* face, int first, int count, int sc)
{
    GCO_Block* block = s.scratch.block;
    // P is the state of the walk round the loop: 0 outside a chain, and the negative trim state of
    // the opening edge while a chain is open.
    int P = 0;
    size_t chain_start = s.found.size();
    for (int i = first; i < first + count; ++i) {
        const int edge = face->edgeptr[i];
        if (edge <= 0 || !brep_edge(block, edge)) continue;
        int curve = -1;
        const int N = edge_curve_element(block, edge, &curve);
        // Neighbouring faces share edges, so a curve already found through another loop or
        // candidate is skipped before it can touch the chain state or single.
        if (N <= 0 || std::find(s.found.begin(), s.found.end(), N) != s.found.end()) continue;
        if (!on_face(s, sc, s.s1, edge) || !on_face(s, sc, s.s2, edge)) continue;
        // The sign tells whether the fallback in find_pick_edges_gco may use the edge. A first
        // edge 57 sets 57; if it is accepted below, single becomes -57. If it is rejected and a
        // second edge passes both faces, single turns to -57 as well.
        s.single = s.single == 0 ? N : -s.single;
        bool accepted = s.trims.empty();
        if (!accepted) {
            const int T = edge_trim_state_gco(curve, static_cast<int>(s.trims.size()),
                                              s.trims.data(), pick_tolerance(), block->gco_data);
            // The edge touches no trim and no chain is open, so it lies outside the trimmed
            // stretch. It leaves single as set above, which is what lets a lone untrimmed edge be
            // used later.
            if (T == 0 && P == 0) continue;
            int G = 0;
            // The previous curve can be compared only while its slot is mapped; one found through
            // a candidate already released gives -1 and cannot carry a chain on.
            const int last = s.found.empty() ? -1 : mapped_curve(s, s.found.back());
            // Inside a chain an edge that touches no trim must continue the last one tangentially.
            // The opening state, -1 or -2, decides which of the two curves goes first in the test,
            // so a chain can be followed in either direction.
            if (last > 0 && P == -1)
                G = curves_meet_tangent_gco(last, curve, pick_tolerance(), block->gco_data);
            if (last > 0 && P == -2)
                G = curves_meet_tangent_gco(curve, last, pick_tolerance(), block->gco_data);
            accepted = T != 0 || G == 1;
            // Remembers the length of found before the opening edge goes in, so that cutting back
            // to it removes that edge along with the rest of the chain.
            if (accepted && T < 0 && P == 0) chain_start = s.found.size();
            // The first negative state opens a chain and the next closes it. With two trims,
            // states -1, 0, -1 keep all three edges if the middle one is tangent, and P ends at 0;
            // states -1, 0 leave P at -1 and both edges are dropped below.
            if (T < 0 && P == 0)
                P = T;
            else if (T < 0 && P < 0)
                P = 0;
        }
        if (!accepted) continue;
        s.found.push_back(N);
        s.single = -s.single;
    }
    // With an odd number of trims, such as one, an open chain is complete as it stands and stays.
    if (P < 0 && s.trims.size() % 2 == 0) s.found.resize(chain_start);
}

void search_candidate(Edge_Search& s, int index, int candidate)
{
    if (trace()) print_debug_message("<DEBUG>: Read face %d %d\n", index, candidate);
    // The mark is taken above the picked faces and trims, so the release at the end frees the
    // candidate alone and the next one reuses its slots.
    const int mark = s.scratch.end;
    int sc = -1, status = 0;
    const GCO_Face* face = read_scratch_face_gco(&s.scratch, candidate, &sc, &status);
    if (face) {
        int at = 0;
        // A face with ndom 0 is still walked as one loop. The edges of all loops lie in one flat
        // array: with 3 and 4 edges the loops start at 0 and 3.
        const int loops = std::max(face->ndom, 1);
        for (int l = 0; l < loops; ++l) {
            const int n = face->nedges ? face->nedges[l] : 0;
            search_loop(s, face, at, n, sc);
            at += n;
        }
    }
    release_pick_scratch(&s.scratch, mark);
}

// The first pass looks only where the boxes of the two faces overlap; the second, run when the
// first found nothing, takes their union and so admits more candidates.
void search_passes(Edge_Search& s, const std::vector<int>& faces, int f1, int f2)
{
    const int b1 = base_surface(f1), b2 = base_surface(f2);
    for (int pass = 1; pass <= 2 && s.found.empty(); ++pass) {
        double box[6];
        if (pass == 2 && trace()) print_debug_message("<DEBUG>: Minimal volumn search failed\n");
        if (!search_box(f1, f2, pass == 1, false, box)) return;
        // Each pass starts afresh, since the second can meet the same edges again and would flip
        // the sign left by the first.
        s.single = 0;
        const std::vector<int> candidates = select_candidate_faces_gco(faces, box, b1, b2);
        for (size_t i = 0; i < candidates.size(); ++i)
            search_candidate(s, static_cast<int>(i), candidates[i]);
    }
}

} // namespace

// Tries each pair of faces from the two sides of the pick until one yields edges. Scratch is
// stacked for a pair: picked faces first, then trims, then one candidate at a time, and it is
// released in the reverse order.
std::vector<int> find_pick_edges_gco(int model, int feature_type, const Feature_Pick& pick,
                                     int* gco_ids, GCO_Block* block, int* count, int* status)
{
    print_pick(pick);
    *count = 0;
    int n = 0;
    const std::vector<int> faces = get_history_solid_faces_v4(feature_type, &n);
    if (faces.empty()) {
        print_error_message("<Error>: Failed to get faces for local solid\n");
        return {};
    }
    Edge_Search s;
    s.scratch = start_pick_scratch(model, block, gco_ids);
    for (int f1 : pick.face1.faces) {
        for (int f2 : pick.face2.faces) {
            // The first pair with edges settles the pick; the remaining pairs are passed over.
            if (!s.found.empty()) break;
            const int S0 = s.scratch.end;
            read_scratch_face_gco(&s.scratch, f1, &s.s1, status);
            read_scratch_face_gco(&s.scratch, f2, &s.s2, status);
            double box[6];
            // Made only to check that at least one box can be read, and to warn if not;
            // search_passes builds its own boxes. A failure ends the whole search, not just this
            // pair, and skips the fallback below.
            if (!search_box(f1, f2, true, true, box)) {
                release_pick_scratch(&s.scratch, S0);
                *count = static_cast<int>(s.found.size());
                return s.found;
            }
            s.trims.clear();
            for (const Pick_Faces& t : pick.trims) {
                int ts = -1;
                // Only the first face of a trim is used. A trim without faces still adds -1, so
                // the number of trims, whose parity search_loop tests, matches the pick.
                if (!t.faces.empty()) read_scratch_face_gco(&s.scratch, t.faces[0], &ts, status);
                s.trims.push_back(ts);
            }
            search_passes(s, faces, f1, f2);
            release_pick_scratch(&s.scratch, S0);
            if (trace())
                print_debug_message("<DEBUG>: Found %d edges\n", static_cast<int>(s.found.size()));
        }
    }
    // If trimming rejected everything but single is still positive, that edge is returned
    // untrimmed rather than nothing.
    if (s.single > 0 && s.found.empty()) {
        print_debug_message("<DEBUG>: only found one edge but failed on trimming\n");
        s.found.push_back(s.single);
    }
    *count = static_cast<int>(s.found.size());
    return s.found;
}

namespace {

// Both ways: some parent edge's end meets this curve and this curve's end
// meets some parent edge.
bool links_parent_edges(GCO_Block* block, int curve, const GCO_Feature_Info* fi)
{
    // The two directions may be met by different parents: a curve bridging parents A and B can get
    // forward from B and backward from A. Without parent edges the answer is false.
    bool forward = false, backward = false;
    const double tol = pick_tolerance();
    for (int i = 0; i < fi->num_edges && !(forward && backward); ++i) {
        const GCO_Edge* parent = brep_edge(block, fi->edge_ids[i]);
        if (!parent) continue;
        forward = forward || curves_meet_tangent_gco(curve, parent->curvid, tol, block->gco_data);
        backward = backward || curves_meet_tangent_gco(parent->curvid, curve, tol, block->gco_data);
    }
    return forward && backward;
}

// Walks the candidate's loops as search_candidate does, but an edge is kept for joining the parent
// edges; neither the picked faces nor the trims are tested here.
void gap_candidate(Edge_Search& s, int candidate, const GCO_Feature_Info* fi)
{
    const int mark = s.scratch.end;
    int sc = -1, status = 0;
    const GCO_Face* face = read_scratch_face_gco(&s.scratch, candidate, &sc, &status);
    const int loops = face ? std::max(face->ndom, 1) : 0;
    for (int l = 0, at = 0; l < loops; ++l) {
        const int n = face->nedges ? face->nedges[l] : 0;
        for (int i = at; i < at + n; ++i) {
            int curve = -1;
            const int edge = face->edgeptr[i];
            const int N = edge > 0 ? edge_curve_element(s.scratch.block, edge, &curve) : 0;
            if (N <= 0 || std::find(s.found.begin(), s.found.end(), N) != s.found.end()) continue;
            if (links_parent_edges(s.scratch.block, curve, fi)) s.found.push_back(N);
        }
        at += n;
    }
    release_pick_scratch(&s.scratch, mark);
}

} // namespace

// Unlike find_pick_edges_gco this goes through every face pair and gathers the results, because a
// feature may have several gaps. It returns empty without a message when the solid has no faces or
// the slot no feature data.
std::vector<int> find_gap_edges_gco(int model, int feature_type, const Feature_Pick& pick,
                                    int feature, int* gco_ids, GCO_Block* block, int* count,
                                    int* status)
{
    print_pick(pick);
    *count = 0;
    int n = 0;
    const std::vector<int> faces = get_history_solid_faces_v4(feature_type, &n);
    const GCO_Feature_Info* fi = slot_feature_info(block, feature);
    if (faces.empty() || !fi) return {};
    Edge_Search s;
    s.scratch = start_pick_scratch(model, block, gco_ids);
    for (int f1 : pick.face1.faces) {
        for (int f2 : pick.face2.faces) {
            const int S0 = s.scratch.end;
            read_scratch_face_gco(&s.scratch, f1, &s.s1, status);
            read_scratch_face_gco(&s.scratch, f2, &s.s2, status);
            double box[6];
            // A single pass with the union box; a pair with no readable box is skipped and the
            // next one tried.
            if (search_box(f1, f2, false, false, box))
                for (int c :
                     select_candidate_faces_gco(faces, box, base_surface(f1), base_surface(f2)))
                    gap_candidate(s, c, slot_feature_info(block, feature));
            release_pick_scratch(&s.scratch, S0);
        }
    }
    *count = static_cast<int>(s.found.size());
    return s.found;
}

namespace {

// The local solid's faces near the picked face, narrowed to those on its
// base surface when any is; a face whose box cannot be read stays.
std::vector<int> near_faces(const std::vector<int>& faces, int picked, const double box[6])
{
    std::vector<int> candidates;
    for (int f : faces) {
        double fb[6];
        int status = 0;
        if (!get_face_box_v4(f, fb, &status)) {
            candidates.push_back(f);
            continue;
        }
        bool overlap = true;
        for (int a = 0; a < 3 && overlap; ++a) {
            const double lo = box[2 * a], hi = box[2 * a + 1], x = fb[2 * a], y = fb[2 * a + 1];
            // On each axis one end of the face lies inside the box, or the face spans it. For a
            // box of 0..10, both 5..20 and -5..20 overlap but 10..20 does not, as the comparisons
            // are strict; the caller's tolerance lets touching faces in.
            overlap = (lo < x && x < hi) || (lo < y && y < hi) || (x < lo && hi < y);
        }
        if (overlap) candidates.push_back(f);
    }
    const int b = base_surface(picked);
    std::vector<int> same;
    for (int c : candidates)
        if (base_surface(c) == b) same.push_back(c);
    // When no candidate shares the base surface, all of them go on to the geometric test, so the
    // same surface stored under another element can still match.
    return same.empty() ? candidates : same;
}

// A face counts as on the surface when each of its usable edges is; the first that is not ends
// both loops. An unreadable face gives false, and a face without usable edges gives true.
bool face_on_surface(Pick_Scratch& scratch, int candidate, int surface)
{
    const int mark = scratch.end;
    int sc = -1, status = 0;
    const GCO_Face* face = read_scratch_face_gco(&scratch, candidate, &sc, &status);
    bool on = face != nullptr;
    const int loops = face ? std::max(face->ndom, 1) : 0;
    for (int l = 0, at = 0; l < loops && on; ++l) {
        const int n = face->nedges ? face->nedges[l] : 0;
        for (int i = at; i < at + n && on; ++i)
            if (face->edgeptr[i] > 0 && brep_edge(scratch.block, face->edgeptr[i]))
                on = edge_on_surface_gco(face->edgeptr[i], surface, pick_tolerance(),
                                         scratch.block->gco_data) == 1;
        at += n;
    }
    release_pick_scratch(&scratch, mark);
    return on;
}

} // namespace

// Results of all picked faces are gathered without removing duplicates, so a face lying on the
// surfaces of two picked faces is listed twice.
std::vector<int> find_pick_faces_gco(int model, int feature_type, const Feature_Pick& pick,
                                     int* gco_ids, GCO_Block* block, int* count, int* status)
{
    if (trace()) print_group("<DEBUG>: Face 1", pick.face1);
    *count = 0;
    int n = 0;
    const std::vector<int> faces = get_history_solid_faces_v4(feature_type, &n);
    if (faces.empty()) {
        print_error_message("<Error>: Failed to get faces for local solid\n");
        return {};
    }
    Pick_Scratch scratch = start_pick_scratch(model, block, gco_ids);
    std::vector<int> found;
    const double tol = pick_tolerance();
    for (int F : pick.face1.faces) {
        const int S0 = scratch.end;
        int sF = -1;
        read_scratch_face_gco(&scratch, F, &sF, status);
        double box[6];
        int box_status = 0;
        // A picked face without a box (a plane) searches the whole solid.
        if (!get_face_box_v4(F, box, &box_status))
            for (int i = 0; i < 6; ++i) box[i] = i % 2 ? 1e300 : -1e300;
        // Without a slot for the picked face there is no surface to test against, so it adds
        // nothing and the next one is tried.
        if (sF >= 0) {
            for (int i = 0; i < 6; ++i) box[i] += i % 2 ? tol : -tol;
            const std::vector<int> candidates = near_faces(faces, F, box);
            if (trace()) {
                print_debug_message("<DEBUG>: local solide \n");
                for (size_t i = 0; i < candidates.size(); ++i) {
                    // The number printed is the face's position in the local solid counted from 1,
                    // not its element number.
                    const auto at = std::find(faces.begin(), faces.end(), candidates[i]);
                    print_debug_message("<DEBUG>: %d *FAC%d\n", static_cast<int>(i),
                                        static_cast<int>(at - faces.begin()) + 1);
                }
            }
            for (int c : candidates)
                if (face_on_surface(scratch, c, sF)) found.push_back(c);
        }
        release_pick_scratch(&scratch, S0);
    }
    *count = static_cast<int>(found.size());
    return found;
}
