// The whole-topology driver. Each piece runs inside a trace: a piece that ends without error keeps
// only the lines of its face building, one with an error keeps all. Faces are built from fresh
// copies so that a failed try leaves nothing behind but what the roll-back removes.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "fixer/core/tolerance_analysis.h"
#include "gco/copy/block_copy.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/solid_face_validation.h"
#include "geometry/face_split/degenerate_brep.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/topology/brep_access.h"
#include "geometry/topology/brep_topology_check.h"
#include "parasolid/bodies/brep_body_steps.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/solid_summary_ids.h"
#include "parasolid/open_solids/open_solid_bodies.h"
#include "parasolid/open_solids/open_solid_faces.h"
#include "parasolid/open_solids/topology_sewing.h"
#include "parasolid/prep/repairs/curve_refix.h"
#include "parasolid/prep/repairs/degenerate_pcurves.h"
#include "parasolid/prep/structure/face_merge.h"
#include "parasolid/prep/structure/face_separation.h"
#include "parasolid/prep/repairs/face_steps.h"
#include "parasolid/prep/splits/prepare_brep.h"
#include "parasolid/prep/small_features/small_features.h"
#include "parasolid/prep/trace_files.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/windows/fs.h"
#include "runtime/files.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Tolerances fixed in millimetres.
constexpr double DEGENERATE_SURFACE_MM = 0.05;
constexpr double PLANAR_PSURFACE_MM = 1e-5;
constexpr double EDGE_DATA_MM = 0.0001;
constexpr double FACE_PROCESS_MM = 0.0025;
constexpr double REFIX_MM = 0.001;
// A tolerance for the single plain try, and the starting tolerance when csgfix allows several
// tries and run_try raises it from one to the next.
constexpr double FIRST_TRY_MM = 0.0001, FIRST_CSGFIX_TRY_MM = 0.0025;
constexpr int CSGFIX_TRIES = 5;
constexpr double OFFSET_MIN = 0.001, OFFSET_MAX = 10000.0, OFFSET_DEFAULT = 5.0;
constexpr int OFFSET_ARG1 = 1, OFFSET_ARG_OFF = 0, OFFSET_LIMIT = 20;
constexpr double OFFSET_TOLERANCE = 0.1;
constexpr int ERROR_LAYER_FIRST = 1;
constexpr int PUT_GCO_TEXT = 1;

// State of one call of the driver, shared by all its pieces. The first six members are filled by
// position at the start of the call, so their order matters. tags, successful and failed belong to
// the caller. failed_here counts the failures of this call alone, whatever *failed held before,
// and sewing_mode relies on that. copy holds the separated pieces, and errors collects the faces
// that could not be built.
struct Driver {
    GCO_Block* model;
    int gco_id;
    int* tags;
    int capacity;
    int* successful;
    int* failed;
    int ntags = 0;
    int failed_here = 0;
    bool is_brep = false;
    GCO_Block copy{};
    std::vector<int> map_faces{}, map_surfaces{}; // empty without a face map
    GCO_Block errors{};
    int error_layer = ERROR_LAYER_FIRST;
    int error_piece = 0;
};

// State of one piece. index is its slot in the driver's copy, count its running number among the
// pieces, which is also its place in the face map. a is the trace of the whole piece and b the
// inner one for face building. prep_failed means that nocheck was switched on for this piece and
// saved_nocheck holds the value to put back.
struct Piece {
    int index = 0, count = 0;
    Trace_File a{}, b{};
    int saved_status = 0;
    bool prepared = false, prep_failed = false;
    int saved_nocheck = 0;
    GCO_Block prepared_block{};
    GCO_Block subs{};
    bool several = false;
    int patch = 0;
};

bool has_map(const Driver& d)
{
    return !d.map_faces.empty();
}

// Pieces in slot order matched one to one with the solid's faces by their he_id.
void build_face_map(Driver& d)
{
    // The face of a piece is looked for in the slot right after the piece's own. The maps are
    // filled in only at the very end, so a missing face, a differing he_id or a different number
    // of pieces and faces leaves them empty, and messages then use the he_id of the copy instead.
    const GCO_Brep* brep = block_brep(d.model, d.gco_id);
    std::vector<int> faces, surfaces;
    int k = 0;
    for (int i = 0; i < d.copy.num_ents; ++i) {
        const GCO_Header* h = d.copy.gco_data[i].header;
        if (h == nullptr || h->entity_type != GCO_OPEN_SOLID) continue;
        if (k >= brep_face_total(brep)) return;
        const int face = brep->faceid[k++];
        const GCO_Face* f = block_face(d.model, face);
        if (f == nullptr || d.model->gco_data[face].he_id != d.copy.gco_data[i + 1].he_id) return;
        faces.push_back(face);
        surfaces.push_back(f->surfid);
    }
    if (k != brep_face_total(brep)) return;
    d.map_faces = faces;
    d.map_surfaces = surfaces;
}

// A body that doesn't fit in the caller's array counts as a failed face and marks the run as
// failed, but the body itself is not deleted here.
bool store_tag(Driver& d, int tag)
{
    if (d.ntags < d.capacity) {
        d.tags[d.ntags++] = tag;
        return true;
    }
    print_error_message("Error - no room for body tag %d after %d tags\n", tag, d.capacity);
    run_status.write_status = RUN_STATUS_FAILED;
    ++*d.failed;
    ++d.failed_here;
    return false;
}

// The faces of the piece on psurfaces: flat ones become planes, the others are split where they
// are partly degenerate.
void planar_psurfaces(Driver& d, int index)
{
    const GCO_Brep* b = block_brep(&d.copy, index);
    for (int k = 0; b != nullptr && k < brep_face_total(b); ++k) {
        const GCO_Face* f = block_face(&d.copy, b->faceid[k]);
        if (f == nullptr || block_entity_type(&d.copy, f->surfid) != GCO_PSURFACE) continue;
        GCO_Data& slot = d.copy.gco_data[f->surfid];
        GCO_Plane* plane = nullptr;
        auto* ps = static_cast<GCO_Psurface*>(slot.entity);
        // A zero status alone is not enough: the surface is swapped only when a plane was really
        // handed back.
        if (psurface_to_plane(ps, &plane, model_tolerance(PLANAR_PSURFACE_MM)) == 0 && plane) {
            free_psurface(&ps);
            slot.entity = plane;
            // The type must change together with the record, because code such as the cast above
            // chooses the record's type by it.
            slot.header->entity_type = GCO_PLANE;
            continue;
        }
        if (split_faces_at_degenerate_surface(&d.copy, b->faceid[k],
                                              model_tolerance(PLANAR_PSURFACE_MM)) != 0)
            print_error_message("Error in processing of partially degenerate surface\n");
        // The split works on the brep's faces, so the brep is fetched again, and the loop bound is
        // then read from the brep as it is after the split.
        b = block_brep(&d.copy, index);
    }
}

// Does nothing when preparation is switched off or the slot has no brep. After success with a
// change the piece lives on in prepared_block; without a change the copy goes on being used. After
// a failure the piece is still built, from the copy and with nocheck on.
void prepare_piece(Driver& d, Piece& p)
{
    const GCO_Brep* b = block_brep(&d.copy, p.index);
    if (brep_prep == PS_BREP_PREP_OFF || b == nullptr) return;
    if (b->nshells > 0 && b->nfaces[0] == 1) {
        const int face = b->faceid[0];
        if (generate_face_edge_data(&d.copy, face, model_tolerance(EDGE_DATA_MM), 0) == 0)
            process_brep_faces_for_ps(&d.copy, face, model_tolerance(FACE_PROCESS_MM));
    }
    int changed = 0;
    if (prepare_brep(&d.copy, p.index, &changed, &p.prepared_block) != 0) {
        // The old value must be saved before the switch; free_prepared puts it back, so that the
        // next piece starts with the user's setting.
        p.saved_nocheck = nocheck;
        nocheck = 1;
        p.prep_failed = true;
        return;
    }
    p.prepared = changed == 1;
}

int piece_faces(const GCO_Block& copy)
{
    const GCO_Brep* b = block_brep(&copy, 0);
    return b != nullptr ? brep_face_total(b) : 0;
}

// Three wordings. With a face map and one face in one sub-piece the body is named by the solid's
// face alone. When the face fell into several sub-pieces or several faces, a patch number tells
// the bodies apart. Without a map the he_id of the copy's face is used.
void report_face_body(Driver& d, Piece& p, const GCO_Block& copy, int face, int tag)
{
    if (has_map(d) && !p.several && piece_faces(copy) == 1)
        print_info_message("gco %d PS id %d ent type face body\n", d.map_faces[p.count], tag);
    else if (has_map(d))
        print_info_message("gco %d patch %d PS id %d ent type face body\n", d.map_faces[p.count],
                           p.patch, tag);
    else
        print_info_message("gco %s %d PS id %d ent type face body\n", source_id_label,
                           copy.gco_data[face].he_id, tag);
}

// The face's body after the checks-off retry: split (SPLTEN); false when that fails.
bool split_if_unchecked(Driver& d, const Piece& p, int tag)
{
    // SPLTEN is needed only for a body made with nocheck switched on by this driver; a body from
    // the normal route passes straight through.
    if (!p.prep_failed) return true;
    int body = tag, ifail = 0;
    if (ps_call(SPLTEN, &body, &ifail) == 0) return true;
    print_error_message("Error in preparation of open solid for Parasolid\n");
    run_status.write_status = RUN_STATUS_FAILED;
    ++*d.failed;
    ++d.failed_here;
    return false;
}

// One face of the try's copy. true when it was built.
bool build_try_face(Driver& d, Piece& p, GCO_Block& copy, int face, bool marked, bool last_try)
{
    const GCO_Face* f = block_face(&copy, face);
    // The copy has its own numbering, so the surface is given the id it has in the solid, or 0
    // when no map ties the piece to a face.
    if (f != nullptr && block_has_id(&copy, f->surfid))
        copy.gco_data[f->surfid].tg_id = has_map(d) ? d.map_surfaces[p.count] : 0;
    Trace_File e{};
    open_trace_file(&e);
    int body = -1, ifail = 0, state = 0;
    int made = create_open_solid_faces(&copy, face, &body, &ifail, &state);
    // A second attempt with nocheck on, made only if it was off. When preparation had already
    // failed, nocheck is 1 and this block is passed over, which also keeps saved_nocheck from
    // being overwritten with 1.
    if (made != 0 && nocheck == 0) {
        int rb = 0;
        // Without a roll mark there is nothing to go back to, so the call is left out where ROLSMK
        // failed.
        if (marked) ps_call(ROLBLM, &rb);
        p.saved_nocheck = nocheck;
        nocheck = 1;
        p.prep_failed = true;
        Trace_File retry{};
        open_trace_file(&retry);
        body = -1;
        made = create_open_solid_faces(&copy, face, &body, &ifail, &state);
        if (made != 0) {
            // The retry didn't help, so nocheck goes back to 0 here and the retry's lines are
            // dropped. After a successful retry both nocheck and prep_failed stay set until
            // free_prepared, so later faces of this piece are built the same way and also go
            // through SPLTEN.
            nocheck = 0;
            p.prep_failed = false;
            discard_trace_file(&retry);
        } else {
            replace_outer_with_trace_file(&retry);
        }
    }
    commit_trace_file(&e);
    if (made == 0) {
        // A failed split has already been counted and reported. Returning true keeps run_try from
        // starting another try because of it.
        if (!split_if_unchecked(d, p, body)) return true;
        ++p.patch;
        report_face_body(d, p, copy, face, body);
        if (pssimp == PS_PSSIMP_ON) simplify_ps_body(body, print_info_message);
        if (store_tag(d, body)) ++*d.successful;
        return true;
    }
    // With tries left the failure is neither reported nor counted, since the caller repeats the
    // whole copy at a larger tolerance. Only the last try goes on to the messages below.
    if (csgfix == PS_CSGFIX_ON && !last_try) return false;
    if (p.prep_failed) print_error_message("Error in preparation of open solid for Parasolid\n");
    print_error_message("Failure to create face for solid face %s %d\n", source_id_label,
                        copy.gco_data[face].he_id);
    // The face of a one-face copy is not added here: the failed status set below makes close_piece
    // add the piece's first face.
    if (piece_faces(copy) > 1) add_face_to_error_block(&d.errors, &d.error_layer, &copy, face);
    run_status.write_status = RUN_STATUS_FAILED;
    ++*d.failed;
    ++d.failed_here;
    return false;
}

// The copy's analysis and repairs before its faces are built.
void analyse_try_copy(GCO_Block* copy, double tol)
{
    // Each step runs only if the one before succeeded. A failure is reported but does not stop the
    // try; run_try goes on to build the faces from the copy as it then is.
    if (check_viewer_tols(copy, 0, tol, tol, tol) != 0) {
        print_error_message("Error in analysis for solid\n");
        return;
    }
    if (ps_fix_small && remove_small_features(copy, tol, 0) != 0) {
        print_error_message("Error in fix analysis for solid\n");
        return;
    }
    if (split_shared_vertices(copy, 0) != 0) {
        print_error_message("Error in vertex splitting\n");
        return;
    }
    fix_degenerate_pcurves(copy, 0);
}

// One try of a sub-piece at tol. true when the tries end.
bool run_try(Driver& d, Piece& p, int o, int t, int tries, double* tol)
{
    GCO_Block copy{};
    // A copy that can't be made uses up a try: the result is false, and the next try starts at the
    // same tolerance, until the last one ends the loop.
    if (copy_brep_block(&p.subs, o, &copy) != 0) return t + 1 >= tries;
    Trace_File trace{};
    open_trace_file(&trace);
    int ifail = 0;
    // The mark is set before any face of this try is built, so that a roll-back can remove what
    // the try made. Where ROLSMK fails, marked is false and no roll-back is attempted.
    const bool marked = ps_call(ROLSMK, &ifail) == 0;
    analyse_try_copy(&copy, *tol);
    bool face_failed = false;
    const GCO_Brep* b = block_brep(&copy, 0);
    const int n = b != nullptr ? brep_face_total(b) : 0;
    // The loop goes on after a failed face, so the other faces are still built and, on the last
    // try, each failure is reported. The brep is looked up anew for every face.
    for (int k = 0; k < n; ++k)
        if (!build_try_face(d, p, copy, block_brep(&copy, 0)->faceid[k], marked, t + 1 >= tries))
            face_failed = true;
    const bool again = face_failed && t + 1 < tries;
    if (again) {
        const bool back = marked && ps_call(ROLBLM, &ifail) == 0;
        // Factors of 5 and 2 in turn. From 0.0025 mm the five tries run at 0.0025, 0.0125, 0.025,
        // 0.125 and 0.25 mm.
        print_info_message(back ? "Roll back for next try successful\n"
                                : "Roll back for next try not successful\n");
        *tol *= (t == 0 || t == 2) ? 5.0 : 2.0;
        free_gco_block(&copy);
        discard_trace_file(&trace);
        return false;
    }
    if (t > 0 && n > 0 && !face_failed)
        print_info_message("Face creation successful for try %d with tolerance %f\n", t, *tol);
    if (n == 0) restart_trace_file(&trace);
    free_gco_block(&copy);
    commit_trace_file(&trace);
    return true;
}

// The curve refits are done once on the sub-piece itself, because every try starts from a fresh
// copy of it. With csgfix on there are up to five tries, otherwise one with the smaller tolerance.
void run_sub_piece(Driver& d, Piece& p, int o)
{
    Trace_File c{};
    open_trace_file(&c);
    const bool csg = csgfix == PS_CSGFIX_ON;
    const GCO_Brep* b = block_brep(&p.subs, o);
    for (int k = 0; csg && b != nullptr && k < brep_face_total(b); ++k)
        if (refix_curves_on_surface(&p.subs, b->faceid[k], model_tolerance(REFIX_MM)) != 0)
            print_error_message("Refix edges error\n");
    fix_degenerate_pcurves(&p.subs, o);
    const int tries = csg ? CSGFIX_TRIES : 1;
    double tol = model_tolerance(csg ? FIRST_CSGFIX_TRY_MM : FIRST_TRY_MM);
    for (int t = 0; t < tries && !run_try(d, p, o, t, tries, &tol); ++t) {}
    commit_trace_file(&c);
}

void free_prepared(Piece& p)
{
    // Puts nocheck back whether it was switched by the preparation or by a retry in
    // build_try_face. This must wait until the last sub-piece is built, and it must happen on the
    // early way out as well, or the following pieces would run with nocheck on.
    if (p.prep_failed) nocheck = p.saved_nocheck;
    if (p.prepared) free_separated_faces(&p.prepared_block);
    p.prepared = false;
}

// The end of a piece: an error keeps all its lines and its first face in the error block.
void close_piece(Driver& d, Piece& p)
{
    // run_piece set the status to 0 at the start, so a value other than 0 was caused by this
    // piece. b was opened inside a and is therefore ended first, here and below.
    if (run_status.write_status != 0) {
        commit_trace_file(&p.b);
        commit_trace_file(&p.a);
        const GCO_Brep* b = block_brep(&d.copy, p.index);
        if (b != nullptr && brep_face_total(b) > 0)
            add_face_to_error_block(&d.errors, &d.error_layer, &d.copy, b->faceid[0]);
        run_status.write_status = RUN_STATUS_FAILED;
        return;
    }
    replace_outer_with_trace_file(&p.b);
    commit_trace_file(&p.a);
    // A piece without an error puts back the status found before it, so a failure of an earlier
    // piece is not lost.
    run_status.write_status = p.saved_status;
}

// The piece prepared; false when it ends there (its trace committed).
bool prepare_whole_piece(Driver& d, Piece& p)
{
    // These repairs work directly in the driver's copy, not on the caller's solid, and come before
    // prepare_piece so that it sees the repaired surfaces.
    trim_bow_tie_surfaces(&d.copy, p.index);
    if (process_degenerate_surfaces(&d.copy, p.index, nullptr,
                                    model_tolerance(DEGENERATE_SURFACE_MM)) != 0)
        print_error_message("Error in processing of degenerate surface vertices\n");
    planar_psurfaces(d, p.index);
    if (validate_solid) validate_solid_faces_block(&d.copy, p.index);
    fix_degenerate_pcurves(&d.copy, p.index);
    // The slot can be empty after the repairs. The piece then ends with the earlier status and
    // without a body; only trace a is open at this point, so it is the only one to close.
    if (d.copy.gco_data[p.index].entity == nullptr) {
        commit_trace_file(&p.a);
        run_status.write_status = p.saved_status;
        return false;
    }
    prepare_piece(d, p);
    return true;
}

void run_piece(Driver& d, int index, int count)
{
    Piece p;
    p.index = index;
    p.count = count;
    open_trace_file(&p.a);
    p.saved_status = run_status.write_status;
    run_status.write_status = 0;
    if (!prepare_whole_piece(d, p)) return;
    // The prepared block has the piece in slot 0, the driver's copy has it in slot index. work may
    // point into p.prepared_block, so that block must not be freed before the separation has been
    // made from it.
    GCO_Block* work = p.prepared ? &p.prepared_block : &d.copy;
    // A failed separation ends the piece only when it produced nothing. If some sub-pieces came
    // out, they are built.
    if (separate_brep_faces(work, p.prepared ? 0 : index, &p.subs) != 0 && p.subs.num_ents == 0) {
        free_separated_faces(&p.subs);
        free_prepared(p);
        commit_trace_file(&p.a);
        if (run_status.write_status == 0) run_status.write_status = p.saved_status;
        return;
    }
    d.error_piece = p.prepared ? 0 : index;
    open_trace_file(&p.b);
    int subs = 0;
    for (int i = 0; i < p.subs.num_ents; ++i)
        subs +=
            p.subs.gco_data[i].header && p.subs.gco_data[i].header->entity_type == GCO_OPEN_SOLID;
    // The sub-pieces are counted in a pass of their own, because the first body reported already
    // needs to know whether there are others.
    p.several = subs > 1;
    for (int i = 0; i < p.subs.num_ents; ++i)
        if (p.subs.gco_data[i].header && p.subs.gco_data[i].header->entity_type == GCO_OPEN_SOLID)
            run_sub_piece(d, p, i);
    free_prepared(p);
    free_separated_faces(&p.subs);
    close_piece(d, p);
}

void eval_topology(Driver& d, const char* when)
{
    if (!progress_log.debug_on) return;
    print_debug_message("%s", when);
    check_brep_topology(d.model, d.gco_id);
}

// Counts of zero are left out, so one body and two wire assemblies give " : 1 Body : 2 Wire
// Assemblies".
void report_entities(const std::vector<int>& bodies, const std::vector<int>& wires)
{
    const int nb = static_cast<int>(bodies.size()), nw = static_cast<int>(wires.size());
    print_info_message("INFO : Entities Created");
    if (nb == 1) print_message_continuation(" : 1 Body");
    if (nb > 1) print_message_continuation(" : %d Bodies", nb);
    if (nw == 1) print_message_continuation(" : 1 Wire Assembly");
    if (nw > 1) print_message_continuation(" : %d Wire Assemblies", nw);
    print_message_continuation("\n");
}

// The order of the tests decides. Grouped faces rule sewing out before any setting is looked at,
// and fewer than two bodies leave nothing to join. A brep is sewn as a whole only if no face
// failed in this call; otherwise it is sewn as a partial one.
int sewing_mode(const Driver& d, size_t bodies)
{
    if (has_grouped_faces_attribute(d.model, d.gco_id)) {
        print_info_message("PS write - Auto Skipping Sew - grouped faces\n");
        return TOPOLOGY_SEW_NONE;
    }
    if (pssew == 0 || bodies <= 1 || split_brep) return TOPOLOGY_SEW_NONE;
    if (!d.is_brep) return TOPOLOGY_SEW_OPEN;
    return d.failed_here == 0 ? TOPOLOGY_SEW_BREP_WHOLE : TOPOLOGY_SEW_BREP_PARTIAL;
}

void sew_and_offset(Driver& d)
{
    std::vector<int> bodies, wires;
    for (int i = 0; i < d.ntags; ++i) {
        int tag = d.tags[i], ntypes = 0, types[3] = {0, 0, 0}, ifail = 0;
        // types[1] holds the class of the entity. A tag that is neither a body nor an assembly, or
        // whose query fails, is in neither list but stays among the tags.
        ps_call(ENENTY, &tag, &ntypes, types, &ifail);
        if (ifail == 0 && types[1] == KI_class_body) bodies.push_back(tag);
        if (ifail == 0 && types[1] == KI_class_assembly) wires.push_back(tag);
    }
    if (d.ntags > 0) report_entities(bodies, wires);
    const int mode = sewing_mode(d, bodies.size());
    if (mode != TOPOLOGY_SEW_NONE) {
        // The sewing gets a copy of the tags and may change that list. The caller's array is then
        // refilled from the start through store_tag, which keeps the limit of capacity.
        std::vector<int> out(d.tags, d.tags + d.ntags);
        sew_topology_bodies(mode, bodies, wires, &out);
        d.ntags = 0;
        for (int tag : out) store_tag(d, tag);
    }
    // The offset applies to the first tag only, after any sewing. A distance outside 0.001 to
    // 10000 is replaced by 5, so 0 becomes 5 while 10000 is kept. The result of OFFABY is only
    // printed and does not change what the driver returns.
    if (!open_solid_environment.offset_body_set || d.ntags < 1) return;
    double distance = open_solid_environment.offset_body;
    if (distance < OFFSET_MIN || distance > OFFSET_MAX) distance = OFFSET_DEFAULT;
    int body = d.tags[0], a1 = OFFSET_ARG1, off = OFFSET_ARG_OFF, limit = OFFSET_LIMIT, state = 0,
        ifail = 0;
    const double tolerance = OFFSET_TOLERANCE;
    ps_call(OFFABY, &body, &distance, &a1, &off, &off, &off, &tolerance, &limit, &state, &ifail);
    print_info_message("OFFABY returns ifail = %d, state = %d\n", ifail, state);
}

// The error block written as a neutral file created afresh (never a name that exists).
void write_error_block(Driver& d)
{
    if (d.errors.num_ents == 0) return;
    // The file is written only with debug_fix_solid on, but the collected faces are freed in
    // either case.
    if (open_solid_environment.debug_fix_solid) {
        char dir[TEMP_DIR_BUFFER_SIZE], prefix[64], path[TEMP_DIR_BUFFER_SIZE + 80];
        get_temp_dir(dir);
        std::snprintf(prefix, sizeof prefix, "gco_errs%d_", d.error_piece);
        int fd = -1;
        if (platform_create_unique_file(dir, prefix, path, sizeof path, &fd) == 0) {
            // The descriptor only served to create the file under a new name; put_gco gets the
            // path, so the descriptor is closed first.
            close(fd);
            if (put_gco(path, PUT_GCO_TEXT, &d.errors, d.errors.num_ents) == 0)
                print_info_message("Error data created in %s\n", path);
        }
    }
    free_separated_faces(&d.errors);
}

} // namespace

int open_solid_topology_to_ps_bodies(GCO_Block* block, int gco_id, int* tags, int* ntags,
                                     int capacity, int* successful_faces, int* failed_faces)
{
    *ntags = 0;
    // A negative capacity counts as 0, so that store_tag refuses every tag instead of writing to
    // the array.
    Driver d{block, gco_id, tags, capacity > 0 ? capacity : 0, successful_faces, failed_faces};
    d.is_brep = block_entity_type(block, gco_id) == GCO_BREP;
    eval_topology(d, "INFO : Eval brep topology (before adjacent face merge)\n");
    // This merge changes the caller's solid, not a copy. It has to come before the separation and
    // the face map, as both go by the faces the solid has after it.
    merge_adjacent_faces(block, gco_id);
    eval_topology(d, "INFO : Eval brep topology (after adjacent face merge)\n");
    if (!separate_brep_faces_for_bodies(d.model, d.gco_id, &d.copy)) return -1;
    build_face_map(d);
    int count = 0;
    for (int i = 0; i < d.copy.num_ents; ++i) {
        const GCO_Header* h = d.copy.gco_data[i].header;
        // count goes up for every piece, also for one that ends early, so it stays in step with
        // the face map, which was filled in the same slot order.
        if (h != nullptr && h->entity_type == GCO_OPEN_SOLID) run_piece(d, i, count++);
    }
    free_separated_faces(&d.copy);
    sew_and_offset(d);
    write_error_block(d);
    *ntags = d.ntags;
    // One stored tag is enough for 0, even when other faces failed; the caller learns of those
    // from the failed count and the run status.
    return d.ntags > 0 ? 0 : -1;
}
