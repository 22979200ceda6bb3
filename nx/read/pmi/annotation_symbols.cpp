/*
 * Turns NX ID symbols and user-defined symbols into line and arc graphics of a dimension2 record.
 * For an ID symbol, a table picks the frame type and sizing rule, an outline is collected as plain
 * pieces, and the frame with its graphics is allocated apart before being hung on the record's
 * first text. For a user-defined symbol, font points on a grid are scaled, turned and placed about
 * the anchor, and each pen-down move becomes a line. Both paths reserve room in the graphics list
 * before appending, since the appends themselves do no bounds check. Running out of memory marks
 * the read as failed and returns -1.
 */
#include "nx/read/pmi/annotation_symbols.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "maths/vecmath.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_environment.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double SQRT3 = std::numbers::sqrt3;
constexpr double SQRT2 = std::numbers::sqrt2;
// The frame's line font as MPI[60] gives it when within these, else solid.
constexpr int FRAME_FONT_FIRST = 2;
constexpr int FRAME_FONT_LAST = 7;
constexpr double FRAME_LINE_WIDTH = 0.0;
// Stored as the end size of every shape but the round-ended one.
constexpr double NO_END_SIZE = -1.0;
// The packed font anchor: X in the bits above these.
constexpr int UD_ANCHOR_SHIFT = 7;
// Ties the shift to NX's packing factor, since entry_frame takes X out with the shift and Y with
// the multiplication; the two must agree.
static_assert(1 << UD_ANCHOR_SHIFT == NX_UD_ANCHOR_PACK);
constexpr int MPR_AID_TEXT_SIZE = DRF_AID_TEXT.real_base + DRF_KIND_SIZE;

// How an ID symbol's frame length L and height H follow from its size S.
enum class Sizing {
    // For S = 10 these rules give: side 10 x 10, square 7.07 x 7.07, hexagon 10 x 8.66, triangle
    // 8.66 x 7.5. The round-ended shape takes only its length from S.
    side,       // L = H = S
    square,     // L = H = S / sqrt 2
    hexagon,    // H = S sqrt 3 / 2
    triangle,   // L = S sqrt 3 / 2, H = L sqrt 3 / 2
    round_both, // H = 2 x the drafting aid text size, end size that size
};

struct Id_Shape {
    int nx_type;
    int frame_type;
    int graphics; // how many frame graphics draw it
    Sizing sizing;
};

constexpr Id_Shape ID_SHAPES[] = {
    {NX_ID_SYMBOL_CIRCLE, TEXT_FRAME_CIRCLE, 1, Sizing::side},
    {NX_ID_SYMBOL_SPLIT_CIRCLE, TEXT_FRAME_SPLIT_CIRCLE, 2, Sizing::side},
    {NX_ID_SYMBOL_SQUARE, TEXT_FRAME_SQUARE, 4, Sizing::square},
    {NX_ID_SYMBOL_SPLIT_SQUARE, TEXT_FRAME_SPLIT_SQUARE, 5, Sizing::square},
    {NX_ID_SYMBOL_HEXAGON, TEXT_FRAME_HEXAGON, 6, Sizing::hexagon},
    {NX_ID_SYMBOL_SPLIT_HEXAGON, TEXT_FRAME_SPLIT_HEXAGON, 7, Sizing::hexagon},
    {NX_ID_SYMBOL_TRIANGLE_UP, TEXT_FRAME_TRIANGLE_UP, 3, Sizing::triangle},
    {NX_ID_SYMBOL_TRIANGLE_DOWN, TEXT_FRAME_TRIANGLE_DOWN, 3, Sizing::triangle},
    {NX_ID_SYMBOL_QUARTER_CIRCLE, TEXT_FRAME_QTR_CIRCLE, 3, Sizing::side},
    {NX_ID_SYMBOL_ROUND_BOTH, TEXT_FRAME_ROUND_BOTH, 4, Sizing::round_both},
};
// Used for any NX type not in the table: draw_outline adds no pieces for it, so the record gets a
// frame of size S x S with no graphics of its own.
constexpr Id_Shape OTHER_SHAPE = {0, TEXT_FRAME_USE_GRAPHICS, 0, Sizing::side};

const Id_Shape& id_shape(int nx_type)
{
    for (const Id_Shape& s : ID_SHAPES)
        if (s.nx_type == nx_type) return s;
    return OTHER_SHAPE;
}

struct Frame_Size {
    double length, height, end_size;
};

Frame_Size frame_size(const Id_Shape& shape, double s, const double* mpr)
{
    switch (shape.sizing) {
    case Sizing::square: return {s / SQRT2, s / SQRT2, NO_END_SIZE};
    case Sizing::hexagon: return {s, s * SQRT3 / 2, NO_END_SIZE};
    case Sizing::triangle: {
        const double l = s * SQRT3 / 2;
        return {l, l * SQRT3 / 2, NO_END_SIZE};
    }
    case Sizing::round_both: {
        // The height follows the drafting aid text size and not the symbol size: S = 10 with text
        // size 2 gives length 10, height 4 and end size 2.
        const double text_size = mpr[MPR_AID_TEXT_SIZE];
        return {s, 2 * text_size, text_size};
    }
    case Sizing::side: break;
    }
    return {s, s, NO_END_SIZE};
}

// --- The outline, piece by piece, before any graphic is made.

struct Piece {
    int sub_type; // DIM2_GEOM_LINE or DIM2_GEOM_ARC
    Dim2_Graphics_Geometry geometry;
};

// What NX returned for the symbol's geometry. The arrays are NX's memory, released by
// dr_ug_dim2_id_symbol once the frame has been made; split_circle alone reads them.
struct Nx_Geometry {
    int line_count = 0;
    UF_DRF_symbol_line_s* lines = nullptr;
    int arc_count = 0;
    UF_DRF_symbol_arc_s* arcs = nullptr;
};

// Centre, nominal size and derived frame size of one symbol, with the pieces drawn so far. nx is
// borrowed and must outlive the drawing; the pieces copy their coordinates, so they do not depend
// on it afterwards.
struct Outline {
    double cx, cy, s;
    Frame_Size size;
    const Nx_Geometry* nx;
    std::vector<Piece> pieces;

    void line(double x1, double y1, double x2, double y2)
    {
        Piece p{DIM2_GEOM_LINE, {}};
        p.geometry.dim_line = {{x1, y1}, {x2, y2}};
        pieces.push_back(p);
    }
    void arc(double x, double y, double radius, double start, double end)
    {
        Piece p{DIM2_GEOM_ARC, {}};
        p.geometry.dim_arc = {{x, y}, radius, start, end};
        pieces.push_back(p);
    }
    // Lines through the points in order and back to the first.
    void closed(const std::vector<Vec2>& points)
    {
        for (size_t i = 0; i < points.size(); ++i) {
            const Vec2& a = points[i];
            // The modulo closes the loop: with four points, the last line runs from point 3 to
            // point (3 + 1) % 4 = 0. So n points give n lines.
            const Vec2& b = points[(i + 1) % points.size()];
            line(a.x, a.y, b.x, b.y);
        }
    }
    // Spans the frame length, not S, so in a split square it ends on the sides: for S = 10 it is
    // 7.07 long.
    void divider() { line(cx - size.length / 2, cy, cx + size.length / 2, cy); }
};

void circle(Outline& o)
{
    // The radius is half of S, and the full turn is in radians.
    o.arc(o.cx, o.cy, o.s / 2, 0, 2 * PI);
}

// NX's first line, else the horizontal divider of length S; NX's first arc, else the circle.
void split_circle(Outline& o)
{
    if (o.nx->line_count > 0 && o.nx->lines != nullptr) {
        // NX's coordinates are used as they come, without adding the centre, while the fallback is
        // built around it. Line and arc are decided separately, so one may come from NX and the
        // other from the fallback.
        const UF_DRF_symbol_line_s& l = o.nx->lines[0];
        o.line(l.start[0], l.start[1], l.end[0], l.end[1]);
    } else {
        o.line(o.cx - o.s / 2, o.cy, o.cx + o.s / 2, o.cy);
    }
    if (o.nx->arc_count > 0 && o.nx->arcs != nullptr) {
        const UF_DRF_symbol_arc_s& a = o.nx->arcs[0];
        o.arc(a.center[0], a.center[1], a.radius, a.start_angle, a.end_angle);
    } else {
        circle(o);
    }
}

void square(Outline& o)
{
    const double h = o.size.length / 2;
    o.closed(
        {{o.cx - h, o.cy + h}, {o.cx + h, o.cy + h}, {o.cx + h, o.cy - h}, {o.cx - h, o.cy - h}});
}

void hexagon(Outline& o)
{
    // The flat sides are on top and bottom and the corners point left and right. With length 8 the
    // top runs from -2 to 2 about the centre and the side corners sit at -4 and 4.
    const double l = o.size.length, h = o.size.height;
    o.closed({{o.cx - l / 4, o.cy + h / 2},
              {o.cx + l / 4, o.cy + h / 2},
              {o.cx + l / 2, o.cy},
              {o.cx + l / 4, o.cy - h / 2},
              {o.cx - l / 4, o.cy - h / 2},
              {o.cx - l / 2, o.cy}});
}

// Up: the base below the centre, the apex above; down the other way round.
void triangle(Outline& o, double up)
{
    // up is 1 or -1 and multiplies the x offsets as well as the y offsets, which turns the shape
    // by half a turn and keeps the corners in the same direction round.
    const double l = o.size.length;
    o.closed({{o.cx + up * l / 2, o.cy - up * l / 4},
              {o.cx - up * l / 2, o.cy - up * l / 4},
              {o.cx, o.cy + up * l / 2}});
}

void round_both(Outline& o)
{
    // d is the distance from the centre to each arc's centre. Length 10 and height 4 give d = 3
    // and r = 2, so the ends reach 3 + 2 = 5 on either side, the full length.
    const double d = (o.size.length - o.size.height) / 2, r = o.size.height / 2;
    // The left arc runs from 90 to 270 degrees and the right one from -90 to 90, so both bulge
    // outwards and meet the two straight lines at the top and bottom.
    o.arc(o.cx - d, o.cy, r, PI / 2, 3 * PI / 2);
    o.arc(o.cx + d, o.cy, r, -PI / 2, PI / 2);
    o.line(o.cx - d, o.cy + r, o.cx + d, o.cy + r);
    o.line(o.cx - d, o.cy - r, o.cx + d, o.cy - r);
}

void draw_outline(Outline& o, int nx_type)
{
    switch (nx_type) {
    case NX_ID_SYMBOL_CIRCLE: circle(o); break;
    case NX_ID_SYMBOL_SPLIT_CIRCLE: split_circle(o); break;
    case NX_ID_SYMBOL_QUARTER_CIRCLE:
        // The vertical line comes first, then split_circle adds the horizontal line and the
        // circle: three pieces.
        o.line(o.cx, o.cy + o.s / 2, o.cx, o.cy - o.s / 2);
        split_circle(o);
        break;
    // A split shape is its divider followed by the plain outline, so the divider is the first
    // graphic: five pieces for the square, seven for the hexagon.
    case NX_ID_SYMBOL_SPLIT_SQUARE: o.divider(); [[fallthrough]];
    case NX_ID_SYMBOL_SQUARE: square(o); break;
    case NX_ID_SYMBOL_SPLIT_HEXAGON: o.divider(); [[fallthrough]];
    case NX_ID_SYMBOL_HEXAGON: hexagon(o); break;
    case NX_ID_SYMBOL_TRIANGLE_UP: triangle(o, 1); break;
    case NX_ID_SYMBOL_TRIANGLE_DOWN: triangle(o, -1); break;
    case NX_ID_SYMBOL_ROUND_BOTH: round_both(o); break;
    default: break;
    }
}

// --- The frame and its graphics into the record.

// An entry of the ID symbol's style (MPI 59 on).
int id_style(const int* mpi, Drf_Style_Offset offset)
{
    return mpi[static_cast<int>(DRF_I_ID_SYMBOL_STYLE) + offset];
}

// Fills everything but the graphics list, whose pointer and count stay zero until make_frame and
// attach_frame set them.
GCO_Text_Frame frame_style(const Id_Shape& shape, const Frame_Size& size, const int* mpi)
{
    GCO_Text_Frame f{};
    f.type = shape.frame_type;
    f.length = size.length;
    f.height = size.height;
    f.end_size = size.end_size;
    f.colour = f.int_colour = ug_colour_to_rgb(id_style(mpi, DRF_STYLE_COLOUR));
    const int font = id_style(mpi, DRF_STYLE_FONT);
    // Out-of-range fonts and densities are replaced, not clamped: a font of 1 or 8 becomes solid
    // and does not move to the nearest end of the range.
    f.line_font = font >= FRAME_FONT_FIRST && font <= FRAME_FONT_LAST ? font : LINE_FONT_SOLID;
    const int density = id_style(mpi, DRF_STYLE_DENSITY);
    f.line_density = density >= DRF_DENSITY_NORMAL && density <= DRF_DENSITY_THIN
                         ? density
                         : LINE_DENSITY_NORMAL;
    f.line_width = FRAME_LINE_WIDTH;
    return f;
}

// Colour, font, density and width are copied from the frame, so the drawn pieces and the frame
// record agree. The caller owns the result until it is attached.
GCO_Dim2_Graphics* new_frame_graphic(const Piece& p, const GCO_Text_Frame& style)
{
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr) return nullptr;
    g->type = DIM2_ROLE_FRAME;
    g->sub_type = p.sub_type;
    g->dim_graphics = p.geometry;
    g->visible = 'y';
    g->colour = style.colour;
    g->line_font = style.line_font;
    g->line_density = style.line_density;
    g->line_width = style.line_width;
    return g;
}

// Everything the frame adds, made before the record is touched.
struct Made_Frame {
    GCO_Text_Frame* frame = nullptr;
    std::vector<GCO_Dim2_Graphics*> graphics;

    void discard()
    {
        for (GCO_Dim2_Graphics*& g : graphics) free_dim2_graphics(&g);
        graphics.clear();
        free_text_frame(&frame);
    }
};

// On false, made may hold a partial result; the caller discards it. The record is not touched
// here.
bool make_frame(const Outline& o, const GCO_Text_Frame& style, Made_Frame* made)
{
    made->frame = static_cast<GCO_Text_Frame*>(gco_calloc(1, sizeof(GCO_Text_Frame)));
    if (made->frame == nullptr) return false;
    *made->frame = style;
    const int n = static_cast<int>(o.pieces.size());
    if (n > 0) {
        // Allocated after the style has been copied in, since that copy overwrites the whole
        // frame, this pointer included. It holds indices into the record's graphics, which are not
        // known until attach_frame.
        made->frame->graphics =
            static_cast<int32_t*>(gco_calloc(static_cast<size_t>(n), sizeof(int32_t)));
        if (made->frame->graphics == nullptr) return false;
    }
    for (const Piece& p : o.pieces) {
        GCO_Dim2_Graphics* g = new_frame_graphic(p, style);
        if (g == nullptr) return false;
        made->graphics.push_back(g);
    }
    return true;
}

// Text 0, made when the record has none; false when memory runs out (the record as it was).
bool ensure_first_text(GCO_Dimension2* d)
{
    if (d->ntext > 0 && d->text != nullptr && d->text[0] != nullptr) return true;
    Gco_char_block2* b = create_dim2_text(GCO_MODE_EMPTY);
    if (b == nullptr) return false;
    // The record counts texts but its first slot is empty: only that slot is filled, so the other
    // texts keep their places.
    if (d->ntext > 0 && d->text != nullptr) {
        d->text[0] = b;
        return true;
    }
    auto* list = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
    if (list == nullptr) {
        free_dimension2_text(&b);
        return false;
    }
    // The old list is released only after its replacement has been allocated, so a failure above
    // leaves the record with what it had.
    gco_free(d->text);
    list[0] = b;
    d->text = list;
    d->ntext = 1;
    return true;
}

// The frame onto text 0 (replacing any frame there) and its graphics behind the record's.
void attach_frame(GCO_Dimension2* d, Made_Frame& made)
{
    for (size_t i = 0; i < made.graphics.size(); ++i) {
        // The index is taken before the count goes up. With 5 graphics in the record, a square's
        // four lines become 5 to 8, and these numbers go into the frame's list.
        made.frame->graphics[i] = d->ngraphics;
        d->graphics[d->ngraphics++] = made.graphics[i];
    }
    made.frame->ngraphics = static_cast<int32_t>(made.graphics.size());
    made.graphics.clear();
    // An earlier frame is freed, but the graphics it referred to stay in the record, so existing
    // indices keep their meaning.
    free_text_frame(&d->text[0]->frame);
    d->text[0]->frame = made.frame;
    made.frame = nullptr;
}

int out_of_memory(const char* what, tag_t tag)
{
    print_error_message("ERROR : no memory for the %s of NX tag %d\n", what, static_cast<int>(tag));
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}

int add_id_frame(GCO_Dimension2* d, const int* mpi, const double* mpr, tag_t tag,
                 const UF_DRF_id_symbol_info_t& info, const Nx_Geometry& nx)
{
    const Id_Shape& shape = id_shape(info.type);
    const Frame_Size size = frame_size(shape, info.size, mpr);
    Outline o{info.origin[0], info.origin[1], info.size, size, &nx, {}};
    draw_outline(o, info.type);
    Made_Frame made;
    // The order matters: the separate allocations come first, then the room in the graphics list,
    // and last the first text, which adds to the record. Nothing can fail after that, so a failure
    // leaves no half-attached frame.
    if (!make_frame(o, frame_style(shape, size, mpi), &made) ||
        !grow_dim2_graphics(d, static_cast<int>(made.graphics.size())) || !ensure_first_text(d)) {
        made.discard();
        return out_of_memory("ID symbol frame", tag);
    }
    attach_frame(d, made);
    return 0;
}

} // namespace

int dr_ug_dim2_id_symbol(GCO_Dimension2* dimension2, const int* mpi, const double* mpr, tag_t tag)
{
    if (dimension2 == nullptr || mpi == nullptr || mpr == nullptr) return -1;
    UF_DRF_id_symbol_info_t* info = nullptr;
    Nx_Geometry nx;
    int status = UF_DRF_ask_id_symbol_info(tag, &info);
    // Geometry is asked only when the symbol information came back; otherwise nx keeps its null
    // arrays and zero counts.
    if (status == 0)
        status =
            UF_DRF_ask_id_symbol_geometry(tag, &nx.line_count, &nx.lines, &nx.arc_count, &nx.arcs);
    int result = status;
    if (status != 0 || info == nullptr) {
        if (status == 0) result = status = -1; // an answer without its block: nothing to read
        print_error_message("Error %d asking ID symbol information for tag\n", status);
        run_status.read_status = RUN_STATUS_FAILED;
    } else {
        result = add_id_frame(dimension2, mpi, mpr, tag, *info, nx);
    }
    // Freed on success and failure alike, and only after add_id_frame, because the outline reads
    // the centre, the size and NX's geometry while it is drawn.
    if (info != nullptr) UF_DRF_free_idsymbol(&info);
    UF_free(nx.lines);
    UF_free(nx.arcs);
    return result;
}

// --- User-defined symbols.

namespace {

struct Ud_Style {
    int colour; // RGB
    int font;
    int density;
};

Ud_Style ud_style(tag_t tag)
{
    int type = 0, subtype = 0, layer = 0, take = 0, colour = 0, font = 0, width = 0;
    // The call fills seven values; only colour, font and width are used, the width serving as the
    // line density.
    ask_object_display_props_ug(tag, &type, &subtype, &layer, &take, &colour, &font, &width);
    return {ug_colour_to_rgb(colour), font, width};
}

bool kwl_debug()
{
    return nx_reader_environment.debug;
}

void trace_end(int status)
{
    if (nx_read_tracing()) print_info_message("DEBG : End dr_ug_dim2_ud_symbol [%d]\n", status);
}

// a = M a: through the first text's orient (M transposed), else the object's matrix; a stays
// when neither can be had.
void orient_anchor(const GCO_Dimension2* d, tag_t tag, Vec3* a)
{
    // The first text's orientation wins over the object's matrix, so the symbol is placed in the
    // same plane axes as the text already in the record.
    if (d->ntext > 0 && d->text != nullptr && d->text[0] != nullptr) {
        vec_mat3_multiply(a, d->text[0]->orient);
        return;
    }
    tag_t matrix = NULL_TAG;
    double m[9];
    if (UF_CSYS_ask_matrix_of_object(tag, &matrix) != 0 || matrix == NULL_TAG ||
        UF_CSYS_ask_matrix_values(matrix, m) != 0)
        return;
    // A copy, because the loop overwrites a while each row still needs all three original
    // coordinates.
    const Vec3 p = *a;
    for (int i = 0; i < 3; ++i) (*a)[i] = m[3 * i] * p.x + m[3 * i + 1] * p.y + m[3 * i + 2] * p.z;
}

// R v through NX; on its failure v unturned, reported, the read marked.
Vec2 turned(const double r[4], double x, double y)
{
    const double v[2] = {x, y};
    // A failed rotation does not stop the drawing: the point is used unturned, and the marked
    // status tells the caller's run that the read is not good.
    double out[2] = {x, y};
    if (report_uf_failure("UF_MTX2_vec_multiply", UF_MTX2_vec_multiply(v, r, out)) != 0) {
        run_status.read_status = RUN_STATUS_FAILED;
        return {x, y};
    }
    return {out[0], out[1]};
}

struct Ud_Frame {
    double r[4];   // the symbol's rotation, by rows
    double unit_x; // length / 127
    double unit_y; // height / 127
    Vec2 base;     // where the font's origin lies
};

Ud_Frame entry_frame(const UF_DRF_symbol_data_t& data, const Vec3& a, int anchor, tag_t tag)
{
    const double theta = data.angle * PI / 180.0;
    Ud_Frame f{{std::cos(theta), -std::sin(theta), std::sin(theta), std::cos(theta)},
               data.length / NX_UD_SYMBOL_GRID,
               data.height / NX_UD_SYMBOL_GRID,
               {0, 0}};
    // Unpacks X and Y from one number, 128 X + Y: an anchor of 8256 gives X = 8256 >> 7 = 64 and Y
    // = 8256 - 8192 = 64.
    const int x = anchor >> UD_ANCHOR_SHIFT;
    const int y = anchor - NX_UD_ANCHOR_PACK * x;
    const Vec2 off{x * f.unit_x, y * f.unit_y};
    const Vec2 roff = turned(f.r, off.x, off.y);
    // Moving back by the turned anchor offset makes the font's anchor point fall exactly on a.
    // With length 25.4, unit_x is 0.2, so X = 64 puts the unturned base 12.8 to the left of a.
    f.base = {a.x - roff.x, a.y - roff.y};
    if (kwl_debug()) {
        print_info_message(
            "INFO : ang = %f, off = (%f %f), matrix = (%f %f %f %f), roff = (%f %f)\n", theta,
            off.x, off.y, f.r[0], f.r[1], f.r[2], f.r[3], roff.x, roff.y);
        print_info_message("INFO : User Defined Symbol Tag %d\n", static_cast<int>(tag));
        print_info_message("INFO : Font Anchor Point X=%d Y=%d\n", x, y);
        print_info_message("INFO : Model Anchor Point X=%f Y=%f\n", data.anchor_point[0],
                           data.anchor_point[1]);
        print_info_message("INFO : Transformed Model Anchor Point X=%f Y=%f\n", a.x, a.y);
    }
    return f;
}

GCO_Dim2_Graphics* new_ud_line(const Vec2& from, const Vec2& to, const Ud_Style& style)
{
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    if (g == nullptr) return nullptr;
    g->type = DIM2_ROLE_UNKNOWN;
    g->sub_type = DIM2_GEOM_LINE;
    g->dim_graphics.dim_line = {from, to};
    g->visible = 'y';
    g->colour = style.colour;
    g->line_font = style.font;
    g->line_density = style.density;
    // Left unset, as the display properties' width has already gone into the density.
    g->line_width = LINE_WIDTH_UNSET;
    return g;
}

// The entry's lines behind the record's graphics. Room is made for every drawing point, a
// first one too (it draws from the font's origin), so no append passes what was reserved.
// False when memory runs out (the lines made before kept).
bool stroke_entry(GCO_Dimension2* d, const UF_DRF_ud_symbol_font_info_t& e, const Ud_Frame& f,
                  const Ud_Style& style)
{
    // An entry without points is no error: it draws nothing and the next entry goes on.
    if (e.points == nullptr || e.num_points <= 0) return true;
    // Counted beforehand so that the list grows once per entry; every point that is not a move
    // makes one line.
    int draws = 0;
    for (int i = 0; i < e.num_points; ++i)
        if (e.points[i].pen_status != NX_UD_PEN_MOVE) ++draws;
    if (draws > 0 && !grow_dim2_graphics(d, draws)) return false;
    Vec2 pen = f.base;
    for (int i = 0; i < e.num_points; ++i) {
        const UF_DRF_symbol_font_point_s& p = e.points[i];
        const bool move = p.pen_status == NX_UD_PEN_MOVE;
        if (kwl_debug())
            print_info_message("INFO : Point[%d] Pen status = %s X=%f Y=%f\n", i,
                               move ? "Move" : "Draw", pen.x, pen.y);
        // Each point is measured from the base and not from the previous point, so a move or a
        // failed rotation does not shift the points after it.
        const Vec2 r = turned(f.r, p.x * f.unit_x, p.y * f.unit_y);
        const Vec2 at{f.base.x + r.x, f.base.y + r.y};
        if (!move) {
            GCO_Dim2_Graphics* g = new_ud_line(pen, at, style);
            if (g == nullptr) return false;
            d->graphics[d->ngraphics++] = g;
        }
        // The pen advances on moves as well as draws. For move A, draw B, draw C, the lines are
        // A-B and B-C.
        pen = at;
    }
    return true;
}

} // namespace

int dr_ug_dim2_ud_symbol(GCO_Dimension2* dimension2, const int*, const double*, tag_t tag)
{
    if (dimension2 == nullptr) return -1;
    if (nx_read_tracing()) print_info_message("DEBG : Begin dr_ug_dim2_ud_symbol\n");
    int count = 0;
    UF_DRF_ud_symbol_font_info_t* entries = nullptr;
    int status = UF_DRF_ask_ud_symbol_font_info(tag, &count, &entries);
    // No font information is passed back as a status with an info message, and does not mark the
    // read as failed; missing symbol data further down does.
    if (status != 0) {
        if (nx_read_debugging())
            report_uf_failure("Failure asking UD symbol font information", status);
        print_info_message("INFO : No symbol data for Draft Aid Tag %d\n", static_cast<int>(tag));
        trace_end(status);
        return status;
    }
    const Ud_Style style = ud_style(tag);
    UF_DRF_symbol_data_t data;
    status = report_uf_failure("Failure asking UD symbol data", UF_DRF_ask_symbol_data(tag, &data));
    if (status != 0) {
        run_status.read_status = RUN_STATUS_FAILED;
        UF_DRF_free_font(count, &entries);
        trace_end(status);
        return status;
    }
    // One anchor serves all entries, so it is oriented once here; each entry then applies its own
    // packed font anchor in entry_frame.
    Vec3 a{data.anchor_point[0], data.anchor_point[1], data.anchor_point[2]};
    if (kwl_debug())
        print_info_message("INFO : Original anchor point = (%f %f %f)\n", a.x, a.y, a.z);
    orient_anchor(dimension2, tag, &a);
    if (kwl_debug())
        print_info_message("INFO : re-oriented anchor point = (%f %f %f)\n", a.x, a.y, a.z);
    int result = 0;
    // Stops at the first entry that runs out of memory. Lines from earlier entries stay in the
    // record, and the font entries are still freed below.
    for (int i = 0; i < count && entries != nullptr && result == 0; ++i)
        if (!stroke_entry(dimension2, entries[i], entry_frame(data, a, entries[i].anchor, tag),
                          style))
            result = out_of_memory("user-defined symbol lines", tag);
    UF_DRF_free_font(count, &entries);
    trace_end(result);
    return result;
}
