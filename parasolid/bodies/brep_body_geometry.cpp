// The geometry of a body whose topology is made: a kernel surface on every face (with the sense
// the face asks), a curve on every edge and a point on every vertex, each with its attributes.
// A refused surface is repaired and tried again; one that still fails the kernel's checks is
// tried as the plane it really is, or trimmed to its face when it is closed. Anything that stays
// refused ends the build: the caller may then sew the faces, as the messages say.
#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/brep_access.h"
#include "parasolid/bodies/brep_body_steps.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/geometry/ps_curves.h"
#include "parasolid/bridge/geometry/ps_surfaces.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/bridge/topology/ps_repairs.h"
#include "parasolid/bridge/topology/ps_tolerances.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A psurface's poles within this of one plane make it that plane (millimetres).
constexpr double PLANAR_TOL_MM = 0.0025;
constexpr int SENSE_ALONG = 1;
constexpr int SENSE_AGAINST = 0;
constexpr int CURVE_SENSE_ALONG = 1;

int attgeo(int entity, int geometry, int sense)
{
    int ifail = 0;
    return ps_call(ATTGEO, &entity, &geometry, &sense, &ifail);
}

void roll_mark()
{
    int ifail = 0;
    ps_call(ROLSMK, &ifail);
}

void roll_back()
{
    int ifail = 0;
    ps_call(ROLBLM, &ifail);
}

bool is_analytic(int type)
{
    return type >= GCO_CYLINDER && type <= GCO_TORUS;
}

// The face's surface reversed for its kernel surface when the face runs against it; a surface
// of revolution turns only its generator (its axis is turned back), so its normal flips.
void reverse_for_face(GCO_Data* slot)
{
    reverse_surface(slot);
    if (slot->header->entity_type == GCO_SREVOLUTION) {
        auto* srev = static_cast<GCO_Srev*>(slot->entity);
        if (srev->axis != nullptr) reverse_string(&srev->axis);
    }
}

// The kernel surface of the face's surface, in the face's sense: analytic kinds keep their own
// normal (the sense tells), the others are made reversed for a face against them.
} // namespace

int make_ps_face_surface(GCO_Block* block, const GCO_Face* face, const char** kind, int* tag)
{
    GCO_Data* slot = &block->gco_data[face->surfid];
    const bool reverse = !is_analytic(slot->header->entity_type) && face->dirn < 0;
    if (reverse) reverse_for_face(slot);
    const int result = create_ps_surface(slot, kind, tag);
    if (reverse) reverse_for_face(slot);
    return result;
}

int ps_face_sense(GCO_Block* block, const GCO_Face* face)
{
    if (!is_analytic(block_entity_type(block, face->surfid))) return SENSE_ALONG;
    return face->dirn <= 0 ? SENSE_ALONG : SENSE_AGAINST;
}

namespace {

// The plane a flat psurface lies in, its normal turned along the psurface's.
GCO_Plane* equivalent_plane(GCO_Block* block, int surface_id)
{
    auto* ps = static_cast<GCO_Psurface*>(block->gco_data[surface_id].entity);
    GCO_Plane* plane = nullptr;
    if (psurface_to_plane(ps, &plane, model_tolerance(PLANAR_TOL_MM)) != 0) return nullptr;
    UvBox box{};
    psurface_uv_box(ps, &box);
    const double uv[2] = {(box.umin + box.umax) / 2, (box.vmin + box.vmax) / 2};
    double d[9];
    if (eval_surface_pts_derivs(block->gco_data, surface_id, 1, uv, d) == 0) {
        const double n[3] = {d[4] * d[8] - d[5] * d[7], d[5] * d[6] - d[3] * d[8],
                             d[3] * d[7] - d[4] * d[6]};
        if (n[0] * plane->a + n[1] * plane->b + n[2] * plane->c < 0.0) reverse_plane(plane);
    }
    return plane;
}

// A refused flat psurface tried as its plane: the face's surface is the plane while its kernel
// surface is made, then the psurface again.
int attach_as_plane(GCO_Block* block, const GCO_Face* face, int face_tag, int sense,
                    GCO_Plane* plane)
{
    roll_back();
    GCO_Data* slot = &block->gco_data[face->surfid];
    void* psurface = slot->entity;
    slot->entity = plane;
    slot->header->entity_type = GCO_PLANE;
    const char* kind = nullptr;
    int tag = 0;
    int code = make_ps_face_surface(block, face, &kind, &tag);
    slot->entity = psurface;
    slot->header->entity_type = GCO_PSURFACE;
    free_plane(&plane);
    return code == 0 ? attgeo(face_tag, tag, sense) : code;
}

// A refused closed psurface trimmed to the face's range in each closed direction where that
// range lies inside the surface's and is shorter, then made and tried again.
int attach_trimmed_closed(GCO_Block* block, const GCO_Face* face, int face_tag, int sense,
                          int uclosed, int vclosed, const UvBox& surface, const UvBox& range)
{
    roll_back();
    auto* ps = static_cast<GCO_Psurface*>(block->gco_data[face->surfid].entity);
    auto inside = [](double a, double b, double lo, double hi) {
        return a >= lo && b <= hi && b - a < hi - lo;
    };
    if (uclosed && inside(range.umin, range.umax, surface.umin, surface.umax))
        trim_psurface_u_clamped(ps, range.umin, range.umax);
    if (vclosed && inside(range.vmin, range.vmax, surface.vmin, surface.vmax))
        trim_psurface_v_clamped(ps, range.vmin, range.vmax);
    const char* kind = nullptr;
    int tag = 0;
    int code = make_ps_face_surface(block, face, &kind, &tag);
    if (code == 0) code = attgeo(face_tag, tag, sense);
    if (code == 0)
        print_info_message("INFO : Attachment ok after fix close\n");
    else
        print_face(face);
    return code;
}

// A psurface that fails the kernel's checks: tried as its plane when it is flat, else trimmed to
// the face when it is closed; the code of the last attempt (the given one when neither applies).
int retry_refused_psurface(GCO_Block* block, const GCO_Face* face, int face_tag, int sense,
                           int code)
{
    if (GCO_Plane* plane = equivalent_plane(block, face->surfid))
        return attach_as_plane(block, face, face_tag, sense, plane);
    int uclosed = 0, vclosed = 0;
    UvBox surface{}, range{};
    if (check_surface_closed(block->gco_data, face->surfid, &uclosed, &vclosed, &surface) != 0 ||
        (uclosed == 0 && vclosed == 0) || face_domain_uv_box(face, 0, &range) != 0)
        return code;
    return attach_trimmed_closed(block, face, face_tag, sense, uclosed, vclosed, surface, range);
}

// One face: its surface made and attached, with the repair and the retries. False when it ends
// the build.
bool attach_face(Brep_Body_Build* b, int face_id, int face_tag)
{
    GCO_Block* block = b->block;
    const GCO_Face* face = block_face(block, face_id);
    if (face == nullptr) return false;
    const int surface_id = face->surfid;
    const int he_id = block->gco_data[surface_id].he_id;
    const int sense = ps_face_sense(block, face);
    const char* kind = nullptr;
    int tag = 0;
    if (make_ps_face_surface(block, face, &kind, &tag) != 0) {
        ps_error_return("Error in creation of surface id %d he-id [%d] for original solid %d\n",
                        surface_id, he_id, b->caller_id);
        return false;
    }
    if (tolm_diags) log_gco_tag_map(surface_id, he_id, tag, 0, kind);
    roll_mark();
    int code = attgeo(face_tag, tag, sense);
    if (code != 0 && repair_ps_surface(&tag) == 0) code = attgeo(face_tag, tag, sense);
    if (code == KI_invalid_geometry && block_entity_type(block, surface_id) == GCO_PSURFACE)
        code = retry_refused_psurface(block, face, face_tag, sense, code);
    if (code != 0) {
        report_refused_geometry(code, "surface", surface_id, he_id, b->caller_id);
        if (code == KI_invalid_geometry) print_surface(block->gco_data, surface_id);
        return false;
    }
    attach_ps_attributes(block, face_id, face_tag);
    return true;
}

bool attach_edge(Brep_Body_Build* b, int edge_id, int edge_tag)
{
    GCO_Block* block = b->block;
    const auto* edge = static_cast<const GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    if (edge == nullptr) return false;
    const int curve_id = edge->curvid;
    const int he_id = block_has_id(block, curve_id) ? block->gco_data[curve_id].he_id : -1;
    const char* kind = nullptr;
    int tag = 0;
    if (!block_has_id(block, curve_id) ||
        create_ps_curve(&block->gco_data[curve_id], CURVE_SENSE_ALONG, &kind, &tag) != 0) {
        ps_error_return("Error in creation of curve id %d he-id [%d] for original solid %d \n",
                        curve_id, he_id, b->caller_id);
        return false;
    }
    if (tolm_diags) log_gco_tag_map(curve_id, he_id, tag, 0, kind);
    int code = attgeo(edge_tag, tag, CURVE_SENSE_ALONG);
    if (code == 0 && tolm_diags)
        print_info_message("TOL_MOD : Curve tag %d attached to PS EDGE tag %d \n", tag, edge_tag);
    if (code != 0 && repair_ps_curve(&tag) == 0) code = attgeo(edge_tag, tag, CURVE_SENSE_ALONG);
    if (code != 0) {
        report_refused_geometry(code, "curve", curve_id, he_id, b->caller_id);
        if (code == KI_invalid_geometry) print_curve(block->gco_data, curve_id);
        return false;
    }
    attach_ps_attributes(block, edge_id, edge_tag);
    return true;
}

bool attach_vertex(Brep_Body_Build* b, int vertex_id, int vertex_tag)
{
    GCO_Block* block = b->block;
    const int he_id = block_has_id(block, vertex_id) ? block->gco_data[vertex_id].he_id : -1;
    int point = 0;
    if (create_ps_vertex_point(block, vertex_id, &point) != 0) {
        ps_error_return(
            "Error in creation of vertex point id %d he-id [%d] for original solid %d\n", vertex_id,
            he_id, b->caller_id);
        return false;
    }
    if (tolm_diags) log_gco_tag_map(vertex_id, he_id, point, 0, "vertex point");
    const int code = attgeo(vertex_tag, point, SENSE_ALONG);
    if (code != 0) {
        ps_error_return("Error %d in attachment of vertex to solid topology\n", code);
        return false;
    }
    if (tolm_diags)
        print_info_message("TOL_MOD : Point tag %d attached to PS VERTEX tag %d \n", point,
                           vertex_tag);
    attach_ps_attributes(block, vertex_id, vertex_tag);
    return true;
}

bool attach_all(Brep_Body_Build* b)
{
    const Ps_Topology& t = b->topology;
    const GCO_Brep* brep = block_brep(b->block, b->id);
    for (int k = 0; k < t.nfaces; ++k)
        if (!attach_face(b, brep->faceid[k], t.tags[t.first_face + k])) return false;
    for (int k = 0; k < t.nedges; ++k)
        if (!attach_edge(b, t.edge_ids[k], t.tags[t.first_edge + k])) return false;
    for (int k = 0; k < t.nvertices; ++k)
        if (!attach_vertex(b, t.vertex_ids[k], t.tags[t.first_vertex + k])) return false;
    return true;
}

} // namespace

void report_refused_geometry(int code, const char* what, int id, int he_id, int brep_id)
{
    print_info_message(
        "INFO : A problem (%d) occurred attaching %s %d %s %d to solid %d topology\n", code, what,
        id, source_id_label, he_id, brep_id);
    if (code != KI_invalid_geometry) return;
    if (what[0] == 's')
        print_info_message("INFO : ... The Surface Geometry does not pass Parasolid's checks\n");
    else
        print_info_message("INFO : ... The Curve Geometry does not pass Parasolid's checks\n");
    print_info_message("INFO : ... The body will be created by sewing\n");
}

Brep_Body_Step attach_brep_body_geometry(Brep_Body_Build* b)
{
    int code12 = 0, code10 = 0;
    if (apply_nocheck_parameters(&b->nocheck_state, &code12, &code10) != 0)
        print_error_message("Errors in applying nocheck requirements for ATTGEO %d %d\n", code12,
                            code10);
    const bool attached = attach_all(b);
    // Put back on every way out: the parameters are the kernel's, shared with every later call.
    if (restore_nocheck_parameters(&b->nocheck_state, &code12, &code10) != 0)
        print_error_message("Errors in resetting nocheck requirements for ATTGEO %d %d\n", code12,
                            code10);
    return attached ? BREP_BODY_GO_ON : BREP_BODY_FAILED;
}
