// Swept profile elements: edges, contour and sweep primitive.
#include "catia4/read/elements/swept_profiles.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/elements/model_values.h"
#include "catia4/read/model/big_endian.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/contours.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_convert.h"

namespace {

// Room for 256 characters and the terminating zero.
constexpr int IDENT_BUFFER = 257;
// Values of the str element: the point count, O, E, U, then points from 14.
constexpr int STR_FIRST_POINT = 14;
constexpr double STR_FRAME_TOLERANCE = 1e-9;
// Values of the type-165 element.
constexpr int GPR_VALUES = 14;
constexpr double GPR_FRAME_TOLERANCE = 1e-5;
// Radians per degree with pi rounded to ten decimals, so 180 degrees become about 3.1415926536.
constexpr double GPR_DEGREE = 3.1415926536 / 180.0;
enum Gpr_Form { GPR_LINEAR = 1, GPR_ROTATIONAL = 2 };
constexpr int RECTANGLE_EDGES = 4;

Vec3 add(const Vec3& a, double s, const Vec3& d)
{
    return Vec3{a.x + s * d.x, a.y + s * d.y, a.z + s * d.z};
}

int model_now()
{
    int model = 0;
    get_current_model_v4(&model);
    return model;
}

// One edge pcurve from a to b in the next slot; false when it cannot be made.
bool make_edge(const Vec3& a, const Vec3& b, int catia_id, int layer, GCO_Data* slots, int* next)
{
    const double ends[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
    // The string is only a step towards the pcurve and is released whether or not the conversion
    // worked.
    GCO_String* string = create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END);
    GCO_Pcurve* pcurve = nullptr;
    const int made = string ? string_to_pcurve(string, &pcurve) : -1;
    free_string(&string);
    GCO_Header* header =
        made == 0 ? create_entity_header(GCO_HEADER_FULL, GCO_PCURVE, layer, 'm', 'y', 'y', 'g')
                  : nullptr;
    // No slot has been taken yet, so a failure here releases the pcurve and leaves *next where it
    // was.
    if (!header) {
        free_pcurve(&pcurve);
        return false;
    }
    // From here the slot holds both the header and the pcurve, and *next already points at the
    // following free slot.
    GCO_Data& slot = slots[(*next)++];
    slot.header = header;
    slot.entity = pcurve;
    slot.he_id = catia_id;
    return true;
}

// The edges of a closed polygon; their gco ids.
std::vector<int> polygon_edges(const std::vector<Vec3>& points, int catia_id, int layer,
                               GCO_Data* slots, int* next)
{
    std::vector<int> ids;
    const size_t n = points.size();
    // The modulo closes the polygon: 4 points give the edges 0-1, 1-2, 2-3 and 3-0. An edge that
    // cannot be made is left out without stopping the others, and *next - 1 is the slot make_edge
    // has just filled.
    for (size_t i = 0; i < n; ++i)
        if (make_edge(points[i], points[(i + 1) % n], catia_id, layer, slots, next))
            ids.push_back(*next - 1);
    return ids;
}

// The psol (its record set; freed when it cannot be placed) in the next slot
// with its colour, tag and read line. The status of the identifier's read.
int finish_primitive(GCO_Psol* psol, int catia_id, int layer, int colour, const char* name,
                     GCO_Data* slots, int* next)
{
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, GCO_PSOL, layer, 'm', 'y', 'y', 'n');
    // Both objects must exist before a slot is taken. On this path the edge slots filled earlier
    // stay filled and *next stays behind the last of them.
    if (!psol || !psol->prim.record || !header) {
        free_psol(&psol);
        free_entity_header(&header);
        return -1;
    }
    const int id = (*next)++;
    slots[id].header = header;
    slots[id].entity = psol;
    slots[id].he_id = catia_id;
    const int model = model_now();
    // The colour index is replaced in place by its RGB value, which is what the attribute stores.
    int rgb = colour;
    colour_index_to_rgb_v4(model, &rgb);
    add_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, rgb);
    char ident[IDENT_BUFFER];
    int length = 0, ier = 0;
    get_ident(&model, &catia_id, &length, ident, IDENT_BUFFER, &ier);
    while (length > 0 && (ident[length - 1] == ' ' || ident[length - 1] == 0)) --length;
    ident[length < IDENT_BUFFER ? length : IDENT_BUFFER - 1] = 0;
    // Trailing blanks and zeros are already cut off, so an identifier of blanks only has length 0
    // and gives no tag.
    if (ier == 0 && length > 0) add_tag_attribute(slots, id, ident);
    log_processed_entity(model, catia_id, layer, name, id);
    // A failed identifier read is reported to the caller, but the primitive stays in its slot with
    // its colour.
    return ier;
}

// Null when the psol cannot be created; the record then still belongs to the caller, which has to
// free it.
GCO_Psol* psol_of(int kind, void* record)
{
    GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
    if (psol) psol->prim.record = record;
    return psol;
}

// A linear sweep of the contour of the edges along the direction, between
// the profile frame and the end frame.
GCO_Psol* linear_sweep(const std::vector<int>& edges, const Plane_Frame& profile,
                       const Plane_Frame& end, const Vec3& direction, Feature_Value extent)
{
    // The edges form a single contour, so one count covers the whole id list.
    const int32_t count = static_cast<int32_t>(edges.size());
    GCO_Cont_Def* contour = build_cont_def(1, &count, edges.data(), 1, &profile);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    // The sweep starts at 0 on the profile frame and ends at the extent on the end frame.
    const Plswp_Limits limits{1, Feature_Value{0.0, "0.0"}, extent, &profile, &end};
    const Feature_Value zero{0.0, "0.0"};
    GCO_Plswp* plswp = contour ? create_plswp(GCO_FEATURE_FULL, fi, contour, &direction, &limits,
                                              zero, zero, zero, 0)
                               : nullptr;
    // The feature info and the contour are released on success and on failure alike; only the
    // plswp lives on.
    free_feature_info(&fi);
    free_cont_def(&contour);
    GCO_Psol* psol = plswp ? psol_of(PSOL_PRISM, plswp) : nullptr;
    // Once a psol holds the plswp it must not be freed here, so this runs only when no psol took
    // it.
    if (!psol) free_plswp(&plswp);
    return psol;
}

bool str_frame(const unsigned char* values, Plane_Frame* profile, Plane_Frame* end, Vec3* d,
               double* length)
{
    const Vec3 o = model_vector(values, 1, 2, 3), e = model_vector(values, 4, 5, 6);
    Vec3 u = model_vector(values, 7, 8, 9), v;
    *d = Vec3{e.x - o.x, e.y - o.y, e.z - o.z};
    *length = vec_length(*d);
    // The length is taken before this, because normalising overwrites *d with a unit vector: O (0,
    // 0, 0) and E (0, 0, 10) give length 10 and direction (0, 0, 1). Coinciding O and E, or a U
    // parallel to the sweep, leave no usable frame.
    if (vec_normalise(&u) != 0 || vec_normalise(d) != 0 ||
        vec_cross_unit(*d, u, &v, STR_FRAME_TOLERANCE) != 0)
        return false;
    *profile = Plane_Frame{o, u, v};
    *end = Plane_Frame{e, u, v};
    // Both frames share their axes and differ only in origin, O for the profile and E for the end.
    return true;
}

} // namespace

long long str_slot_bound(const unsigned char* values, int count)
{
    if (!values || count < STR_FIRST_POINT) return 0;
    int32_t m = 0;
    std::memcpy(&m, values, 4);
    // Each point takes two values, so the values present limit the points whatever the stored
    // count says.
    const long long room = (count - STR_FIRST_POINT) / 2;
    // One slot per edge and one for the primitive. With count 24 and m 9 there is room for 5
    // points, so the bound is 6; a negative m counts as 0 and gives 1.
    return (m < 0 ? 0 : (m < room ? m : room)) + 1;
}

long long gpr_slot_bound(const unsigned char*, int)
{
    // Four edges and the primitive, whatever the values hold.
    return RECTANGLE_EDGES + 1;
}

void read_str_gco(const unsigned char* values, int count, int catia_id, int layer, int colour,
                  GCO_Data* slots, int* next, int* status)
{
    *status = -1;
    if (!values || count < STR_FIRST_POINT) return;
    // The point count is the element's own (host order); its points must lie in the values.
    int32_t m = 0;
    std::memcpy(&m, values, 4);
    // Four points need 14 + 8 = 22 values. The product is formed in 64 bits so that a huge stored
    // count cannot wrap round and pass.
    if (m < 1 || STR_FIRST_POINT + 2LL * m > count) return;
    Plane_Frame profile, end;
    Vec3 d;
    double length = 0.0;
    // The frame is checked before any edge is made, so a degenerate one fails with the slots
    // untouched.
    if (!str_frame(values, &profile, &end, &d, &length)) return;
    std::vector<Vec3> points;
    for (int i = 0; i < m; ++i) {
        // Point i lies at values 14 + 2i and 15 + 2i, as distances along the profile's X and Y
        // axes; point 2 is read from 18 and 19.
        const double s = model_value(values, STR_FIRST_POINT + 2 * i);
        const double t = model_value(values, STR_FIRST_POINT + 2 * i + 1);
        points.push_back(add(add(profile.origin, s, profile.x_axis), t, profile.y_axis));
    }
    const std::vector<int> edges = polygon_edges(points, catia_id, layer, slots, next);
    if (edges.empty()) return;
    char text[32];
    // The text is padded to ten characters, so a length of 25 is written as eight blanks and 25.
    std::snprintf(text, sizeof text, "%10g", length);
    GCO_Psol* psol = linear_sweep(edges, profile, end, d, Feature_Value{length, text});
    *status = finish_primitive(psol, catia_id, layer, colour, "str", slots, next);
}

namespace {

// The rectangle's plane frame (P, X, Y) and the normal Z, by the form.
bool gpr_frame(const unsigned char* values, int form, Vec3* x, Vec3* y, Vec3* z)
{
    *x = model_vector(values, 4, 5, 6);
    // The second stored vector is the Y axis in the linear form, but the plane normal in the
    // rotational form.
    const Vec3 w = model_vector(values, 7, 8, 9);
    if (form == GPR_LINEAR) {
        *y = w;
        // X and Y are given here and the sweep direction Z is derived from them, so parallel axes
        // fail.
        return vec_normalise(x) == 0 && vec_normalise(y) == 0 &&
               vec_cross_unit(*x, *y, z, GPR_FRAME_TOLERANCE) == 0;
    }
    *z = w;
    // Normal and X are given here and Y is derived; read_gpr_gco then uses this Y as the axis of
    // rotation.
    return vec_normalise(z) == 0 && vec_normalise(x) == 0 &&
           vec_cross_unit(*x, *z, y, GPR_FRAME_TOLERANCE) == 0;
}

GCO_Psol* rotational_sweep(const std::vector<int>& edges, const Plane_Frame& profile,
                           const Vec3& axis_point, const Vec3& axis, double degrees)
{
    const int32_t count = static_cast<int32_t>(edges.size());
    GCO_Cont_Def* contour = build_cont_def(1, &count, edges.data(), 1, &profile);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    char text[32];
    // The text keeps the angle in degrees while the number passed on is in radians: 90 gives the
    // text 90 and the value 1.5707963268.
    std::snprintf(text, sizeof text, "%.16g", degrees);
    const Feature_Value zero{0.0, "0.0"};
    GCO_Prswp* prswp = contour
                           ? create_prswp(GCO_FEATURE_FULL, fi, contour, &axis_point, &axis, zero,
                                          Feature_Value{degrees * GPR_DEGREE, text}, zero, zero)
                           : nullptr;
    free_feature_info(&fi);
    free_cont_def(&contour);
    GCO_Psol* psol = prswp ? psol_of(PSOL_VASE, prswp) : nullptr;
    // As in linear_sweep, the sweep record is freed here only when no psol has taken it over.
    if (!psol) free_prswp(&prswp);
    return psol;
}

} // namespace

void read_gpr_gco(const unsigned char* values, int count, int catia_id, int layer, int colour,
                  GCO_Data* slots, int* next, int* status)
{
    *status = -1;
    if (!values || count < GPR_VALUES) return;
    // The form is read as a big-endian integer, unlike the point count of the str element, which
    // is in host order.
    const int form = be_int32_v4(values);
    Vec3 x, y, z;
    if ((form != GPR_LINEAR && form != GPR_ROTATIONAL) || !gpr_frame(values, form, &x, &y, &z))
        return;
    const Vec3 p = model_vector(values, 1, 2, 3);
    const double a = model_value(values, 10), b = model_value(values, 11);
    // One value with two meanings: the sweep length in the linear form, the angle in degrees in
    // the rotational form.
    const double h = model_value(values, 12);
    // The rotational form shifts the rectangle's centre along X by value 13, away from the axis,
    // which runs through P along Y.
    const Vec3 c = form == GPR_LINEAR ? p : add(p, model_value(values, 13), x);
    // The values a and b are half sizes: a = 2 and b = 1 give the corners (2, -1), (2, 1), (-2,
    // 1), (-2, -1) about c, a 4 by 2 rectangle. They follow its outline, since polygon_edges joins
    // neighbours.
    const std::vector<Vec3> corners = {add(add(c, a, x), -b, y), add(add(c, a, x), b, y),
                                       add(add(c, -a, x), b, y), add(add(c, -a, x), -b, y)};
    const std::vector<int> edges = polygon_edges(corners, catia_id, layer, slots, next);
    if (edges.empty()) return;
    // The frame's origin stays at P even when the rectangle itself has been shifted to c.
    const Plane_Frame profile{p, x, y};
    GCO_Psol* psol = nullptr;
    if (form == GPR_LINEAR) {
        char text[32];
        std::snprintf(text, sizeof text, "%.16g", h);
        psol = linear_sweep(edges, profile, Plane_Frame{add(p, h, z), x, y}, z,
                            Feature_Value{h, text});
    } else {
        psol = rotational_sweep(edges, profile, p, y, h);
    }
    *status = finish_primitive(psol, catia_id, layer, colour, "gpr", slots, next);
}
