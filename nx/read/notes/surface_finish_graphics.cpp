// A surface finish symbol drawn from its roughness code: the outlines in symbol units of the
// first sub-text's width and height, each offset rounded to single precision so that a symbol
// read again matches the one read before; then its text slots placed round the V.
#include "nx/read/notes/surface_finish_graphics.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/stroking/curve_graphics.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// ---- the roughness code

constexpr int ROUGHNESS_DIGIT_BASE = 10;
constexpr int ROUGHNESS_CODE_LAST = 39; // tens digit 3, units digit 9
constexpr int ROUGHNESS_SHAPES_PER_TOP = 3;
constexpr int ROUGHNESS_CIRCLE_ONLY_FIRST_SHAPE = 9;

struct Roughness_Digits {
    int top = -1; // T
    int v = -1;   // U
};

// The digits of a code that has a symbol; {-1, -1} for one that has none.
Roughness_Digits roughness_digits(int code)
{
    if (code < 0 || code > ROUGHNESS_CODE_LAST) return {};
    const int top = code / ROUGHNESS_DIGIT_BASE, v = code % ROUGHNESS_DIGIT_BASE;
    if (v < ROUGHNESS_V_PLAIN || v > ROUGHNESS_V_NO_REMOVAL_CIRCLE) return {};
    return {top, v};
}

// ---- the outlines, in symbol units

struct Unit_Point {
    double u, v;
};
constexpr Unit_Point PLAIN_V[] = {{-0.7, 1.4}, {0, 0}, {1.4, 2.8}};
constexpr Unit_Point BARRED_V[] = {{0.7, 1.4}, {-0.7, 1.4}, {0, 0}, {1.4, 2.8}};
// The circle in the V (material removal prohibited) and the one on the long leg (all around).
struct Unit_Circle {
    Unit_Point centre;
    double radius;
};
constexpr Unit_Circle LOWER_CIRCLE = {{0, 0.965}, 0.44};
constexpr Unit_Circle UPPER_CIRCLE = {{1.4, 2.8}, 0.3};
// The extension bar starts at the top of the long leg, at this height.
constexpr Unit_Point BAR_START = {1.4, 2.8};

// Where the symbol is drawn: the first text's origin and the units of its first sub-text.
struct Symbol_Frame {
    double x0 = 0, y0 = 0, z0 = 0;
    double w = 0, h = 0;
};

// One outline: its log heading and its points as offsets from the origin.
struct Outline {
    const char* heading;
    std::vector<Unit_Point> offsets; // u W, v H, each in single precision
};

constexpr const char* V_HEADING = "INFO : Surface Finish Symbol Points (offset %f %f) :-\n";
constexpr const char* LOWER_HEADING =
    "INFO : Surface Finish Symbol (Circle-lower) Points (offset %f %f) :-\n";
constexpr const char* UPPER_HEADING =
    "INFO : Surface Finish Symbol (Circle-upper) Points (offset %f %f) :-\n";
constexpr const char* BAR_HEADING =
    "INFO : Surface Finish Symbol (Top Bar) Points (offset %f %f) :-\n";

Unit_Point offset_of(const Symbol_Frame& f, double u, double v)
{
    return {static_cast<float>(u * f.w), static_cast<float>(v * f.h)};
}

template <size_t N>
Outline polyline(const char* heading, const Unit_Point (&points)[N], const Symbol_Frame& f)
{
    Outline o{heading, {}};
    for (const Unit_Point& p : points) o.offsets.push_back(offset_of(f, p.u, p.v));
    return o;
}

Outline circle(const char* heading, const Unit_Circle& c, const Symbol_Frame& f)
{
    Outline o{heading, {}};
    for (int k = 0; k + 1 < SURFACE_FINISH_CIRCLE_POINTS; ++k) {
        const double a = k * SURFACE_FINISH_CIRCLE_STEP;
        const double ck = static_cast<float>(std::cos(a)), sk = static_cast<float>(std::sin(a));
        o.offsets.push_back(offset_of(f, c.centre.u + c.radius * ck, c.centre.v + c.radius * sk));
    }
    // Twelve steps of the rounded angle fall just short of a turn: close on the first point.
    o.offsets.push_back(o.offsets.front());
    return o;
}

// The bar to the right of the box: it ends at box_width / (2.828 W) symbol units (a symbol of
// no width draws it as a point).
Outline extension_bar(double box_width, const Symbol_Frame& f)
{
    const double end_u = f.w != 0 ? box_width / (SURFACE_FINISH_BAR_DIVISOR * f.w) : 0;
    return {BAR_HEADING,
            {offset_of(f, BAR_START.u, BAR_START.v), offset_of(f, end_u, BAR_START.v)}};
}

// The outlines of the code in the order they are added.
std::vector<Outline> symbol_outlines(Roughness_Digits d, double box_width, const Symbol_Frame& f)
{
    std::vector<Outline> outlines;
    if (d.v == ROUGHNESS_V_REMOVAL_BAR)
        outlines.push_back(polyline(V_HEADING, BARRED_V, f));
    else
        outlines.push_back(polyline(V_HEADING, PLAIN_V, f));
    if (d.v == ROUGHNESS_V_NO_REMOVAL_CIRCLE)
        outlines.push_back(circle(LOWER_HEADING, LOWER_CIRCLE, f));
    if (d.top == ROUGHNESS_TOP_BAR_AND_CIRCLE || d.top == ROUGHNESS_TOP_CIRCLE_ONLY)
        outlines.push_back(circle(UPPER_HEADING, UPPER_CIRCLE, f));
    if (d.top == ROUGHNESS_TOP_BAR || d.top == ROUGHNESS_TOP_BAR_AND_CIRCLE)
        outlines.push_back(extension_bar(box_width, f));
    return outlines;
}

// The outline's points (x, y, z each) logged and added as lines; false when memory ran out.
bool add_outline(GCO_Dimension2* record, const Outline& o, const Symbol_Frame& f)
{
    const Unit_Point& last = o.offsets.back();
    print_debug_message(o.heading, last.u, last.v);
    std::vector<double> points;
    for (const Unit_Point& p : o.offsets) {
        const double x = f.x0 + p.u, y = f.y0 + p.v;
        print_debug_message("      (%f %f %f)\n", x, y, 0.0);
        points.insert(points.end(), {x, y, 0.0});
    }
    return grow_graphics_arrays_ug(record, points.data(), static_cast<int>(o.offsets.size())) == 0;
}

// ---- the box the extension bar reaches over

struct Symbol_Box {
    bool found = false; // from an extents attribute
    bool from_frame = false;
    double width = 0;
    double p1[3] = {}, p2[3] = {};
};

void log_frame_extents(const Symbol_Box& b)
{
    print_debug_message("INFO : Frame extents supplied :-\n");
    print_debug_message("     :                   (%f %f %f)\n", b.p2[0], b.p2[1], b.p2[2]);
    print_debug_message("     :  -----------------+\n");
    print_debug_message("     : |                 |\n");
    print_debug_message("     : +-----------------\n");
    print_debug_message("     : (%f %f %f)\n", b.p1[0], b.p1[1], b.p1[2]);
}

// The box of the frame extents, else of the dimension extents; a width that is not a number is
// no box.
Symbol_Box find_box(const GCO_Data* slots, int gco_id)
{
    Symbol_Box b;
    if (get_frame_extents_attribute(slots, gco_id, b.p1, b.p2) == 1 &&
        std::isfinite(b.p2[0] - b.p1[0])) {
        b.found = b.from_frame = true;
        b.width = b.p2[0] - b.p1[0];
        log_frame_extents(b);
        return b;
    }
    double extents[GCO_DIM_EXTENTS_VALUES] = {};
    if (get_dim_extents_attribute(slots[gco_id].attributes, extents) == 1 &&
        std::isfinite(extents[2] - extents[0])) {
        b.found = true;
        b.width = extents[2] - extents[0];
    }
    return b;
}

void log_box_corners(const Symbol_Box& b)
{
    print_debug_message("INFO : Dim extents calculated from Frame extents :-\n");
    print_debug_message("     : (%f %f)\n", b.p1[0], b.p2[1]);
    print_debug_message("     :                   (%f %f)\n", b.p2[0], b.p2[1]);
    print_debug_message("     :  -----------------+\n");
    print_debug_message("     : |                 |\n");
    print_debug_message("     : +-----------------\n");
    print_debug_message("     : (%f %f)\n", b.p1[0], b.p1[1]);
    print_debug_message("     :                   (%f %f)\n", b.p2[0], b.p1[1]);
}

void log_annotation_name(const GCO_Data* slots, int gco_id)
{
    char* name = dup_tag_attribute(slots, gco_id);
    if (name != nullptr)
        print_debug_message("    Annotation Name = %s\n", name);
    else
        print_debug_message("    Annotation Name = SFinish%d\n", gco_id);
    std::free(name);
}

// ---- the record

const Gco_char_block2* first_text(const GCO_Dimension2* d)
{
    if (d == nullptr || d->ntext < 1 || d->text == nullptr) return nullptr;
    return d->text[0];
}

GCO_Dim2_Subtext* slot_subtext(const GCO_Dimension2* d, int slot)
{
    const Gco_char_block2* t = first_text(d);
    if (t == nullptr || t->stxt == nullptr || slot < 0 || slot >= t->nstxt) return nullptr;
    return t->stxt[slot];
}

GCO_Dimension2* roughness_record(GCO_Data* slots, int gco_id)
{
    if (slots == nullptr || gco_id < 0) return nullptr;
    auto* d = static_cast<GCO_Dimension2*>(slots[gco_id].entity);
    if (d == nullptr || d->record_type != GCO_DIMENSION2 || d->dim_type != DIM2_KIND_ROUGHNESS)
        return nullptr;
    return d;
}

// The graphics added since count freed, so that a shortage leaves the record as it was.
void drop_graphics_from(GCO_Dimension2* d, int count)
{
    for (int k = count; k < d->ngraphics; ++k) free_dim2_graphics(&d->graphics[k]);
    d->ngraphics = count;
}

bool draw_symbol(GCO_Dimension2* d, Roughness_Digits digits, double box_width,
                 const Symbol_Frame& f)
{
    const int before = d->ngraphics;
    for (const Outline& o : symbol_outlines(digits, box_width, f))
        if (!add_outline(d, o, f)) {
            drop_graphics_from(d, before);
            return false;
        }
    return true;
}

// ---- the text slots

struct Slot_Place {
    double x;       // x W of the slot (the fallback of a right-aligned slot)
    double y;       // x H
    bool ends_at_v; // placed so that its text ends by the V
};
constexpr Slot_Place SLOT_PLACES[SURFACE_FINISH_SLOTS] = {
    {-0.5, 2.5, true}, {-0.5, 1.5, true}, {-2.0, 0.5, true}, {2.0, 2.5, false},
    {1.5, 1.5, false}, {2.0, 0.5, false}, {1.0, 0.5, false}};
constexpr int SLOT_ORDER[SURFACE_FINISH_SLOTS] = {1, 0, 2, 4, 5, 6, 3};

// The slot's offset from the text's origin, each part in single precision.
Unit_Point slot_offset(const GCO_Dim2_Subtext& s, int slot, const std::string& text)
{
    const Slot_Place& place = SLOT_PLACES[slot];
    const double w = SURFACE_FINISH_SLOT_SCALE * s.params.width;
    const double h = SURFACE_FINISH_SLOT_SCALE * s.params.height;
    double x = place.x * w;
    if (place.ends_at_v) {
        double extent[2] = {};
        get_text_extent(text.c_str(), static_cast<float>(w), static_cast<float>(h), extent);
        if (extent[0] != w && extent[0] > 0)
            x = w + place.x * w - extent[0] / SURFACE_FINISH_SLOT_SCALE;
    }
    return {static_cast<float>(x), static_cast<float>(place.y * h)};
}

void place_slot(GCO_Dimension2* d, int slot)
{
    const Gco_char_block2* t = first_text(d);
    GCO_Dim2_Subtext* s = slot_subtext(d, slot);
    if (s == nullptr) return;
    const std::string text = surface_finish_slot_text(d, slot);
    if (text.empty()) return;
    const Unit_Point off = slot_offset(*s, slot, text);
    s->origin.x = t->origin.x + off.u;
    s->origin.y = t->origin.y + off.v;
    s->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    print_debug_message("INFO : creating text %d '%s' at (%f %f %f)\n", slot, text.c_str(),
                        s->origin.x, s->origin.y, t->origin.z);
}

} // namespace

int get_roughness_symbol_index(const GCO_Dimension2* record)
{
    if (record == nullptr) return -1;
    const Roughness_Digits d = roughness_digits(record->sub_type);
    if (d.v < 0) return -1;
    if (d.top == ROUGHNESS_TOP_CIRCLE_ONLY)
        return ROUGHNESS_CIRCLE_ONLY_FIRST_SHAPE + (d.v - ROUGHNESS_V_PLAIN);
    return ROUGHNESS_SHAPES_PER_TOP * (d.top - ROUGHNESS_TOP_BAR) + (d.v - ROUGHNESS_V_PLAIN);
}

std::string surface_finish_slot_text(const GCO_Dimension2* record, int slot)
{
    const GCO_Dim2_Subtext* s = slot_subtext(record, slot);
    if (s == nullptr || s->string == nullptr || s->string->gco_chars == nullptr ||
        s->string->nchars <= 0)
        return {};
    const GCO_Char_String* str = s->string;
    const size_t n = static_cast<size_t>(str->nchars);
    std::string text;
    if (s->params.font_id == DIM2_FONT_UTF8) {
        const char* bytes = dim2_string_chars(str);
        const size_t room = n * sizeof(int32_t);
        text.assign(bytes, strnlen(bytes, room));
        return text;
    }
    for (size_t i = 0; i < n; ++i) {
        const char byte = static_cast<char>(str->gco_chars[i] & 0xFF);
        if (byte == '\0') break;
        text += byte;
    }
    return text;
}

void get_text_extent(const char* text, float width, float height, double out[2])
{
    const size_t length = text != nullptr ? std::strlen(text) : 0;
    out[0] = static_cast<float>(static_cast<float>(length) * width);
    out[1] = height;
}

int place_surface_finish_texts(GCO_Dimension2* record)
{
    if (first_text(record) == nullptr) return -1;
    for (int slot : SLOT_ORDER) place_slot(record, slot);
    return 0;
}

int get_surface_finish_graphics(GCO_Data* slots, int gco_id)
{
    GCO_Dimension2* d = roughness_record(slots, gco_id);
    if (d == nullptr) {
        print_error_message("INFO : Gco id %d is not a dim2 roughness symbol\n", gco_id);
        return -1;
    }
    const GCO_Dim2_Subtext* first = slot_subtext(d, 0);
    if (first == nullptr) {
        print_error_message("INFO : Gco id %d (dim2 roughness symbol) has no text\n", gco_id);
        return -1;
    }
    print_debug_message("In get_surface_finish_graphics(), GCO_ID = %d\n", gco_id);
    const Symbol_Box box = find_box(slots, gco_id);
    const Gco_char_block2* t = first_text(d);
    const Symbol_Frame f{t->origin.x, t->origin.y, t->origin.z, first->params.width,
                         first->params.height};
    const Roughness_Digits digits = roughness_digits(d->sub_type);
    if (digits.v < 0) return -1;
    if (box.from_frame) log_box_corners(box);
    log_annotation_name(slots, gco_id);
    const double box_width = box.found ? box.width : SURFACE_FINISH_DEFAULT_BOX_WIDTHS * f.w;
    if (!draw_symbol(d, digits, box_width, f)) {
        print_error_message("ERROR : Gco id %d (dim2 roughness symbol) - no memory for its "
                            "graphics\n",
                            gco_id);
        run_status.read_status = RUN_STATUS_FAILED;
        return -1;
    }
    place_surface_finish_texts(d);
    return 0;
}

// ---- the builder's values

namespace {

struct Tolerance_Row {
    int nx_type;
    int tolerance_type;
};
constexpr Tolerance_Row TOLERANCE_ROWS[] = {
    {SURFACE_FINISH_TOL_BILATERAL_ONE_LINE, TOL_TYPE_PLUS_MINUS},
    {SURFACE_FINISH_TOL_BILATERAL_TWO_LINES, TOL_TYPE_UPPER_OVER_LOWER},
    {SURFACE_FINISH_TOL_UNILATERAL_ABOVE, TOL_TYPE_UPPER_OVER_ZERO},
    {SURFACE_FINISH_TOL_UNILATERAL_BELOW, TOL_TYPE_ZERO_OVER_LOWER},
    {SURFACE_FINISH_TOL_LIMIT_LARGER_ABOVE, TOL_TYPE_LIMITS_HIGH_OVER_LOW},
    {SURFACE_FINISH_TOL_LIMIT_LARGER_BELOW, TOL_TYPE_LIMITS_LOW_OVER_HIGH},
    {SURFACE_FINISH_TOL_LIMIT_LARGER_FIRST, TOL_TYPE_LIMITS_HIGH_LOW},
    {SURFACE_FINISH_TOL_LIMIT_ONE_LINE, TOL_TYPE_LIMITS_LOW_HIGH},
};

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}
size_t digits_at(const char* s, size_t i)
{
    while (is_digit(s[i])) ++i;
    return i;
}

// The length of the decimal number the text starts with: an optional sign, digits with an
// optional point and digits, an optional exponent; 0 when it starts with none (so neither "inf",
// "nan" nor a hexadecimal form is read as one).
size_t decimal_length(const char* s)
{
    size_t i = s[0] == '+' || s[0] == '-' ? 1 : 0;
    const size_t whole = digits_at(s, i);
    size_t end = whole;
    if (s[end] == '.') end = digits_at(s, end + 1);
    if (end - i - (s[whole] == '.' ? 1 : 0) == 0) return 0; // no digit at all
    if (s[end] == 'e' || s[end] == 'E') {
        size_t e = end + 1;
        if (s[e] == '+' || s[e] == '-') ++e;
        const size_t exponent_end = digits_at(s, e);
        if (exponent_end > e) end = exponent_end;
    }
    return end;
}

} // namespace

int surface_finish_tolerance_type(int nx_type)
{
    for (const Tolerance_Row& r : TOLERANCE_ROWS)
        if (r.nx_type == nx_type) return r.tolerance_type;
    return -1;
}

double surface_finish_e_value(const char* text)
{
    if (text == nullptr) return 0;
    while (*text == ' ' || *text == '\t') ++text;
    const size_t n = decimal_length(text);
    if (n == 0) return 0;
    const double v = std::strtod(std::string(text, n).c_str(), nullptr);
    return std::isfinite(v) ? v : 0;
}
