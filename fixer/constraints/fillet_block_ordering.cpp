/*
 * Records in the shared surface_constraints array which face comes after which, for psurfaces and
 * for fillet blocks. A block starts from one srev with a circular generator, collects faces
 * through the constraint entries until no more join, gets a single radius and then has its faces
 * ordered in two passes. Its flat faces come last, parallel pairs before perpendicular ones,
 * because those steps take only pairs that are still unrelated. Faces are indices into records;
 * surfaces are looked up in the block by the gco id that a record or entry carries. Radius changes
 * are written into the generators themselves.
 */
#include "fixer/constraints/fillet_block_ordering.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fixer/constraints/annulus_ordering.h"
#include "fixer/constraints/constraint_ordering.h"
#include "geometry/topology/fixer_access.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/constraints/surface_comparison.h"
#include "fixer/constraints/swept_geometry.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "runtime/messages.h"

namespace {

// What the block rules read of a surface.
struct Kind {
    int type = -1;
    GCO_Srev* srev = nullptr;
    GCO_Tcyl* tcyl = nullptr;
    const GCO_Generator* gen = nullptr;
    bool srev_or_tcyl() const { return srev || tcyl; }
    bool conic() const { return swept::conic_of(gen) != nullptr; }
    bool string() const { return swept::string_of(gen) != nullptr; }
    // The radius of a circular generator, or -1.
    double radius() const
    {
        const GCO_Conic* a = swept::arc_of(gen);
        return a ? a->hmajor : -1.0;
    }
};

// At most one of srev and tcyl is set, and gen stays null for every other type, so callers test
// the pointers before they use a kind. The pointers lead to the real records: unify_radius writes
// the new radius through them.
Kind kind_of(GCO_Block* block, int surface)
{
    Kind k;
    k.type = fixer_slot_type(block, surface);
    if (k.type == GCO_SREVOLUTION) {
        k.srev = fixer_record<GCO_Srev>(block, surface, GCO_SREVOLUTION);
        k.gen = k.srev->generator;
    } else if (k.type == GCO_TCYLINDER) {
        k.tcyl = fixer_record<GCO_Tcyl>(block, surface, GCO_TCYLINDER);
        k.gen = k.tcyl->generator;
    }
    return k;
}

Kind face_kind(GCO_Block* block, const surface_constraints* records, int f)
{
    return kind_of(block, records[f].surf_gco_id);
}

// A tcyl counts as flat when its generator is a string, since a straight line moved along a
// direction sweeps a plane. flat_normal is stricter and can still refuse such a face when it finds
// no line or no usable direction.
bool flat_kind(const Kind& k)
{
    return k.type == GCO_PLANE || (k.tcyl && k.string());
}

bool holds(const std::vector<int>& list, int face)
{
    return std::find(list.begin(), list.end(), face) != list.end();
}

void add_once(std::vector<int>* list, int face)
{
    if (!holds(*list, face)) list->push_back(face);
}

// Records y as coming after x, so the earlier face is passed first although the trace text names
// the later one first. A nonzero result means that the relation was refused; either_way relies on
// this to try the opposite order.
int after_debug(surface_constraints* records, int x, int y, const char* format)
{
    return record_after(records, x, y, format, print_debug_message);
}

} // namespace

// A neighbour that is not a psurface goes before f without further tests. Between two psurfaces an
// order already recorded is kept; otherwise f goes first only if face_precedes says so, or if the
// shared edge lies on no side of f's patch but on a side of the neighbour's. In the remaining
// cases, such as an edge on a side of both patches, f comes after n.
void order_psurf_constraints(GCO_Block* block, surface_constraints* records, int f)
{
    for (int j = 0; j < records[f].fconstraint; ++j) {
        const constraint_item c = records[f].constraints[j];
        const int n = c.face_id;
        // Entries without a face have a negative face_id, which must not be used as an index into
        // records.
        if (n < 0) continue;
        if (face_kind(block, records, n).type != GCO_PSURFACE) {
            after_debug(records, n, f, "constraint ps %d is after %d\n");
            continue;
        }
        if (in_before_list(records[f], n) || in_after_list(records[f], n)) continue;
        bool first = face_precedes(records, f, n) != 0;
        if (!first && (c.iso_type == 0 || c.iso_type > EDGE_SIDE_VMAX)) {
            // The edge is on no side of f's patch: f comes first when it is
            // on a side of N's.
            const int back = find_face_constraint(records, n, f);
            // A neighbour without an entry back to f is treated like one whose edge is on no side,
            // so first stays false and f is placed after n.
            const int iso = back >= 0 ? records[n].constraints[back].iso_type : 0;
            first = iso >= EDGE_SIDE_UMIN && iso <= EDGE_SIDE_VMAX;
        }
        if (first)
            after_debug(records, f, n, "constraint ps %d is after %d\n");
        else
            after_debug(records, n, f, "constraint ps %d is after %d\n");
    }
}

// Each fillet or elbow entry of a srev can start a block, but only while nothing comes before that
// srev. One failure sets the result to -1 and the remaining faces are still handled.
int check_fillet_blocks(GCO_Block* block, surface_constraints* records, const int* group, int n,
                        double tol)
{
    int result = 0;
    for (int i = 0; i < n; ++i) {
        const int f = group[i];
        for (int j = 0; j < records[f].nconstraint; ++j) {
            const int type = records[f].constraints[j].type;
            if (type != CONSTRAINT_FILLET && type != CONSTRAINT_ELBOW) continue;
            // nbefore is read again for each entry, because ordering a block can put faces before
            // this one or before later members of the group. Those faces are then already placed
            // by another block and start none of their own.
            if (face_kind(block, records, f).type != GCO_SREVOLUTION || records[f].nbefore != 0)
                continue;
            if (order_fillet_block(block, records, f, n, tol) == 0) continue;
            result = -1;
            if (fix_solid_debug) {
                print_error_message("Error in fillet block constraint processing");
                print_error_message(" for surface %d\n", records[f].surf_gco_id);
            }
        }
    }
    return result;
}

namespace {

// State of one growing block. b holds the member faces and is also the work list, p the flat ones
// among them, and s faces that touch the block at another radius or distance and are ordered with
// it but not grown from. links counts the members that joined through link().
struct Block_Build {
    GCO_Block* block;
    surface_constraints* records;
    double r, tol;
    std::vector<int> b, p, s;
    int links = 0;
};

bool near_radius(const Block_Build& bb, double radius)
{
    return radius >= 0.0 && std::fabs(bb.r - radius) < 0.01 * bb.r;
}

// The first matching entry in list order decides, and 0 stands for none. grow_ruling uses the
// answer to tell a srev that begins with a fillet from one that begins with an elbow.
int first_fillet_type(const surface_constraints& r)
{
    for (int j = 0; j < r.fconstraint; ++j)
        if (r.constraints[j].type == CONSTRAINT_FILLET || r.constraints[j].type == CONSTRAINT_ELBOW)
            return r.constraints[j].type;
    return 0;
}

void link(Block_Build& bb, int n)
{
    add_once(&bb.b, n);
    ++bb.links;
}

// A fillet or elbow link from member m of kind km towards n on surface t.
void grow_fillet_link(Block_Build& bb, const Kind& km, int n, const Kind& t)
{
    // From a srev with a conic generator the block continues into a tcyl of the same radius, or
    // into a straight srev whose line runs at distance r from its axis. With r = 2, a distance of
    // 2.01 makes a link, while 3 only makes a secondary face. From a straight srev or a tcyl the
    // way leads only to a srev of radius r.
    if (km.srev && km.conic()) {
        if (t.tcyl && near_radius(bb, t.radius())) {
            link(bb, n);
        } else if (t.srev && t.string()) {
            double d;
            // Without a usable distance the neighbour joins neither list.
            if (srev_line_generator_axis_distance(t.srev, 0.01 * bb.r, &d) != 0) return;
            if (std::fabs(bb.r - d) < 0.01 * bb.r)
                link(bb, n);
            else
                add_once(&bb.s, n);
        }
    } else if ((km.srev && km.string()) || km.tcyl) {
        if (t.srev && near_radius(bb, t.radius())) link(bb, n);
    }
}

// The ruling contact (type 6) from member m.
void grow_ruling(Block_Build& bb, const Kind& km, int kfirst, int n, const Kind& t)
{
    // A tcyl brings in the flat faces it runs into, noted in p as well for the later pairing. A
    // straight tcyl also brings in a round one of radius r, but this does not count as a link, so
    // a block held together only by such contacts still goes to the annulus ordering.
    if (km.tcyl) {
        if (t.type == GCO_PLANE || (t.tcyl && t.string() && km.conic())) {
            add_once(&bb.b, n);
            add_once(&bb.p, n);
        } else if (t.tcyl && near_radius(bb, t.radius()) && km.string()) {
            add_once(&bb.b, n);
        }
    } else if (km.srev && t.tcyl && t.radius() >= 0.0) {
        // Even at a matching radius the tcyl is only secondary unless the srev's first fillet or
        // elbow entry is a fillet.
        if (kfirst == CONSTRAINT_FILLET && near_radius(bb, t.radius()))
            link(bb, n);
        else
            add_once(&bb.s, n);
    }
}

// Goes through one member's face entries and adds the neighbours that continue the block. Planes
// in b add nothing, since every rule here needs the member to be a srev or a tcyl.
void grow_from(Block_Build& bb, int m)
{
    const Kind km = face_kind(bb.block, bb.records, m);
    const int kfirst = km.srev && km.conic() ? first_fillet_type(bb.records[m]) : 0;
    for (int j = 0; j < bb.records[m].fconstraint; ++j) {
        const constraint_item c = bb.records[m].constraints[j];
        const int n = c.face_id;
        // Skipping known members keeps links a count of new faces and stops two neighbours from
        // adding each other again.
        if (n < 0 || holds(bb.b, n)) continue;
        const Kind t = kind_of(bb.block, c.surf_gco_id);
        switch (c.type) {
        case CONSTRAINT_IDENTICAL:
        case CONSTRAINT_SAME_SURFACE:
        case CONSTRAINT_RELATED:
            // Equal radius is enough for these closer relations. The case then falls through so
            // that a srev of another radius, or with a straight generator, can still join by
            // having the same profile; add_once makes a second hit harmless.
            if (km.srev && t.srev && near_radius(bb, t.radius())) add_once(&bb.b, n);
            [[fallthrough]];
        case CONSTRAINT_SAME_PROFILE:
            if (km.srev && t.srev && c.iso_type != ISO_CONSTANT_U &&
                compare_srev_generators(km.srev, t.srev, bb.tol) == 0)
                add_once(&bb.b, n);
            break;
        case CONSTRAINT_TOUCH:
            // A straight srev takes in any flat face it touches, but a conic one only across an
            // edge of constant u.
            if (km.srev && (km.string() || (km.conic() && c.iso_type == ISO_CONSTANT_U)) &&
                flat_kind(t)) {
                add_once(&bb.b, n);
                add_once(&bb.p, n);
            }
            break;
        case CONSTRAINT_RULING: grow_ruling(bb, km, kfirst, n, t); break;
        case CONSTRAINT_FILLET:
        case CONSTRAINT_ELBOW: grow_fillet_link(bb, km, n, t); break;
        default: break;
        }
    }
}

void set_radius(GCO_Conic* c, double r, const char* format)
{
    // The new radius is stored in every case; only the trace depends on the size of the change.
    // For r = 10 a change from 10.05 is reported, one from 10.00005 is not.
    if (std::fabs(c->hmajor - r) > r * 1e-5 && fix_solid_debug)
        print_debug_message(format, c->hmajor, r);
    c->hmajor = r;
}

// Straight srevs are only reported and their geometry is left alone. The radius at each end of the
// line is its distance from the axis, and it is compared with r where a fillet meets that end.
void report_linear_radius(const Block_Build& bb, int f, const Kind& k)
{
    swept::Axis axis;
    Vec3 g0, g1, gd;
    if (!swept::srev_axis(k.srev, &axis) || !swept::line_generator(k.gen, &g0, &g1, &gd)) return;
    const double d0 = swept::line_distance(axis.a0, axis.d, g0);
    const double d1 = swept::line_distance(axis.a0, axis.d, g1);
    const surface_constraints& r = bb.records[f];
    for (int j = 0; j < r.fconstraint && fix_solid_debug; ++j) {
        const constraint_item& c = r.constraints[j];
        if (c.type != CONSTRAINT_FILLET || c.iso_type != ISO_CONSTANT_U) continue;
        // A line with an end on the axis, or within one percent of r from it, is not reported at
        // all.
        if (d0 <= 0.01 * bb.r || d1 <= 0.01 * bb.r) continue;
        // value1 selects the end: below 0.1 the first end's distance is checked, above 0.9 the
        // second's, and a fillet in between is ignored.
        if (c.value1 < 0.1 && std::fabs(d0 - bb.r) > bb.r * 1e-5)
            print_debug_message("Fillet blend linear srev radius %.9f to %.9f\n", d0, bb.r);
        if (c.value1 > 0.9 && std::fabs(d1 - bb.r) > bb.r * 1e-5)
            print_debug_message("Fillet blend linear srev radius %.9f to %.9f\n", d1, bb.r);
    }
}

// One radius for the whole block.
void unify_radius(const Block_Build& bb)
{
    // The first member's radius wins over the others, which differ from it by little. Planes and
    // straight tcyls in b have no conic and pass through unchanged.
    for (int f : bb.b) {
        const Kind k = face_kind(bb.block, bb.records, f);
        GCO_Conic* c = const_cast<GCO_Conic*>(swept::conic_of(k.gen));
        if (k.srev && c) {
            set_radius(c, bb.r, "Fillet corner srev radius %.9f to %.9f\n");
            // The evaluation cache has to go with the radius change, or later evaluations could
            // still use values made for the old radius.
            free_srevolution_eval_data(&k.srev->eval_cache);
        } else if (k.tcyl && c) {
            set_radius(c, bb.r, "Fillet blend tcyl radius %.9f to %.9f\n");
            free_tcylinder_eval_data(&k.tcyl->eval_cache);
        } else if (k.srev && k.string()) {
            report_linear_radius(bb, f, k);
        }
    }
}

} // namespace

// Grows the block from f, whose own radius becomes r for all the tests and for the final radius. A
// srev without a circular generator is no error and gives 0 with nothing done.
int order_fillet_block(GCO_Block* block, surface_constraints* records, int f, int n, double tol)
{
    const Kind k = face_kind(block, records, f);
    if (!k.srev) return -1;
    if (k.radius() < 0.0) return 0;
    Block_Build bb{block, records, k.radius(), tol, {f}, {}, {}};
    // Walks by index and reads the size anew each time, because grow_from appends to the same
    // list. It ends because a face enters b only once.
    for (size_t i = 0; i < bb.b.size(); ++i) grow_from(bb, bb.b[i]);
    // This does not end the function: members that joined through a shared profile or a flat
    // contact are still ordered below.
    if (bb.links == 0) order_annulus_constraints(block, records, f, n);
    if (bb.b.size() <= 1) return 0;
    // Must come before the ordering passes, so that their profile comparisons see members with
    // equal radii.
    unify_radius(bb);
    // A face can be put in s by one member and later join b through another, so s is merged
    // without duplicates.
    std::vector<int> all = bb.b;
    for (int x : bb.s) add_once(&all, x);
    order_fillet_block_faces(block, records, all, bb.s, tol);
    if (!bb.p.empty())
        order_parallel_flat_faces(block, records, bb.p.data(), static_cast<int>(bb.p.size()),
                                  all.data(), static_cast<int>(all.size()));
    return 0;
}

namespace {

int fillet_count(const surface_constraints& r)
{
    int c = 0;
    for (int j = 0; j < r.fconstraint; ++j)
        if (r.constraints[j].type == CONSTRAINT_FILLET || r.constraints[j].type == CONSTRAINT_ELBOW)
            ++c;
    return c;
}

// Tries "second after first"; when refused, the other way round. The trace
// names the later face first for the one recorded.
void either_way(surface_constraints* records, int first, int second, const char* format)
{
    if (after_debug(records, first, second, format) != 0)
        after_debug(records, second, first, format);
}

bool same_profile(const Kind& g, const Kind& t, double tol)
{
    return g.srev && t.srev && compare_srev_generators(g.srev, t.srev, tol) == 0;
}

// A conic tcyl sits in the middle of the order: the srevs at its fillet or elbow entries come
// before it and the flat faces along its rulings after it.
void first_pass_tcyl(surface_constraints* records, int g, const constraint_item& c, const Kind& t)
{
    const int n = c.face_id;
    if (c.type == CONSTRAINT_RULING && flat_kind(t))
        after_debug(records, n, g, "constraint 10a - %d is after %d\n");
    else if ((c.type == CONSTRAINT_FILLET || c.type == CONSTRAINT_ELBOW) && t.srev)
        after_debug(records, g, n, "constraint 10b - %d is after %d\n");
}

// A conic srev goes before the block faces it meets. Neighbours outside all are left alone here,
// unlike in the tcyl and straight srev rules.
void first_pass_circular_srev(surface_constraints* records, int g, const constraint_item& c,
                              const std::vector<int>& all, const std::vector<int>& s)
{
    const int n = c.face_id;
    if (!holds(all, n)) return;
    if (c.type == CONSTRAINT_TOUCH) {
        after_debug(records, n, g, "constraint 10i - %d is after %d\n");
    } else if (c.type == CONSTRAINT_RULING) {
        after_debug(records, n, g, "constraint 10h - %d is after %d\n");
        if (holds(s, n)) after_debug(records, n, g, "constraint 10g - %d is after %d\n");
    } else if (c.type == CONSTRAINT_FILLET || c.type == CONSTRAINT_ELBOW) {
        after_debug(records, n, g, "constraint 10p - %d is after %d\n");
        if (holds(s, n)) after_debug(records, n, g, "constraint 10n - %d is after %d\n");
    }
}

// Flat faces touched by a straight srev come after it, and conic srevs it meets in a fillet or
// elbow come before it. Among equal profiles the face with more face entries is tried first, g on
// a tie: 5 entries go before 3, unless that order is refused.
void first_pass_straight_srev(GCO_Block* block, surface_constraints* records, int g, const Kind& kg,
                              const constraint_item& c, const Kind& t, double tol)
{
    const int n = c.face_id;
    if (c.type == CONSTRAINT_TOUCH && flat_kind(t)) {
        after_debug(records, n, g, "constraint 10c - %d is after %d\n");
    } else if ((c.type == CONSTRAINT_FILLET || c.type == CONSTRAINT_ELBOW) && t.srev && t.conic()) {
        after_debug(records, g, n, "constraint 10d - %d is after %d\n");
    } else if (c.type == CONSTRAINT_SAME_PROFILE && same_profile(kg, t, tol)) {
        if (records[g].fconstraint >= records[n].fconstraint)
            either_way(records, g, n, "constraint 10k - %d is after %d\n");
        else
            either_way(records, n, g, "constraint 10j - %d is after %d\n");
    }
}

// Orders srevs that share a surface or profile by their number of fillet and elbow entries, the
// larger number first and g on a tie. With 1 for g and 2 for n, g is put after n. Only the profile
// case tries the opposite order when refused.
void second_pass(GCO_Block* block, surface_constraints* records, int g, const Kind& kg,
                 const constraint_item& c, double tol)
{
    const int n = c.face_id;
    const int cg = fillet_count(records[g]), cn = fillet_count(records[n]);
    // This range test depends on the order of the enumerators: the closer relations must stay
    // between these two values.
    if (c.type >= CONSTRAINT_IDENTICAL && c.type <= CONSTRAINT_RELATED) {
        if (cg < cn)
            after_debug(records, n, g, "constraint 10e - %d is after %d\n");
        else
            after_debug(records, g, n, "constraint 10f - %d is after %d\n");
    } else if (c.type == CONSTRAINT_SAME_PROFILE &&
               same_profile(kg, kind_of(block, c.surf_gco_id), tol)) {
        if (cg >= cn)
            either_way(records, g, n, "constraint 10m - %d is after %d\n");
        else
            either_way(records, n, g, "constraint 10l - %d is after %d\n");
    }
}

} // namespace

void order_fillet_block_faces(GCO_Block* block, surface_constraints* records,
                              const std::vector<int>& all, const std::vector<int>& s, double tol)
{
    for (int g : all) {
        const Kind kg = face_kind(block, records, g);
        for (int j = 0; j < records[g].fconstraint; ++j) {
            // The entry is copied, so the rules work on fixed values while they write to records.
            const constraint_item c = records[g].constraints[j];
            if (c.face_id < 0) continue;
            const Kind t = kind_of(block, c.surf_gco_id);
            if (kg.tcyl && kg.conic())
                first_pass_tcyl(records, g, c, t);
            else if (kg.srev && kg.conic())
                first_pass_circular_srev(records, g, c, all, s);
            else if (kg.srev && kg.string())
                first_pass_straight_srev(block, records, g, kg, c, t, tol);
        }
    }
    // A separate loop, so that the orders from contacts and fillets are recorded for the whole
    // block before the weaker comparison of counts adds its own.
    for (int g : all) {
        const Kind kg = face_kind(block, records, g);
        if (!kg.srev) continue;
        for (int j = 0; j < records[g].fconstraint; ++j) {
            const constraint_item c = records[g].constraints[j];
            if (c.face_id >= 0) second_pass(block, records, g, kg, c, tol);
        }
    }
}

namespace {

// A plane's normal is the cross product of its two vectors, a straight tcyl's that of its line and
// its sweep direction. It fails when the two directions are too close to parallel. The sign is
// arbitrary, so callers compare absolute values.
bool flat_normal(GCO_Block* block, const surface_constraints* records, int f, Vec3* n)
{
    const int surface = records[f].surf_gco_id;
    if (const GCO_Plane* p = fixer_record<GCO_Plane>(block, surface, GCO_PLANE))
        return vec_cross_unit(p->uvec, p->vvec, n, 1e-5) == 0;
    const Kind k = kind_of(block, surface);
    Vec3 g0, g1, gd, td;
    double lo, hi;
    return k.tcyl && swept::line_generator(k.gen, &g0, &g1, &gd) &&
           tcyl_line_direction(k.tcyl, &td, &lo, &hi) == 0 && vec_cross_unit(gd, td, n, 1e-5) == 0;
}

// The number of f's face constraints towards x or y.
int constraints_towards(const surface_constraints& r, int x, int y)
{
    int c = 0;
    for (int j = 0; j < r.fconstraint; ++j)
        if (r.constraints[j].face_id == x || r.constraints[j].face_id == y) ++c;
    return c;
}

// Keeps the flat face steps from adding an order where one exists in either direction.
bool unrelated(const surface_constraints* records, int x, int y)
{
    return !face_precedes(records, x, y) && !face_precedes(records, y, x);
}

// Entries of the given type between i and j, unless i has one towards j.
void link_flat_pair(surface_constraints* records, int i, int j, int type)
{
    // Existing contacts are kept as they are; only a pair without an entry from i to j gets the
    // new type, one entry on each face naming the other.
    if (find_face_constraint(records, i, j) >= 0) return;
    constraint_item a{};
    a.type = type;
    a.surf_gco_id = records[j].surf_gco_id;
    a.face_id = j;
    constraint_item b = a;
    b.surf_gco_id = records[i].surf_gco_id;
    b.face_id = i;
    insert_face_constraint(&records[i], a);
    insert_face_constraint(&records[j], b);
}

bool block_member_between(const Kind& k)
{
    return (k.srev && k.string()) || (k.tcyl && k.conic());
}

} // namespace

// Sorts the flat faces into parallel and perpendicular pairs, then orders a parallel pair when a
// member of the block lies between its two faces.
int order_parallel_flat_faces(GCO_Block* block, surface_constraints* records, const int* p, int np,
                              const int* b, int nb)
{
    if (np < 2) return 0;
    std::vector<Vec3> normals(np);
    // All normals are computed before anything is written, so a failure leaves the records
    // unchanged.
    for (int i = 0; i < np; ++i)
        if (!flat_normal(block, records, p[i], &normals[i])) return -1;
    std::vector<int> parallel_pairs, perpendicular_pairs;
    // Visits each pair once; three faces give (1,0), (2,0) and (2,1). The pair lists are flat, two
    // face numbers per row.
    for (int i = 1; i < np; ++i)
        for (int j = 0; j < i; ++j) {
            // The value is the absolute cosine of the angle, so opposite normals count as
            // parallel. The same 1e-5 allows about 0.26 degrees off parallel but only about 0.0006
            // degrees off perpendicular.
            const double c = std::fabs(swept::dot(normals[i], normals[j]));
            std::vector<int>* pairs = std::fabs(c - 1.0) < 1e-5 ? &parallel_pairs
                                      : c < 1e-5                ? &perpendicular_pairs
                                                                : nullptr;
            if (pairs) pairs->insert(pairs->end(), {p[i], p[j]});
        }
    if (parallel_pairs.empty() && perpendicular_pairs.empty()) return 0;
    for (int k = 0; k < nb; ++k) {
        if (!block_member_between(face_kind(block, records, b[k]))) continue;
        for (size_t q = 0; q < parallel_pairs.size(); q += 2) {
            const int x = parallel_pairs[q], y = parallel_pairs[q + 1];
            // The member needs exactly two entries towards the pair, counted together, and a pair
            // ordered through an earlier member is passed over.
            if (constraints_towards(records[b[k]], x, y) != 2 || !unrelated(records, x, y))
                continue;
            // A face that already has something before it goes first, whatever the counts. Only
            // when both or neither have one does the number of face entries decide, with x first
            // on a tie.
            const bool xb = records[x].nbefore > 0, yb = records[y].nbefore > 0;
            const bool x_first = xb != yb ? xb : records[x].fconstraint >= records[y].fconstraint;
            const int i = x_first ? x : y, j = x_first ? y : x;
            link_flat_pair(records, i, j, CONSTRAINT_FLAT_PARALLEL);
            after_debug(records, i, j, "constraint10m - %d is after %d\n");
        }
    }
    return order_perpendicular_flat_faces(block, records, b, nb, perpendicular_pairs.data(),
                                          static_cast<int>(perpendicular_pairs.size()));
}

namespace {

// The plane faces that c's circular srev neighbours touch (type 5).
std::vector<int> planes_beyond(GCO_Block* block, const surface_constraints* records, int c)
{
    // Looks two steps away: from c to a conic srev, and from there to the planes it touches. Which
    // entry type leads to the srev depends on c: touch for a conic tcyl, parallel for a straight
    // srev. For other kinds the list stays empty.
    std::vector<int> planes;
    const Kind kc = face_kind(block, records, c);
    const int via = kc.tcyl && kc.conic()    ? CONSTRAINT_TOUCH
                    : kc.srev && kc.string() ? CONSTRAINT_PARALLEL
                                             : -1;
    if (via < 0) return planes;
    for (int j = 0; j < records[c].fconstraint; ++j) {
        const constraint_item& e = records[c].constraints[j];
        const Kind q = kind_of(block, e.surf_gco_id);
        if (e.type != via || e.face_id < 0 || !q.srev || !q.conic()) continue;
        const surface_constraints& rq = records[e.face_id];
        for (int k = 0; k < rq.fconstraint; ++k)
            if (rq.constraints[k].type == CONSTRAINT_TOUCH && rq.constraints[k].face_id >= 0 &&
                fixer_slot_type(block, rq.constraints[k].surf_gco_id) == GCO_PLANE)
                add_once(&planes, rq.constraints[k].face_id);
    }
    return planes;
}

} // namespace

// For a row (X, Y), X must be a neighbour of the member c and Y a plane beyond one of c's conic
// srevs; then Y is put after X. Once this order is recorded, further entries of c towards X change
// nothing.
int order_perpendicular_flat_faces(GCO_Block* block, surface_constraints* records, const int* b,
                                   int nb, const int* pairs, int count)
{
    for (int k = 0; k < nb; ++k) {
        const int c = b[k];
        const std::vector<int> planes = planes_beyond(block, records, c);
        if (planes.empty()) continue;
        for (int q = 0; q + 1 < count; q += 2) {
            const int x = pairs[q], y = pairs[q + 1];
            for (int j = 0; j < records[c].fconstraint; ++j) {
                if (records[c].constraints[j].face_id != x || !holds(planes, y) ||
                    !unrelated(records, x, y))
                    continue;
                link_flat_pair(records, x, y, CONSTRAINT_FLAT_PERPENDICULAR);
                after_debug(records, x, y, "constraint10y - %d is after %d\n");
            }
        }
    }
    return 0;
}
