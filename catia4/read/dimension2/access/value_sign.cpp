/*
 * Works out whether a chained dimension's value points the same way as the first member of its
 * chain. Dimensions outside a chain and chain heads are "same" at once. The first member stores
 * its unit direction in reader_state_v4.dimension2 and later members compare with it, so the first
 * one has to be queried before the others. Angular members need no direction and report their side
 * code instead.
 */
#include "catia4/read/dimension2/access/value_sign.h"

#include <cmath>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/model/reader_state.h"

namespace {

constexpr int SIDE_AT = 1;
constexpr int P1_AT = 8, P2_AT = 24;
constexpr int SIDE_REVERSED = 1;
constexpr double SAME_TOLERANCE = 1e-4;
constexpr double NO_LENGTH = 1e-12; // a direction this short has none
enum { SIGN_UNDECIDED = 0, SIGN_OPPOSITE = 1, SIGN_SAME = 2 };
enum { UNDECIDED = -3 };

bool within(double x, double y)
{
    // The directions compared have length 1, so a fixed limit on each component suits dimensions
    // of any size.
    return std::fabs(x) < SAME_TOLERANCE && std::fabs(y) < SAME_TOLERANCE;
}

// The unit direction from the second point to the first (reversed by side
// code 1); false when the points coincide.
bool direction_of(const Ann_Subrecord& g, int side, double u[2], int* status)
{
    double p1[2], p2[2];
    if (!g.f64(P1_AT, &p1[0]) || !g.f64(P1_AT + 8, &p1[1]) || !g.f64(P2_AT, &p2[0]) ||
        !g.f64(P2_AT + 8, &p2[1])) {
        *status = ANN_UNREADABLE;
        return false;
    }
    // Points (10, 0) and (0, 0) give (1, 0), or (-1, 0) with side code 1.
    const double s = side == SIDE_REVERSED ? -1.0 : 1.0;
    u[0] = s * (p1[0] - p2[0]);
    u[1] = s * (p1[1] - p2[1]);
    const double length = std::hypot(u[0], u[1]);
    // Written as a negation so that a NaN length is refused too. The status stays ANN_OK, which
    // lets the caller tell coincident points from unreadable ones.
    if (!(length > NO_LENGTH)) return false;
    u[0] /= length;
    u[1] /= length;
    return true;
}

int sign_of_member(int position, int place, int* sign)
{
    Ann_Subrecord g(position, ANN_SUB_GEOMETRY);
    int side = 0;
    if (!g.u8(SIDE_AT, &side)) return ANN_UNREADABLE;
    int type = 0, sub_type = 0;
    int status = annotation_type_v4(position, &type, &sub_type);
    if (status != 0) return status - STEP_2;
    // The side code is handed on unchanged; a 0 is therefore turned into UNDECIDED by the caller,
    // like a failed comparison.
    if (type == ANN_ANGULAR) {
        *sign = side;
        return ANN_OK;
    }
    double u[2] = {0.0, 0.0};
    status = ANN_OK;
    const bool has_direction = direction_of(g, side, u, &status);
    if (status != 0) return status;
    Dimension2_State_V4& s = reader_state_v4.dimension2;
    if (place == PLACE_FIRST) {
        // A first member without a direction leaves none to match.
        s.chain_set = has_direction;
        s.chain_direction[0] = u[0];
        s.chain_direction[1] = u[1];
        *sign = SIGN_SAME;
        return ANN_OK;
    }
    // Leaves *sign as the caller set it, SIGN_UNDECIDED, which then becomes status -3.
    if (!has_direction || !s.chain_set) return ANN_OK;
    const double* r = s.chain_direction;
    if (within(r[0] - u[0], r[1] - u[1]))
        *sign = SIGN_SAME;
    else if (within(r[0] + u[0], r[1] + u[1]))
        *sign = SIGN_OPPOSITE;
    return ANN_OK;
}

} // namespace

int linked_dimension_direction_v4(int position, int* sign)
{
    *sign = SIGN_UNDECIDED;
    int place = PLACE_NONE;
    int status = annotation_link_position_v4(position, &place);
    if (status != 0) return status - STEP_1;
    if (place == PLACE_NONE || place == PLACE_HEAD) {
        *sign = SIGN_SAME;
        return ANN_OK;
    }
    status = sign_of_member(position, place, sign);
    if (status == 0 && *sign == SIGN_UNDECIDED) status = UNDECIDED;
    return status;
}
