/*
 * Converts between a tcyl's stored directrix and generator and the place where the surface stands,
 * both for reading and for changing it. Readers add tcyl_offset to the stored generator geometry
 * and set_tcyl_circle_frame subtracts it. The offset is worked out from the directrix at each
 * call, so a point read before set_tcyl_line_directrix may no longer fit the tcyl after it. The
 * functions that write geometry also call tcyl_changed.
 */
#include "fixer/solvers/tcyl_geometry.h"

#include "fixer/solvers/fix_support.h"
#include "fixer/solvers/srev_geometry.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/surfaces/tcyl_direction.h"

using namespace swept;

namespace {

// The kind is checked before the cast, and a string that two_point_string rejects gives null, so
// the rewrite of the directrix only ever meets two points.
GCO_String* directrix_string(GCO_Tcyl* tcyl)
{
    if (!tcyl || !tcyl->directrix || tcyl->directrix->curve_type != GCO_STRING) return nullptr;
    auto* s = static_cast<GCO_String*>(tcyl->directrix->curve);
    Vec3 p0, p1;
    return two_point_string(s, &p0, &p1) ? s : nullptr;
}

} // namespace

bool tcyl_line(const GCO_Tcyl* tcyl, Tcyl_Line* line)
{
    return tcyl && tcyl_line_direction(tcyl, &line->d, &line->lo, &line->hi) == 0;
}

int set_tcyl_line_directrix(GCO_Tcyl* tcyl, Vec3 d, double a, double b)
{
    GCO_String* s = directrix_string(tcyl);
    // Every refusal comes before the first write; the length test also guards the division below.
    if (!s || dot(d, d) < 1e-10 || std::fabs(a - b) < 1e-5) return -1;
    d = scale(d, 1.0 / norm(d));
    // What lies across d stays: it is where the surface stands.
    const Vec3 P0 = string_point(s, 0);
    // With P0 = (3, 0, 4) and d = (0, 0, 1), q is (3, 0, 0); a = 1 and b = 5 then put the ends at
    // (3, 0, 1) and (3, 0, 5). q has to be taken before point 0 is overwritten.
    const Vec3 q = sub(P0, scale(d, dot(P0, d)));
    set_string_point(s, 0, add(q, scale(d, a)));
    set_string_point(s, 1, add(q, scale(d, b)));
    tcyl_changed(tcyl);
    return 0;
}

Vec3 tcyl_offset(const GCO_Tcyl* tcyl)
{
    Tcyl_Line line;
    // A zero offset lets callers add the result untested. The cast below relies on tcyl_line
    // having succeeded.
    if (!tcyl_line(tcyl, &line)) return Vec3{0, 0, 0};
    const Vec3 P0 = string_point(static_cast<const GCO_String*>(tcyl->directrix->curve), 0);
    return sub(P0, scale(line.d, dot(P0, line.d)));
}

int tcyl_generator_kind(const GCO_Tcyl* tcyl)
{
    return tcyl && tcyl->generator && tcyl->generator->curve ? tcyl->generator->curve_type : 0;
}

GCO_Conic* tcyl_conic(GCO_Tcyl* tcyl)
{
    return tcyl_generator_kind(tcyl) == GCO_CONIC ? static_cast<GCO_Conic*>(tcyl->generator->curve)
                                                  : nullptr;
}

GCO_String* tcyl_string(GCO_Tcyl* tcyl)
{
    return tcyl_generator_kind(tcyl) == GCO_STRING
               ? static_cast<GCO_String*>(tcyl->generator->curve)
               : nullptr;
}

GCO_Pcurve* tcyl_pcurve(GCO_Tcyl* tcyl)
{
    return tcyl_generator_kind(tcyl) == GCO_PCURVE
               ? static_cast<GCO_Pcurve*>(tcyl->generator->curve)
               : nullptr;
}

int tcyl_generator_point(GCO_Tcyl* tcyl, double u, Vec3* p)
{
    double G[3];
    if (!tcyl || eval_generator_points(tcyl->generator, 1, &u, 0, G) != 0) return -1;
    *p = add(at(G), tcyl_offset(tcyl));
    return 0;
}

Conic_Frame tcyl_circle_frame(GCO_Tcyl* tcyl)
{
    // conic_frame gets whatever tcyl_conic returns, so the caller must know that the generator is
    // a conic.
    Conic_Frame f = conic_frame(tcyl_conic(tcyl));
    f.c = add(f.c, tcyl_offset(tcyl));
    return f;
}

int set_tcyl_circle_frame(GCO_Tcyl* tcyl, const Vec3& c, const Vec3& x, const Vec3& y)
{
    GCO_Conic* conic = tcyl_conic(tcyl);
    // Offset (3, 0, 0) and c = (5, 1, 0) store the centre (2, 1, 0), which tcyl_circle_frame reads
    // back as (5, 1, 0).
    if (!conic || set_conic_frame(conic, sub(c, tcyl_offset(tcyl)), x, y) != 0) return -1;
    tcyl_changed(tcyl);
    return 0;
}

bool tcyl_generator_line(GCO_Tcyl* tcyl, Vec3* p0, Vec3* p1, Vec3* g)
{
    if (!line_of(tcyl_string(tcyl), p0, p1, g)) return false;
    const Vec3 q = tcyl_offset(tcyl);
    *p0 = add(*p0, q);
    *p1 = add(*p1, q);
    return true;
}

int translate_tcyl(const double* offset, GCO_Tcyl* tcyl)
{
    if (!tcyl) return -1;
    // Dropped before the kind is looked at, so the evaluation data goes even when the answer is
    // -1.
    tcyl_changed(tcyl);
    // Null only without a generator; the kind is then 0 and no case uses the pointer.
    void** curve = tcyl->generator ? &tcyl->generator->curve : nullptr;
    switch (tcyl_generator_kind(tcyl)) {
    case GCO_CONIC: return translate_conic(offset, reinterpret_cast<GCO_Conic**>(curve));
    case GCO_STRING: return translate_string(offset, reinterpret_cast<GCO_String**>(curve));
    case GCO_PCURVE: return translate_pcurve(offset, reinterpret_cast<GCO_Pcurve**>(curve));
    default: return -1;
    }
}

int shift_tcyl_generator(GCO_Tcyl* tcyl, const Vec3& offset)
{
    const int kind = tcyl_generator_kind(tcyl);
    // A string is turned away although translate_tcyl could move it; fix_tcyl_type6_srev writes
    // the string's points itself instead.
    if (kind != GCO_CONIC && kind != GCO_PCURVE) return -1;
    const double o[3] = {offset.x, offset.y, offset.z};
    return translate_tcyl(o, tcyl);
}

void tcyl_changed(GCO_Tcyl* tcyl)
{
    free_tcylinder_eval_data(&tcyl->eval_cache);
}

void trace_tcyl_vec(const char* head, const Vec3& d, double lo, double hi)
{
    fix_message(Fix_Channel::Trace, "%s %-.8f %-.8f %-.8f, %-.8f %-.8f", head, d.x, d.y, d.z, lo,
                hi);
}

int tcyl_echo_point(GCO_Tcyl* tcyl, double u, Vec3* W)
{
    if (tcyl_conic(tcyl)) {
        *W = tcyl_circle_frame(tcyl).c;
        return 0;
    }
    if (const GCO_String* s = tcyl_string(tcyl)) {
        // string_point is reached only when the first section holds a point.
        if (s->nsections < 1 || !s->sections || s->sections[0].npts < 1) return -1;
        *W = add(string_point(s, 0), tcyl_offset(tcyl));
        return 0;
    }
    return tcyl_pcurve(tcyl) ? tcyl_generator_point(tcyl, u, W) : -1;
}
