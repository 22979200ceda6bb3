/*
 * Writes a face as an NX surface trimmed by curves that are made for the purpose and deleted after
 * a successful trim. create_trimmed_face_ug makes the 3D edge curves and the surface, trims once,
 * and lets after_first_trim decide what the status means. When NX refuses that trim, a second
 * attempt maps the face's uv curves onto the surface and trims the same surface with those. Both
 * attempts fill a Trim_Loops, whose flat arrays NX reads loop by loop. The work can change the
 * model: a face may be reversed, and a swept surface may be replaced by its psurface.
 */
#include "nx/write/entities/trimmed_faces.h"

#include <algorithm>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/conversion/uv_curves.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "nx/write/entities/curves.h"
#include "nx/write/entities/entity_report.h"
#include "nx/write/entities/surfaces.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Both tolerances are in millimetres and are divided by units_factor where they are used: with a
// factor of 25.4, the trim tolerance of 0.001 becomes about 0.0000394 model units.
constexpr double CONVERSION_TOLERANCE_MM = 1e-4;
constexpr double TRIM_TOLERANCE_MM = 0.001;
constexpr double PLANE_BOX_MARGIN = 0.1;
constexpr int LABEL_SIZE = 16;

// The curves of one attempt, in loop order, with their senses and the count of each loop.
struct Trim_Loops {
    // curves and senses run in parallel, and the values in counts add up to their length. NX finds
    // the start of each loop from the counts, so an entry added to one array must be added to the
    // others. A curve that could not be made keeps its place as NULL_TAG.
    std::vector<tag_t> curves;
    std::vector<int> senses;
    std::vector<int> counts;
    std::vector<int> types;
    // Set when a curve could not be made. The loops are then not handed to the trim.
    bool failed = false;
};

// The face of the slot, when its arrays can be walked: 0 or more loops, each entry's arrays
// there, every edge and surface id inside the block.
const GCO_Face* readable_face(GCO_Data* slots, int count, int id)
{
    if (slots == nullptr || id < 0 || id >= count || slots[id].header == nullptr ||
        slots[id].header->entity_type != GCO_FACE)
        return nullptr;
    const GCO_Face* f = static_cast<const GCO_Face*>(slots[id].entity);
    // At least one loop is required, so a face with ndom 0 is refused. The ids held in edgeptr are
    // tested later, one at a time, in create_edge_curves.
    if (f == nullptr || f->ndom < 1 || f->nedges == nullptr || f->edgeptr == nullptr ||
        f->direction == nullptr || f->surfid < 0 || f->surfid >= count ||
        slots[f->surfid].header == nullptr || slots[f->surfid].entity == nullptr)
        return nullptr;
    for (int l = 0; l < f->ndom; ++l)
        if (f->nedges[l] < 0) return nullptr;
    return f;
}

int entry_total(const GCO_Face& f)
{
    int n = 0;
    // The loops lie end to end in the face's arrays, so the sum is the length of those arrays:
    // loops of 4 and 3 edges give 7 entries.
    for (int l = 0; l < f.ndom; ++l) n += f.nedges[l];
    return n;
}

void loop_types(int ndom, Trim_Loops* loops)
{
    // The first loop is the outer boundary and all later ones are holes, so the order of the
    // face's loops carries meaning.
    loops->types.assign(static_cast<size_t>(ndom), NX_TRIM_LOOP_HOLE);
    if (ndom > 0) loops->types[0] = NX_TRIM_LOOP_BOUNDARY;
}

int trim(tag_t surface, int ndom, const Trim_Loops& loops)
{
    const double tolerance = TRIM_TOLERANCE_MM / units_factor;
    const int flag = NX_TRIM_FLAG;
    // Starts as a failure code, so a call that leaves it alone is not taken for a successful trim.
    int status = -1;
    uf5409(&surface, &tolerance, &flag, &ndom, loops.counts.data(), loops.types.data(),
           loops.curves.data(), loops.senses.data(), &status);
    return status;
}

// The table's error of an argument the trim refused.
void print_trim_refusal(int status, tag_t surface, int surface_he_id)
{
    switch (status) {
    case NX_TRIM_BAD_SURFACE:
        print_error_message("Invalid surface entity eid %d %s %d\n", static_cast<int>(surface),
                            source_id_label, surface_he_id);
        break;
    case NX_TRIM_BAD_TOLERANCE:
        print_error_message("Invalid tolerance %f\n", TRIM_TOLERANCE_MM / units_factor);
        break;
    case NX_TRIM_BAD_FLAG: print_error_message("Invalid trim flag\n"); break;
    case NX_TRIM_BAD_LOOP_COUNT: print_error_message("Invalid count of loops\n"); break;
    case NX_TRIM_BAD_CURVE_COUNT: print_error_message("Invalid count of edges in a loop\n"); break;
    case NX_TRIM_BAD_LOOP_TYPE: print_error_message("Invalid loop type\n"); break;
    case NX_TRIM_BAD_CURVE: print_error_message("Invalid edge curve entity\n"); break;
    // Callers have already checked the status with refused_argument, so what arrives here is the
    // rest of that range, which ends at NX_TRIM_BAD_SENSE.
    default: print_error_message("Invalid edge curve direction\n"); break;
    }
}

bool refused_argument(int status)
{
    // A range test, which relies on the refusal codes being numbered in one run from the bad
    // surface to the bad sense.
    return status >= NX_TRIM_BAD_SURFACE && status <= NX_TRIM_BAD_SENSE;
}

void delete_curves(const std::vector<tag_t>& curves, bool as_warning)
{
    for (tag_t c : curves) {
        // An entry without a curve holds NULL_TAG and has nothing to delete.
        if (c == NULL_TAG) continue;
        if (as_warning)
            print_warn_message("Delete curve NX id %d ident ENT%d\n", static_cast<int>(c),
                               static_cast<int>(c));
        else
            print_write_message("Delete curve NX id %d ident ENT%d\n", static_cast<int>(c),
                                static_cast<int>(c));
        UF_OBJ_delete_object(c);
    }
}

// Status 13: a trim with curves off the surface, kept, but the part is not whole.
void accept_off_surface_trim(const std::vector<tag_t>& curves, tag_t surface, bool first_pass)
{
    if (first_pass) print_warn_message("trimmed surface %d\n", static_cast<int>(surface));
    print_warn_message("Successful trim but not all curves lay on the surface - warning only\n");
    print_warn_message("                   delete curves used to trim the surface\n");
    delete_curves(curves, true);
    // The callers still return 0 with the trimmed surface as the face's tag; the doubt about the
    // result shows in the run's write status instead.
    fail_entity_write();
}

// The 3D curves of the face's edges; edges without geometry are left out.
Trim_Loops create_edge_curves(GCO_Data* slots, int count, const GCO_Face& f, int face_he_id)
{
    Trim_Loops loops;
    // k counts through all loops without restarting, because edgeptr and direction are flat: with
    // 4 edges in loop 0, loop 1 begins at k = 4.
    int k = 0;
    for (int l = 0; l < f.ndom; ++l) {
        int in_loop = 0;
        for (int e = 0; e < f.nedges[l]; ++e, ++k) {
            const int edge_id = f.edgeptr[k];
            // A skipped edge adds no curve and is not counted, though k still moves on. A loop of
            // 4 entries with one id of 0 gives a count of 3.
            if (edge_id <= 0) continue;
            ++in_loop;
            const GCO_Edge* edge = edge_id < count && slots[edge_id].header != nullptr &&
                                           slots[edge_id].header->entity_type == GCO_EDGE
                                       ? static_cast<const GCO_Edge*>(slots[edge_id].entity)
                                       : nullptr;
            // A slot that is out of range or holds no edge gives curve id -1, which leads to the
            // same error report as a curve that cannot be written.
            const int curve_id = edge != nullptr ? edge->curvid : -1;
            tag_t tag = NULL_TAG;
            const bool inside = curve_id >= 0 && curve_id < count;
            if (!inside || create_curve_ug(&slots[curve_id], &tag) != 0 || tag == NULL_TAG) {
                print_error_message("  Face creation - curve write error\n");
                print_error_message("  Face %s %d, edge number %d curve %s %d\n", source_id_label,
                                    face_he_id, k + 1, source_id_label,
                                    inside ? slots[curve_id].he_id : -1);
                loops.failed = true;
                // The empty entry keeps curves, senses and in_loop in step. The loop goes on after
                // a failure so that every bad edge of the face is reported in one run.
                loops.curves.push_back(NULL_TAG);
                loops.senses.push_back(f.direction[k]);
                continue;
            }
            loops.curves.push_back(tag);
            loops.senses.push_back(f.direction[k]);
            report_entity_write_ug(curve_id, tag, 0, "edge curve");
        }
        loops.counts.push_back(in_loop);
    }
    loop_types(f.ndom, &loops);
    return loops;
}

// An srev or tcyl under a face replaced by its psurface in the model (header type 7).
void convert_swept_surface(GCO_Data& s)
{
    const int type = s.header->entity_type;
    const double tol = CONVERSION_TOLERANCE_MM / units_factor;
    GCO_Psurface* p = nullptr;
    const bool srev = type == GCO_SREVOLUTION;
    const int r = srev ? srev_to_psurface(static_cast<GCO_Srev*>(s.entity), tol, &p)
                       : tcyl_to_psurface(static_cast<GCO_Tcyl*>(s.entity), tol, &p);
    // On failure the slot keeps its old record and type, while he_id becomes -1 after the message
    // has printed the old value.
    if (r != 0 || p == nullptr) {
        print_error_message(srev ? "srev conversion error - %s %d\n"
                                 : "tcyl conversion error - %s %d\n",
                            source_id_label, s.he_id);
        s.he_id = -1;
        return;
    }
    // The old record is freed with the function for its own type, so this has to happen while
    // s.entity still points to it. Pointers to that record taken earlier are no longer valid
    // afterwards.
    if (srev) {
        GCO_Srev* old = static_cast<GCO_Srev*>(s.entity);
        free_srevolution(&old);
    } else {
        GCO_Tcyl* old = static_cast<GCO_Tcyl*>(s.entity);
        free_tcylinder(&old);
    }
    // Record and type change together, since other code casts entity by the header's type. The
    // slot now owns the psurface.
    s.entity = p;
    s.header->entity_type = GCO_PSURFACE;
    print_write_message(srev ? "*** srevolution converted to psurface\n"
                             : "*** tcylinder converted to psurface\n");
}

// The face's surface in NX; false (logged) when it could not be made.
bool create_face_surface(GCO_Data* slots, const GCO_Face& f, int face_he_id, tag_t* surface)
{
    GCO_Data& s = slots[f.surfid];
    const int type = s.header->entity_type;
    if (type == GCO_PLANE) {
        // A plane has no limits of its own, so it is written as a flat B-surface large enough for
        // the face. Unlike a swept surface, the plane stays a plane in the model.
        if (plane_face_to_bsurf_ug(static_cast<const GCO_Plane*>(s.entity), &f, surface) != 0 ||
            *surface == NULL_TAG) {
            print_error_message("  Face creation - planar surface write error\n");
            print_error_message("  Face %s %d, plane %s %d\n", source_id_label, face_he_id,
                                source_id_label, s.he_id);
            return false;
        }
        print_write_message("*** plane converted to psurface\n");
        report_entity_write_ug(f.surfid, *surface, 0, "planar surface");
        return true;
    }
    // The conversion has to come before create_surface_ug, which picks its creator from the type
    // in the slot and so writes the new psurface.
    if (type == GCO_SREVOLUTION || type == GCO_TCYLINDER) convert_swept_surface(s);
    char label[LABEL_SIZE] = "";
    if (create_surface_ug(&s, label, sizeof label, surface) != 0 || *surface == NULL_TAG) {
        *surface = NULL_TAG;
        print_error_message("  Face creation - surface write error\n");
        print_error_message("  Face %s %d, surface %s %d\n", source_id_label, face_he_id,
                            source_id_label, s.he_id);
        return false;
    }
    report_entity_write_ug(f.surfid, *surface, 0, label);
    return true;
}

// What follows the first trim's status.
int after_first_trim(GCO_Data* slots, int count, int id, int status, tag_t surface,
                     const Trim_Loops& loops, tag_t* tag)
{
    const int surface_id = static_cast<const GCO_Face*>(slots[id].entity)->surfid;
    // NX trims the surface in place, so the tag of the surface becomes the tag of the face.
    if (status == NX_TRIM_OK) {
        *tag = surface;
        print_write_message("trimmed surface %d\n", static_cast<int>(surface));
        print_write_message("Successful trim - delete curves used to trim the surface\n");
        delete_curves(loops.curves, false);
        return 0;
    }
    if (refused_argument(status)) {
        print_trim_refusal(status, surface, slots[surface_id].he_id);
        // The NX code itself is returned, the tag stays null and the curves are left in the part.
        return status;
    }
    if (status == NX_TRIM_REFUSED) {
        bool reached = false;
        // The second attempt makes and deletes its own curves. The 3D curves of the first attempt
        // are deleted here, and only when the second one succeeds.
        const int r = retrim_face_with_uv_curves_ug(slots, count, id, surface, tag, &reached);
        if (r == 0)
            delete_curves(loops.curves, false);
        else if (!reached) {
            print_error_message("Unsuccessful surface trim\n");
            *tag = NULL_TAG;
        }
        return r;
    }
    if (status == NX_TRIM_CURVES_OFF_SURFACE) {
        *tag = surface;
        accept_off_surface_trim(loops.curves, surface, true);
        return 0;
    }
    print_error_message("Surface trim failed code %d\n", status);
    return -1;
}

} // namespace

int create_trimmed_face_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    *tag = NULL_TAG;
    const GCO_Face* f = readable_face(slots, count, id);
    if (f == nullptr) {
        print_error_message("  Face creation - face %d cannot be read\n", id);
        return -1;
    }
    // The reversal works on the model through a block that borrows the slots, and it must come
    // first, because the curve senses and the surface are both read from the slots afterwards.
    if (f->dirn < 0) {
        GCO_Block block{slots, count, count, 0, 0};
        reverse_face_surface(&block, id);
        print_write_message("*** face %d and surface %d reversed\n", id, f->surfid);
    }
    const int face_he_id = slots[id].he_id;
    const Trim_Loops loops = create_edge_curves(slots, count, *f, face_he_id);
    tag_t surface = NULL_TAG;
    // The surface is attempted even when an edge curve has failed, so that one run reports the
    // problems of both; the test below then stops before the trim.
    const bool have_surface = create_face_surface(slots, *f, face_he_id, &surface);
    if (loops.failed || !have_surface) return -1;
    const int status = trim(surface, f->ndom, loops);
    return after_first_trim(slots, count, id, status, surface, loops, tag);
}

int plane_face_to_bsurf_ug(const GCO_Plane* plane, const GCO_Face* face, tag_t* tag)
{
    *tag = NULL_TAG;
    // Without uv curves there is nothing to measure the needed extent of the plane from.
    if (plane == nullptr || face == nullptr || face->edgecurve == nullptr) return -1;
    bool started = false;
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    const int total = entry_total(*face);
    for (int k = 0; k < total; ++k) {
        const GCO_Pcurve* pc = face->edgecurve[k];
        if (pc == nullptr || pc->points == nullptr) continue;
        for (int i = 0; i < pc->npoints; ++i) {
            // The poles are stored relative to the pcurve's origin, four values each, of which the
            // first two are u and v. A curve with positive weights stays within the hull of its
            // poles, so the box of the poles also holds the curve.
            const double u = pc->points[4 * i] + pc->origin.x;
            const double v = pc->points[4 * i + 1] + pc->origin.y;
            // The first pole sets all four limits, so no artificial start value can end up in the
            // box.
            if (!started) {
                umin = umax = u;
                vmin = vmax = v;
                started = true;
                continue;
            }
            if (u < umin)
                umin = u;
            else if (u > umax)
                umax = u;
            if (v < vmin)
                vmin = v;
            else if (v > vmax)
                vmax = v;
        }
    }
    if (!started) return -1;
    // The shorter side is widened to match the longer one, and a tenth of that length is added all
    // round. For u 0..4 and v 0..2, h is 4: u0..u1 is -0.4..4.4 and v0..v1 is -1.4..3.4, both 4.8
    // long.
    const double du = umax - umin, dv = vmax - vmin, h = std::max(du, dv);
    const double u0 = umin - (h - du) / 2 - PLANE_BOX_MARGIN * h;
    const double u1 = umax + (h - du) / 2 + PLANE_BOX_MARGIN * h;
    const double v0 = vmin - (h - dv) / 2 - PLANE_BOX_MARGIN * h;
    const double v1 = vmax + (h - dv) / 2 + PLANE_BOX_MARGIN * h;
    auto at = [&](double u, double v, int c) {
        // Maps a uv position to one model coordinate: the plane's origin plus u times uvec plus v
        // times vvec.
        return plane->org[c] + u * plane->uvec[c] + v * plane->vvec[c];
    };
    // The lower corner serves as the psurface's origin and the poles are taken relative to it.
    // create_bsurf_ug adds the origin back, so leaving out the subtraction would shift the
    // surface.
    const double origin[3] = {at(u0, v0, 0), at(u0, v0, 1), at(u0, v0, 2)};
    // The corners run with u changing fastest, which matches the row by row layout of the poles.
    const double corner_u[4] = {u0, u1, u0, u1}, corner_v[4] = {v0, v0, v1, v1};
    double poles[16];
    for (int p = 0; p < 4; ++p) {
        for (int c = 0; c < 3; ++c) poles[4 * p + c] = at(corner_u[p], corner_v[p], c) - origin[c];
        poles[4 * p + 3] = 1;
    }
    // Each direction is of degree 1 with two poles. The knots span the side lengths and are
    // normalised to 0..1 when the B-surface is written.
    const double uknots[2] = {0, u1 - u0}, vknots[2] = {0, v1 - v0};
    GCO_Psurface* ps = create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, poles, 0.0, uknots, vknots,
                                       origin, 0, 0, 0, 0, 0, 0, 1);
    if (ps == nullptr) return -1;
    // Reversing one parameter direction turns the normal of the surface over without moving it.
    if (face->dirn < 0) reverse_psurface_u(ps);
    const int r = create_bsurf_ug(ps, tag);
    // The psurface is only a carrier for the write and is freed whether or not NX accepted it.
    free_psurface(&ps);
    return r;
}

int retrim_face_with_uv_curves_ug(GCO_Data* slots, int count, int id, tag_t surface, tag_t* tag,
                                  bool* reached)
{
    *tag = NULL_TAG;
    *reached = false;
    // The face is checked again from its slot, since this function can also be called without
    // create_trimmed_face_ug.
    const GCO_Face* f = readable_face(slots, count, id);
    if (f == nullptr || f->edgecurve == nullptr) return -1;
    const double tol = CONVERSION_TOLERANCE_MM / units_factor;
    Trim_Loops loops;
    int k = 0;
    for (int l = 0; l < f->ndom; ++l) {
        for (int e = 0; e < f->nedges[l]; ++e, ++k) {
            GCO_Pcurve* curve = nullptr;
            // A missing or unconvertible uv curve ends the attempt with reached still false, which
            // leaves the message to after_first_trim. A curve handed out despite an error status
            // is freed first.
            if (f->edgecurve[k] == nullptr ||
                uv_pcurve_to_model_curve(f->edgecurve[k], &slots[f->surfid], tol, &curve) != 0 ||
                curve == nullptr) {
                if (curve != nullptr) free_pcurve(&curve);
                return -1;
            }
            tag_t made = NULL_TAG;
            // The creator may replace the curve through its address, so the free that follows goes
            // through the same variable. NX has its own spline by then, and the model curve is no
            // longer needed.
            const int r = create_spline_ug(&curve, &made);
            free_pcurve(&curve);
            if (r != 0 || made == NULL_TAG) {
                print_error_message("  Face opt 2 creation - curve write error\n");
                loops.failed = true;
            } else {
                // These curves have no slot in the block, so they are reported under gco id 0.
                report_entity_write_ug(0, made, 0, "created edge curve");
            }
            loops.curves.push_back(made);
            // Every curve is passed with sense 1; the face's direction array is used with the 3D
            // edge curves and is not read here.
            loops.senses.push_back(1);
        }
        // No entry is skipped in this attempt, a failed one included, so the face's own edge count
        // is the right one.
        loops.counts.push_back(f->nedges[l]);
    }
    loop_types(f->ndom, &loops);
    // This return comes before reached is set, so a failed curve counts as an attempt that never
    // got to the trim.
    if (loops.failed) return -1;
    *reached = true;
    // The surface is the one the first trim refused, not a new one.
    const int status = trim(surface, f->ndom, loops);
    if (status == NX_TRIM_OK) {
        *tag = surface;
        print_write_message("Successful trim - delete curves used to trim the surface\n");
        delete_curves(loops.curves, false);
        return 0;
    }
    // Curves off the surface are accepted as in the first attempt, only without the line that
    // names the surface.
    if (status == NX_TRIM_CURVES_OFF_SURFACE) {
        *tag = surface;
        accept_off_surface_trim(loops.curves, surface, false);
        return 0;
    }
    if (refused_argument(status))
        print_trim_refusal(status, surface, slots[f->surfid].he_id);
    else if (status == NX_TRIM_REFUSED)
        print_error_message("Unsuccessful surface trim.\n");
    else
        print_error_message("Surface trim failed - code %d\n", status);
    // The status is not NX_TRIM_OK here, so the caller sees a failure, and *tag is still NULL_TAG
    // from the start.
    return status;
}
