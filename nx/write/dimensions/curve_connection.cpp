// Curve connection: the end-to-end distances of two boundary curves and, where their ends are
// apart, whether the curves cross.
#include "nx/write/dimensions/curve_connection.h"

#include <cstdlib>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "maths/vecmath.h"
#include "nx/write/settings/nx_write_environment.h"
#include "parasolid/bridge/bridge_settings.h"
#include "runtime/messages.h"

namespace {

constexpr double JOINT_LIMIT_MM = 0.1;
constexpr double DEFAULT_STRAIGHTNESS_TOL = 0.01;
constexpr double INTERSECTION_TOL_MM = 0.01;
// Larger than any distance of a model, so that the first pair always becomes the smallest.
constexpr double NO_DISTANCE = 1e20;
// Curve parameters as the intersection gives them, not normalised.
constexpr int CURVE_OWN_PARAMETERS = 0;

void copy3(const double* from, double* to)
{
    for (int k = 0; k < 3; ++k) to[k] = from[k];
}

bool in_list(int position, int count)
{
    return position >= 0 && position < count;
}

// The curve's start and end (6 doubles); false after the error line.
bool ends_of(GCO_Data* slots, int id, double* ends)
{
    if (id >= 0 && curve_end_points(slots, id, ends) == 0) return true;
    print_error_message("Error - no end points for curve (gco id %d)\n", id);
    return false;
}

// The debug channel's lines of each intersection found.
void trace_intersections(GCO_Data* slots, int id_a, int id_b, int n, const double* params_a,
                         const double* params_b)
{
    for (int k = 0; k < n; ++k) {
        print_info_message("<INFO> - Curves intersect %d, params %f %f\n", k, params_a[k],
                           params_b[k]);
        double pa[3] = {0, 0, 0}, pb[3] = {0, 0, 0};
        eval_curve_pts(slots, id_a, 1, &params_a[k], CURVE_OWN_PARAMETERS, pa);
        eval_curve_pts(slots, id_b, 1, &params_b[k], CURVE_OWN_PARAMETERS, pb);
        print_info_message("<INFO> - intersection pt 1 = %f %f %f\n", pa[0], pa[1], pa[2]);
        print_info_message("<INFO> - intersection pt 2 = %f %f %f\n", pb[0], pb[1], pb[2]);
    }
}

// Whether the two curves cross within the intersection tolerance.
bool curves_cross(GCO_Data* slots, int id_a, int id_b, int i, int j)
{
    const bool debug = progress_log.debug_on != 0;
    GCO_Data& a = slots[id_a];
    GCO_Data& b = slots[id_b];
    int n = 0;
    double* params_a = nullptr;
    double* params_b = nullptr;
    const int status =
        intersect_curves(a.entity, a.header->entity_type, b.entity, b.header->entity_type,
                         model_tolerance(INTERSECTION_TOL_MM), &n, &params_a, &params_b);
    if (status == -1) {
        if (debug)
            print_info_message("<INFO> - curves %d and %d are not connected/intersected\n", i, j);
        n = 0;
    } else if (debug && params_a != nullptr && params_b != nullptr) {
        trace_intersections(slots, id_a, id_b, n, params_a, params_b);
    }
    std::free(params_a);
    std::free(params_b);
    return n > 0;
}

} // namespace

double curve_straightness_tolerance()
{
    double tol = DEFAULT_STRAIGHTNESS_TOL;
    if (nx_write_environment.simplify_tol.set) {
        tol = std::atof(nx_write_environment.simplify_tol.c_str());
        print_debug_message("<DIM_INFO> - User supplied curve to string tol = %f\n", tol);
    }
    return model_tolerance(tol);
}

double curve_joint_limit()
{
    return model_tolerance(JOINT_LIMIT_MM);
}

int find_curve_connection(GCO_Data* slots, const int* ids, int count, int i, int j,
                          double distances[CURVE_END_PAIRS], double* smallest, int* pair,
                          double first[3], double last[3])
{
    if (slots == nullptr || ids == nullptr || distances == nullptr || smallest == nullptr ||
        pair == nullptr || !in_list(i, count) || !in_list(j, count)) {
        print_error_message("Error - curve connection of positions %d and %d of a list of %d "
                            "curves\n",
                            i, j, count);
        return CURVE_CONNECTION_BAD_INPUT;
    }
    // Phase 1: the ends of A and B.
    double a[6], b[6];
    if (!ends_of(slots, ids[i], a) || !ends_of(slots, ids[j], b)) return CURVE_CONNECTION_BAD_INPUT;
    // Phase 2: the four distances, the first smallest winning.
    const double* a_end[2] = {a, a + 3};
    const double* b_end[2] = {b, b + 3};
    *smallest = NO_DISTANCE;
    *pair = CURVE_ENDS_START_START;
    for (int k = 0; k < CURVE_END_PAIRS; ++k) {
        distances[k] = distance3(a_end[k / 2], b_end[k % 2]);
        if (distances[k] < *smallest) {
            *smallest = distances[k];
            *pair = k;
        }
    }
    // Phase 3: ends apart may still be curves that cross.
    if (*smallest > curve_joint_limit() && curves_cross(slots, ids[i], ids[j], i, j))
        return CURVE_CONNECTION_CROSSING;
    // Phase 4: the free ends of the boundary's first and last curve.
    const bool a_joined_at_start = *pair == CURVE_ENDS_START_START || *pair == CURVE_ENDS_START_END;
    const bool b_joined_at_start = *pair == CURVE_ENDS_START_START || *pair == CURVE_ENDS_END_START;
    if (i == 0 && first != nullptr) copy3(a_joined_at_start ? a + 3 : a, first);
    if (j == count - 1 && last != nullptr) copy3(b_joined_at_start ? b + 3 : b, last);
    return CURVE_CONNECTION_MEASURED;
}
