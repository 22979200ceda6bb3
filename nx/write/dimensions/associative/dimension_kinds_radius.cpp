// The radius path: a radius dimension on an arc (made one where the datum is not), its text
// angle compared with the default's.
#include <cmath>

#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/topology_records.h"
#include "nx/write/dimensions/associative/datum_objects.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/drafting/dim2_graphics.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

constexpr double FULL_TURN = 360;
// MPI 39 asked, never set.
constexpr int RADIUS_CENTRE_ASK = 0;

bool dim_diags()
{
    return nx_write_settings.dim_diags == NX_DIM_DIAGS_ON;
}

// A dogleg leader: leaders, or the dimension line broken in more than one.
bool has_dogleg(const GCO_Dimension2* d)
{
    int leaders = 0, frames = 0, dimension_lines = 0, others = 0;
    count_dim2_graphics(d, &leaders, &frames, &dimension_lines, &others);
    return leaders > 0 || dimension_lines > 1;
}

int create_radius(Dim_Kind_Call& c, tag_t* tag)
{
    *tag = NULL_TAG;
    const int status = UF_DRF_create_radius_dim(&c.objects[0], c.text, c.origin, tag);
    report_uf_failure("UF_DRF_create_radius_dim", status);
    return status;
}

void print_failed(int status)
{
    print_debug_message("<DIM_INFO> - UF_DRF_create_radius_dim failed, rc = %d\n", status);
}

// The curve a solid edge datum was made from, when NX has it: its tag, else 0.
tag_t edge_curve_tag(const Dim_Kind_Call& c)
{
    const int edge_id = c.datum_ids[0];
    const GCO_Edge* edge = slot_record<GCO_Edge>(c.slots, c.count, edge_id, GCO_EDGE);
    if (edge == nullptr || edge->curvid < 0 || edge->curvid >= c.count) return NULL_TAG;
    const GCO_Data& curve = c.slots[edge->curvid];
    if (curve.header == nullptr) return NULL_TAG;
    print_debug_message("<DIM_INFO> - gco_id = %d, curve_id = %d, type %d, tg_id = %d\n", edge_id,
                        edge->curvid, curve.header->entity_type, curve.tg_id);
    return curve.tg_id > 0 ? static_cast<tag_t>(curve.tg_id) : NULL_TAG;
}

// The failure traced (KWL_DEBUG): the object NX refused and, for a solid edge, one more try on
// the curve the edge was made from.
int trace_and_retry(Dim_Kind_Call& c, int status, tag_t* tag)
{
    print_failed(status);
    if (dim_diags()) print_dimension2(c.dimension);
    print_drf_object(c.objects[0]);
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(c.objects[0].object_tag, &type, &subtype);
    print_debug_message("<DIM_INFO> - object[0] - type = %d, subtype = %d, status = %d\n", type,
                        subtype, UF_OBJ_ask_status(c.objects[0].object_tag));
    if (type != UF_solid_type || subtype != UF_solid_edge_subtype) return status;
    const tag_t curve = edge_curve_tag(c);
    if (curve == NULL_TAG) return status;
    print_debug_message("<DIM_INFO> - Retry with object_tag = %d\n", curve);
    c.objects[0].object_tag = curve;
    status = create_radius(c, tag);
    if (status != 0 || *tag == NULL_TAG) print_failed(status);
    return status;
}

// The default's radius-to-centre setting on the new dimension, its text angle against the
// default's: a text elsewhere deletes it (-1).
int check_text_angle(Dim_Kind_Call& c, const Dim_Kind_Options& options, int centre, double expected,
                     tag_t* tag)
{
    radius_centre_pref_ug(*tag, centre);
    double actual = 0;
    // Without the two angles there is nothing to compare: the value check still follows.
    if (get_text_angle_pref_ug(*tag, &actual) != 0) return 0;
    if (radius_text_angle_fits(expected, actual, options.radius_angle_tolerance)) return 0;
    print_debug_message("<DIM_INFO> - Warning - radial dim text angle '%f', expected '%f'\n",
                        actual, expected);
    if (dim_diags()) print_drf_preferences(c.id, *tag, 0);
    report_uf_failure("deleting rad_dim with incorrect text angle", UF_OBJ_delete_object(*tag));
    *tag = NULL_TAG;
    return -1;
}

} // namespace

bool radius_text_angle_fits(double expected, double actual, double tolerance)
{
    return std::fabs(FULL_TURN - (expected + actual)) < tolerance ||
           std::fabs(expected - actual) <= tolerance;
}

int create_radius_dimension(Dim_Kind_Call& c, const Dim_Kind_Options& options, tag_t* tag)
{
    *tag = NULL_TAG;
    if (dim_diags() && c.objects[0].object_tag == NULL_TAG)
        print_error_message("<ERROR> - Rad Dim %d has null object\n", c.id);
    if (options.refuse_dogleg_radius && has_dogleg(c.dimension)) {
        print_debug_message(
            "<DIM_INFO> - Warning - radius dim with dogleg leader - not supported\n");
        return -1;
    }
    const int arc =
        ensure_object_is_arc(c.slots, c.count, c.datum_ids[0], c.drawing, &c.objects[0]);
    if (arc != 0) {
        print_debug_message(
            "<DIM_INFO> - object type is not an arc - radius dim creation not possible\n");
        return arc;
    }
    const int centre = radius_centre_pref_ug(NULL_TAG, RADIUS_CENTRE_ASK);
    double expected = 0;
    const bool have_default = get_text_angle_pref_ug(NULL_TAG, &expected) == 0;
    int status = create_radius(c, tag);
    if ((status != 0 || *tag == NULL_TAG) && nx_write_environment.debug)
        status = trace_and_retry(c, status, tag);
    if (status != 0 || *tag == NULL_TAG) {
        *tag = NULL_TAG;
        return status != 0 ? status : -1;
    }
    if (!have_default) {
        radius_centre_pref_ug(*tag, centre);
        return 0;
    }
    return check_text_angle(c, options, centre, expected, tag);
}
