/*
 * Rotates and translates the coordinates held in records, in place, through small helpers that
 * work on three doubles or a Vec3. Where a kind has a combined call, that call runs the rotating
 * half first and then passes row 3 of the same matrix to the translating half, so the offset
 * itself is not rotated. In those pairs the rotating half checks the holder before it writes, so a
 * combined call that stops there has changed nothing. Pole and ruled surfaces offer the two halves
 * only, and their callers have to keep the same order.
 */
#include "store_ops/transforms/record_transforms.h"

#include <cstdlib>
#include <utility>

#include "gco/store/records.h"
#include "geometry/curves/curve_transforms.h"

namespace {

// Multiplies the row vector p by rows 0 to 2 of t and leaves row 3 out, so directions can go
// through it as well as points.
void rotate_xyz(const Transform4x3& t, double* p)
{
    // All three inputs are copied first because p is overwritten inside the loop. With the rows
    // (0,1,0), (-1,0,0), (0,0,1) the point (1,2,3) becomes (-2,1,3).
    const double x = p[0], y = p[1], z = p[2];
    for (int j = 0; j < 3; ++j) p[j] = x * t.m[0][j] + y * t.m[1][j] + z * t.m[2][j];
}

void rotate_vec(const Transform4x3& t, Vec3* v)
{
    double p[3] = {v->x, v->y, v->z};
    rotate_xyz(t, p);
    *v = Vec3{p[0], p[1], p[2]};
}

void move_xyz(const double* offset, double* p)
{
    for (int j = 0; j < 3; ++j) p[j] += offset[j];
}

// The analytic surfaces share one frame layout: a point and two axes.
template <class Surface>
int rotate_analytic_frame(const Transform4x3& t, Surface** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    // The point turns about the origin of the coordinates, not about itself, so it still needs the
    // offset added afterwards. Nothing is normalised here: a scale in t lengthens both axes as
    // well.
    rotate_vec(t, &(*holder)->centre_point);
    rotate_vec(t, &(*holder)->reference_axis);
    rotate_vec(t, &(*holder)->centre_vector);
    return 0;
}

// The curve a ruled-surface generator holds, rotated (move == nullptr) or moved.
int move_generator_curve(const Transform4x3& t, const double* move, GCO_Generator* g)
{
    if (g == nullptr) return -1;
    switch (g->curve_type) {
    case GCO_CONIC: {
        // The curve field is passed by its own address, so a helper that replaces the curve
        // updates the generator too.
        auto** c = reinterpret_cast<GCO_Conic**>(&g->curve);
        return move ? translate_conic(move, c) : rotate_conic_orient(t, c);
    }
    case GCO_STRING: {
        auto** s = reinterpret_cast<GCO_String**>(&g->curve);
        return move ? translate_string(move, s) : rotate_string(t, s);
    }
    case GCO_PCURVE: {
        auto** p = reinterpret_cast<GCO_Pcurve**>(&g->curve);
        return move ? translate_pcurve(move, p) : transform_pcurve_poles(t, p);
    }
    default: return -1;
    }
}

int move_rsurface(const Transform4x3& t, const double* move, GCO_Rsurface** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Rsurface* rs = *holder;
    if (rs->corners != nullptr) {
        if (move)
            translate_string(move, &rs->corners);
        else
            rotate_string(t, &rs->corners);
    }
    // Corners are optional, generators are not: without them the result is -1 although the corners
    // may already have been changed.
    if (rs->generators == nullptr) return -1;
    // The array must have two entries. A null entry gives -1 as well, so generator 0 can be moved
    // while generator 1 is not.
    for (int g = 0; g < 2; ++g)
        if (move_generator_curve(t, move, rs->generators[g]) != 0) return -1;
    return 0;
}

} // namespace

// This wrapper and the three after it only fix the record type; a type lacking one of the three
// frame fields would not compile.
int rotate_cylinder_frame(const Transform4x3& t, GCO_Cylinder** c)
{
    return rotate_analytic_frame(t, c);
}
int rotate_cone_frame(const Transform4x3& t, GCO_Cone** c)
{
    return rotate_analytic_frame(t, c);
}
int rotate_sphere_frame(const Transform4x3& t, GCO_Sphere** s)
{
    return rotate_analytic_frame(t, s);
}
int rotate_torus_frame(const Transform4x3& t, GCO_Torus** s)
{
    return rotate_analytic_frame(t, s);
}

int rotate_vertex(const Transform4x3& t, GCO_Vertex** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    rotate_vec(t, &(*holder)->org);
    return 0;
}

int translate_vertex(const double* offset, GCO_Vertex** holder)
{
    if (holder == nullptr || *holder == nullptr || offset == nullptr) return -1;
    Vec3& o = (*holder)->org;
    o = Vec3{o.x + offset[0], o.y + offset[1], o.z + offset[2]};
    return 0;
}

int transform_vertex(const Transform4x3& t, GCO_Vertex** holder)
{
    if (rotate_vertex(t, holder) != 0) return -1;
    // The order matters: with scale 2 and offset (1,0,0), org (3,0,0) goes to (7,0,0), while
    // moving first would give (8,0,0).
    return translate_vertex(t.m[3], holder);
}

int rotate_sketch_plane(const Transform4x3& t, GCO_Sketch** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    // cpln is nine doubles, three vectors back to back, so vector 1 starts at element 3.
    for (int k = 0; k < 3; ++k) rotate_xyz(t, (*holder)->cpln + 3 * k);
    return 0;
}

int translate_sketch_plane(const double* offset, GCO_Sketch** holder)
{
    if (holder == nullptr || *holder == nullptr || offset == nullptr) return -1;
    // The other two vectors are directions; adding an offset would tilt and stretch them.
    move_xyz(offset, (*holder)->cpln);
    return 0;
}

int transform_sketch(const Transform4x3& t, GCO_Sketch** holder)
{
    if (rotate_sketch_plane(t, holder) != 0) return -1;
    return translate_sketch_plane(t.m[3], holder);
}

int rotate_constraint_geometry(const Transform4x3& t, GCO_Constraint** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Constraint* c = *holder;
    // A missing list or an empty entry is passed over and still counts as success.
    for (int i = 0; c->con_geoms != nullptr && i < c->no_of_geoms; ++i) {
        Constraint_geometry* g = c->con_geoms[i];
        if (g != nullptr && g->use_help == CONSTRAINT_HELP_POINT) rotate_xyz(t, g->help_point);
    }
    return 0;
}

int translate_constraint_geometry(const double* offset, GCO_Constraint** holder)
{
    if (holder == nullptr || *holder == nullptr || offset == nullptr) return -1;
    GCO_Constraint* c = *holder;
    for (int i = 0; c->con_geoms != nullptr && i < c->no_of_geoms; ++i) {
        Constraint_geometry* g = c->con_geoms[i];
        // This has to test the same flag as the rotation, or a help point would get only half of
        // the transform.
        if (g != nullptr && g->use_help == CONSTRAINT_HELP_POINT) move_xyz(offset, g->help_point);
    }
    return 0;
}

int transform_constraint(const Transform4x3& t, GCO_Constraint** holder)
{
    if (rotate_constraint_geometry(t, holder) != 0) return -1;
    return translate_constraint_geometry(t.m[3], holder);
}

int rotate_rsurface(const Transform4x3& t, GCO_Rsurface** holder)
{
    return move_rsurface(t, nullptr, holder);
}

int translate_rsurface(const double* offset, GCO_Rsurface** holder)
{
    // Checked here because move_rsurface takes a null offset as the request to rotate.
    if (offset == nullptr) return -1;
    // The matrix only fills the parameter: with an offset given, neither the corners nor the
    // generators read it.
    return move_rsurface(Transform4x3{}, offset, holder);
}

int transform_psurface_poles(const Transform4x3& t, GCO_Psurface** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Psurface* ps = *holder;
    // Poles lie four doubles apart and only the first three are mapped; the fourth keeps its value
    // whatever the scale.
    for (int r = 0; ps->rows != nullptr && r < ps->nrows; ++r)
        for (int c = 0; ps->rows[r] != nullptr && c < ps->ncols; ++c)
            rotate_xyz(t, ps->rows[r] + 4 * c);
    rotate_vec(t, &ps->origin);
    // Dropped last, or a later evaluation could use data made from the old poles.
    free_psurface_eval_data(&ps->eval_cache);
    return 0;
}

int translate_psurface(const double* offset, GCO_Psurface** holder)
{
    if (holder == nullptr || *holder == nullptr || offset == nullptr) return -1;
    GCO_Psurface* ps = *holder;
    for (int r = 0; ps->rows != nullptr && r < ps->nrows; ++r)
        for (int c = 0; ps->rows[r] != nullptr && c < ps->ncols; ++c)
            move_xyz(offset, ps->rows[r] + 4 * c);
    free_psurface_eval_data(&ps->eval_cache);
    return 0;
}

int rotate_espace(const Transform4x3& t, GCO_Espace** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Espace* e = *holder;
    rotate_vec(t, &e->offset);
    // With row vectors this product applies the old mapping first and the new rotation after it.
    for (int r = 0; r < 3; ++r) rotate_xyz(t, e->mapping.m[r]);
    return 0;
}

int translate_espace(const double* offset, GCO_Espace** holder)
{
    if (holder == nullptr || *holder == nullptr || offset == nullptr) return -1;
    Vec3& o = (*holder)->offset;
    o = Vec3{o.x + offset[0], o.y + offset[1], o.z + offset[2]};
    return 0;
}

int transform_espace_frame(const Transform4x3& t, GCO_Espace** holder)
{
    if (rotate_espace(t, holder) != 0) return -1;
    return translate_espace(t.m[3], holder);
}

int rotate_fsol2_points(const Transform4x3& t, GCO_Fsol2** holder)
{
    if (holder == nullptr || *holder == nullptr) return -1;
    GCO_Fsol2* f = *holder;
    for (int i = 0; f->points != nullptr && i < f->npts; ++i) rotate_xyz(t, f->points + 3 * i);
    // The normals have no count of their own, so the array must hold npts triples too.
    for (int i = 0; f->normals != nullptr && i < f->npts; ++i) rotate_xyz(t, f->normals + 3 * i);
    return 0;
}

int translate_fsol2_points(const double* offset, GCO_Fsol2** holder)
{
    if (holder == nullptr || *holder == nullptr || offset == nullptr) return -1;
    GCO_Fsol2* f = *holder;
    for (int i = 0; f->points != nullptr && i < f->npts; ++i) move_xyz(offset, f->points + 3 * i);
    return 0;
}

int transform_fsol2(const Transform4x3& t, GCO_Fsol2** holder)
{
    if (rotate_fsol2_points(t, holder) != 0) return -1;
    return translate_fsol2_points(t.m[3], holder);
}

int reverse_fsol2_facets(GCO_Fsol2* f)
{
    if (f == nullptr) return -1;
    for (int i = 0; f->facets != nullptr && i < f->nfac; ++i) {
        int32_t* loops = f->facets[i].loops;
        if (loops == nullptr) continue;
        // The sign of nloops is ignored here: -2 and 2 both mean two loops.
        const long nloops = std::labs((long)f->facets[i].nloops);
        size_t pos = 0;
        for (long l = 0; l < nloops; ++l) {
            const int32_t n = loops[pos];
            if (n > 1) {
                int32_t* first = loops + pos + 1;
                // With two loops, 3 7 8 9 2 4 5 becomes 3 9 8 7 2 5 4, pos going from 0 to 4 to 7.
                for (int32_t a = 0, b = n - 1; a < b; ++a, --b) std::swap(first[a], first[b]);
            }
            // A zero or negative count is stepped over as a single cell, so pos still moves on.
            pos += 1 + (n > 0 ? (size_t)n : 0);
        }
    }
    return 0;
}

void offset_point(const double* offset, const double* p, double* out)
{
    // Each component depends on its own input alone, which is what lets out and p be the same
    // array.
    for (int j = 0; j < 3; ++j) out[j] = p[j] + offset[j];
}
