/*
 * Measures, rotates and bounds the 2D graphics of a dimension2, and keeps the results of measuring
 * as attributes on its slot. For the length, each line or arc is turned into a temporary curve
 * entity at height 0, the curve services measure it, and the length-weighted centroid is finally
 * carried into model space by the first text block's plane. The attribute functions update
 * matching rows where they can and otherwise add or replace them. The rotation functions change
 * the record in place, working from a start index to the end of the array. The extents functions
 * only read the dimension and grow a box supplied by the caller.
 */
#include "geometry/analysis/dimension2_graphics.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_length.h"
#include "runtime/messages.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kFullCircleTol = 0.001;
// Twenty steps give 21 sample points, both ends of the arc included.
constexpr int kArcExtentSteps = 20;

// No slot count is passed in, so keeping the id below the block's size is up to the caller. The
// result can also be null for a dimension2 whose entity is null.
GCO_Dimension2* dimension2_in(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return nullptr;
    const GCO_Header* h = slots[id].header;
    if (h == nullptr || h->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<GCO_Dimension2*>(slots[id].entity);
}

// The first entry of the text array may itself be null, which callers treat like having no text at
// all.
const Gco_char_block2* plane_block(const GCO_Dimension2* d)
{
    return d != nullptr && d->ntext > 0 && d->text != nullptr ? d->text[0] : nullptr;
}

// A graphics entry as a curve entity in a one-slot block: a string for a line, a circular arc
// conic for an arc. The slot is empty when the curve cannot be made.
struct Measured_Curve {
    // The slot owns its header and entity, and the destructor releases both even when make stopped
    // halfway. Keep the object a plain local: a copy would release the same pointers a second
    // time.
    GCO_Data slot;
    explicit Measured_Curve(int he_id) : slot{he_id, -1, nullptr, nullptr, nullptr, nullptr} {}
    ~Measured_Curve()
    {
        free_gco_entity(&slot, 0);
        free_entity_header(&slot.header);
    }
    bool make(const GCO_Dim2_Graphics* g)
    {
        const Dim2_Graphics_Geometry& u = g->dim_graphics;
        // Everything that is not a line becomes a conic, so callers must pass line or arc entries
        // only.
        int type = g->sub_type == DIM2_GEOM_LINE ? GCO_STRING : GCO_CONIC;
        slot.header = create_entity_header(GCO_HEADER_FULL, type, 0, GCO_REALM_MODEL, DRAFT_YES,
                                           DRAFT_YES, DRAFT_USAGE_NORMAL);
        if (slot.header == nullptr) return false;
        if (type == GCO_STRING) {
            // Height 0 is enough here, since neither the plane's height nor its orientation
            // affects the length; both are applied once to the final centre.
            const double ends[6] = {u.dim_line.start.x, u.dim_line.start.y, 0.0,
                                    u.dim_line.end.x,   u.dim_line.end.y,   0.0};
            slot.entity = create_string(GCO_STRING_SEGMENT_ARRAY, ends, GCO_STRING_END);
        } else {
            const double centre[3] = {u.dim_arc.origin.x, u.dim_arc.origin.y, 0.0};
            const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
            slot.entity = create_conic(GCO_CONIC_ARC, centre, u.dim_arc.radius,
                                       u.dim_arc.start_angle, u.dim_arc.end_angle, identity);
        }
        return slot.entity != nullptr;
    }
};

// Adds the length and the length-weighted centroid of one line or arc entry.
void measure_entry(int id, int k, const GCO_Dim2_Graphics* g, int he_id, double* sum, Vec3* w)
{
    Measured_Curve curve(he_id);
    double length = 0.0;
    double centroid[3] = {0.0, 0.0, 0.0};
    // The order matters: && stops at the first failure, so the curve is never measured unless it
    // was made. The 0 passed on is the index in the one-slot block.
    bool ok = curve.make(g) && curve_length(&curve.slot, 0, &length) == 0 &&
              curve_centroid(&curve.slot, 0, centroid) == 0;
    // A failed entry is reported and adds nothing, which leaves the totals of the other entries
    // intact.
    if (!ok) {
        print_error_message(g->sub_type == DIM2_GEOM_LINE
                                ? "ERROR finding dim2 (%d) graphics line length %d\n"
                                : "ERROR finding dim2 (%d) graphics arc length %d\n",
                            id, k);
        return;
    }
    *sum += length;
    // Weighting by length makes the later division by the total correct. A line of length 2
    // centred at x = 1 and one of length 6 centred at x = 5 give (2 + 30) / 8 = 4.
    w->x += length * centroid[0];
    w->y += length * centroid[1];
    w->z += length * centroid[2];
}

} // namespace

// centre is not written on the failing paths, and length is not written when the slot holds no
// dimension2, so a caller that reads them regardless must preset both.
int get_dim2_total_graphics_length(GCO_Data* slots, int id, double* length, Vec3* centre)
{
    GCO_Dimension2* d = dimension2_in(slots, id);
    if (d == nullptr) {
        print_error_message("ERROR: Gco id %d is not a dim2 (get_dim2_total_graphics_length)\n",
                            id);
        return -1;
    }
    if (d->ngraphics <= 0 || d->graphics == nullptr) {
        *length = 0.0;
        print_info_message("INFO : No graphics for dim %d (he_id=%d)\n", id, slots[id].he_id);
        return -1;
    }
    const Gco_char_block2* plane = plane_block(d);
    if (plane == nullptr) { // no plane to place the graphics in
        *length = 0.0;
        return -1;
    }
    double sum = 0.0;
    Vec3 weighted{0.0, 0.0, 0.0};
    for (int k = 0; k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        // Empty entries are skipped silently. Unsupported and unknown types are reported, but the
        // function still returns 0 with the total of the rest.
        if (g == nullptr) continue;
        if (g->sub_type == DIM2_GEOM_LINE || g->sub_type == DIM2_GEOM_ARC)
            measure_entry(id, k, g, slots[id].he_id, &sum, &weighted);
        else if (dim2_geometry_is_entity(g->sub_type))
            print_error_message("ERROR: Unsupported dim2 (%d) PMI graphics type %d (type=%d)\n", id,
                                k, g->sub_type);
        else
            print_error_message("ERROR: Unknown dim2 (%d) graphics type %d (type=%d)\n", id, k,
                                g->sub_type);
    }
    // With nothing measured the division is skipped and the centre is the plane's own origin point
    // at its height. Otherwise x and y come from the weighted sums, while z is taken from the
    // plane because the curves were made at height 0.
    Vec3 c{0.0, 0.0, plane->origin.z};
    if (sum > 0.0) c = Vec3{weighted.x / sum, weighted.y / sum, plane->origin.z};
    mat3_apply(plane->orient, c, centre);
    print_debug_message("INFO : Cum_len = %f, C of G = (%f %f %f)\n", sum, centre->x, centre->y,
                        centre->z);
    *length = sum;
    return 0;
}

int add_pmi_polyline_attributes(int, GCO_Data* slots, int id)
{
    // This also rejects null slots and negative ids, which the direct use of slots[id] further
    // down relies on.
    if (plane_block(dimension2_in(slots, id)) == nullptr) return -1;
    double length = 0.0;
    Vec3 centre{0.0, 0.0, 0.0};
    // The status survives only when both attributes already exist; adding either one overwrites it
    // with the result of that call.
    int result = get_dim2_total_graphics_length(slots, id, &length, &centre);
    bool has_length = false, has_centre = false;
    GCO_Attributes* list = slots[id].attributes;
    // The loop does not stop at a match, so duplicate rows of either code all receive the new
    // values.
    for (int i = 0; list != nullptr && list->rows != nullptr && i < list->count; ++i) {
        GCO_Attribute& r = list->rows[i];
        // A row of another value type, or one with too few values, does not count as present, and
        // a fresh attribute is then added below.
        if (r.value_type != 'd' || r.values == nullptr) continue;
        if (r.code == GCO_ATTR_PMI_POLYLINE_LEN_CODE && r.nvalues >= 1) {
            r.values[0].d = length;
            has_length = true;
        } else if (r.code == GCO_ATTR_PMI_POLYLINE_COG_CODE && r.nvalues >= 3) {
            r.values[0].d = centre.x;
            r.values[1].d = centre.y;
            r.values[2].d = centre.z;
            has_centre = true;
        }
    }
    if (!has_length)
        result = add_named_double_attribute(slots, id, GCO_ATTR_PMI_POLYLINE_LEN_CODE,
                                            GCO_ATTR_PMI_POLYLINE_LEN_NAME, length);
    if (!has_centre) {
        const double xyz[3] = {centre.x, centre.y, centre.z};
        result = add_named_double_array_attribute(slots, id, GCO_ATTR_PMI_POLYLINE_COG_CODE,
                                                  GCO_ATTR_PMI_POLYLINE_COG_NAME, 3, xyz);
    }
    return result;
}

int add_pmi_unicode_text_attribute(GCO_Data* slots, int id, const char* text)
{
    if (slots == nullptr || id < 0) return -1;
    if (slots[id].attributes != nullptr) {
        // The returned string is released here with std::free. It is printed before the attribute
        // is deleted and freed on this path only.
        char* earlier = get_text_attribute(slots, id, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE);
        if (earlier != nullptr) {
            print_info_message("INFO : Replacing unicode attr str '%s' with '%s'\n", earlier,
                               text != nullptr ? text : "");
            delete_named_attribute(slots, id, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE);
            std::free(earlier);
        }
    }
    return add_named_text_attribute(slots, id, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE,
                                    GCO_ATTR_PMI_POLYLINE_UNICODE_NAME, text);
}

int append_pmi_unicode_attribute(GCO_Data* slots, int id, const char* text)
{
    if (slots == nullptr || id < 0) return -1;
    char* earlier = nullptr;
    if (slots[id].attributes != nullptr) {
        earlier = get_text_attribute(slots, id, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE);
        if (earlier != nullptr)
            print_debug_message("INFO : Appending to unicode attr str '%s'\n", earlier);
    }
    // An empty addition leaves the existing attribute as it is; only the fetched string has to be
    // released.
    if (text == nullptr || *text == '\0') {
        std::free(earlier);
        return -1;
    }
    // The joined text is built before the old attribute is deleted and the fetched string freed.
    // No separator is inserted: "ab" followed by "cd" gives "abcd".
    std::string joined = earlier != nullptr ? std::string(earlier) + text : std::string(text);
    print_debug_message("INFO : adding '%s' to unicode atr str\n", text);
    if (earlier != nullptr) delete_named_attribute(slots, id, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE);
    std::free(earlier);
    return add_named_text_attribute(slots, id, GCO_ATTR_PMI_POLYLINE_UNICODE_CODE,
                                    GCO_ATTR_PMI_POLYLINE_UNICODE_NAME, joined.c_str());
}

int delete_named_attribute(GCO_Data* slots, int id, int code)
{
    if (slots == nullptr || id < 0) return 0;
    GCO_Attributes* list = slots[id].attributes;
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, &list) != 0) return 0;
    // The list is read from the slot again on each round because a deletion can change it or
    // remove it altogether. A row that cannot be deleted is stepped over, so the loop still ends.
    for (int i = 0; slots[id].attributes != nullptr && i < slots[id].attributes->count;) {
        // A deleted row closes the gap: the row now at i is looked at next.
        if (slots[id].attributes->rows[i].code == code && delete_attribute(slots, id, i) == 0)
            continue;
        ++i;
    }
    return 0;
}

// ---- rotation in the plane

int apply_mat3_in_place(const Mat3& m, Vec3* v)
{
    if (v == nullptr) return -1;
    vec_mat3_multiply(v, m);
    return 0;
}

// The unit direction is rotated as the difference of its two transformed ends, then measured
// against the x axis.
double rotated_direction_angle(const Mat3& r, double alpha)
{
    double a = alpha * kPi / 180.0;
    Vec3 tip{std::cos(a), std::sin(a), 0.0};
    Vec3 base{0.0, 0.0, 0.0};
    apply_mat3_in_place(r, &tip);
    apply_mat3_in_place(r, &base);
    Vec3 d;
    vec_sub(tip, base, &d);
    vec_normalise_or_zero(&d);
    double beta = vec_angle(d, Vec3{1.0, 0.0, 0.0}) * 180.0 / kPi;
    // The angle to the x axis is the same above and below it, so the sign of y decides. Turning
    // 270 degrees by 30 gives a direction 60 degrees from the axis with negative y, hence 360 - 60
    // = 300.
    return d.y < 0.0 ? 360.0 - beta : beta;
}

namespace {

Vec2 rotate_2d(const Mat3& r, const Vec2& p)
{
    Vec3 v{p.x, p.y, 0.0};
    apply_mat3_in_place(r, &v);
    return Vec2{v.x, v.y};
}

// Arc angles are kept in radians while rotated_direction_angle works in degrees, so the value is
// converted on the way in and out.
double rotate_radians(const Mat3& r, double angle)
{
    return rotated_direction_angle(r, angle * 180.0 / kPi) * kPi / 180.0;
}

} // namespace

int rotate_dim2_graphics(GCO_Dimension2* d, int first, double angle)
{
    // A start index outside the array is not an error: nothing is rotated and 0 is returned.
    if (d == nullptr || first < 0 || first >= d->ngraphics || d->graphics == nullptr) return 0;
    Mat3 r;
    rotation_matrix_z(angle, &r);
    for (int k = first; k < d->ngraphics; ++k) {
        GCO_Dim2_Graphics* g = d->graphics[k];
        if (g == nullptr) continue;
        Dim2_Graphics_Geometry& u = g->dim_graphics;
        if (g->sub_type == DIM2_GEOM_LINE) {
            u.dim_line.start = rotate_2d(r, u.dim_line.start);
            u.dim_line.end = rotate_2d(r, u.dim_line.end);
        } else if (g->sub_type == DIM2_GEOM_ARC) {
            Dim2_Arc& arc = u.dim_arc;
            // A span within 0.001 of a full turn is set to exactly two pi, so a circle stays
            // closed after rotation.
            bool full = std::fabs(arc.end_angle - arc.start_angle - kTwoPi) < kFullCircleTol;
            double span = full ? kTwoPi : arc.end_angle - arc.start_angle;
            arc.origin = rotate_2d(r, arc.origin);
            // The new start is brought into a single turn, but the end may pass two pi. An arc
            // from 5.5 to 6.2 turned by 0.5 becomes 6.0 to 6.7, whereas the end's own direction
            // would read about 0.417.
            arc.start_angle = rotate_radians(r, arc.start_angle);
            // The span, not the end's own direction: a rotated end can fall before the start.
            arc.end_angle = arc.start_angle + span;
        } else {
            print_error_message("INFO : Unsupported dim2 graphics sub_type (%d) for rotation\n",
                                g->sub_type);
        }
    }
    return 0;
}

int rotate_dim2_term_symbols(GCO_Dimension2* d, int first, double angle)
{
    if (d == nullptr || first < 0 || first >= d->nsymbols || d->term_symbols == nullptr) return 0;
    Mat3 r;
    rotation_matrix_z(angle, &r);
    for (int k = first; k < d->nsymbols; ++k) {
        GCO_Dim2_Term_Symbol* s = d->term_symbols[k];
        if (s == nullptr) continue;
        s->position = rotate_2d(r, s->position);
        // Symbol angles are in degrees, unlike arc angles, so they go through without conversion.
        s->angle = rotated_direction_angle(r, s->angle);
    }
    return 0;
}

// ---- extents

namespace {

// The multiples of a direction at the two corners of a text rectangle for a justification
// code (left/bottom, centre/middle, right/top); false for another code.
bool corner_multiples(char code, const char* codes, double* first, double* second)
{
    // The entries pair up with the order of codes, which must therefore hold three characters:
    // left, centre, right or bottom, middle, top. A right-justified text runs from 0 to -1, back
    // from its origin.
    static const double kFirst[3] = {0.0, -0.5, 0.0}, kSecond[3] = {1.0, 0.5, -1.0};
    for (int i = 0; i < 3; ++i)
        if (code == codes[i]) {
            *first = kFirst[i];
            *second = kSecond[i];
            return true;
        }
    return false;
}

// Two opposite corners of a sub-text's rectangle at the block's height.
void add_text_corners(const GCO_Dim2_Subtext* t, const Gco_char_block2* b, Box3* box)
{
    Vec2 c[2];
    dim2_subtext_corners(t, b, c);
    for (const Vec2& p : c) box_add_xyz(p.x, p.y, b->origin.z, box);
}

void add_graphics_extents(const GCO_Dimension2* d, const Gco_char_block2* plane, Box3* box)
{
    Mat3 orient;
    mat3_identity(&orient);
    // The lambda below uses this height and the orientation for each point, so both must be
    // settled before the first call.
    double z = 0.0; // without a text block: the plane points at height 0
    if (plane != nullptr) {
        orient = plane->orient;
        z = plane->origin.z;
    }
    auto add = [&](double x, double y) {
        Vec3 p;
        mat3_apply(orient, Vec3{x, y, z}, &p);
        box_add_point(p, box);
    };
    for (int k = 0; d->graphics != nullptr && k < d->ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d->graphics[k];
        if (g == nullptr || g->visible != DRAFT_YES) continue;
        const Dim2_Graphics_Geometry& u = g->dim_graphics;
        if (g->sub_type == DIM2_GEOM_LINE) {
            add(u.dim_line.start.x, u.dim_line.start.y);
            add(u.dim_line.end.x, u.dim_line.end.y);
        } else if (g->sub_type == DIM2_GEOM_ARC) {
            const Dim2_Arc& a = u.dim_arc;
            // Stepping by the signed span also handles an end below the start. A full circle from
            // 0 is sampled every 18 degrees, so its extremes at 90, 180 and 270 degrees fall on
            // steps 5, 10 and 15.
            for (int s = 0; s <= kArcExtentSteps; ++s) {
                double t = a.start_angle + s * (a.end_angle - a.start_angle) / kArcExtentSteps;
                add(a.origin.x + a.radius * std::cos(t), a.origin.y + a.radius * std::sin(t));
            }
        }
    }
}

} // namespace

void dim2_subtext_corners(const GCO_Dim2_Subtext* t, const Gco_char_block2* b, Vec2* corners)
{
    double theta = b->params.base_angle;
    // A sub-text without a string has length 0, which shrinks its rectangle to a segment along the
    // height.
    double len = t->string != nullptr ? t->string->nchars * t->params.width : 0.0;
    double h = t->params.height;
    Vec2 run{len * std::cos(theta), len * std::sin(theta)};
    // This is the run direction turned a quarter turn counter-clockwise and scaled by the height.
    Vec2 up{-h * std::sin(theta), h * std::cos(theta)};
    double r1 = 0.0, r2 = 0.0, u1 = 0.0, u2 = 0.0;
    bool known = corner_multiples(b->params.justification, "lcr", &r1, &r2) &&
                 corner_multiples(b->params.vjustification, "bmt", &u1, &u2);
    // One of the two lookups may have succeeded before the other failed, so all four multiples are
    // cleared to put both corners on the origin.
    if (!known) r1 = r2 = u1 = u2 = 0.0;
    const Vec2& o = t->origin;
    // Four characters of width 2 and height 3 at angle 0, centred, bottom-aligned on (10, 5), give
    // run (8, 0) and up (0, 3), so the corners are (6, 5) and (14, 8).
    corners[0] = Vec2{o.x + r1 * run.x + u1 * up.x, o.y + r1 * run.y + u1 * up.y};
    corners[1] = Vec2{o.x + r2 * run.x + u2 * up.x, o.y + r2 * run.y + u2 * up.y};
}

void dimension2_extents(GCO_Data slot, Box3* box)
{
    // The entity is cast without looking at the header, so the slot must hold a dimension2.
    const GCO_Dimension2* d = static_cast<const GCO_Dimension2*>(slot.entity);
    if (d == nullptr || box == nullptr) return;
    const Gco_char_block2* plane = plane_block(d);
    // For a rendered dimension only the graphics count; its texts and symbols are left out of the
    // box.
    if (d->sub_type != DIM2_SUB_RENDERED) {
        for (int i = 0; d->text != nullptr && i < d->ntext; ++i) {
            const Gco_char_block2* b = d->text[i];
            if (b == nullptr || b->nstxt <= 0 || b->stxt == nullptr) continue;
            for (int k = 0; k < b->nstxt; ++k)
                if (b->stxt[k] != nullptr && b->stxt[k]->origin_in_use == DIM2_ORIGIN_ABSOLUTE)
                    add_text_corners(b->stxt[k], b, box);
        }
        // Symbols take the height of the first text block, or 0 when there is none.
        double z = plane != nullptr ? plane->origin.z : 0.0;
        for (int k = 0; d->term_symbols != nullptr && k < d->nsymbols; ++k) {
            const GCO_Dim2_Term_Symbol* s = d->term_symbols[k];
            if (s != nullptr && s->visible == DRAFT_YES)
                box_add_xyz(s->position.x, s->position.y, z, box);
        }
    }
    add_graphics_extents(d, plane, box);
}
