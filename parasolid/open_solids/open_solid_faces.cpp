/*
 * Builds a sheet body from one face with the kernel's CRTSFA, changing the tolerances or the
 * source of the 2D curves until the body is accepted or the tries run out. create_open_solid_faces
 * checks the face, fills a Face_Call and repeats run_pass for as long as it asks for a restart. A
 * pass makes the surface and the loops, calls CRTSFA, walks the tolerances with a roll-back before
 * each new attempt, and has the body checked. The settings a restart changes are kept in
 * Face_Call, while the kind of roll-back mark is process-wide state. The face may be reversed in
 * the caller's block while the passes run, and it is turned back before attributes are attached.
 */
#include "parasolid/open_solids/open_solid_faces.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "gco/copy/block_copy.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/geometry/ps_surfaces.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/ps_check_reports.h"
#include "parasolid/diagnostics/face_report.h"
#include "parasolid/open_solids/face_call.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

enum Face_Environment { ENV_UNDECIDED = 0, ENV_PS = 1, ENV_NX_JT = 2 };
// Found out at the first face and then used for the later ones, until
// reset_open_solid_face_environment clears it.
int face_environment = ENV_UNDECIDED;

constexpr int ATTEMPT_FACTOR_WALK = 10; // attempts per 3 with face_edge_tol above 0
constexpr int ATTEMPTS_PER_FACTOR = 3;
constexpr double START_TOL_OFF = 1e-7; // etol and ftol without face_edge_tol
constexpr double ETOL_INCR_OFF = 2.5e-5, FTOL_INCR_OFF = 1e-5;
constexpr double SP_TOL_FIRST = 1e-5, SP_TOL_SECOND = 2e-8;
constexpr double RESTART_3D_TOL = 1e-7; // tolerances when the 2D curves are given up
constexpr double KERNEL_PRECISION = 1e-8;
constexpr int MAX_CHECK_ROLLBACKS = 5;
constexpr int DELENT_GONE = KI_bad_tag; // the body was never made: a restart may go on
constexpr double FACE_DUMP_TOLERANCE = 0.001;
constexpr int CRTSFA_CHECK = 1;

enum Pass_Outcome {
    PASS_RESTART,  // a new pass with the call's settings as they now are
    PASS_ACCEPTED, // the face stands
    PASS_FAILED,   // reported where it happened: -1
    PASS_GIVE_UP   // the failure reports, then -1
};

// ROLSMK is tried as a probe: when the kernel refuses it, marks are set with PK calls instead.
// When it works, the mark is rolled back to at once, with nothing made in between.
void decide_environment()
{
    if (face_environment != ENV_UNDECIDED) return;
    int ifail = 0;
    ps_call(ROLSMK, &ifail);
    if (ifail != 0) {
        face_environment = ENV_NX_JT;
        print_debug_message("INFO : Open solid face creation in NX/JT environment (%d)\n", ifail);
        return;
    }
    ps_call(ROLBLM, &ifail);
    face_environment = ENV_PS;
    print_debug_message("INFO : Open solid face creation in PS environment (%d)\n", ifail);
}

// False for an index out of range and for planes, spline surfaces and surfaces of revolution;
// first_crtsfa can clear sp_flag only for the four kinds listed.
bool analytic_surface(const GCO_Block* block, int id)
{
    const GCO_Header* h = id >= 0 && id < block->num_ents ? block->gco_data[id].header : nullptr;
    const int t = h ? h->entity_type : 0;
    return t == GCO_CYLINDER || t == GCO_CONE || t == GCO_SPHERE || t == GCO_TORUS;
}

Face_Call start_call(GCO_Block* block, int face_id, GCO_Face* face)
{
    const bool on = face_edge_tol > 0.0;
    Face_Call c{};
    c.block = block;
    c.face_id = face_id;
    c.face = face;
    // With face_edge_tol 0.01 both tolerances start at 0.01, limit is 30, the increments are (0.01
    // - 0.001) / 10 = 0.0009 and a restart begins at 0.001. With it off the start is 1e-7, limit
    // is 3 and a restart begins at the fixed increments.
    c.etol = c.ftol = on ? face_edge_tol : START_TOL_OFF;
    c.limit = ATTEMPTS_PER_FACTOR * (on ? ATTEMPT_FACTOR_WALK : 1);
    c.de = on ? (face_edge_tol - face_edge_tol / 10) / 10 : ETOL_INCR_OFF;
    c.df = on ? (face_edge_tol - face_edge_tol / 10) / 10 : FTOL_INCR_OFF;
    c.restart_etol = on ? face_edge_tol / 10 : ETOL_INCR_OFF;
    c.restart_ftol = on ? face_edge_tol / 10 : FTOL_INCR_OFF;
    c.sp_tol1 = SP_TOL_FIRST;
    c.sp_tol2 = SP_TOL_SECOND;
    c.sp_flag = 1;
    c.use2d = ps_use2d != 0;
    c.analytic = analytic_surface(block, face->surfid);
    return c;
}

// The face reversed with its surface. The reversal of a surface of revolution turns both its
// profile and its axis, which leaves its normal as it was and carries its points round to the
// other side of its start angle; its axis string turned back makes it the profile's turn alone,
// which the face's (u,v) curves follow.
void turn_face(Face_Call* c)
{
    reverse_face_surface(c->block, c->face_id);
    GCO_Data& s = c->block->gco_data[c->face->surfid];
    if (s.header && s.header->entity_type == GCO_SREVOLUTION && s.entity)
        reverse_string(&static_cast<GCO_Srev*>(s.entity)->axis);
}

// Undone in the same order: the same two steps again.
void undo_reversal(Face_Call* c)
{
    if (!c->reversed) return;
    turn_face(c);
    c->reversed = false;
}

void prepare(Face_Call* c)
{
    int code12 = 0, code10 = 0;
    if (apply_nocheck_parameters(&c->nocheck_state, &code12, &code10) != 0)
        print_error_message("ERROR : in applying nocheck requirements for single face %d %d\n",
                            code12, code10);
    // Turned once: prepare runs outside the restart loop, so a new pass finds the face already
    // turned, and reversed records that it has to be turned back.
    if (c->face->dirn < 0) {
        turn_face(c);
        c->reversed = true;
    }
}

void set_crtsfa_mark(Face_Call* c)
{
    int ifail = 0;
    if (face_environment == ENV_PS) {
        c->mark_ok = ps_call(ROLSMK, &ifail) == 0;
    } else {
        const PK_MARK_create_o_t options;
        c->mark_ok = pk_call(PK_MARK_create_2, &options, &c->crtsfa_mark) == 0;
    }
}

bool roll_back_crtsfa(Face_Call* c)
{
    int ifail = 0;
    if (face_environment == ENV_PS) return ps_call(ROLBLM, &ifail) == 0;
    const PK_MARK_goto_o_t options;
    return pk_call(PK_MARK_goto_2, c->crtsfa_mark, &options) == 0;
}

void call_crtsfa(Face_Call* c)
{
    const int check = CRTSFA_CHECK, option = KI_crtsfa_repair;
    // Cleared first so that nothing from the previous attempt is taken for a result when the
    // kernel refuses the call.
    c->body = c->face_tag = 0;
    c->state = 0;
    ps_call(CRTSFA, &c->surface, &c->sp_flag, &c->loops, &c->etol, &c->ftol, &check, &option,
            &c->body, &c->face_tag, &c->state, &c->ifail);
}

// The surface and the loop lists of a pass, then the first CRTSFA. False when the pass failed.
bool first_crtsfa(Face_Call* c)
{
    const PK_MARK_create_o_t options;
    // Set before the surface is made, so going back to it also takes away the surface and the
    // loops, and the next pass makes them afresh. The mark set further down comes after them, so
    // the walk's roll-backs undo just the CRTSFA call.
    pk_call(PK_MARK_create_2, &options, &c->pass_mark);
    GCO_Data& surface = c->block->gco_data[c->face->surfid];
    const char* kind = " ";
    if (create_ps_surface(&surface, &kind, &c->surface) != 0) {
        print_error_message("Error in creation of surface id %d for face %d\n", c->face->surfid,
                            c->face_id);
        return false;
    }
    log_gco_tag_map(surface.tg_id > 0 ? surface.tg_id : c->face->surfid, surface.he_id, c->surface,
                    0, kind);
    if (build_face_loops(c) != 0) return false;
    set_crtsfa_mark(c);
    if (!c->reversed && c->analytic) c->sp_flag = 0;
    call_crtsfa(c);
    // The walk steers by pairs of states; after the first call both halves of the pair are this
    // one.
    c->prev_state = c->state;
    if (c->state != KI_face_ok)
        print_warn_message("WARN : State of face gco id %d, he_id = %d, (retcod=%d)\n", c->face_id,
                           c->block->gco_data[c->face_id].he_id, c->state);
    // A redundant face ends as PASS_FAILED, with no walk and no failure report, but its state
    // reaches the caller, and build_face stops the piece on it.
    return c->state != KI_face_redundant;
}

// One attempt of the walk; false when the walk ends.
bool walk_step(Face_Call* c, int* last)
{
    if (!c->mark_ok) {
        print_debug_message("INFO : No Rollback mark set\n");
        return false;
    }
    // A mark that cannot be rolled back to is no mark: the restarts after the walk apply.
    if (!roll_back_crtsfa(c)) {
        c->mark_ok = false;
        return false;
    }
    // Each increment is a tenth of the present tolerance instead of a fixed amount. From 0.01 with
    // the factor -1 the tolerances go to 0.009 and then 0.0081, so they shrink without reaching
    // zero.
    if (face_edge_tol > 0.0) {
        print_debug_message("INFO : etolincr changed from %11.11f to %11.11f\n", c->de,
                            c->etol / 10);
        print_debug_message("INFO : ftolincr changed from %11.11f to %11.11f\n", c->df,
                            c->ftol / 10);
        c->de = c->etol / 10;
        c->df = c->ftol / 10;
    }
    next_face_tolerances(c->prev_state, *last, c->de, c->df, face_edge_tol > 0.0, &c->etol,
                         &c->ftol);
    // Catches steps below zero as well: from 1e-7 with the fixed increment 2.5e-5 and the factor
    // -1, the first step already ends the walk, before CRTSFA is called.
    if (c->etol < KERNEL_PRECISION || c->ftol < KERNEL_PRECISION) {
        print_debug_message(
            "INFO : Tolerance is less than Parasolid Precision ===> iteration terminating\n");
        return false;
    }
    call_crtsfa(c);
    // The old last state must move to prev_state before it is overwritten, or the next pair would
    // hold the same state twice.
    c->prev_state = *last;
    *last = c->state;
    if (c->state == KI_face_ok) return false;
    print_debug_message("INFO : (%d) retcod = %d, (etol=%11.11f, ftol=%11.11f)\n", c->attempts,
                        c->state, c->etol, c->ftol);
    ++c->attempts;
    if (c->state == 0 || c->state == KI_face_redundant) {
        print_debug_message("INFO : ===> iteration terminating\n");
        return false;
    }
    return true;
}

// The body (never made, or gone: code 22) deleted before a restart. False after its error.
bool delete_for_restart(Face_Call* c)
{
    int ifail = 0;
    ps_call(DELENT, &c->body, &ifail);
    if (ifail == 0 || ifail == DELENT_GONE) return true;
    print_error_message("ERROR : %d deleting sheet body before re-try\n", ifail);
    return false;
}

// After a walk without marks: a restart with DELENT when the attempts allow it.
Pass_Outcome after_walk(Face_Call* c)
{
    // Here PASS_GIVE_UP only means no restart: run_pass goes on to test ifail and state itself, so
    // a face that the walk did make still reaches check_face.
    if (c->mark_ok || (c->ifail == 0 && c->state == KI_face_ok)) return PASS_GIVE_UP;
    // Taken once: attempts becomes equal to limit, so the next pass skips the walk and fails this
    // test.
    if (c->attempts == c->limit - 1) {
        print_info_message("INFO : Rollback not available - but retry with DELENT anyway\n");
        ++c->attempts;
        c->etol = c->restart_etol;
        c->ftol = c->restart_ftol;
        return delete_for_restart(c) ? PASS_RESTART : PASS_GIVE_UP;
    }
    if (c->attempts == 1 && c->use2d) {
        print_info_message("INFO: 2nd attempt to create face with orig 2D curves failed\n");
        print_info_message("INFO:   - re-trying by re-creating 2D curves from 3D edges\n");
        c->etol = c->ftol = RESTART_3D_TOL;
        c->attempts = 0;
        c->use2d = false;
        c->curve_method = 2;
        return delete_for_restart(c) ? PASS_RESTART : PASS_GIVE_UP;
    }
    return PASS_GIVE_UP;
}

// The body check of a face CRTSFA made: accepted, rebuilt, or given up.
Pass_Outcome check_face(Face_Call* c)
{
    if (nocheck) return PASS_ACCEPTED;
    const int noptions = 0, options[1] = {0};
    int nfaults = 0, tokens = 0, entities = 0, positions = 0, ifail = 0;
    ps_call(CHCKEN, &c->body, &noptions, options, &nfaults, &tokens, &entities, &positions, &ifail);
    if (ifail == 0 && nfaults == 0) return PASS_ACCEPTED;
    // curve_method is 2 afterwards, so this retry happens once and later faults go on to the steps
    // below.
    if (c->curve_method == 1) {
        print_screen_message("INFO: retrying face create with 2D curve re-create from 3D edge\n");
        print_info_message("INFO: retrying face create with 2D curve re-create from 3D edge\n");
        c->etol = c->ftol = RESTART_3D_TOL;
        c->use2d = false;
        c->curve_method = 2;
        c->attempts = 0;
        return PASS_RESTART;
    }
    // PASS_FAILED goes past report_failed_face, and the face is turned back here because
    // accept_face will not run.
    if (ps_use2d) {
        undo_reversal(c);
        return PASS_FAILED;
    }
    if (ifail != 0) {
        c->ifail = ifail;
        print_error_message("ERROR : CHCKEN failed with %d\n", ifail);
    } else {
        c->ifail = report_face_check_faults(tokens, entities, positions, nfaults);
        print_error_message("ERROR : CHCKEN gives %d errors\n", nfaults);
    }
    if (c->rollbacks == MAX_CHECK_ROLLBACKS) {
        undo_reversal(c);
        return PASS_GIVE_UP;
    }
    ++c->rollbacks;
    // The first roll-back goes from 1e-5 to 2e-8 / 10 = 2e-9 and each later one divides by 10
    // again: 2e-10 on the second, 2e-13 on the fifth, after which a further fault gives up.
    c->sp_tol1 = (c->rollbacks == 1 ? SP_TOL_SECOND : c->sp_tol1) / 10;
    const PK_MARK_goto_o_t goto_options;
    // Takes away the body together with the surface and loops of the pass, so no DELENT is needed.
    pk_call(PK_MARK_goto_2, c->pass_mark, &goto_options);
    print_info_message("INFO : Rolling back PS.  Attempt count =  %d  tol  = %11.11f\n",
                       c->rollbacks, c->sp_tol1);
    return PASS_RESTART;
}

Pass_Outcome run_pass(Face_Call* c)
{
    if (!first_crtsfa(c)) return PASS_FAILED;
    // The walk depends on ifail alone; a bad state with ifail 0 goes straight to PASS_GIVE_UP.
    if (c->ifail != 0) {
        int last = c->state;
        while (c->attempts < c->limit && walk_step(c, &last)) {}
        const Pass_Outcome after = after_walk(c);
        if (after == PASS_RESTART) return after;
    }
    if (c->ifail == 0 && c->state == KI_face_ok) return check_face(c);
    return PASS_GIVE_UP;
}

// The neutral file of a failed face's solid: the progress file's name without its extension
// (only the file name's: a dot in a folder name stays) and "_face%d.kvn".
std::string face_dump_name(int face_id)
{
    std::string path = progress_log.progress_path;
    const size_t slash = path.find_last_of("/\\");
    const size_t dot = path.find_last_of('.');
    // With face 7, /tmp/run.v2/job.log gives /tmp/run.v2/job_face7.kvn, and so does
    // /tmp/run.v2/job, whose only dot lies before the last slash and is left alone.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) path.erase(dot);
    char tail[32];
    std::snprintf(tail, sizeof tail, "_face%d.kvn", face_id);
    return path + tail;
}

void dump_face_solid(Face_Call* c)
{
    GCO_Block copy{};
    if (copy_brep_block(c->block, c->face->solid, &copy) != 0) return;
    const std::string name = face_dump_name(c->face_id);
    put_gco(name.c_str(), KVN_MODE_TEXT, &copy, copy.num_ents);
    free_gco_block(&copy);
}

void report_failed_face(Face_Call* c)
{
    if (kwc_spface_dump && c->loops != 0) dump_ps_trimmed_curves(c->loops);
    if (c->ifail == KI_not_approximated && !ps_use2d) {
        print_error_message("ERROR : creating sheet body using CRTSFA - invalid surface\n");
        print_surface(c->block->gco_data, c->face->surfid);
    }
    print_debug_message("ERROR: failed face gco id %d, he_id = %d, (retcod=%d (%d), etol=%11.11f, "
                        "ftol=%11.11f)\n",
                        c->face_id, c->block->gco_data[c->face_id].he_id, c->state, c->prev_state,
                        c->etol, c->ftol);
    if (face_edge_tol > 0.0)
        print_debug_message(
            "ERROR:                                    (retcod=%d, etol=%11.11f, ftol=%11.11f)\n",
            c->prev_state, face_edge_tol, face_edge_tol);
    if (progress_log.debug_on) {
        dump_gco_face_structure(c->block->gco_data, c->block->num_ents, c->face_id, nullptr,
                                FACE_REPORT_POINTS, FACE_DUMP_TOLERANCE);
        if (kwc_spface_dump) dump_face_solid(c);
    }
}

int accept_face(Face_Call* c)
{
    // Attributes are attached after the face is as the block had it. The result of that step is
    // returned, so a face that passed its check can still come back as a failure, with its body
    // set.
    undo_reversal(c);
    int code12 = 0, code10 = 0;
    if (restore_nocheck_parameters(&c->nocheck_state, &code12, &code10) != 0)
        print_error_message("ERROR : in resetting nocheck requirements for single face %d %d\n",
                            code12, code10);
    return attach_face_and_edge_attributes(c);
}

} // namespace

void reset_open_solid_face_environment()
{
    face_environment = ENV_UNDECIDED;
}

void next_face_tolerances(int prev, int last, double de, double df, bool edge_tol_on, double* etol,
                          double* ftol)
{
    // For the two loop faults the last state gives the sign: senseless loops raise the tolerances,
    // bad loops lower them. A change from one to the other goes back half a step: etol 5.01e-5
    // with de 2.5e-5, senseless then bad loops, gives 5.01e-5 - 1.25e-5 = 3.76e-5.
    double f = edge_tol_on ? -1.0 : 1.0; // any other pair of states
    // Tested first, so a redundant last state takes five steps down whatever came before it. The
    // result may be negative; walk_step tests for that.
    if (last == KI_face_redundant)
        f = -5.0;
    else if (prev == KI_face_loops_senseless && last == KI_face_loops_senseless)
        f = 1.0;
    else if (prev == KI_face_loops_senseless && last == KI_face_bad_loops)
        f = -0.5;
    else if (prev == KI_face_redundant && last == KI_face_loops_senseless)
        f = -5.0;
    else if (prev == KI_face_bad_loops && last == KI_face_bad_loops)
        f = -1.0;
    else if (prev == KI_face_bad_loops && last == KI_face_loops_senseless)
        f = 0.5;
    *etol += f * de;
    *ftol += f * df;
}

int create_open_solid_faces(GCO_Block* block, int face_id, int* body, int* ifail, int* state)
{
    *body = -1;
    *ifail = 0;
    *state = 0;
    const bool is_face =
        block && face_id >= 0 && face_id < block->num_ents && block->gco_data[face_id].header &&
        block->gco_data[face_id].header->entity_type == GCO_FACE && block->gco_data[face_id].entity;
    GCO_Face* face = is_face ? static_cast<GCO_Face*>(block->gco_data[face_id].entity) : nullptr;
    if (!face || face->surfid < 0 || face->surfid >= block->num_ents)
        return ps_error_return("Error in creation of surface id %d for face %d\n",
                               face ? face->surfid : -1, face_id);
    decide_environment();
    Face_Call c = start_call(block, face_id, face);
    prepare(&c);
    Pass_Outcome outcome = PASS_RESTART;
    while (outcome == PASS_RESTART) outcome = run_pass(&c);
    *ifail = c.ifail;
    *state = c.state;
    // Set on failures too, so that the caller can delete a body that was made but not accepted.
    if (c.body > 0) *body = c.body;
    if (outcome == PASS_ACCEPTED) return accept_face(&c);
    if (outcome == PASS_GIVE_UP) report_failed_face(&c);
    return -1;
}
