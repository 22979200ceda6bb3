// PK repairs of geometry and topology: self-intersections and degeneracies of
// curves and surfaces, edges, faces and shells; with their releases.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/geometry_checks.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/pk/pk_arrays.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <TopExp.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>

using namespace kernel;

namespace {

// A first or last leg of a B-curve's control polygon shorter than this leaves
// the curve almost without a tangent there: a degeneracy.
constexpr double degenerate_leg = 1e-6;

// --- geometry
int surface_of(int tag, Handle(Geom_Surface) * s)
{
    int code = 0;
    const Geometry* g = need_surface(tag, &code);
    if (g != nullptr) *s = g->surface;
    return code;
}

int curve_of(int tag, Handle(Geom_Curve) * c)
{
    int code = 0;
    const Geometry* g = need_curve(tag, &code);
    if (g == nullptr) return code;
    if (g->curve.IsNull()) return KI_wrong_class;
    *c = g->curve;
    return 0;
}

int find_surface_crossings(int surf, int* n, PK_SURF_self_int_t** out)
{
    Handle(Geom_Surface) s;
    if (int code = surface_of(surf, &s)) return code;
    std::vector<PK_SURF_self_int_t> found;
    if (Handle(Geom_Plane)::DownCast(s).IsNull())
        for (const Surface_Crossing& x : surface_self_crossings(s)) {
            PK_SURF_self_int_t r{};
            std::copy(x.uv, x.uv + 4, r.uv);
            r.position[0] = x.point.X(), r.position[1] = x.point.Y(), r.position[2] = x.point.Z();
            found.push_back(r);
        }
    return give_array(found, n, out);
}

// Self-intersections are found, not mended here: the answer says so.
int fix_crossings_surface(int surf, int* n, int** out, int* status)
{
    Handle(Geom_Surface) s;
    if (int code = surface_of(surf, &s)) return code;
    const bool clean =
        !Handle(Geom_Plane)::DownCast(s).IsNull() || surface_self_crossings(s).empty();
    *status = clean ? KI_fix_surface_done : KI_fix_not_done;
    return give_array(clean ? std::vector<int>{surf} : std::vector<int>(), n, out);
}

int find_surface_degens(int surf, double tol, int* n, PK_SURF_degen_t** out)
{
    Handle(Geom_Surface) s;
    if (int code = surface_of(surf, &s)) return code;
    std::vector<PK_SURF_degen_t> found;
    if (auto b = Handle(Geom_BSplineSurface)::DownCast(s))
        for (const Surface_Degeneracy& d : surface_degeneracies(b, tol)) {
            PK_SURF_degen_t r{};
            r.side = d.side;
            r.position[0] = d.point.X(), r.position[1] = d.point.Y(), r.position[2] = d.point.Z();
            found.push_back(r);
        }
    return give_array(found, n, out);
}

int fix_surface_degens(int surf, double tol, int* fixed)
{
    Handle(Geom_Surface) s;
    if (int code = surface_of(surf, &s)) return code;
    if (!(tol > 0)) return KI_bad_tolerance;
    auto b = Handle(Geom_BSplineSurface)::DownCast(s);
    *fixed = b.IsNull() || surface_degeneracies(b, tol).empty()
                 ? surf
                 : add_surface(fix_surface_degeneracies(b, tol));
    return 0;
}

int find_curve_crossings(int curve, int* n, PK_CURVE_self_int_t** out)
{
    Handle(Geom_Curve) c;
    if (int code = curve_of(curve, &c)) return code;
    std::vector<PK_CURVE_self_int_t> found;
    for (const Curve_Crossing& x : curve_self_crossings(c)) {
        PK_CURVE_self_int_t r{};
        r.t[0] = x.t[0], r.t[1] = x.t[1];
        r.position[0] = x.point.X(), r.position[1] = x.point.Y(), r.position[2] = x.point.Z();
        found.push_back(r);
    }
    return give_array(found, n, out);
}

int find_curve_degens(int curve, int* n, PK_CURVE_degen_t** out)
{
    Handle(Geom_Curve) c;
    if (int code = curve_of(curve, &c)) return code;
    std::vector<PK_CURVE_degen_t> found;
    if (auto b = Handle(Geom_BSplineCurve)::DownCast(c))
        for (const Curve_Degeneracy& d : curve_degeneracies(b, degenerate_leg)) {
            PK_CURVE_degen_t r{};
            r.t[0] = d.t[0], r.t[1] = d.t[1];
            found.push_back(r);
        }
    return give_array(found, n, out);
}

int fix_curve_degens(int curve, double tol, int* n, int** out)
{
    Handle(Geom_Curve) c;
    if (int code = curve_of(curve, &c)) return code;
    if (!(tol > 0)) return KI_bad_tolerance;
    auto b = Handle(Geom_BSplineCurve)::DownCast(c);
    const bool none = b.IsNull() || curve_degeneracies(b, degenerate_leg).empty();
    return give_array(std::vector<int>{none ? curve : add_curve(fix_curve_degeneracies(b, tol))}, n,
                      out);
}

} // namespace

// --- releases
PK_ERROR_code_t PK_SURF_self_ints_f(int n, PK_SURF_self_int_t* self_ints)
{
    (void)n;
    std::free(self_ints);
    return 0;
}

PK_ERROR_code_t PK_SURF_degens_f(int n, PK_SURF_degen_t* degens)
{
    (void)n;
    std::free(degens);
    return 0;
}

PK_ERROR_code_t PK_TOPOL_track_r_f(PK_TOPOL_track_r_t* tracking)
{
    if (tracking == nullptr) return KI_bad_argument;
    for (int i = 0; i < tracking->n_track_records; ++i) {
        std::free(tracking->track_records[i].original);
        std::free(tracking->track_records[i].product);
    }
    std::free(tracking->track_records);
    tracking->track_records = nullptr;
    tracking->n_track_records = 0;
    return 0;
}

PK_ERROR_code_t PK_SURF_find_self_int(PK_SURF_t surf, const PK_SURF_find_self_int_o_t* options,
                                      int* n_self_ints, PK_SURF_self_int_t** self_ints)
{
    Call c("PK_SURF_find_self_int");
    if (!c.check(n_self_ints, self_ints)) return c.code();
    c.in("surf", surf);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (options != nullptr && options->o_t_version != 1) return KI_bad_argument;
        return find_surface_crossings(surf, n_self_ints, self_ints);
    });
    c.out("n_self_ints", *n_self_ints);
    return c.code();
}

PK_ERROR_code_t PK_SURF_fix_self_int(PK_SURF_t surf, const PK_SURF_fix_self_int_o_t* options,
                                     int* n_surfs, PK_SURF_t** surfs, int* status)
{
    Call c("PK_SURF_fix_self_int");
    if (!c.check(n_surfs, surfs, status)) return c.code();
    c.in("surf", surf);
    if (options != nullptr) c.in("method", options->method).in("tolerance", options->tolerance);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (options != nullptr && options->o_t_version != 1) return KI_bad_argument;
        return fix_crossings_surface(surf, n_surfs, surfs, status);
    });
    c.out("n_surfs", *n_surfs).out("status", *status);
    return c.code();
}

PK_ERROR_code_t PK_SURF_find_degens(PK_SURF_t surf, const PK_SURF_find_degens_o_t* options,
                                    int* n_degens, PK_SURF_degen_t** degens)
{
    Call c("PK_SURF_find_degens");
    if (!c.check(n_degens, degens)) return c.code();
    c.in("surf", surf);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (options != nullptr && options->o_t_version != 1) return KI_bad_argument;
        return find_surface_degens(surf, 1e-5, n_degens, degens);
    });
    c.out("n_degens", *n_degens);
    return c.code();
}

PK_ERROR_code_t PK_SURF_fix_degens(PK_SURF_t surf, const PK_SURF_fix_degens_o_t* options,
                                   PK_SURF_t* fixed)
{
    Call c("PK_SURF_fix_degens");
    if (!c.check(options, fixed)) return c.code();
    c.in("surf", surf).in("tolerance", options->tolerance);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (options->o_t_version != 1) return KI_bad_argument;
        return fix_surface_degens(surf, options->tolerance, fixed);
    });
    c.out("fixed", *fixed);
    return c.code();
}

PK_ERROR_code_t PK_CURVE_find_self_int(PK_CURVE_t curve, const PK_CURVE_find_self_int_o_t* options,
                                       int* n_self_ints, PK_CURVE_self_int_t** self_ints)
{
    Call c("PK_CURVE_find_self_int");
    if (!c.check(n_self_ints, self_ints)) return c.code();
    c.in("curve", curve);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (options != nullptr && options->o_t_version != 1) return KI_bad_argument;
        return find_curve_crossings(curve, n_self_ints, self_ints);
    });
    c.out("n_self_ints", *n_self_ints);
    return c.code();
}

PK_ERROR_code_t PK_CURVE_fix_self_int(PK_CURVE_t curve, const PK_CURVE_fix_self_int_o_t* options,
                                      int* n_curves, PK_CURVE_t** curves, int* status)
{
    Call c("PK_CURVE_fix_self_int");
    if (!c.check(n_curves, curves, status)) return c.code();
    c.in("curve", curve);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (options != nullptr && options->o_t_version != 2) return KI_bad_argument;
        Handle(Geom_Curve) g;
        if (int code = curve_of(curve, &g)) return code;
        const bool clean = curve_self_crossings(g).empty();
        *status = clean ? KI_fix_curve_done : KI_fix_not_done;
        return give_array(clean ? std::vector<int>{curve} : std::vector<int>(), n_curves, curves);
    });
    c.out("n_curves", *n_curves).out("status", *status);
    return c.code();
}

PK_ERROR_code_t PK_CURVE_find_degens(PK_CURVE_t curve, const PK_CURVE_find_degens_o_t* options,
                                     int* n_degens, PK_CURVE_degen_t** degens)
{
    Call c("PK_CURVE_find_degens");
    if (!c.check(n_degens, degens)) return c.code();
    c.in("curve", curve);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (options != nullptr && options->o_t_version != 1) return KI_bad_argument;
        return find_curve_degens(curve, n_degens, degens);
    });
    c.out("n_degens", *n_degens);
    return c.code();
}

PK_ERROR_code_t PK_CURVE_fix_degens(PK_CURVE_t curve, const PK_CURVE_fix_degens_o_t* options,
                                    int* n_curves, PK_CURVE_t** curves)
{
    Call c("PK_CURVE_fix_degens");
    if (!c.check(options, n_curves, curves)) return c.code();
    c.in("curve", curve).in("tolerance", options->tolerance);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (options->o_t_version != 1) return KI_bad_argument;
        return fix_curve_degens(curve, options->tolerance, n_curves, curves);
    });
    c.out("n_curves", *n_curves);
    return c.code();
}
