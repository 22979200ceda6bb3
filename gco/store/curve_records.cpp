/*
 * Creates, copies, edits and releases the wireframe curve records. Each creator allocates a record
 * and then reads a variable argument list whose types and order depend on the mode, so caller and
 * creator must agree argument by argument. Conics and pcurves are copied by passing their members
 * back through their creator, while the other records use a generic deep copy. The release
 * functions leave the work to gco_free_record, except for the pcurve evaluation cache, which is
 * taken apart here. After a refusal some creators return null and others a record without the
 * refused data.
 */
#include "gco/store/curve_records.h"

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "gco/store/attributes.h"
#include "gco/store/tables/gco_errors.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_fields_impl.h"

// Tells create_cst how many vectors follow a point in the value list. The hundred and the tens
// part add one each: 111 counts 1 and leaves 11, which counts 1 more, so 2; 10 gives 1 and 1 gives
// 0.
int cst_vector_count(int constraints)
{
    int e = constraints, nvec = 0;
    if (e > 99) {
        nvec = 1;
        e -= 100;
    }
    if (e > 9) nvec += 1;
    return nvec;
}

// Takes off a hundred and a ten and looks at the rest: 111 becomes 11, then 1, so a value is
// present; 110 becomes 10, then 0, so there is none. A negative code gives 0.
int cst_has_curve_value(int constraints)
{
    int e = constraints;
    if (e > 99) e -= 100;
    if (e > 9) e -= 10;
    return e >= 1 ? 1 : 0;
}

namespace {

// The count arrives as a long so that it is tested before it is cast to an int16_t field; cast
// first, a large value could wrap into the accepted range.
bool valid_count16(long n)
{
    return n >= 0 && n <= GCO_MAX_INT16_COUNT;
}

// Appends one section of n points; false when refused or memory runs out.
bool append_section(GCO_String* s, int n, const double* pts, const char* routine, int refuse_code)
{
    // A string that already holds the largest section count is refused as well, because nsections
    // is an int16_t and is about to grow by one.
    if (!valid_count16(n) || s->nsections >= GCO_MAX_INT16_COUNT) {
        print_gco_error(refuse_code, routine);
        return false;
    }
    // An empty section still asks for one double, so that a null result can only mean that memory
    // ran out.
    double* copy = static_cast<double*>(gco_slab_calloc(n > 0 ? 3 * (size_t)n : 1, sizeof(double)));
    if (copy == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, routine);
        return false;
    }
    if (n > 0 && pts != nullptr) std::memcpy(copy, pts, 3 * (size_t)n * sizeof(double));
    const size_t bytes = ((size_t)s->nsections + 1) * sizeof(GCO_String_Section);
    // The array grows by one section per call. When that fails, the string's pointer and count are
    // left as they were and only the new point copy is released.
    void* p = s->sections == nullptr ? gco_slab_calloc(1, bytes) : gco_realloc(s->sections, bytes);
    if (p == nullptr) {
        gco_free(copy);
        print_gco_error(GCO_ERR_ALLOC, routine);
        return false;
    }
    s->sections = static_cast<GCO_String_Section*>(p);
    s->sections[s->nsections].npts = static_cast<int16_t>(n);
    s->sections[s->nsections].points = copy;
    // Counted last, so nsections never covers a section whose members are not yet set.
    s->nsections = static_cast<int16_t>(s->nsections + 1);
    return true;
}

void empty_string(GCO_String* s)
{
    // The pointer and count are reset after the release, so that the string can take new sections
    // without reaching the released ones.
    gco_release_fields(s);
    s->nsections = 0;
    s->sections = nullptr;
}

} // namespace

// ---- point

GCO_Point* create_point(int mode, ...)
{
    GCO_Point* p = gco_alloc_slab_record<GCO_Point>(GCO_POINT, "create_point");
    if (p == nullptr) return nullptr;
    va_list ap;
    va_start(ap, mode);
    // Only the low 16 bits of the mode count: 65636 selects the same case as 100.
    switch (static_cast<int16_t>(mode)) {
    case GCO_POINT_XYZ:
        // Variable arguments are not converted to the type read here, so the coordinates must be
        // passed as doubles, 1.0 and not 1.
        p->x = va_arg(ap, double);
        p->y = va_arg(ap, double);
        p->z = va_arg(ap, double);
        break;
    case GCO_POINT_ARRAY: {
        const double* v = va_arg(ap, const double*);
        if (v == nullptr) {
            // A null array is reported but still yields a record, with the coordinates it had on
            // allocation.
            print_gco_error(GCO_ERR_NULL_POINTER, "create_point");
            break;
        }
        p->x = v[0];
        p->y = v[1];
        p->z = v[2];
        break;
    }
    case GCO_MODE_EMPTY:
    case GCO_MODE_DEFAULT: break;
    default: print_gco_error(GCO_ERR_CREATE_ARG, "create_point"); break;
    }
    va_end(ap);
    return p;
}

GCO_Point* kw_copy_point(GCO_Point* const* holder)
{
    return gco_guarded_deep_copy(GCO_POINT, holder, "kw_copy_point", Gco_Guard::structure);
}

void free_point(GCO_Point** holder)
{
    gco_free_record(GCO_POINT, holder, "free_point", Gco_Guard::structure);
}

int rotate_point(const Mat3& m, GCO_Point** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    // The old coordinates go into a local vector first, since each new one depends on all three.
    Vec3 v{(*holder)->x, (*holder)->y, (*holder)->z};
    vec_mat3_multiply(&v, m);
    (*holder)->x = v.x;
    (*holder)->y = v.y;
    (*holder)->z = v.z;
    return 0;
}

int transform_point(const Transform4x3& t, GCO_Point** holder)
{
    // The rotation comes first, then row 3 of t is added. With p = (1, 0, 0), R0 = (0, 1, 0) and T
    // = (5, 0, 0) the result is (0, 1, 0) + T = (5, 1, 0); adding T first would give (0, 6, 0).
    if (rotate_point(transform_mat3(t), holder) != 0) return -1;
    return translate_point(Vec3{t.m[3][0], t.m[3][1], t.m[3][2]}, holder);
}

int translate_point(const Vec3& offset, GCO_Point** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    (*holder)->x += offset.x;
    (*holder)->y += offset.y;
    (*holder)->z += offset.z;
    return 0;
}

// ---- conic

GCO_Conic* create_conic(int mode, ...)
{
    GCO_Conic* c = gco_alloc_slab_record<GCO_Conic>(GCO_CONIC, "create_conic");
    if (c == nullptr) return nullptr;
    // This frame stays in force when the orientation argument is null or the mode is 0 or -1.
    mat3_identity(&c->orient);
    va_list ap;
    va_start(ap, mode);
    const double* orient = nullptr;
    // The argument is consumed even when it is null, which keeps the ones after it aligned; the
    // vertex then stays as allocated. Capturing ap by reference makes the advance visible to the
    // reads that follow.
    auto read_vertex = [&]() {
        const double* v = va_arg(ap, const double*);
        if (v != nullptr) c->vertex = Vec3{v[0], v[1], v[2]};
    };
    switch (static_cast<int16_t>(mode)) {
    case GCO_MODE_EMPTY: break;
    case GCO_MODE_DEFAULT:
        c->type = 'a';
        c->hmajor = 1.0;
        c->start_angle = 0.0;
        c->end_angle = 6.283185307179586;
        break;
    case GCO_CONIC_ARC:
        c->type = 'a';
        read_vertex();
        c->hmajor = va_arg(ap, double);
        c->start_angle = va_arg(ap, double);
        c->end_angle = va_arg(ap, double);
        orient = va_arg(ap, const double*);
        break;
    // Ellipse and hyperbola share one argument layout. The parabola's has no hminor, so the two
    // lists cannot be exchanged.
    case GCO_CONIC_ELLIPSE:
    case GCO_CONIC_HYPERBOLA:
        c->type = static_cast<int16_t>(mode) == GCO_CONIC_ELLIPSE ? 'e' : 'h';
        read_vertex();
        c->theta = va_arg(ap, double);
        c->hmajor = va_arg(ap, double);
        c->hminor = va_arg(ap, double);
        c->start_angle = va_arg(ap, double);
        c->end_angle = va_arg(ap, double);
        orient = va_arg(ap, const double*);
        break;
    case GCO_CONIC_PARABOLA:
        c->type = 'p';
        read_vertex();
        c->theta = va_arg(ap, double);
        c->hmajor = va_arg(ap, double);
        c->start_angle = va_arg(ap, double);
        c->end_angle = va_arg(ap, double);
        orient = va_arg(ap, const double*);
        break;
    default:
        print_gco_error(GCO_ERR_CREATE_ARG, "create_conic");
        c->orient = Mat3{};
        break;
    }
    va_end(ap);
    if (orient != nullptr) {
        // The nine values are stored row by row: i = 5 lands in m[1][2]. Entries of magnitude up
        // to 1e-15 become exact zeros before the frame is orthonormalised.
        for (int i = 0; i < 9; ++i) {
            double v = orient[i];
            c->orient.m[i / 3][i % 3] = std::fabs(v) <= 1e-15 ? 0.0 : v;
        }
    }
    // A frame that cannot be orthonormalised costs the whole record, so a null result does not
    // have to mean that memory ran out.
    if (mat3_orthonormalise(&c->orient) != 0) {
        gco_free(c);
        return nullptr;
    }
    return c;
}

GCO_Conic* copy_conic(GCO_Conic* const* holder)
{
    if (gco_holder_refused(GCO_CONIC, holder, "copy_conic", Gco_Guard::structure)) return nullptr;
    const GCO_Conic* s = *holder;
    // An empty conic has no type for the switch below, so its copy is simply a new empty record.
    if (check_null_structure(GCO_CONIC, holder) == 0) return create_conic(0);
    // o points into the source and v is a local array; create_conic copies the values of both
    // before it returns. The calls below must list their arguments in the order in which
    // create_conic reads them.
    const double* o = &s->orient.m[0][0];
    const double v[3] = {s->vertex.x, s->vertex.y, s->vertex.z};
    GCO_Conic* c = nullptr;
    switch (s->type) {
    case 'a': c = create_conic(GCO_CONIC_ARC, v, s->hmajor, s->start_angle, s->end_angle, o); break;
    case 'e':
        c = create_conic(GCO_CONIC_ELLIPSE, v, s->theta, s->hmajor, s->hminor, s->start_angle,
                         s->end_angle, o);
        break;
    case 'h':
        c = create_conic(GCO_CONIC_HYPERBOLA, v, s->theta, s->hmajor, s->hminor, s->start_angle,
                         s->end_angle, o);
        break;
    case 'p':
        c = create_conic(GCO_CONIC_PARABOLA, v, s->theta, s->hmajor, s->start_angle, s->end_angle,
                         o);
        break;
    default: print_gco_error(GCO_ERR_COPY_ARG, "copy_conic"); return nullptr;
    }
    return gco_checked_copy(GCO_CONIC, c, "copy_conic");
}

void free_conic(GCO_Conic** holder)
{
    gco_free_record(GCO_CONIC, holder, "free_conic", Gco_Guard::structure);
}

// ---- string

GCO_String* create_string(int code, ...)
{
    GCO_String* s = gco_alloc_slab_record<GCO_String>(GCO_STRING, "create_string");
    if (s == nullptr) return nullptr;
    va_list ap;
    va_start(ap, code);
    bool done = false;
    // One call can build several sections: a code, its data, the next code, and so on. The list
    // must finish with GCO_STRING_END, GCO_MODE_EMPTY or GCO_MODE_DEFAULT, as nothing else stops
    // the reading. A section refused for its count is reported and the loop goes on to the next
    // code.
    while (!done) {
        switch (code) {
        case GCO_STRING_POINTS: {
            int n = va_arg(ap, int);
            double* pts = valid_count16(n) ? gco_dup_doubles(nullptr, 3 * (size_t)n) : nullptr;
            // The 3n doubles are consumed even when there is no buffer for them; otherwise the
            // next code would be read from the middle of the coordinates.
            for (long i = 0; i < 3L * (n > 0 ? n : 0); ++i) {
                double v = va_arg(ap, double);
                if (pts != nullptr) pts[i] = v;
            }
            if (pts != nullptr)
                append_section(s, n, pts, "create_string", GCO_ERR_CREATE_ARG);
            else
                print_gco_error(valid_count16(n) ? GCO_ERR_ALLOC : GCO_ERR_CREATE_ARG,
                                "create_string");
            gco_free(pts);
            break;
        }
        case GCO_STRING_POINT_ARRAY: {
            int n = va_arg(ap, int);
            const double* pts = va_arg(ap, const double*);
            if (pts == nullptr)
                print_gco_error(GCO_ERR_NULL_POINTER, "create_string");
            else
                append_section(s, n, pts, "create_string", GCO_ERR_CREATE_ARG);
            break;
        }
        case GCO_STRING_SEGMENT: {
            double pts[6];
            for (double& v : pts) v = va_arg(ap, double);
            append_section(s, 2, pts, "create_string", GCO_ERR_CREATE_ARG);
            break;
        }
        case GCO_STRING_SEGMENT_ARRAY: {
            const double* pts = va_arg(ap, const double*);
            if (pts == nullptr)
                print_gco_error(GCO_ERR_NULL_POINTER, "create_string");
            else
                append_section(s, 2, pts, "create_string", GCO_ERR_CREATE_ARG);
            break;
        }
        case GCO_STRING_END: done = true; break;
        case GCO_MODE_EMPTY:
            // Sections read earlier in the same list are dropped here, and likewise by
            // GCO_MODE_DEFAULT, which then adds its single segment.
            empty_string(s);
            done = true;
            break;
        case GCO_MODE_DEFAULT: {
            empty_string(s);
            const double pts[6] = {0, 0, 0, 1, 1, 1};
            append_section(s, 2, pts, "create_string", GCO_ERR_CREATE_ARG);
            done = true;
            break;
        }
        default: print_gco_error(GCO_ERR_CREATE_ARG, "create_string"); break;
        }
        if (!done) code = va_arg(ap, int);
    }
    va_end(ap);
    return s;
}

GCO_String* modify_string(GCO_String** holder, int mode, ...)
{
    if (holder == nullptr || *holder == nullptr) return nullptr;
    va_list ap;
    va_start(ap, mode);
    if (mode == GCO_STRING_APPEND) {
        int n = va_arg(ap, int);
        const double* pts = va_arg(ap, const double*);
        if (pts == nullptr)
            print_gco_error(GCO_ERR_NULL_POINTER, "modify_string");
        else
            append_section(*holder, n, pts, "modify_string", GCO_ERR_MODIFY_ARG);
    } else if (mode == GCO_STRING_REPLACE) {
        GCO_String** other = va_arg(ap, GCO_String**);
        if (check_gco_structure(GCO_STRING, other) != 0) {
            print_gco_error(GCO_ERR_BAD_OBJECT, "modify_string");
        } else if (*other != *holder) {
            // The copy is made before the old string is freed, so a failed copy leaves the old one
            // in place. Replacing a string by itself does not get here and changes nothing.
            GCO_String* copy = copy_string(other);
            if (copy != nullptr) {
                free_string(holder);
                *holder = copy;
            }
        }
    } else {
        print_gco_error(GCO_ERR_MODIFY_ARG, "modify_string");
    }
    va_end(ap);
    // Success and refusal alike give the current string; null comes back only when there was no
    // holder or record to begin with.
    return *holder;
}

GCO_String* copy_string(GCO_String* const* holder)
{
    return gco_guarded_deep_copy(GCO_STRING, holder, "copy_string", Gco_Guard::structure);
}

void free_string(GCO_String** holder)
{
    gco_free_record(GCO_STRING, holder, "free_string", Gco_Guard::structure);
}

// ---- pcurve

void free_pcurve_eval_data(Pcurve_Eval_Cache** holder)
{
    if (holder == nullptr || *holder == nullptr) return;
    Pcurve_Eval_Cache* c = *holder;
    // sample_params may be the same block as distinct_knots, so the comparison is made while both
    // are still allocated; without it the shared block would be freed twice.
    if (c->sample_params != c->distinct_knots) gco_free(c->sample_params);
    gco_free(c->distinct_knots);
    gco_free(c->distinct_mults);
    gco_free(c->samples);
    gco_free(c);
    *holder = nullptr;
}

namespace {

// The default Bezier of degree 2, without knots. The error code of a refusal, else 0.
int fill_default_pcurve(GCO_Pcurve* p)
{
    static const double pts[16] = {0, 0, 0, 1, 1, 1, 0, 1, 1, 0, 0, 1, 1, -1, 0, 1};
    p->kind = 'z';
    p->degree = 2;
    p->npoints = 4;
    p->points = gco_dup_doubles(pts, 16);
    return p->points != nullptr ? GCO_ERR_NONE : GCO_ERR_ALLOC;
}

// Knots, origin, trim, extents and flags of a NURBS pcurve (mode 702).
int fill_nurbs_pcurve(GCO_Pcurve* p, long nknots, va_list* ap)
{
    // ap is a pointer to the caller's list, so these reads go on exactly where fill_pcurve_poles
    // stopped. The extents pointer is required even when trim makes no use of it.
    const double* knots = va_arg(*ap, const double*);
    const double* origin = va_arg(*ap, const double*);
    int trim = va_arg(*ap, int);
    const double* extents = va_arg(*ap, const double*);
    if (knots == nullptr || origin == nullptr || extents == nullptr) return GCO_ERR_NULL_POINTER;
    if (nknots > 0) std::memcpy(p->knots, knots, (size_t)nknots * sizeof(double));
    p->origin = Vec3{origin[0], origin[1], origin[2]};
    p->trim = static_cast<int16_t>(trim);
    // Only trim 1 takes the given extents. Any other value uses the first and last stored knot,
    // and without knots the extents stay as allocated.
    if (trim == 1) {
        p->extents[0] = extents[0];
        p->extents[1] = extents[1];
    } else if (nknots > 0) {
        p->extents[0] = p->knots[0];
        p->extents[1] = p->knots[nknots - 1];
    }
    p->uniform = static_cast<int16_t>(va_arg(*ap, int));
    p->rational = static_cast<int16_t>(va_arg(*ap, int));
    p->closed = static_cast<int16_t>(va_arg(*ap, int));
    p->iges_type = static_cast<int16_t>(va_arg(*ap, int));
    p->planar = static_cast<int16_t>(va_arg(*ap, int));
    return GCO_ERR_NONE;
}

// Degree, poles and knots of modes 700, 701 and 702: 's' and 'z' get uniform knots, 'n' the
// given ones. The error code of a refusal, else 0.
int fill_pcurve_poles(GCO_Pcurve* p, int16_t m, va_list* ap)
{
    int degree = va_arg(*ap, int);
    int npoints = va_arg(*ap, int);
    const double* pts = va_arg(*ap, const double*);
    if (pts == nullptr) return GCO_ERR_NULL_POINTER;
    // Four points of degree 3 have eight knots in the full form and 4 + 3 - 1 = 6 here. No points
    // with degree 0 would give -1, which is refused.
    long nknots = (long)npoints + degree - 1;
    if (!valid_count16(npoints) || !valid_count16(degree) || nknots < 0) return GCO_ERR_CREATE_ARG;
    p->kind = m == GCO_PCURVE_BSPLINE ? 's' : (m == GCO_PCURVE_BEZIER ? 'z' : 'n');
    p->degree = static_cast<int16_t>(degree);
    p->npoints = static_cast<int16_t>(npoints);
    p->points = gco_dup_doubles(pts, 4 * (size_t)npoints);
    p->knots = gco_dup_doubles(nullptr, (size_t)nknots);
    // An array that was allocated stays attached to the record; create_pcurve discards the record
    // on an error code.
    if (p->points == nullptr || p->knots == nullptr) return GCO_ERR_ALLOC;
    if (m == GCO_PCURVE_NURBS) return fill_nurbs_pcurve(p, nknots, ap);
    make_uniform_knots(degree, (int)nknots, p->knots);
    p->extents[0] = 0.0;
    p->extents[1] = nknots > 0 ? p->knots[nknots - 1] : 0.0;
    return GCO_ERR_NONE;
}

} // namespace

GCO_Pcurve* create_pcurve(int mode, ...)
{
    GCO_Pcurve* p = gco_alloc_record<GCO_Pcurve>(GCO_PCURVE, "create_pcurve");
    if (p == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    // The fill functions return their error instead of reporting it, so one place below reports it
    // and discards the record. An unknown mode is reported at once and leaves this at
    // GCO_ERR_NONE, so it yields an empty record.
    int error = GCO_ERR_NONE;
    va_list ap;
    va_start(ap, mode);
    switch (m) {
    case GCO_MODE_EMPTY: break;
    case GCO_MODE_DEFAULT: error = fill_default_pcurve(p); break;
    case GCO_PCURVE_BSPLINE:
    case GCO_PCURVE_BEZIER:
    case GCO_PCURVE_NURBS: error = fill_pcurve_poles(p, m, &ap); break;
    default: print_gco_error(GCO_ERR_CREATE_ARG, "create_pcurve"); break;
    }
    va_end(ap);
    if (error == GCO_ERR_NONE) return p;
    print_gco_error(error, "create_pcurve");
    return gco_discard(p);
}

GCO_Pcurve* copy_pcurve(GCO_Pcurve* const* holder)
{
    if (gco_holder_refused(GCO_PCURVE, holder, "copy_pcurve", Gco_Guard::structure)) return nullptr;
    const GCO_Pcurve* s = *holder;
    if (check_null_structure(GCO_PCURVE, holder) == 0) return create_pcurve(0);
    GCO_Pcurve* c = nullptr;
    // A NURBS hands over its own knots, extents and flags. The other two kinds pass only degree
    // and poles, so the knots and extents of their copy are computed afresh.
    if (s->kind == 'n') {
        const double origin[3] = {s->origin.x, s->origin.y, s->origin.z};
        c = create_pcurve(GCO_PCURVE_NURBS, (int)s->degree, (int)s->npoints, s->points, s->knots,
                          origin, (int)s->trim, s->extents, (int)s->uniform, (int)s->rational,
                          (int)s->closed, (int)s->iges_type, (int)s->planar);
    } else if (s->kind == 's' || s->kind == 'z') {
        c = create_pcurve(s->kind == 's' ? GCO_PCURVE_BSPLINE : GCO_PCURVE_BEZIER, (int)s->degree,
                          (int)s->npoints, s->points);
    } else {
        print_gco_error(GCO_ERR_COPY_ARG, "copy_pcurve");
        return nullptr;
    }
    return gco_checked_copy(GCO_PCURVE, c, "copy_pcurve");
}

void free_pcurve(GCO_Pcurve** holder)
{
    gco_free_record(GCO_PCURVE, holder, "free_pcurve", Gco_Guard::structure);
}

// ---- composite curve

GCO_Comp_crv* create_comp_crv(int mode, ...)
{
    GCO_Comp_crv* c = gco_alloc_record<GCO_Comp_crv>(GCO_COMP_CRV, "create_comp_crv");
    if (c == nullptr) return nullptr;
    // Any mode but the full one, 0 and -1 included, is reported and gives the record as allocated,
    // with its further arguments unread.
    if (static_cast<int16_t>(mode) != GCO_COMP_CRV_FULL) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_comp_crv");
        return c;
    }
    va_list ap;
    va_start(ap, mode);
    int n = va_arg(ap, int);
    const int32_t* ids = va_arg(ap, const int32_t*);
    const int32_t* dirs = va_arg(ap, const int32_t*);
    const int32_t* cont = va_arg(ap, const int32_t*);
    c->closed = va_arg(ap, int);
    c->tolerance = va_arg(ap, double);
    va_end(ap);
    // A negative count becomes 0, and the arrays still get one element each, so their pointers are
    // not null in a finished record.
    c->ncurves = n > 0 ? n : 0;
    size_t cap = gco_at_least_one(c->ncurves);
    int32_t** arrays[3] = {&c->curve_ids, &c->directions, &c->continuity};
    const int32_t* sources[3] = {ids, dirs, cont};
    for (int k = 0; k < 3; ++k) {
        *arrays[k] = static_cast<int32_t*>(gco_calloc(cap, sizeof(int32_t)));
        if (*arrays[k] == nullptr) {
            print_gco_error(GCO_ERR_ALLOC, "create_comp_crv");
            return gco_discard(c);
        }
        // A null source leaves its array filled with zeros.
        if (sources[k] != nullptr && c->ncurves > 0)
            std::memcpy(*arrays[k], sources[k], (size_t)c->ncurves * sizeof(int32_t));
    }
    return c;
}

GCO_Comp_crv* copy_comp_crv(GCO_Comp_crv* const* holder)
{
    return gco_guarded_deep_copy(GCO_COMP_CRV, holder, "copy_comp_crv", Gco_Guard::report_null);
}

void free_comp_crv(GCO_Comp_crv** holder)
{
    gco_free_record(GCO_COMP_CRV, holder, "free_comp_crv", Gco_Guard::quiet_null);
}

// ---- cst

GCO_Cst* create_cst(int mode, ...)
{
    GCO_Cst* c = gco_alloc_record<GCO_Cst>(GCO_CST, "create_cst");
    if (c == nullptr) return nullptr;
    if (mode == GCO_MODE_EMPTY || mode == GCO_MODE_DEFAULT) return c;
    // An unknown mode gives null here, whereas create_pcurve and create_comp_crv still return a
    // record.
    if (mode != GCO_CST_FULL) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_cst");
        gco_free(c);
        return nullptr;
    }
    va_list ap;
    va_start(ap, mode);
    int n = va_arg(ap, int);
    int inv_dir = va_arg(ap, int);
    const int* codes = va_arg(ap, const int*);
    const double* values = va_arg(ap, const double*);
    va_end(ap);
    c->inv_dir = static_cast<int16_t>(inv_dir);
    // With n = 0 both arrays may be null, and the result is a record in which only inv_dir has
    // been set.
    if (!valid_count16(n) || (n > 0 && (codes == nullptr || values == nullptr))) {
        print_gco_error(valid_count16(n) ? GCO_ERR_NULL_POINTER : GCO_ERR_CREATE_ARG, "create_cst");
        gco_free(c);
        return nullptr;
    }
    if (n == 0) return c;
    // Zeroed blocks keep cst_vec and cst_crv null in the points not reached yet, which matters
    // when a later allocation fails and free_cst receives a partly filled record.
    c->cst_pt_blk = static_cast<Cst_Point_Block*>(gco_calloc((size_t)n, sizeof(Cst_Point_Block)));
    if (c->cst_pt_blk == nullptr) {
        print_gco_error(GCO_ERR_ALLOC, "create_cst");
        free_cst(&c);
        return nullptr;
    }
    c->num_points = static_cast<int16_t>(n);
    // v runs through values without gaps: three coordinates, three numbers per vector, then the
    // curve value if the code has one. A point with code 111 takes 3 + 6 + 1 = 10 values, one with
    // code 0 takes 3. The length is not passed, so the array must hold what the codes demand.
    size_t v = 0;
    for (int k = 0; k < n; ++k) {
        Cst_Point_Block& b = c->cst_pt_blk[k];
        // codes holds two ints per point with the lock code first, the reverse of the member order
        // in the block.
        b.pt_lock_con = static_cast<int16_t>(codes[2 * k]);
        b.constraints = static_cast<int16_t>(codes[2 * k + 1]);
        for (double& x : b.cst_pt) x = values[v++];
        int nvec = cst_vector_count(b.constraints);
        if (nvec > 0) {
            b.cst_vec = static_cast<Cst_Vector*>(gco_malloc((size_t)nvec * sizeof(Cst_Vector)));
            if (b.cst_vec == nullptr) {
                print_gco_error(GCO_ERR_ALLOC, "create_cst");
                free_cst(&c);
                return nullptr;
            }
            for (int i = 0; i < nvec; ++i) {
                b.cst_vec[i].i = values[v++];
                b.cst_vec[i].j = values[v++];
                b.cst_vec[i].k = values[v++];
            }
        }
        if (cst_has_curve_value(b.constraints)) {
            b.cst_crv = static_cast<double*>(gco_malloc(sizeof(double)));
            if (b.cst_crv == nullptr) {
                print_gco_error(GCO_ERR_ALLOC, "create_cst");
                free_cst(&c);
                return nullptr;
            }
            *b.cst_crv = values[v++];
        }
    }
    return c;
}

GCO_Cst* copy_cst(GCO_Cst* const* holder)
{
    return gco_guarded_deep_copy(GCO_CST, holder, "copy_cst", Gco_Guard::report_null);
}

void free_cst(GCO_Cst** holder)
{
    gco_free_record(GCO_CST, holder, "free_cst", Gco_Guard::quiet_null);
}
