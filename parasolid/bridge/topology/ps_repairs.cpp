/*
 * Asks the kernel to find and mend defects, first in single surfaces and curves and later in the
 * edges, faces and shells of a body. Geometry repairs work through the caller's tag:
 * self-intersections are treated first, then degeneracies are sought on whatever tag that step
 * left, and a successful fix overwrites the tag. The topology repairs change entities in place and
 * return kernel codes. Result arrays from the kernel are released here, after the tags needed from
 * them have been copied.
 */
#include "parasolid/bridge/topology/ps_repairs.h"

#include "parasolid/bridge/ps_issues.h"
#include "parasolid/bridge/signal_frame.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"

namespace {

// Shared by the geometry fixes and the edge repair, so changing it alters all of these together.
constexpr double REPAIR_TOLERANCE = 1e-5;
// Fills the id arguments of an issue when no entity can be named for it.
constexpr int NO_ID = -1;

// The option records, field by field as the repairs fill them.
PK_SURF_fix_self_int_o_t surface_self_int_options()
{
    // Asks for a local fix that may not split the surface, in keeping with the caller, which can
    // take over just one resulting surface.
    PK_SURF_fix_self_int_o_t o;
    o.o_t_version = 1;
    o.method = KI_fix_method_local;
    o.want_results = PK_LOGICAL_true;
    o.repair = KI_fix_surface_replace;
    o.tolerance = REPAIR_TOLERANCE;
    o.allow_split = PK_LOGICAL_false;
    o.reserved = 0;
    return o;
}

PK_CURVE_fix_self_int_o_t curve_self_int_options()
{
    // Differs from the surface record in its version and its fields; the two cannot be exchanged.
    // Splitting is again ruled out, because one tag has to stand for the whole curve.
    PK_CURVE_fix_self_int_o_t o;
    o.o_t_version = 2;
    o.method = KI_fix_method_local;
    o.want_results = PK_LOGICAL_true;
    o.tolerance = REPAIR_TOLERANCE;
    o.allow_split = PK_LOGICAL_false;
    o.max_deviation = 0.0;
    o.result_form = KI_fix_curve_bspline;
    return o;
}

// Replaces *surface when the kernel reports the fix as done and returns exactly one surface. With
// two surfaces, or another status, the old tag stays and the later steps go on with the unrepaired
// geometry.
void fix_surface_self_ints(int* surface)
{
    PK_SURF_find_self_int_o_t find;
    int n = 0;
    PK_SURF_self_int_t* found = nullptr;
    if (pk_call(PK_SURF_find_self_int, *surface, &find, &n, &found) != 0) return;
    if (n > 0) {
        print_info_message("INFO : Surface %d has %d self-intersections\n", *surface, n);
        const PK_SURF_fix_self_int_o_t options = surface_self_int_options();
        int n_surfs = 0, status = 0;
        PK_SURF_t* surfs = nullptr;
        if (pk_call(PK_SURF_fix_self_int, *surface, &options, &n_surfs, &surfs, &status) == 0 &&
            n_surfs == 1 && status == KI_fix_surface_done) {
            *surface = surfs[0];
            print_info_message("INFO : Self-intersections in surface %d repaired \n", *surface);
        }
        // Frees the array, not the surface in it, whose tag has already been copied. The
        // intersection records have their own release function, which needs their count.
        pk_call(PK_MEMORY_free, surfs);
        pk_call(PK_SURF_self_ints_f, n, found);
    }
}

// Follows the surface version, but a refused fix is also entered in the issue list. The issue
// carries no ids, since just the kernel tag is known here.
void fix_curve_self_ints(int* curve)
{
    PK_CURVE_find_self_int_o_t find;
    int n = 0;
    PK_CURVE_self_int_t* found = nullptr;
    if (pk_call(PK_CURVE_find_self_int, *curve, &find, &n, &found) != 0) return;
    if (n > 0) {
        print_info_message("INFO : Curve %d has %d self-intersections\n", *curve, n);
        const PK_CURVE_fix_self_int_o_t options = curve_self_int_options();
        int n_curves = 0, status = 0;
        PK_CURVE_t* curves = nullptr;
        const int code =
            pk_call(PK_CURVE_fix_self_int, *curve, &options, &n_curves, &curves, &status);
        if (code != 0) {
            add_ps_issue("Repair Curve Issue (self-intersect)", code, NO_ID, NO_ID);
        } else if (n_curves == 1 && status == KI_fix_curve_done) {
            *curve = curves[0];
            // Printed after the tag was replaced, so it names the new curve, while the message
            // with the count names the old one.
            print_info_message("INFO : Self-intersections in curve %d repaired \n", *curve);
        }
        pk_call(PK_MEMORY_free, curves);
    }
    pk_call(PK_MEMORY_free, found);
}

void release_tracking(PK_TOPOL_track_r_t* tracking)
{
    // Skips the kernel call when there are no records to release.
    if (tracking->n_track_records > 0) pk_call(PK_TOPOL_track_r_f, tracking);
}

} // namespace

// The degeneracy search has to follow the self-intersection fix, as that may have put a new
// surface in *surface. A failed self-intersection fix does not show in the return value, which
// speaks for the degeneracies alone.
int repair_ps_surface(int* surface)
{
    fix_surface_self_ints(surface);
    PK_SURF_find_degens_o_t find;
    int n = 0;
    PK_SURF_degen_t* degens = nullptr;
    const int code = pk_call(PK_SURF_find_degens, *surface, &find, &n, &degens);
    if (code != 0) return code;
    if (n == 0) return 0;
    print_info_message("INFO : Surface %d has %d degeneracies\n", *surface, n);
    PK_SURF_fix_degens_o_t options;
    options.o_t_version = 1;
    options.tolerance = REPAIR_TOLERANCE;
    options.reserved = 0;
    PK_SURF_t fixed = 0;
    // Stays -1 unless the fix succeeds; the records are released on both ways out.
    int result = -1;
    if (pk_call(PK_SURF_fix_degens, *surface, &options, &fixed) == 0) {
        *surface = fixed;
        print_info_message("INFO : Degeneracies in surface %d repaired \n", *surface);
        result = 0;
    }
    pk_call(PK_SURF_degens_f, n, degens);
    return result;
}

// Same order as for surfaces. A failed search returns the kernel's code at once, whereas a refused
// fix is entered as an issue and turned into -1.
int repair_ps_curve(int* curve)
{
    fix_curve_self_ints(curve);
    PK_CURVE_find_degens_o_t find;
    int n = 0;
    PK_CURVE_degen_t* degens = nullptr;
    const int code = pk_call(PK_CURVE_find_degens, *curve, &find, &n, &degens);
    if (code != 0) return code;
    if (n == 0) return 0;
    print_info_message("INFO : Curve %d has %d degeneracies\n", *curve, n);
    PK_CURVE_fix_degens_o_t options;
    options.o_t_version = 1;
    options.tolerance = REPAIR_TOLERANCE;
    options.reserved = 0;
    int n_curves = 0;
    PK_CURVE_t* curves = nullptr;
    int result = 0;
    const int fix = pk_call(PK_CURVE_fix_degens, *curve, &options, &n_curves, &curves);
    if (fix != 0) {
        add_ps_issue("Repair Curve Issue (fix de-gen) ", fix, NO_ID, NO_ID);
        result = -1;
    } else {
        if (n_curves == 1) *curve = curves[0];
        print_info_message("INFO : Degeneracies in curve %d repaired \n", *curve);
    }
    pk_call(PK_MEMORY_free, curves);
    pk_call(PK_MEMORY_free, degens);
    return result;
}

// Passes the edges one at a time, so that a refusal is tied to one tag and does not stop the
// others. The result speaks for the last edge: codes 0, 7, 0 return 0, and the 7 is found just in
// the messages and the issue list.
int repair_ps_edge(int n, const int* edges)
{
    if (n <= 0) return -1;
    PK_EDGE_repair_o_t options;
    options.o_t_version = 3;
    options.repair_geometry = PK_LOGICAL_true;
    options.max_tolerance = REPAIR_TOLERANCE;
    options.replace_curves = PK_LOGICAL_false;
    options.want_tracking = PK_LOGICAL_true;
    int code = 0;
    for (int i = 0; i < n; ++i) {
        PK_TOPOL_track_r_t tracking;
        code = pk_call(PK_EDGE_repair, 1, &edges[i], &options, &tracking);
        if (code != 0) {
            print_info_message("INFO : Edge %d tag %d Return code from edge repair = %d\n", i,
                               edges[i], code);
            add_ps_issue("Repair Edge Issue ", code, NO_ID, edges[i]);
        }
        release_tracking(&tracking);
    }
    return code;
}

// Works like the edge repair, including its return value, and adds a message when the refusal is
// due to a self-intersection.
int repair_ps_face(int n, const int* faces)
{
    if (n <= 0) return -1;
    PK_FACE_repair_o_t options;
    options.o_t_version = 1;
    options.repair_loops = PK_LOGICAL_true;
    options.want_tracking = PK_LOGICAL_true;
    int code = 0;
    for (int i = 0; i < n; ++i) {
        PK_TOPOL_track_r_t tracking;
        code = pk_call(PK_FACE_repair, 1, &faces[i], &options, &tracking);
        if (code != 0) {
            print_info_message("INFO : Face %d tag %d Return code from face repair = %d\n", i,
                               faces[i], code);
            if (code == KI_su_self_intersect)
                print_info_message("INFO : Self-intersection in face\n");
            add_ps_issue("Repair Face Issue ", code, NO_ID, faces[i]);
        }
        release_tracking(&tracking);
    }
    return code;
}

// The status is looked at only when the call succeeded. An unrepaired or partly repaired body
// still returns 0, so a caller that tests the code alone does not learn of it.
int repair_ps_shells(int body)
{
    PK_BODY_repair_shells_o_t options;
    options.o_t_version = 1;
    options.shells = KI_shells_repair_all;
    options.method = KI_shells_orient;
    PK_TOPOL_track_r_t tracking;
    int status = 0;
    const int code = pk_call(PK_BODY_repair_shells, body, &options, &tracking, &status);
    if (code != 0) {
        print_info_message("INFO : Body tag %d Return code from shell repair = %d\n", body, code);
        add_ps_issue("Repair Shell Issue ", code, NO_ID, NO_ID);
    } else if (status == KI_shells_unrepaired) {
        print_info_message("INFO : Body tag %d Shell repair unsuccessful\n", body);
    } else if (status == KI_shells_partial) {
        print_info_message("INFO : Body tag %d Shell repair partially successful\n", body);
    }
    release_tracking(&tracking);
    return code;
}
