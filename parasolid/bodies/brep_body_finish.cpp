// The body once its geometry is attached: tolerant modelling's tolerances, the kernel's repairs,
// the check (with up to three retries at larger tolerances), simplification, the trace line,
// mass properties and the body's attributes.
#include <initializer_list>

#include "gco/store/gco_header.h"
#include "parasolid/bodies/brep_body_steps.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/kernel_lists.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/check_report_support.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/bridge/topology/ps_check_reports.h"
#include "parasolid/bridge/topology/ps_repairs.h"
#include "parasolid/bridge/topology/ps_tolerances.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

constexpr int TOLERANCE_RETRIES = 3;
constexpr double MASS_ACCURACY = 0.95;
// Below these (kernel units: square and cubic metres) the mass properties are told in mm.
constexpr double SMALL_AREA = 1e-4;
constexpr double SMALL_VOLUME = 1e-6;
constexpr double MM2_PER_M2 = 1e6;
constexpr double MM3_PER_M3 = 1e9;
constexpr const char* CLEANUP_ERROR = "Error in clean up for solid topology\n";

void apply_tolerances(Brep_Body_Build* b)
{
    int ifail = 0;
    b->tolerance_mark_ifail = ps_call(ROLSMK, &ifail);
    Ps_Topology& t = b->topology;
    for (int k = 0; k < t.nedges; ++k)
        set_ps_edge_tolerance(b->block, t.edge_ids[k], &t.tags[t.first_edge + k], pstolmodel);
    for (int k = 0; k < t.nvertices; ++k)
        set_ps_vertex_tolerance(b->block, t.vertex_ids[k], &t.tags[t.first_vertex + k]);
}

void trace_edges_and_vertices(const Brep_Body_Build* b)
{
    const int info = progress_log.info_on;
    progress_log.info_on = 1;
    const Ps_Topology& t = b->topology;
    const GCO_Data* slots = b->block->gco_data;
    for (int k = 0; k < t.nedges; ++k)
        print_info_message("GCO_TAG_MAP : [Edge  ] ZID Id [%d] HeId [%d] PS Tag [%d]\n",
                           t.edge_ids[k], slots[t.edge_ids[k]].he_id, t.tags[t.first_edge + k]);
    for (int k = 0; k < t.nvertices; ++k)
        print_info_message("GCO_TAG_MAP : [Vert  ] ZID Id [%d] HeId [%d] PS Tag [%d]\n",
                           t.vertex_ids[k], slots[t.vertex_ids[k]].he_id,
                           t.tags[t.first_vertex + k]);
    progress_log.info_on = info;
}

bool has_fault(const Ps_Body_Check& c, int token)
{
    if (c.ifail != 0 || c.n <= 0) return false;
    const Check_Faults f = read_check_faults(c.tokens, c.entities, c.positions, c.n);
    for (int t : f.tokens)
        if (t == token) return true;
    return false;
}

// The body's signed volume (MASSPR); false when it cannot be had.
bool signed_volume(int body, double* volume)
{
    int one = 1, option = KI_mass_periphery, amount = 0, mass = 0, centre = 0, inertia = 0,
        periphery = 0, ifail = 0, first = 1;
    const double accuracy = MASS_ACCURACY;
    ps_call(MASSPR, &one, &body, &option, &accuracy, &amount, &mass, &centre, &inertia,
            &periphery, &ifail);
    if (ifail == 0) ps_call(GTRLLI, &amount, &first, &one, volume, &ifail);
    for (int list : {amount, mass, centre, inertia, periphery}) drop_kernel_entity(list);
    return ifail == 0;
}

// A body found inside out is handed over only the right way out: turned when its volume is
// negative, and then its volume must be positive, else the build fails (an inside-out body is
// never a success).
int right_way_out(const Brep_Body_Build* b)
{
    double volume = 0.0;
    int ifail = 0;
    if (signed_volume(b->body, &volume) && volume < 0.0 && ps_call(NEGENT, &b->body, &ifail) == 0)
        signed_volume(b->body, &volume);
    if (volume > 0.0) return 0;
    print_error_message("Body tag %d is inside out (volume %.10g) - not accepted\n", b->body,
                        volume);
    return -1;
}

// The check with its tolerant-modelling retries. The status of the check: 0 (no faults or
// checking off), PS_CHECK_ACCEPTED, -1 (faults that end the build) or the checker's ifail.
int check_with_retries(Brep_Body_Build* b)
{
    Ps_Body_Check c = check_ps_body(b->body);
    if (c.ifail != 0) return c.ifail;
    if (c.n > 0 && ps_tolerant_modelling_on()) {
        if (b->tolerance_mark_ifail != 0) {
            print_error_message("Error %d in roll mark setting for tolerant modelling\n",
                                b->tolerance_mark_ifail);
        } else {
            for (int k = 0; k < TOLERANCE_RETRIES && c.n > 0; ++k) {
                const double x = (k + 2) * static_cast<double>(pstolmodel);
                if (retry_tolerant_modelling(c.tokens, c.entities, c.n, x, b->block,
                                             &b->topology) == -1)
                    break;
                delete_ps_body_check(&c, CLEANUP_ERROR);
                c = check_ps_body(b->body);
                if (c.ifail != 0) return c.ifail;
            }
        }
    }
    int status = 0;
    bool inside_out = false;
    if (c.n > 0) {
        inside_out = has_fault(c, KI_fault_inside_out);
        status = report_body_check_faults(b->body, c.tokens, c.entities, c.positions, c.n, b->block,
                                          b->id, &b->topology);
        if (status != PS_CHECK_ACCEPTED) {
            print_error_message("CHCKEN gives %d errors - MENDEN returns %d\n", c.n, status);
            print_error_message("Solid mend unsuccessful\n");
            status = -1;
        }
    }
    delete_ps_body_check(&c, CLEANUP_ERROR);
    if (status == PS_CHECK_ACCEPTED && inside_out && right_way_out(b) != 0) return -1;
    return status;
}

// The faults the check keeps a body with all the same: face-to-face faults alone, or a lone
// inside-out fault (the check then keeps or turns the body by its volume).
bool check_would_keep(const Ps_Body_Check& c)
{
    const Check_Faults f = read_check_faults(c.tokens, c.entities, c.positions, c.n);
    if (c.n == 1 && f.tokens[0] == KI_fault_inside_out) return true;
    for (int token : f.tokens)
        if (token != KI_fault_face_face && token != KI_fault_checker_failed) return false;
    return true;
}

// Under nocheck no fault is told, but a body the kernel finds invalid is never handed over as
// sound: it fails as an unaccepted check does, so that the caller sews the solid instead.
// 0, or -1 for such a body; a checker that cannot check at all leaves the body as it is.
int quiet_check(Brep_Body_Build* b)
{
    Ps_Body_Check c = check_ps_body(b->body);
    const bool invalid = c.ifail == 0 && c.n > 0 && !check_would_keep(c);
    if (invalid)
        print_error_message("Body tag %d fails the kernel check with %d faults - not accepted\n",
                            b->body, c.n);
    const bool inside_out = !invalid && has_fault(c, KI_fault_inside_out);
    delete_ps_body_check(&c, CLEANUP_ERROR);
    if (invalid) return -1;
    return inside_out ? right_way_out(b) : 0;
}

} // namespace

void delete_ps_body_check(Ps_Body_Check* c, const char* cleanup_error)
{
    if (c->positions != 0) {
        int count = 0, ifail = 0;
        ps_call(COLIST, &c->positions, &count, &ifail);
        for (int k = 1; ifail == 0 && k <= count; ++k) {
            int list = 0, one = 1;
            if (ps_call(GTTGLI, &c->positions, &k, &one, &list, &ifail) == 0)
                drop_kernel_entity(list);
        }
        if (ifail != 0) print_error_message("%s", cleanup_error);
    }
    for (int list : {c->tokens, c->entities, c->positions}) drop_kernel_entity(list);
    *c = Ps_Body_Check{};
}

Ps_Body_Check check_ps_body(int body)
{
    Ps_Body_Check c;
    int none = 0;
    ps_call(CHCKEN, &body, &none, &none, &c.n, &c.tokens, &c.entities, &c.positions, &c.ifail);
    return c;
}

int simplify_ps_body(int body, Ps_Print print)
{
    int option = KI_simplify_geometry, count = 0, ifail = 0;
    if (ps_call(SIMPEN, &body, &option, &count, &ifail) != 0) {
        print_error_message("Error %d trying to Simplify Body Tag %d\n", ifail, body);
        return ifail;
    }
    if (count > 0) print("%d Geometry Items Simplified in Body tag %d\n", count, body);
    return 0;
}

void report_ps_body_mass_properties(int body)
{
    int one = 1, option = KI_mass_periphery, amount = 0, mass = 0, centre = 0, inertia = 0,
        periphery = 0, ifail = 0;
    const double accuracy = MASS_ACCURACY;
    if (ps_call(MASSPR, &one, &body, &option, &accuracy, &amount, &mass, &centre, &inertia,
                &periphery, &ifail) == 0) {
        double volume = 0.0, area = 0.0;
        int first = 1;
        // A sheet's amount is its area (its periphery its perimeter), and it holds no volume.
        int type = 0, type_ifail = 0;
        ps_call(ENBYTY, &body, &type, &type_ifail);
        const bool sheet = type_ifail == 0 && type == KI_body_sheet;
        if (ps_call(GTRLLI, &amount, &first, &one, sheet ? &area : &volume, &ifail) == 0 &&
            (sheet || ps_call(GTRLLI, &periphery, &first, &one, &area, &ifail) == 0)) {
            if (area < SMALL_AREA && volume < SMALL_VOLUME)
                print_info_message(
                    "Body mass properties surface area %.10f mm**2 volume %.10f mm**3\n",
                    area * MM2_PER_M2, volume * MM3_PER_M3);
            else
                print_info_message(
                    "Body mass properties surface area %.10f m**2 volume %.10f m**3\n", area,
                    volume);
        }
    }
    for (int list : {amount, mass, centre, inertia, periphery}) drop_kernel_entity(list);
}

int finish_brep_body(Brep_Body_Build* b)
{
    Ps_Topology& t = b->topology;
    if (ps_tolerant_modelling_on()) apply_tolerances(b);
    if (gco_tag_map) trace_edges_and_vertices(b);
    b->body = t.tags[0];
    if (repair_bodies) {
        repair_ps_edge(t.nedges, &t.tags[t.first_edge]);
        repair_ps_face(t.nfaces, &t.tags[t.first_face]);
        repair_ps_shells(b->body);
    }
    int status = nocheck ? quiet_check(b) : check_with_retries(b);
    if (status == -1) return -1;
    if (pssimp == PS_PSSIMP_ON) {
        const int simplified = simplify_ps_body(b->body, print_info_message);
        if (simplified != 0) status = simplified;
    }
    log_gco_tag_map(b->caller_id, b->caller->gco_data[b->caller_id].he_id, b->body, status,
                    "solid body");
    if (mprops == MPROPS_ON) report_ps_body_mass_properties(b->body);
    return attach_ps_attributes(b->block, b->id, b->body);
}
