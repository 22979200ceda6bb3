// Sheet bodies of psurfaces and analytic surfaces, and the widening of psurface sides.
#include "parasolid/bridge/geometry/ps_sheets.h"

#include "parasolid/bridge/geometry/ps_sheet_grid.h"

#include <cmath>
#include <cstdlib>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "maths/bspline_basis.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/fixer_access.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/geometry/ps_bspline_curve.h"
#include "parasolid/bridge/geometry/ps_curves.h"
#include "parasolid/bridge/geometry/ps_surfaces.h"
#include "parasolid/bridge/kernel_lists.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/settings.h"

namespace {

// Turns a psurface or an analytic surface into a kernel sheet body, and can push the open sides of
// a psurface outward beforehand. A psurface first tries the direct route of a single Bezier patch.
// Otherwise it is classed as closed, collapsed or open, cut into patches at its full knots, and
// rebuilt as a topology table whose entities then receive the patch surfaces, side curves and
// corner points. The grid object decides which patch makes which side and corner, so the tag
// arrays filled during cutting line up with the table positions used when attaching. The closing
// face is pierced last, and the result may be checked before its tag reaches the caller.
constexpr double COLLAPSED_TOLERANCE = 1e-7;
constexpr int LOW_SIDE_COLLAPSED = 1;
enum Iso_Direction { HOLD_U = 1, HOLD_V = 2 };

// The u (or v) breaks of the psurface's patches.
std::vector<double> patch_breaks(const GCO_Psurface* ps, bool along_u)
{
    // The knot array holds count + degree - 1 values. With degree 3, 8 columns and knots 0 0 0 1 2
    // 2 2 3 3 3, the breaks are 0, 2 and 3: knot 1 has multiplicity 1 and stays inside the first
    // patch. Other kinds get one span, so 7 columns of degree 3 give 0 and 4.
    const int degree = along_u ? ps->degree_u : ps->degree_v;
    const int count = along_u ? ps->ncols : ps->nrows;
    if (ps->kind != 'n') return {0.0, static_cast<double>(count - degree)};
    int n = 0;
    double* values = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(along_u ? ps->uknots : ps->vknots, count + degree - 1, &n, &values,
                              &mults);
    std::vector<double> breaks;
    for (int i = 0; i < n; ++i)
        if (i == 0 || i == n - 1 || mults[i] == degree) breaks.push_back(values[i]);
    // Both arrays come from distinct_knots_with_mults and belong to this function, so they are
    // released here once the breaks are copied.
    std::free(values);
    std::free(mults);
    return breaks;
}

// Used when the closed direction has one span. Its low and high sides would then be the same row
// of edges, and a patch would meet itself; two spans, such as 0, 0.5, 1 from 0, 1, give a patch
// two different sides.
void cut_in_middle(std::vector<double>* breaks)
{
    const double a = breaks->front(), b = breaks->back();
    *breaks = {a, 0.5 * (a + b), b};
}

// One side of a patch as a kernel curve; its end points (6 values) when asked for.
int side_curve(GCO_Psurface* patch, int hold, double value, int* curve, double* ends)
{
    GCO_Pcurve* pc = nullptr;
    if (extract_psurface_iso_curve(patch, hold, value, 1, &pc) != 0 || pc == nullptr)
        return ps_error_return("Error in Parasolid surface edge definition\n");
    // From here on both failures fall through to the release of pc, so the extracted curve is
    // freed on every path. The end points are read first, and no kernel curve is made when that
    // fails.
    int result = 0;
    if (ends != nullptr && pcurve_end_points(pc, ends) != 0)
        result = ps_error_return("Error in Parasolid surface edge definition\n");
    else if (create_ps_bspline_curve(pc, 1, curve) != 0)
        result = ps_error_return("Error in Parasolid surface edge creation\n");
    free_pcurve(&pc);
    return result;
}

int corner_point(const double* p, int* point)
{
    if (create_ps_point(p[0], p[1], p[2], point) != 0)
        return ps_error_return("Error in Parasolid surface vertex creation\n");
    return 0;
}

// The sides and corners of patch (i, j) that no earlier patch made: the v = 0 side and the
// u = 0 side always (the collapsed side has none), the v = 1 side in the top row and the u = 1
// side in the right column unless the grid closes there; the corners at the ends of the sides
// along u (the collapsed side's one vertex once).
int patch_sides(GCO_Psurface* patch, int i, int j, const Sheet_Grid& g, Psurface_Patches* out)
{
    // Each array holds the start point of a side in its first three values and the end point in
    // the last three. high is filled only when own_top(j) holds, and the corners that read it test
    // the same condition.
    double low[6], high[6];
    auto at = [](std::vector<int>& tags, int index) -> int& {
        return tags[static_cast<size_t>(index)];
    };
    // For an open grid of 2 by 1 patches, patch (0, 0) makes the bottom, top and left sides and
    // patch (1, 0) makes those plus the right one: 4 curves along u and 3 along v, so the shared
    // side is made once.
    if (side_curve(patch, HOLD_V, 0.0, &at(out->u_curves, g.u_edge(i, j)), low) != 0) return -1;
    if (g.own_top(j) &&
        side_curve(patch, HOLD_V, 1.0, &at(out->u_curves, g.u_edge(i, g.nv)), high) != 0)
        return -1;
    // A negative index marks the vanished edge of the collapsed side, for which no slot exists.
    // The test must come before at(), which would turn the index into a huge unsigned one.
    if (g.v_edge(i, j) >= 0 &&
        side_curve(patch, HOLD_U, 0.0, &at(out->v_curves, g.v_edge(i, j)), nullptr) != 0)
        return -1;
    if (g.own_right(i) &&
        side_curve(patch, HOLD_U, 1.0, &at(out->v_curves, g.v_edge(g.nu, j)), nullptr) != 0)
        return -1;
    // In a collapsed grid the whole left column is one vertex. Patch (0, 0) makes it from the
    // start of its v = 0 side; higher rows skip it, and so does the top-left corner.
    const bool apex = g.variant == SHEET_U_COLLAPSED && i == 0;
    auto corner = [&](int l, int k, const double* p) {
        return corner_point(p, &at(out->points, g.vertex(l, k)));
    };
    if ((!apex || j == 0) && corner(i, j, low) != 0) return -1;
    // The end of the v = 0 side is the corner one column to the right, hence low + 3. Inner
    // patches leave it to their right neighbour, which makes it as its own start corner.
    if (g.own_right(i) && corner(i + 1, j, low + 3) != 0) return -1;
    if (g.own_top(j) && !apex && corner(i, j + 1, high) != 0) return -1;
    if (g.own_top(j) && g.own_right(i) && corner(i + 1, j + 1, high + 3) != 0) return -1;
    return 0;
}

// A copy of the psurface cut to [a, b] in one direction, or null after its message.
GCO_Psurface* cut_copy(GCO_Psurface* ps, bool along_u, double a, double b)
{
    // Trimming changes the psurface it is given, so the cut is made on a copy and ps stays whole
    // for the next patch. The caller owns the copy and must free it.
    GCO_Psurface* copy = copy_psurface(&ps);
    if (copy != nullptr &&
        (along_u ? trim_psurface_u(copy, a, b) : trim_psurface_v(copy, a, b)) == 0)
        return copy;
    free_psurface(&copy);
    print_error_message(along_u ? "Error in surface utrim for patch creation\n"
                                : "Error in surface vtrim for patch creation\n");
    return nullptr;
}

// Patch (i, j) of the row: its surface (the direct sheet of a grid of one patch), sides, corners.
int make_patch(GCO_Psurface* row, const std::vector<double>& ub, int i, int j, const Sheet_Grid& g,
               Psurface_Patches* out)
{
    // With a single column the row itself serves as the patch, without a copy. The release below
    // therefore compares patch with row, since row belongs to the caller.
    GCO_Psurface* patch = out->nu > 1 ? cut_copy(row, true, ub[static_cast<size_t>(i)],
                                                 ub[static_cast<size_t>(i + 1)])
                                      : row;
    if (patch == nullptr) return -1;
    int result = 0;
    int& surface = out->surfaces[static_cast<size_t>(j * out->nu + i)];
    if (create_ps_bspline_surface(patch, &surface) != 0)
        result = ps_error_return("Error in Parasolid surface patch creation\n");
    else if (out->nu * out->nv == 1 &&
             create_ps_sheet_from_surface(surface, &out->direct_sheet) == 0)
        result = 0;
    else {
        // Reached by grids of several patches and by a single patch whose direct sheet failed. The
        // tag is cleared because that call was given its address, and callers take a nonzero value
        // to mean a finished body.
        out->direct_sheet = 0;
        result = patch_sides(patch, i, j, g, out);
    }
    if (patch != row) free_psurface(&patch);
    return result;
}

} // namespace

// Rows are cut in v first and each row is then cut in u, so the patches of a row share one v trim.
// The variant must be the one later given to build_sheet, as both index sides and corners by it.
// After a failure, out may be partly filled.
int create_psurface_patches(GCO_Psurface* ps, Sheet_Variant variant, Psurface_Patches* out)
{
    std::vector<double> ub = patch_breaks(ps, true), vb = patch_breaks(ps, false);
    if (ub.size() < 2 || vb.size() < 2)
        return ps_error_return("Error in Parasolid surface patch creation\n");
    // A single patch is left whole even when closed, because it can become a sheet directly. Only
    // a grid with several spans the other way needs the extra cut.
    if (variant == SHEET_V_CLOSED && vb.size() == 2 && ub.size() > 2) cut_in_middle(&vb);
    if (variant == SHEET_U_CLOSED && ub.size() == 2 && vb.size() > 2) cut_in_middle(&ub);
    *out = Psurface_Patches{};
    out->nu = static_cast<int>(ub.size()) - 1;
    out->nv = static_cast<int>(vb.size()) - 1;
    const Sheet_Grid g{out->nu, out->nv, variant};
    // The arrays are sized up front because patches write their tags by index. An open grid of 3
    // by 2 has 6 surfaces, 9 curves along u, 8 along v and 12 points.
    out->surfaces.assign(static_cast<size_t>(out->nu * out->nv), 0);
    out->u_curves.assign(static_cast<size_t>(g.u_edge_count()), 0);
    out->v_curves.assign(static_cast<size_t>(g.v_edge_count()), 0);
    out->points.assign(static_cast<size_t>(g.vertex_count()), 0);
    for (int j = 0; j < out->nv; ++j) {
        GCO_Psurface* row = out->nv > 1 ? cut_copy(ps, false, vb[static_cast<size_t>(j)],
                                                   vb[static_cast<size_t>(j + 1)])
                                        : ps;
        if (row == nullptr) return -1;
        int result = 0;
        for (int i = 0; i < out->nu && result == 0; ++i) result = make_patch(row, ub, i, j, g, out);
        if (row != ps) free_psurface(&row);
        // The row has already been released at this point, so stopping early, on an error or with
        // a finished direct sheet, does not leave the copy behind.
        if (result != 0 || out->direct_sheet != 0) return result;
    }
    return 0;
}

int table_lists(const Sheet_Topology& t, int* classes, int* ids, int* children)
{
    const int n = static_cast<int>(t.ids.size());
    if (create_ps_int_list(t.classes.data(), n, classes) != 0) return -1;
    if (create_ps_int_list(t.ids.data(), n, ids) != 0) return -1;
    // An entity without children keeps the entry 0. The list must still have n entries, because
    // its positions have to match those of the classes and identifiers.
    std::vector<int> lists(static_cast<size_t>(n), 0);
    for (int e = 0; e < n; ++e) {
        const std::vector<int>& c = t.children[static_cast<size_t>(e)];
        if (!c.empty() && create_ps_int_list(c.data(), static_cast<int>(c.size()),
                                             &lists[static_cast<size_t>(e)]) != 0)
            return -1;
    }
    return create_ps_tag_list(lists.data(), n, children);
}

namespace {

int attach(int entity, int geometry, const char* message)
{
    const int sense = 1;
    int ifail = 0;
    if (ps_call(ATTGEO, &entity, &geometry, &sense, &ifail) != 0)
        return ps_error_return(message, ifail);
    return 0;
}

// Surfaces to the patch faces, curves to the edges along u then along v, points to the
// vertices.
int attach_geometry(const Sheet_Topology& t, const std::vector<int>& tags,
                    const Psurface_Patches& p)
{
    // Table position and tag position are the same, so the first_ offsets of the topology address
    // the tags directly. t.faces leaves out the closing face, which therefore receives no surface.
    auto tag = [&](int index) { return tags[static_cast<size_t>(index)]; };
    for (int f = 0; f < t.faces; ++f)
        if (attach(tag(t.first_face + f), p.surfaces[static_cast<size_t>(f)],
                   "Error %d in attaching surface patch to face\n") != 0)
            return -1;
    for (int e = 0; e < t.u_edges; ++e)
        if (attach(tag(t.first_u_edge + e), p.u_curves[static_cast<size_t>(e)],
                   "Error %d in attaching curve to edge\n") != 0)
            return -1;
    for (int e = 0; e < t.v_edges; ++e)
        if (attach(tag(t.first_v_edge + e), p.v_curves[static_cast<size_t>(e)],
                   "Error %d in attaching curve to edge\n") != 0)
            return -1;
    for (int v = 0; v < t.vertices; ++v)
        if (attach(tag(t.first_vertex + v), p.points[static_cast<size_t>(v)],
                   "Error %d in attaching point to vertex\n") != 0)
            return -1;
    return 0;
}

const char* rubber_face_message(Sheet_Variant v)
{
    if (v == SHEET_V_CLOSED) return "Error %d in removing vclosed rubber face\n";
    if (v == SHEET_U_CLOSED) return "Error %d in removing uclosed rubber face\n";
    return "Error %d in removing rubber face\n";
}

// The grid's topology made, its geometry attached and its closing face pierced; the body.
int build_sheet(const Psurface_Patches& p, Sheet_Variant variant, int* made)
{
    const Sheet_Topology t = sheet_topology(p.nu, p.nv, variant);
    int classes = 0, ids = 0, children = 0, list = 0, state = 0, identifier = 0, ifail = 0;
    if (table_lists(t, &classes, &ids, &children) != 0) return -1;
    const int body_type = KI_crtoby_sheet;
    // The return value of the call is not enough here: CRTOBY also reports a state, and the
    // topology is accepted only when ifail is 0 and the state is KI_crtoby_ok.
    ps_call(CRTOBY, &body_type, &classes, &ids, &children, &list, &state, &identifier, &ifail);
    if (ifail != 0 || state != KI_crtoby_ok)
        return ps_error_return("CRTOBY error %d ret code %d\n", ifail, state);
    // The kernel list is read from position 1, while the vector starts at 0. The body is the first
    // table entry, so its tag ends up in tags[0].
    const int first = 1, count = static_cast<int>(t.ids.size());
    std::vector<int> tags(static_cast<size_t>(count), 0);
    if (ps_call(GTTGLI, &list, &first, &count, tags.data(), &ifail) != 0)
        return ps_error_return("Error %d in reading list of topology tags\n", ifail);
    if (attach_geometry(t, tags, p) != 0) return -1;
    *made = tags[0];
    const int rubber = tags[static_cast<size_t>(t.closing_face)];
    if (ps_call(PIERCE, &rubber, &ifail) != 0)
        return ps_error_return(rubber_face_message(variant), ifail);
    return 0;
}

// The check option's verdict on the body: 0 keep it, -1 drop it.
int check_sheet(int body, Sheet_Variant variant)
{
    if (nocheck) return 0;
    const int noptions = 0, options[1] = {0};
    int nfaults = 0, tokens = 0, entities = 0, positions = 0, ifail = 0;
    if (ps_call(CHCKEN, &body, &noptions, options, &nfaults, &tokens, &entities, &positions,
                &ifail) != 0)
        return ps_error_return("Sheet body creation - CHCKEN gives error %d\n", ifail);
    // Zero faults keep the body and two or more drop it without looking at their tokens. A single
    // fault is read from the token list, because a failure of the checker itself says nothing
    // about the body and lets it through with a failed write status.
    if (nfaults == 0) return 0;
    if (nfaults > 1)
        return ps_error_return("Sheet body creation - CHCKEN gives %d errors \n", nfaults);
    const int first = 1, one = 1;
    int token = 0;
    if (ps_call(GTINLI, &tokens, &first, &one, &token, &ifail) != 0)
        return ps_error_return(variant == SHEET_U_COLLAPSED
                                   ? "Sheet body creation - CHCKEN gives error\n"
                                   : "Sheet body creation - CHCKEN gives 1 error\n");
    if (token != KI_fault_checker_failed)
        return ps_error_return("Sheet body creation - CHCKEN gives error %d\n", token);
    print_error_message("Error in checker for this sheet body - checker failure\n");
    print_error_message("Continuing with processing for this sheet body ...\n");
    run_status.write_status = RUN_STATUS_FAILED;
    return 0;
}

Sheet_Variant sheet_variant(GCO_Psurface* ps)
{
    // The order of the tests decides the variant. A surface closed both ways counts as closed in
    // v, and the collapse test runs only when neither direction is closed. Any ucode other than
    // LOW_SIDE_COLLAPSED leads to the open grid.
    int uclosed = 0, vclosed = 0, ucode = 0, vcode = 0;
    UvBox box;
    psurface_closed_flags_default(ps, &uclosed, &vclosed, &box);
    if (vclosed) return SHEET_V_CLOSED;
    if (uclosed) return SHEET_U_CLOSED;
    psurface_degenerate_flags(ps, COLLAPSED_TOLERANCE, &ucode, &vcode, &box);
    return ucode == LOW_SIDE_COLLAPSED ? SHEET_U_COLLAPSED : SHEET_OPEN;
}

// A single Bezier patch becomes the sheet of its surface directly. True when it did.
bool bezier_sheet(const GCO_Psurface* ps, int* body)
{
    // One Bezier patch has degree + 1 points each way, for example 4 by 4 for a bicubic. Returning
    // false is not final: create_ps_sheet_body then takes the patch route.
    if (ps->ncols != ps->degree_u + 1 || ps->nrows != ps->degree_v + 1) return false;
    int surface = 0, sheet = 0;
    if (create_ps_bspline_surface(ps, &surface) != 0 ||
        create_ps_sheet_from_surface(surface, &sheet) != 0)
        return false;
    *body = sheet;
    return true;
}

// One row or column end of the net moves away from its neighbour along their leg.
void widen(double* end, const double* neighbour, double distance)
{
    // Only the three coordinates move; a weight in the fourth place is left alone. With the
    // neighbour at (0, 0, 0), the end at (3, 0, 0) and distance 1, the end goes to (4, 0, 0).
    const double d[3] = {end[0] - neighbour[0], end[1] - neighbour[1], end[2] - neighbour[2]};
    const double leg = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // The negated test also returns for a NaN leg. For a distance of zero or more, it keeps
    // coincident points from reaching the division by leg.
    if (!(leg > distance)) return;
    for (int c = 0; c < 3; ++c) end[c] += distance * d[c] / leg;
}

} // namespace

int create_ps_sheet_from_surface(int surface, int* body)
{
    // The option count is 0, but the call still takes array addresses, so one-element arrays stand
    // in for them.
    const int noptions = 0, options[1] = {0};
    const double values[1] = {0.0};
    int ifail = 0;
    if (ps_call(CRBYGE, &surface, &noptions, options, values, body, &ifail) != 0)
        return ps_error_return("Error in conversion of surface as sheet body - error %d\n", ifail);
    return 0;
}

int create_ps_sheet_body(GCO_Block* block, int id, int* body)
{
    *body = -1;
    GCO_Psurface* ps = fixer_record<GCO_Psurface>(block, id, GCO_PSURFACE);
    if (ps == nullptr)
        return ps_error_return("Error in creation of surface patches for sheet surface id %d\n",
                               id);
    // Both direct routes return before check_sheet. Only a body assembled from the patch grid is
    // checked, and made replaces the -1 in body only after that check passes.
    if (bezier_sheet(ps, body)) return 0;
    const Sheet_Variant variant = sheet_variant(ps);
    Psurface_Patches patches;
    if (create_psurface_patches(ps, variant, &patches) != 0)
        return ps_error_return("Error in creation of surface patches for sheet surface id %d\n",
                               id);
    if (patches.direct_sheet != 0) {
        *body = patches.direct_sheet;
        return 0;
    }
    int made = -1;
    if (build_sheet(patches, variant, &made) != 0 || check_sheet(made, variant) != 0) return -1;
    *body = made;
    return 0;
}

int create_ps_analytic_sheet_body(GCO_Block* block, int id, int* body)
{
    *body = -1;
    const int type = fixer_slot_type(block, id);
    // The slot is indexed only for a positive type, so an id that fixer_slot_type does not accept
    // never reaches gco_data and ends in the default case.
    const void* record = type > 0 ? block->gco_data[id].entity : nullptr;
    int surface = 0, result = -1;
    switch (type) {
    case GCO_CYLINDER:
        result = create_ps_cylinder(static_cast<const GCO_Cylinder*>(record), &surface);
        break;
    case GCO_CONE: result = create_ps_cone(static_cast<const GCO_Cone*>(record), &surface); break;
    case GCO_SPHERE:
        result = create_ps_sphere(static_cast<const GCO_Sphere*>(record), &surface);
        break;
    case GCO_TORUS:
        result = create_ps_torus(static_cast<const GCO_Torus*>(record), &surface);
        break;
    default: return -1;
    }
    if (result != 0) return result;
    const int noptions = 0, options[1] = {0};
    const double values[1] = {0.0};
    int ifail = 0;
    if (ps_call(CRBYGE, &surface, &noptions, options, values, body, &ifail) != 0) {
        print_error_message("Error %d in creating body from analytic surface\n", ifail);
        run_status.write_status = RUN_STATUS_FAILED;
        *body = -1;
    }
    // The kernel's own code is returned rather than -1, so callers must test for nonzero, not for
    // a negative value.
    return ifail;
}

int extend_psurface_sides(GCO_Block* block, int id, double distance)
{
    GCO_Psurface* ps = fixer_record<GCO_Psurface>(block, id, GCO_PSURFACE);
    // At least two columns are required because the u step reads the neighbour of a row's end
    // point. One row is accepted, and the v step is then skipped by its own nr test.
    if (ps == nullptr || ps->rows == nullptr || ps->ncols < 2 || ps->nrows < 1) return -1;
    int uclosed = 0, vclosed = 0;
    UvBox box;
    psurface_closed_flags(ps, distance, &uclosed, &vclosed, &box);
    const int nc = ps->ncols, nr = ps->nrows;
    if (!vclosed && nr >= 2)
        for (int c = 0; c < nc; ++c) {
            widen(ps->rows[0] + 4 * c, ps->rows[1] + 4 * c, distance);
            widen(ps->rows[nr - 1] + 4 * c, ps->rows[nr - 2] + 4 * c, distance);
        }
    // This runs after the rows, so a corner open both ways moves twice. On a flat unit square with
    // distance 0.5, corner (0, 0) goes to (0, -0.5) and then to (-0.5, -0.5), and the square ends
    // up spanning -0.5 to 1.5 both ways.
    if (!uclosed)
        for (int r = 0; r < nr; ++r) {
            widen(ps->rows[r], ps->rows[r] + 4, distance);
            widen(ps->rows[r] + 4 * (nc - 1), ps->rows[r] + 4 * (nc - 2), distance);
        }
    // Cached evaluation data was derived from the old points and would no longer match the moved
    // net.
    free_psurface_eval_data(&ps->eval_cache);
    return 0;
}
