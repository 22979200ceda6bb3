// The face-by-face driver. Every repair works on the separated copy or on a prepared block, never
// on the model; with ps_use2d a first pass builds the faces from their native (u,v) curves and a
// face that fails there starts the whole solid again with full preparation.
#include "parasolid/open_solids/open_solid_bodies.h"

#include <cstdio>
#include <cstdlib>

#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/degenerate_brep.h"
#include "geometry/topology/brep_access.h"
#include "parasolid/bodies/brep_body_steps.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/solid_summary_ids.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/bridge/topology/ps_sewing.h"
#include "parasolid/open_solids/open_solid_attach.h"
#include "parasolid/open_solids/open_solid_faces.h"
#include "parasolid/prep/repairs/closed_face_surfaces.h"
#include "parasolid/prep/repairs/curve_refix.h"
#include "parasolid/prep/repairs/degenerate_pcurves.h"
#include "parasolid/prep/structure/face_separation.h"
#include "parasolid/prep/repairs/face_steps.h"
#include "parasolid/prep/splits/prepare_brep.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Tolerances fixed in millimetres.
constexpr double DEGENERATE_SURFACE_MM = 0.05;
constexpr double EDGE_DATA_MM = 0.0001;
constexpr double FACE_PROCESS_MM = 0.0025;
constexpr double REFIX_MM = 0.001;
constexpr double MM_PER_METRE = 1000.0;

// The passes: normal, the first with native (u,v) curves, a restart due, the restart running.
enum Pass_Mode { PASS_NORMAL = 0, PASS_NATIVE_UV = 1, PASS_RESTART_DUE = 2, PASS_RESTART = 3 };
// sew_bodies starts with SINGLE and goes to BATCHES when no body comes back. It never passes SPLIT
// in: it finds SPLIT in the mode after the batch call and then sews once more with LAST.
constexpr int SEW_MODE_SINGLE = 0, SEW_MODE_BATCHES = 1, SEW_MODE_SPLIT = 2, SEW_MODE_LAST = 3;

struct Driver {
    GCO_Block* model;
    int gco_id;
    int* tags;
    int capacity;
    int* successful;
    int* failed;
    int nct = 0; // bodies stored in this pass
    int pass_mode = PASS_NORMAL;
    // copy is the block the current pass works on and changes. copy2 is a second separation of the
    // same solid, made only with native (u,v) curves and left alone until restart moves it into
    // copy.
    GCO_Block copy{}, copy2{};
    bool have_copy2 = false;
};

// One piece of the current pass.
struct Piece {
    int index = 0; // in the separated copy
    // prepared says that prepared_block holds the piece and must be freed; prep_failed says that
    // nocheck was raised and saved_nocheck must go back. end_piece settles both.
    bool prepared = false, prep_failed = false, topology = false;
    int saved_nocheck = 0;
    GCO_Block prepared_block{};
    GCO_Block* work = nullptr; // the prepared block (at 0) or the separated copy (at index)
    int work_index = 0;
};

void flush_log()
{
    if (progress_log.progress_file != nullptr) std::fflush(progress_log.progress_file);
}

void kwl_debug_line(const char* text)
{
    if (!ps_kwl_debug) return;
    print_info_message("%s", text);
    flush_log();
}

const GCO_Brep* piece_brep(const Piece& p)
{
    return block_brep(p.work, p.work_index);
}

// Counts the first shell only. A piece with no brep or no shell gives 0, so the face loops do
// nothing for it.
int piece_face_count(const Piece& p)
{
    const GCO_Brep* b = piece_brep(p);
    return b != nullptr && b->nshells > 0 ? b->nfaces[0] : 0;
}

// The tag stored when there is room; a body beyond the caller's array is left in the partition
// and its face counted failed.
bool store_tag(Driver& d, int tag)
{
    if (d.nct < d.capacity) {
        d.tags[d.nct++] = tag;
        return true;
    }
    print_error_message("Error - no room for body tag %d after %d tags\n", tag, d.capacity);
    run_status.write_status = RUN_STATUS_FAILED;
    ++*d.failed;
    return false;
}

void prepare_piece(Driver& d, Piece& p)
{
    GCO_Block* copy = &d.copy;
    const GCO_Brep* b = block_brep(copy, p.index);
    if (brep_prep == PS_BREP_PREP_OFF || b == nullptr) return;
    // The second call runs only when the first returned 0. A failure of either rules out the
    // whole-piece topology for this piece but leaves the face-by-face route open.
    if (b->nshells > 0 && b->nfaces[0] == 1 && !ps_use2d) {
        const int face = b->faceid[0];
        if (generate_face_edge_data(copy, face, model_tolerance(EDGE_DATA_MM), 0) != 0 ||
            process_brep_faces_for_ps(copy, face, model_tolerance(FACE_PROCESS_MM)) != 0)
            p.topology = false;
    }
    if (ps_use2d) return;
    int changed = 0;
    if (prepare_brep(copy, p.index, &changed, &p.prepared_block) != 0) {
        print_error_message("Error in preparation of open solid for Parasolid\n");
        // The old value has to be read before nocheck is raised, since end_piece puts it back.
        // Until then the faces of the piece are accepted without CHCKEN, and accept_face_body
        // passes each body through SPLTEN.
        p.saved_nocheck = nocheck;
        nocheck = 1;
        run_status.write_status = RUN_STATUS_FAILED;
        p.prep_failed = true;
        return;
    }
    p.prepared = changed == 1;
}

// The sheet with topology of the whole piece; true when it stands for the piece.
bool try_piece_topology(Driver& d, Piece& p)
{
    const GCO_Brep* b = piece_brep(p);
    // A trial run: each face is made on its own and its body deleted again. One failure sends the
    // piece to the face-by-face route before the whole sheet is attempted.
    for (int k = 0; k < piece_face_count(p); ++k) {
        int body = -1, ifail = 0, state = 0;
        const int face = b->faceid[k];
        const int made = create_open_solid_faces(p.work, face, &body, &ifail, &state);
        // Deleted before the result is looked at, because create_open_solid_faces can hand back a
        // body along with a failure.
        if (body > 0) ps_call(DELENT, &body, &ifail);
        if (made != 0) {
            print_info_message("No osol topology attempt on face %d\n",
                               p.work->gco_data[face].he_id);
            if (ps_kwl_debug) print_face(block_face(p.work, face));
            return false;
        }
    }
    int body = 0;
    if (attach_open_solid_geometry(p.work, p.work_index, &body) != 0 || body == 0) {
        print_error_message(
            "INFO : Error creating (separated face) opensolid with topology - trying tol "
            "modeling\n");
        return false;
    }
    // Only the number of faces is wanted, so the list is deleted at once. A sheet of 6 faces takes
    // one tag but adds 6 to the successful counter.
    int list = 0, count = 0, ifail = 0, cls = KI_class_face;
    if (ps_call(IDCOEN, &body, &cls, &list, &count, &ifail) != 0) return false;
    ps_call(DELENT, &list, &ifail);
    if (ps_kwl_debug) print_info_message("INFO : Sheet body tag %d has %d faces\n", body, count);
    // Without room for the tag, store_tag has already counted the failure; the piece still ends
    // here and its faces are not built a second time.
    if (store_tag(d, body)) *d.successful += count;
    return true;
}

// A face body made: split when the preparation failed, reported, simplified, stored.
void accept_face_body(Driver& d, const Piece& p, int j, int face, int body)
{
    if (p.prep_failed) {
        int ifail = 0;
        if (ps_call(SPLTEN, &body, &ifail) != 0) {
            print_error_message("Error in preparation of open solid for Parasolid\n");
            run_status.write_status = RUN_STATUS_FAILED;
            ++*d.failed;
            return;
        }
    }
    print_write_message("INFO : gco %d %s %d PS id %d ent type face body created OK\n", j,
                        source_id_label, p.work->gco_data[face].he_id, body);
    if (pssimp == PS_PSSIMP_ON) simplify_ps_body(body, print_write_message);
    if (store_tag(d, body)) ++*d.successful;
}

void fail_face(Driver& d, const Piece& p, int face, int ifail, int state)
{
    report_single_face_fault(ifail, state);
    if (p.prep_failed) print_error_message("Error in preparation of open solid for Parasolid\n");
    print_info_message("INFO : Failure to create face for solid face %s %d\n", source_id_label,
                       p.work->gco_data[face].he_id);
    run_status.write_status = RUN_STATUS_FAILED;
    ++*d.failed;
}

enum Face_Next { NEXT_FACE, END_PIECE };

// One face of the piece and what its outcome asks for.
Face_Next build_face(Driver& d, const Piece& p, int j, int face)
{
    int body = -1, ifail = 0, state = 0;
    bool retried = false;
    int made = create_open_solid_faces(p.work, face, &body, &ifail, &state);
    // Runs at most twice: the first failure may lead to a refix and a second build, and with
    // retried set a second failure can only leave the loop.
    while (made != 0) {
        // These two states are tested before the native curve pass, so neither of them starts the
        // solid again or reaches fail_face.
        if (state == KI_face_redundant) return END_PIECE;
        if (state == KI_face_ok) return NEXT_FACE;
        // Not counted as failed, since the solid is built again. prepare_piece and
        // create_open_solid_faces read the global ps_use2d, so clearing it is what gives the next
        // pass its full preparation; open_solid_to_ps_bodies sets it back.
        if (d.pass_mode == PASS_NATIVE_UV) {
            d.pass_mode = PASS_RESTART_DUE;
            ps_use2d = 0;
            return END_PIECE;
        }
        const int he_id = p.work->gco_data[face].he_id;
        if (retried)
            print_info_message("INFO : Re-try of face gco id %d, he_id = %d failed\n", face, he_id);
        // The order matters: retried is tested first so that the refix runs once, and the refix
        // itself comes last, for a piece of one face with fix_degen on. A refix that returns
        // non-zero also ends in fail_face.
        if (retried || piece_face_count(p) != 1 || !fix_degen ||
            refix_curves_on_surface(p.work, face, model_tolerance(REFIX_MM)) != 0) {
            fail_face(d, p, face, ifail, state);
            return NEXT_FACE;
        }
        retried = true;
        print_debug_message("INFO : Re-try of face id %d after face_edge fix\n", face);
        body = -1;
        made = create_open_solid_faces(p.work, face, &body, &ifail, &state);
        if (made == 0)
            print_info_message("INFO : Re-try of face gco id %d, he_id = %d successful\n", face,
                               he_id);
    }
    accept_face_body(d, p, j, face, body);
    return NEXT_FACE;
}

// Has to run on every way out after prepare_piece, or the raised nocheck would carry over to the
// next piece and the prepared block would not be freed.
void end_piece(Piece& p)
{
    if (p.prep_failed) nocheck = p.saved_nocheck;
    if (!p.prepared) return;
    kwl_debug_line("DEBUG : freeing off newgco_data\n");
    free_separated_faces(&p.prepared_block);
}

// One piece: its preparation, the topology attempt, then its faces one by one.
void run_piece(Driver& d, int index, int count)
{
    Piece p;
    p.index = index;
    p.topology = create_osol_topol != 0;
    if (ps_kwl_debug)
        print_info_message("INFO : processing osol %d nct = %d (he_id = %d)\n", count, d.nct,
                           d.copy.gco_data[index].he_id);
    if (!ps_use2d && process_degenerate_surfaces(&d.copy, index, nullptr,
                                                 model_tolerance(DEGENERATE_SURFACE_MM)) != 0)
        print_error_message("Error in processing of degenerate surface vertices\n");
    // Leaves before prepare_piece, so there is no raised nocheck and no prepared block to undo.
    if (d.copy.gco_data[index].entity == nullptr) return;
    prepare_piece(d, p);
    // work may point into p itself, so p must not be copied or moved from here on; the steps below
    // take it by reference. A prepared block holds its piece in slot 0.
    p.work = p.prepared ? &p.prepared_block : &d.copy;
    p.work_index = p.prepared ? 0 : index;
    if (p.prepared) print_debug_message("prepare_brep successful\n");
    fix_degenerate_pcurves(p.work, p.work_index);
    const GCO_Brep* b = piece_brep(p);
    for (int k = 0; b != nullptr && k < piece_face_count(p); ++k)
        trim_closed_face_surfaces(p.work, b->faceid[k]);
    // prepare_piece may have cleared p.topology. When the attempt returns false it has stored no
    // tag, so building the faces one by one cannot return the piece twice.
    if (!(p.topology && create_osol_topol && try_piece_topology(d, p))) {
        b = piece_brep(p);
        for (int j = 0; b != nullptr && j < piece_face_count(p); ++j)
            if (build_face(d, p, j, b->faceid[j]) == END_PIECE) break;
    }
    end_piece(p);
}

// Every piece of the current separated copy; false when a restart is due.
bool run_pass(Driver& d)
{
    d.nct = 0;
    int count = 0;
    for (int i = 0; i < d.copy.num_ents; ++i) {
        const GCO_Header* h = d.copy.gco_data[i].header;
        if (h == nullptr || h->entity_type != GCO_OPEN_SOLID) continue;
        run_piece(d, i, count++);
        // Tested after run_piece has returned, so end_piece has put nocheck back and freed the
        // prepared block before restart replaces copy.
        if (d.pass_mode == PASS_RESTART_DUE) return false;
    }
    return true;
}

void restart(Driver& d)
{
    print_info_message("INFO : face create failed using native 2D curves and no data "
                       "preparation\n");
    print_info_message("INFO : re-trying with full data preparation and refitting 2D curves for "
                       "this face\n");
    // The first pass has worked on copy, so it is freed and the untouched copy2 takes its place.
    // Clearing copy2 and its flag leaves the block with one owner, or the driver would free it
    // twice. Without a copy2 the second pass goes over the first copy again.
    if (d.have_copy2) {
        kwl_debug_line("DEBUG : freeing off sepgco_data2\n");
        free_separated_faces(&d.copy);
        d.copy = d.copy2;
        d.copy2 = GCO_Block{};
        d.have_copy2 = false;
    }
    // build_face asks for a restart only in PASS_NATIVE_UV, so the driver's loop makes two passes
    // at most.
    d.pass_mode = PASS_RESTART;
}

// The separated copies; false when nothing could be separated.
bool separate(Driver& d)
{
    if (!separate_brep_faces_for_bodies(d.model, d.gco_id, &d.copy)) return false;
    if (!ps_use2d) return true;
    separate_brep_faces(d.model, d.gco_id, &d.copy2);
    d.have_copy2 = d.copy2.num_ents > 0;
    if (!d.have_copy2) free_separated_faces(&d.copy2);
    return true;
}

// The sewing of the face bodies; *ntags the bodies left.
void sew_bodies(Driver& d, bool is_brep, int* ntags)
{
    // *ntags stays as it was, so drop_tiny_bodies then sees an unchanged count and drops nothing
    // either.
    if (has_grouped_faces_attribute(d.model, d.gco_id)) {
        print_info_message("PS write - Auto Skipping Sew - grouped faces\n");
        return;
    }
    const int made = *ntags;
    int mode = SEW_MODE_SINGLE;
    sew_ps_bodies(is_brep, d.failed, d.tags, ntags, d.capacity, &mode);
    // No body left is taken as a failed sewing. The count is set back to the bodies made, say 12,
    // and the same tags are sewn again in batches.
    if (*ntags != 0) return;
    mode = SEW_MODE_BATCHES;
    *ntags = made;
    sew_ps_bodies(is_brep, d.failed, d.tags, ntags, d.capacity, &mode);
    if (*ntags > 0 && mode == SEW_MODE_SPLIT) {
        mode = SEW_MODE_LAST;
        sew_ps_bodies(is_brep, d.failed, d.tags, ntags, d.capacity, &mode);
    }
}

// Acts only after a sewing that changed the number of bodies. Bodies to be split or kept, a lone
// body and a count still equal to made are passed over, as is a summary that cannot be made.
void drop_tiny_bodies(Driver& d, int made, int* ntags)
{
    if (pssew == 0 || split_brep || keep_bodies || *ntags <= 1 || *ntags == made) return;
    PsBodySummary* s = nullptr;
    if (summarise_ps_bodies(*ntags, d.tags, &s) != 0) return;
    int kept = 0;
    // Closes the gaps in place, as kept never passes i. Tags 11, 12, 13 with keep 1, 0, 1 become
    // 11, 13 and *ntags 2; what lies beyond *ntags must not be read.
    for (int i = 0; i < *ntags; ++i) {
        if (s[i].keep == 1) {
            d.tags[kept++] = s[i].tag;
            continue;
        }
        if (s[i].type == KI_body_solid)
            print_info_message("INFO : Deleted (tiny + superfluous) solid body (tag %d)\n",
                               s[i].tag);
        else
            print_info_message("INFO : Deleted (tiny + superfluous) sheet body (tag %d)\n",
                               s[i].tag);
    }
    *ntags = kept;
    std::free(s);
}

// For the log only. The attribute is in millimetres and the message in metres, so 0.05 is printed
// as 0.000050.
void report_sewing_tolerance(GCO_Block* block, int gco_id)
{
    double tolerance = 0.0;
    if (get_sewing_tolerance_attribute(block, gco_id, &tolerance) == 1)
        print_debug_message("INFO : Opensolid %d has a sewing tolerance %f\n", gco_id,
                            tolerance / MM_PER_METRE);
}

int count_solid_faces(GCO_Block* block, int gco_id)
{
    const GCO_Brep* b = block_brep(block, gco_id);
    return b != nullptr ? brep_face_total(b) : 0;
}

} // namespace

int open_solid_to_ps_bodies(GCO_Block* block, int gco_id, int* tags, int* ntags, int capacity,
                            int* successful_faces, int* failed_faces)
{
    *ntags = 0;
    Driver d{block, gco_id, tags, capacity > 0 ? capacity : 0, successful_faces, failed_faces};
    define_ps_attribute_types();
    // Remembered because build_face may clear the global, and the next solid must find the
    // caller's setting.
    const int entry_use2d = ps_use2d;
    d.pass_mode = ps_use2d ? PASS_NATIVE_UV : PASS_NORMAL;
    const bool is_brep = block_entity_type(block, gco_id) == GCO_BREP;
    report_sewing_tolerance(block, gco_id);
    if (ps_kwl_debug)
        print_info_message("INFO : Opensolid %d has %d faces\n", gco_id,
                           count_solid_faces(block, gco_id));
    if (!separate(d)) return -1;
    while (!run_pass(d)) restart(d);
    if (entry_use2d) {
        ps_use2d = entry_use2d;
        if (d.have_copy2) {
            kwl_debug_line("DEBUG : freeing off sepgco_data2 at end\n");
            free_separated_faces(&d.copy2);
        }
    }
    kwl_debug_line("DEBUG : freeing off sepgco_data at end\n");
    free_separated_faces(&d.copy);
    *ntags = d.nct;
    const int made = *ntags;
    sew_bodies(d, is_brep, ntags);
    drop_tiny_bodies(d, made, ntags);
    // Done last, so that the attributes go on the bodies that are returned and not on sheets that
    // sewing or the clean-up removed.
    for (int i = 0; i < *ntags; ++i) attach_ps_attributes(block, gco_id, tags[i]);
    return *ntags > 0 ? 0 : -1;
}
