/*
 * Accepts only a directrix of one two-point section, normalises its chord and projects both end
 * points onto it, so hi - lo equals the chord length up to rounding.
 */
#include "geometry/surfaces/tcyl_direction.h"

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"

int tcyl_line_direction(const GCO_Tcyl* tcyl, Vec3* d, double* lo, double* hi)
{
    // The type tag is tested first because the static_cast below checks nothing at run time.
    if (!tcyl || !tcyl->directrix || tcyl->directrix->curve_type != GCO_STRING) return -1;
    const GCO_String* s = static_cast<const GCO_String*>(tcyl->directrix->curve);
    if (!s || s->nsections != 1 || !s->sections || s->sections[0].npts != 2 ||
        !s->sections[0].points)
        return -1;
    const double* p = s->sections[0].points;
    Vec3 v{p[3] - p[0], p[4] - p[1], p[5] - p[2]};
    const double len = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    // Rejecting short chords here keeps the divisions away from zero. For P0 = (1,0,0) and P1 =
    // (4,0,0), len is 3, d is (1,0,0), lo is 1 and hi is 4.
    if (len < 1e-8) return -1;
    *d = Vec3{v.x / len, v.y / len, v.z / len};
    *lo = d->x * p[0] + d->y * p[1] + d->z * p[2];
    *hi = d->x * p[3] + d->y * p[4] + d->z * p[5];
    return 0;
}
