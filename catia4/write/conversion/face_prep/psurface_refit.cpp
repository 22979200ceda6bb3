/*
 * Turns a NURBS psurface into Bezier patch form on a scratch Refit_Net. The entry points start
 * with settled_net, which checks the input, loads the net and settles the knot multiplicities in u
 * and then in v; a new psurface is then built from the net. The two refit entry points also
 * renumber the knots and hand back tables, and refit_psurface_catia may merge short patches before
 * that. An insertion can move the net's arrays, so pointers and counts have to be read again after
 * a change. Failures come back as -1 with the net already freed.
 */
#include "catia4/write/conversion/face_prep/psurface_refit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gco/store/tables/create_modes.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/splines/knot_insert.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// The net's arrays come from here but are released with std::free, so a replacement must return
// memory that std::free accepts, or null to act out a failure.
void* (*psurface_refit_alloc)(size_t bytes) = std::malloc;

namespace {

constexpr int DIRECTION_U = 1;
constexpr int BIG_NET_POINTS = 10000;      // above this the room follows the distinct knots
constexpr double KNOT_TOL_FRACTION = 1e-7; // of the knot range
constexpr double REMOVAL_TOL_MM = 0.002;
constexpr int NORMALISE_ROUNDS_MAX = 10000;

const char* const POINTS_MEMORY_MESSAGE = "Error - Not enough memory to hold surface\n";
const char* const KNOTS_MEMORY_MESSAGE = "Error - memory allocation failure\n";

double* take_doubles(size_t count)
{
    // At least one double is requested, because malloc of zero bytes may return null and the
    // callers read null as memory running out.
    return static_cast<double*>(psurface_refit_alloc(sizeof(double) * std::max<size_t>(count, 1)));
}

// The array moved into a new one of `room` doubles (keeping `used`). false when memory ran out
// (the array stays as it was).
bool grow_array(double** array, size_t used, size_t room, const char* message)
{
    double* bigger = take_doubles(room);
    if (bigger == nullptr) {
        print_error_message("%s", message);
        return false;
    }
    if (*array != nullptr && used > 0) std::memcpy(bigger, *array, sizeof(double) * used);
    std::free(*array);
    *array = bigger;
    return true;
}

// Room for `extra` more columns (u) or rows (v) and their knots.
bool ensure_room(Refit_Net* n, int direction, int extra)
{
    // A direction other than DIRECTION_U is taken as v, here and in the other functions; callers
    // pass 2.
    const int cols = n->ncols + (direction == DIRECTION_U ? extra : 0);
    const int rows = n->nrows + (direction == DIRECTION_U ? 0 : extra);
    const size_t points = static_cast<size_t>(cols) * rows;
    const size_t used = static_cast<size_t>(n->ncols) * n->nrows;
    if (points > n->point_room) {
        // Growing by at least half saves a copy of the whole net at each insertion: with room for
        // 100 points and 104 needed, the new room is 150.
        const size_t room = std::max(points, n->point_room + n->point_room / 2);
        if (!grow_array(&n->pts, used * 3, room * 3, POINTS_MEMORY_MESSAGE) ||
            !grow_array(&n->w, used, room, POINTS_MEMORY_MESSAGE))
            return false;
        // Raised only after both arrays have grown. If the weights fail after the points
        // succeeded, the points array is merely larger than recorded and the net can still be
        // freed as usual.
        n->point_room = room;
    }
    double** knots = direction == DIRECTION_U ? &n->uk : &n->vk;
    size_t* knot_room = direction == DIRECTION_U ? &n->uknot_room : &n->vknot_room;
    const int count = direction == DIRECTION_U ? n->ncols : n->nrows;
    const int degree = direction == DIRECTION_U ? n->du : n->dv;
    const size_t need = static_cast<size_t>(count + extra + degree - 1);
    if (need > *knot_room) {
        const size_t room = std::max(need, *knot_room + *knot_room / 2);
        if (!grow_array(knots, count + degree - 1, room, KNOTS_MEMORY_MESSAGE)) return false;
        *knot_room = room;
    }
    return true;
}

// The poles of the Bezier form in one direction: spans x degree + 1 for a net of at most
// 10000 points, the distinct knot values x degree for a bigger one (insertions beyond it grow
// the arrays).
size_t bezier_room(const double* knots, int count, int degree, bool big)
{
    // A net of count poles has at most count - degree spans, and s spans need s x degree + 1
    // poles. Five poles of degree 3 have at most 2 spans and need 7; the room given is (5 - 3 + 1)
    // x 3 = 9.
    size_t room = static_cast<size_t>(count - degree + 1) * degree;
    if (big) {
        int distinct = 0;
        double* values = distinct_knot_values(knots, count + degree - 1, 0, &distinct);
        std::free(values);
        room = static_cast<size_t>(distinct) * degree;
    }
    // A net with surplus multiplicities can have more poles than its Bezier form, and it must
    // still fit as loaded.
    return std::max(room, static_cast<size_t>(count));
}

// Brings the millimetre tolerance into model units by division: a factor of 25.4 gives about
// 0.0000787. A factor of 1e-4 or less, zero included, is not divided by.
double removal_tolerance()
{
    return units_factor > 1e-4 ? REMOVAL_TOL_MM / units_factor : REMOVAL_TOL_MM;
}

// A snapshot of one direction. The counts are copies, but knots points into the net, so writes
// through it change the net. It goes stale once a line is inserted or dropped.
struct Knot_Axis {
    int count, degree;
    double* knots;
};
Knot_Axis axis_of(Refit_Net* n, int direction)
{
    return direction == DIRECTION_U ? Knot_Axis{n->ncols, n->du, n->uk}
                                    : Knot_Axis{n->nrows, n->dv, n->vk};
}

struct Knot_Group {
    double value;
    int count;
};

// The groups of positions degree .. count - 1, each knot within the tolerance of its group set
// to the group's value. The last group holds the end knot.
std::vector<Knot_Group> group_knots(const Knot_Axis& a, double tol)
{
    std::vector<Knot_Group> groups;
    // The range leaves out the start knots and takes just the first copy of the end knot. For 5
    // poles of degree 3 with knots 0 0 0 0.5 1 1 1 it visits 0.5 and 1.
    for (int i = a.degree; i <= a.count - 1; ++i) {
        if (groups.empty() || a.knots[i] > groups.back().value + tol)
            groups.push_back({a.knots[i], 1});
        else {
            // Knots are compared with the group's first value, not with their neighbour, so a
            // chain of close knots cannot stretch a group beyond the tolerance.
            a.knots[i] = groups.back().value;
            ++groups.back().count;
        }
    }
    return groups;
}

// Runs over the whole knot vector, unlike group_knots. For an interior value the two counts agree,
// which is what lets normalise_knot_multiplicities compare them.
int group_count(const Knot_Axis& a, double value, double tol)
{
    int count = 0;
    for (int i = 0; i < a.count + a.degree - 1; ++i)
        if (std::fabs(a.knots[i] - value) <= tol) ++count;
    return count;
}

// Relative to the knot range, so scaling the knots does not change which of them are grouped: a
// range of 0 to 50 gives 5e-6.
double knot_tolerance(const Knot_Axis& a)
{
    return KNOT_TOL_FRACTION * (a.knots[a.count + a.degree - 2] - a.knots[0]);
}

bool settled(const std::vector<double>& left_alone, double value)
{
    // Exact comparison is enough, because a group keeps the value of its first knot and a group
    // left alone has not been moved.
    return std::find(left_alone.begin(), left_alone.end(), value) != left_alone.end();
}

int insert_copies(Refit_Net* n, int direction, double value, int copies)
{
    // Room must be made first, since the insertion below writes into the arrays and raises the
    // count in place.
    if (!ensure_room(n, direction, copies)) return -1;
    double* weights = n->rational ? n->w : nullptr;
    if (direction == DIRECTION_U)
        insert_psurface_knot_u(n->pts, &n->ncols, n->nrows, n->du, n->uk, n->rational, weights,
                               value, copies);
    else
        insert_psurface_knot_v(n->pts, n->ncols, &n->nrows, n->dv, n->vk, n->rational, weights,
                               value, copies);
    return 0;
}

// Removes column (u) or row (v) `index` of the net.
void drop_net_line(Refit_Net* n, int direction, int index)
{
    if (direction == DIRECTION_U) {
        const int nc = n->ncols;
        // Rows shrink from nc to nc - 1 entries, so the whole net is packed anew. The write
        // position never passes the read position: dropping column 1 of a net of 3 columns and 2
        // rows moves entries 0, 2, 3, 5 to 0, 1, 2, 3.
        int to = 0;
        for (int r = 0; r < n->nrows; ++r)
            for (int c = 0; c < nc; ++c) {
                if (c == index) continue;
                const size_t from = static_cast<size_t>(r) * nc + c;
                std::memmove(n->pts + 3 * static_cast<size_t>(to), n->pts + 3 * from,
                             sizeof(double) * 3);
                n->w[to++] = n->w[from];
            }
        --n->ncols;
        return;
    }
    // Rows are contiguous, so the later ones slide down in one overlapping move. The knots are not
    // touched in either direction; remove_knot takes out the matching copy itself.
    const size_t nc = n->ncols;
    const size_t after = static_cast<size_t>(n->nrows - index - 1) * nc;
    std::memmove(n->pts + 3 * index * nc, n->pts + 3 * (index + 1) * nc,
                 sizeof(double) * 3 * after);
    std::memmove(n->w + index * nc, n->w + (index + 1) * nc, sizeof(double) * after);
    --n->nrows;
}

// Whether column (u) or row (v) a and a + 1 coincide within tol in every coordinate.
bool lines_meet(const Refit_Net* n, int direction, int a, double tol)
{
    const int along = direction == DIRECTION_U ? n->nrows : n->ncols;
    for (int k = 0; k < along; ++k) {
        const size_t p = direction == DIRECTION_U ? static_cast<size_t>(k) * n->ncols + a
                                                  : static_cast<size_t>(a) * n->ncols + k;
        const size_t q = direction == DIRECTION_U ? p + 1 : p + n->ncols;
        for (int c = 0; c < 3; ++c)
            if (std::fabs(n->pts[3 * p + c] - n->pts[3 * q + c]) > tol) return false;
    }
    return true;
}

// Acts only on copies beyond the degree; a value with fewer copies, or none, leaves the net
// unchanged and gives 0. Moved copies are not part of the returned number.
int remove_knot(Refit_Net* n, int direction, double value, double removal_tol)
{
    Knot_Axis a = axis_of(n, direction);
    const double tol = knot_tolerance(a);
    const int total = a.count + a.degree - 1;
    int first = 0;
    while (first < total && std::fabs(a.knots[first] - value) > tol) ++first;
    int m = 0;
    while (first + m < total && std::fabs(a.knots[first + m] - value) <= tol) ++m;
    int removed = 0;
    while (m > a.degree) {
        if (first + 1 < a.count && lines_meet(n, direction, first, removal_tol)) {
            // Only C0 here with the two lines on one another: one copy and one line go.
            const int knots_now = a.count + a.degree - 1;
            std::memmove(a.knots + first, a.knots + first + 1,
                         sizeof(double) * (knots_now - first - 1));
            drop_net_line(n, direction, first + 1);
            // The snapshot still has the old count, and the bounds of the next pass need the new
            // one.
            a = axis_of(n, direction);
            --m;
            ++removed;
            continue;
        }
        const int next = first + m;
        if (next >= a.count + a.degree - 1) break;
        const double gap = a.knots[next] - value;
        if (gap > 10.0 * tol) {
            // Both fractions give a step above one tolerance, or the moved copies would fall back
            // into the group. With degree 3, five copies at 0.5 and the next knot at 1, the gap is
            // 0.5, the step 0.005, and two copies go to 0.505.
            const double step = (gap > 100.0 * tol ? 0.01 : 0.1) * gap;
            for (int i = first + a.degree; i < next; ++i) a.knots[i] = value + step;
        }
        break;
    }
    return removed;
}

} // namespace

int remove_psurface_knot_u(Refit_Net* net, double value, double removal_tol)
{
    return remove_knot(net, DIRECTION_U, value, removal_tol);
}

int remove_psurface_knot_v(Refit_Net* net, double value, double removal_tol)
{
    return remove_knot(net, 2, value, removal_tol);
}

// Settles one group per round and then regroups, because each change shifts the counts and a move
// can create a new group. Two copies moved to 0.505 at degree 3 form a group one short, which a
// later round fills by insertion.
int normalise_knot_multiplicities(Refit_Net* net, int direction)
{
    const double removal_tol = removal_tolerance();
    std::vector<double> left_alone; // surplus groups that could be neither removed nor moved
    for (int round = 0; round < NORMALISE_ROUNDS_MAX; ++round) {
        const Knot_Axis a = axis_of(net, direction);
        if (a.count <= a.degree) return 0;
        const double tol = knot_tolerance(a);
        const std::vector<Knot_Group> groups = group_knots(a, tol);
        const Knot_Group* pending = nullptr;
        // The last group is skipped: it is the end knot, of which group_knots sees only part of
        // the copies.
        for (size_t g = 0; g + 1 < groups.size() && pending == nullptr; ++g)
            if (groups[g].count != a.degree && !settled(left_alone, groups[g].value))
                pending = &groups[g];
        if (pending == nullptr) return 0;
        if (pending->count < a.degree) {
            if (insert_copies(net, direction, pending->value, a.degree - pending->count) != 0)
                return -1;
            continue;
        }
        if (direction == DIRECTION_U)
            remove_psurface_knot_u(net, pending->value, removal_tol);
        else
            remove_psurface_knot_v(net, pending->value, removal_tol);
        // Counted afresh because the removal's result leaves out moved copies. An unchanged count
        // means that neither way worked; unless the value is noted, every later round would pick
        // the same group again.
        if (group_count(axis_of(net, direction), pending->value, tol) == pending->count)
            left_alone.push_back(pending->value);
    }
    return 0;
}

// Works on a partly loaded net too, since arrays not yet allocated are null, and the reset makes a
// second call harmless.
void free_refit_net(Refit_Net* net)
{
    std::free(net->pts);
    std::free(net->w);
    std::free(net->uk);
    std::free(net->vk);
    *net = Refit_Net{};
}

int load_refit_net(const GCO_Psurface* ps, Refit_Net* net)
{
    *net = Refit_Net{};
    net->du = ps->degree_u;
    net->dv = ps->degree_v;
    net->ncols = ps->ncols;
    net->nrows = ps->nrows;
    net->rational = ps->rational != 0 ? 1 : 0;
    // A net of 100 x 100 poles is not yet big, one of 101 x 100 is.
    const bool big = static_cast<long>(ps->ncols) * ps->nrows > BIG_NET_POINTS;
    const size_t ru = bezier_room(ps->uknots, ps->ncols, ps->degree_u, big);
    const size_t rv = bezier_room(ps->vknots, ps->nrows, ps->degree_v, big);
    net->point_room = ru * rv;
    net->pts = take_doubles(3 * net->point_room);
    net->w = take_doubles(net->point_room);
    if (net->pts == nullptr || net->w == nullptr) {
        print_error_message("%s", POINTS_MEMORY_MESSAGE);
        free_refit_net(net);
        return -1;
    }
    net->uknot_room = ru + ps->degree_u - 1;
    net->vknot_room = rv + ps->degree_v - 1;
    net->uk = take_doubles(net->uknot_room);
    net->vk = take_doubles(net->vknot_room);
    if (net->uk == nullptr || net->vk == nullptr) {
        print_error_message("%s", KNOTS_MEMORY_MESSAGE);
        free_refit_net(net);
        return -1;
    }
    const size_t points = static_cast<size_t>(ps->ncols) * ps->nrows;
    for (size_t k = 0; k < points; ++k) {
        // Source poles are x, y, z, weight, read as one run from the first row, so the rows must
        // lie back to back in memory.
        const double* p = ps->rows[0] + 4 * k;
        std::memcpy(net->pts + 3 * k, p, sizeof(double) * 3);
        net->w[k] = net->rational ? p[3] : 1.0;
    }
    std::memcpy(net->uk, ps->uknots, sizeof(double) * (ps->ncols + ps->degree_u - 1));
    std::memcpy(net->vk, ps->vknots, sizeof(double) * (ps->nrows + ps->degree_v - 1));
    return 0;
}

namespace {

// Patch boundaries of one direction: the old value at the first knot of each group of degree
// knots, the new one its number; every knot of group k becomes k.
void renumber_patches(double* knots, int count, int degree, int* boundaries,
                      std::vector<double>* old_values, std::vector<double>* new_values)
{
    *boundaries = (count - 1) / degree + 1;
    old_values->assign(*boundaries, 0.0);
    new_values->assign(*boundaries, 0.0);
    // Relies on settled multiplicities, where count - 1 is a multiple of the degree. Seven poles
    // of degree 3 have 9 knots, which become 0 0 0 1 1 1 2 2 2 with 3 boundaries.
    for (int k = 0; k < *boundaries; ++k) {
        (*old_values)[k] = knots[k * degree];
        (*new_values)[k] = k;
        for (int j = 0; j < degree && k * degree + j < count + degree - 1; ++j)
            knots[k * degree + j] = k;
    }
}

GCO_Psurface* make_refit_psurface(const GCO_Psurface* ps, const Refit_Net& n)
{
    const size_t points = static_cast<size_t>(n.ncols) * n.nrows;
    double* interleaved = take_doubles(4 * points);
    if (interleaved == nullptr) {
        print_error_message("%s", POINTS_MEMORY_MESSAGE);
        return nullptr;
    }
    for (size_t k = 0; k < points; ++k) {
        std::memcpy(interleaved + 4 * k, n.pts + 3 * k, sizeof(double) * 3);
        // Insertion gets no weights for a net that is not rational, so w is not kept up there and
        // 1.0 is written instead.
        interleaved[4 * k + 3] = n.rational ? n.w[k] : 1.0;
    }
    const double origin[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    GCO_Psurface* made = create_psurface(
        GCO_PSURFACE_NURBS, n.du, n.dv, n.ncols, n.nrows, interleaved, ps->aux_value, n.uk, n.vk,
        origin, (int)ps->uniform_u, (int)ps->uniform_v, (int)ps->rational, (int)ps->uclosed,
        (int)ps->vclosed, (int)ps->iges_type, (int)ps->planar);
    std::free(interleaved);
    if (made != nullptr) {
        // These fields are not among the arguments of create_psurface, so they are carried over
        // here.
        made->degenerate_code = ps->degenerate_code;
        made->spare_flag = ps->spare_flag;
        made->partial_degeneracy = ps->partial_degeneracy;
    }
    return made;
}

// Must pass before load_refit_net, which reads the rows and knots unchecked. More poles than the
// degree means at least one span.
bool refit_input_ok(const GCO_Psurface* ps)
{
    return ps != nullptr && ps->kind == 'n' && ps->rows != nullptr && ps->uknots != nullptr &&
           ps->vknots != nullptr && ps->degree_u >= 1 && ps->degree_v >= 1 &&
           ps->ncols > ps->degree_u && ps->nrows > ps->degree_v;
}

// Steps 1 and 2 of every refit: the work net with its knot groups settled.
int settled_net(const GCO_Psurface* ps, Refit_Net* net)
{
    if (!refit_input_ok(ps)) return -1;
    if (load_refit_net(ps, net) != 0) return -1;
    // The net is freed here on failure, so callers just return.
    if (normalise_knot_multiplicities(net, DIRECTION_U) != 0 ||
        normalise_knot_multiplicities(net, 2) != 0) {
        free_refit_net(net);
        return -1;
    }
    return 0;
}

// Takes over the net and frees it whether or not a psurface was made. Renumbering comes first so
// that the new psurface gets the integer knots. The tables may be null and are filled only on
// success.
int finish_refit(const GCO_Psurface* ps, Refit_Net* net, GCO_Psurface** out,
                 Psurface_Refit_Tables* tables)
{
    Psurface_Refit_Tables t;
    renumber_patches(net->uk, net->ncols, net->du, &t.ucount, &t.uold, &t.unew);
    renumber_patches(net->vk, net->nrows, net->dv, &t.vcount, &t.vold, &t.vnew);
    *out = make_refit_psurface(ps, *net);
    free_refit_net(net);
    if (*out == nullptr) return -1;
    if (tables != nullptr) *tables = std::move(t);
    return 0;
}

} // namespace

int split_psurface_to_patches(const GCO_Psurface* ps, GCO_Psurface** out)
{
    *out = nullptr;
    Refit_Net net;
    if (settled_net(ps, &net) != 0) return -1;
    *out = make_refit_psurface(ps, net);
    free_refit_net(&net);
    return *out != nullptr ? 0 : -1;
}

int refit_psurface_plain(const GCO_Psurface* ps, GCO_Psurface** out, Psurface_Refit_Tables* tables)
{
    *out = nullptr;
    Refit_Net net;
    if (settled_net(ps, &net) != 0) return -1;
    return finish_refit(ps, &net, out, tables);
}

int refit_psurface_catia(const GCO_Psurface* ps, double vantry_min, GCO_Psurface** out,
                         Psurface_Refit_Tables* tables)
{
    *out = nullptr;
    Refit_Net net;
    if (settled_net(ps, &net) != 0) return -1;
    if (vantry_min > 0.0 && (net.ncols == 2 || net.nrows == 2)) {
        double max_error = -1.0;
        if (merge_short_patches(&net, vantry_min, &max_error) != 0) {
            print_info_message("Error in vantry refit option\n");
            free_refit_net(&net);
            // The merge may have changed the net before it failed, so that net is dropped and the
            // work starts again from the input.
            return refit_psurface_plain(ps, out, tables);
        }
    }
    return finish_refit(ps, &net, out, tables);
}
