/*
 * Builds kernel bodies from four kinds of feature primitive. Each entry point checks the psol's
 * kind, tries a direct kernel construction where one exists, and otherwise has the primitive
 * converted to a brep in slot 0 of a separate conversion block, which is repaired if need be and
 * built by build_converted. A Converted object owns that block for the length of one attempt, so
 * early returns free it as well. Lengths and positions go through ps_length on their way to the
 * kernel, while directions and angles are passed as they are.
 */
#include "parasolid/bodies/primitive_solids.h"
#include "parasolid/bridge/kernel_lists.h"

#include <cmath>
#include <vector>

#include "gco/store/conversion/conversion_block.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "maths/vecmath.h"
#include "geometry/pipes/pipe_brep.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "parasolid/bodies/brep_body.h"
#include "parasolid/bodies/contour_faces.h"
#include "parasolid/bodies/offset_swept_solid.h"
#include "parasolid/bodies/parasolid_prep.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/convert/close_surface.h"
#include "parasolid/convert/collapsed_spans.h"
#include "parasolid/convert/offset_solid.h"
#include "parasolid/convert/projection.h"
#include "parasolid/prep/structure/brep_validator.h"
#include "parasolid/prep/small_features/short_edge_thin_faces.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/messages.h"

namespace {

constexpr double COLLAPSED_SPAN_MM = 0.001;
constexpr double OFFSET_EDGE_MM = 5e-6;
constexpr double RELAXED_FACTOR = 20.0;
constexpr double DEGENERATE_SIDE_MM = 1e-4;
// The square of 1e-4, compared with a squared length so that no root is needed for the test. It is
// in the model's own units, not passed through model_tolerance.
constexpr double SHORT_LINE_SQUARED = 1e-8;
constexpr int SPAN_OPENED = 1;

// A conversion block as a gco block of its own (the steps on it may grow it), freed whatever
// happens.
struct Converted {
    GCO_Block block{};
    // Hand a Converted on by pointer: a copy would hold the same slots and free them a second
    // time.
    ~Converted() { free_gco_block(&block); }
    // Takes the slots a conversion handed back.
    void take(GCO_Data* slots, int count) { block = GCO_Block{slots, count, count, 0}; }
};

// Gives null unless the slot is a psol of the wanted kind with a record. The kind decides which
// pointer of prim may be read, so callers test the result before they touch prim.
const GCO_Psol* psol_of(const GCO_Data* primitive, int kind)
{
    if (primitive == nullptr || primitive->header == nullptr || primitive->entity == nullptr ||
        primitive->header->entity_type != GCO_PSOL)
        return nullptr;
    const auto* psol = static_cast<const GCO_Psol*>(primitive->entity);
    return psol->prim_type == kind && psol->prim.record != nullptr ? psol : nullptr;
}

// The brep in slot 0 of a conversion block built as a body.
int build_converted(Converted* c, int* body)
{
    return brep_solid_to_ps_body(&c->block, 0, body);
}

// The conversion's answer taken over (read after the conversion has run): 0, or -1 when it
// failed.
int converted(int result, GCO_Data* const* slots, const int* count, Converted* c)
{
    if (result != 0) return -1;
    // Slots and count arrive by pointer because C++ leaves the order of argument evaluation open:
    // passed by value next to the conversion call, they could be read while still null and 0.
    c->take(*slots, *count);
    return 0;
}

// --- Offsets

// The surface an offset stands on: its base, or the base face's surface.
int offset_base_surface(GCO_Block* block, int base)
{
    // A base that is not a face is taken to be the surface itself.
    if (block_entity_type(block, base) != GCO_FACE) return base;
    const GCO_Face* face = block_face(block, base);
    return face != nullptr ? face->surfid : -1;
}

// One attempt at one tolerance. Its block is its own, so a second attempt starts from a fresh
// conversion and not from a brep already altered. The caller must have checked the psol, as pofst
// is read here without a test.
int offset_through_brep(const GCO_Data* primitive, GCO_Block* block, double tol, int* body)
{
    Converted c;
    GCO_Data* slots = nullptr;
    int count = 0;
    if (converted(
            offset_solid_to_brep(primitive, block->gco_data, block->num_ents, tol, &slots, &count),
            &slots, &count, &c) != 0)
        return -1;
    const int base = static_cast<const GCO_Psol*>(primitive->entity)->prim.pofst->ref_id;
    const int surface = offset_base_surface(block, base);
    if (block_entity_type(block, surface) > 0) {
        int ucode = 0, vcode = 0;
        UvBox box{};
        // The flags come from the base surface in the model, while the repair below works on the
        // converted brep in c.block. A base without a degenerate side skips the repair, so its
        // short edges and thin faces are left alone.
        surface_degenerate_flags(block->gco_data, surface, model_tolerance(DEGENERATE_SIDE_MM),
                                 &ucode, &vcode, &box);
        if (ucode != 0 || vcode != 0) {
            const double x = model_tolerance(DEGENERATE_SIDE_MM);
            if (delete_short_edges_with_thin_check(&c.block, 0, x) != 0 ||
                merge_thin_two_edge_faces(&c.block, 0, x) != 0)
                return -1;
        }
    }
    return build_converted(&c, body);
}

// --- Pipes

// Centre line, cross-section circle scribed on a minimum body, the disc faced by its plane.
int pipe_disc(const GCO_Conic* arc, const Vec3& P, const Vec3& T, double radius, int* body,
              int* circle)
{
    Vec3 centre, x, y, z;
    // Only the centre is used here; the axes are by-products of the call.
    mat3_apply_axes(arc->vertex, arc->orient, &centre, &x, &y, &z);
    const Vec3 p{ps_length(P.x), ps_length(P.y), ps_length(P.z)};
    const double r = ps_length(radius);
    int ifail = 0, vertex = 0;
    // P is the disc's centre and T its normal, so the circle stands square to the centre line.
    if (ps_call(CRCICU, &p.x, &T.x, &r, circle, &ifail) != 0) return -1;
    if (create_ps_minimum_body(body, &vertex) != 0) return -1;
    // Scales the vector from arc centre to P so that it ends on the circle, on its outer side.
    // With hmajor 10 and radius 2, k is 1.2 and the point lies 12 from the centre, 2 beyond P.
    const double k = 1 + radius / arc->hmajor;
    const Vec3 on{ps_length(centre.x + (P.x - centre.x) * k),
                  ps_length(centre.y + (P.y - centre.y) * k),
                  ps_length(centre.z + (P.z - centre.z) * k)};
    int edge = 0;
    // The same point serves as start and end, so the whole circle is scribed as one closed edge.
    return ps_call(SCRIBE, body, circle, &on.x, &on.x, &edge, &ifail) == 0 ? 0 : -1;
}

// The disc's plane on its first face, or on its second when the check finds the first wrong.
int face_the_disc(int body, const Vec3& P, const Vec3& T)
{
    const std::vector<int> faces = first_shell_faces(body);
    if (faces.empty()) return -1;
    int ifail = 0, first = 0;
    const Vec3 p{ps_length(P.x), ps_length(P.y), ps_length(P.z)};
    int plane = 0, sense = 1;
    if (ps_call(CRPLSU, &p.x, &T.x, &plane, &ifail) != 0 ||
        ps_call(ATTGEO, &faces[0], &plane, &sense, &ifail) != 0)
        return ps_error_return("Error in toroidal pipe creation\n");
    if (count_body_faults(body, &first) == 0) return 0;
    // The plane is detached before it goes on the second face. There is no third try: a body with
    // one face, or with faults again, ends in the error message.
    if (faces.size() < 2 || ps_call(DETGEO, &plane, &ifail) != 0 ||
        ps_call(ATTGEO, &faces[1], &plane, &sense, &ifail) != 0 ||
        count_body_faults(body, &first) != 0)
        return ps_error_return("Error in toroidal pipe creation\n");
    return 0;
}

int toroidal_pipe(const GCO_Conic* arc, double radius, int* body)
{
    double d[6];
    const double t = 0.0;
    // At parameter 0, d receives the point in its first three numbers and the first derivative in
    // the next three. The disc is therefore placed at the arc's start, from where the sweep below
    // turns it.
    if (eval_conic_pts_derivs(arc, 1, &t, 1, d) != 0) return -1;
    const Vec3 P{d[0], d[1], d[2]};
    Vec3 T{d[3], d[4], d[5]};
    if (vec_normalise(&T) != 0) return -1;
    int circle = 0;
    if (pipe_disc(arc, P, T, radius, body, &circle) != 0) return -1;
    if (face_the_disc(*body, P, T) != 0) return -1;
    Vec3 centre, x, y, z;
    mat3_apply_axes(arc->vertex, arc->orient, &centre, &x, &y, &z);
    const Vec3 c{ps_length(centre.x), ps_length(centre.y), ps_length(centre.z)};
    // The sweep covers only the arc's own extent: from 0.5 to 2.0 the disc turns 1.5 radians about
    // the arc's z axis through its centre.
    const double angle = arc->end_angle - arc->start_angle;
    int laterals = 0, ifail = 0;
    if (ps_call(SWIENT, body, &c.x, &z.x, &angle, &laterals, &ifail) != 0) return -1;
    // Only the list of lateral faces is given up; the swept body stays in *body.
    drop_kernel_entity(laterals);
    return 0;
}

int cylinder_pipe(const GCO_String* line, double radius, int* body)
{
    // Exactly one section of two points, since the code below reads six coordinates from the first
    // section.
    if (line->nsections != 1 || line->sections[0].npts != 2) return -1;
    const double* p = line->sections[0].points;
    Vec3 D{p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    const double squared = D.x * D.x + D.y * D.y + D.z * D.z;
    // Has to come before the normalising, which needs a length to divide by; the height is
    // likewise taken from the squared length while D still spans the line.
    if (squared < SHORT_LINE_SQUARED) return -1;
    const double height = ps_length(std::sqrt(squared)), r = ps_length(radius);
    vec_normalise(&D);
    const Vec3 S{ps_length(p[0]), ps_length(p[1]), ps_length(p[2])};
    int ifail = 0;
    return ps_call(CRCYSO, &S.x, &D.x, &r, &height, body, &ifail) == 0 ? 0 : -1;
}

} // namespace

// Chooses by the type of the curve's slot: a conic of type 'a' goes to the sweep, a string to the
// cylinder. The record is fetched only when the type is above 0, so an id without an entity falls
// through to -1.
int create_ps_toroidal_pipe(GCO_Block* block, int curve_id, double radius, int* body)
{
    const int type = block_entity_type(block, curve_id);
    const void* curve = type > 0 ? block->gco_data[curve_id].entity : nullptr;
    if (type == GCO_CONIC && static_cast<const GCO_Conic*>(curve)->type == 'a')
        return toroidal_pipe(static_cast<const GCO_Conic*>(curve), radius, body);
    if (type == GCO_STRING)
        return cylinder_pipe(static_cast<const GCO_String*>(curve), radius, body);
    return -1;
}

int ps_close_solid(const GCO_Data* primitive, GCO_Block* block, int* body)
{
    const GCO_Psol* psol = psol_of(primitive, PSOL_CLOSE);
    if (psol == nullptr) return -1;
    const int target = psol->prim.pclos->ref_id;
    const int type = block_entity_type(block, target);
    // A brep is built straight from the model's block, with no conversion and nothing to free.
    if (type == GCO_BREP) return brep_solid_to_ps_body(block, target, body);
    if (type != GCO_PSURFACE) return -1;
    auto* ps = static_cast<GCO_Psurface*>(block->gco_data[target].entity);
    // Works on the model's own psurface, which keeps the change afterwards. It must precede the
    // conversion, which reads the same slot.
    const int fixed = fix_psurface_collapsed_spans(ps, model_tolerance(COLLAPSED_SPAN_MM));
    if (fixed == SPAN_OPENED)
        print_write_message("Degenerate surface fixed for close solid\n");
    else if (fixed != 0)
        print_error_message("Error in processing degenerate surface for close solid\n");
    Converted c;
    GCO_Data* slots = nullptr;
    int count = 0;
    if (converted(
            close_surface_to_brep(primitive, block->gco_data, block->num_ents, &slots, &count),
            &slots, &count, &c) != 0)
        return -1;
    return build_converted(&c, body);
}

int ps_offset_face_solid(const GCO_Data* primitive, GCO_Block* block, int* body)
{
    const GCO_Psol* psol = psol_of(primitive, PSOL_OFFSET);
    if (psol == nullptr) return -1;
    // Any refusal leads on to the B-rep route, so a nonzero result here is not reported as a
    // failure.
    if (offset_surface_to_swept_solid(primitive, block, body) == 0) return 0;
    const double tol = model_tolerance(OFFSET_EDGE_MM);
    const int result = offset_through_brep(primitive, block, tol, body);
    // Only a face base earns the second attempt; for a bare surface the first result stands. The
    // retry runs at 5e-6 * 20 = 1e-4 mm.
    if (result == 0 || block_entity_type(block, psol->prim.pofst->ref_id) != GCO_FACE)
        return result;
    print_info_message("Offset face solid creation - retry with relaxed tolerance\n");
    return offset_through_brep(primitive, block, tol * RELAXED_FACTOR, body);
}

int ps_pipe_solid(const GCO_Data* primitive, GCO_Block* block, int* body)
{
    const GCO_Psol* psol = psol_of(primitive, PSOL_PIPE);
    if (psol == nullptr) return -1;
    const GCO_Ppipe* pipe = psol->prim.ppipe;
    // More than one curve, or a direct build that fails, falls through to the B-rep route, which
    // converts the whole primitive anew and sets *body itself.
    if (pipe->num_curves == 1 && pipe->curve_ids != nullptr &&
        create_ps_toroidal_pipe(block, pipe->curve_ids[0], pipe->outer_radius, body) == 0) {
        attach_moniker_attributes(*body);
        return 0;
    }
    Converted c;
    GCO_Data* slots = nullptr;
    int count = 0;
    if (converted(convert_pipe_to_brep(primitive, block->gco_data, block->num_ents, &slots, &count),
                  &slots, &count, &c) != 0)
        return -1;
    // Slot 0 holds the brep that build_converted takes next, so the validation has to come before
    // it.
    validate_brep_default_tol(&c.block, 0);
    return build_converted(&c, body);
}

int ps_project_solid(const GCO_Data* primitive, GCO_Block* block, int* body)
{
    if (psol_of(primitive, PSOL_PROJECT) == nullptr) return -1;
    Converted c;
    GCO_Data* slots = nullptr;
    int count = 0;
    if (converted(projection_to_brep(primitive, block->gco_data, block->num_ents, &slots, &count),
                  &slots, &count, &c) != 0)
        return -1;
    // The faces split on the way go into slots of the block's own growing.
    int used = c.block.num_ents;
    // The block starts with max_ents equal to num_ents, so it has no spare slots until a step
    // makes it grow; used follows the slots filled on the way.
    prepare_for_parasolid(&c.block, &used);
    // Added slots count only once num_ents covers them. With 10 slots at first, 12 used and room
    // for 20, num_ents becomes 12; a count beyond the room is not taken over.
    if (used > c.block.num_ents && used <= c.block.max_ents) c.block.num_ents = used;
    return build_converted(&c, body);
}
