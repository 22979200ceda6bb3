// The boundaries of a cross hatch: lines made from its boundary graphics, or the objects written
// for its boundary entities, each model boundary put end to end and closed where it is open.
#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "maths/vecmath.h"
#include "nx/write/dimensions/boundary_chain.h"
#include "nx/write/dimensions/curve_connection.h"
#include "nx/write/entities/entity_common.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/hatch/xhatch.h"
#include "nx/write/hatch/xhatch_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

constexpr int ENDS = 6; // a curve's start, then its end

void debug_line(const char* line)
{
    print_debug_message("%s", line);
}

// A line between two points, made in the modelling display state; blanked, named and marked as
// blanked, said on the write channel. 0, or NX's status of the line.
int create_closing_line(const double* from, const double* to, tag_t* tag)
{
    int state = 0;
    UF_DRAW_ask_display_state(&state);
    if (xhatch_debug()) print_debug_message("<INFO> - Current state = %d\n", state);
    const bool switched = state == NX_DISPLAY_STATE_DRAWING;
    if (switched) UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING);
    UF_CURVE_line_s line;
    for (int k = 0; k < 3; ++k) {
        line.start_point[k] = from[k];
        line.end_point[k] = to[k];
    }
    *tag = NULL_TAG;
    const int status = UF_CURVE_create_line(&line, tag);
    if (switched) UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING);
    if (status != 0 || *tag == NULL_TAG) {
        print_error_message("Error %d Creating Line - %s\n", status,
                            nx_entity_fail_text_short(status).c_str());
        *tag = NULL_TAG;
        return status != 0 ? status : -1;
    }
    print_write_message("Curve %d created to close xhatch boundary\n", static_cast<int>(*tag));
    report_uf_failure("UF_OBJ_set_blank_status", UF_OBJ_set_blank_status(*tag, UF_OBJ_BLANKED));
    set_ent_name_ug(*tag);
    assign_blanked_attr_ug(*tag);
    return 0;
}

// Whether the parameter curve is a line within the straightness tolerance.
bool straight_pcurve(GCO_Pcurve* pcurve)
{
    GCO_String* line = nullptr;
    const bool straight = pcurve_to_line(pcurve, curve_straightness_tolerance(), &line) == 0;
    if (line != nullptr) free_string(&line);
    return straight;
}

// A boundary of one curve: closed when its ends meet; a straight one (a string of one section,
// a straight parameter curve) cannot be closed; any other gets a line from its end to its start.
int close_single_curve(GCO_Data* slots, int id, tag_t* new_tag)
{
    double ends[ENDS];
    if (curve_end_points(slots, id, ends) != 0) {
        print_error_message("Error - no end points for curve (gco id %d)\n", id);
        return -1;
    }
    if (distance3(ends, ends + 3) <= curve_joint_limit()) return 0;
    const GCO_Header* header = slots[id].header;
    if (header->entity_type == GCO_STRING &&
        static_cast<const GCO_String*>(slots[id].entity)->nsections == 1)
        return -1;
    if (header->entity_type == GCO_PCURVE &&
        straight_pcurve(static_cast<GCO_Pcurve*>(slots[id].entity)))
        return -1;
    return create_closing_line(ends, ends + 3, new_tag);
}

// The end of the curve at position i (0 or 1) of the pair, by its half of the pair index.
const double* pair_end(const double* ends_a, const double* ends_b, int pair, bool of_b)
{
    const int side = of_b ? pair % 2 : pair / 2;
    return (of_b ? ends_b : ends_a) + 3 * side;
}

// A boundary of two curves: a line for each pair of ends that does not meet, the ends not nearest
// first, then the nearest.
int close_curve_pair(GCO_Data* slots, const int* ids, tag_t* new_tag, tag_t* first_tag)
{
    double distances[CURVE_END_PAIRS], smallest = 0;
    int pair = 0;
    const int met =
        find_curve_connection(slots, ids, 2, 0, 1, distances, &smallest, &pair, nullptr, nullptr);
    if (met == CURVE_CONNECTION_CROSSING) {
        if (xhatch_debug())
            print_debug_message("<INFO> - Intersecting boundary curves - checking not completed\n");
        return -1;
    }
    if (met != CURVE_CONNECTION_MEASURED) return -1;
    double a[ENDS], b[ENDS];
    curve_end_points(slots, ids[0], a);
    curve_end_points(slots, ids[1], b);
    int missing = 2;
    for (double d : distances)
        if (d < curve_joint_limit()) --missing;
    // The other pair of ends: both ends swapped.
    const int pairs[2] = {CURVE_END_PAIRS - 1 - pair, pair};
    for (int k = 0; k < missing && k < 2; ++k) {
        if (k == 1 && first_tag != nullptr) *first_tag = *new_tag;
        const int status = create_closing_line(pair_end(a, b, pairs[k], false),
                                               pair_end(a, b, pairs[k], true), new_tag);
        if (status != 0) return status;
    }
    return 0;
}

// Three curves or more: the chain; a chain left open closed from its last free end to its
// first. A chain not completed is given back as it came, and passes.
int close_curve_chain(GCO_Data* slots, tag_t* tags, int* ids, int count, tag_t* new_tag)
{
    Boundary_Chain_Options options;
    options.tags = tags;
    options.positions_from_one = false;
    options.trace = xhatch_debug() ? debug_line : nullptr;
    double first[3], last[3];
    switch (chain_boundary_curves(slots, ids, count, options, first, last)) {
    case BOUNDARY_CHAIN_CLOSED:
    case BOUNDARY_CHAIN_NOT_COMPLETED: return 0;
    case BOUNDARY_CHAIN_OPEN: return create_closing_line(last, first, new_tag);
    case BOUNDARY_CHAIN_NO_MEMORY:
        print_debug_message("<DIM_INFO> - Error - malloc failure on 'orig_curves'\n");
        return -1;
    default: return -1;
    }
}

} // namespace

int close_xhatch_boundary_ug(GCO_Data* slots, tag_t* tags, int* ids, int count, tag_t* new_tag,
                             tag_t* first_tag)
{
    if (new_tag != nullptr) *new_tag = NULL_TAG;
    if (first_tag != nullptr) *first_tag = NULL_TAG;
    if (ids == nullptr || tags == nullptr || count <= 0) {
        print_debug_message("<DIM_INFO> - Error - No curves in xhatch boundary\n");
        return -1;
    }
    if (slots == nullptr || new_tag == nullptr) {
        print_error_message("Error - no gco block for the boundary curves\n");
        return -1;
    }
    if (count == 1) return close_single_curve(slots, ids[0], new_tag);
    if (count == 2) return close_curve_pair(slots, ids, new_tag, first_tag);
    return close_curve_chain(slots, tags, ids, count, new_tag);
}
