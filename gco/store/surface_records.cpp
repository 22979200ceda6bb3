/*
 * Creates, copies and frees the surface records: psurface, tcylinder, srevolution, rsurface, plane
 * and the four analytic types, together with the generators and evaluation data that some of them
 * use. The swept surfaces own their curves through GCO_Generator, which pairs a type code with an
 * untyped curve pointer; curves passed in by a caller are copied, and curves made here are handed
 * over. Cylinder, cone, sphere and torus share one creation template and one macro for copy and
 * free. Their copies, like those of plane and psurface, are rebuilt through the creator, so its
 * checks and normalisation apply to copies as well.
 */
#include "gco/store/surface_records.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "gco/store/attributes.h"
#include "gco/store/tables/gco_errors.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_fields_impl.h"

namespace {

// A null pointer reads as the zero vector. create_plane relies on this: a direction passed as null
// fails to normalise and is then derived.
Vec3 vec_from(const double* v)
{
    return v != nullptr ? Vec3{v[0], v[1], v[2]} : Vec3{0, 0, 0};
}

// Frees a held curve by its type.
void free_held_curve(int type, void** curve)
{
    Gco_Free_Routine release = gco_free_routine(type);
    if (release != nullptr) release(curve);
}

// The curve types a generator may hold.
bool generator_curve_type(int type)
{
    return type == GCO_POINT || type == GCO_CONIC || type == GCO_STRING || type == GCO_PCURVE ||
           type == GCO_PSURFACE;
}

GCO_String* two_point_string(double x0, double y0, double z0, double x1, double y1, double z1)
{
    const double pts[6] = {x0, y0, z0, x1, y1, z1};
    return create_string(GCO_STRING_SEGMENT_ARRAY, pts, GCO_STRING_END);
}

// Takes over a curve its caller has just made, without copying it. If the generator cannot be
// allocated the curve is freed here, so callers need no clean-up of their own, only a test that
// the curve is not null.
GCO_Generator* generator_holding(int type, void* curve)
{
    GCO_Generator* g = gco_alloc_record<GCO_Generator>(GCO_KIND_GENERATOR, "create_generator");
    if (g == nullptr) {
        free_held_curve(type, &curve);
        return nullptr;
    }
    g->curve_type = static_cast<char>(type);
    g->curve = curve;
    return g;
}

} // namespace

// ---- generator

GCO_Generator* create_generator(int mode, ...)
{
    GCO_Generator* g = gco_alloc_record<GCO_Generator>(GCO_KIND_GENERATOR, "create_generator");
    if (g == nullptr) return nullptr;
    if (mode == GCO_MODE_EMPTY) return g;
    if (mode == GCO_MODE_DEFAULT) {
        g->curve_type = GCO_POINT;
        g->curve = create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0);
        if (g->curve == nullptr) {
            gco_free(g);
            return nullptr;
        }
        return g;
    }
    // An unknown mode frees the record and returns null here, unlike in the surface creators
    // below, which report it and still return their record.
    if (mode != GCO_GENERATOR_COPY) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_generator");
        gco_free(g);
        return nullptr;
    }
    va_list ap;
    va_start(ap, mode);
    int type = va_arg(ap, int);
    void* const* holder = va_arg(ap, void* const*);
    va_end(ap);
    if (!generator_curve_type(type)) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_generator");
        gco_free(g);
        return nullptr;
    }
    g->curve_type = static_cast<char>(type);
    // The curve is copied, so the caller keeps its own. A null holder passes null on and the
    // result is stored as it comes, so g can be returned with a null curve; create_tcylinder
    // checks for this through check_gco_structure.
    g->curve = gco_copy_entity(type, holder != nullptr ? *holder : nullptr);
    return g;
}

GCO_Generator* copy_generator(GCO_Generator* const* holder)
{
    if (gco_holder_refused(GCO_KIND_GENERATOR, holder, "copy_generator", Gco_Guard::report_null))
        return nullptr;
    if (check_null_structure(GCO_KIND_GENERATOR, holder) == 0) return create_generator(0);
    GCO_Generator* copy = gco_deep_copy(*holder);
    if (copy == nullptr) print_gco_error(GCO_ERR_BAD_OBJECT, "copy_generator");
    return copy;
}

void free_generator(GCO_Generator** holder)
{
    gco_free_record(GCO_KIND_GENERATOR, holder, "free_generator", Gco_Guard::structure);
}

// ---- psurface

void free_psurface_eval_data(Psurface_Eval_Cache** holder)
{
    // Nested blocks go before their owner: coef before span, the pcurves before the arrays that
    // point to them, the cache itself last. Clearing *holder at the end makes a second call do
    // nothing.
    if (holder == nullptr || *holder == nullptr) return;
    Psurface_Eval_Cache* c = *holder;
    gco_free(c->u_knots);
    gco_free(c->u_mults);
    gco_free(c->v_knots);
    gco_free(c->v_mults);
    gco_free(c->u_axis.implied_knots);
    gco_free(c->v_axis.implied_knots);
    if (c->span) gco_free(c->span->coef);
    gco_free(c->span);
    gco_free(c->nearest_bounds);
    GCO_Pcurve** curves[2] = {c->u_iso_curves, c->v_iso_curves};
    int counts[2] = {c->u_iso_count, c->v_iso_count};
    for (int d = 0; d < 2; ++d) {
        if (curves[d] != nullptr)
            for (int i = 0; i < counts[d]; ++i)
                if (curves[d][i] != nullptr) free_pcurve(&curves[d][i]);
        gco_free(curves[d]);
    }
    gco_free(c->u_iso_params);
    gco_free(c->v_iso_params);
    gco_free(c);
    *holder = nullptr;
}

namespace {

// The row pointers over one block of nrows x ncols poles copied from pts; false when memory runs
// out (the psurface then holds no rows).
bool set_psurface_points(GCO_Psurface* p, int ncols, int nrows, const double* pts)
{
    // A pole takes four doubles, and the poles lie in one block with a pointer per row. For the
    // default patch, 4 columns by 2 rows, the block has 32 doubles and rows[1] starts at double
    // 16.
    size_t n = (size_t)ncols * (size_t)nrows;
    // With no rows one pointer is still allocated, because rows[0] keeps the only pointer to the
    // block.
    p->rows = static_cast<double**>(gco_calloc(nrows > 0 ? (size_t)nrows : 1, sizeof(double*)));
    if (p->rows == nullptr) return false;
    double* block = gco_dup_doubles(pts, 4 * n);
    if (block == nullptr) {
        gco_free(p->rows);
        p->rows = nullptr;
        return false;
    }
    p->rows[0] = block;
    for (int r = 0; r < nrows; ++r) p->rows[r] = block + (size_t)r * 4 * (size_t)ncols;
    // The counts are set last, so after a failure they do not describe rows that were never made.
    p->ncols = static_cast<int16_t>(ncols);
    p->nrows = static_cast<int16_t>(nrows);
    return true;
}

// The default Bezier patch. The error code of a refusal, else 0.
int fill_default_psurface(GCO_Psurface* p)
{
    static const double pts[32] = {0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, -1, 0, 1,
                                   0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1, 1, 1, -1, 1, 1};
    p->kind = 'z';
    p->degree_u = 3;
    p->degree_v = 1;
    return set_psurface_points(p, 4, 2, pts) ? GCO_ERR_NONE : GCO_ERR_ALLOC;
}

// Knots, origin and flags of a NURBS psurface (mode 802).
int fill_nurbs_psurface(GCO_Psurface* p, va_list* ap)
{
    const double* uk = va_arg(*ap, const double*);
    const double* vk = va_arg(*ap, const double*);
    const double* origin = va_arg(*ap, const double*);
    if (uk == nullptr || vk == nullptr || origin == nullptr) return GCO_ERR_NULL_POINTER;
    // A direction has count + degree - 1 knots: 4 columns at degree 3 give 6. The caller's array
    // must hold that many, as no length comes with it. The degrees and sizes must already be in p,
    // which is why the poles are filled first.
    p->uknots = gco_dup_doubles(uk, gco_count((long long)p->ncols + p->degree_u - 1));
    p->vknots = gco_dup_doubles(vk, gco_count((long long)p->nrows + p->degree_v - 1));
    if (p->uknots == nullptr || p->vknots == nullptr) return GCO_ERR_ALLOC;
    p->origin = vec_from(origin);
    p->uniform_u = static_cast<int16_t>(va_arg(*ap, int));
    p->uniform_v = static_cast<int16_t>(va_arg(*ap, int));
    p->rational = static_cast<int16_t>(va_arg(*ap, int));
    p->uclosed = static_cast<int16_t>(va_arg(*ap, int));
    p->vclosed = static_cast<int16_t>(va_arg(*ap, int));
    p->iges_type = static_cast<int16_t>(va_arg(*ap, int));
    p->planar = static_cast<int16_t>(va_arg(*ap, int));
    return GCO_ERR_NONE;
}

bool valid_count16(int n)
{
    return n >= 0 && n <= GCO_MAX_INT16_COUNT;
}

// Degrees, sizes and poles of modes 800, 801 and 802. The error code of a refusal, else 0.
int fill_psurface_poles(GCO_Psurface* p, int16_t m, va_list* ap)
{
    // Initialisers in one declaration run left to right, so dv is read after du. As arguments of a
    // single call the two reads would have no fixed order.
    int du = va_arg(*ap, int), dv = va_arg(*ap, int);
    int ncols = va_arg(*ap, int), nrows = va_arg(*ap, int);
    const double* pts = va_arg(*ap, const double*);
    p->aux_value = va_arg(*ap, double);
    if (pts == nullptr) return GCO_ERR_NULL_POINTER;
    // The four numbers are stored as int16_t, so they are checked as int before anything is
    // narrowed.
    if (!valid_count16(ncols) || !valid_count16(nrows) || !valid_count16(du) || !valid_count16(dv))
        return GCO_ERR_CREATE_ARG;
    p->kind = m == GCO_PSURFACE_BSPLINE ? 's' : (m == GCO_PSURFACE_BEZIER ? 'z' : 'n');
    p->degree_u = static_cast<int16_t>(du);
    p->degree_v = static_cast<int16_t>(dv);
    if (!set_psurface_points(p, ncols, nrows, pts)) return GCO_ERR_ALLOC;
    return m == GCO_PSURFACE_NURBS ? fill_nurbs_psurface(p, ap) : GCO_ERR_NONE;
}

} // namespace

GCO_Psurface* create_psurface(int mode, ...)
{
    GCO_Psurface* p = gco_alloc_record<GCO_Psurface>(GCO_PSURFACE, "create_psurface");
    if (p == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    int error = GCO_ERR_NONE;
    va_list ap;
    va_start(ap, mode);
    switch (m) {
    case GCO_MODE_EMPTY: break;
    case GCO_MODE_DEFAULT: error = fill_default_psurface(p); break;
    case GCO_PSURFACE_BSPLINE:
    case GCO_PSURFACE_BEZIER:
    case GCO_PSURFACE_NURBS: error = fill_psurface_poles(p, m, &ap); break;
    // An unknown mode is reported here but leaves error at GCO_ERR_NONE, so the caller gets the
    // record as allocated; only a code from the fill routines leads to the discard.
    default: print_gco_error(GCO_ERR_CREATE_ARG, "create_psurface"); break;
    }
    va_end(ap);
    if (error == GCO_ERR_NONE) return p;
    print_gco_error(error, "create_psurface");
    return gco_discard(p);
}

GCO_Psurface* copy_psurface(GCO_Psurface* const* holder)
{
    if (gco_holder_refused(GCO_PSURFACE, holder, "copy_psurface", Gco_Guard::structure))
        return nullptr;
    const GCO_Psurface* s = *holder;
    if (check_null_structure(GCO_PSURFACE, holder) == 0) return create_psurface(0);
    GCO_Psurface* c = nullptr;
    // rows[0] stands for all the poles because the rows lie back to back in one block. A psurface
    // whose rows were allocated one by one could not be copied this way. The read comes after the
    // test for an empty record, which may have no rows to follow.
    const double* pts = s->rows[0];
    if (s->kind == 'n') {
        const double origin[3] = {s->origin.x, s->origin.y, s->origin.z};
        c = create_psurface(GCO_PSURFACE_NURBS, (int)s->degree_u, (int)s->degree_v, (int)s->ncols,
                            (int)s->nrows, pts, s->aux_value, s->uknots, s->vknots, origin,
                            (int)s->uniform_u, (int)s->uniform_v, (int)s->rational, (int)s->uclosed,
                            (int)s->vclosed, (int)s->iges_type, (int)s->planar);
        if (c != nullptr) {
            // These three are not arguments of the NURBS mode, so they have to be carried over by
            // hand once the copy exists.
            c->degenerate_code = s->degenerate_code;
            c->spare_flag = s->spare_flag;
            c->partial_degeneracy = s->partial_degeneracy;
        }
    } else if (s->kind == 's' || s->kind == 'z') {
        c = create_psurface(s->kind == 's' ? GCO_PSURFACE_BSPLINE : GCO_PSURFACE_BEZIER,
                            (int)s->degree_u, (int)s->degree_v, (int)s->ncols, (int)s->nrows, pts,
                            s->aux_value);
    } else {
        print_gco_error(GCO_ERR_COPY_ARG, "copy_psurface");
        return nullptr;
    }
    return gco_checked_copy(GCO_PSURFACE, c, "copy_psurface");
}

void free_psurface(GCO_Psurface** holder)
{
    gco_free_record(GCO_PSURFACE, holder, "free_psurface", Gco_Guard::structure);
}

// ---- tcylinder

void free_tcylinder_eval_data(Tcyl_Eval_Data** holder)
{
    if (holder == nullptr || *holder == nullptr) return;
    gco_free((*holder)->params);
    gco_free((*holder)->points);
    gco_free(*holder);
    *holder = nullptr;
}

GCO_Tcyl* create_tcylinder(int mode, ...)
{
    GCO_Tcyl* t = gco_alloc_record<GCO_Tcyl>(GCO_TCYLINDER, "create_tcylinder");
    if (t == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    if (m == GCO_MODE_EMPTY) {
        t->high_bound = 1.0;
        return t;
    }
    if (m == GCO_MODE_DEFAULT) {
        t->low_bound = 0.0;
        t->high_bound = 1.0;
        GCO_String* dir = two_point_string(0, 0, 0, 0, 0, 1);
        // generator_holding takes over dir, so the string must not be freed or used here
        // afterwards; the conic below is handed over in the same way.
        t->directrix = dir ? generator_holding(GCO_STRING, dir) : nullptr;
        GCO_Conic* circle = create_conic(-1);
        t->generator = circle ? generator_holding(GCO_CONIC, circle) : nullptr;
    } else if (m == GCO_TCYLINDER_FULL) {
        va_list ap;
        va_start(ap, mode);
        t->low_bound = va_arg(ap, double);
        t->high_bound = va_arg(ap, double);
        int dtype = va_arg(ap, int);
        void* const* dholder = va_arg(ap, void* const*);
        int gtype = va_arg(ap, int);
        void* const* gholder = va_arg(ap, void* const*);
        va_end(ap);
        auto valid = [](int type) {
            return type == 1 || type == 2 || type == 3 || type == 6 || type == 7;
        };
        // The types are checked before a curve is copied. A bad one is reported, and t is returned
        // with its bounds set and neither curve filled in.
        if (!valid(dtype) || !valid(gtype)) {
            print_gco_error(GCO_ERR_CREATE_ARG, "create_tcylinder");
            return t;
        }
        t->directrix = create_generator(GCO_GENERATOR_COPY, dtype, dholder);
        t->generator = create_generator(GCO_GENERATOR_COPY, gtype, gholder);
    } else {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_tcylinder");
        return t;
    }
    // One check serves both branches and catches a generator that could not be built. It only
    // reports: t is returned all the same, so a caller that needs both curves has to look at them.
    if (check_gco_structure(GCO_KIND_GENERATOR, &t->directrix) != 0 ||
        check_gco_structure(GCO_KIND_GENERATOR, &t->generator) != 0)
        print_gco_error(GCO_ERR_BAD_OBJECT, "create_tcylinder");
    return t;
}

GCO_Tcyl* copy_tcylinder(GCO_Tcyl* const* holder)
{
    return gco_copy_or_empty(GCO_TCYLINDER, holder, "copy_tcylinder",
                             [] { return create_tcylinder(0); });
}

void free_tcylinder(GCO_Tcyl** holder)
{
    gco_free_record(GCO_TCYLINDER, holder, "free_tcylinder", Gco_Guard::structure);
}

// ---- srevolution

void free_srevolution_eval_data(Srev_Eval_Data** holder)
{
    if (holder == nullptr || *holder == nullptr) return;
    Srev_Eval_Data* d = *holder;
    gco_free(d->params);
    // The circles are conic records, so they go through free_conic one by one before the array
    // that points to them; null entries are skipped.
    if (d->circles != nullptr)
        for (int i = 0; i < d->count; ++i)
            if (d->circles[i] != nullptr) free_conic(&d->circles[i]);
    gco_free(d->circles);
    gco_free(d);
    *holder = nullptr;
}

GCO_Srev* create_srevolution(int mode, ...)
{
    GCO_Srev* s = gco_alloc_record<GCO_Srev>(GCO_SREVOLUTION, "create_srevolution");
    if (s == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    if (m == GCO_MODE_EMPTY) return s;
    if (m == GCO_MODE_DEFAULT) {
        s->axis = two_point_string(0, 0, 0, 0, 1, 0);
        GCO_String* g = two_point_string(0, 0, 0, 1, 1, 1);
        s->generator = g ? generator_holding(GCO_STRING, g) : nullptr;
        s->start_angle = 0.0;
        // 2 * pi, so the default sweep is a full turn about the axis from (0, 0, 0) to (0, 1, 0).
        s->end_angle = 6.283185307179586;
    } else if (m == GCO_SREVOLUTION_FULL) {
        va_list ap;
        va_start(ap, mode);
        s->start_angle = va_arg(ap, double);
        s->end_angle = va_arg(ap, double);
        GCO_String* const* axis = va_arg(ap, GCO_String* const*);
        GCO_Generator* const* gen = va_arg(ap, GCO_Generator* const*);
        va_end(ap);
        // The arguments are checked before they are copied, so a bad axis or generator becomes
        // null and is then caught by the shared check below. The caller keeps both originals.
        s->axis = check_gco_structure(GCO_STRING, axis) == 0 ? copy_string(axis) : nullptr;
        s->generator =
            check_gco_structure(GCO_KIND_GENERATOR, gen) == 0 ? copy_generator(gen) : nullptr;
    } else {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_srevolution");
        return s;
    }
    if (check_gco_structure(GCO_STRING, &s->axis) != 0 ||
        check_gco_structure(GCO_KIND_GENERATOR, &s->generator) != 0)
        print_gco_error(GCO_ERR_BAD_OBJECT, "create_srevolution");
    return s;
}

GCO_Srev* copy_srevolution(GCO_Srev* const* holder)
{
    return gco_copy_or_empty(GCO_SREVOLUTION, holder, "copy_srevolution",
                             [] { return create_srevolution(0); });
}

void free_srevolution(GCO_Srev** holder)
{
    gco_free_record(GCO_SREVOLUTION, holder, "free_srevolution", Gco_Guard::structure);
}

// ---- rsurface

GCO_Rsurface* create_rsurface(int mode, ...)
{
    GCO_Rsurface* s = gco_alloc_record<GCO_Rsurface>(GCO_RSURFACE, "create_rsurface");
    if (s == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    if (m == GCO_MODE_EMPTY) return s;
    if (m != GCO_MODE_DEFAULT && m != GCO_RSURFACE_FULL) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_rsurface");
        return s;
    }
    // Both building modes need the array of two pointers, so it is made once ahead of them. The
    // empty and unknown modes have returned by now without it, so code that indexes generators
    // must test it first.
    s->generators = static_cast<GCO_Generator**>(gco_calloc(2, sizeof(GCO_Generator*)));
    if (s->generators == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_rsurface");
        gco_free(s);
        return nullptr;
    }
    if (m == GCO_MODE_DEFAULT) {
        // The corners run start of curve 1, start of curve 2, end of curve 1, end of curve 2. They
        // have to match the segments built next: the first goes from (0, 0, 0) to (1, 0, 0), the
        // second from (0, 1, 0) to (1, 1, 0).
        const double corners[12] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0};
        s->corners = create_string(GCO_STRING_POINT_ARRAY, 4, corners, GCO_STRING_END);
        GCO_String* c1 = two_point_string(0, 0, 0, 1, 0, 0);
        GCO_String* c2 = two_point_string(0, 1, 0, 1, 1, 0);
        s->generators[0] = c1 ? generator_holding(GCO_STRING, c1) : nullptr;
        s->generators[1] = c2 ? generator_holding(GCO_STRING, c2) : nullptr;
    } else {
        va_list ap;
        va_start(ap, mode);
        s->jdir = va_arg(ap, int);
        s->pform = va_arg(ap, int);
        s->vstart = va_arg(ap, double);
        s->vend = va_arg(ap, double);
        GCO_String* const* corners = va_arg(ap, GCO_String* const*);
        GCO_Generator* const* g1 = va_arg(ap, GCO_Generator* const*);
        GCO_Generator* const* g2 = va_arg(ap, GCO_Generator* const*);
        va_end(ap);
        s->corners = check_gco_structure(GCO_STRING, corners) == 0 ? copy_string(corners) : nullptr;
        s->generators[0] =
            check_gco_structure(GCO_KIND_GENERATOR, g1) == 0 ? copy_generator(g1) : nullptr;
        s->generators[1] =
            check_gco_structure(GCO_KIND_GENERATOR, g2) == 0 ? copy_generator(g2) : nullptr;
    }
    if (check_gco_structure(GCO_STRING, &s->corners) != 0 ||
        check_gco_structure(GCO_KIND_GENERATOR, &s->generators[0]) != 0 ||
        check_gco_structure(GCO_KIND_GENERATOR, &s->generators[1]) != 0)
        print_gco_error(GCO_ERR_BAD_OBJECT, "create_rsurface");
    return s;
}

GCO_Rsurface* copy_rsurface(GCO_Rsurface* const* holder)
{
    return gco_copy_or_empty(GCO_RSURFACE, holder, "copy_rsurface",
                             [] { return create_rsurface(0); });
}

void free_rsurface(GCO_Rsurface** holder)
{
    gco_free_record(GCO_RSURFACE, holder, "free_rsurface", Gco_Guard::structure);
}

// ---- plane

namespace {
// The plane z = 0 with u along x and v along y. create_plane sets it before it looks at the mode,
// so even an unknown mode returns a usable plane.
void default_plane(GCO_Plane* p)
{
    p->a = 0.0;
    p->b = 0.0;
    p->c = 1.0;
    p->d = 0.0;
    p->org = Vec3{0, 0, 0};
    p->uvec = Vec3{1, 0, 0};
    p->vvec = Vec3{0, 1, 0};
}
} // namespace

GCO_Plane* create_plane(int mode, ...)
{
    GCO_Plane* p = gco_alloc_record<GCO_Plane>(GCO_PLANE, "create_plane");
    if (p == nullptr) return nullptr;
    default_plane(p);
    if (mode == GCO_MODE_EMPTY || mode == GCO_MODE_DEFAULT) return p;
    if (mode != GCO_PLANE_FULL) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_plane");
        return p;
    }
    va_list ap;
    va_start(ap, mode);
    p->a = va_arg(ap, double);
    p->b = va_arg(ap, double);
    p->c = va_arg(ap, double);
    p->d = va_arg(ap, double);
    p->org = vec_from(va_arg(ap, const double*));
    p->uvec = vec_from(va_arg(ap, const double*));
    p->vvec = vec_from(va_arg(ap, const double*));
    va_end(ap);
    const double tol = 1e-6;
    // vec_normalise answers 0 on success. The two calls are separate statements so that v is
    // normalised even when u fails; joined by &&, the second would be skipped.
    bool u_ok = vec_normalise(&p->uvec) == 0;
    bool v_ok = vec_normalise(&p->vvec) == 0;
    if (u_ok && v_ok) return p;
    // A missing direction is derived from the normal, which is normalised in a local copy so that
    // a, b, c and d stay as passed. With normal (0, 0, 1) and u (1, 0, 0), v becomes n x u = (0,
    // 1, 0).
    Vec3 n{p->a, p->b, p->c};
    bool ok = vec_normalise(&n) == 0;
    if (ok && u_ok) {
        ok = vec_cross_unit(n, p->uvec, &p->vvec, tol) == 0;
    } else if (ok && v_ok) {
        ok = vec_cross_unit(p->vvec, n, &p->uvec, tol) == 0;
    } else if (ok) {
        // With neither direction given, x is tried as a seed for u, then y if the normal is
        // parallel to x. For normal (1, 0, 0) the x seed fails, the y seed gives v = (0, 0, 1),
        // and v x n gives u = (0, 1, 0).
        p->uvec.x = 1.0;
        if (vec_cross_unit(n, p->uvec, &p->vvec, tol) != 0) {
            p->uvec.x = 0.0;
            p->uvec.y = 1.0;
            ok = vec_cross_unit(n, p->uvec, &p->vvec, tol) == 0;
        }
        // The seed need not be perpendicular to the normal, so u is computed again from v and n.
        if (ok) ok = vec_cross_unit(p->vvec, n, &p->uvec, tol) == 0;
    }
    if (!ok) {
        gco_free(p);
        print_gco_error(GCO_ERR_CREATE_ARG, "create_plane");
        return nullptr;
    }
    return p;
}

// The copy goes through the full mode, so u and v are normalised again. A null holder or a null
// plane gives null.
GCO_Plane* copy_plane(GCO_Plane* const* holder)
{
    if (gco_wrong_kind(GCO_PLANE, holder, "copy_plane")) return nullptr;
    if (holder == nullptr || *holder == nullptr) return nullptr;
    const GCO_Plane* s = *holder;
    const double org[3] = {s->org.x, s->org.y, s->org.z};
    const double u[3] = {s->uvec.x, s->uvec.y, s->uvec.z};
    const double v[3] = {s->vvec.x, s->vvec.y, s->vvec.z};
    return create_plane(GCO_PLANE_FULL, s->a, s->b, s->c, s->d, org, u, v);
}

void free_plane(GCO_Plane** holder)
{
    gco_free_record(GCO_PLANE, holder, "free_plane", Gco_Guard::quiet_null);
}

// Only the plane's org point is added to the box, as a plane has no limits of its own. The entity
// is cast without a look at its record_type, so the slot has to hold a plane.
void plane_extents(GCO_Data* plane_slot, Box3* box)
{
    if (plane_slot == nullptr || plane_slot->entity == nullptr || box == nullptr) return;
    const GCO_Plane* p = static_cast<const GCO_Plane*>(plane_slot->entity);
    box_add_xyz(p->org.x, p->org.y, p->org.z, box);
}

// ---- analytic surfaces

namespace {

// Cylinder and cone keep the axis; sphere and torus keep the reference axis.
bool fix_axes(Vec3* reference_axis, Vec3* centre_vector, bool keep_axis)
{
    const double tol = 1e-7;
    Vec3 y;
    // Squares the axes with two cross products, y being centre vector x reference axis. Keeping
    // centre (0, 0, 1) with reference (1, 0, 1) gives y = (0, 1, 0) and a new reference of (1, 0,
    // 0). The result is false when the kept axis cannot be normalised or the two are parallel
    // within tol.
    if (keep_axis) {
        if (vec_normalise(centre_vector) != 0) return false;
        if (vec_cross_unit(*centre_vector, *reference_axis, &y, tol) != 0) return false;
        Vec3 r;
        if (vec_cross_unit(y, *centre_vector, &r, tol) != 0) return false;
        *reference_axis = r;
    } else {
        if (vec_normalise(reference_axis) != 0) return false;
        if (vec_cross_unit(*centre_vector, *reference_axis, &y, tol) != 0) return false;
        Vec3 c;
        if (vec_cross_unit(*reference_axis, y, &c, tol) != 0) return false;
        *centre_vector = c;
    }
    return true;
}

// The analytic creators share their modes: -1 the type's default sizes, <full> the sizes then the
// centre point, reference axis and centre vector, <full> + 2 the sizes then the centre point only.
// Only the sizes (set_default, read_sizes) and the axis kept when squaring differ per type.
template <class T, class SetDefault, class ReadSizes>
T* create_analytic(int type, const char* routine, int full_mode, bool keep_axis, int mode,
                   va_list* ap, SetDefault set_default, ReadSizes read_sizes)
{
    T* s = gco_alloc_record<T>(type, routine);
    if (s == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    bool ok = true;
    // The axes are preset so that the default and point-only modes have a complete frame, z as
    // centre vector and x as reference axis. The full mode overwrites both.
    if (m == GCO_MODE_DEFAULT || m == full_mode || m == full_mode + GCO_ANALYTIC_POINT_ONLY) {
        s->centre_point = Vec3{0, 0, 0};
        s->centre_vector = Vec3{0, 0, 1};
        s->reference_axis = Vec3{1, 0, 0};
    }
    if (m == GCO_MODE_DEFAULT) {
        set_default(s);
    } else if (m == full_mode || m == full_mode + GCO_ANALYTIC_POINT_ONLY) {
        // The sizes come first in the argument list, so read_sizes must take exactly the type's
        // own doubles; one read too few or too many would misplace the pointers that follow.
        read_sizes(s, ap);
        s->centre_point = vec_from(va_arg(*ap, const double*));
        if (m == full_mode) {
            s->reference_axis = vec_from(va_arg(*ap, const double*));
            s->centre_vector = vec_from(va_arg(*ap, const double*));
            ok = fix_axes(&s->reference_axis, &s->centre_vector, keep_axis);
        }
    } else {
        print_gco_error(GCO_ERR_CREATE_ARG, routine);
    }
    if (!ok) {
        gco_free(s);
        return nullptr;
    }
    return s;
}

} // namespace

// The wrapper owns the va_list and passes its address, since va_end must be called in the function
// that called va_start. The two lambdas are the type's own share: its default size, and the reads
// that take its size from the list.
GCO_Cylinder* create_cylinder(int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    GCO_Cylinder* s = create_analytic<GCO_Cylinder>(
        GCO_CYLINDER, "create_cylinder", GCO_CYLINDER_FULL, true, mode, &ap,
        [](GCO_Cylinder* c) { c->radius = 1.0; },
        [](GCO_Cylinder* c, va_list* a) { c->radius = va_arg(*a, double); });
    va_end(ap);
    return s;
}

GCO_Cone* create_cone(int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    GCO_Cone* s = create_analytic<GCO_Cone>(
        GCO_CONE, "create_cone", GCO_CONE_FULL, true, mode, &ap,
        [](GCO_Cone* c) {
            c->radius = 1.0;
            // pi / 4, that is 45 degrees in radians.
            c->cone_angle = 0.7853981633974483;
        },
        [](GCO_Cone* c, va_list* a) {
            c->radius = va_arg(*a, double);
            c->cone_angle = va_arg(*a, double);
        });
    va_end(ap);
    return s;
}

GCO_Sphere* create_sphere(int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    GCO_Sphere* s = create_analytic<GCO_Sphere>(
        GCO_SPHERE, "create_sphere", GCO_SPHERE_FULL, false, mode, &ap,
        [](GCO_Sphere* c) { c->radius = 1.0; },
        [](GCO_Sphere* c, va_list* a) { c->radius = va_arg(*a, double); });
    va_end(ap);
    return s;
}

GCO_Torus* create_torus(int mode, ...)
{
    va_list ap;
    va_start(ap, mode);
    GCO_Torus* s = create_analytic<GCO_Torus>(
        GCO_TORUS, "create_torus", GCO_TORUS_FULL, false, mode, &ap,
        [](GCO_Torus* c) {
            c->major_radius = 1.0;
            c->minor_radius = 0.1;
        },
        [](GCO_Torus* c, va_list* a) {
            c->major_radius = va_arg(*a, double);
            c->minor_radius = va_arg(*a, double);
        });
    va_end(ap);
    return s;
}

namespace {
// The caller supplies the buffer, and the three vectors of a copy need one each, because all three
// pointers are in use during the same create call.
const double* vp(const Vec3& v, double out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
    return out;
}
} // namespace

// Defines the copy and the free of one analytic type. The trailing arguments are its sizes,
// written in terms of the macro's local s. The copy is a full-mode create, so the axes are squared
// again, and a source whose axes fail in fix_axes gives null and GCO_ERR_BAD_OBJECT.
#define GCO_ANALYTIC_COPY_FREE(kind, Type, type_code, code, ...)                                   \
    Type* copy_##kind(Type* const* holder)                                                         \
    {                                                                                              \
        if (gco_holder_refused(type_code, holder, "copy_" #kind, Gco_Guard::report_null))          \
            return nullptr;                                                                        \
        const Type* s = *holder;                                                                   \
        double p_[3], r_[3], c_[3];                                                                \
        Type* c = create_##kind(code, __VA_ARGS__, vp(s->centre_point, p_),                        \
                                vp(s->reference_axis, r_), vp(s->centre_vector, c_));              \
        if (c == nullptr) print_gco_error(GCO_ERR_BAD_OBJECT, "copy_" #kind);                      \
        return c;                                                                                  \
    }                                                                                              \
    void free_##kind(Type** holder)                                                                \
    {                                                                                              \
        gco_free_record(type_code, holder, "free_" #kind, Gco_Guard::report_null);                 \
    }

// The sizes must stand in the order the creator reads them: radius then cone_angle for the cone,
// major_radius then minor_radius for the torus. They travel as variable arguments, so the compiler
// cannot catch a swap.
GCO_ANALYTIC_COPY_FREE(cylinder, GCO_Cylinder, GCO_CYLINDER, GCO_CYLINDER_FULL, s->radius)
GCO_ANALYTIC_COPY_FREE(cone, GCO_Cone, GCO_CONE, GCO_CONE_FULL, s->radius, s->cone_angle)
GCO_ANALYTIC_COPY_FREE(sphere, GCO_Sphere, GCO_SPHERE, GCO_SPHERE_FULL, s->radius)
GCO_ANALYTIC_COPY_FREE(torus, GCO_Torus, GCO_TORUS, GCO_TORUS_FULL, s->major_radius,
                       s->minor_radius)
