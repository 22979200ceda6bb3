// Surface elements into psurfaces, exactly or by the continuity merge, with
// the knots of their B-spline block where it matches what was made; then
// their closed and degenerate sides.
#include "catia4/read/elements/bspline_surfaces.h"

#include <cmath>
#include <new>
#include <vector>

#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/bspline_curves.h"
#include "catia4/read/elements/curve_segments.h"
#include "catia4/read/elements/free_form_codes.h"
#include "catia4/read/elements/model_values.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The surface's values: the patch counts, then the patches from byte 32,
// each a header whose coefficients begin at its byte 40.
enum {
    // The patch counts and the first patch are placed from the start of the values, the orders
    // from the start of their own patch, whose byte 0 holds its length in 8-byte units.
    PATCHES_U_BYTE = 0,
    PATCHES_V_BYTE = 2,
    FIRST_PATCH_BYTE = 32,
    PATCH_ORDER_U_BYTE = 2,
    PATCH_ORDER_V_BYTE = 4,
    PATCH_HEADER_BYTES = 40
};
// The most points a net may hold: far beyond any surface the modeller makes.
constexpr long long MAX_NET_POINTS = 1LL << 21;
// Tolerances of the closure and degeneracy steps, in millimetres.
constexpr double CLOSED_MM = 0.01;
// Ten times tighter than CLOSED_MM, so that tidy_sides can prefer sides that have shrunk this far
// over those that pass the wider test alone.
constexpr double COLLAPSED_MM = 0.001;
constexpr double PARTIAL_MM = 1e-4;

// What one surface element becomes on its way to a psurface.
struct Surface_Work {
    Patch_Grid_V4 grid;
    int order_u = 0, order_v = 0, degree_u = 0, degree_v = 0;
    std::vector<double> x, y, z;
    // Size of the net in points: first that of the exact conversion, then that of the merged
    // surface if the merge succeeds.
    int cols = 0, rows = 0;
    std::vector<double> net, knots_u, knots_v; // net: 3 doubles per point, row after row
    // The exact conversion stores the net relative to this point.
    double origin[3] = {0.0, 0.0, 0.0};
};

// The B-spline block of a surface and its two parts, which point into it.
struct Surface_Block {
    // The knots of u and v point into this vector, so it must not change once the parts are read,
    // and a copy of the struct would still point at the original's bytes.
    std::vector<unsigned char> bytes;
    bool present = false;
    Bspline_Part_V4 u, v;
};

// One good direction is not used alone: present stays false if either part is damaged. U has to be
// read first, because its end is where V starts.
void load_surface_block(int model, int catia_id, Surface_Block* b)
{
    if (!load_bspline_block_v4(model, catia_id, &b->bytes)) return;
    const int n = static_cast<int>(b->bytes.size());
    b->present = bspline_block_part_v4(b->bytes.data(), n, 0, &b->u) &&
                 bspline_block_part_v4(b->bytes.data(), n, b->u.next, &b->v);
}

bool all_finite(const std::vector<double>& v)
{
    for (double d : v)
        if (!std::isfinite(d)) return false;
    return true;
}

// The patches unpacked and the net sized: false when they are damaged or too large.
bool take_patches(const unsigned char* values, int count, Surface_Work* w)
{
    // The walk proves that the coefficients of each patch lie inside the values. The unpacking
    // below relies on this, as it makes no checks of its own.
    if (!walk_surface_patches_v4(values, count, &w->grid)) return false;
    w->order_u = w->grid.largest_u;
    w->order_v = w->grid.largest_v;
    w->degree_u = w->order_u - 1;
    w->degree_v = w->order_v - 1;
    if (w->degree_u < 1 || w->degree_v < 1 || w->order_u > MAX_SEGMENT_ORDER_V4 ||
        w->order_v > MAX_SEGMENT_ORDER_V4)
        return false;
    // Neighbouring patches share a border, so 3 patches of degree 5 give 3 * 5 + 1 = 16 columns,
    // not 18.
    const long long cols = static_cast<long long>(w->grid.patches_u) * w->degree_u + 1;
    const long long rows = static_cast<long long>(w->grid.patches_v) * w->degree_v + 1;
    // Tested before the coefficient buffers are sized, so that damaged counts do not lead to a
    // huge allocation.
    if (cols > MAX_PCURVE_POLES_V4 || rows > MAX_PCURVE_POLES_V4 || cols * rows > MAX_NET_POINTS)
        return false;
    w->cols = static_cast<int>(cols);
    w->rows = static_cast<int>(rows);
    // Each patch gets a block of order_u * order_v per coordinate, whatever its own orders, so
    // that the place of a block follows from its index alone.
    const size_t size =
        static_cast<size_t>(w->grid.patches_u) * w->grid.patches_v * w->order_u * w->order_v;
    w->x.resize(size);
    w->y.resize(size);
    w->z.resize(size);
    unpack_surface_patches_v4(values, w->grid, w->order_u, w->order_v, w->x.data(), w->y.data(),
                              w->z.data());
    return all_finite(w->x) && all_finite(w->y) && all_finite(w->z);
}

void convert_patches(Surface_Work* w, bool continuity)
{
    const int pu = w->grid.patches_u, pv = w->grid.patches_v;
    // Sized for the exact conversion. A merged net lies in the same buffer, and its own cols and
    // rows then say how much of it counts.
    w->net.assign(3 * static_cast<size_t>(w->cols) * w->rows, 0.0);
    w->knots_u.assign(static_cast<size_t>(pu + 1) * w->degree_u, 0.0);
    w->knots_v.assign(static_cast<size_t>(pv + 1) * w->degree_v, 0.0);
    int cols = 0, rows = 0;
    // A single patch has no joint to merge, so it goes straight to the exact conversion.
    if (continuity && pu * pv >= 2 &&
        merge_patches_to_bspline_surface(
            pu, pv, w->degree_u, w->degree_v, w->x.data(), w->y.data(), w->z.data(), w->origin,
            catia4_driver_settings.cont_tolerance, &cols, &rows, w->net.data(), w->knots_u.data(),
            w->knots_v.data()) == 0) {
        w->cols = cols;
        w->rows = rows;
        return;
    }
    // The constant coefficients of the first patch are its corner at u = v = 0, so the first pole
    // becomes (0, 0, 0). Set after the merge attempt, which is handed the same origin array.
    for (int c = 0; c < 3; ++c) w->origin[c] = (c == 0 ? w->x : c == 1 ? w->y : w->z)[0];
    patches_to_bspline_surface(pu, pv, w->degree_u, w->degree_v, w->x.data(), w->y.data(),
                               w->z.data(), w->origin, w->net.data(), w->knots_u.data(),
                               w->knots_v.data());
}

void dump_part(const Bspline_Part_V4& p, const char* d, const char* start, const char* end)
{
    print_debug_message(" Number of control points %s npt%s   %d\n", d, d[0] == 'U' ? "u" : "v",
                        p.poles);
    print_debug_message(" Degree of the curve %s      ndeg%s  %d\n", d, d[0] == 'U' ? "u" : "v",
                        p.degree);
    print_debug_message(" Rationality index %s        irat%s  %d %s form\n", d,
                        d[0] == 'U' ? "u" : "v", p.rational,
                        p.rational == BLOCK_POLYNOMIAL ? "Polynomial" : "Rational");
    print_debug_message(" Type of knot sequence %s    itypn%s %d %s sequence\n", d,
                        d[0] == 'U' ? "u" : "v", p.knot_type,
                        p.knot_type == BLOCK_UNIFORM ? "Uniform" : "Non-uniform");
    print_debug_message(" Starting Parameter %s       %s   %lf\n", d, start, p.start);
    print_debug_message(" Ending Parameter %s         %s   %lf\n", d, end, p.end);
    const std::vector<double> knots = bspline_part_knots_v4(p);
    if (knots.empty()) {
        print_debug_message(" Knot vector not stored along %s\n", d);
        return;
    }
    print_debug_message(" Knot vector along %s\n", d);
    for (size_t i = 0; i < knots.size(); ++i)
        print_debug_message(" T(%d) %lf\n", static_cast<int>(i), knots[i]);
}

// The block's knots of a direction where its B-spline is the one made: 1
// taken, 0 not matching, -1 not clamped.
int block_knots(const Bspline_Part_V4& p, int poles, int degree, std::vector<double>* knots)
{
    // A merge can change the pole count, so both numbers are compared with the net as it now
    // stands. A mismatch leaves *knots untouched.
    if (p.poles != poles || p.degree != degree) return 0;
    const std::vector<double> stored = bspline_part_knots_v4(p);
    return make_inner_knots(p.degree, p.poles, p.start, p.end,
                            stored.empty() ? nullptr : stored.data(), knots->data()) == 0
               ? 1
               : -1;
}

void apply_block(const Surface_Block& b, Surface_Work* w)
{
    if (debug_level == V4_DEBUG_BSPLINE_DUMP) {
        print_debug_message(" Length of B-Spline block LEN     %d\n", b.u.length);
        dump_part(b.u, "U", "udeb", "ufin");
        dump_part(b.v, "V", "vdeb", "vfin");
    }
    // A result of 0 warns and goes on, so V can still take its stored knots, while -1 ends the
    // function and V keeps the knots of the conversion.
    const int u = block_knots(b.u, w->cols, w->degree_u, &w->knots_u);
    if (u == 0) {
        print_warn_message("Warning: Unable to calculate correct U control polygon\n");
        print_warn_message("         to use the associated knot sequence\n");
    }
    if (u < 0) {
        print_warn_message("Warning: : Non standard knot sequence found for U bspline\n");
        return;
    }
    // By now U may already hold the block's knots; a failure in V does not take them back.
    const int v = block_knots(b.v, w->rows, w->degree_v, &w->knots_v);
    if (v == 0) {
        print_warn_message("Warning: Unable to calculate correct V control polygon\n");
        print_warn_message("         and use the associated knot sequence\n");
    } else if (v < 0) {
        print_warn_message("Warning: : Non standard knot sequence found for V bspline\n");
    }
}

GCO_Psurface* make_psurface(const Surface_Work& w)
{
    // Counted from cols and rows, not from the length of net, which can be larger after a merge.
    const size_t n = static_cast<size_t>(w.cols) * w.rows;
    std::vector<double> points(4 * n);
    for (size_t i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) points[4 * i + c] = w.net[3 * i + c];
        points[4 * i + 3] = 1.0;
    }
    return create_psurface(GCO_PSURFACE_NURBS, w.degree_u, w.degree_v, w.cols, w.rows,
                           points.data(), 0.0, w.knots_u.data(), w.knots_v.data(), w.origin, 0, 0,
                           0, 0, 0, 0, 0);
}

// Closed directions made exact, degenerate sides collapsed, and the partial
// degeneracy check where no side is degenerate.
void tidy_sides(GCO_Psurface* ps)
{
    // Divides the millimetre tolerances into model units: with a factor of 25.4, 0.01 mm becomes
    // about 0.00039 units.
    const double u = units_factor;
    UvBox box;
    int uc = 0, vc = 0, ucode = 0, vcode = 0;
    psurface_closed_flags(ps, CLOSED_MM / u, &uc, &vc, &box);
    // Measured before psurface_close_sides runs, so the codes describe the surface as it was
    // converted.
    psurface_degenerate_flags(ps, CLOSED_MM / u, &ucode, &vcode, &box);
    if (uc == 1 || vc == 1) psurface_close_sides(ps, uc, vc);
    ps->uclosed = static_cast<int16_t>(uc);
    ps->vclosed = static_cast<int16_t>(vc);
    if (ucode != 0 || vcode != 0) {
        // The sides are now tested again with the narrow tolerance. A side of 0.005 mm was flagged
        // by the wide test but is not by this one. If the narrow test finds any side, just its
        // finds are collapsed; if it finds none, the wide test's finds go through the filter and
        // what remains is collapsed.
        ps->degenerate_code = 0;
        int u2 = 0, v2 = 0;
        psurface_degenerate_flags(ps, COLLAPSED_MM / u, &u2, &v2, &box);
        if (u2 != 0 || v2 != 0) {
            psurface_collapse_degenerate_sides(ps, u2, v2);
            return;
        }
        psurface_filter_degenerate_sides(ps, &ucode, &vcode);
        if (ucode != 0 || vcode != 0) {
            psurface_collapse_degenerate_sides(ps, ucode, vcode);
            return;
        }
    }
    // Reached when no side was collapsed, either because the wide test found nothing or because
    // the filter cleared what it found. A nonzero pdegen setting skips the check here.
    if (catia4_driver_settings.pdegen == 0) check_surface_partial_degeneracy(ps, PARTIAL_MM / u);
}

} // namespace

// Records the start and orders of each patch without reading a coefficient. The grid must come in
// empty, since entries are appended and the largest orders can only grow.
bool walk_surface_patches_v4(const unsigned char* values, int count, Patch_Grid_V4* grid)
{
    const long long bytes = 8LL * count;
    if (bytes < FIRST_PATCH_BYTE) return false;
    grid->patches_u = value_word16(values, PATCHES_U_BYTE);
    grid->patches_v = value_word16(values, PATCHES_V_BYTE);
    if (grid->patches_u < 1 || grid->patches_v < 1) return false;
    const long long n = static_cast<long long>(grid->patches_u) * grid->patches_v;
    long long at = FIRST_PATCH_BYTE;
    // The counts may promise far more patches than there are, but a patch that passes the checks
    // takes at least 40 + 24 = 64 bytes, so the loop stops where the values end.
    for (long long k = 0; k < n; ++k) {
        if (at + PATCH_HEADER_BYTES > bytes) return false;
        const int length = value_word16(values, at);
        const int ou = value_word16(values, at + PATCH_ORDER_U_BYTE);
        const int ov = value_word16(values, at + PATCH_ORDER_V_BYTE);
        // Three coordinates of 8 bytes per coefficient: orders 4 and 4 give 24 * 16 = 384 bytes,
        // and with the 40 of the header the length must be at least 53 units.
        const long long coefs = 24LL * ou * ov;
        // Its coefficients must lie inside its own length and inside the values.
        if (ou < 1 || ov < 1 || 8LL * length < PATCH_HEADER_BYTES + coefs ||
            at + PATCH_HEADER_BYTES + coefs > bytes)
            return false;
        grid->starts.push_back(at);
        grid->orders_u.push_back(ou);
        grid->orders_v.push_back(ov);
        if (ou > grid->largest_u) grid->largest_u = ou;
        if (ov > grid->largest_v) grid->largest_v = ov;
        // Steps by the patch's stated length, not by the size of its coefficients, so spare bytes
        // behind them are skipped.
        at += 8LL * length;
    }
    return true;
}

void unpack_surface_patches_v4(const unsigned char* values, const Patch_Grid_V4& grid, int order_u,
                               int order_v, double* x, double* y, double* z)
{
    const int pu = grid.patches_u, pv = grid.patches_v;
    const size_t block = static_cast<size_t>(order_u) * order_v;
    double* out[3] = {x, y, z};
    // Patches of lower order leave their higher powers at 0, which is the same polynomial written
    // at the common order.
    for (double* o : out) std::fill(o, o + block * pu * pv, 0.0);
    for (int iu = 0; iu < pu; ++iu)
        for (int iv = 0; iv < pv; ++iv) {
            // The values store the patches with v running fastest, the output has u fastest. In a
            // grid of 2 by 3, the patch at iu = 1, iv = 0 is number 3 in the values and block 1 in
            // the output.
            const int stored = iu * pv + iv;
            const int ou = grid.orders_u[stored], ov = grid.orders_v[stored];
            // An index in 8-byte values, not bytes: the first patch starts at byte 32, so its
            // coefficients begin at (32 + 40) / 8 = 9.
            const long long first = (grid.starts[stored] + PATCH_HEADER_BYTES) / 8;
            const size_t to = (static_cast<size_t>(iu) + static_cast<size_t>(iv) * pu) * block;
            // The source is packed by the patch's own ou, the target by order_u. With ou = 3 and
            // order_u = 4, the coefficient r = 0, s = 1 is read 3 places in and written 4 places
            // in.
            for (int c = 0; c < 3; ++c)
                for (int s = 0; s < ov; ++s)
                    for (int r = 0; r < ou; ++r)
                        out[c][to + r + static_cast<size_t>(s) * order_u] = model_value(
                            values, static_cast<int>(first + static_cast<long long>(c) * ou * ov +
                                                     r + static_cast<long long>(s) * ou));
        }
}

// Turns power coefficients on the unit square into Bezier poles: first along u for each power of
// v, then along v on that result. The origin is taken off the finished poles, because it shifts
// points; subtracted from each coefficient it would change the shape.
void patch_coeffs_to_poles(const double* x, const double* y, const double* z, int degree_u,
                           int degree_v, const double origin[3], double* poles)
{
    const int gu = degree_u + 1, gv = degree_v + 1;
    // B[k][r] = C(k, r) / C(d, r) for r <= k: the curve conversion, one direction at a time.
    auto table = [](int d) {
        const int g = d + 1;
        std::vector<double> b(static_cast<size_t>(g) * g, 0.0), outer(g, 1.0);
        // Binomials of the degree, each built from the one before: 1, 3, 3, 1 for d = 3.
        for (int k = 1; k <= d; ++k) outer[k] = outer[k - 1] * (d - k + 1) / k;
        for (int k = 0; k <= d; ++k) {
            double row = 1.0;
            for (int r = 0; r <= k; ++r) {
                if (r > 0) row = row * (k - r + 1) / r;
                // For d = 3 the row k = 2 is 1, 2/3, 1/3. Entries with r above k stay 0, and the
                // sums below stop at the diagonal.
                b[static_cast<size_t>(k) * g + r] = row / outer[r];
            }
        }
        return b;
    };
    const std::vector<double> bu = table(degree_u), bv = table(degree_v);
    const double* in[3] = {x, y, z};
    std::vector<double> t(static_cast<size_t>(gu) * gv);
    for (int c = 0; c < 3; ++c) {
        for (int s = 0; s < gv; ++s)
            for (int k = 0; k < gu; ++k) {
                double sum = 0.0;
                for (int r = 0; r <= k; ++r) sum += bu[k * gu + r] * in[c][r + s * gu];
                t[k + s * gu] = sum;
            }
        for (int j = 0; j < gv; ++j)
            for (int k = 0; k < gu; ++k) {
                double sum = 0.0;
                for (int s = 0; s <= j; ++s) sum += bv[j * gv + s] * t[k + s * gu];
                poles[3 * (k + j * gu) + c] = sum - origin[c];
            }
    }
}

// Converts the patches one by one and lays their poles into a single net whose joints fall on
// whole-number parameters. All patches use the same origin, as differing ones would pull the net
// apart at the joints.
int patches_to_bspline_surface(int patches_u, int patches_v, int degree_u, int degree_v,
                               const double* x, const double* y, const double* z,
                               const double origin[3], double* net, double* knots_u,
                               double* knots_v)
{
    const int gu = degree_u + 1, gv = degree_v + 1;
    const int cols = patches_u * degree_u + 1;
    const size_t block = static_cast<size_t>(gu) * gv;
    int k = 0;
    // As many equal knots as the degree at the ends and at each joint: degree 3 and 2 patches give
    // 0 0 0 1 1 1 2 2 2, one fewer at either end than a full clamped vector has.
    for (int i = 0; i < degree_u; ++i) knots_u[k++] = 0.0;
    for (int p = 1; p <= patches_u; ++p)
        for (int i = 0; i < degree_u; ++i) knots_u[k++] = p;
    k = 0;
    for (int i = 0; i < degree_v; ++i) knots_v[k++] = 0.0;
    for (int p = 1; p <= patches_v; ++p)
        for (int i = 0; i < degree_v; ++i) knots_v[k++] = p;
    std::vector<double> poles(3 * block);
    for (int iv = 0; iv < patches_v; ++iv)
        for (int iu = 0; iu < patches_u; ++iu) {
            // The same block order that unpack_surface_patches_v4 writes, with u running fastest.
            const size_t at =
                (static_cast<size_t>(iu) + static_cast<size_t>(iv) * patches_u) * block;
            patch_coeffs_to_poles(x + at, y + at, z + at, degree_u, degree_v, origin, poles.data());
            for (int j = 0; j < gv; ++j)
                for (int i = 0; i < gu; ++i) {
                    // With degree_u = 3, patch 0 fills columns 0 to 3 and patch 1 columns 3 to 6.
                    // The shared column is written twice, and the later patch's poles stay.
                    const size_t to = static_cast<size_t>(iv * degree_v + j) * cols +
                                      static_cast<size_t>(iu * degree_u + i);
                    for (int c = 0; c < 3; ++c) net[3 * to + c] = poles[3 * (i + j * gu) + c];
                }
        }
    return 0;
}

// A missing or damaged block does not fail the element, which is then converted from its patches
// alone. *out is written on success only.
int read_surface_cat(int model, int catia_id, const unsigned char* values, int count,
                     GCO_Psurface** out)
{
    Surface_Block block;
    load_surface_block(model, catia_id, &block);
    Surface_Work w;
    try {
        if (!take_patches(values, count, &w)) return -1;
        // A block says the surface was a B-spline: its joints are fitted again.
        convert_patches(&w, catia4_driver_settings.cont != 0 || block.present);
    } catch (const std::bad_alloc&) {
        print_error_message("Error: Malloc failed for surface\n");
        return -1;
    }
    // Has to follow the conversion, because a direction takes the block's knots only if its pole
    // count and degree agree with the net.
    if (block.present) apply_block(block, &w);
    GCO_Psurface* ps = make_psurface(w);
    if (!ps) return -1;
    // Changes the finished psurface in place, so the dump below shows it with its sides already
    // tidied.
    tidy_sides(ps);
    if (debug_level == V4_DEBUG_BSPLINE_DUMP && block.present) print_psurface(ps);
    *out = ps;
    return 0;
}
