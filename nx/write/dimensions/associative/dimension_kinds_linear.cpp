// The linear cycles: a dimension per combination of ends and order until one passes its check.
#include <cmath>

#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/write/dimensions/associative/associative_2d.h"
#include "nx/write/dimensions/associative/dimension_check.h"
#include "nx/write/dimensions/associative/dimension_kinds.h"
#include "nx/write/dimensions/associative/linear_cycles.h"
#include "nx/write/dimensions/associative_dimensions.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Angles of the record within this many degrees count as equal.
constexpr double ANGLE_TOL = 1e-5;
constexpr double QUARTER_TURN = 90;
constexpr double HALF_TURN = 180;
// A cycle given no call: a perpendicular dimension refused for its first object.
constexpr int CYCLE_REFUSED = -1;

bool kwl_debug()
{
    return nx_write_environment.debug;
}

bool along(double angle, double degrees)
{
    return std::fabs(std::fabs(angle) - degrees) < ANGLE_TOL;
}

bool flat(double angle)
{
    return along(angle, 0) || along(angle, HALF_TURN);
}

// What one cycle of the dimension does: the NX call chosen once for all cycles.
enum class Linear_Call { horizontal, vertical, parallel, perp_first, perp_second, perp_checked };

struct Linear_Plan {
    Linear_Call call = Linear_Call::parallel;
    bool counted = false; // a refused first object counts for DIM_ASSOC_NO_LINEAR
    const char* refusal = nullptr;
};

// The call of a variable-axis dimension by what its datums call for; -1 for none.
int variable_axis_plan(Dim_Kind_Call& c, Linear_Plan* plan)
{
    plan->refusal = "Invalid first object (Tag %d) datum type (%d) for perp dim\n";
    switch (get_dim2_datum_type(c.slots, c.count, c.id)) {
    case DIM_DATUMS_PERP_FIRST: plan->call = Linear_Call::perp_first; return 0;
    case DIM_DATUMS_PERP_SECOND: plan->call = Linear_Call::perp_second; return 0;
    case DIM_DATUMS_PARALLEL: plan->call = Linear_Call::parallel; return 0;
    default:
        print_error_message("Error - Dim2 Linear sub-type variable axis for dimension %d \n", c.id);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
}

// Sub-types 4 and 5 become horizontal or vertical when their angles say so.
Linear_Plan angled_plan(const GCO_Dimension2& d)
{
    Linear_Plan plan;
    if (flat(d.dim_angle) && along(d.proj_angle, QUARTER_TURN))
        plan.call = Linear_Call::horizontal;
    else if (along(d.dim_angle, QUARTER_TURN) && flat(d.proj_angle))
        plan.call = Linear_Call::vertical;
    else if (d.sub_type == DIM2_LINEAR_PERPENDICULAR)
        plan.call = Linear_Call::parallel;
    else {
        plan.call = Linear_Call::perp_checked;
        plan.counted = true;
        plan.refusal = "Invalid first Object (Tag %d) datum type (%d) for perp dim\n";
    }
    return plan;
}

int plan_linear(Dim_Kind_Call& c, Linear_Plan* plan)
{
    switch (c.dimension->sub_type) {
    case DIM2_LINEAR_HORIZONTAL: plan->call = Linear_Call::horizontal; return 0;
    case DIM2_LINEAR_VERTICAL: plan->call = Linear_Call::vertical; return 0;
    case DIM2_LINEAR_POINT_TO_POINT: plan->call = Linear_Call::parallel; return 0;
    case DIM2_SUB_VARIABLE_AXIS: return variable_axis_plan(c, plan);
    default: *plan = angled_plan(*c.dimension); return 0;
    }
}

// A perpendicular dimension from the line or face of first to the point of second, when first
// can be one; CYCLE_REFUSED (with the refusal line) when it cannot.
int perpendicular(Dim_Kind_Call& c, const Linear_Plan& plan, UF_DRF_object_s* first,
                  UF_DRF_object_s* second, tag_t* tag)
{
    const int code =
        plan.call == Linear_Call::perp_second ? DIM_DATUMS_PERP_SECOND : DIM_DATUMS_PERP_FIRST;
    int nx_type = 0;
    if (check_perp_datum_object(code, first->object_tag, &nx_type) == 0) {
        print_debug_message(plan.refusal, first->object_tag, nx_type);
        *tag = NULL_TAG;
        return CYCLE_REFUSED;
    }
    return UF_DRF_create_perpendicular_dim(first, second, c.text, c.origin, tag);
}

int create_cycle(Dim_Kind_Call& c, const Linear_Plan& plan, tag_t* tag)
{
    UF_DRF_object_s* o = c.objects;
    switch (plan.call) {
    case Linear_Call::horizontal:
        return UF_DRF_create_horizontal_dim(&o[0], &o[1], c.text, c.origin, tag);
    case Linear_Call::vertical:
        if (nx_write_settings.dim_diags == NX_DIM_DIAGS_ON && o[1].object_tag == NULL_TAG)
            print_error_message("<ERROR> - Dim %d has null 2nd object\n", c.id);
        return UF_DRF_create_vertical_dim(&o[0], &o[1], c.text, c.origin, tag);
    case Linear_Call::parallel:
        return UF_DRF_create_parallel_dim(&o[0], &o[1], c.text, c.origin, tag);
    case Linear_Call::perp_second: return perpendicular(c, plan, &o[1], &o[0], tag);
    default: return perpendicular(c, plan, &o[0], &o[1], tag);
    }
}

// Created and checked: 0 kept, 1 refused (try the next cycle), DIM_ASSOC_REFUSED to end.
int try_cycle(Dim_Kind_Call& c, const Linear_Plan& plan, const Dim_Kind_Options& options,
              tag_t* tag, int* refusals)
{
    *tag = NULL_TAG;
    const int status = create_cycle(c, plan, tag);
    if (status == CYCLE_REFUSED) {
        if (plan.counted) ++*refusals;
        return 1;
    }
    if (status != 0 || *tag == NULL_TAG) {
        if (kwl_debug()) report_uf_failure("UF_DRF_create_xxxxxxx_dim", status);
        *tag = NULL_TAG;
        return 1;
    }
    const int code = check_created_dim(c.dimension, *tag);
    if (kwl_debug())
        print_debug_message("<DIM_INFO> - return code %d from check_created_dim\n", code);
    if (code == DIM_CHECK_ACCEPTED || (code == DIM_CHECK_ROUNDING && options.keep_rounded_linear))
        return 0;
    report_uf_failure("deleting incorrect linear_dim", UF_OBJ_delete_object(*tag));
    *tag = NULL_TAG;
    return code == DIM_CHECK_ROUNDING ? DIM_ASSOC_REFUSED : 1;
}

void trace_cycle(int index, const UF_DRF_object_s objects[])
{
    if (!kwl_debug()) return;
    print_debug_message("<DIM_INFO> - Datum objects - cycle_num = %d\n", index);
    print_drf_object(objects[0]);
    print_drf_object(objects[1]);
}

} // namespace

int create_linear_by_cycles(Dim_Kind_Call& c, const Dim_Kind_Options& options, tag_t* tag)
{
    *tag = NULL_TAG;
    Linear_Plan plan;
    if (plan_linear(c, &plan) != 0) return -1;
    Dim_Cycle cycles[DIM_CYCLES_MAX];
    int n = list_linear_dim_cycles(c.dimension, cycles, c.objects);
    if (n > DIM_CYCLES_MAX) n = DIM_CYCLES_MAX;
    int refusals = 0;
    for (int k = 0; k < n; ++k) {
        set_cycle_objects(k, cycles, &c.objects[0], &c.objects[1]);
        trace_cycle(k, c.objects);
        const int outcome = try_cycle(c, plan, options, tag, &refusals);
        if (outcome == DIM_ASSOC_REFUSED) return DIM_ASSOC_REFUSED;
        if (outcome == 0) {
            // The draw datum took the model datum's view: the kept dimension shows it anew.
            if (options.regenerate_after_cycle) regenerate_dim_prefs_ug(*tag);
            return 0;
        }
    }
    return refusals > 0 ? DIM_ASSOC_NO_LINEAR : -1;
}
