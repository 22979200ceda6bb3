/*
 * Builds NX objects from surface records, with create_surface_ug choosing the creator by the
 * slot's entity type. Revolved and swept surfaces first make their generator as a temporary NX
 * curve, build the surface from it and delete the curve once the surface exists. A pcurve
 * generator takes another way: a tabulated cylinder is converted and written as a B-surface, while
 * a surface of revolution hands a special code back to its caller. Each creator clears the tag
 * first, so a non-null tag afterwards means that an object was made.
 */
#include "nx/write/entities/surfaces.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "maths/vecmath.h"
#include "nx/write/entities/curves.h"
#include "nx/write/entities/entity_common.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// These are the values of curve_type that create_generator and the directrix test understand; the
// cast of the untyped curve pointer depends on them.
constexpr char GENERATOR_CONIC = 2, GENERATOR_STRING = 3, GENERATOR_PCURVE = 6;
// An srev end this little over a full turn (degrees) is a full turn.
constexpr double FULL_TURN_DEGREES = 360;
constexpr double SREV_END_HAIR_MIN = 1e-7, SREV_END_HAIR_MAX = 0.01;
constexpr double TCYL_LENGTH_MIN = 1e-4;
constexpr int LIMIT_TEXT_SIZE = 64;
constexpr size_t DIRECTRIX_POINTS = 2;

const double PI = 4 * std::atan(1.0);

// The generator's curve in NX: 0 with its tag, NX_SREV_PCURVE_GENERATOR for a pcurve, -1 for a
// kind it cannot be (logged with the surface's text).
int create_generator(const GCO_Generator* g, const char* unsupported, tag_t* tag)
{
    *tag = NULL_TAG;
    // A missing generator becomes kind 0, which falls to the default case and is logged like any
    // unsupported kind.
    const int kind = g != nullptr ? g->curve_type : 0;
    switch (kind) {
    case GENERATOR_CONIC: return create_conic_ug(static_cast<GCO_Conic*>(g->curve), tag);
    case GENERATOR_STRING: return create_string_ug(static_cast<const GCO_String*>(g->curve), tag);
    // Nothing is created and nothing is logged here: the code tells the caller to take its
    // conversion path, and the tag stays null.
    case GENERATOR_PCURVE: return NX_SREV_PCURVE_GENERATOR;
    default: print_error_message(unsupported, kind); return -1;
    }
}

// The revolved feature of the generator (the list of one curve).
int revolve(tag_t generator, char* limits[2], double point[3], double direction[3], tag_t* tag)
{
    uf_list_p_t list = nullptr;
    int s = UF_MODL_create_list(&list);
    if (s != 0) {
        print_error_message("Error %d creating object list %d - %s\n", s,
                            static_cast<int>(generator), nx_entity_fail_text_short(s).c_str());
        return -1;
    }
    s = UF_MODL_put_list_item(list, generator);
    if (s != 0) {
        print_error_message("Error %d putting item %d - %s\n", s, static_cast<int>(generator),
                            nx_entity_fail_text_short(s).c_str());
        // From here on the input list exists and has to be deleted on every way out. The generator
        // curve is deleted only after a successful revolve.
        UF_MODL_delete_list(&list);
        return -1;
    }
    uf_list_p_t features = nullptr;
    s = UF_MODL_create_revolved(list, limits, point, direction, NX_SIGN_NULL, &features);
    // The revolve answers with a list of features, and the first one becomes the result. The query
    // runs only after a successful revolve, and its status replaces s, so the test below covers
    // both calls.
    if (s == 0) s = UF_MODL_ask_list_item(features, 0, tag);
    if (features != nullptr) UF_MODL_delete_list(&features);
    if (s != 0 || *tag == NULL_TAG) {
        *tag = NULL_TAG;
        print_error_message("Error %d creating solid of revolution - %s\n", s,
                            nx_entity_fail_text_short(s).c_str());
        UF_MODL_delete_list(&list);
        return -1;
    }
    UF_OBJ_delete_object(generator);
    UF_MODL_delete_list(&list);
    return 0;
}

// A tabulated cylinder on a pcurve generator, written as the psurface it converts to exactly.
int create_tcyl_as_psurface(GCO_Tcyl* tcyl, tag_t* tag)
{
    GCO_Psurface* p = nullptr;
    if (tcyl_to_psurface_exact(tcyl, &p) != 0 || p == nullptr) {
        print_error_message("Failure to convert tcylinder with pcurve generator to psurface\n");
        return -1;
    }
    print_write_message("*** tcylinder with pcurve generator curve converted to psurface\n");
    // The result is not looked at because create_bsurf_ug clears the tag on failure, so the tag
    // alone tells the outcome. The converted psurface belongs to this function and is freed before
    // that test, on success and failure alike.
    create_bsurf_ug(p, tag);
    free_psurface(&p);
    if (*tag != NULL_TAG) return 0;
    print_error_message("Failure to write converted psurface to UG database\n");
    return -1;
}

} // namespace

int create_bsurf_ug(const GCO_Psurface* s, tag_t* tag)
{
    *tag = NULL_TAG;
    std::vector<double> uk, vk;
    // The pointer and size tests come first because the knot calls read through s. The u direction
    // runs along the columns and v along the rows, which is why ncols goes with degree_u and nrows
    // with degree_v.
    if (s == nullptr || s->rows == nullptr || s->ncols < 1 || s->nrows < 1 ||
        !full_normalised_knots(s->kind, s->degree_u, s->ncols, s->uknots, &uk) ||
        !full_normalised_knots(s->kind, s->degree_v, s->nrows, s->vknots, &vk)) {
        print_error_message("Error - surface has no poles or no knot range to write\n");
        return -1;
    }
    std::vector<double> poles(4 * static_cast<size_t>(s->ncols) * s->nrows);
    const double origin[3] = {s->origin.x, s->origin.y, s->origin.z};
    size_t k = 0;
    for (int r = 0; r < s->nrows; ++r)
        for (int c = 0; c < s->ncols; ++c) {
            const double* p = s->rows[r] + 4 * c;
            // Stored poles are plain coordinates relative to the surface origin, while NX takes
            // them absolute and multiplied by their weight. A pole (1, 2, 3) of weight 0.5 with
            // origin (10, 0, 0) is written as 5.5, 1, 1.5, 0.5.
            for (int i = 0; i < 3; ++i) poles[k++] = p[3] * (p[i] + origin[i]);
            poles[k++] = p[3];
        }
    int knot_fix = 0, pole_fix = 0;
    // NX counts by order, which is the degree plus one. The poles go in row by row with u changing
    // fastest, as the loops above laid them out.
    const int status =
        UF_MODL_create_bsurf(s->ncols, s->nrows, s->degree_u + 1, s->degree_v + 1, uk.data(),
                             vk.data(), poles.data(), tag, &knot_fix, &pole_fix);
    if (status == 0) return 0;
    *tag = NULL_TAG;
    print_error_message("Error %d creating bsurf data - %s \n", status,
                        nx_entity_fail_text(status).c_str());
    return -1;
}

double srev_end_degrees(double end_radians)
{
    const double end = 180 * end_radians / PI;
    const double over = end - FULL_TURN_DEGREES;
    // Rounding in the radians can push a full turn slightly over 360. An end of 360.005 is 0.005
    // over and becomes 360, while 360.5 is outside the window and is passed on as it is. Ends
    // under 360 are never changed.
    return over > SREV_END_HAIR_MIN && over < SREV_END_HAIR_MAX ? FULL_TURN_DEGREES : end;
}

int create_srev_ug(GCO_Srev* srev, tag_t* tag)
{
    *tag = NULL_TAG;
    if (srev == nullptr) return -1;
    tag_t generator = NULL_TAG;
    const int g =
        create_generator(srev->generator, "Srev unsupported generator type %d\n", &generator);
    // This test has to come before the general failure test, or a pcurve generator would be logged
    // as an error and the caller would not see the code that asks for a conversion.
    if (g == NX_SREV_PCURVE_GENERATOR) return g;
    if (g != 0 || generator == NULL_TAG) {
        print_error_message("Failure to create srev generator curve\n");
        return -1;
    }
    char start_text[LIMIT_TEXT_SIZE], end_text[LIMIT_TEXT_SIZE];
    // NX takes the limits of a revolve as text, here in degrees with six decimals: a start angle
    // of pi / 2 is written as 90.000000.
    std::snprintf(start_text, sizeof start_text, "%f", 180 * srev->start_angle / PI);
    std::snprintf(end_text, sizeof end_text, "%f", srev_end_degrees(srev->end_angle));
    const GCO_String* axis = srev->axis;
    if (axis == nullptr || axis->nsections < 1 || axis->sections == nullptr ||
        axis->sections[0].npts < 2 || axis->sections[0].points == nullptr)
        return -1;
    // The axis is taken from the first two points of the string's first section, stored as x, y, z
    // triples, so a[3] to a[5] are the second point. The first point is the base of the axis and
    // the difference is its direction.
    const double* a = axis->sections[0].points;
    double point[3] = {a[0], a[1], a[2]};
    Vec3 d{a[3] - a[0], a[4] - a[1], a[5] - a[2]};
    if (vec_normalise(&d) != 0) return -1;
    double direction[3] = {d.x, d.y, d.z};
    char* limits[2] = {start_text, end_text};
    return revolve(generator, limits, point, direction, tag);
}

int create_tcyl_ug(GCO_Tcyl* tcyl, tag_t* tag)
{
    *tag = NULL_TAG;
    if (tcyl == nullptr) return -1;
    tag_t generator = NULL_TAG;
    const int g =
        create_generator(tcyl->generator, "Tcyl unsupported generator type %d\n", &generator);
    if (g == NX_SREV_PCURVE_GENERATOR) return create_tcyl_as_psurface(tcyl, tag);
    if (g != 0 || generator == NULL_TAG) {
        print_error_message("Failure to create tcyl generator curve\n");
        return -1;
    }
    const GCO_Generator* dx = tcyl->directrix;
    // Only a string directrix is followed. Any other kind leaves s null, which makes nsegs 0 below
    // and ends in the same refusal as a string of the wrong shape.
    const GCO_String* s = dx != nullptr && dx->curve_type == GENERATOR_STRING
                              ? static_cast<const GCO_String*>(dx->curve)
                              : nullptr;
    const int nsegs = s != nullptr ? s->nsections : 0;
    const int nlocs = s != nullptr && s->sections != nullptr && nsegs > 0 ? s->sections[0].npts : 0;
    // The directrix must be one straight piece: a single section with exactly two points. Testing
    // nsegs first also proves that s and its sections are there before points is read.
    if (nsegs != 1 || static_cast<size_t>(nlocs) != DIRECTRIX_POINTS ||
        s->sections[0].points == nullptr) {
        print_error_message("Tcyl unsupported directrix definition nsegs %d nlocs %d\n", nsegs,
                            nlocs);
        return -1;
    }
    const double* p = s->sections[0].points;
    Vec3 d{p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // Written as a negated >= so that a length that is not a number is refused too. It also keeps
    // the division below away from zero.
    if (!(length >= TCYL_LENGTH_MIN)) {
        print_error_message("Tcyl - length of tcyl too small (%f)\n", length);
        return -1;
    }
    const double direction[3] = {d.x / length, d.y / length, d.z / length};
    // The limits are the positions of the two directrix ends measured along the direction from the
    // model origin, not from the generator. A directrix from (0, 0, 5) to (0, 0, 15) gives
    // direction (0, 0, 1) and limits 5 and 15.
    const double limits[2] = {direction[0] * p[0] + direction[1] * p[1] + direction[2] * p[2],
                              direction[0] * p[3] + direction[1] * p[4] + direction[2] * p[5]};
    uf5340(&generator, limits, direction, tag);
    // The call gives no status here, so a tag that is still null is the sign of failure.
    if (*tag == NULL_TAG) return -1;
    UF_OBJ_delete_object(generator);
    return 0;
}

int create_plane_ug(const GCO_Plane* plane, tag_t* tag)
{
    *tag = NULL_TAG;
    if (plane == nullptr) return -1;
    const Vec3& o = plane->org;
    const double p1[3] = {o.x, o.y, o.z};
    // The two vectors are added to the origin to give three points, since uf5374 is handed points
    // and not a point with directions.
    const double p2[3] = {o.x + plane->uvec.x, o.y + plane->uvec.y, o.z + plane->uvec.z};
    const double p3[3] = {o.x + plane->vvec.x, o.y + plane->vvec.y, o.z + plane->vvec.z};
    uf5374(p1, p2, p3, tag);
    if (*tag == NULL_TAG) return -1;
    // Blanking is an extra: when it fails, the failure is reported, but the plane is kept and the
    // result is still 0. The attribute is set only on a plane that really was blanked.
    if (blank_planes_on() &&
        report_uf_failure("UF_OBJ_set_blank_status on plane",
                          UF_OBJ_set_blank_status(*tag, UF_OBJ_BLANKED)) == 0) {
        if (entity_debug())
            print_info_message("<INFO> - Plane ent '%d' blanked\n", static_cast<int>(*tag));
        assign_blanked_attr_ug(*tag);
    }
    return 0;
}

int create_surface_ug(GCO_Data* slot, char* label, size_t label_size, tag_t* tag)
{
    // A missing slot or header gives type 0, which is meant for the default case: result -1, and
    // the tag is not touched. A missing entity needs no test here because each of the four
    // creators refuses a null record.
    const int type = slot != nullptr && slot->header != nullptr ? slot->header->entity_type : 0;
    const char* text = " ";
    int r = -1;
    void* e = slot != nullptr ? slot->entity : nullptr;
    switch (type) {
    case GCO_PSURFACE:
        text = "psurf";
        r = create_bsurf_ug(static_cast<const GCO_Psurface*>(e), tag);
        break;
    case GCO_TCYLINDER:
        text = "tcyl";
        r = create_tcyl_ug(static_cast<GCO_Tcyl*>(e), tag);
        break;
    case GCO_SREVOLUTION:
        text = "srev";
        r = create_srev_ug(static_cast<GCO_Srev*>(e), tag);
        break;
    case GCO_PLANE:
        text = "plane";
        r = create_plane_ug(static_cast<const GCO_Plane*>(e), tag);
        break;
    default: break;
    }
    // The label is written even when the creator failed, and is cut to label_size if it is longer.
    if (label != nullptr && label_size > 0) std::snprintf(label, label_size, "%s", text);
    return r;
}
