// Points, lines, circles, conics and constraints.
#include "catia4/read/elements/wireframe.h"

#include <cmath>
#include <vector>

#include "catia4/read/driver_codes.h"
#include "catia4/read/elements/model_values.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Pi rounded to ten decimals; converted angles therefore differ slightly from those computed with
// full double precision.
constexpr double PI_TEN_DECIMALS = 3.1415926536;
// Compared with squared lengths, so it stands for a length of 0.01.
constexpr double SHORTEST_DIRECTION_SQUARED = 1e-4;
// Values each converter needs.
enum {
    // Each count is the highest value index its converter reads plus one: the arc reads up to
    // value 14 and needs 15. Reading a further value means raising the count too.
    POINT_VALUES = 3,
    LINE_VALUES = 8,
    ARC_VALUES = 15,
    PARABOLA_VALUES = 16,
    CONIC_VALUES = 16,
    ELLIPSE_VALUES = 17,
    HYPERBOLA_VALUES = 17,
};

double squared(const Vec3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

// The frame of the circle-like elements: centre 9-11, X (1, 4, 7), Y (2, 5, 8).
int element_frame(const unsigned char* values, Mat3* orient, Vec3* vertex)
{
    // The two axes are stored interleaved, so each one is gathered in steps of three values.
    return conic_frame_v4(model_vector(values, 9, 10, 11), model_vector(values, 1, 4, 7),
                          model_vector(values, 2, 5, 8), orient, vertex);
}

const double* flat(const Mat3& m)
{
    // Hands the matrix over as a plain array, row after row; the pointer is valid only as long as
    // the matrix itself.
    return &m.m[0][0];
}

const double* flat(const Vec3& v)
{
    // Relies on x, y and z lying next to each other in the structure.
    return &v.x;
}

int stored(GCO_Conic* conic, GCO_Conic** out)
{
    // A conic that could not be created leaves *out as the caller set it.
    if (conic == nullptr) return -1;
    *out = conic;
    return 0;
}

} // namespace

double degrees_to_radians_v4(double degrees)
{
    return degrees * PI_TEN_DECIMALS / 180.0;
}

double conic_sinh_v4(double u)
{
    const double e = std::exp(u);
    // The same as (exp(u) - exp(-u)) / 2 with a single call of exp; u = 1 gives about 1.1752 and u
    // = 0 gives 0.
    return (e * e - 1.0) * 0.5 / e;
}

int conic_frame_v4(const Vec3& centre, Vec3 x, Vec3 y, Mat3* orient, Vec3* vertex)
{
    // Tested before normalising, which would hide how short the direction was: a length of 0.005
    // is refused, 0.02 is accepted.
    if (squared(x) < SHORTEST_DIRECTION_SQUARED || squared(y) < SHORTEST_DIRECTION_SQUARED)
        return -1;
    if (vec_normalise(&x) != 0 || vec_normalise(&y) != 0) return -1;
    // The axes are passed by address, which is harmless to the caller because x and y are copies.
    // Every failure becomes -1.
    return frame_from_axes(centre, &x, &y, vertex, orient) == 0 ? 0 : -1;
}

int dr_cat_point(const unsigned char* values, int count, GCO_Point** out)
{
    if (count < POINT_VALUES) return -1;
    const Vec3 p = model_vector(values, 0, 1, 2);
    GCO_Point* point = create_point(GCO_POINT_ARRAY, flat(p));
    if (point == nullptr) return -1;
    *out = point;
    return 0;
}

int dr_cat_line(const unsigned char* values, int count, GCO_String** out)
{
    if (count < LINE_VALUES) return -1;
    const double t0 = model_value(values, 0), t1 = model_value(values, 1);
    const Vec3 d = model_vector(values, 2, 3, 4), o = model_vector(values, 5, 6, 7);
    // The ends are O + t D with D as stored, not normalised, so t counts in lengths of D: O (1, 0,
    // 0), D (0, 2, 0) and t from 0 to 3 give the ends (1, 0, 0) and (1, 6, 0).
    const double ends[6] = {o.x + t0 * d.x, o.y + t0 * d.y, o.z + t0 * d.z,
                            o.x + t1 * d.x, o.y + t1 * d.y, o.z + t1 * d.z};
    GCO_String* line = create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END);
    if (line == nullptr) return -1;
    *out = line;
    return 0;
}

int dr_cat_arc(const unsigned char* values, int count, GCO_Conic** out)
{
    if (count < ARC_VALUES) return -1;
    // The trace follows the count check because it reads all 15 values.
    if (debug_level == V4_DEBUG_STEPS)
        for (int i = 0; i < ARC_VALUES; ++i)
            print_debug_message("Debug: in dr_cat_arc xmat[%d] = %f\n", i, model_value(values, i));
    Mat3 orient;
    Vec3 vertex;
    if (element_frame(values, &orient, &vertex) != 0) return -1;
    // Value 12 is the radius and is passed as it is; the two limiting angles are stored in
    // degrees.
    return stored(create_conic(GCO_CONIC_ARC, flat(vertex), model_value(values, 12),
                               degrees_to_radians_v4(model_value(values, 13)),
                               degrees_to_radians_v4(model_value(values, 14)), flat(orient)),
                  out);
}

int dr_cat_ellipse(const unsigned char* values, int count, GCO_Conic** out)
{
    if (count < ELLIPSE_VALUES) return -1;
    Mat3 orient;
    Vec3 vertex;
    if (element_frame(values, &orient, &vertex) != 0) return -1;
    // The argument order differs from the stored order: the angle in value 14 goes before the two
    // lengths in values 12 and 13.
    return stored(create_conic(GCO_CONIC_ELLIPSE, flat(vertex),
                               degrees_to_radians_v4(model_value(values, 14)),
                               model_value(values, 12), model_value(values, 13),
                               degrees_to_radians_v4(model_value(values, 15)),
                               degrees_to_radians_v4(model_value(values, 16)), flat(orient)),
                  out);
}

int dr_cat_parabola(const unsigned char* values, int count, GCO_Conic** out)
{
    if (count < PARABOLA_VALUES) return -1;
    Mat3 orient;
    Vec3 vertex;
    if (element_frame(values, &orient, &vertex) != 0) return -1;
    // The limits scale with p and change sign, and they are swapped so that a positive p keeps
    // them ascending: p = 2 with the range 1 to 3 gives -6 to -2.
    const double p = model_value(values, 12);
    // The stored range [t1, t2] becomes [-t2 p, -t1 p].
    return stored(create_conic(GCO_CONIC_PARABOLA, flat(vertex),
                               degrees_to_radians_v4(model_value(values, 13)), p,
                               -model_value(values, 15) * p, -model_value(values, 14) * p,
                               flat(orient)),
                  out);
}

int dr_cat_hyperbola(const unsigned char* values, int count, GCO_Conic** out)
{
    if (count < HYPERBOLA_VALUES) return -1;
    Mat3 orient;
    Vec3 vertex;
    if (element_frame(values, &orient, &vertex) != 0) return -1;
    // The second length is a times the tangent of value 13, so 45 degrees makes both lengths
    // equal. The limits go from the hyperbolic parameter u to the angle whose tangent is sinh(u):
    // u = 1 gives about 0.8658 radians, and finite results stay within a quarter turn of 0.
    const double a = model_value(values, 12);
    return stored(create_conic(GCO_CONIC_HYPERBOLA, flat(vertex),
                               degrees_to_radians_v4(model_value(values, 14)), a,
                               a * std::tan(degrees_to_radians_v4(model_value(values, 13))),
                               std::atan(conic_sinh_v4(model_value(values, 15))),
                               std::atan(conic_sinh_v4(model_value(values, 16))), flat(orient)),
                  out);
}

int dr_cat_conic(const unsigned char* values, int count, GCO_Conic** out)
{
    if (count < CONIC_VALUES) return -1;
    const double e = model_value(values, 9);
    // The vectors are interleaved here as well, but the origin comes from values 0, 3 and 6, and
    // the centre is not stored directly.
    const Vec3 o = model_vector(values, 0, 3, 6), u = model_vector(values, 1, 4, 7),
               v = model_vector(values, 2, 5, 8);
    const double cu = model_value(values, 10), cv = model_value(values, 11);
    // The centre is given in units of U and V, so it must be formed before they are normalised: O
    // (1, 0, 0), U (2, 0, 0), cu = 3 and cv = 0 put it at x = 7.
    const Vec3 centre{o.x + cu * u.x + cv * v.x, o.y + cu * u.y + cv * v.y,
                      o.z + cu * u.z + cv * v.z};
    // The form by the eccentricity, compared exactly; anything else (negative,
    // not a number) is no conic.
    const bool circle = e == 0.0,
               ellipse = e > 0.0 && e<1.0, parabola = e == 1.0, hyperbola = e> 1.0;
    if (!circle && !ellipse && !parabola && !hyperbola) return -1;
    Mat3 orient;
    Vec3 vertex;
    if (conic_frame_v4(centre, u, v, &orient, &vertex) != 0) return -1;
    // These angles go on without conversion from degrees, unlike those of the separate arc,
    // ellipse, parabola and hyperbola converters.
    const double a = model_value(values, 12), theta = model_value(values, 13),
                 t0 = model_value(values, 14), t1 = model_value(values, 15);
    // The second length follows from a and e: an ellipse with a = 5 and e = 0.6 gets 4, a
    // hyperbola with a = 4 and e = 1.25 gets 3. The form tests keep both square roots off negative
    // arguments.
    GCO_Conic* conic = nullptr;
    if (circle)
        conic = create_conic(GCO_CONIC_ARC, flat(vertex), a, t0, t1, flat(orient));
    else if (ellipse)
        conic = create_conic(GCO_CONIC_ELLIPSE, flat(vertex), theta, a,
                             std::sqrt(a * a * (1.0 - e * e)), t0, t1, flat(orient));
    else if (parabola)
        conic =
            create_conic(GCO_CONIC_PARABOLA, flat(vertex), theta, a, t0 * a, t1 * a, flat(orient));
    else
        conic = create_conic(GCO_CONIC_HYPERBOLA, flat(vertex), theta, a,
                             std::sqrt(e * e - 1.0) * std::fabs(a), std::atan(conic_sinh_v4(t0)),
                             std::atan(conic_sinh_v4(t1)), flat(orient));
    return stored(conic, out);
}

// ---------------------------------------------------------------- constraints

namespace {

// Sub-item kinds of a constraint item.
enum { SUB_VECTOR_A = 1, SUB_VECTOR_B = 2, SUB_VECTOR_C = 3, SUB_VECTOR_D = 4, SUB_SCALAR = 5 };
// The group is a sum with one decimal place per sort of sub-item: kinds 1 and 2 add 100, kinds 3
// and 4 add 10, kind 5 adds 1. An item with kinds 1, 4 and 5 has group 111.
enum { GROUP_FIRST_VECTOR = 100, GROUP_SECOND_VECTOR = 10, GROUP_SCALAR = 1 };

// Holds positions in the element's values rather than the numbers, which the second pass fetches.
struct Cst_Item {
    int item_code = 0, group = 0;
    int point = 0;            // value index of the point
    std::vector<int> vectors; // value indexes of its vectors, in order
    std::vector<int> scalars; // value indexes of its scalars
    bool flagged = false;     // a sub-item of kind 2 or 4
};

// The first pass: each item's header, point and sub-items; false when an item
// or a sub-item would lie past the element's values.
bool read_cst_items(const unsigned char* values, int count, int n, std::vector<Cst_Item>* items)
{
    // Value 0 holds the item count, so the first item starts at value 1.
    int at = 1;
    for (int i = 0; i < n; ++i) {
        // An item opens with one header value and the three coordinates of its point. At 1 with a
        // single vector, it has its point at 2 to 4, the sub-item at 5 to 8, and the next item
        // starts at 9.
        if (at + 4 > count) return false;
        Cst_Item item;
        const int subs = value_word16(values, 8LL * at) & 0xFF;
        item.item_code = value_word16(values, 8LL * at + 4) & 0xFF;
        item.point = at + 1;
        at += 4;
        for (int s = 0; s < subs; ++s) {
            // Checked before the kind is read, since the previous sub-item may have ended exactly
            // at the last value.
            if (at >= count) return false;
            const int kind = value_word16(values, 8LL * at);
            const bool vector = kind >= SUB_VECTOR_A && kind <= SUB_VECTOR_D;
            // Any other kind adds nothing and is not stepped over.
            if (!vector && kind != SUB_SCALAR) continue;
            // One value for the kind, then three coordinates for a vector or one number for a
            // scalar.
            const int length = vector ? 4 : 2;
            if (at + length > count) return false;
            item.group += kind <= SUB_VECTOR_B ? GROUP_FIRST_VECTOR
                          : vector             ? GROUP_SECOND_VECTOR
                                               : GROUP_SCALAR;
            (vector ? item.vectors : item.scalars).push_back(at + 1);
            item.flagged = item.flagged || kind == SUB_VECTOR_B || kind == SUB_VECTOR_D;
            at += length;
        }
        items->push_back(item);
    }
    return true;
}

void push_vector(const unsigned char* values, int at, std::vector<double>* doubles)
{
    for (int k = 0; k < 3; ++k) doubles->push_back(model_value(values, at + k));
}

// The second pass: per item its point, the vectors and the scalar its group
// code asks for, in that order; false when the item holds fewer.
bool collect_cst_values(const unsigned char* values, const Cst_Item& item,
                        std::vector<double>* doubles)
{
    push_vector(values, item.point, doubles);
    size_t v = 0, s = 0;
    int rest = item.group;
    // The group is taken apart from the highest place down; 111 asks for the first vector, the
    // second vector and the first scalar. Vectors are used in stored order, whatever their kinds.
    if (rest >= GROUP_FIRST_VECTOR) {
        if (v >= item.vectors.size()) return false;
        push_vector(values, item.vectors[v++], doubles);
        rest -= GROUP_FIRST_VECTOR;
    }
    if (rest >= GROUP_SECOND_VECTOR) {
        if (v >= item.vectors.size()) return false;
        push_vector(values, item.vectors[v++], doubles);
        rest -= GROUP_SECOND_VECTOR;
    }
    if (rest > 0) {
        if (s >= item.scalars.size()) return false;
        doubles->push_back(model_value(values, item.scalars[s]));
    }
    return true;
}

} // namespace

int dr_cat_cst(const unsigned char* values, int count, GCO_Cst** out)
{
    if (count < 1) return -1;
    const int n = value_word16(values, 2);
    std::vector<Cst_Item> items;
    // A count of zero passes and leads to a constraint without items and with flag 0.
    if (n < 0 || !read_cst_items(values, count, n, &items)) return -1;
    std::vector<int> codes;
    std::vector<double> doubles;
    for (const Cst_Item& item : items) {
        // Two codes per item, while the number of doubles varies, so the group code is what tells
        // how many belong to an item.
        codes.push_back(item.item_code);
        codes.push_back(item.group);
        if (!collect_cst_values(values, item, &doubles)) return -1;
    }
    // Only the last item decides the flag; flagged sub-items in earlier ones have no effect on it.
    const int flag = !items.empty() && items.back().flagged ? 1 : 0;
    GCO_Cst* cst = create_cst(GCO_CST_FULL, n, flag, codes.data(), doubles.data());
    if (cst == nullptr) return -1;
    *out = cst;
    return 0;
}
