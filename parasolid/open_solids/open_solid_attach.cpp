/*
 * Turns one open solid of a GCO block into a kernel sheet body by attaching surfaces, curves and
 * points to a topology built beforehand. One Attach_Call carries the state through the steps:
 * optional healing and tolerance analysis on the source, a working copy, the topology, then
 * geometry, tolerances, attributes, repairs and the body check. Ids of faces, edges and vertices
 * are read from the working copy and paired by index with kernel tags from the topology. A failure
 * after the topology is built deletes the body before the shared state is released, because the
 * deletion needs the tags held there.
 */
#include "parasolid/open_solids/open_solid_attach.h"

#include <vector>

#include "fixer/driver/fix_solid.h"
#include "gco/copy/block_copy.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/topology/brep_access.h"
#include "parasolid/bodies/brep_body_steps.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/geometry/ps_curves.h"
#include "parasolid/bridge/nocheck_parameters.h"
#include "parasolid/bridge/open_solid_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/bridge/topology/ps_check_reports.h"
#include "parasolid/bridge/topology/ps_repairs.h"
#include "parasolid/bridge/topology/ps_tolerances.h"
#include "parasolid/bridge/topology/ps_topology.h"
#include "parasolid/prep/repairs/edge_vertex_tolerances.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

// The gap used when heal_tolerance is zero or negative. It is passed through model_tolerance,
// while a positive heal_tolerance is used as it stands.
constexpr double HEAL_GAP_DEFAULT_MM = 0.001;
// With a scale_factor of 1000 the healer would be given 2.5e-7.
constexpr double HEAL_POINT_TOL_KERNEL = 2.5e-10; // times scale_factor
constexpr int HEAL_FLAG_UNREAD = 0;
constexpr int CURVE_SENSE_ALONG = 1;
constexpr int POINT_SENSE = 1;
constexpr const char* CLEANUP_ERROR = "Error in clean up for opensolid topology\n";

// One sheet body in the making.
struct Attach_Call {
    GCO_Block* model = nullptr;
    int solid_id = -1;
    GCO_Block healed{};
    // This flag and have_work tell finish which blocks were filled and have to be freed.
    bool have_healed = false;
    // It can point at the healed member of this same struct, so an Attach_Call must not be copied
    // or moved: the new one would still point into the old.
    GCO_Block* source = nullptr; // the model, or its healed copy
    int source_id = -1;
    GCO_Block work{};
    bool have_work = false;
    Ps_Topology topology{};
    Nocheck_Parameters nocheck_state{};
    // made also keeps geometry that was refused, and both tags when a repair gives a new one. If
    // surface 50 is repaired to 51 and then accepted, made gains 50 and 51 and attached gains 51.
    std::vector<int> made, attached; // geometry made, and attached, in order
    Ps_Body_Check check{};
};

// The code is returned without a message because faces and edges try a repair before a refusal
// counts as an error.
int attgeo(int entity, int geometry, int sense)
{
    int ifail = 0;
    return ps_call(ATTGEO, &entity, &geometry, &sense, &ifail);
}

// Neither a failed copy nor an unsuccessful heal stops the attachment. source and source_id are
// set first, so the later steps have a pair to work on even when heal is off.
void heal_solid(Attach_Call& a)
{
    a.source = a.model;
    a.source_id = a.solid_id;
    if (!heal) return;
    if (copy_brep_block(a.model, a.solid_id, &a.healed) == 0) {
        a.have_healed = true;
        a.source = &a.healed;
        // The copied solid is entity 0 of its new block, whatever its id was in the model.
        // attach_all counts on the same rule for the work block.
        a.source_id = 0;
    }
    const double gap = heal_tolerance > 0.0 ? heal_tolerance : model_tolerance(HEAL_GAP_DEFAULT_MM);
    if (heal_brep_solid(a.source, a.source_id, HEAL_FLAG_UNREAD, gap,
                        scale_factor * HEAL_POINT_TOL_KERNEL) != 0)
        print_error_message("Unsuccessful result for healing process\n");
}

// This runs before the work block is copied from the source, so whatever the calculations write
// there is carried into the copy. Failures are printed and the attachment goes on.
void analyse_tolerances(Attach_Call& a)
{
    if (!ps_tolerant_modelling_on()) return;
    double largest = 0.0;
    if (compute_ps_edge_vertex_tolerances(a.source, a.source_id, &largest) != 0)
        print_error_message("Error in edge and vertex tolerance calcs for tolerant modelling\n");
    if (vertex_check && check_vertex_edge_curve_tolerances(a.source, a.source_id) != 0)
        print_error_message("Error in checks for vertex edge curve tolerance\n");
}

bool attach_face(Attach_Call& a, int face_id, int face_tag)
{
    GCO_Block* block = &a.work;
    const GCO_Face* face = block_face(block, face_id);
    if (face == nullptr || !block_has_id(block, face->surfid)) return false;
    const int surface_id = face->surfid;
    const int he_id = block->gco_data[surface_id].he_id;
    const int sense = ps_face_sense(block, face);
    const char* kind = nullptr;
    int tag = 0;
    if (make_ps_face_surface(block, face, &kind, &tag) != 0) {
        ps_error_return("Error in creation of surface id %d he-id [%d] for original solid %d\n",
                        surface_id, he_id, a.solid_id);
        return false;
    }
    // Recorded before the attachment is tried, so that delete_failed_body also knows of a surface
    // the kernel refuses.
    a.made.push_back(tag);
    if (tolm_diags) log_gco_tag_map(surface_id, he_id, tag, 0, kind);
    int code = attgeo(face_tag, tag, sense);
    // One repair and one more attempt. The repair may change tag; the new one is then added and
    // the first stays in made, so the clean-up knows both.
    if (code != 0 && repair_ps_surface(&tag) == 0) {
        if (tag != a.made.back()) a.made.push_back(tag);
        code = attgeo(face_tag, tag, sense);
    }
    if (code != 0) {
        report_refused_geometry(code, "surface", surface_id, he_id, a.solid_id);
        if (code == KI_invalid_geometry) print_surface(block->gco_data, surface_id);
        return false;
    }
    a.attached.push_back(tag);
    print_debug_message("INFO : attaching face %d to surface %d\n", face_id, surface_id);
    attach_ps_attributes(block, face_id, face_tag);
    return true;
}

// Follows the steps of attach_face, with the same single repair. The curve is created and attached
// with the same sense constant, so the two uses have to agree.
bool attach_edge(Attach_Call& a, int edge_id, int edge_tag)
{
    GCO_Block* block = &a.work;
    const auto* edge = static_cast<const GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    // A missing edge record becomes curve id -1 and takes the failure path of a curve that is not
    // in the block.
    const int curve_id = edge != nullptr ? edge->curvid : -1;
    const int he_id = block_has_id(block, curve_id) ? block->gco_data[curve_id].he_id : -1;
    const char* kind = nullptr;
    int tag = 0;
    if (!block_has_id(block, curve_id) ||
        create_ps_curve(&block->gco_data[curve_id], CURVE_SENSE_ALONG, &kind, &tag) != 0) {
        ps_error_return("Error in creation of curve id %d he-id [%d] for orignal solid %d\n",
                        curve_id, he_id, a.solid_id);
        return false;
    }
    a.made.push_back(tag);
    if (tolm_diags) log_gco_tag_map(curve_id, he_id, tag, 0, kind);
    int code = attgeo(edge_tag, tag, CURVE_SENSE_ALONG);
    if (code != 0 && repair_ps_curve(&tag) == 0) {
        if (tag != a.made.back()) a.made.push_back(tag);
        code = attgeo(edge_tag, tag, CURVE_SENSE_ALONG);
    }
    if (code != 0) {
        report_refused_geometry(code, "curve", curve_id, he_id, a.solid_id);
        if (code == KI_invalid_geometry) print_curve(block->gco_data, curve_id);
        return false;
    }
    a.attached.push_back(tag);
    if (tolm_diags)
        print_info_message("TOL_MOD : Curve tag %d attached to PS EDGE tag %d \n", tag, edge_tag);
    attach_ps_attributes(block, edge_id, edge_tag);
    return true;
}

// There is no repair here: the first refusal of a point ends the attachment.
bool attach_vertex(Attach_Call& a, int vertex_id, int vertex_tag)
{
    GCO_Block* block = &a.work;
    const int he_id = block_has_id(block, vertex_id) ? block->gco_data[vertex_id].he_id : -1;
    int point = 0;
    if (create_ps_vertex_point(block, vertex_id, &point) != 0) {
        ps_error_return(
            "Error in creation of vertex point id %d he-id [%d] for original solid %d\n", vertex_id,
            he_id, a.solid_id);
        return false;
    }
    a.made.push_back(point);
    if (tolm_diags) log_gco_tag_map(vertex_id, he_id, point, 0, "vertex point");
    if (int code = attgeo(vertex_tag, point, POINT_SENSE)) {
        ps_error_return("Error %d in attachment of vertex to opensolid topology\n", code);
        return false;
    }
    a.attached.push_back(point);
    if (tolm_diags)
        print_info_message("TOL_MOD : Point tag %d attached to PS VERTEX tag %d \n", point,
                           vertex_tag);
    attach_ps_attributes(block, vertex_id, vertex_tag);
    return true;
}

// The first failure stops the walk. The topology keeps its tags in one array with an offset for
// each kind: with first_edge 7, edge_ids[2] belongs to tags[9]. Face ids come from the brep, so
// the face tags must be in the order of faceid.
bool attach_all(Attach_Call& a)
{
    const Ps_Topology& t = a.topology;
    const GCO_Brep* brep = block_brep(&a.work, 0);
    for (int k = 0; k < t.nfaces; ++k)
        if (!attach_face(a, brep->faceid[k], t.tags[t.first_face + k])) return false;
    for (int k = 0; k < t.nedges; ++k)
        if (!attach_edge(a, t.edge_ids[k], t.tags[t.first_edge + k])) return false;
    for (int k = 0; k < t.nvertices; ++k)
        if (!attach_vertex(a, t.vertex_ids[k], t.tags[t.first_vertex + k])) return false;
    return true;
}

// Interface parameters 12 and 10 switched under nocheck for the attachment, put back after it.
bool attach_geometry(Attach_Call& a)
{
    int code12 = 0, code10 = 0;
    if (apply_nocheck_parameters(&a.nocheck_state, &code12, &code10) != 0)
        print_error_message("Errors in applying nocheck requirements for ATTGEO %d %d\n", code12,
                            code10);
    // The result is held until the parameters are put back; returning at once on a failure would
    // leave them switched for later kernel calls. Trouble in switching them is printed and does
    // not change the result.
    const bool attached = attach_all(a);
    if (restore_nocheck_parameters(&a.nocheck_state, &code12, &code10) != 0)
        print_error_message("Errors in resetting nocheck requirements for ATTGEO %d %d\n", code12,
                            code10);
    return attached;
}

void apply_tolerances(Attach_Call& a)
{
    if (!ps_tolerant_modelling_on()) return;
    Ps_Topology& t = a.topology;
    // The tags go in by address, so if the setter replaces one, the repairs and the fault report
    // read the new tag.
    for (int k = 0; k < t.nedges; ++k)
        set_ps_edge_tolerance(&a.work, t.edge_ids[k], &t.tags[t.first_edge + k], pstolmodel);
    for (int k = 0; k < t.nvertices; ++k)
        set_ps_vertex_tolerance(&a.work, t.vertex_ids[k], &t.tags[t.first_vertex + k]);
}

// This comes before check_body, so that the check judges the body as repaired.
void repair_body(Attach_Call& a, int body)
{
    if (!repair_bodies) return;
    Ps_Topology& t = a.topology;
    repair_ps_edge(t.nedges, &t.tags[t.first_edge]);
    repair_ps_face(t.nfaces, &t.tags[t.first_face]);
    repair_ps_shells(body);
}

// MEND_PASSES keeps the body and MEND_STILL_FAULTY drops it at once. The other two leave the
// decision to report_body_check_faults.
enum Mend_Outcome { MEND_NOT_TRIED, MEND_REFUSED, MEND_PASSES, MEND_STILL_FAULTY };

// KW_PS_MEND: MENDEN and, when it mended, a second check. *state is MENDEN's.
Mend_Outcome mend_body(int body, int* state)
{
    if (!open_solid_environment.ps_mend) return MEND_NOT_TRIED;
    print_info_message("Solid mend attempt in progress\n");
    int ifail = 0;
    ps_call(MENDEN, &body, state, &ifail);
    // An ifail of 0 is not enough: any state other than KI_mend_done also counts as refused.
    if (ifail != 0 || *state != KI_mend_done) return MEND_REFUSED;
    print_info_message("Solid mend successful ");
    // A separate result, released before the return, so a.check still holds the faults of the
    // first check.
    Ps_Body_Check again = check_ps_body(body);
    const bool passes = again.n == 0 && again.ifail == 0;
    if (passes)
        print_message_continuation(" - CHCKEN OK\n");
    else
        print_message_continuation(" - but CHCKEN gives %d faults, ifail = %d\n", again.n,
                                   again.ifail);
    delete_ps_body_check(&again, CLEANUP_ERROR);
    return passes ? MEND_PASSES : MEND_STILL_FAULTY;
}

// The check unless nocheck: true when the body may be kept.
bool check_body(Attach_Call& a, int body)
{
    // a.check then stays in its initial state, and finish passes it to delete_ps_body_check all
    // the same.
    if (nocheck) return true;
    a.check = check_ps_body(body);
    if (a.check.n <= 0) return true;
    if (ps_tolerant_modelling_on())
        print_info_message("INFO : CHCKEN returns error %d (%d faults) for sheet body tag %d\n",
                           a.check.ifail, a.check.n, body);
    int state = 0;
    const Mend_Outcome mend = mend_body(body, &state);
    if (mend == MEND_PASSES) return true;
    if (mend == MEND_STILL_FAULTY) return false;
    const int status =
        report_body_check_faults(body, a.check.tokens, a.check.entities, a.check.positions,
                                 a.check.n, &a.work, 0, &a.topology);
    // A body with faults is still kept when the report finds them acceptable.
    if (status == PS_CHECK_ACCEPTED) return true;
    // state prints as 0 when mending was switched off.
    print_error_message("CHCKEN gives %d errors - MENDEN returns %d, retcod = %d\n", a.check.n,
                        state, status);
    if (mend == MEND_REFUSED) print_error_message("Solid mend unsuccessful\n");
    return false;
}

void debug_list(const char* head, const std::vector<int>& tags)
{
    if (!ps_kwl_debug) return;
    print_debug_message("%s", head);
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) print_message_continuation(" %d", *it);
    print_message_continuation("\n");
}

// The body deleted; when the kernel refuses, its geometry is taken off and deleted, last first.
void delete_failed_body(Attach_Call& a)
{
    // The first tag of the topology is the body itself, as complete_body also takes it. Once the
    // kernel deletes it, nothing more is done here.
    int body = a.topology.tags[0], ifail = 0;
    if (ps_call(DELENT, &body, &ifail) == 0) return;
    print_error_message("Error %d in deleting sheet body tag %d\n", ifail, body);
    debug_list("INFO : detatching geom tags :\n", a.attached);
    // The detaching loop is finished before the deleting one starts, so no geometry is deleted
    // ahead of its own detach call. A refusal is printed and the loop goes on to the rest.
    for (auto it = a.attached.rbegin(); it != a.attached.rend(); ++it) {
        int tag = *it;
        if (ps_call(DETGEO, &tag, &ifail) != 0)
            print_error_message("Error %d in detatching geometry tag %d\n", ifail, tag);
    }
    debug_list("INFO : deleting geom ents :\n", a.made);
    // made is walked here because it also holds the geometry that was never attached.
    for (auto it = a.made.rbegin(); it != a.made.rend(); ++it) {
        int tag = *it;
        if (ps_call(DELENT, &tag, &ifail) != 0)
            print_error_message("Error %d in deleting geometry ent tag %d\n", ifail, tag);
    }
}

// Has to come after delete_failed_body, which reads the body tag from the topology, and after the
// last use of source, which may point at healed.
void finish(Attach_Call& a)
{
    delete_ps_body_check(&a.check, CLEANUP_ERROR);
    free_ps_topology(&a.topology);
    if (a.have_work) free_gco_block(&a.work);
    if (a.have_healed) free_gco_block(&a.healed);
}

// After the topology: geometry, tolerances, attributes, repairs and the check. -1 on failure.
int complete_body(Attach_Call& a, int* body)
{
    if (!attach_geometry(a)) return -1;
    apply_tolerances(a);
    *body = a.topology.tags[0];
    // The body takes its attributes from the solid in the model, whereas faces, edges and vertices
    // take theirs from the work block.
    attach_ps_attributes(a.model, a.solid_id, *body);
    repair_body(a, *body);
    if (!check_body(a, *body)) return -1;
    // Simplification follows the check, so the body that was checked is the one before
    // simplifying.
    if (pssimp == PS_PSSIMP_ON) simplify_ps_body(*body, print_info_message);
    log_gco_tag_map(a.solid_id, a.model->gco_data[a.solid_id].he_id, *body, 0, "sheet body");
    if (mprops == MPROPS_ON) report_ps_body_mass_properties(*body);
    return 0;
}

} // namespace

int attach_open_solid_geometry(GCO_Block* block, int solid_id, int* body)
{
    // Refused before anything is allocated, so this exit needs no finish.
    if (block_brep(block, solid_id) == nullptr) return -1;
    // A colour type of 0 is taken as types not yet defined. They have to exist before the steps
    // below attach attributes.
    if (ps_attribute_types().colour == 0) define_ps_attribute_types();
    Attach_Call a;
    a.model = block;
    a.solid_id = solid_id;
    heal_solid(a);
    analyse_tolerances(a);
    a.have_work = copy_brep_block(a.source, a.source_id, &a.work) == 0;
    if (!a.have_work || build_open_solid_topology(&a.work, &a.topology) != 0) {
        finish(a);
        return -1;
    }
    const int status = complete_body(a, body);
    if (status != 0) {
        // complete_body may have stored the tag before the check failed, so *body is cleared once
        // the body has been through deletion.
        delete_failed_body(a);
        *body = 0;
    }
    finish(a);
    return status;
}
