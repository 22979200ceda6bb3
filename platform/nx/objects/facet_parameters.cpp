// UF_FACET_*_default_parameters: the session's facet parameter record, asked and set whole.
#include "platform/nx/core/call.h"
#include "platform/nx/core/session.h"
#include "platform/nx/nx_uf.h"

#include <cmath>

using namespace nx;

namespace {

// A logical can hold other numbers than 0 and 1, and such a value is refused rather than taken as
// true.
bool flag(logical value)
{
    return value == 0 || value == 1;
}

// A pair of tolerances: unused when not specified, else both finite and above 0.
bool tolerances(logical specified, double distance, double angle)
{
    if (!flag(specified)) return false;
    // Both numbers must be finite even when the pair is not specified. With specified 0 a distance
    // of -1 passes, but a NaN does not.
    if (!std::isfinite(distance) || !std::isfinite(angle)) return false;
    return specified == 0 || (distance > 0 && angle > 0);
}

// Both edge limits are inclusive. The record is judged as a whole, so one bad field refuses all of
// it.
bool valid(const UF_FACET_parameters_s& p)
{
    return p.max_facet_edges >= NX_FACET_VERTICES_MIN && p.max_facet_edges <= NX_FACET_EDGES_MAX &&
           tolerances(p.specify_surface_tolerance, p.surface_dist_tolerance,
                      p.surface_angular_tolerance) &&
           tolerances(p.specify_curve_tolerance, p.curve_dist_tolerance,
                      p.curve_angular_tolerance) &&
           flag(p.store_face_tags);
}

// Records the parameters as two arrays, the same for input and output, so that a set and a later
// ask can be compared. The first entry of "flags" is the edge limit, a count and not a 0 or 1.
void journal(Call& c, const UF_FACET_parameters_s& p, bool output)
{
    const double values[4] = {p.surface_dist_tolerance, p.surface_angular_tolerance,
                              p.curve_dist_tolerance, p.curve_angular_tolerance};
    const int flags[4] = {p.max_facet_edges, p.specify_surface_tolerance, p.specify_curve_tolerance,
                          p.store_face_tags};
    if (output)
        c.out("flags", flags, 4).out("tolerances", values, 4);
    else
        c.in("flags", flags, 4).in("tolerances", values, 4);
}

} // namespace

int UF_FACET_ask_default_parameters(UF_FACET_parameters_p_t parameters)
{
    Call c("UF_FACET_ask_default_parameters");
    if (!c.proceed()) return c.status();
    if (parameters == nullptr) return c.finish(NX_status_null_argument);
    *parameters = session()->facet_parameters;
    journal(c, *parameters, true);
    return c.finish(0);
}

int UF_FACET_set_default_parameters(const UF_FACET_parameters_s* parameters)
{
    Call c("UF_FACET_set_default_parameters");
    // The input is recorded before c.proceed(), so the null test is needed here as well: journal
    // takes a reference.
    if (parameters != nullptr) journal(c, *parameters, false);
    if (!c.proceed()) return c.status();
    if (parameters == nullptr) return c.finish(NX_status_null_argument);
    if (!valid(*parameters)) return c.finish(NX_status_bad_value);
    // The whole record is replaced, and only after it has passed valid, so a refused call leaves
    // the earlier parameters in force.
    session()->facet_parameters = *parameters;
    return c.finish(0);
}
