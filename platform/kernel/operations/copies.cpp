// Copies of bodies and the transformations that place them: kernel_make_transform,
// kernel_make_reflection, kernel_make_scale, kernel_copy_body, kernel_copy_body_transformed,
// kernel_copy_body_repeated.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/topology/body_transform.h"

#include <Standard_Failure.hxx>
#include <gp_Ax2.hxx>

#include <cmath>
#include <vector>

using namespace kernel;

namespace {

// How far, relative to the scale, a matrix may be from a similarity.
constexpr double similarity_tolerance = 1e-9;
// The most copies one call makes (an instance set's count from a caller).
constexpr int max_copies = 100000;

// The matrix's columns are at right angles and of one length s (the scale), above 0.
bool is_similarity(const double m[9], double* scale)
{
    // The nine values are stored row by row, so column j is found at j, 3 + j and 6 + j.
    gp_Vec col[3];
    for (int j = 0; j < 3; ++j) col[j] = gp_Vec(m[j], m[3 + j], m[6 + j]);
    const double s2 =
        (col[0].SquareMagnitude() + col[1].SquareMagnitude() + col[2].SquareMagnitude()) / 3;
    // Written as a negated comparison so that NaN fails too; the second test catches squares that
    // overflowed to infinity.
    if (!(s2 > 1e-20) || !std::isfinite(s2)) return false;
    for (int i = 0; i < 3; ++i) {
        // Squared lengths are compared, relative to their mean, so the test does not depend on the
        // scale. A diagonal of 2, 2, 2 has mean 4 and scale 2; one of 1, 1, 1.001 is off by about
        // 7e-4 and is refused.
        if (std::fabs(col[i].SquareMagnitude() - s2) > similarity_tolerance * s2) return false;
        // The wrap-around index pairs columns 0-1, 1-2 and 2-0, each pair once. The determinant's
        // sign is not tested, so a mirroring matrix also passes.
        if (std::fabs(col[i].Dot(col[(i + 1) % 3])) > similarity_tolerance * s2) return false;
    }
    *scale = std::sqrt(s2);
    return true;
}

int make_transform(const double m[9], const double t[3], int* transform)
{
    if (!all_finite(m, 9) || !all_finite(t, 3)) return KI_bad_argument;
    double scale = 0;
    if (!is_similarity(m, &scale)) return KI_non_orth_matrix;
    gp_Trsf trsf;
    try {
        // SetValues takes three rows of four, the translation as the last value of each. It raises
        // an exception on a singular matrix and may adjust the rotation part to make it
        // orthogonal, hence the comparison that follows.
        trsf.SetValues(m[0], m[1], m[2], t[0], m[3], m[4], m[5], t[1], m[6], m[7], m[8], t[2]);
    } catch (const Standard_Failure&) {
        return KI_non_orth_matrix;
    }
    // The engine's form must be the matrix given, column by column.
    for (int j = 0; j < 3; ++j) {
        gp_Vec e(0, 0, 0);
        e.SetCoord(j + 1, 1.0);
        // A vector ignores the translation, so the image of unit vector j is exactly column j of
        // the matrix the engine kept.
        e.Transform(trsf);
        if ((e - gp_Vec(m[j], m[3 + j], m[6 + j])).Magnitude() > 1e-7 * scale)
            return KI_non_orth_matrix;
    }
    *transform = add_transform(trsf);
    return 0;
}

int make_reflection(const double point[3], const double normal[3], int* transform)
{
    gp_Dir n;
    if (!all_finite(point, 3) || !all_finite(normal, 3)) return KI_bad_argument;
    if (!to_dir(normal, &n)) return KI_invalid_geometry;
    gp_Trsf trsf;
    // Given a gp_Ax2, SetMirror reflects in the plane through the point at right angles to n; a
    // gp_Ax1 would mean a half turn about a line. With point (0, 0, 5) and normal along z, (1, 2,
    // 3) goes to (1, 2, 7).
    trsf.SetMirror(gp_Ax2(to_pnt(point), n));
    *transform = add_transform(trsf);
    return 0;
}

int make_scale(const double centre[3], double factor, int* transform)
{
    if (!all_finite(centre, 3) || !std::isfinite(factor)) return KI_bad_argument;
    // Zero and negative factors are refused along with tiny ones, so this call cannot collapse a
    // body or turn it inside out.
    if (!(factor > 1e-9)) return KI_bad_argument;
    gp_Trsf trsf;
    // The centre stays fixed: with centre (1, 0, 0) and factor 3, the point (2, 0, 0) goes to (4,
    // 0, 0).
    trsf.SetScale(to_pnt(centre), factor);
    *transform = add_transform(trsf);
    return 0;
}

int transform_of(int transform, gp_Trsf* trsf)
{
    int code = 0;
    // need also checks the class, which the std::get below relies on; on a null answer, code holds
    // the reason.
    const Entity* t = need(transform, KI_class_transform, &code);
    if (t == nullptr) return code;
    *trsf = std::get<Transform>(t->data).trsf;
    return 0;
}

int copy_transformed(int body, int transform, int* copy)
{
    gp_Trsf trsf;
    if (int code = check_tag(body, KI_class_body)) return code;
    if (int code = transform_of(transform, &trsf)) return code;
    return copy_body_placed(body, trsf, copy);
}

int copy_repeated(int body, int transform, int count, int* copies)
{
    // Both start as the identity, so placed is ready to gather up the steps.
    gp_Trsf step, placed;
    if (int code = check_tag(body, KI_class_body)) return code;
    if (int code = transform_of(transform, &step)) return code;
    if (count < 1 || count > max_copies) return KI_bad_argument;
    std::vector<int> made;
    for (int k = 1; k <= count; ++k) {
        // The step is applied before copying, so copy k is placed by the step taken k times and
        // none lies at the identity placement. A step of 10 along x puts three copies at 10, 20
        // and 30; a scaling by 2 gives sizes 2, 4 and 8.
        placed = step * placed;
        int copy = 0;
        // Each copy is taken from the original body with the accumulated placement, not from the
        // copy before it. A failure part way returns with copies unwritten, as the tag list is
        // made only after the last one.
        if (int code = copy_body_placed(body, placed, &copy)) return code;
        made.push_back(copy);
    }
    *copies = make_tag_list(made);
    return 0;
}

} // namespace

int kernel_make_transform(const double matrix[9], const double translation[3], int* transform)
{
    Call c("kernel_make_transform");
    if (!c.check(matrix, translation, transform)) return c.code();
    c.in("matrix", matrix, 9).in("translation", translation, 3);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return make_transform(matrix, translation, transform); });
    c.out("transform", *transform);
    return c.code();
}

int kernel_make_reflection(const double point[3], const double normal[3], int* transform)
{
    Call c("kernel_make_reflection");
    if (!c.check(point, normal, transform)) return c.code();
    c.in("point", point, 3).in("normal", normal, 3);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return make_reflection(point, normal, transform); });
    c.out("transform", *transform);
    return c.code();
}

int kernel_make_scale(const double centre[3], double factor, int* transform)
{
    Call c("kernel_make_scale");
    if (!c.check(centre, transform)) return c.code();
    c.in("centre", centre, 3).in("factor", factor);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return make_scale(centre, factor, transform); });
    c.out("transform", *transform);
    return c.code();
}

int kernel_copy_body(int body, int* copy)
{
    Call c("kernel_copy_body");
    if (!c.check(copy)) return c.code();
    c.in("body", body);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (int code = check_tag(body, KI_class_body)) return code;
        // A default gp_Trsf is the identity, so the copy lies exactly where the original does.
        return copy_body_placed(body, gp_Trsf(), copy);
    });
    c.out("copy", *copy);
    return c.code();
}

int kernel_copy_body_transformed(int body, int transform, int* copy)
{
    Call c("kernel_copy_body_transformed");
    if (!c.check(copy)) return c.code();
    c.in("body", body).in("transform", transform);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return copy_transformed(body, transform, copy); });
    c.out("copy", *copy);
    return c.code();
}

int kernel_copy_body_repeated(int body, int transform, int count, int* copies)
{
    Call c("kernel_copy_body_repeated");
    if (!c.check(copies)) return c.code();
    c.in("body", body).in("transform", transform).in("count", count);
    if (!c.proceed()) return c.code();
    // The outputs differ in kind: this call gives the tag of a list holding the copies in step
    // order, while the single-copy calls give the body's own tag.
    c.run([&]() -> int { return copy_repeated(body, transform, count, copies); });
    c.out("copies", *copies);
    return c.code();
}
