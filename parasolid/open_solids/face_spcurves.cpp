// The sp-curves of an open-solid face: per entry from its 3D edge curve projected onto the
// surface or from its (u,v) curve, trimmed, and joined into one list per loop.
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_convert.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/geometry/ps_curves.h"
#include "parasolid/bridge/kernel_lists.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/diagnostics/knot_checks.h"
#include "parasolid/open_solids/face_call.h"
#include "parasolid/open_solids/open_solid_faces.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

constexpr int SPCURVE_NOT_PERIODIC = 0;
constexpr int SPCURVE_CHECKED = 1;

// How the 3D route of an entry failed.
enum Route_3d { ROUTE_OK = 0, ROUTE_CURVE = 1, ROUTE_TRIM = 2, ROUTE_PROJECTION = 3 };

// A string edge curve becomes its degree-1 pcurve in the model, for good.
void string_curve_to_pcurve(GCO_Data* slot)
{
    // A converted slot no longer has the type GCO_STRING, so a later entry or face that uses the
    // same curve returns here and finds the pcurve.
    if (!slot->header || slot->header->entity_type != GCO_STRING || !slot->entity) return;
    GCO_Pcurve* pc = nullptr;
    // When the conversion fails the slot keeps its string, and create_ps_curve is given that
    // instead.
    if (string_to_pcurve(static_cast<const GCO_String*>(slot->entity), &pc) != 0 || !pc) return;
    GCO_String* old = static_cast<GCO_String*>(slot->entity);
    // The string is released once its replacement exists. entity and entity_type then have to
    // change together, because readers of the slot choose their cast by the type.
    free_string(&old);
    slot->entity = pc;
    slot->header->entity_type = GCO_PCURVE;
}

int project_curve(const Face_Call* c, int curve, double tol, int* count, int* list)
{
    int ifail = 0;
    return ps_call(CRSPTC, &c->surface, &curve, &tol, &c->sp_flag, count, list, &ifail);
}

// The edge's curve made in the kernel in the entry's direction, trimmed and projected onto the
// surface (the second tolerance when the first fails).
int spcurves_from_3d(const Face_Call* c, int k, int* count, int* list)
{
    // The edge slot is cast without a test: build_face_loops has already passed entry k through
    // entry_has_edge.
    GCO_Data* slots = c->block->gco_data;
    const GCO_Edge* edge = static_cast<const GCO_Edge*>(slots[c->face->edgeptr[k]].entity);
    GCO_Data* curve_slot = &slots[edge->curvid];
    string_curve_to_pcurve(curve_slot);
    // pstrim outlives this call, so it is raised just around create_ps_curve and put back before
    // the result is tested. Returning first on a failure would leave it at 1 for curves made
    // later.
    const int saved = pstrim;
    pstrim = 1;
    const char* kind = nullptr;
    int curve = 0;
    const int made = create_ps_curve(curve_slot, c->face->direction[k], &kind, &curve);
    pstrim = saved;
    if (made != 0) return ROUTE_CURVE;
    int trimmed = 0;
    if (trim_ps_curve(curve, &trimmed) != 0) return ROUTE_TRIM;
    if (project_curve(c, trimmed, c->sp_tol1, count, list) != 0 &&
        project_curve(c, trimmed, c->sp_tol2, count, list) != 0)
        return ROUTE_PROJECTION;
    return ROUTE_OK;
}

// An edge index runs from 1 to num_ents - 1; zero and negative values mean no edge. The tests go
// from left to right, bounds before header and header before type, so each one guards the next
// access.
bool entry_has_edge(const Face_Call* c, int k)
{
    const int e = c->face->edgeptr[k];
    return e > 0 && e < c->block->num_ents && c->block->gco_data[e].header &&
           c->block->gco_data[e].header->entity_type == GCO_EDGE && c->block->gco_data[e].entity;
}

int report_route_failure(const Face_Call* c, int k, int code)
{
    // Under ps_use2d the failure goes back without a message.
    if (ps_use2d) return -1;
    const GCO_Edge* edge =
        static_cast<const GCO_Edge*>(c->block->gco_data[c->face->edgeptr[k]].entity);
    if (code == ROUTE_CURVE)
        return ps_error_return("Error in creation of curve id %d for spface %d\n", edge->curvid,
                               c->face_id);
    if (code == ROUTE_TRIM)
        return ps_error_return("Error in creation of edge curve index %d for face %d\n", k,
                               c->face_id);
    return ps_error_return("Error in creation of sp curve index %d for face %d\n", k, c->face_id);
}

// The trimmed sp-curves of entry k: the 2D route first when it is in use, else the 3D route with
// the 2D curve to fall back on.
int entry_spcurves(Face_Call* c, bool on_psurface, int k, int* list)
{
    // edgecurve may be null for the whole face or for one entry. Either way uv is null, which
    // rules out the 2D curve both as first route and as fallback.
    GCO_Pcurve* uv = c->face->edgecurve ? c->face->edgecurve[k] : nullptr;
    int count = 0, raw = 0;
    bool made = false;
    if (on_psurface && c->use2d && uv) {
        made = create_ps_spcurve_from_2d(c->surface, uv, &count, &raw) == 0;
        if (made) {
            if (ps_kwl_debug) print_debug_message("DEBUG : Using 2D edge curve data\n");
            // In this function curve_method is set when the 2D curve was the first route and
            // worked; the 2D fallback further down leaves it alone.
            c->curve_method = 1;
        } else {
            print_info_message("INFO : Attempt sp-curve create from 3D edge (he_id = %d)\n",
                               c->block->gco_data[c->face->edgeptr[k]].he_id);
        }
    }
    if (!made) {
        const int code = spcurves_from_3d(c, k, &count, &raw);
        // The fallback needs a psurface and a (u,v) curve but does not ask for use2d. If it fails
        // too, the error reported is that of the 3D route.
        if (code != ROUTE_OK) {
            if (!(on_psurface && uv &&
                  create_ps_spcurve_from_2d(c->surface, uv, &count, &raw) == 0))
                return report_route_failure(c, k, code);
            // A failed projection that the 2D curve makes good passes without this message.
            if (code == ROUTE_CURVE || code == ROUTE_TRIM)
                print_error_message("ERROR : Failure in standard curve creation - method 2 ok - "
                                    "continue\n");
        }
    }
    // Whichever route worked has filled count and raw, so trimming need not know which it was. The
    // tag stored in list marks the entry as filled for join_loop_lists.
    if (trim_ps_spcurves(count, raw, list) != 0)
        return ps_error_return("Error in creation of trimmed sp curve index %d for face %d\n", k,
                               c->face_id);
    return 0;
}

// The entries of loop d, a negative count giving none.
int domain_entries(const GCO_Face* f, int d)
{
    // The walks over edgeptr step by this count, so a negative one must not move them backwards.
    // With nedges 3, -1, 2 the loops start at 0, 3 and 3, and the total is 5.
    return f->nedges[d] > 0 ? f->nedges[d] : 0;
}

// The entries of all loops. The store sizes a face's arrays for one entry at least, so its own
// count does not tell a face whose loops are empty.
int loop_entries(const GCO_Face* f)
{
    // A null nedges gives 0, which build_face_loops turns into an error before it sizes its array.
    int total = 0;
    for (int d = 0; f->nedges && d < f->ndom; ++d) total += domain_entries(f, d);
    return total;
}

// One list per loop, from the lists of its entries with edges, in order; a loop of one entry
// without edge has none.
int join_loop_lists(Face_Call* c, const std::vector<int>& lists)
{
    std::vector<int> loops;
    // Index of the loop's first entry in edgeptr and lists: 0, 3 and 4 for nedges 3, 1, 4. The
    // step stands in the for header so that the continue below still advances it, and it uses d
    // before d is raised.
    int at = 0;
    for (int d = 0; d < c->face->ndom; at += domain_entries(c->face, d), ++d) {
        const int n = domain_entries(c->face, d);
        if (n == 1 && c->face->edgeptr[at] <= 0) continue;
        int loop = 0;
        for (int k = at; k < at + n; ++k) {
            // Zero marks an entry without edge inside a longer loop. With lists 11, 0, 12 the loop
            // starts as list 11 and list 12 is appended to it.
            if (lists[k] == 0) continue;
            int ifail = 0;
            if (loop == 0)
                loop = lists[k];
            else if (ps_call(CCLIST, &loop, &lists[k], &ifail) != 0)
                return ps_error_return("Error in concatenation of sp curve for face %d\n",
                                       c->face_id);
        }
        // Loops without curves are left out, so a position in c->loops is not a domain number: if
        // the second of three domains is empty, the third one supplies the second list.
        if (loop != 0) loops.push_back(loop);
    }
    if (create_ps_tag_list(loops.data(), (int)loops.size(), &c->loops) != 0)
        return ps_error_return("Error in creation of sp curve tag list list for face %d\n",
                               c->face_id);
    return 0;
}

void trace_loops(const Face_Call* c)
{
    GCO_Data* slots = c->block->gco_data;
    int at = 0;
    // Tracing runs before build_face_loops has looked at the entry count, so a null nedges has to
    // be handled here as well.
    for (int d = 0; c->face->nedges && d < c->face->ndom; at += domain_entries(c->face, d), ++d) {
        print_debug_message("DEBUG : Domain %d, gco face id = %d, nedges = %d\n", d, c->face_id,
                            c->face->nedges[d]);
        for (int k = at; k < at + domain_entries(c->face, d); ++k) {
            if (!entry_has_edge(c, k)) {
                print_face(c->face);
                continue;
            }
            const GCO_Edge* e = static_cast<const GCO_Edge*>(slots[c->face->edgeptr[k]].entity);
            print_debug_message("DEBUG :     edge %d, gco id %d, curve gco id = %d\n", k,
                                c->face->edgeptr[k], e->curvid);
            print_debug_message("DEBUG :     vert1 = %d, vert2 = %d\n", e->vertid[0], e->vertid[1]);
            const GCO_Vertex* a = static_cast<const GCO_Vertex*>(slots[e->vertid[0]].entity);
            const GCO_Vertex* b = static_cast<const GCO_Vertex*>(slots[e->vertid[1]].entity);
            if (a && b)
                print_debug_message("DEBUG :       curve verts %f %f %f, %f %f %f\n", a->org.x,
                                    a->org.y, a->org.z, b->org.x, b->org.y, b->org.z);
        }
    }
}

} // namespace

// The result is c->loops. The lists of the entries are made first and kept by entry index, and
// joining starts when all of them have succeeded, so a failing entry ends the call before c->loops
// is built.
int build_face_loops(Face_Call* c)
{
    if (ps_kwl_debug) trace_loops(c);
    const int total = loop_entries(c->face);
    if (total == 0)
        return ps_error_return("Error in creation of sp curve tag list list for face %d\n",
                               c->face_id);
    // On another surface type, or a slot without header, the entries have just the 3D route.
    const GCO_Data& surface = c->block->gco_data[c->face->surfid];
    const bool on_psurface = surface.header && surface.header->entity_type == GCO_PSURFACE;
    std::vector<int> lists((size_t)total, 0);
    bool any = false;
    for (int k = 0; k < total; ++k) {
        // No edge is meant here, and the entry's list stays 0. A positive index that
        // entry_has_edge refuses fails the whole face instead.
        if (c->face->edgeptr[k] <= 0) continue;
        if (ps_kwl_debug) print_debug_message("DEBUG : processing edge %d\n", c->face->edgeptr[k]);
        if (!entry_has_edge(c, k))
            return ps_error_return("Error in creation of sp curve index %d for face %d\n", k,
                                   c->face_id);
        if (entry_spcurves(c, on_psurface, k, &lists[(size_t)k]) != 0) return -1;
        any = true;
    }
    if (!any)
        return ps_error_return("Error in creation of sp curve tag list list for face %d\n",
                               c->face_id);
    return join_loop_lists(c, lists);
}

// Returns 0 or -1, with the messages held back under ps_use2d. A null curve, or one without
// points, shares the path of missing knots and is reported as KI_bad_argument.
int create_ps_spcurve_from_2d(int surface, GCO_Pcurve* pc, int* count, int* list)
{
    const int p = pc ? pc->degree : 0, n = pc ? pc->npoints : 0;
    double* stored =
        pc && pc->points ? stored_or_uniform_knots(pc->knots, pc->knots != nullptr, p, n) : nullptr;
    if (!stored) {
        if (!ps_use2d) print_error_message("Error %d in creation of spcurve\n", KI_bad_argument);
        return -1;
    }
    // The full knot vector: the stored knots with the first and the last once more.
    std::vector<double> knots((size_t)(n + p + 1));
    // stored has n + p - 1 knots and the kernel's vector n + p + 1. For degree 3 with 4 points
    // that is 6 and 8: stored[0] to stored[5] become knots[1] to knots[6], knots[0] repeats
    // stored[0] and knots[7] repeats stored[5].
    knots[0] = stored[0];
    for (int i = 0; i < n + p - 1; ++i) knots[(size_t)i + 1] = stored[i];
    knots[(size_t)(n + p)] = stored[n + p - 2];
    free(stored);
    const int dimension = pc->rational ? 3 : 2, order = p + 1;
    std::vector<double> points;
    for (int i = 0; i < n; ++i) {
        // Points lie four doubles apart. q[2] is passed over, and q[3] is added for a rational
        // curve, so that each point supplies as many values as dimension says.
        const double* q = pc->points + 4 * i;
        points.push_back(q[0] + pc->origin.x);
        points.push_back(q[1] + pc->origin.y);
        if (dimension == 3) points.push_back(q[3]);
    }
    const int periodic = SPCURVE_NOT_PERIODIC, check = SPCURVE_CHECKED;
    int ifail = 0;
    ps_call(CRSPCU, &surface, &dimension, &order, &n, points.data(), knots.data(), &periodic,
            &check, count, list, &ifail);
    if (ifail == 0) return 0;
    if (!ps_use2d) print_error_message("Error %d in creation of spcurve\n", ifail);
    return -1;
}

int trim_ps_curve(int curve, int* trimmed)
{
    // The ends are the curve's own parameter range as ENCUPA gives it; the caller supplies no
    // bounds.
    double range[2] = {0, 0};
    int periodic = 0, ifail = 0;
    if (ps_call(ENCUPA, &curve, range, &periodic, &ifail) != 0)
        return ps_error_return("Error %d in retrieval of bounds to trim curve tag %d\n", ifail,
                               curve);
    if (ps_call(CRTRCU, &curve, &range[0], &range[1], trimmed, &ifail) != 0)
        return ps_error_return("Error %d in trimming sp curve tag %d\n", ifail, curve);
    return 0;
}

int trim_ps_spcurves(int count, int list, int* trimmed_list)
{
    std::vector<int> tags((size_t)(count > 0 ? count : 0), 0);
    // GTTGLI numbers list positions from 1, so a count of 3 reads positions 1 to 3.
    const int first = 1;
    int ifail = 0;
    if (count > 0 && ps_call(GTTGLI, &list, &first, &count, tags.data(), &ifail) != 0)
        return ps_error_return("Error %d in reading list of sp curve tags\n", ifail);
    // trim_ps_curve reports its own failure.
    for (int& tag : tags)
        if (trim_ps_curve(tag, &tag) != 0) return -1;
    // Each tag was overwritten in place by its trimmed curve, so the new list keeps the order of
    // the one read.
    if (create_ps_tag_list(tags.data(), count, trimmed_list) != 0)
        return ps_error_return("Error in creating list of trimmed curves\n");
    return 0;
}
