// Translation and scale matrices, and a matrix applied to points, lines, arcs, splines and notes.
#include "platform/nx/nx_uf_transforms.h"

#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>

using namespace nx;

namespace {

// Serves two tests: how far the scaled columns may stray from orthonormal, and how small a
// determinant may be before the matrix counts as singular.
constexpr double similarity_tolerance = 1e-9;

// Maps p to r * p + t. The defaults are the identity, which uf5943 uses as the base of its matrix.
struct Transform {
    double r[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // linear part, rows
    double t[3] = {0, 0, 0};
};

// The flat matrix is read as rows of four: three linear values, then the translation. The
// translation therefore sits at indices 3, 7 and 11.
Transform transform_of(const double m[NX_TRANSFORM_VALUES])
{
    Transform x;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) x.r[3 * row + col] = m[4 * row + col];
        x.t[row] = m[4 * row + 3];
    }
    return x;
}

// Callers use its sign to detect a mirror and its size as the change in volume.
double determinant(const double r[9])
{
    return r[0] * (r[4] * r[8] - r[5] * r[7]) - r[1] * (r[3] * r[8] - r[5] * r[6]) +
           r[2] * (r[3] * r[7] - r[4] * r[6]);
}

void apply_linear(const Transform& x, const double in[3], double out[3])
{
    // The result is gathered apart before it is written, so in and out may be the same array;
    // apply_point relies on this.
    double v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = x.r[3 * i] * in[0] + x.r[3 * i + 1] * in[1] + x.r[3 * i + 2] * in[2];
    std::copy_n(v, 3, out);
}

void apply_point(const Transform& x, double* p)
{
    apply_linear(x, p, p);
    for (int i = 0; i < 3; ++i) p[i] += x.t[i];
}

// The factor k when the linear part is k times an orthonormal matrix, else 0.
double similarity_factor(const Transform& x)
{
    // The length of the first column is the candidate factor, and the negated test below also
    // turns away NaN. Column products divided by k squared must then match the identity. Scale 2
    // on all axes gives 4 / 4 = 1 and passes; scales 2, 1, 1 give 1 / 4 for the second column and
    // return 0.
    const double k = std::hypot(x.r[0], x.r[3], x.r[6]);
    if (!(k > 0)) return 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) {
            double dot = 0;
            for (int i = 0; i < 3; ++i) dot += x.r[3 * i + a] * x.r[3 * i + b];
            if (std::fabs(dot / (k * k) - (a == b ? 1 : 0)) > similarity_tolerance) return 0;
        }
    return k;
}

bool movable(const Object& o, const Transform& x)
{
    switch (o.type) {
    case UF_point_type:
    case UF_line_type:
    case UF_spline_type: return true;
    // An uneven scale or a shear would turn a circle into an ellipse, which an arc cannot hold.
    // The other accepted types take any matrix that is not singular.
    case UF_circle_type: return similarity_factor(x) > 0;
    case UF_drafting_entity_type: return o.subtype == UF_draft_note_subtype;
    default: return false;
    }
}

void move_spline(const Transform& x, Object& o)
{
    const Spline_View s = spline_view(o.values);
    // The view's pole pointer is read-only, so its offset is used to reach the same poles through
    // the object's writable values.
    double* poles = o.values.data() + (s.poles - o.values.data());
    for (int i = 0; i < s.count; ++i) {
        double* pole = poles + i * pole_values;
        // Poles are stored multiplied by their weight, so they are divided out before the move and
        // multiplied back after. With weight 2, a stored x of 6 means 3; moving by 1 gives 4,
        // stored as 8. Skipping this would shift weighted poles by the wrong amount. The weight
        // itself does not change.
        double p[3] = {pole[0] / pole[3], pole[1] / pole[3], pole[2] / pole[3]};
        apply_point(x, p);
        for (int c = 0; c < 3; ++c) pole[c] = p[c] * pole[3];
    }
}

// An arc gets a matrix of its own (its old one may be shared): the axes turned, a mirror
// running the other way round so that the matrix stays right-handed. Its centre, kept in its
// matrix's frame, moves in absolute coordinates and goes back into the new frame.
int move_arc(const Transform& x, Part& part, Object& o)
{
    const Object* old = alive_object(store(), o.reference);
    if (old == nullptr || old->values.size() != 9) return NX_status_bad_tag;
    // Not zero here, since check_objects has already passed the arc through movable; the division
    // below depends on that.
    const double k = similarity_factor(x);
    const bool mirror = determinant(x.r) < 0;
    double axes[9];
    // Each row of the old matrix is one axis. The linear part stretches it by k, and dividing by k
    // makes it unit length again.
    for (int row = 0; row < 3; ++row) {
        apply_linear(x, old->values.data() + 3 * row, axes + 3 * row);
        for (int i = 0; i < 3; ++i) axes[3 * row + i] /= k;
    }
    if (mirror)
        for (int i = 3; i < 6; ++i) axes[i] = -axes[i];
    double centre[3];
    // The centre must be taken out of the old frame before the reference and the stored values
    // change.
    frame_point_to_absolute(old->values.data(), o.values.data() + arc_centre_at, centre);
    // The last step that can fail. Until it succeeds the arc is unchanged, so running out of tags
    // leaves it as it was.
    Object* matrix = add_object(store(), part, NX_matrix_type, NX_subtype_none);
    if (matrix == nullptr) return NX_status_tags_exhausted;
    matrix->values.assign(axes, axes + 9);
    o.reference = matrix->tag;
    // With the second axis reversed, an angle a becomes -a. Swapping the ends keeps the range
    // rising: 0.2 to 1.5 becomes -1.5 to -0.2.
    if (mirror) {
        const double start = o.values[0];
        o.values[0] = -o.values[1];
        o.values[1] = -start;
    }
    apply_point(x, centre);
    absolute_point_to_frame(axes, centre, o.values.data() + arc_centre_at);
    // The radius is a length, so it takes the factor k; the angles do not.
    o.values[5] *= k;
    return 0;
}

void move_note(const Transform& x, Object& o)
{
    // The cube root of the volume change gives one size factor for any matrix: scale 2 on all axes
    // has determinant 8 and gives 2, and so do scales 8, 1, 1. The absolute value keeps text sizes
    // positive under a mirror.
    const double k = std::cbrt(std::fabs(determinant(x.r)));
    for (Note_Text& text : o.texts) {
        apply_point(x, text.origin);
        text.size *= k;
        text.height *= k;
        text.gap *= k;
    }
}

int move_object(const Transform& x, Part& part, Object& o)
{
    switch (o.type) {
    case UF_point_type: apply_point(x, o.values.data()); break;
    case UF_line_type:
        apply_point(x, o.values.data());
        apply_point(x, o.values.data() + 3);
        break;
    case UF_spline_type: move_spline(x, o); break;
    case UF_circle_type:
        if (const int status = move_arc(x, part, o); status != 0) return status;
        break;
    // Notes land here only because movable admits no other type; a type added there needs its own
    // case here.
    default: move_note(x, o); break;
    }
    mark_modified(store(), o);
    return 0;
}

// Every object alive, of the work part and movable by the matrix; 0 or the status.
int check_objects(const Transform& x, Part& part, const tag_t* objects, int count)
{
    for (int i = 0; i < count; ++i) {
        int status = 0;
        const Object* o = alive(objects[i], &status);
        if (o == nullptr) return status;
        if (o->part != part.tag) return NX_status_bad_tag;
        if (!movable(*o, x)) return NX_status_wrong_type;
    }
    return 0;
}

int transform_objects(const double* m, const tag_t* objects, int count, int move, int layer,
                      int trace, tag_t* copies)
{
    // Only moving in place without trace lines is accepted. The layer must be one of the two
    // special values or a valid layer number.
    if (!finite_values(m, NX_TRANSFORM_VALUES) || count < 0 || move != NX_TRANSFORM_MOVE ||
        trace != NX_TRANSFORM_NO_TRACE ||
        (layer != NX_TRANSFORM_KEEP_LAYER && layer != NX_TRANSFORM_WORK_LAYER &&
         !valid_layer(layer)))
        return NX_status_bad_value;
    const Transform x = transform_of(m);
    // A matrix that flattens space is refused. The bare determinant is tested, so tiny scales fail
    // too: 0.0005 on all axes gives 1.25e-10, below the limit.
    if (std::fabs(determinant(x.r)) < similarity_tolerance) return NX_status_bad_value;
    Part* part = work_part(store());
    if (part == nullptr) return NX_status_no_work_part;
    // The whole list is checked before the first object moves, so one bad tag at the end leaves
    // all of them in place. An object listed twice passes and is moved twice.
    if (const int status = check_objects(x, *part, objects, count); status != 0) return status;
    for (int i = 0; i < count; ++i) {
        Object& o = *alive_object(store(), objects[i]);
        if (const int status = move_object(x, *part, o); status != 0) return status;
        if (layer == NX_TRANSFORM_WORK_LAYER) o.display.layer = part->settings.work_layer;
        if (layer != NX_TRANSFORM_KEEP_LAYER && layer != NX_TRANSFORM_WORK_LAYER)
            o.display.layer = layer;
        // Objects move in place, so each copy reported is the object's own tag. The array must
        // have room for count tags.
        copies[i] = o.tag;
    }
    return 0;
}

} // namespace

void uf5943(const double translation[3], double matrix[NX_TRANSFORM_VALUES])
{
    Call c("uf5943");
    c.in("translation", translation, translation != nullptr ? 3 : 0);
    if (!c.proceed()) return;
    if (translation == nullptr || matrix == nullptr) {
        c.finish(NX_status_null_argument);
        return;
    }
    const Transform identity;
    for (int row = 0; row < 3; ++row) {
        // Three linear values go to the front of each row of four, leaving the fourth slot for the
        // translation.
        std::copy_n(identity.r + 3 * row, 3, matrix + 4 * row);
        matrix[4 * row + 3] = translation[row];
    }
    c.out("matrix", matrix, NX_TRANSFORM_VALUES);
    c.finish(0);
}

void uf5944(const int* type, const double* factors, const double origin[3],
            double matrix[NX_TRANSFORM_VALUES], int* status)
{
    Call c("uf5944");
    if (type != nullptr) c.in("type", *type);
    if (!c.proceed()) {
        if (status != nullptr) *status = c.status();
        return;
    }
    if (status == nullptr || type == nullptr || factors == nullptr || origin == nullptr ||
        matrix == nullptr) {
        // status may itself be the null argument, so it is tested again before it is written.
        if (status != nullptr) *status = NX_status_null_argument;
        c.finish(NX_status_null_argument);
        return;
    }
    // An unknown type also gives 1 here, but it is refused below before a factor is read, and none
    // are recorded for it.
    const int count = *type == NX_SCALE_PER_AXIS ? 3 : 1;
    c.in("factors", factors, *type == NX_SCALE_UNIFORM || *type == NX_SCALE_PER_AXIS ? count : 0);
    c.in("origin", origin, 3);
    bool ok = (*type == NX_SCALE_UNIFORM || *type == NX_SCALE_PER_AXIS) &&
              finite_values(factors, count) && finite_values(origin, 3);
    // A zero factor would flatten an axis and is refused. Negative factors pass and mirror. When
    // the checks above have failed, the loop does not run.
    for (int i = 0; ok && i < count; ++i) ok = factors[i] != 0;
    *status = ok ? 0 : NX_status_bad_value;
    if (ok) {
        std::fill_n(matrix, NX_TRANSFORM_VALUES, 0.0);
        for (int row = 0; row < 3; ++row) {
            // For factor 2 and origin 5 the translation is 5 * (1 - 2) = -5, so 5 maps to 10 - 5 =
            // 5.
            const double f = factors[count == 3 ? row : 0];
            matrix[5 * row] = f;                         // the diagonal: 0, 5, 10
            matrix[4 * row + 3] = origin[row] * (1 - f); // the origin stays
        }
        c.out("matrix", matrix, NX_TRANSFORM_VALUES);
    }
    c.out("status", *status);
    c.finish(*status);
}

void uf5947(const double matrix[NX_TRANSFORM_VALUES], const tag_t* objects, const int* count,
            const int* move, const int* layer, const int* trace, tag_t* copies, tag_t* trace_group,
            int* status)
{
    Call c("uf5947");
    // These pointers are read before the full null check so that the inputs are recorded even for
    // a refused call. A negative count records no objects and is refused later by
    // transform_objects.
    if (count != nullptr && objects != nullptr) {
        c.in("count", *count);
        for (int i = 0; i < std::max(0, *count); ++i) c.in_tag("object", objects[i]);
    }
    if (move != nullptr) c.in("move", *move);
    if (layer != nullptr) c.in("layer", *layer);
    if (trace != nullptr) c.in("trace", *trace);
    if (!c.proceed()) {
        if (status != nullptr) *status = c.status();
        return;
    }
    // The sizes and modes arrive through pointers, so each must be present before
    // transform_objects reads them. After this check, the trace group is set to NULL_TAG on
    // success and refusal alike.
    if (status == nullptr || matrix == nullptr || objects == nullptr || count == nullptr ||
        move == nullptr || layer == nullptr || trace == nullptr || copies == nullptr ||
        trace_group == nullptr) {
        if (status != nullptr) *status = NX_status_null_argument;
        c.finish(NX_status_null_argument);
        return;
    }
    c.in("matrix", matrix, NX_TRANSFORM_VALUES);
    *trace_group = NULL_TAG;
    *status = transform_objects(matrix, objects, *count, *move, *layer, *trace, copies);
    c.out("status", *status);
    c.finish(*status);
}
