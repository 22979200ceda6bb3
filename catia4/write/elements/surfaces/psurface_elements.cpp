/*
 * Turns a control net of kind z, s or n into one surface element, by one of two routes. The entry
 * routine looks at the kind and the weights: a rational net with its own knots can go out as
 * poles, weights and distinct knots, and the rest become power-basis patches in a packed block
 * that is written and then freed. The converters of the second route check their net, move it to
 * its first control point, make the patches and leave pack_patches to add the shift back. The net
 * checks must come first, because the helpers index the rows without testing them.
 */
#include "catia4/write/elements/surfaces/psurface_elements.h"

#include <climits>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/surfaces/nurbs_surfaces.h"
#include "catia4/write/elements/surfaces/psurface_patches.h"
#include "catia4/write/elements/surfaces/surface_patchwork.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/writer_codes.h"
#include "catia4/write/write_settings.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/surface_records.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double WEIGHT_ONE = 1e-7;    // a weight this near 1 is 1
constexpr double DISTINCT_KNOT = 1e-6; // of the NURBS form's knot vector
constexpr int HIGHEST_DEGREE = 9;      // of the patches fitted within surfopt
// The dump is tied to this exact level: a higher debug_level does not bring it.
constexpr int PSURFACE_DUMP_LEVEL = 25;
constexpr int DUMP_PER_LINE = 6;
constexpr int LARGEST_HALFWORD = 0x7FFF;
// Counted in units of 8 bytes, so that the byte size of the packed block still fits an int.
constexpr int64_t LARGEST_PACKED_UNITS = INT_MAX / 8;

// A row holds its points as x, y, z, weight, and k counts along u first. With 4 columns, k = 6 is
// row 1, column 2, and its weight is double 11 of that row.
double weight_at(const GCO_Psurface* ps, int k)
{
    return ps->rows[k / ps->ncols][4 * (k % ps->ncols) + 3];
}

int point_count(const GCO_Psurface* ps)
{
    return ps->ncols * ps->nrows;
}

// Passes only when each row pointer is set, so that later loops can index the rows without
// looking. The length of a row is not tested.
bool has_net(const GCO_Psurface* ps)
{
    if (ps->rows == nullptr || ps->ncols < 1 || ps->nrows < 1) return false;
    for (int r = 0; r < ps->nrows; ++r)
        if (ps->rows[r] == nullptr) return false;
    return true;
}

// A net of at least one patch each way, and its knots for kind n.
bool has_patches(const GCO_Psurface* ps)
{
    // A direction of degree n needs n + 1 points for one patch: 4 columns pass at degree 3, 3 do
    // not. Knots are asked for with kind n alone, since kind s makes its own.
    return has_net(ps) && ps->degree_u >= 1 && ps->degree_v >= 1 && ps->ncols > ps->degree_u &&
           ps->nrows > ps->degree_v &&
           (ps->kind != 'n' || (ps->uknots != nullptr && ps->vknots != nullptr));
}

int refuse_net()
{
    print_error_message("Error - psurface control net incomplete - not converted\n");
    return CATIA_PSURFACE_NOT_CONVERTED;
}

// The weights: marked when one differs from 1; a negative one rules the
// NURBS form out. Every weight is looked at: a net whose only weight off 1
// is negative is still rational, and its patches must be fitted as such.
struct Weight_Scan {
    bool marked = false;
    bool negative = false;
};
Weight_Scan scan_weights(const GCO_Psurface* ps)
{
    Weight_Scan scan;
    for (int k = 0; k < point_count(ps); ++k) {
        const double w = weight_at(ps, k);
        // A weight of -1 sets both flags, 2 sets only marked, and 1.00000001 sets neither.
        if (w < 0.0) scan.negative = true;
        if (std::fabs(w - 1.0) > WEIGHT_ONE) scan.marked = true;
    }
    return scan;
}

// The net less its first point, and the weights; the patches are fitted
// as rational only when a weight differs from 1.
struct Shifted_Net {
    std::vector<double> points, weights;
    double first[3] = {0.0, 0.0, 0.0};
    int rational = 0;
};
Shifted_Net shifted_net(const GCO_Psurface* ps)
{
    Shifted_Net n;
    const int count = point_count(ps);
    n.points.resize(3 * static_cast<size_t>(count));
    n.weights.resize(static_cast<size_t>(count));
    // Row 0 is read without a test, so the net has to have passed has_net, which also rules out a
    // count of 0.
    for (int a = 0; a < 3; ++a) n.first[a] = ps->rows[0][a];
    for (int k = 0; k < count; ++k) {
        const double* p = ps->rows[k / ps->ncols] + 4 * (k % ps->ncols);
        for (int a = 0; a < 3; ++a) n.points[3 * k + a] = p[a] - n.first[a];
        n.weights[k] = p[3];
    }
    // Both conditions are needed: with the flag set but the weights within 1e-7 of 1 the net is
    // treated as polynomial, and its patches keep their own degrees.
    n.rational = ps->rational == 1 && scan_weights(ps).marked ? 1 : 0;
    return n;
}

// The result borrows the vectors of n and the knot arrays, so these must outlive it. Points go in
// as x, y, z triples, with the weights apart.
Catia_Patch_Net patch_net(const GCO_Psurface* ps, const Shifted_Net& n, const double* uknots,
                          const double* vknots)
{
    Catia_Patch_Net net;
    net.points = n.points.data();
    net.ncols = ps->ncols;
    net.nrows = ps->nrows;
    net.du = ps->degree_u;
    net.dv = ps->degree_v;
    net.uknots = uknots;
    net.vknots = vknots;
    net.rational = n.rational;
    net.weights = n.weights.data();
    return net;
}

// The first point and the origin into every constant coefficient, then
// the packed surface.
int pack_patches(const GCO_Psurface* ps, const double* first, Catia_Power_Patches& patches,
                 unsigned char** packed)
{
    const int c = patches.du + 1, d = patches.dv + 1;
    // The size is checked before anything is allocated. The two patch counts are read back later
    // from halfwords of the packed block, so 32768 patches in one direction are refused here
    // rather than packed.
    const int64_t units = packed_surface_units_catia(patches.a, patches.b, c, d);
    if (patches.a > LARGEST_HALFWORD || patches.b > LARGEST_HALFWORD ||
        patch_units_catia(c, d) > LARGEST_HALFWORD || units > LARGEST_PACKED_UNITS) {
        print_error_message("Error - psurface of %d x %d patches too large - not converted\n",
                            patches.a, patches.b);
        return CATIA_PSURFACE_NOT_CONVERTED;
    }
    const double shift[3] = {first[0] + ps->origin.x, first[1] + ps->origin.y,
                             first[2] + ps->origin.z};
    const size_t block = 3 * static_cast<size_t>(c) * d;
    // A patch is a block of 3 c d doubles whose first three are the coefficient of u^0 v^0, so
    // adding the shift there moves the whole patch. For bicubic patches a block is 48 doubles, and
    // patch 2 starts at 96.
    for (size_t k = 0; k < static_cast<size_t>(patches.a) * patches.b; ++k)
        for (int a = 0; a < 3; ++a) patches.coefficients[k * block + a] += shift[a];
    *packed = static_cast<unsigned char*>(catia_calloc(static_cast<size_t>(units), 8));
    if (*packed == nullptr) return CATIA_IDENT_NO_MEMORY;
    pack_surface_catia(patches.a, patches.b, c, d, patches.coefficients.data(), *packed);
    return CATIA_OK;
}

int convert_bspline(const GCO_Psurface* ps, const double* uknots, const double* vknots,
                    bool within_surfopt, unsigned char** packed)
{
    const Shifted_Net n = shifted_net(ps);
    const Catia_Patch_Net net = patch_net(ps, n, uknots, vknots);
    Catia_Power_Patches patches;
    const int status = within_surfopt
                           ? bspline_net_to_power_patches_opt(net, HIGHEST_DEGREE,
                                                              catia_surfopt_tolerance(), &patches)
                           : bspline_net_to_power_patches(net, &patches);
    // Any failure of the splitting becomes this one status; the splitter has already printed an
    // error line with the cause.
    if (status != 0) return CATIA_PSURFACE_NOT_CONVERTED;
    return pack_patches(ps, n.first, patches, packed);
}

// ---- the NURBS form

// A direction's full knot vector (the stored one with its end values once
// more) and its distinct values with their cumulative multiplicities.
struct Nurbs_Direction {
    std::vector<double> full, distinct;
    std::vector<int> cumulative;
};
// Needs at least one stored knot. Degree 3 with 4 points: 0 0 0 1 1 1 becomes 0 0 0 0 1 1 1 1,
// with distinct values 0, 1 and cumulative counts 4, 8.
Nurbs_Direction nurbs_direction(const double* stored, int count)
{
    Nurbs_Direction d;
    d.full.push_back(stored[0]);
    d.full.insert(d.full.end(), stored, stored + count);
    d.full.push_back(stored[count - 1]);
    int running = 0;
    for (double v : d.full) {
        ++running;
        // A knot is compared with the value its group began with, not with the knot before it, so
        // a slow creep of close knots still opens a new group once it passes the tolerance. The
        // tolerance is absolute here, whatever the knot range.
        if (!d.distinct.empty() && !(std::fabs(v - d.distinct.back()) > DISTINCT_KNOT)) {
            d.cumulative.back() = running;
            continue;
        }
        d.distinct.push_back(v);
        d.cumulative.push_back(running);
    }
    return d;
}

void dump_values(const char* lead, int count, const std::function<void(int)>& value)
{
    print_debug_message("%s", lead);
    for (int i = 0; i < count; ++i) {
        value(i);
        // Ends the line after each sixth value; the test after the loop closes a line left partly
        // filled, so 12 values give two lines and 13 give three.
        if ((i + 1) % DUMP_PER_LINE == 0) print_message_continuation("\n");
    }
    if (count % DUMP_PER_LINE != 0) print_message_continuation("\n");
}

// The head format must take three ints and then two doubles, the third int being the constant 1.
// The direction must hold at least one knot, since its front and back are read.
void dump_direction(const char* head, const char* mult, const char* knots, const Nurbs_Direction& d,
                    int uniform)
{
    print_debug_message(head, static_cast<int>(d.distinct.size()), uniform, 1, d.distinct.front(),
                        d.distinct.back());
    dump_values(mult, static_cast<int>(d.cumulative.size()),
                [&](int i) { print_message_continuation(" %5d", d.cumulative[i]); });
    dump_values(knots, static_cast<int>(d.full.size()),
                [&](int i) { print_message_continuation(" %12f", d.full[i]); });
}

// The poles shown already include the origin, which is still separate in the psurface printed
// first.
void dump_nurbs_form(const GCO_Psurface* ps, const std::vector<double>& poles,
                     const std::vector<double>& weights, const Nurbs_Direction& u,
                     const Nurbs_Direction& v)
{
    print_psurface(ps);
    print_debug_message("icrea %d npolu %d npolv %d\n", 0, ps->ncols, ps->nrows);
    for (int k = 0; k < point_count(ps); ++k)
        print_debug_message("pole[%3d][%3d] %12f %12f %12f %f\n", k % ps->ncols, k / ps->ncols,
                            poles[3 * k], poles[3 * k + 1], poles[3 * k + 2], weights[k]);
    print_debug_message("irat  %d ndegu %d ndegv %d \n", 1, ps->degree_u, ps->degree_v);
    dump_direction("nbvnsu %d iuniu %d imodu %d uneb %12f ufin %12f\n", "multu ", "vnu ", u,
                   ps->uniform_u);
    dump_direction("nbvnsv %d iuniv %d imodv %d vdeb %12f vfin %12f\n", "multv ", "vnv ", v,
                   ps->uniform_v);
}

// Needs a net that passed has_patches, for its rows and both knot arrays. The poles go out with
// the origin added and are not multiplied by their weights. Only element[0] is handed on, so
// element[1] stays as the caller set it.
int write_nurbs_form(const GCO_Psurface* ps, int32_t element[2])
{
    const int count = point_count(ps);
    std::vector<double> poles(3 * static_cast<size_t>(count)), weights(static_cast<size_t>(count));
    const double origin[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    for (int k = 0; k < count; ++k) {
        const double* p = ps->rows[k / ps->ncols] + 4 * (k % ps->ncols);
        for (int a = 0; a < 3; ++a) poles[3 * k + a] = p[a] + origin[a];
        weights[k] = p[3];
    }
    // A direction stores points + degree - 1 knots: 7 columns of degree 3 have 9.
    const Nurbs_Direction u = nurbs_direction(ps->uknots, ps->ncols + ps->degree_u - 1);
    const Nurbs_Direction v = nurbs_direction(ps->vknots, ps->nrows + ps->degree_v - 1);
    if (debug_level == PSURFACE_DUMP_LEVEL) dump_nurbs_form(ps, poles, weights, u, v);
    Catia_Nurbs_Surface s;
    s.ncols = ps->ncols;
    s.nrows = ps->nrows;
    s.du = ps->degree_u;
    s.dv = ps->degree_v;
    // The structure only points into the local vectors, so they must stay unchanged until the
    // writer has returned.
    s.poles = poles.data();
    s.weights = weights.data();
    s.nu = static_cast<int>(u.distinct.size());
    s.nv = static_cast<int>(v.distinct.size());
    s.cumulative_u = u.cumulative.data();
    s.cumulative_v = v.cumulative.data();
    s.knots_u = u.distinct.data();
    s.knots_v = v.distinct.data();
    s.us = u.distinct.front();
    s.ue = u.distinct.back();
    s.vs = v.distinct.front();
    s.ve = v.distinct.back();
    s.source = ps;
    return wr_nurbs_surface_catia(s, &element[0]);
}

int packed_of_kind(const GCO_Psurface* ps, unsigned char** packed)
{
    switch (ps->kind) {
    case 'z': return bezier_psurface_to_packed_catia(ps, packed);
    case 's': return bspline_psurface_to_packed_catia(ps, packed);
    // Kind n lands here, and so would an unknown kind, which is why the caller tests known_kind
    // first.
    default: return nurbs_psurface_to_packed_catia(ps, packed);
    }
}

bool known_kind(const GCO_Psurface* ps)
{
    return ps->kind == 'z' || ps->kind == 's' || ps->kind == 'n';
}

} // namespace

int bezier_psurface_to_packed_catia(const GCO_Psurface* ps, unsigned char** packed)
{
    *packed = nullptr;
    const int du = ps->degree_u, dv = ps->degree_v;
    // A single Bezier patch has exactly degree + 1 points each way: 4 x 4 passes at degrees 3 x 3,
    // 5 x 4 does not. Knots play no part in this kind.
    if (!has_net(ps) || du < 1 || dv < 1 || ps->ncols != du + 1 || ps->nrows != dv + 1) {
        print_error_message("Error - Bezier psurface of %d x %d points for degrees %d x %d - not "
                            "converted\n",
                            ps->ncols, ps->nrows, du, dv);
        return CATIA_PSURFACE_NOT_CONVERTED;
    }
    const Shifted_Net n = shifted_net(ps);
    Catia_Power_Patches patches;
    patches.a = patches.b = 1;
    patches.du = du;
    patches.dv = dv;
    patches.coefficients.resize(n.points.size());
    bezier_patch_to_monomial(n.points.data(), du, dv, patches.coefficients.data());
    return pack_patches(ps, n.first, patches, packed);
}

int bspline_psurface_to_packed_catia(const GCO_Psurface* ps, unsigned char** packed)
{
    *packed = nullptr;
    const int du = ps->degree_u, dv = ps->degree_v;
    if (!has_patches(ps)) return refuse_net();
    // The sizes follow the stored form that the splitter reads, points + degree - 1. After
    // has_patches that is at least twice the degree, enough for one span.
    std::vector<double> uknots(static_cast<size_t>(ps->ncols + du - 1)),
        vknots(static_cast<size_t>(ps->nrows + dv - 1));
    make_uniform_knots(du, static_cast<int>(uknots.size()), uknots.data());
    make_uniform_knots(dv, static_cast<int>(vknots.size()), vknots.data());
    return convert_bspline(ps, uknots.data(), vknots.data(), false, packed);
}

int nurbs_psurface_to_packed_catia(const GCO_Psurface* ps, unsigned char** packed)
{
    *packed = nullptr;
    if (!has_patches(ps)) return refuse_net();
    return convert_bspline(ps, ps->uknots, ps->vknots, catia_write_settings.surface_opt, packed);
}

int wr_psurface_element_catia(GCO_Psurface* ps, bool nurbs_wanted, int32_t element[2], int* a,
                              int* b)
{
    if (ps == nullptr || !known_kind(ps)) {
        print_screen_message("Unrecognised surface type\n");
        return CATIA_PSURFACE_UNKNOWN_KIND;
    }
    // When one of these conditions fails, no warning is given. A net that fails has_patches goes
    // on to its converter, which refuses it with an error line.
    if (ps->kind == 'n' && nurbs_wanted && ps->rational == 1 && has_patches(ps)) {
        const Weight_Scan scan = scan_weights(ps);
        // Past this return the weights are either 1 throughout or include a negative one. In the
        // second case, say 1, 2, -1, the patches below are still fitted as rational.
        if (scan.marked && !scan.negative) return write_nurbs_form(ps, element);
        print_warn_message(
            scan.negative
                ? "Warning: Created Bezier surface because surface contains negative weights\n"
                : "Warning: Created Bezier surface beacuse all weights == 1.0\n");
    }
    unsigned char* packed = nullptr;
    int status = packed_of_kind(ps, &packed);
    // The counts are read from the block before it is written, so the caller has them even when
    // the writer fails.
    if (status == CATIA_OK) {
        *a = packed_halfword_catia(packed, CATIA_SURFACE_A_BYTE);
        *b = packed_halfword_catia(packed, CATIA_SURFACE_B_BYTE);
        status = wr_patch_surface_catia(packed, element);
    }
    // Reached after a failed conversion too: the pointer is then null, and free does nothing.
    std::free(packed);
    return status;
}
