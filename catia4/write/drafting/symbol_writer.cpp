/*
 * Gathers the drawing entities that share a realm and a symbol name into one buffer of
 * sub-elements and has it written as a single symbol. wr_symbol_catia keeps the state in a
 * Symbol_Build and visits the members in ascending slot order; append_member picks an appender by
 * entity type, which fills the buffer and widens the extent box. A member whose appender returns 0
 * is marked by a negative he_id, with its earlier tg_id kept. After the write the members' map
 * entries get the symbol's element number, or on failure the marks are taken back.
 */
#include "catia4/write/drafting/symbol_writer.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "catia4/write/drafting/curve_2d.h"
#include "catia4/write/drafting/dimension_symbols.h"
#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/symbol_elements.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_length.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = 3.141592653589793;
constexpr double RADIANS_TO_DEGREES = 57.29577951308232;
// Multiplied by model_dimension: a model of 10000 units drops conics and pcurves shorter than
// 0.001.
constexpr double SMALLEST_CURVE_FRACTION = 1e-7;
// Millimetres, divided by units_factor before use: with a factor of 25.4 the limit is about
// 0.0000394 drawing units.
constexpr double SMALLEST_LINE_MM = 0.001;
constexpr double QUARTER_TURN_DEGREES = 90.0;
constexpr int TOP_LAYER = 255;
constexpr int ENT_VIS_FONT = 5, ENT_VIS_THICKNESS = 6;
constexpr int DEFAULT_THICKNESS = 2;
constexpr char PCURVE_NURBS = 'n', PCURVE_BSPLINE = 's', PCURVE_BEZIER = 'z';

// A member kind the symbol has no sub-element for.
constexpr int NOT_A_MEMBER_KIND = -2;

// Lives for one call of wr_symbol_catia. Slots and name belong to the caller; the buffer has no
// destructor, so wr_symbol_catia frees it by hand after the write.
struct Symbol_Build {
    int mnum = 0;
    GCO_Data* slots = nullptr;
    const char* name = nullptr;
    double scale = 1.0;
    double smallest_curve = 0.0, smallest_line = 0.0;
    Catia_Symbol_Buffer buffer;
    Catia_Symbol_Extent box;
    // Entry k here and in marked_tgs belong to the same member, so the two must grow together.
    std::vector<int> marked;         // members marked written
    std::vector<int32_t> marked_tgs; // their tg_id before the symbol
};

bool tracing()
{
    return debug_level == CATIA_DRAFTING_DEBUG;
}

// A negative he_id counts as already written, which keeps a member from entering a second symbol.
// With draw_nfigs off no slot passes, so the symbol is left without members.
bool is_member(const GCO_Data* slots, int id, int realm_id, const char* name)
{
    const GCO_Data& s = slots[id];
    if (!catia_write_settings.draw_nfigs || s.header == nullptr || s.attributes == nullptr ||
        s.he_id < 0 || s.header->realm != GCO_REALM_DRAWING || s.header->realm_id != realm_id)
        return false;
    const char* own = symbol_name_catia(slots, id);
    return own != nullptr && std::strcmp(own, name) == 0;
}

// Adds two opposite corners of a square: centre (10, 5) with r 2 gives (8, 3) and (12, 7). An arc
// takes the square of its full circle, whatever part is drawn.
void widen(Symbol_Build& b, double x, double y, double r)
{
    add_to_symbol_extent_catia(&b.box, x - r, y - r);
    add_to_symbol_extent_catia(&b.box, x + r, y + r);
}

// Call it after the sub-element is in the buffer. It overwrites tg_id with a placeholder entry,
// because the symbol's element number is unknown until put_symbol_catia has run.
void placed(Symbol_Build& b, int id, const char* kind, int layer)
{
    print_info_message("Info: Added %s gco id %d (lay = %d) to symbol %s\n", kind, id, layer,
                       b.name);
    b.slots[id].tg_id = map_catia_tgid(id, CATIA_JELE_PLACEHOLDER);
}

// The display of a member: its colour override, its all-views line type and
// thickness, its layer (made current).
Catia_Symbol_Pen member_pen(const GCO_Data* slots, int id)
{
    Catia_Symbol_Pen pen;
    int first = 0, colour = 0;
    pen.colour =
        get_colour_attribute(slots, id, &first, &colour) == 0 && first == CATIA_COLOUR_KIND_INDEX
            ? colour
            : 0;
    int line_type = 1, thickness = DEFAULT_THICKNESS, row = -1;
    GCO_Data* s = const_cast<GCO_Data*>(slots);
    if (find_attribute(s, id, CATIA_ATTR_ENT_VIS, &row) == 0) {
        int n = CATIA_ENT_VIS_VALUES;
        int32_t v[CATIA_ENT_VIS_VALUES] = {};
        get_int_attribute_values(s, id, row, &n, v);
        // Index 6 is read below, so the list must hold at least seven values; a shorter one leaves
        // line type 1 and thickness 2.
        if (n > ENT_VIS_THICKNESS) {
            line_type = map_line_font_catia(v[ENT_VIS_FONT]);
            thickness = v[ENT_VIS_THICKNESS];
        }
    }
    pen.line_type = line_type;
    pen.thickness = thickness_class_catia(thickness);
    const int layer = slots[id].header->layer_number;
    pen.layer = layer >= 0 && layer <= TOP_LAYER ? layer : 0;
    // append_annotation gets no pen and reads the layer from here, so this has to be set before
    // the member is appended.
    catia_output_model.current_layer = pen.layer;
    return pen;
}

int append_point(Symbol_Build& b, int id, Catia_Symbol_Pen pen)
{
    const auto& p = *static_cast<const GCO_Point*>(b.slots[id].entity);
    add_to_symbol_extent_catia(&b.box, p.x, p.y);
    // The pen is a copy, so these changes stay with the point: the line type byte carries the
    // point display type instead of a line font.
    pen.thickness = 2;
    pen.line_type = catia_write_settings.point_display_type;
    const int status = append_symbol_point_catia(p.x, p.y, pen, &b.buffer);
    if (status != 0)
        print_error_message("Error create nfig point failed\n");
    else
        placed(b, id, "point", pen.layer);
    return status;
}

// Row r of the conic's frame times its vertex.
double frame_row(const GCO_Conic& c, int r)
{
    return c.orient.m[r][0] * c.vertex.x + c.orient.m[r][1] * c.vertex.y +
           c.orient.m[r][2] * c.vertex.z;
}

int append_conic_kind(Symbol_Build& b, const GCO_Conic& c, const Catia_Symbol_Pen& pen,
                      const char** kind)
{
    // The vertex is given in the conic's own frame; the first two rows of orient turn it into the
    // x and y of the drawing, with z entering through the third column.
    const double centre[2] = {frame_row(c, 0), frame_row(c, 1)};
    const double rotation = c.theta * 180.0 / PI;
    switch (c.type) {
    case 'a': {
        *kind = "arc";
        const double arc_centre[2] = {c.vertex.x * c.orient.m[0][0] + c.vertex.y * c.orient.m[0][1],
                                      c.vertex.x * c.orient.m[1][0] +
                                          c.vertex.y * c.orient.m[1][1]};
        widen(b, arc_centre[0], arc_centre[1], c.hmajor);
        return append_symbol_circle_catia(arc_centre, c.hmajor, c.start_angle * RADIANS_TO_DEGREES,
                                          c.end_angle * RADIANS_TO_DEGREES, pen, &b.buffer);
    }
    case 'e': {
        *kind = "ellipse";
        double a = c.hmajor, bm = c.hminor;
        double start = c.start_angle * 180.0 / PI, end = c.end_angle * 180.0 / PI;
        // The appender takes sqrt(1 - b^2/a^2), which needs the longer semi-axis as a: hmajor 3
        // and hminor 5 are handed on as 5 and 3, giving 0.8 instead of the root of a negative
        // number.
        if (c.hmajor < c.hminor) {
            std::swap(a, bm);
            start += QUARTER_TURN_DEGREES;
            end += QUARTER_TURN_DEGREES;
        }
        widen(b, centre[0], centre[1], a);
        return append_symbol_ellipse_catia(centre, a, bm, rotation, start, end, pen, &b.buffer);
    }
    case 'h': {
        *kind = "hyperbola";
        const double asymptote = std::atan(c.hminor / c.hmajor) * 180.0 / PI;
        const double ts = std::tan(c.start_angle), te = std::tan(c.end_angle);
        widen(b, centre[0], centre[1], c.hmajor);
        // The parameter t satisfies sinh t = tan(angle), and the logarithm is the inverse sinh
        // written out: 45 degrees has tangent 1 and gives ln(1 + sqrt 2) = 0.881.
        return append_symbol_hyperbola_catia(
            centre, c.hmajor, asymptote, rotation, std::log(ts + std::sqrt(ts * ts + 1.0)),
            std::log(te + std::sqrt(te * te + 1.0)), pen, &b.buffer);
    }
    case 'p': {
        *kind = "parabola";
        const double p = c.hmajor;
        widen(b, centre[0], centre[1], p);
        // The appender stores the negated parameters, so the signs cancel: start_angle 10 with p 4
        // passes -2.5 and the payload holds 2.5.
        return append_symbol_parabola_catia(centre, p, rotation, -c.start_angle / p,
                                            -c.end_angle / p, pen, &b.buffer);
    }
    default: return CATIA_DRAFTING_FAILED;
    }
}

int append_conic(Symbol_Build& b, int id, const Catia_Symbol_Pen& pen)
{
    const auto& c = *static_cast<const GCO_Conic*>(b.slots[id].entity);
    if (c.type != 'a' && c.type != 'e' && c.type != 'h' && c.type != 'p')
        return CATIA_DRAFTING_FAILED;
    double length = 0.0;
    if (get_conic_length(&c, &length) != 0 || length < b.smallest_curve) {
        print_warn_message("Warning - conic length too small - %f\n", length);
        return CATIA_DRAFTING_TOO_SMALL;
    }
    const char* kind = nullptr;
    const int status = append_conic_kind(b, c, pen, &kind);
    if (kind == nullptr) return status;
    if (status != 0)
        print_error_message("Error create nfig %s failed\n", kind);
    else
        placed(b, id, kind, pen.layer);
    return status;
}

int append_string(Symbol_Build& b, int id, const Catia_Symbol_Pen& pen)
{
    const auto& s = *static_cast<const GCO_String*>(b.slots[id].entity);
    int status = 0;
    for (int k = 0; s.sections != nullptr && k < s.nsections; ++k) {
        const GCO_String_Section& sec = s.sections[k];
        for (int i = 0; sec.points != nullptr && i + 1 < sec.npts; ++i) {
            // Points are x, y, z triples with z dropped, so segment i takes offsets 3i and 3i + 1
            // for its start, 3i + 3 and 3i + 4 for its end.
            const double a[2] = {sec.points[3 * i], sec.points[3 * i + 1]};
            const double e[2] = {sec.points[3 * i + 3], sec.points[3 * i + 4]};
            if (std::hypot(e[0] - a[0], e[1] - a[1]) <= b.smallest_line) {
                print_warn_message("Warning dimension line gco id %d length < %f\n", id,
                                   b.smallest_line);
                status = CATIA_DRAFTING_TOO_SMALL;
                continue;
            }
            add_to_symbol_extent_catia(&b.box, a[0], a[1]);
            add_to_symbol_extent_catia(&b.box, e[0], e[1]);
            status = append_symbol_line_catia(a, 1, e, 1, pen, &b.buffer);
            if (status != 0) {
                print_error_message("Error create nfig line failed\n");
                continue;
            }
            if (tracing())
                print_info_message(
                    "Info: Added line gco id %d (he_id=%d, lay = %d, font %d) to symbol %s\n", id,
                    b.slots[id].he_id, pen.layer, pen.line_type, b.name);
            else
                print_info_message("Info: Added line gco id %d (lay = %d) to symbol %s\n", id,
                                   pen.layer, b.name);
            b.slots[id].tg_id = map_catia_tgid(id, CATIA_JELE_PLACEHOLDER);
        }
    }
    return status;
}

int append_pcurve(Symbol_Build& b, int id, const Catia_Symbol_Pen& pen)
{
    auto* pc = static_cast<GCO_Pcurve*>(b.slots[id].entity);
    double length = 0.0;
    if (get_pcurve_length(pc, &length) != 0 || length < b.smallest_curve) {
        print_warn_message("Warning - curve length too small - %f\n", length);
        return CATIA_DRAFTING_TOO_SMALL;
    }
    // Three samples feed the box. When the evaluation fails the curve is still converted and
    // appended, and the box keeps the extent it had.
    const double t[3] = {0.0, 0.5, 1.0};
    double p[9];
    if (eval_pcurve_pts(pc, 3, t, 1, p) == 0)
        for (int k = 0; k < 3; ++k) add_to_symbol_extent_catia(&b.box, p[3 * k], p[3 * k + 1]);
    Packed_2D_Curve curve;
    int converted = 0;
    switch (pc->kind) {
    case PCURVE_NURBS: converted = nurbs_to_2d_curve_catia(pc, &curve); break;
    case PCURVE_BSPLINE: converted = bspline_to_2d_curve_catia(pc, &curve); break;
    case PCURVE_BEZIER: converted = bezier_to_2d_curve_catia(pc, &curve); break;
    default: return CATIA_DRAFTING_FAILED; // no packed form for another kind
    }
    if (converted != 0) {
        print_error_message("Error - curve segment length too small\n");
        return CATIA_DRAFTING_TOO_SMALL;
    }
    const int status = append_symbol_curve_catia(&curve, pen, &b.buffer);
    if (status != 0)
        print_error_message("Error create nfig curve failed\n");
    else
        placed(b, id, "curve", pen.layer);
    return status;
}

// A dimension or cross hatch member, its box widened by what it spans.
int append_annotation(Symbol_Build& b, int id, bool xhatch)
{
    const void* record = b.slots[id].entity;
    if (tracing()) {
        if (xhatch)
            print_xhatch(static_cast<const GCO_Xhatch*>(record));
        else
            print_dimension2(static_cast<const GCO_Dimension2*>(record));
    }
    double cx = 0.0, cy = 0.0, radius = 0.0;
    // Both writers append straight to the symbol's buffer and give back a centre and radius, the
    // form widen takes.
    const int status = xhatch ? wr_xhatch_in_symbol_catia(b.mnum, b.slots, id, b.scale, &cx, &cy,
                                                          &radius, &b.buffer)
                              : wr_dimension_in_symbol_catia(b.mnum, b.slots, id, b.scale, &cx, &cy,
                                                             &radius, &b.buffer);
    if (status != 0) {
        print_error_message(
            xhatch ? "Error in symbol xhatch %d\n" : "Error in dimension gco id %d\n", id);
        return status;
    }
    print_info_message(xhatch ? "Info: Added xhatch gco id %d (lay = %d) to symbol %s\n"
                              : "Info: Added dimension gco id %d (lay = %d) to symbol %s\n",
                       id, catia_output_model.current_layer, b.name);
    // One with nothing to draw has no centre and adds nothing.
    if (!dimension_symbol_empty_catia(b.slots, id)) widen(b, cx, cy, radius);
    return 0;
}

int append_member(Symbol_Build& b, int id, int first)
{
    const Catia_Symbol_Pen pen = member_pen(b.slots, id);
    const int type = b.slots[id].header->entity_type;
    if (b.slots[id].entity == nullptr) return CATIA_DRAFTING_FAILED;
    switch (type) {
    case GCO_POINT: return append_point(b, id, pen);
    case GCO_CONIC: return append_conic(b, id, pen);
    case GCO_STRING: return append_string(b, id, pen);
    case GCO_PCURVE: return append_pcurve(b, id, pen);
    case GCO_DIMENSION2: return append_annotation(b, id, false);
    case GCO_XHATCH: return append_annotation(b, id, true);
    default:
        // Left to the routing by type, which writes what it knows of it.
        if (id == first)
            print_warn_message("Warning gco id %d of type %d is no member of symbol %s\n", id, type,
                               b.name);
        return NOT_A_MEMBER_KIND;
    }
}

void visit(Symbol_Build& b, int id, int first)
{
    // Taken before append_member, because the appenders replace tg_id and unmark needs the earlier
    // value.
    const int32_t tg = b.slots[id].tg_id;
    // A member with a non-zero status stays unmarked and keeps its he_id; the walk goes on to the
    // next one.
    if (append_member(b, id, first) != 0) return;
    GCO_Data& s = b.slots[id];
    // Negation cannot mark 0, so 0 becomes -1, while 12 becomes -12.
    s.he_id = s.he_id == 0 ? -1 : -s.he_id;
    b.marked.push_back(id);
    b.marked_tgs.push_back(tg);
}

// A symbol that could not be written leaves its members to be written alone.
void unmark(Symbol_Build& b)
{
    for (size_t k = 0; k < b.marked.size(); ++k) {
        GCO_Data& s = b.slots[b.marked[k]];
        s.he_id = s.he_id == -1 ? 0 : -s.he_id;
        s.tg_id = b.marked_tgs[k];
    }
}

std::string index_key(int realm_id, const char* name)
{
    // The newline ends the number, so realm 1 with name "2A" and realm 12 with name "A" get
    // different keys.
    return std::to_string(realm_id) + '\n' + name;
}

} // namespace

// The first text row of this code decides: if it has no value the result is null, and later rows
// are not tried. The pointer leads into the slot's attributes, so it is valid no longer than they
// are.
const char* symbol_name_catia(const GCO_Data* slots, int gco_id)
{
    const GCO_Attributes* list = slots[gco_id].attributes;
    if (list == nullptr || list->rows == nullptr) return nullptr;
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& row = list->rows[i];
        if (row.code != CATIA_ATTR_SYMBOL_NAME || row.value_type != 't') continue;
        return row.nvalues > 0 && row.values != nullptr ? row.values[0].t : nullptr;
    }
    return nullptr;
}

void build_symbol_member_index_catia(const GCO_Data* slots, int count, Symbol_Member_Index* index)
{
    index->members.clear();
    for (int id = 0; id < count; ++id) {
        const GCO_Data& s = slots[id];
        // This tests he_id as it stands when the index is built. It can turn negative later, which
        // is why wr_symbol_catia runs is_member again on the listed ids.
        if (s.header == nullptr || s.attributes == nullptr || s.he_id < 0 ||
            s.header->realm != GCO_REALM_DRAWING)
            continue;
        const char* name = symbol_name_catia(slots, id);
        if (name != nullptr) index->members[index_key(s.header->realm_id, name)].push_back(id);
    }
}

// num_ents is the slot index just past the last one, not a count from first.
int wr_symbol_catia(int mnum, int, GCO_Data* slots, int first, int num_ents, const char* name,
                    uint32_t* written, const Drawing_View_Entry*, double scale,
                    const Symbol_Member_Index* index)
{
    if (name == nullptr || slots[first].header == nullptr) return CATIA_DRAFTING_FAILED;
    Symbol_Build b;
    b.mnum = mnum;
    b.slots = slots;
    b.name = name;
    b.scale = scale;
    b.smallest_curve = SMALLEST_CURVE_FRACTION * catia_output_model.model_dimension;
    b.smallest_line = SMALLEST_LINE_MM / units_factor;
    const int realm_id = slots[first].header->realm_id;
    if (index != nullptr) {
        const auto found = index->members.find(index_key(realm_id, name));
        if (found != index->members.end())
            for (int id : found->second)
                if (id >= first && id < num_ents && is_member(slots, id, realm_id, name))
                    visit(b, id, first);
    } else {
        for (int id = first; id < num_ents; ++id)
            if (is_member(slots, id, realm_id, name)) visit(b, id, first);
    }
    // A member with nothing to draw is still marked when its appender returns 0, so the symbol can
    // go on with an empty buffer; the box is then all zeros, giving centre (0, 0) and radius 0.
    if (b.marked.empty() && b.buffer.length == 0) return CATIA_DRAFTING_FAILED;
    // The symbol's circle passes through the corners of the box: (0, 0) to (6, 8) gives centre (3,
    // 4), half sides 3 and 4, and radius 5.
    const double cx = (b.box.min[0] + b.box.max[0]) / 2.0, cy = (b.box.min[1] + b.box.max[1]) / 2.0;
    const double w = (b.box.max[0] - b.box.min[0]) / 2.0, h = (b.box.max[1] - b.box.min[1]) / 2.0;
    int32_t element = 0;
    char* ident = nullptr;
    int status = 0;
    put_symbol_catia(cx, cy, std::sqrt(w * w + h * h), b.buffer, 0, &element, &ident, &status);
    // The real element number is known only now, so the placeholder entries are filled here;
    // members with a negative tg_id are skipped.
    if (status != 0)
        unmark(b);
    else
        for (int id : b.marked)
            if (slots[id].tg_id >= 0)
                slots[id].tg_id = lookup_tgid_map_catia(id, CATIA_JELE_PLACEHOLDER, element);
    print_info_message("Info: Added symdol %s as %s catia id %d\n", name,
                       ident != nullptr ? ident : "", element);
    std::free(ident);
    free_symbol_buffer_catia(&b.buffer);
    if (status == 0) *written += 1;
    return status;
}
