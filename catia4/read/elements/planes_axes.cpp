// Planes, axis systems and pipe bends.
#include "catia4/read/elements/planes_axes.h"

#include <cmath>
#include <cstring>

#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/elements/model_values.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/structure_records.h"
#include "gco/store/surface_records.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Converts the stored values of planes, axis systems and pipe bends, checking lengths and
// directions before a result is handed over. dr_cat_plane makes a plane entity. read_axis_gco gets
// a name from axis_name and a matrix from axis_rows, and fills the slot only when both succeed and
// the entity and header exist. pipe_bend_to_circle_values makes no entity: it rewrites a bend's
// block as a circle for the caller to read on.
constexpr int PLANE_VALUES = 9;
constexpr int AXIS_VALUES = 12;
// Compared with squared lengths, so vectors shorter than 0.01 are refused.
constexpr double SHORTEST_SQUARED = 1e-4;
constexpr double HANDEDNESS_TOLERANCE = 1e-5;
// Name buffers hold one character more than this, for the terminator.
constexpr int NAME_CHARACTERS = 80;
constexpr int IDENT_BUFFER = 257;
// The default axis system's identifier.
constexpr const char* DEFAULT_AXIS = "*AXS1";
constexpr int DEFAULT_AXIS_LENGTH = 5;
// Where the text name's info line is broken.
constexpr int SHORT_NAME = 55;
constexpr int MEDIUM_NAME = 75;

double squared(const Vec3& v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

Vec3 cross(const Vec3& a, const Vec3& b)
{
    Vec3 c;
    vec_cross(a, b, &c);
    return c;
}

} // namespace

int dr_cat_plane(const unsigned char* values, int count, GCO_Plane** out)
{
    if (count < PLANE_VALUES) {
        print_error_message("Error: Insufficient data for plane %d\n", count * 8);
        return -1;
    }
    // The three vectors are stored component by component: first the x of origin, u and v, then
    // their y, then their z. Axis systems are stored vector by vector instead.
    const Vec3 o = model_vector(values, 0, 3, 6);
    Vec3 u = model_vector(values, 1, 4, 7), v = model_vector(values, 2, 5, 8);
    if (squared(u) < SHORTEST_SQUARED || squared(v) < SHORTEST_SQUARED) {
        print_info_message("Plane data invalid vector definition\n");
        print_info_message("Plane origin  %f %f %f\n", o.x, o.y, o.z);
        print_info_message("Plane vectors %f %f %f\n", u.x, u.y, u.z);
        print_info_message("              %f %f %f\n", v.x, v.y, v.z);
        return -1;
    }
    vec_normalise(&u);
    vec_normalise(&v);
    const Vec3 n = cross(u, v);
    // Chosen so that n . p + d = 0 on the plane: origin (0, 0, 5) with u along x and v along y
    // gives n = (0, 0, 1) and d = -5.
    const double d = -(n.x * o.x + n.y * o.y + n.z * o.z);
    GCO_Plane* plane = create_plane(GCO_PLANE_FULL, n.x, n.y, n.z, d, &o.x, &u.x, &v.x);
    if (plane == nullptr) return -1;
    *out = plane;
    return 0;
}

// text must have room for 81 characters, as the terminator may go to index 80. On -1 neither the
// terminator nor point has been set, so the caller must test the result before it looks at text.
int get_element_text_v4(int model, int catia_id, int reserved, char* text, double point[3])
{
    int length = 0, code = 0, flag = 0, ier = 0;
    unsigned char where[24];
    read_text_subrecord_v4(&model, &catia_id, &reserved, &length, text, NAME_CHARACTERS, where,
                           &code, &flag, &ier);
    if (ier != 0) return -1;
    if (length < 0) length = 0;
    // Keeps the terminator below inside the caller's buffer, whatever length the subrecord
    // reports.
    if (length > NAME_CHARACTERS) length = NAME_CHARACTERS;
    text[length] = 0;
    if (mainframe_model == 1)
        convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(text), length, 0);
    for (int c = 0; c < 3; ++c) point[c] = model_double_v4(where + 8 * c);
    return 0;
}

namespace {

// The name of the axis system: its text, else its identifier. 0 with the
// name, 1000 for the default axis system, -1 without a name.
int axis_name(int model, int catia_id, char name[NAME_CHARACTERS + 1], bool* from_text)
{
    *from_text = false;
    double point[3];
    char text[NAME_CHARACTERS + 1];
    if (catia4_driver_settings.axis_text_names &&
        get_element_text_v4(model, catia_id, 1, text, point) == 0 && text[0] != 0) {
        std::strcpy(name, text);
        *from_text = true;
        return 0;
    }
    char ident[IDENT_BUFFER];
    int length = 0, ier = 0;
    get_ident(&model, &catia_id, &length, ident, IDENT_BUFFER, &ier);
    if (ier != 0 || length == 0 || ident[0] == 0) return -1;
    const size_t n = std::strlen(ident); // the identifier up to its terminator
    // The identifier must end or have a blank right after the five characters: "*AXS1" and "*AXS1
    // A" are the default system, "*AXS10" is an ordinary one.
    if (std::strncmp(ident, DEFAULT_AXIS, DEFAULT_AXIS_LENGTH) == 0 &&
        (n == DEFAULT_AXIS_LENGTH || ident[DEFAULT_AXIS_LENGTH] == ' '))
        return AXIS_DEFAULT_SYSTEM;
    std::strncpy(name, ident, NAME_CHARACTERS);
    // strncpy writes no terminator when the identifier has 80 characters or more.
    name[NAME_CHARACTERS] = 0;
    return 0;
}

// Trailing blanks go; the first character stays even when blank.
void trim_name(char* name)
{
    size_t n = std::strlen(name);
    while (n > 1 && name[n - 1] == ' ') name[--n] = 0;
}

void log_text_name(int catia_id, const char* name)
{
    print_info_message("Info: 3d text catia id %d text ", catia_id);
    const size_t n = std::strlen(name);
    // Up to 54 characters stay on the line begun above, 55 to 74 go on a new line indented by five
    // blanks, and from 75 the new line has no indent.
    print_message_continuation(n < SHORT_NAME    ? "%s\n"
                               : n < MEDIUM_NAME ? " \n     %s\n"
                                                 : " \n%s\n",
                               name);
}

// The matrix rows X, Y and Z of the axis values; false for a short X or Y.
bool axis_rows(const unsigned char* values, double rows[9], Vec3* origin)
{
    Vec3 x = model_vector(values, 0, 1, 2), y = model_vector(values, 3, 4, 5),
         stored_z = model_vector(values, 6, 7, 8);
    *origin = model_vector(values, 9, 10, 11);
    if (squared(x) < SHORTEST_SQUARED || squared(y) < SHORTEST_SQUARED) {
        print_error_message("Error: Axis data invalid vector definition\n");
        print_error_message("Error: Axis origin  %f %f %f\n", origin->x, origin->y, origin->z);
        print_error_message("Error: Axis vectors %f %f %f\n", x.x, x.y, x.z);
        print_error_message("Error: %f %f %f\n", y.x, y.y, y.z);
        return false;
    }
    vec_normalise(&x);
    vec_normalise(&y);
    vec_normalise(&stored_z);
    // Z is computed from X and Y, and the stored axis only decides its sign. One opposite
    // component is enough, but both must be clear of zero, since 0 + 0 would also pass as
    // opposite. With X = (1, 0, 0), Y = (0, 1, 0) and a stored Z of (0, 0, -1), the z components 1
    // and -1 cancel and Z is turned to (0, 0, -1).
    Vec3 z = cross(x, y);
    // A stored third axis against X x Y makes a left-handed system.
    for (int i = 0; i < 3; ++i)
        if (std::fabs(z[i] + stored_z[i]) < HANDEDNESS_TOLERANCE &&
            std::fabs(z[i]) > HANDEDNESS_TOLERANCE &&
            std::fabs(stored_z[i]) > HANDEDNESS_TOLERANCE) {
            z = Vec3{-z.x, -z.y, -z.z};
            break;
        }
    const Vec3 axes[3] = {x, y, z};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) rows[3 * r + c] = axes[r][c];
    return true;
}

} // namespace

int read_axis_gco(int model, int catia_id, const unsigned char* values, int count, int layer,
                  int usage, GCO_Data* slot)
{
    char name[NAME_CHARACTERS + 1];
    bool from_text = false;
    const int named = axis_name(model, catia_id, name, &from_text);
    // Passes on both -1 and the default system's code, before the values are even counted, so the
    // caller can tell the two apart.
    if (named != 0) return named;
    trim_name(name);
    if (count < AXIS_VALUES) {
        print_error_message("Error: Insufficient data for axis %d\n", count * 8);
        return -1;
    }
    double rows[9];
    Vec3 o;
    if (!axis_rows(values, rows, &o)) return -1;
    GCO_Espace* espace = create_espace(GCO_ESPACE_FULL, name, o.x, o.y, o.z, 1.0, 1.0, 1.0, rows);
    if (espace == nullptr) return -1;
    GCO_Header* header =
        create_entity_header(GCO_HEADER_FULL, GCO_ESPACE, layer, 'm', 'y', 'y', usage);
    if (header == nullptr) {
        free_espace(&espace);
        return -1;
    }
    // From here the slot holds both objects; on every earlier return it is untouched.
    slot->entity = espace;
    slot->header = header;
    if (from_text) log_text_name(catia_id, name);
    return 0;
}

// ---------------------------------------------------------------- pipe bends

namespace {

constexpr double SHORT_SQUARED = 1e-10;
constexpr double PARALLEL = 1e-6;

Vec3 minus(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

// Finds the circle that touches t1 at a and passes through b. For a = (0, 0, 0), d1 = (-1, 0, 0),
// b = (1, 1, 0), d2 = (0, 1, 0): t1 = (1, 0, 0), m1 = (0, -1, 0), t = -1, so the centre is (0, 1,
// 0), the radius 1 and the angle 90. On -1 the values are unchanged.
int pipe_bend_to_circle_values(unsigned char* values)
{
    const Vec3 a = model_vector(values, 0, 1, 2), d1 = model_vector(values, 3, 4, 5),
               b = model_vector(values, 6, 7, 8), d2 = model_vector(values, 9, 10, 11);
    // Every test comes before the first value is written.
    Vec3 t1{-d1.x, -d1.y, -d1.z}, t2 = d2, chord = minus(b, a);
    if (vec_normalise(&t1) != 0 || vec_normalise(&t2) != 0 || vec_normalise(&chord) != 0) return -1;
    // Equal directions at both ends mean no bend. Opposite ones, a half circle, pass this test. d2
    // serves only for these checks, not for the circle.
    if (std::fabs(1.0 - dot(t1, t2)) < PARALLEL) return -1;
    Vec3 n, m1, m2;
    if (vec_cross_unit(t1, chord, &n, PARALLEL) != 0 || vec_cross_unit(t1, n, &m1, PARALLEL) != 0 ||
        vec_cross_unit(n, chord, &m2, PARALLEL) != 0)
        return -1;
    const Vec3 half{(b.x - a.x) / 2, (b.y - a.y) / 2, (b.z - a.z) / 2};
    const double s1 = dot(half, m1), s3 = dot(m2, m1), s4 = dot(m2, t1);
    double s2 = dot(half, t1);
    if (std::fabs(s4) < PARALLEL) return -1;
    // The centre lies on the line from a along m1 and on the perpendicular through the chord's
    // middle along m2. Solving the two for the distance along m1 divides by s4, hence the test
    // above.
    const double t = s1 - s3 * s2 / s4;
    const Vec3 c{a.x + t * m1.x, a.y + t * m1.y, a.z + t * m1.z};
    if (std::fabs(s2) < SHORT_SQUARED) s2 = 0.0;
    // The angle of b seen from the centre, with m1 as zero direction and t1 at 90 degrees. m1
    // points away from the chord, so t is negative and a itself lies at angle 0.
    double angle = std::atan2(2 * s2, 2 * s1 - t) * (45.0 / std::atan(1.0));
    // atan2 gives -180 to 180, while the arc runs on from 0: -90 becomes 270.
    if (angle < 0) angle += 360.0;
    const Vec3 columns[3] = {c, m1, t1};
    // Row by row, with the centre, m1 and t1 as columns. The inputs are overwritten from here on,
    // which is why a and b were copied out first.
    for (int k = 0; k < 3; ++k)
        for (int r = 0; r < 3; ++r) put_model_value(values, 3 * r + k, columns[k][r]);
    for (int r = 0; r < 3; ++r) put_model_value(values, 9 + r, c[r]);
    // t is signed along m1, so its size is the radius; the start and end angles follow it.
    put_model_value(values, 12, std::fabs(t));
    put_model_value(values, 13, 0.0);
    put_model_value(values, 14, angle);
    return 0;
}
