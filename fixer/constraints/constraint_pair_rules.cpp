/*
 * Turns the contact of two surfaces along one edge into a constraint item, as seen from the face
 * at hand. Each public rule serves one kind of own surface: it switches on the neighbour's slot
 * type and either fills the item itself or passes both records to a helper that maps a comparison
 * code to a constraint type. The edge's forms on both surfaces choose between contacts that the
 * code alone leaves open. Where the edge supplies parameters, own_iso goes to value1 and other_iso
 * to value2. Several unmatched cases only report and leave the item as it came, so the caller must
 * have initialised it.
 */
#include "fixer/constraints/constraint_pair_rules.h"

#include "fixer/constraints/constraint_identification.h"
#include "geometry/topology/fixer_access.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/constraints/surface_comparison.h"
#include "fixer/constraints/swept_geometry.h"
#include "fixer/constraints/swept_tangency.h"
#include "geometry/curves/record_conversions.h"
#include "runtime/messages.h"

namespace {

bool u_form(int form)
{
    return form == EDGE_SIDE_UMIN || form == EDGE_SIDE_UMAX || form == EDGE_SIDE_CONSTANT_U;
}
bool v_form(int form)
{
    return form == EDGE_SIDE_VMIN || form == EDGE_SIDE_VMAX || form == EDGE_SIDE_CONSTANT_V;
}

// T and type have to name the same kind of record, because type selects the slot and T only shapes
// the pointer. The rules below read the neighbour's slot type first and pass the matching pair.
template <typename T>
T* record_of(const Edge_Pair& p, int id, int type)
{
    return fixer_record<T>(p.block, id, type);
}

bool line_generator_of(const GCO_Generator* g)
{
    // Only the yes or no is wanted; the points and direction are dropped.
    Vec3 a, b, d;
    return swept::line_generator(g, &a, &b, &d);
}

// The neighbour face and this edge's position in its entry list.
bool neighbour_edge(const Edge_Pair& p, int* position)
{
    int face;
    // position means something only when this returns true. Several callers use the result purely
    // as a check that the neighbour really has the edge.
    return find_neighbour_face_edge(p.block, p.face_id, p.k, &face, position) == 0;
}

// The position of the edge's first vertex as the neighbour face runs along it.
void neighbour_first_vertex(const Edge_Pair& p, int position, double* org)
{
    int face;
    if (find_neighbour_face_edge(p.block, p.face_id, p.k, &face, &position) != 0) return;
    const GCO_Face* f = fixer_face(p.block, face);
    const GCO_Edge* e = f ? fixer_edge(p.block, f->edgeptr[position]) : nullptr;
    // A negative direction means the neighbour runs the edge backwards, so its first vertex is the
    // edge's second. For an edge from vertex 12 to 15 with direction -1, org receives the position
    // of 15. If the face, edge or vertex cannot be reached, org keeps its old content.
    const GCO_Vertex* v =
        e ? fixer_vertex(p.block, f->direction[position] < 0 ? e->vertid[1] : e->vertid[0])
          : nullptr;
    if (!v) return;
    org[0] = v->org.x;
    org[1] = v->org.y;
    org[2] = v->org.z;
}

void set(constraint_item* item, int type, int iso, double v1, double v2)
{
    // Only these four fields are written. org and spare keep what they held, so a rule that needs
    // them fills them separately.
    item->type = type;
    item->iso_type = iso;
    item->value1 = v1;
    item->value2 = v2;
}

// Toward a psurface from a srev or tcyl: by the iso type on this face.
void towards_psurface(const Edge_Pair& p, int m, constraint_item* item)
{
    // Without a known iso type the constraint type becomes none, yet the iso type and both edge
    // parameters are still stored.
    const int type = m == ISO_CONSTANT_U   ? CONSTRAINT_RULING
                     : m == ISO_CONSTANT_V ? CONSTRAINT_TOUCH
                                           : CONSTRAINT_NONE;
    set(item, type, m, p.own_iso, p.other_iso);
}

} // namespace

int iso_of_form(int form)
{
    // The two limits of a direction and a constant line in it fold into one iso type:
    // EDGE_SIDE_UMIN, EDGE_SIDE_UMAX and EDGE_SIDE_CONSTANT_U all give ISO_CONSTANT_U. Callers
    // that need the exact side must read the form itself.
    if (u_form(form)) return ISO_CONSTANT_U;
    if (v_form(form)) return ISO_CONSTANT_V;
    return ISO_NONE;
}

namespace {

void srev_to_tcyl(const Edge_Pair& p, int m, GCO_Srev* s, GCO_Tcyl* n, constraint_item* item)
{
    double pn = 0.0, ps = 0.0;
    // The comparison takes the tcyl first although the srev is this face's surface, so pn belongs
    // to the neighbour and ps to this face. The calls to set below swap them back to own value
    // first.
    const int rc = compare_tcyl_srev(n, s, p.x, &pn, &ps);
    const bool iso_known = m == ISO_CONSTANT_U || m == ISO_CONSTANT_V;
    int position;
    switch (rc) {
    case TCYL_SREV_NONE: fixer_trace("Error in match of srev and tcyl\n"); return;
    case TCYL_SREV_SAME_CYLINDER:
        // The edge parameters are stored only when the edge follows an iso line here and is found
        // on the neighbour; otherwise the pipe is still recorded, with zeros.
        if (iso_known && neighbour_edge(p, &position))
            set(item, CONSTRAINT_PIPE, m, p.own_iso, p.other_iso);
        else
            set(item, CONSTRAINT_PIPE, m, 0.0, 0.0);
        return;
    case TCYL_SREV_COAXIAL:
        // An unexpected iso type is traced but does not stop the rule: the comparison code decides
        // the constraint type.
        if (m != ISO_CONSTANT_U) fixer_trace("Error in srev-tcyl type 2 match\n");
        set(item, CONSTRAINT_RULING, m, ps, pn);
        return;
    case TCYL_SREV_AXIAL_LINE:
    case TCYL_SREV_FLAT_ALONG:
        if (m != ISO_CONSTANT_V)
            fixer_trace(rc == TCYL_SREV_AXIAL_LINE ? "Error in srev-tcyl type 3 match\n"
                                                   : "Error in srev-tcyl type 4 match\n");
        set(item, CONSTRAINT_TOUCH, m, ps, pn);
        return;
    case TCYL_SREV_TOUCH:
        // A tcyl with a straight generator is a flat touch and gets constant u whatever m says. A
        // curved one makes a fillet, whose value2 is the neighbour's parameter only if the edge
        // runs along constant v there, and 0 otherwise.
        if (swept::string_of(n->generator))
            set(item, CONSTRAINT_TOUCH, ISO_CONSTANT_U, ps, 0.0);
        else
            set(item, CONSTRAINT_FILLET, m, 0.0, v_form(p.other_form) ? p.other_iso : 0.0);
        return;
    case TCYL_SREV_FLAT_ACROSS:
        // This match is recorded as type none with its parameters, unlike the default case, which
        // leaves the item untouched.
        fixer_trace("Error in srev-tcyl type 6 match\n");
        set(item, CONSTRAINT_NONE, m, ps, pn);
        return;
    case TCYL_SREV_THREADED:
        set(item, CONSTRAINT_ELBOW, m, p.own_iso, v_form(p.other_form) ? p.other_iso : 0.0);
        return;
    default: fixer_trace_value("Error in srev-tcyl type %d match\n", rc);
    }
}

// A srev with a line generator parallel to its axis against one with a conic.
bool line_against_conic(GCO_Srev* a, GCO_Srev* b, double x)
{
    // The distance is not used, only whether it could be computed. The roles are not symmetric, so
    // the caller asks twice with the surfaces exchanged.
    double d;
    return srev_line_generator_axis_distance(a, x, &d) == 0 && swept::conic_of(b->generator);
}

void srev_to_srev(const Edge_Pair& p, int m, GCO_Srev* s, GCO_Srev* n, constraint_item* item)
{
    double p1 = 0.0, p2 = 0.0;
    const int rc = compare_srevs(s, n, p.x, &p1, &p2);
    const bool iso_known = m == ISO_CONSTANT_U || m == ISO_CONSTANT_V;
    int position;
    switch (rc) {
    case COMPARE_DIFFERENT: fixer_trace("Error in match of srev vs srev\n"); return;
    case COMPARE_IDENTICAL:
    case COMPARE_OTHER_EXTENT:
        // The comparison code itself is stored as the constraint type, so these codes and the
        // constraint types must keep matching values.
        if (iso_known && neighbour_edge(p, &position))
            set(item, rc, m, p.own_iso, p.other_iso);
        else
            set(item, rc, m, 0.0, 0.0);
        return;
    case COMPARE_RELATED: set(item, CONSTRAINT_RELATED, m, p.own_iso, p.other_iso); return;
    case SREV_PAIR_TORUS:
        // A torus pair needs an iso type to be of use, so without one the item stays unchanged.
        if (!iso_known) {
            fixer_trace("Error in srev-srev type 5 match iso\n");
            return;
        }
        set(item, CONSTRAINT_PIPE, m, p1, p2);
        return;
    case SREV_PAIR_SPHERE:
    case SREV_PAIR_SPHERE_SKEW: set(item, CONSTRAINT_FILLET, m, p1, p2); return;
    default: break;
    }
    // An equal profile counts as such only when the edge does not run along constant u. Along
    // constant u the pair is treated like unrelated surfaces: a fillet when one generator is a
    // line parallel to the axis and the other a conic, in either order, and a parallel contact
    // otherwise.
    if (rc == COMPARE_UNRELATED || (rc == COMPARE_SAME_PROFILE && m == ISO_CONSTANT_U)) {
        const bool fillet = line_against_conic(s, n, p.x) || line_against_conic(n, s, p.x);
        set(item, fillet ? CONSTRAINT_FILLET : CONSTRAINT_PARALLEL, m, p.own_iso, p.other_iso);
    } else if (rc == COMPARE_SAME_PROFILE) {
        set(item, CONSTRAINT_SAME_PROFILE, m, p.own_iso, p.other_iso);
    } else {
        fixer_trace_value("Error in srev-srev type %d match\n", rc);
    }
}

void srev_to_plane(const Edge_Pair& p, int m, GCO_Srev* s, GCO_Plane* n, constraint_item* item)
{
    int position;
    // On this path value2 holds the edge's position in the neighbour face's entry list, not a
    // surface parameter, and org gets the vertex where the neighbour starts along the edge.
    // Readers of a srev-plane item have to allow for both meanings of value2, since the fallback
    // below stores 0 there.
    if ((m == ISO_CONSTANT_U || m == ISO_CONSTANT_V) && neighbour_edge(p, &position)) {
        set(item, CONSTRAINT_TOUCH, m, p.own_iso, position);
        neighbour_first_vertex(p, position, item->org);
        return;
    }
    // With no iso line, or with the edge not found on the neighbour, the contact comes from
    // geometry: the tangency supplies the parameter t on the srev and fixes the iso type, constant
    // v for a meridian and constant u for a circle.
    double t = 0.0;
    switch (srev_plane_tangency(s, n, p.x, &t)) {
    case SREV_PLANE_MERIDIAN: set(item, CONSTRAINT_TOUCH, ISO_CONSTANT_V, t, 0.0); return;
    case SREV_PLANE_CIRCLE: set(item, CONSTRAINT_TOUCH, ISO_CONSTANT_U, t, 0.0); return;
    default: fixer_trace("Error in srev-plane p-edge\n");
    }
}

} // namespace

void srev_pair_rule(const Edge_Pair& p, constraint_item* item)
{
    const int m = iso_of_form(p.own_form);
    // p.surface must be a srev slot, as the rule does not check it. A neighbour of a kind not
    // listed leaves the item unchanged.
    GCO_Srev* s = record_of<GCO_Srev>(p, p.surface, GCO_SREVOLUTION);
    switch (fixer_slot_type(p.block, p.other)) {
    case GCO_PSURFACE: towards_psurface(p, m, item); return;
    case GCO_TCYLINDER:
        srev_to_tcyl(p, m, s, record_of<GCO_Tcyl>(p, p.other, GCO_TCYLINDER), item);
        return;
    case GCO_SREVOLUTION:
        srev_to_srev(p, m, s, record_of<GCO_Srev>(p, p.other, GCO_SREVOLUTION), item);
        return;
    case GCO_PLANE:
        srev_to_plane(p, m, s, record_of<GCO_Plane>(p, p.other, GCO_PLANE), item);
        return;
    default: return;
    }
}

namespace {

bool p_on_u_line(int form)
{
    return u_form(form);
}

// The tcyl pair beyond the identical, moved and related codes.
void tcyl_pair_contact(const Edge_Pair& p, int m, int compared, GCO_Tcyl* t, GCO_Tcyl* n,
                       constraint_item* item)
{
    double p1 = 0.0, p2 = 0.0;
    // The tangency search runs only when the comparison found the surfaces different; for other
    // codes pair is 0 and p1 and p2 stay 0.
    const int pair = compared == COMPARE_DIFFERENT ? tcyl_pair_tangency(t, n, p.x, &p1, &p2) : 0;
    // A shared ruling requires the edge to follow constant u on both surfaces, not just on this
    // one.
    const bool ruling = m == ISO_CONSTANT_U && p_on_u_line(p.other_form);
    if ((compared == COMPARE_UNRELATED || pair == TCYL_PAIR_SHARED_RULING) && ruling) {
        set(item, CONSTRAINT_PARALLEL, m, p.own_iso, p.other_iso);
        int position;
        if (neighbour_edge(p, &position)) neighbour_first_vertex(p, position, item->org);
        return;
    }
    if (pair == TCYL_PAIR_CIRCLE_ON_FLAT && m == ISO_CONSTANT_U) {
        set(item, CONSTRAINT_RULING, m, p1, p2);
        return;
    }
    // A second attempt for an edge that is a ruling on both sides although the tangency search
    // found nothing: the match is tested at the edge's own parameters, and those are stored
    // instead of p1 and p2.
    if (compared == COMPARE_DIFFERENT && pair == TCYL_PAIR_NONE && ruling &&
        tcyl_ruling_match(t, n, p.x, p.own_iso, p.other_iso) == TCYL_PAIR_CIRCLE_ON_FLAT) {
        set(item, CONSTRAINT_RULING, m, p.own_iso, p.other_iso);
        return;
    }
    if (pair == TCYL_PAIR_FLAT_SECOND && m == ISO_CONSTANT_U) {
        set(item, CONSTRAINT_FLAT_PARALLEL, m, p1, p2);
        return;
    }
    if (pair == TCYL_PAIR_FLAT_FIRST) {
        // value2 is stored in any case, but the iso type and value1 only when the edge runs along
        // constant u here; otherwise both are 0.
        const bool u = m == ISO_CONSTANT_U;
        set(item, CONSTRAINT_FLAT_PARALLEL, u ? m : 0, u ? p1 : 0.0, p2);
        return;
    }
    fixer_trace_value("Error in tcyl-tcyl type %d match\n", compared != 0 ? compared : pair);
}

void tcyl_to_tcyl(const Edge_Pair& p, int m, GCO_Tcyl* t, GCO_Tcyl* n, constraint_item* item)
{
    int position;
    // The edge must exist on the neighbour before anything is compared; if not, the item keeps its
    // content.
    if (!neighbour_edge(p, &position)) {
        fixer_trace("Error in tcyl-tcyl p-edge\n");
        return;
    }
    const int rc = compare_tcyls(t, n, p.x);
    // Codes in this range serve directly as constraint types. Anything outside it needs the closer
    // look of tcyl_pair_contact.
    if (rc >= COMPARE_IDENTICAL && rc <= COMPARE_RELATED) {
        const bool iso_known = m == ISO_CONSTANT_U || m == ISO_CONSTANT_V;
        set(item, rc, m, iso_known ? p.own_iso : 0.0, iso_known ? p.other_iso : 0.0);
        return;
    }
    tcyl_pair_contact(p, m, rc, t, n, item);
}

void tcyl_to_srev(const Edge_Pair& p, int m, GCO_Tcyl* t, GCO_Srev* n, constraint_item* item)
{
    double pt = 0.0, ps = 0.0;
    // Here the tcyl is this face's surface, so pt and ps already stand in own, neighbour order and
    // need no swap.
    const int rc = compare_tcyl_srev(t, n, p.x, &pt, &ps);
    const bool iso_known = m == ISO_CONSTANT_U || m == ISO_CONSTANT_V;
    switch (rc) {
    case TCYL_SREV_NONE: fixer_trace("Error in match of tcyl and srev\n"); return;
    case TCYL_SREV_SAME_CYLINDER:
        set(item, CONSTRAINT_PIPE, m, iso_known ? p.own_iso : 0.0, iso_known ? p.other_iso : 0.0);
        return;
    // The same pair has a different type from each side: coaxial is a touch along constant v for
    // the tcyl but a ruling along constant u in srev_to_tcyl, and the axial line is the reverse.
    case TCYL_SREV_COAXIAL:
        if (m != ISO_CONSTANT_V) fixer_trace("Error in tcyl-srev type 2 match\n");
        set(item, CONSTRAINT_TOUCH, m, pt, ps);
        return;
    case TCYL_SREV_AXIAL_LINE:
        if (m != ISO_CONSTANT_U) fixer_trace("Error in tcyl-srev type 3 match\n");
        set(item, CONSTRAINT_RULING, m, pt, ps);
        return;
    case TCYL_SREV_FLAT_ALONG:
        if (m != ISO_CONSTANT_V) fixer_trace("Error in tcyl-srev type 4 match\n");
        set(item, CONSTRAINT_RULING, m, pt, ps);
        return;
    case TCYL_SREV_TOUCH:
        // Constant v is tested first, so a straight tcyl touched along constant v becomes a fillet
        // too; its generator matters only for the other iso types. A curved tcyl without constant
        // v is traced and leaves the item unchanged.
        if (m == ISO_CONSTANT_V)
            set(item, CONSTRAINT_FILLET, m, p.own_iso, 0.0);
        else if (swept::string_of(t->generator))
            set(item, CONSTRAINT_TOUCH, m, 0.0, ps);
        else
            fixer_trace("Error in tcyl-srev type 5 match\n");
        return;
    case TCYL_SREV_THREADED:
        if (m != ISO_CONSTANT_V) fixer_trace("Error in tcyl-srev type 7 match\n");
        set(item, CONSTRAINT_ELBOW, m, p.own_iso, p.other_iso);
        return;
    default: fixer_trace_value("Error in tcyl-srev type %d match\n", rc);
    }
}

// The gco ids of the edge's two vertices (-1 where unknown).
void edge_vertex_ids(const Edge_Pair& p, int* v1, int* v2)
{
    *v1 = p.edge->start_vertex >= 0 ? p.vertex_data[p.edge->start_vertex].vertex : -1;
    *v2 = p.edge->end_vertex >= 0 ? p.vertex_data[p.edge->end_vertex].vertex : -1;
}

void tcyl_to_plane(const Edge_Pair& p, int m, GCO_Tcyl* t, GCO_Plane* n, constraint_item* item)
{
    // An edge along constant u is a ruling already, so its own parameter is taken and no tangency
    // is computed.
    if (m == ISO_CONSTANT_U) {
        set(item, CONSTRAINT_RULING, ISO_CONSTANT_U, p.own_iso, 0.0);
        return;
    }
    int v1, v2;
    edge_vertex_ids(p, &v1, &v2);
    double u = 0.0;
    // Only an edge with no iso type is examined geometrically, and a ruling found that way is
    // stored as constant u with the computed parameter. An edge along constant v skips the test
    // and reaches the trace below, where a ruling with zero values is still recorded.
    if (m == ISO_NONE && tcyl_plane_tangency(t, n, p.x, p.block, v1, v2, &u) == TCYL_PLANE_RULING) {
        set(item, CONSTRAINT_RULING, ISO_CONSTANT_U, u, 0.0);
        return;
    }
    fixer_trace("Error in tcyl-plane fpedge\n");
    set(item, CONSTRAINT_RULING, m, 0.0, 0.0);
}

} // namespace

void tcyl_pair_rule(const Edge_Pair& p, constraint_item* item)
{
    const int m = iso_of_form(p.own_form);
    // p.surface must be a tcyl slot. As in the srev rule, a neighbour kind not listed changes
    // nothing.
    GCO_Tcyl* t = record_of<GCO_Tcyl>(p, p.surface, GCO_TCYLINDER);
    switch (fixer_slot_type(p.block, p.other)) {
    case GCO_PSURFACE: towards_psurface(p, m, item); return;
    case GCO_TCYLINDER:
        tcyl_to_tcyl(p, m, t, record_of<GCO_Tcyl>(p, p.other, GCO_TCYLINDER), item);
        return;
    case GCO_SREVOLUTION:
        tcyl_to_srev(p, m, t, record_of<GCO_Srev>(p, p.other, GCO_SREVOLUTION), item);
        return;
    case GCO_PLANE:
        tcyl_to_plane(p, m, t, record_of<GCO_Plane>(p, p.other, GCO_PLANE), item);
        return;
    default: return;
    }
}

namespace {

void plane_to_tcyl(const Edge_Pair& p, GCO_Plane* s, GCO_Tcyl* n, constraint_item* item)
{
    // The plane has no iso line of its own, so the iso type and value1 are 0 and value2 carries
    // the parameter on the tcyl. The neighbour's form therefore drives the choice.
    const int f = p.other_form;
    if (v_form(f)) {
        // A constant v line follows the generator, so it can be a touch with a plane only if the
        // generator is straight.
        if (line_generator_of(n->generator))
            set(item, CONSTRAINT_TOUCH, 0, 0.0, p.other_iso);
        else
            print_error_message("Error in plane tcyl type 5 constraint\n");
    } else if (u_form(f)) {
        set(item, CONSTRAINT_RULING, 0, 0.0, p.other_iso);
    } else if (f == EDGE_SIDE_NONE) {
        int v1, v2;
        edge_vertex_ids(p, &v1, &v2);
        double u = 0.0;
        // For an edge without a form, the parameter comes from the tangency. Any result but a
        // ruling leaves the item unchanged, without a message.
        if (tcyl_plane_tangency(n, s, p.x, p.block, v1, v2, &u) == TCYL_PLANE_RULING)
            set(item, CONSTRAINT_RULING, 0, 0.0, u);
    } else {
        print_error_message("Error in plane tcyl constraint\n");
    }
}

void plane_to_srev(const Edge_Pair& p, GCO_Plane* s, GCO_Srev* n, constraint_item* item)
{
    const int f = p.other_form;
    int position;
    // For a neighbour edge along constant v or constant u the edge must also be found on the
    // srev's face; if it is not, nothing is recorded and no message is printed.
    if (v_form(f)) {
        if (!line_generator_of(n->generator))
            print_error_message("Error in plane srev type 5 constraint\n");
        else if (neighbour_edge(p, &position))
            set(item, CONSTRAINT_TOUCH, 0, 0.0, p.other_iso);
        return;
    }
    if (u_form(f)) {
        if (!neighbour_edge(p, &position)) return;
        set(item, CONSTRAINT_RULING, 0, 0.0, p.other_iso);
        neighbour_first_vertex(p, position, item->org);
        return;
    }
    double t = 0.0;
    // Reached only when the edge has neither a u nor a v form on the srev. A meridian gives the
    // same type as the constant v case above and a circle the same as constant u, with the
    // computed t in place of the edge parameter.
    switch (srev_plane_tangency(n, s, p.x, &t)) {
    case SREV_PLANE_MERIDIAN: set(item, CONSTRAINT_TOUCH, 0, 0.0, t); return;
    case SREV_PLANE_CIRCLE: set(item, CONSTRAINT_RULING, 0, 0.0, t); return;
    default: print_error_message("Error in plane srev constraint\n");
    }
}

} // namespace

void plane_pair_rule(const Edge_Pair& p, constraint_item* item)
{
    GCO_Plane* s = record_of<GCO_Plane>(p, p.surface, GCO_PLANE);
    switch (fixer_slot_type(p.block, p.other)) {
    // Towards a psurface the iso field holds the neighbour's raw form, not an iso type, so a
    // reader can still tell its minimum side from its maximum side.
    case GCO_PSURFACE: set(item, CONSTRAINT_PIPE, p.other_form, 0.0, p.other_iso); return;
    case GCO_TCYLINDER:
        plane_to_tcyl(p, s, record_of<GCO_Tcyl>(p, p.other, GCO_TCYLINDER), item);
        return;
    case GCO_SREVOLUTION:
        plane_to_srev(p, s, record_of<GCO_Srev>(p, p.other, GCO_SREVOLUTION), item);
        return;
    case GCO_PLANE: {
        // The comparison code becomes the type directly, and 0 is stored as well as reported. The
        // other fields of the item are not written.
        const int rc = compare_planes(s, record_of<GCO_Plane>(p, p.other, GCO_PLANE), p.x);
        if (rc == 0) print_error_message("Error in plane-plane compare\n");
        item->type = rc;
        return;
    }
    default: return;
    }
}

void psurf_pair_rule(const Edge_Pair& p, constraint_item* item)
{
    // Both raw forms are kept instead of being reduced to iso types: the own form goes into the
    // iso field and, between two psurfaces, the neighbour's into spare.
    const int f = p.own_form, e = p.other_form;
    switch (fixer_slot_type(p.block, p.other)) {
    case GCO_PSURFACE: {
        // The side comparison supplies the type. On 0 both values are cleared, though the iso
        // field and spare are still filled.
        const int type =
            compare_psurface_sides(record_of<GCO_Psurface>(p, p.surface, GCO_PSURFACE),
                                   record_of<GCO_Psurface>(p, p.other, GCO_PSURFACE), f, e, p.x);
        set(item, type, f, type != 0 ? p.own_iso : 0.0, type != 0 ? p.other_iso : 0.0);
        item->spare = e;
        return;
    }
    case GCO_TCYLINDER:
    case GCO_SREVOLUTION: {
        // The form on the tcyl or srev decides, just as towards_psurface uses that surface's own
        // form. An edge along constant u there is thus a ruling seen from either face, and one
        // along constant v a touch.
        const int type = u_form(e)   ? CONSTRAINT_RULING
                         : v_form(e) ? CONSTRAINT_TOUCH
                                     : CONSTRAINT_NONE;
        set(item, type, f, p.own_iso, p.other_iso);
        return;
    }
    // The mirror of the psurface case in plane_pair_rule: the parameter on the psurface is value1
    // here and value2 there, and the plane's side is 0.
    case GCO_PLANE: set(item, CONSTRAINT_PIPE, f, p.own_iso, 0.0); return;
    default: return;
    }
}
