// vertex_constraint_multi_point: a vertex where every edge crosses, fixed
// through three of its faces.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fixer/constraints/constraint_ordering.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/fixer_codes.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/constraints/vertex_constraint_ordering.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "runtime/messages.h"

namespace {

// Two surfaces generally meet in a curve, and a third is needed to cut that curve in a point.
constexpr int kChosen = 3;

// One face at the vertex, with its unit normal there. The counts cover all point entries of the
// face, not just those for this vertex, and are filled only for planes.
struct Face_At {
    int face;
    bool plane;
    Vec3 normal;
    int eights = 0, nines = 0; // ranking counts, negated once skipped as parallel
};

// The working state for one vertex. Faces move from candidates to fixed until three are found;
// whatever is left in candidates is later ordered after the chosen three. The block and records
// are borrowed from the caller.
struct Multi {
    GCO_Block* block;
    surface_constraints* records;
    int v;
    std::vector<Face_At> fixed, candidates;
};

bool point_entry_for(const surface_constraints& r, int v, int type)
{
    for (int j = r.fconstraint; j < r.nconstraint; ++j)
        if (r.constraints[j].type == type && r.constraints[j].face_id == v) return true;
    return false;
}

// Step 2: a plane is a candidate unless it carries face constraints or more
// than one resolved point; any other face is fixed unless it already has a
// resolved entry for the vertex.
void classify(Multi& m, Face_At f)
{
    // f is a copy, so the counts made here travel with it into the list. A plane with one resolved
    // and two unresolved points becomes a candidate with eights 1 and nines 2, while one with two
    // resolved points is fixed.
    const surface_constraints& r = m.records[f.face];
    if (f.plane) {
        bool fixed = false;
        for (int j = 0; j < r.nconstraint; ++j) {
            const int t = r.constraints[j].type;
            if (t == CONSTRAINT_POINT) ++f.eights;
            if (t == CONSTRAINT_VERTEX) ++f.nines;
            if (t < CONSTRAINT_POINT) fixed = true;
        }
        (fixed || f.eights > 1 ? m.fixed : m.candidates).push_back(f);
        return;
    }
    // Such a face goes into neither list, so apply_choice will neither order nor retype it.
    if (r.nconstraint > 0 && point_entry_for(r, m.v, CONSTRAINT_POINT)) return;
    m.fixed.push_back(f);
}

// Expects unit vectors. Gives 0 for parallel or opposite normals and 1 for perpendicular ones. A
// limit of 0.1 therefore rejects angles below about 26 degrees, and 0.01 those below about 8.
double off_parallel(const Vec3& a, const Vec3& b)
{
    return std::fabs(std::fabs(a.x * b.x + a.y * b.y + a.z * b.z) - 1.0);
}

// Candidates that precede others stand before them.
void sort_candidates(Multi& m)
{
    const size_t n = m.candidates.size();
    // Swapping neighbours need not settle if the precedences form a ring, so the number of passes
    // is capped, at 9 for three candidates. Faces that precede each other are not swapped, as they
    // would change places on every pass.
    for (size_t step = 0; step < n * n; ++step) {
        bool swapped = false;
        for (size_t i = 0; i + 1 < n; ++i)
            if (face_precedes(m.records, m.candidates[i + 1].face, m.candidates[i].face) &&
                !face_precedes(m.records, m.candidates[i].face, m.candidates[i + 1].face)) {
                std::swap(m.candidates[i], m.candidates[i + 1]);
                swapped = true;
            }
        if (!swapped) return;
    }
}

// With plane_rule a plane is compared only with the fixed planes, so being parallel to the normal
// of a fixed curved face no longer rules it out. With nothing fixed yet the answer is false.
bool parallel_to_fixed(const Multi& m, const Face_At& c, double limit, bool plane_rule)
{
    for (const Face_At& f : m.fixed) {
        if (plane_rule && c.plane && !f.plane) continue;
        if (off_parallel(c.normal, f.normal) < limit) return true;
    }
    return false;
}

// Step 5: candidates without point constraints, not nearly parallel to a fixed face.
void fix_free_candidates(Multi& m)
{
    for (size_t i = 0; i < m.candidates.size() && m.fixed.size() < kChosen;) {
        const Face_At& c = m.candidates[i];
        // A face fixed here takes part in the parallel test of the next candidate. It is copied
        // into fixed before the erase, which invalidates c, and i stays put because the next
        // candidate has moved into its place.
        if (c.eights == 0 && c.nines == 0 && !parallel_to_fixed(m, c, 0.1, false)) {
            m.fixed.push_back(c);
            m.candidates.erase(m.candidates.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
}

// Step 6's choice: the index of the best candidate, or -1.
int best_candidate(Multi& m, bool plane_rule)
{
    int best = -1;
    for (size_t i = 0; i < m.candidates.size(); ++i) {
        Face_At& c = m.candidates[i];
        // Negating the counts ranks a skipped candidate below unskipped ones if a later call
        // accepts it: -1 loses to 0. Taking the absolute value first keeps the sign negative
        // however often the candidate is skipped.
        if (parallel_to_fixed(m, c, 0.01, plane_rule)) {
            c.eights = -std::abs(c.eights);
            c.nines = -std::abs(c.nines);
            continue;
        }
        bool preceded = false;
        // Every earlier candidate counts here, even one just skipped as parallel, so a face is not
        // taken ahead of one that must come before it.
        for (size_t j = 0; j < i && !preceded; ++j)
            preceded = face_precedes(m.records, m.candidates[j].face, c.face) != 0;
        if (preceded) continue;
        const Face_At* b = best >= 0 ? &m.candidates[best] : nullptr;
        // Resolved points decide first, then unresolved ones: (1, 0) beats (0, 3), and (1, 2)
        // beats (1, 1). On a tie the earlier candidate stays, which keeps the sorted order.
        if (!b || c.eights > b->eights || (c.eights == b->eights && c.nines > b->nines))
            best = static_cast<int>(i);
    }
    return best;
}

void take_candidate(Multi& m, int i)
{
    m.fixed.push_back(m.candidates[i]);
    m.candidates.erase(m.candidates.begin() + i);
}

// Changes every point entry the face has for the vertex, where entry_for would stop at the first.
void retype_entries(surface_constraints* records, int face, int v, int type, int iso)
{
    surface_constraints& r = records[face];
    for (int j = r.fconstraint; j < r.nconstraint; ++j) {
        constraint_item& c = r.constraints[j];
        if ((c.type == CONSTRAINT_POINT || c.type == CONSTRAINT_VERTEX) && c.face_id == v) {
            c.type = type;
            c.iso_type = iso;
        }
    }
}

// "face after chosen" unless the face already precedes it.
void after_chosen(surface_constraints* records, int chosen, int face, const char* done,
                  const char* prevented)
{
    // The precedence is tested first, so set_face_after is not even called for a pair that would
    // contradict it. The "prevented" message also covers a call that failed.
    const bool recorded =
        !face_precedes(records, face, chosen) && set_face_after(records, chosen, face) == 0;
    if (fix_solid_debug) print_debug_message(recorded ? done : prevented, face, chosen);
}

// Without a third, fixed must hold three faces. With one, fixed holds two, and the third must
// already be out of candidates; otherwise it would be ordered after itself below.
void apply_choice(Multi& m, Vertex_Data& vd, const Face_At* third)
{
    surface_constraints* records = m.records;
    const int state = third ? VERTEX_FIX_THREE_FACES_PARALLEL : VERTEX_FIX_THREE_FACES;
    const int chosen[kChosen] = {m.fixed[0].face, m.fixed[1].face,
                                 third ? third->face : m.fixed[2].face};
    vd.fix_state = state;
    // fix_ref takes rows of the records array, whereas the messages print surface ids.
    for (int k = 0; k < kChosen; ++k) vd.fix_ref[k] = chosen[k];
    if (fix_solid_debug)
        print_debug_message(third ? "3pt type -5 vertex %d to use faces %d %d %d\n"
                                  : "3pt vertex %d to use faces %d %d %d\n",
                            vd.vertex, records[chosen[0]].surf_gco_id,
                            records[chosen[1]].surf_gco_id, records[chosen[2]].surf_gco_id);
    for (const Face_At& c : m.candidates) {
        if (fix_solid_debug)
            print_debug_message("face %d constrained to vertex %d, existing n8 %d\n",
                                records[c.face].surf_gco_id, vd.vertex, std::abs(c.eights));
        retype_entries(records, c.face, m.v, CONSTRAINT_POINT, POINT_MULTI);
    }
    if (third) {
        if (fix_solid_debug)
            print_debug_message("face %d constrained to type -5 vertex %d, existing n8 %d\n",
                                records[third->face].surf_gco_id, vd.vertex,
                                std::abs(third->eights));
        // In the parallel case the third face is both chosen and dependent: it is retyped like a
        // leftover candidate and, further down, ordered after the two fixed faces.
        retype_entries(records, third->face, m.v, CONSTRAINT_POINT, POINT_MULTI);
    }
    // The chosen faces' entries keep their type and change only their state.
    for (int k = 0; k < kChosen; ++k) {
        surface_constraints& r = records[chosen[k]];
        for (int j = r.fconstraint; j < r.nconstraint; ++j)
            if ((r.constraints[j].type == CONSTRAINT_POINT ||
                 r.constraints[j].type == CONSTRAINT_VERTEX) &&
                r.constraints[j].face_id == m.v)
                r.constraints[j].iso_type = POINT_MULTI;
    }
    for (int k = 0; third && k < 2; ++k)
        after_chosen(records, chosen[k], third->face, "constraint -5 %d is after %d\n",
                     "constraint -5 prevention for %d to be after %d\n");
    for (const Face_At& c : m.candidates)
        for (int k = 0; k < kChosen; ++k)
            after_chosen(records, chosen[k], c.face, "constraint -4 %d is after %d\n",
                         "constraint -4 prevention for %d to be after %d\n");
}

bool gather_faces(Multi& m, const Vertex_Data& vd, const int* group, int n)
{
    GCO_Vertex* vertex = fixer_vertex(m.block, vd.vertex);
    if (!vertex) return false;
    const double p[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
    // The normal is evaluated before the face is looked up, so one failing surface abandons the
    // vertex even if it has no face in the group. The records are still untouched at that point.
    for (int k = 0; k < vd.nsurfs && k < vd.capacity; ++k) {
        const int surface = vd.surfaces[k];
        double r[9], uv[2] = {0.0, 0.0};
        Vec3 normal;
        if (fixer_slot_type(m.block, surface) < 0 ||
            project_point_to_surface(p, m.block->gco_data, surface, 1e-5, 0, 1, r, uv) != 0 ||
            vec_cross_unit(Vec3{r[3], r[4], r[5]}, Vec3{r[6], r[7], r[8]}, &normal, 1e-5) != 0) {
            print_error_message("Error in surface normal evaluation for m point vertex %d\n",
                                vd.vertex);
            return false;
        }
        int face = -1;
        for (int i = 0; i < n && face < 0; ++i)
            if (m.records[group[i]].surf_gco_id == surface) face = group[i];
        if (face >= 0)
            classify(m, Face_At{face, fixer_slot_type(m.block, surface) == GCO_PLANE, normal});
    }
    return true;
}

} // namespace

int vertex_constraint_multi_point(GCO_Block* block, Face_Edge_Map*, Vertex_Data* vertex_data, int v,
                                  surface_constraints* records, const int* group, int n)
{
    Vertex_Data& vd = vertex_data[v];
    Multi m{block, records, v, {}, {}};
    if (!gather_faces(m, vd, group, n)) return -1;
    // With three or more faces fixed by classify, no candidate is added. Exactly three are then
    // used as they are, and more than three end in the -1 at the bottom.
    if (m.fixed.size() <= 2) {
        sort_candidates(m);
        fix_free_candidates(m);
        const int rounds = kChosen - static_cast<int>(m.fixed.size());
        for (int r = 0; r < rounds && m.fixed.size() < kChosen; ++r) {
            // Searched afresh each round, because the face just taken joins the parallel test and
            // shifts the positions of the later candidates.
            const int best = best_candidate(m, false);
            if (best < 0) break;
            take_candidate(m, best);
        }
    }
    if (m.fixed.size() == kChosen) {
        apply_choice(m, vd, nullptr);
        return 0;
    }
    // A second chance for four surfaces with two faces fixed: plane_rule lets in a plane that was
    // refused only for being parallel to a fixed curved face.
    if (m.fixed.size() == 2 && vd.nsurfs == 4) {
        const int best = best_candidate(m, true);
        if (best >= 0) {
            // Copied before the erase, since apply_choice reads it through a pointer while it
            // walks the shortened candidate list.
            const Face_At third = m.candidates[best];
            m.candidates.erase(m.candidates.begin() + best);
            apply_choice(m, vd, &third);
            return 0;
        }
    }
    if (fix_solid_debug)
        print_debug_message("Multi point constraint %d in %d required\n",
                            static_cast<int>(m.fixed.size()), vd.nsurfs);
    return -1;
}
