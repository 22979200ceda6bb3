// A region's curves drawn into a new dimension2 record in their common plane.
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/record_conversions.h"
#include "maths/vecmath.h"
#include "nx/read/pmi/annotation_origin.h"
#include "nx/read/pmi/curve_pmi/curve_graphics_common.h"
#include "nx/read/pmi/curve_pmi/dim2_curve_graphics.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int SAMPLED_POINTS = 3; // start, middle, end
// The parameters are fractions of a curve's own range, because the normalised flag goes with them
// to eval_curve_pts; 0.5 therefore asks for the middle parameter of a curve of any length.
constexpr double SAMPLE_PARAMS[SAMPLED_POINTS] = {0.0, 0.5, 1.0};
constexpr int NORMALISED_PARAMETERS = 1;
constexpr double COPLANAR_TOL_MM = 0.01;
// compare_planes' answers for planes that lie on each other.
constexpr int PLANES_SAME = 1, PLANES_COINCIDENT = 2;
constexpr int RECORD_MODE_EMPTY = 1; // create_dimension2's mode for a new record

// All samples lie in one flat array, nine doubles to a curve: start, middle, end, each as x, y, z.
// Curve 2 starts at index 18 and its middle is at 21, so a change of SAMPLED_POINTS must also
// change the literal 9s and 3s.
struct Curve_Samples {
    std::vector<double> points; // SAMPLED_POINTS x 3 per curve
    const double* start(int i) const { return &points[static_cast<size_t>(i) * 9]; }
    const double* middle(int i) const { return start(i) + 3; }
};

// Every curve sampled; false when one cannot be.
bool sample_curves(GCO_Data* curves, int count, Curve_Samples* s)
{
    s->points.assign(static_cast<size_t>(count) * 9, 0.0);
    for (int i = 0; i < count; ++i)
        if (eval_curve_pts(curves, i, SAMPLED_POINTS, SAMPLE_PARAMS, NORMALISED_PARAMETERS,
                           &s->points[static_cast<size_t>(i) * 9]) != 0)
            return false;
    return true;
}

// The plane through P0 and the middles of curves a and b; null when they are in a line.
GCO_Plane* plane_of(const Curve_Samples& s, int a, int b)
{
    GCO_Plane* plane = nullptr;
    if (plane_from_3_points(s.start(0), s.middle(a), s.middle(b), &plane) != 0) return nullptr;
    return plane;
}

// The first plane the curves make when each later one lies in it within the tolerance; null
// otherwise.
GCO_Plane* common_plane(const Curve_Samples& s, int count)
{
    // The division turns millimetres into model units: a units_factor of 25.4 gives about 0.00039,
    // a factor of 1 leaves 0.01.
    const double tol = COPLANAR_TOL_MM / units_factor;
    GCO_Plane* first = nullptr;
    for (int i = 0; i < count; ++i) {
        if (first == nullptr) {
            // The plane needs two curves, so a single curve never yields one and the result stays
            // null. The extra step skips curve i + 1, which helped to make the plane; with a plane
            // from curves 0 and 1 the tests begin at curve 2.
            if (i + 1 < count && (first = plane_of(s, i, i + 1)) != nullptr) ++i;
            continue;
        }
        GCO_Plane* other = plane_of(s, i, i - 1);
        // No plane here means that this middle is in a line with P0 and the middle before it,
        // which gives no second plane to compare, so the curve is passed over rather than refused.
        if (other == nullptr) continue;
        const int same = compare_planes(first, other, tol);
        // The compared plane is freed before the answer is looked at, so neither way out of the
        // test leaks it; the first plane is freed only on refusal and otherwise goes to the
        // caller, who must free it.
        free_plane(&other);
        if (same != PLANES_SAME && same != PLANES_COINCIDENT) {
            free_plane(&first);
            return nullptr;
        }
    }
    return first;
}

void log_vec(const char* format, const Vec3& v)
{
    print_debug_message(format, v.x, v.y, v.z);
}

// Text 0's orient from the plane's axes and its origin the first curve's start in the plane.
void place_text(const GCO_Plane& plane, const double* p0, Gco_char_block2* text)
{
    // The third axis is the cross product of u and v, which makes the frame right-handed: u =
    // (1,0,0) and v = (0,1,0) give z = (0,0,1).
    Vec3 z;
    cross_vectors(plane.uvec, plane.vvec, &z);
    const Vec3 axes[3] = {plane.uvec, plane.vvec, z};
    Mat3 m{};
    // Each axis fills a column, so the matrix takes plane coordinates to absolute ones.
    for (int c = 0; c < 3; ++c) {
        m.m[0][c] = axes[c].x;
        m.m[1][c] = axes[c].y;
        m.m[2][c] = axes[c].z;
    }
    // Once the axes are unit length and at right angles, the transpose of the matrix is its
    // inverse, which the in-plane origin below relies on.
    mat3_orthonormalise(&m);
    text->orient = m;
    print_debug_message("INFO : Orient\n");
    for (const auto& row : m.m) print_debug_message("%f %f %f\n", row[0], row[1], row[2]);
    const Vec3 origin{p0[0], p0[1], p0[2]};
    log_vec("INFO : Abs Org (%f %f %f)\n", origin);
    Vec3 in_plane = origin;
    // The text's origin is stored in the plane's own axes and not in absolute coordinates. For a
    // frame with u = (0,1,0), v = (-1,0,0) and z = (0,0,1), the absolute point (0,5,2) becomes
    // (5,0,2).
    vec_mat3_multiply(&in_plane, m);
    log_vec("INFO : Org  inv_orient(%f %f %f)\n", in_plane);
    text->origin = in_plane;
    // This product serves the log alone; the record keeps in_plane.
    Vec3 turned;
    mat3_apply(m, origin, &turned);
    log_vec("INFO :  Org orient(%f %f %f)\n", turned);
}

void draw_curves(GCO_Dimension2* record, const GCO_Data* curves, int count)
{
    for (int i = 0; i < count; ++i) {
        // The he_id of a temporary curve entity holds the tag of the NX curve it came from. The
        // graphics are made from that NX object, not from the converted entity, so an entity
        // without a tag draws nothing.
        const auto tag = static_cast<tag_t>(curves[i].he_id);
        if (tag == NULL_TAG) continue;
        int type = 0, subtype = 0;
        report_uf_failure("UF_OBJ_ask_type_and_subtype ",
                          UF_OBJ_ask_type_and_subtype(tag, &type, &subtype));
        print_debug_message("INFO :  curve %d Tag %d (type %d, stype %d)\n", i,
                            static_cast<int>(tag), type, subtype);
        add_curve_to_dim2(record, tag, type, subtype);
    }
}

// The layer of the region, else of the slot before, else NX's default layer; the display status.
int region_layer(tag_t region, const GCO_Data* slots, int id, int* layer)
{
    UF_OBJ_disp_props_t props;
    const int status = report_uf_failure("UF_OBJ_ask_display_properties",
                                         UF_OBJ_ask_display_properties(region, &props));
    if (status == 0)
        *layer = props.layer;
    else if (id > 0 && slots[id - 1].header != nullptr)
        *layer = slots[id - 1].header->layer_number;
    else
        *layer = NX_DEFAULT_LAYER;
    return status;
}

// The record with its plane and graphics; null, nothing made, when NX gives no plane origin.
GCO_Dimension2* planar_record(tag_t region, const GCO_Plane& plane, const Curve_Samples& s,
                              const GCO_Data* curves, int count)
{
    // From here the record belongs to this function until it is returned; the way out without a
    // plane origin has to free it.
    GCO_Dimension2* d = create_dimension2(RECORD_MODE_EMPTY);
    if (d == nullptr) return nullptr;
    d->dim_type = DIM2_KIND_PATTERN;
    const int mode = addin_options.view.read_pmi;
    d->sub_type = mode == PMI_READ_RENDERED || mode == PMI_READ_LINKED ? DIM2_SUB_RENDERED
                                                                       : DIM2_SUB_CROSS_HATCHING;
    // This has to come before place_text, which writes into text[0] without a test of its own; the
    // check that follows makes sure the text is there.
    dr_ug_dim2_plane_origin(region, d);
    if (!curve_record_has_plane(d)) {
        print_error_message("ERROR : region %d has no annotation text - no record\n",
                            static_cast<int>(region));
        free_dimension2(&d);
        return nullptr;
    }
    // The text is placed before any curve is drawn, since the curve graphics are worked out in the
    // plane of this first text.
    place_text(plane, s.start(0), d->text[0]);
    draw_curves(d, curves, count);
    return d;
}

} // namespace

// The caller should judge by *record and not by the return value. Null with 0 means unusable
// arguments or no common plane, null with -1 means that the slot, record or header failed, and a
// record may come with a nonzero display status.
int make_planar_dim2_from_curves(tag_t region, GCO_Data* curves, int count, GCO_Dimension2** record,
                                 GCO_Data* slots, int* gco_id)
{
    // Cleared ahead of the argument checks, so every early return leaves the caller with null and
    // not an old pointer.
    if (record != nullptr) *record = nullptr;
    if (curves == nullptr || count < 1 || record == nullptr || slots == nullptr ||
        gco_id == nullptr)
        return 0;
    Curve_Samples samples;
    if (!sample_curves(curves, count, &samples)) return 0;
    GCO_Plane* plane = common_plane(samples, count);
    if (plane == nullptr) return 0;
    // The slot is checked before the record is built, so only the plane has to be released here.
    if (!curve_pmi_slot_free(slots, *gco_id, "make_planar_dim2_from_curves")) {
        free_plane(&plane);
        return -1;
    }
    GCO_Dimension2* d = planar_record(region, *plane, samples, curves, count);
    free_plane(&plane);
    if (d == nullptr) return -1;
    int layer = NX_DEFAULT_LAYER;
    const int status = region_layer(region, slots, *gco_id, &layer);
    GCO_Data& slot = slots[*gco_id];
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_DIMENSION2, layer, GCO_REALM_MODEL,
                                       DRAFT_YES, DRAFT_YES, DRAFT_USAGE_NORMAL);
    // The entity pointer has not been stored yet and *gco_id has not moved, so freeing the record
    // leaves no slot pointing at it.
    if (slot.header == nullptr) {
        free_dimension2(&d);
        return -1;
    }
    // The slot takes over the record; the pointer handed back through *record is a second view of
    // it, not another owner.
    slot.entity = d;
    slot.he_id = static_cast<int32_t>(region);
    *record = d;
    // The id moves on only when header, entity and tag are all in place, so the count never
    // includes a half-filled slot.
    ++*gco_id;
    return status;
}
