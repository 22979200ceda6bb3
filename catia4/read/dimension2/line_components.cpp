/*
 * Turns one component number of a stored dimension line into points, a kind and a style, and can
 * lengthen a main line over that of a linked dimension. The number is first corrected for a
 * shortened linked dimension, then checked against the part counts, and only then are the line
 * parameters computed and one of eight builders called. It travels by pointer through the first
 * steps, so their order matters. The joining function runs the same geometry routine for both
 * dimensions and compares their end points.
 */
#include "catia4/read/dimension2/line_components.h"

#include <cmath>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dim_descriptor.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/line_builders.h"
#include "catia4/read/dimension2/line_params.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/reader_codes.h"

namespace {

enum {
    NO_VALUES = -2,
    NO_GEOMETRY = -4,
    NO_COMPONENT = -6,
    TYPE_FAILED = -7,
    TYPE_NOT_DRAWN = -8,
    STANDARD_FAILED = -9,
    LINK_FAILED = -100,
};
constexpr int STEP_9 = 90;
constexpr int COMPONENT_UNSHIFTED = 100; // 101: component 1 without the linked shift
constexpr int FORM_AT = 2, MODE_AT = 4, SECOND_AT = 5, LEADERS_AT = 42, ARC_LEADERS_AT = 58;
constexpr int CHAMFER_SHIFT_AT = 69;
constexpr int CHAMFER_SHIFT = 2;
constexpr int FORM_STRAIGHT = 1, FORM_ARC = 2, FORM_VARIANT = 4;
// Clears bit 0 of the count byte: 3 gives 2 and 1 gives none.
constexpr int SECOND_PART_MASK = 254;
constexpr int VALUE_AT = 8;
constexpr int SHIFT_AT_LINE = 3;
constexpr double JOIN_TOL = 1e-4;

// Filled by read_kind before the other steps run. The value stays 0 unless the type is angular,
// and shortened stays 0 unless it is distance or angular.
struct Geometry_Ctx {
    int type = 0, sub_type = 0, standard = 0;
    double value = 0.0;
    int shortened = 0; // the linked dimension drops its first component
};

// Steps 1 to 4: type, standard, value, linked shift. n is adjusted.
int read_kind(int position, int* n, Geometry_Ctx* g)
{
    if (annotation_type_v4(position, &g->type, &g->sub_type) != 0) return TYPE_FAILED;
    if (!(g->type >= ANN_UNSUPPORTED && g->type <= ANN_CHAMFER) && g->type != ANN_TEXT_WITH_LEADER)
        return TYPE_NOT_DRAWN;
    if (annotation_dim_standard_v4(position, &g->standard) != 0) return STANDARD_FAILED;
    if (g->type == ANN_ANGULAR) {
        Ann_Subrecord values(position, ANN_SUB_VALUES);
        if (!values.f64(VALUE_AT, &g->value)) return NO_VALUES;
    }
    if (g->type != ANN_DISTANCE && g->type != ANN_ANGULAR) return ANN_OK;
    int place = 0;
    const int status = annotation_link_position_v4(position, &place);
    // Both numbers are negative and add up: a status of -1 leaves as -101.
    if (status != 0) return status + LINK_FAILED;
    Link_Params_V4 link;
    // A failure to read the link's parameters is no error; the dimension then counts as not
    // shortened.
    if (place != PLACE_NONE && linked_dimension_params_v4(position, &link) == 0)
        g->shortened = link.shortened;
    // On a shortened dimension request 1 means component 2. Request 101 is over the limit, so it
    // skips this shift and becomes 1 on the next line.
    if (g->shortened == 1 && *n < COMPONENT_UNSHIFTED) ++*n;
    if (*n > COMPONENT_UNSHIFTED) *n -= COMPONENT_UNSHIFTED;
    return ANN_OK;
}

// Step 7: the part counts; -6 for a component the line does not have.
int count_parts(const Ann_Subrecord& geo, const Geometry_Ctx& g, int form, int* n,
                Line_Parts_V4* parts)
{
    int second = 0, mode = 0;
    if (g.type == ANN_CHAMFER) {
        int shift = 0;
        geo.u8(CHAMFER_SHIFT_AT, &shift);
        // A chamfer of the shifted form numbers its leader parts from 1.
        if (shift == CHAMFER_SHIFT) {
            if (!geo.u8(SECOND_AT, &parts->leader)) return NO_GEOMETRY;
            // Tested before the shift: with 2 leader parts, requests 1 and 2 pass and become 2 and
            // 3, the leader cases of build_component.
            if (*n > parts->leader) return NO_COMPONENT;
            ++*n;
        }
        return ANN_OK;
    }
    if (!geo.u8(SECOND_AT, &second) || !geo.u8(MODE_AT, &mode)) return NO_GEOMETRY;
    parts->second = second & SECOND_PART_MASK;
    // The leader count lies at byte 58 for an arc and 42 for a straight line, and is read in this
    // mode only.
    if (mode == GEOMETRY_MODE_BLOCK &&
        !geo.u8(form == FORM_ARC ? ARC_LEADERS_AT : LEADERS_AT, &parts->leader))
        return NO_GEOMETRY;
    const int last = parts->second + parts->leader + 1;
    // Takes back the shift of read_kind when it overshoots: with only a main line last is 1, so
    // request 1, shifted to 2, returns to 1.
    if (*n > last && g.shortened == 1) --*n;
    if (*n > last) return NO_COMPONENT;
    return ANN_OK;
}

// Component 1's near length: the chained shift taken off.
double main_near_length(int position, const Line_Parts_V4& parts, const Line_Params_V4& p,
                        const Geometry_Ctx& g)
{
    double a = parts.leader == 0 || p.signed_flag == 1 ? p.lengths[0] : 0.0;
    // Only a negative length of a chained dimension is adjusted: -10 with a text shift of 4
    // becomes -14, or 0 when the dimension is shortened.
    if (a < 0 && p.signed_flag == 1) {
        Text_Shift_V4 shift;
        if (g.shortened == 1)
            a = 0.0;
        else if (get_dim_text_placement_v4(position, &shift) == 0 && shift.code == SHIFT_AT_LINE)
            a -= shift.distance;
    }
    return a;
}

// Holds references to locals of the caller, so it must not be kept after the call it is passed to.
struct Build {
    int position;
    const Dim_Geometry_V4& geo;
    const Geometry_Ctx& g;
    const Line_Parts_V4& parts;
    const Line_Params_V4& p;
    bool arc;
};

// Step 9: the builder of component n; its status offset, the kind on success.
int build_component(const Build& b, int n, Line_Component_V4* c)
{
    const bool chamfer = b.g.type == ANN_CHAMFER;
    const Line_Kind_V4 k{b.g.type, b.g.sub_type, b.g.standard, b.parts.second};
    Leader_V4 l;
    // second_part leaves a chamfer's leader lengths in places 0 and 1. For the other types place 0
    // belongs to the main line and leader_parts fills 1 and 2.
    l.x = chamfer ? b.p.lengths[0] : b.p.lengths[1];
    l.y = chamfer ? b.p.lengths[1] : b.p.lengths[2];
    l.theta = b.p.angles[0], l.eta = b.p.angles[1];
    l.end_mode = b.p.end_mode, l.value = b.g.value, l.type = b.g.type;
    l.measure = b.parts.measure;
    int s = 0, kind = 0, offset = 0;
    if (n == 1) {
        const double a = main_near_length(b.position, b.parts, b.p, b.g);
        s = b.arc ? dr_cat_dim_arc_line_v4(a, b.p.far_end, b.geo, c->points)
                  : dr_cat_dim_linear_line_v4(a, b.p.far_end, b.geo, k, c->points);
        kind = 1, offset = b.arc ? STEP_3 : STEP_2;
    } else if (n == 2 && b.parts.second > 0) {
        // When there are second parts, number 2 is the second part and not the leader's main part.
        const Second_Part_V4 sp{b.p.lengths[0], b.p.lengths[1], b.p.angles[1], b.p.end_mode,
                                b.p.far_end};
        s = b.arc ? dr_cat_dim_arc_second_v4(sp, b.geo, c->points)
                  : dr_cat_dim_linear_second_v4(sp, b.geo, k, c->points);
        kind = 2, offset = b.arc ? STEP_5 : STEP_4;
    } else if (n == 2) {
        s = b.arc ? dr_cat_dim_arc_leader_v4(b.position, l, b.geo, c->points)
                  : dr_cat_dim_linear_leader_v4(b.position, l, b.geo, c->points);
        // Kind 1 lets a chamfer's leader main part through the kind test in dim_line_component_v4,
        // so it can be joined to a partner.
        kind = chamfer ? 1 : 3, offset = b.arc ? STEP_7 : STEP_6;
    } else if (n == 3) {
        s = b.arc ? dr_cat_dim_arc_leader_second_v4(b.position, l, b.geo, c->points)
                  : dr_cat_dim_linear_leader_second_v4(b.position, l, b.geo, c->points);
        kind = chamfer ? 2 : 4, offset = b.arc ? STEP_9 : STEP_8;
    } else {
        return NO_COMPONENT;
    }
    // The offset tells the builders apart: -1 from the arc leader's second part becomes -91. The
    // kind is not set on failure.
    if (s != 0) return s - offset;
    c->kind = kind;
    // The form was copied from the whole line, but of an arc dimension only the main part is drawn
    // as an arc.
    if (b.arc && n > 1) c->form = FORM_STRAIGHT;
    return ANN_OK;
}

} // namespace

// Fills the component step by step, so after a failure it may already hold a form and a style; use
// it only on status 0.
int dr_cat_dim_line_geometry_v4(int position, int n, int measure, Line_Component_V4* c)
{
    Geometry_Ctx g;
    int status = read_kind(position, &n, &g);
    if (status != 0) return status;
    Ann_Subrecord geometry(position, ANN_SUB_GEOMETRY);
    if (!geometry.ok()) return NO_GEOMETRY;
    // Succeeds without touching the component, yet still needs the geometry sub-record to exist.
    if (g.type == ANN_TEXT_WITH_LEADER) return ANN_OK;
    int form = 0;
    if (!geometry.u8(FORM_AT, &form)) return NO_GEOMETRY;
    // Must come before the form is stored and the leader byte chosen, so that form 4 is handled as
    // straight throughout.
    if (form == FORM_VARIANT) form = FORM_STRAIGHT;
    c->form = form;
    Line_Parts_V4 parts;
    parts.measure = measure;
    status = count_parts(geometry, g, form, &n, &parts);
    if (status != 0) return status;
    Line_Params_V4 p;
    status = dr_cat_dim_line_params_v4(position, parts, &p);
    if (status != 0) return status - STEP_1;
    c->thickness = p.thickness, c->colour = p.colour, c->texture = p.texture;
    Dim_Geometry_V4 geo;
    if (!read_dim_geometry_v4(geometry, &geo)) return NO_GEOMETRY;
    return build_component({position, geo, g, parts, p, form == FORM_ARC}, n, c);
}

namespace {

enum { NO_ENTRY = -2, BROKEN_LINK = -3, NO_PARTNER_SLOT = -4 };
constexpr int FIRST_LINK = 1;

bool near(const double* a, const double* b)
{
    return std::fabs(a[0] - b[0]) < JOIN_TOL && std::fabs(a[1] - b[1]) < JOIN_TOL;
}

} // namespace

int dim_line_component_v4(int position, int n, int measure, Line_Component_V4* c)
{
    int status = dr_cat_dim_line_geometry_v4(position, n, measure, c);
    if (status != 0) return status - STEP_1;
    if (c->kind != 1) return ANN_OK;
    int place = 0;
    status = annotation_link_position_v4(position, &place);
    if (status != 0) return status - STEP_2;
    if (place != PLACE_MIDDLE && place != PLACE_LAST) return ANN_OK;
    const int e = get_index_entry_offset_v4(position);
    if (e < 1) return NO_ENTRY;
    const int linked = find_nth_link_v4(e, V4_LINK_CONTINUATION, FIRST_LINK);
    if (linked < 0) return BROKEN_LINK;
    const int slot = get_entity_slot_v4(linked);
    if (slot < 1) return NO_PARTNER_SLOT;
    // The partner's own line, not joined in turn: a ring of links never loops here.
    Line_Component_V4 partner;
    status = dr_cat_dim_line_geometry_v4(slot, n, measure, &partner);
    // The same offset as for the first build, so the status does not tell which of the two
    // dimensions failed.
    if (status != 0) return status - STEP_1;
    double* start = c->points;
    double* end = c->points + 2;
    // A shared start is replaced by the partner's end: own (0, 0) to (20, 0) and partner (0, 0) to
    // (-10, 0) give (-10, 0) to (20, 0). A shared end is replaced by the partner's start. At most
    // one end moves, and the start is tried first.
    if (near(start, partner.points)) {
        start[0] = partner.points[2], start[1] = partner.points[3];
    } else if (near(end, partner.points + 2)) {
        end[0] = partner.points[0], end[1] = partner.points[1];
    }
    return ANN_OK;
}
