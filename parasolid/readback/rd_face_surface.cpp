// The surface of a face read back: approximated by the kernel as a B-spline (fitted to the face
// or over a box), or read natively.
#include <cmath>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/readback/rd_surface_data.h"
#include "parasolid/readback/rd_surfaces.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "runtime/messages.h"

namespace {

// Puts the surface of a kernel face into the slot array, read natively where the type and settings
// allow it and otherwise as a B-spline approximation. rd_face_surface picks the trim mode and
// tolerance, and approximate then chooses among a fit and several box routes that fall back on one
// another when a kernel call fails. The routes share one Approximation, whose code field decides
// what follows: store the lists, read natively, retry with a looser tolerance or give up.
// store_face_psurface turns the lists into the finished psurface and advances the slot count as
// its last step.
constexpr int PSSURFTYPE_CODE = 445610;
// Used for blends when surf_tol is not positive. DEFAULT_TOL serves the other types in that case,
// and non-procedural types even when surf_tol is set.
constexpr double BLEND_TOL = 5e-5;
constexpr double DEFAULT_TOL = 1e-6;
// An extension of this size or less counts as none, and approximate then takes the plain face box.
constexpr double MIN_EXTENSION = 1e-4;
constexpr double MULTIPLE_KNOT_TOL = 1e-4;

// Relies on the kernel codes for blend, offset, swept and swung lying within this range. The
// answer decides whether surf_tol applies and whether a failed approximation is retried or read
// natively.
bool is_procedural(int type)
{
    return type >= KI_surface_blend && type <= KI_surface_swung;
}

// One approximation of the face's surface: the kernel's lists and the code of the last call.
struct Approximation {
    int face = 0, surface = 0, face_flag = 0, type = 0;
    double tol = 0;
    // True when the lists were made from the surface tag over a box, false when they were fitted
    // from the face tag. store_face_psurface needs this to decide about reversal.
    bool box = false;
    int code = 0;
    Ps_Surface_Lists lists;
};

// Lists and code are reset first because one Approximation goes through several attempts. The
// outcome is judged by code alone; the return value of ps_call is not used.
void fit_face(Approximation* a)
{
    a->box = false;
    a->lists = Ps_Surface_Lists{};
    int noptions = 0, options = 0;
    Ps_Surface_Lists& l = a->lists;
    a->code = 0;
    ps_call(OUBSFA, &a->face, &a->tol, &noptions, &options, &l.vertices, &l.dimension, &l.order_u,
            &l.order_v, &l.count_u, &l.count_v, &l.knots_u, &l.knots_v, &l.props, &l.nprops,
            &a->code);
}

void over_box(Approximation* a, const PK_UVBOX_t& box)
{
    a->box = true;
    a->lists = Ps_Surface_Lists{};
    // The box is ordered low u, low v, high u, high v, while the call takes one range per
    // direction: {0, 1, 2, 3} becomes u = {0, 2} and v = {1, 3}.
    const double u[2] = {box.param[0], box.param[2]}, v[2] = {box.param[1], box.param[3]};
    int noptions = 0, options = 0;
    Ps_Surface_Lists& l = a->lists;
    a->code = 0;
    ps_call(OUBSSU, &a->surface, u, v, &a->tol, &noptions, &options, &l.vertices, &l.dimension,
            &l.order_u, &l.order_v, &l.count_u, &l.count_v, &l.knots_u, &l.knots_v, &l.props,
            &l.nprops, &a->code);
}

// The end of the fallback chain: without a surface box only the fit to the face remains, and that
// needs no box.
void surface_box_route(Approximation* a)
{
    PK_UVBOX_t box{};
    const int c = pk_call(PK_SURF_ask_uvbox, a->surface, &box);
    if (c == 0) return over_box(a, box);
    print_error_message("Error %d calling 'PK_SURF_ask_uvbox'\n", c);
    fit_face(a);
}

void face_box_route(Approximation* a)
{
    PK_UVBOX_t box{};
    const int c = pk_call(PK_FACE_find_uvbox, a->face, &box);
    if (c == 0) return over_box(a, box);
    print_error_message("Error %d calling 'PK_FACE_find_uvbox', uvbox of surface will be used\n",
                        c);
    surface_box_route(a);
}

void widen_side(double* low, double* high, double s_low, double s_high, double t, const char* lo,
                const char* hi, const char* lo_not, const char* hi_not)
{
    // The margin comes from the size before either end moves, so both sides use the same one. For
    // a face range 0 to 10, t = 0.1 and a surface range -5 to 10.5, d is 1: the low end moves to
    // -1, but the high end stays at 10 because 10.5 does not pass 11.
    const double d = t * std::fabs(*high - *low);
    if (s_low < *low - d) {
        print_debug_message(lo, *low);
        *low -= d;
        print_debug_message("%f\n", *low);
    } else {
        print_debug_message("%s", lo_not);
    }
    if (s_high > *high + d) {
        print_debug_message(hi, *high);
        *high += d;
        print_debug_message("%f\n", *high);
    } else {
        print_debug_message("%s", hi_not);
    }
}

// The face's box widened by t of its size on each side where the surface reaches beyond it.
void extended_face_box_route(Approximation* a, double t)
{
    PK_UVBOX_t s{}, f{};
    const int cs = pk_call(PK_SURF_ask_uvbox, a->surface, &s);
    if (cs != 0)
        print_error_message("Error %d calling 'PK_SURF_find_uvbox', trimming to face (no tol)\n",
                            cs);
    const int cf = pk_call(PK_FACE_find_uvbox, a->face, &f);
    if (cf != 0) {
        print_error_message(
            "Error %d calling 'PK_FACE_find_uvbox', uvbox of surface will be used\n", cf);
        return surface_box_route(a);
    }
    // Without the surface's box nothing tells how far the widening may go, so the face box is used
    // as it is.
    if (cs == 0) {
        widen_side(&f.param[0], &f.param[2], s.param[0], s.param[2], t,
                   "INFO : Face u[0] <<extended from %f to ",
                   "INFO : Face u[2] extended>> from %f to ", "INFO : Face u[0] not <<extended\n",
                   "INFO : Face u[2] not extended>>\n");
        widen_side(&f.param[1], &f.param[3], s.param[1], s.param[3], t,
                   "INFO : Face v[1] <<extended from %f to ",
                   "INFO : Face v[3] extended>> from %f to ", "INFO : Face v[1] not <<extended \n",
                   "INFO : Face v[3] not extended>>\n");
    }
    over_box(a, f);
}

void approximate(Approximation* a, int mode, double t)
{
    int ifail = 0;
    a->surface = 0, a->face_flag = 0;
    // Needed before any route runs: the box routes pass the surface tag on, and
    // store_face_psurface reads the flag.
    ps_call(IDSOFF, &a->face, &a->surface, &a->face_flag, &ifail);
    if (mode == FACE_SURF_TRIM_FIT_FACE) {
        fit_face(a);
        if (a->code == 0) return;
        print_error_message("Error %d calling OUBSFA\n", a->code);
        // The failure code selects the next box, the surface's or the face's. The next attempt
        // overwrites code, so rd_face_surface judges only the last one.
        if (a->code == KI_cant_make_bspline) return surface_box_route(a);
        return face_box_route(a);
    }
    if (mode == FACE_SURF_TRIM_FACE_BOX && std::fabs(t) > MIN_EXTENSION)
        return extended_face_box_route(a, t);
    // Mode 2 without a real extension: the face's own box, unextended (no data would come
    // otherwise).
    if (mode == FACE_SURF_TRIM_FACE_BOX) return face_box_route(a);
    surface_box_route(a);
}

const char* procedural_name(int type)
{
    switch (type) {
    case KI_surface_blend: return "blend";
    case KI_surface_offset: return "offset";
    case KI_surface_swept: return "swept";
    default: return "swung";
    }
}

// The retries of a procedural surface the kernel cannot approximate, then the face's box.
void retry_procedural(Approximation* a)
{
    print_info_message("Parasolid can't make a bspline surface for %s surface\n",
                       procedural_name(a->type));
    // A blend that failed at 5e-5 is tried at 5e-4 and then 1e-3; an offset that failed at 1e-6 is
    // tried at 1e-5 and then 5e-5. The loop stops as soon as the code changes, be it to success or
    // to another error.
    a->tol *= 10;
    const double step = a->type == KI_surface_blend ? 2.0 : 5.0;
    for (int retry = 0; retry < 2 && a->code == KI_cant_make_bspline; ++retry) {
        print_info_message("Trying again with tolerance of %f\n", a->tol);
        fit_face(a);
        a->tol *= step;
    }
    if (a->code != KI_cant_make_bspline) return;
    print_info_message("Parasolid still can't make a bspline surface for the surface\n");
    double box[6];
    int ifail = 0;
    // The box is only reported. The code stays KI_cant_make_bspline, so the caller still ends in
    // an error.
    if (ps_call(ENBXEN, &a->face, box, &ifail) != 0) {
        print_error_message("Error getting box coordinates - %d\n", ifail);
        return;
    }
    print_info_message("BOX Surrounding this surface is :- \n");
    print_info_message("BOX Corner 1 : X = %f , Y = %f, Z = %f \n", box[0], box[1], box[2]);
    print_info_message("BOX Corner 2 : X = %f , Y = %f, Z = %f \n", box[3], box[4], box[5]);
    print_info_message("BOX Centre   : X = %f , Y = %f, Z = %f \n", (box[0] + box[3]) / 2,
                       (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);
}

// The face's surface read natively; reversed when the face's sense flag is 1 (and reverse set).
int read_native(int face, GCO_Data* slots, int* next, bool reverse, int* code)
{
    int surface = 0, flag = 0, sense = 0;
    *code = 0;
    // A result of -1 means the face's surface could not be identified, with the reason in *code;
    // -2 means the surface itself could not be read.
    if (ps_call(IDSOFF, &face, &surface, &flag, code) != 0) return -1;
    // Remembered before rd_surface gets next by pointer, because the reversal needs the slot the
    // surface went into.
    const int id = *next;
    if (rd_surface(surface, slots, next, &sense) != 0) return -2;
    if (reverse && flag == 1) reverse_surface(&slots[id]);
    return 0;
}

// Steps 8 to 14: the data into the psurface slot, clamped, checked and finished.
int store_face_psurface(const Approximation& a, int identifier, GCO_Data* slots, int* next)
{
    Ps_Surface_Data d;
    take_surface_props(a.lists, &d);
    if (take_surface_lists(a.lists, &d, identifier) != 0) return -1;
    GCO_Psurface* ps = surface_data_to_psurface(d);
    if (ps == nullptr)
        return ps_error_return("Error %d in reading control points for surface id %d\n",
                               KI_bad_argument, identifier);
    const int id = *next;
    // Until this succeeds the psurface belongs to this function, hence the free on failure.
    // Afterwards the slot holds it, and the later steps work on the slot's entity.
    if (place_readback_slot(slots, id, GCO_PSURFACE, ps, READBACK_USAGE_MEMBER, identifier) != 0) {
        free_psurface(&ps);
        return -1;
    }
    add_int_attribute_k_u(slots, id, PSSURFTYPE_CODE, "PSSURFTYPE", a.type, 'u');
    ps = static_cast<GCO_Psurface*>(slots[id].entity);
    if (clamp_psurface_to_valid_range(ps, identifier) != 0) return -1;
    if (read_nurbs && check_psurface_multiple_knots(ps, MULTIPLE_KNOT_TOL) != 0)
        return ps_error_return("Error in multiple knot check surface id %d\n", identifier);
    // A failed extension is not an error here; only the trace line depends on it.
    if (a.type == KI_surface_sphere && extend_sphere_psurface_to_poles(ps) == 0 && read_diags)
        print_read_message("      rd_face_surface processed spherical surface\n");
    if (a.type >= KI_surface_cylinder && a.type <= KI_surface_torus) {
        int uc = 0, vc = 0;
        UvBox box{};
        psurface_closed_flags_default(ps, &uc, &vc, &box);
        if (uc || vc) psurface_close_sides(ps, uc, vc);
    }
    // A box approximation is made from the surface tag, without the face's sense, so flag 1 is
    // applied here. A fit made from the face tag is kept as it came.
    if (a.box && a.face_flag == 1) reverse_surface(&slots[id]);
    if (read_diags) print_read_message("      rd_face_surface end\n");
    log_ps_entity_read(id, "face surface", a.face);
    ++*next;
    return 0;
}

void trace_face_surface(int identifier, int type)
{
    if (!read_diags) return;
    print_read_message("      rd_face_surface id %d", identifier);
    switch (type) {
    case KI_surface_blend: print_message_continuation(";      blend surface\n"); break;
    case KI_surface_offset: print_message_continuation(";      offest surface\n"); break;
    case KI_surface_swept: print_message_continuation(";      swept surface\n"); break;
    case KI_surface_swung: print_message_continuation(";      swung surface\n"); break;
    default: print_message_continuation(";      surface type %d\n", type);
    }
}

} // namespace

int rd_face_surface(int face, int type, GCO_Data* slots, int* next, int* face_sense)
{
    int mode = face_surf_trim_mode;
    double t = face_surf_trim_tol;
    const bool infinite =
        type == KI_surface_cylinder || type == KI_surface_cone || type == KI_surface_swept;
    // At infinite_surf_trim_tol = 0.0 these types get the plain face box; at 0.05 the box may grow
    // by 5 percent of its size per side. A negative setting leaves the mode alone.
    if (mode == FACE_SURF_TRIM_SURFACE_BOX && infinite_surf_trim_tol >= 0.0 && infinite) {
        mode = FACE_SURF_TRIM_FACE_BOX;
        t = infinite_surf_trim_tol;
    }
    const int identifier = ps_identifier_of(face);
    trace_face_surface(identifier, type);
    Approximation a;
    a.face = face, a.type = type;
    a.tol = surf_tol > 0.0 ? (is_procedural(type) ? surf_tol : DEFAULT_TOL)
                           : (type == KI_surface_blend ? BLEND_TOL : DEFAULT_TOL);
    *face_sense = 1;
    int code = 0;
    // A failed plane read is not final: control goes on to the approximation below.
    if (type == KI_surface_plane && read_native(face, slots, next, true, &code) == 0) return 0;
    if (!read_nurbs && type >= KI_surface_cylinder && type <= KI_surface_torus) {
        int surface = 0, flag = 0, sense = 0, ifail = 0;
        if (ps_call(IDSOFF, &face, &surface, &flag, &ifail) == 0 &&
            rd_surface(surface, slots, next, &sense) == 0) {
            // The geometry is left unreversed and the mismatch goes to the caller, which reverses
            // the loops instead. Flag 1 with sense 0 gives -1; flag 1 with sense 1 keeps 1.
            if ((flag == 1) != (sense == 1)) *face_sense = -1;
            return 0;
        }
    }
    approximate(&a, mode, t);
    if (a.code == KI_not_approximated) {
        int sense = 0, surface = 0, flag = 0, ifail = 0;
        if (ps_call(IDSOFF, &face, &surface, &flag, &ifail) == 0)
            return rd_surface(surface, slots, next, &sense);
        // Replaces KI_not_approximated, so the error below reports why the surface could not be
        // identified.
        a.code = ifail;
    } else if (a.code == KI_cant_make_bspline && is_procedural(type)) {
        retry_procedural(&a);
    } else if (a.code == KI_cant_make_bspline) {
        const int native = read_native(face, slots, next, true, &code);
        if (native == 0) return 0;
        // After -2 the code is still KI_cant_make_bspline, so the check below fails in that case
        // too.
        if (native == -1) a.code = code;
    }
    if (a.code != 0)
        return ps_error_return("Error %d in read of surface for face id %d\n", a.code, identifier);
    return store_face_psurface(a, identifier, slots, next);
}
