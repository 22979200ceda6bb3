/*
 * Writes a rational B-spline surface as one element, a Data record of seven sub-records with its
 * Index entry. wr_nurbs_surface_catia checks the input, builds the record, adds the entry and
 * appends both, stopping at the first failure. layout_of works out the record's size beforehand,
 * and the put functions then fill it from front to back, passing on the byte where the next
 * sub-record begins. Sizes and writers therefore have to change together. The boxes come from
 * sampling the source surface, not from the poles.
 */
#include "catia4/write/elements/surfaces/nurbs_surfaces.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "catia4/write/model/record_image.h"
#include "catia4/write/model/writer_codes.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/settings.h"

namespace {

constexpr int NURBS_SURFACE_TYPE = 47;
constexpr int NURBS_SURFACE_SUBTYPE = 1;
constexpr int NURBS_ENTRY_UNITS = 5;
constexpr int NURBS_THICKNESS = 2;
constexpr int SUBRECORDS = 7;
constexpr int LARGEST_COUNT = 0x7FFF; // counts are halfwords
// Keeps the record's byte count, 8 times the units, within an int, since the put functions work
// with int offsets.
constexpr int64_t LARGEST_RECORD_UNITS = 0x7FFFFFFF / 8;

enum Nurbs_Subrecord { SUB_BOUNDARY = 30, SUB_ISOLINES = 29 };
constexpr int HEAD_HALFWORDS = 12;
constexpr int LIMITS_UNITS = 6;
constexpr int BOUNDARY_UNITS = 6;
constexpr int ISOLINES_UNITS = 4;
constexpr int SPAN_KIND = 35;
// The fixed display: boundary shown, not pickable, solid; iso-lines shown,
// pickable, dashed; thickness 2.
constexpr unsigned char BOUNDARY_ATTRIBUTES[4] = {0x45, 0, 2, 0};
constexpr unsigned char ISOLINE_ATTRIBUTES[4] = {0x67, 0, 2, 0x20};

constexpr int BOX_GRID = 30; // samples each way
constexpr int BOX_SINGLES = 6;
constexpr double BOX_MARGIN_MM = 0.03;

// Four halfwords fill a unit and a started unit counts whole: 5 halfwords take 2 units.
int64_t halfword_units(int64_t count)
{
    return (count + 3) / 4;
}

// Computed in 64 bits because layout_of triples it: 32767 knots each way give about 1.07e9 spans,
// and three times that is past an int.
int64_t spans(const Catia_Nurbs_Surface& s)
{
    return static_cast<int64_t>(s.nu - 1) * (s.nv - 1);
}

// Lengths, in units of 8 bytes, of the sub-records that vary with the input; the fixed ones are
// added in total.
struct Layout {
    int64_t ident, data, kinds, boxes;
    int64_t total() const
    {
        // The leading 2 stands for the record head that precedes the identifier.
        return 2 + ident + data + LIMITS_UNITS + BOUNDARY_UNITS + ISOLINES_UNITS + kinds + boxes;
    }
};

Layout layout_of(const Catia_Nurbs_Surface& s, const Catia_Element_Ident& ident)
{
    const int64_t S = spans(s);
    // Each length includes one header unit. A box is six singles, 3 units, and there is one for
    // the whole surface and one per span, hence 1 + 3 (S + 1) = 3 S + 4; a single span gives 7.
    return {ident.length / 8 + 1, nurbs_surface_data_units_catia(s), halfword_units(2 * S) + 1,
            3 * S + 4};
}

bool mainframe()
{
    return catia_output_model.mainframe;
}

// A direction's multiplicities (from the cumulative ones), padded to whole
// units, then its distinct knots; returns the byte after them.
int put_knots(unsigned char* r, int at, int count, const int* cumulative, const double* knots)
{
    // Cumulative values 4, 5, 9 are written as 4, 1, 4.
    for (int i = 0; i < count; ++i)
        put_be16_at(r, at + 2 * i, i == 0 ? cumulative[0] : cumulative[i] - cumulative[i - 1]);
    // Three multiplicities fill 6 bytes, yet the knots start 8 bytes on.
    at += 8 * static_cast<int>(halfword_units(count));
    for (int i = 0; i < count; ++i, at += 8) put_double_at(r, at, knots[i], mainframe());
    return at;
}

// Writes what nurbs_surface_data_units_catia counts: head, poles, u knots, v knots, weights. The
// end is taken from units and not from h, so the two must agree.
int put_data(unsigned char* r, int at, const Catia_Nurbs_Surface& s, int64_t units)
{
    put_subrecord_header(r, at, 2, CATIA_SUB_VALUES, static_cast<int>(units));
    // su, sv, du, dv, nu, nv, ncols, nrows, 0, 0, 1 (rational), 0
    const int head[HEAD_HALFWORDS] = {s.nu - 1, s.nv - 1, s.du, s.dv, s.nu, s.nv,
                                      s.ncols,  s.nrows,  0,    0,    1,    0};
    int h = at + CATIA_SUBRECORD_HEADER_BYTES;
    for (int i = 0; i < HEAD_HALFWORDS; ++i, h += 2) put_be16_at(r, h, head[i]);
    // 3 n fits an int here, because the record limit was tested before the record was made.
    const int n = s.ncols * s.nrows;
    for (int i = 0; i < 3 * n; ++i, h += 8) put_double_at(r, h, s.poles[i], mainframe());
    h = put_knots(r, h, s.nu, s.cumulative_u, s.knots_u);
    h = put_knots(r, h, s.nv, s.cumulative_v, s.knots_v);
    for (int i = 0; i < n; ++i, h += 8) put_double_at(r, h, s.weights[i], mainframe());
    return at + 8 * static_cast<int>(units);
}

int put_limits(unsigned char* r, int at, const Catia_Nurbs_Surface& s)
{
    put_subrecord_header(r, at, 3, CATIA_SUB_LIMITS, LIMITS_UNITS);
    // Spans are numbered from 1, so the full range of a direction runs from 1 to its span count.
    const int head[4] = {1, s.nu - 1, 1, s.nv - 1};
    for (int i = 0; i < 4; ++i) put_be16_at(r, at + 8 + 2 * i, head[i]);
    const double range[4] = {s.us, s.ue, s.vs, s.ve};
    for (int i = 0; i < 4; ++i) put_double_at(r, at + 16 + 8 * i, range[i], mainframe());
    return at + 8 * LIMITS_UNITS;
}

void put_line_entry(unsigned char* r, int at, int direction, int span, double parameter)
{
    put_be16_at(r, at, direction);
    put_be16_at(r, at + 2, span);
    put_single_at(r, at + 4, parameter, mainframe());
}

int put_blocks(unsigned char* r, int at, const Catia_Nurbs_Surface& s)
{
    const int su = s.nu - 1, sv = s.nv - 1;
    put_subrecord_header(r, at, 4, SUB_BOUNDARY, BOUNDARY_UNITS);
    std::copy(BOUNDARY_ATTRIBUTES, BOUNDARY_ATTRIBUTES + 4, r + at + 8);
    // Direction 0 goes with a u parameter and 1 with a v parameter. The two end lines come first,
    // in the last spans, then the two start lines in span 1.
    put_line_entry(r, at + 16, 0, su, s.ue);
    put_line_entry(r, at + 24, 1, sv, s.ve);
    put_line_entry(r, at + 32, 0, 1, s.us);
    put_line_entry(r, at + 40, 1, 1, s.vs);
    at += 8 * BOUNDARY_UNITS;
    put_subrecord_header(r, at, 5, SUB_ISOLINES, ISOLINES_UNITS);
    std::copy(ISOLINE_ATTRIBUTES, ISOLINE_ATTRIBUTES + 4, r + at + 8);
    // The number of the middle span, with the half cut off: 1 span gives 1, 4 spans give 3 and 5
    // give 3.
    put_line_entry(r, at + 16, 0, static_cast<int>(su * 0.5 + 1.0), s.us + (s.ue - s.us) / 2.0);
    put_line_entry(r, at + 24, 1, static_cast<int>(sv * 0.5 + 1.0), s.vs + (s.ve - s.vs) / 2.0);
    return at + 8 * ISOLINES_UNITS;
}

// Two halfwords per span, which is why layout_of asks for the units of 2 S halfwords.
int put_span_kinds(unsigned char* r, int at, int S, int units)
{
    put_subrecord_header(r, at, 6, CATIA_SUB_SPAN_KINDS, units);
    for (int i = 0; i < 2 * S; ++i) put_be16_at(r, at + 8 + 2 * i, SPAN_KIND);
    return at + 8 * units;
}

// The box of the points as singles (xmin, xmax, ymin, ymax, zmin, zmax).
void point_grid_box_float(const double* points, int n, float* box)
{
    // Needs at least one point, as the first one starts both extremes. They are sought in double
    // precision and rounded to single at the end.
    for (int axis = 0; axis < 3; ++axis) {
        double lo = points[axis], hi = points[axis];
        for (int i = 1; i < n; ++i) {
            lo = std::min(lo, points[3 * i + axis]);
            hi = std::max(hi, points[3 * i + axis]);
        }
        box[2 * axis] = single_value_catia(lo);
        box[2 * axis + 1] = single_value_catia(hi);
    }
}

// The box of the source over [u0, u1] x [v0, v1], widened; false when it
// cannot be evaluated.
bool sample_box(const GCO_Psurface* source, double u0, double u1, double v0, double v1, float* box)
{
    std::vector<double> uv(2 * BOX_GRID * BOX_GRID), points(3 * BOX_GRID * BOX_GRID);
    for (int i = 0; i < BOX_GRID; ++i)
        for (int j = 0; j < BOX_GRID; ++j) {
            // Dividing by 29 puts the first sample on the start and the last on the end, so the
            // borders of the range are included.
            uv[2 * (i * BOX_GRID + j)] = u0 + (u1 - u0) * i / (BOX_GRID - 1);
            uv[2 * (i * BOX_GRID + j) + 1] = v0 + (v1 - v0) * j / (BOX_GRID - 1);
        }
    // A null source is ruled out before the evaluation; either failure leaves box unset.
    if (source == nullptr ||
        eval_psurface_pts(source, BOX_GRID * BOX_GRID, uv.data(), points.data()) != 0)
        return false;
    point_grid_box_float(points.data(), BOX_GRID * BOX_GRID, box);
    // Millimetres brought to host units: with units_factor 25.4 the margin is about 0.0012.
    const double margin = BOX_MARGIN_MM / units_factor;
    for (int axis = 0; axis < 3; ++axis) {
        box[2 * axis] = single_value_catia(box[2 * axis] - margin);
        box[2 * axis + 1] = single_value_catia(box[2 * axis + 1] + margin);
    }
    return true;
}

bool put_boxes(unsigned char* r, int at, const Catia_Nurbs_Surface& s, int units)
{
    put_subrecord_header(r, at, 7, CATIA_SUB_SPAN_BOXES, units);
    at += 8;
    float box[BOX_SINGLES];
    // Holds at by reference, so each call goes on where the last box ended, 24 bytes further.
    auto put_box = [&]() {
        for (int i = 0; i < BOX_SINGLES; ++i, at += 4) put_single_at(r, at, box[i], mainframe());
    };
    if (!sample_box(s.source, s.us, s.ue, s.vs, s.ve, box)) return false;
    put_box();
    // One box per pair of neighbouring knots in u and v, v running fastest; their number is the S
    // of the layout.
    for (int iu = 0; iu + 1 < s.nu; ++iu)
        for (int iv = 0; iv + 1 < s.nv; ++iv) {
            if (!sample_box(s.source, s.knots_u[iu], s.knots_u[iu + 1], s.knots_v[iv],
                            s.knots_v[iv + 1], box))
                return false;
            put_box();
        }
    return true;
}

// The halfword fields and the span arithmetic rest on these limits. The source is not tested here;
// a null one is caught when the boxes are sampled.
bool usable(const Catia_Nurbs_Surface& s)
{
    const int64_t n = static_cast<int64_t>(s.ncols) * s.nrows;
    return s.nu >= 2 && s.nv >= 2 && s.ncols >= 1 && s.nrows >= 1 && s.nu <= LARGEST_COUNT &&
           s.nv <= LARGEST_COUNT && s.ncols <= LARGEST_COUNT && s.nrows <= LARGEST_COUNT && n > 0 &&
           s.poles != nullptr && s.weights != nullptr && s.cumulative_u != nullptr &&
           s.cumulative_v != nullptr && s.knots_u != nullptr && s.knots_v != nullptr;
}

} // namespace

// Header and head take 4 units, and poles with weights 4 per point. Two knots each way with 2 x 2
// poles give 4 + 16 + 2 + 2 + 1 + 1 = 26.
int64_t nurbs_surface_data_units_catia(const Catia_Nurbs_Surface& s)
{
    const int64_t n = static_cast<int64_t>(s.ncols) * s.nrows;
    return 4 + 4 * n + s.nu + s.nv + halfword_units(s.nu) + halfword_units(s.nv);
}

int build_nurbs_surface_record_catia(Catia_Element_Build* build, const Catia_Nurbs_Surface& s)
{
    Catia_Element_Ident ident;
    int status = make_element_ident_catia(CATIA_SURFACES, "*SUR", &ident);
    if (status != CATIA_OK) {
        free_element_ident_catia(&ident);
        return status;
    }
    const Layout layout = layout_of(s, ident);
    // A record over the limit is never requested and ends with the same status as failed memory.
    unsigned char* r = layout.total() <= LARGEST_RECORD_UNITS
                           ? new_part_record_catia(build, static_cast<int>(layout.total()),
                                                   CATIA_RECORD_MARKED, SUBRECORDS)
                           : nullptr;
    if (r == nullptr) status = CATIA_IDENT_NO_MEMORY;
    if (status == CATIA_OK) {
        int at = put_ident_subrecord_catia(r, CATIA_RECORD_HEAD_BYTES, 1, ident);
        // The whole record fits an int (LARGEST_RECORD_UNITS): so do its parts.
        at = put_data(r, at, s, layout.data);
        at = put_limits(r, at, s);
        at = put_blocks(r, at, s);
        at = put_span_kinds(r, at, static_cast<int>(spans(s)), static_cast<int>(layout.kinds));
        // A source the boxes cannot sample gives no element.
        if (!put_boxes(r, at, s, static_cast<int>(layout.boxes))) status = CATIA_ELEMENT_TOO_SHORT;
    }
    free_element_ident_catia(&ident);
    return status;
}

int build_nurbs_surface_index_catia(Catia_Element_Build* build)
{
    const Catia_Display_Bytes display = element_display_bytes_catia(false);
    Catia_Entry_Frame frame;
    frame.units = NURBS_ENTRY_UNITS;
    frame.type = NURBS_SURFACE_TYPE;
    frame.subtype = NURBS_SURFACE_SUBTYPE;
    frame.layer = catia_output_model.current_layer;
    frame.flags = display.flags;
    frame.colour_byte = display.colour;
    frame.thickness_code = NURBS_THICKNESS;
    frame.style_code = 0;
    return add_part_entry_catia(build, frame, CATIA_LIST_SET);
}

int wr_nurbs_surface_catia(const Catia_Nurbs_Surface& s, int32_t* element)
{
    // Returns before the build is started, so there is nothing to free.
    if (!usable(s)) return CATIA_ELEMENT_TOO_SHORT;
    Catia_Element_Build build;
    start_element_build_catia(&build);
    int status = build_nurbs_surface_record_catia(&build, s);
    if (status == CATIA_OK) status = build_nurbs_surface_index_catia(&build);
    if (status == CATIA_OK) status = append_element_build_catia(&build);
    if (status == CATIA_OK) *element = build.parts[0].data_address;
    free_element_build_catia(&build);
    return status;
}
