// Facetted solids under a transform: positions, per-point normals and facet normals, and the
// mirror step that turns the facets round.
#include <cstdlib>
#include <utility>

#include "gco/attributes/transform_attributes.h"
#include "gco/store/records.h"
#include "store_ops/transforms/entity_transforms.h"

namespace {

// Entries of the point array that are positions: all of a plain fsol, the first half of a CGR
// one (normals follow), the first third of a textured one.
int position_count(int kind, int npts)
{
    // npts counts every entry, normals and texture entries included. With npts = 12 there are 12
    // positions in a plain fsol, 6 in a CGR one and 4 in a textured one.
    if (npts <= 0) return 0;
    if (kind == FSOL_CGR) return npts / 2;
    if (kind == FSOL_TEXTURE) return npts / 3;
    return npts;
}

void rotate_entry(const Transform4x3& u, double* p)
{
    const double x = p[0], y = p[1], z = p[2];
    for (int j = 0; j < 3; ++j) p[j] = x * u.m[0][j] + y * u.m[1][j] + z * u.m[2][j];
}

// The first n point entries and every facet normal rotated.
int rotate_entries(const Transform4x3& u, GCO_Fsol** holder, int n)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Fsol* f = *holder;
    // Bounded by npts as well as n, so a larger n cannot run past the array. The facet normals
    // below are turned whatever n is.
    for (int i = 0; f->points != nullptr && i < n && i < f->npts; ++i)
        rotate_entry(u, f->points + 3 * i);
    for (int k = 0; f->facets != nullptr && k < f->nfac; ++k) {
        Vec3& v = f->facets[k].normal;
        double p[3] = {v.x, v.y, v.z};
        rotate_entry(u, p);
        v = Vec3{p[0], p[1], p[2]};
    }
    return 0;
}

void reverse_loops(Fsol_Facet& facet)
{
    if (facet.loops == nullptr) return;
    // The loop count may be stored negative; only its size matters for the walk.
    const long nloops = std::labs((long)facet.nloops);
    size_t pos = 0;
    for (long l = 0; l < nloops; ++l) {
        // Loops lie one after another, each as a count followed by its indices. {3, 7, 8, 9, 2, 4,
        // 5} with two loops becomes {3, 9, 8, 7, 2, 5, 4}, pos going from 0 to 4.
        const int32_t n = facet.loops[pos];
        int32_t* first = facet.loops + pos + 1;
        for (int32_t a = 0, b = n - 1; a < b; ++a, --b) std::swap(first[a], first[b]);
        // A count of zero or less has no indices, so only the count itself is stepped over.
        pos += 1 + (n > 0 ? (size_t)n : 0);
    }
}

} // namespace

int rotate_fsol(const Transform4x3& u, GCO_Fsol** holder)
{
    return rotate_entries(u, holder, holder && *holder ? (*holder)->npts : 0);
}

int rotate_fsol_points_normals(const Transform4x3& u, GCO_Fsol** holder)
{
    const int npts = holder && *holder ? (*holder)->npts : 0;
    // Leaves the texture third alone: 12 entries give 8 to rotate, the 4 positions and 4 normals.
    return rotate_entries(u, holder, npts > 0 ? 2 * (npts / 3) : 0);
}

int translate_fsol(int kind, const double* offset, GCO_Fsol** holder)
{
    if (holder == nullptr || *holder == nullptr || offset == nullptr) return -1;
    GCO_Fsol* f = *holder;
    const int p = position_count(kind, f->npts);
    // Normals are directions, so the offset stops at the last position.
    for (int i = 0; f->points != nullptr && i < p; ++i)
        for (int j = 0; j < 3; ++j) f->points[3 * i + j] += offset[j];
    return 0;
}

int transform_fsol(int kind, const Transform4x3& m, GCO_Fsol** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    Transform_Parts parts;
    if (split_transform(m, &parts) != 0) return -1;
    GCO_Fsol* f = *holder;
    const int p = position_count(kind, f->npts);
    // Only positions are scaled; the normals behind them keep their length, as they are later
    // turned by the unit rotation alone. A mirror is not completed here: the caller follows up
    // with reverse_fsol_facets.
    for (int i = 0; f->points != nullptr && i < 3 * p; ++i) f->points[i] *= parts.scale;
    const int rotated = kind == FSOL_TEXTURE ? rotate_fsol_points_normals(parts.unit, holder)
                                             : rotate_fsol(parts.unit, holder);
    if (rotated != 0) return -1;
    return translate_fsol(kind, m.m[3], holder);
}

int reverse_fsol_facets(GCO_Fsol** holder, int kind)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Fsol* f = *holder;
    if (kind == FSOL_PLAIN) {
        for (int k = 0; f->facets != nullptr && k < f->nfac; ++k) reverse_loops(f->facets[k]);
        return 0;
    }
    const int p = position_count(kind, f->npts);
    // The normals start right after the p positions. For a textured fsol with npts = 12, p is 4
    // and doubles 12 to 23 are negated, leaving the texture entries as they were.
    for (int i = 3 * p; f->points != nullptr && i < 6 * p && i < 3 * f->npts; ++i)
        f->points[i] = -f->points[i];
    return 0;
}
