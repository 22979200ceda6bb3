// A drawing's section line into a dimension2: the segments as graphics, the arrows as term
// symbols at the end they point from, the section views it makes marked on their view slots.
#include "nx/read/drawings/section_lines.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "addin/options/addin_settings.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

using Sxline_Query = int (*)(tag_t, double[3], tag_t*, int*, tag_t**, int*, tag_t**);

// Each NX section line kind: the call that gives its data and the variant it reads as.
struct Sxline_Kind {
    int nx_kind;
    Sxline_Query query;
    int sub_type;
};
constexpr Sxline_Kind SXLINE_KINDS[] = {
    {UF_DRAW_simple_sxline, UF_DRAW_ask_simple_sxline, DIM2_SUB_SXLINE_SIMPLE},
    {UF_DRAW_stepped_sxline, UF_DRAW_ask_stepped_sxline, DIM2_SUB_SXLINE_STEPPED},
    {UF_DRAW_revolved_sxline, UF_DRAW_ask_revolved_sxline, DIM2_SUB_SXLINE_REVOLVED},
    {UF_DRAW_half_sxline, UF_DRAW_ask_half_sxline, DIM2_SUB_SXLINE_HALF},
};

// NX fonts kept as line fonts; the NX widths read as densities of their own number.
constexpr int SXLINE_FONT_FIRST = 2;
constexpr int SXLINE_FONT_LAST = 7;
constexpr int SXLINE_WIDTH_HEAVY = 2;
constexpr int SXLINE_WIDTH_THIN = 3;
// An arrow pointing along its segment (within this, in radians) sits at the segment's end.
constexpr double SXLINE_ARROW_ALONG = 0.1;
constexpr double SXLINE_LINE_WIDTH = -1.0;

// What the kind's call gives; the lists are NX's, freed on destruction.
struct Sxline_Data {
    double direction[3] = {0, 0, 0};
    tag_t parent = NULL_TAG;
    int view_count = 0;
    tag_t* views = nullptr;
    int segment_count = 0;
    tag_t* segments = nullptr;
    Sxline_Data() = default;
    Sxline_Data(const Sxline_Data&) = delete;
    Sxline_Data& operator=(const Sxline_Data&) = delete;
    ~Sxline_Data()
    {
        UF_free(views);
        UF_free(segments);
    }
};

// The error line, then NX's text for the status; the section line is not read whole.
void report_with_fail_text(int status, const char* error)
{
    run_status.read_status = RUN_STATUS_FAILED;
    print_error_message(error, status);
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(status, text);
    print_message_continuation("%s\n", text);
}

// ---- the section line's display, kind and data

void ask_display(tag_t sxline, UF_DRAW_sxline_display_s* display, int* nx_kind)
{
    if (const int s = UF_DRAW_ask_sxline_display(sxline, display); s != 0)
        report_with_fail_text(s, "Error %d in asking Section Line Display\n");
    if (const int s = UF_DRAW_ask_sxline_type(sxline, nx_kind); s != 0)
        report_with_fail_text(s, "Error %d in asking Section Line Type\n");
}

// The row of NX's kind; null for a kind none reads.
const Sxline_Kind* kind_of(int nx_kind)
{
    for (const Sxline_Kind& k : SXLINE_KINDS)
        if (k.nx_kind == nx_kind) return &k;
    return nullptr;
}

// The kind's call: NX's status; a count NX gives without its list reads as none.
int query(const Sxline_Kind& kind, tag_t sxline, Sxline_Data* data)
{
    const int s = kind.query(sxline, data->direction, &data->parent, &data->view_count,
                             &data->views, &data->segment_count, &data->segments);
    if (data->views == nullptr || data->view_count < 0) data->view_count = 0;
    if (data->segments == nullptr || data->segment_count < 0) data->segment_count = 0;
    return s;
}

// The kind's data and the record's variant: false when the kind is unknown or NX fails.
bool ask_data(tag_t sxline, int nx_kind, GCO_Dimension2* d, Sxline_Data* data)
{
    const Sxline_Kind* kind = kind_of(nx_kind);
    if (kind == nullptr) {
        print_error_message("Error Section Line Type %d not recognised \n", nx_kind);
        run_status.read_status = RUN_STATUS_FAILED;
        return false;
    }
    d->sub_type = kind->sub_type;
    if (const int s = query(*kind, sxline, data); s != 0) {
        report_with_fail_text(s, "Error %d in getting Section Line Data\n");
        return false;
    }
    return true;
}

// ---- one segment

// A segment's curve as a line or an arc graphic, with its start and end points.
struct Segment_Shape {
    int sub_type = DIM2_GEOM_LINE;
    Dim2_Graphics_Geometry geometry{};
    Vec2 start{0, 0};
    Vec2 end{0, 0};
};

// The curve's shape; false after the error lines when it is neither a line nor an arc or NX
// cannot give it.
bool ask_shape(tag_t curve, int nx_type, int number, Segment_Shape* shape)
{
    int s = 0;
    if (nx_type == UF_line_type) {
        UF_CURVE_line_t l;
        s = UF_CURVE_ask_line_data(curve, &l);
        shape->start = {l.start_point[0], l.start_point[1]};
        shape->end = {l.end_point[0], l.end_point[1]};
        shape->geometry.dim_line = {shape->start, shape->end};
    } else if (nx_type == UF_circle_type) {
        UF_CURVE_arc_t a;
        s = UF_CURVE_ask_arc_data(curve, &a);
        shape->sub_type = DIM2_GEOM_ARC;
        const Vec2 c{a.arc_center[0], a.arc_center[1]};
        shape->geometry.dim_arc = {c, a.radius, a.start_angle, a.end_angle};
        // The arc's ends stand for its direction, as a straight segment's do.
        shape->start = {c.x + a.radius * std::cos(a.start_angle),
                        c.y + a.radius * std::sin(a.start_angle)};
        shape->end = {c.x + a.radius * std::cos(a.end_angle),
                      c.y + a.radius * std::sin(a.end_angle)};
    } else {
        print_error_message("Error unrecognised segment type in Section Line Data\n");
        run_status.read_status = RUN_STATUS_FAILED;
        return false;
    }
    if (s == 0) return true;
    print_error_message("Error %d in getting segment %d Section Line Curve\n", s, number);
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    UF_get_fail_message(s, text);
    print_message_continuation("%s\n", text);
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

// The curve's display as a graphic's style, and whether it is shown.
Dim2_Graphic_Style segment_style(tag_t curve, int* nx_type, bool* shown)
{
    int subtype = 0, layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
    ask_object_display_props_ug(curve, nx_type, &subtype, &layer, &take_it, &colour, &font, &width);
    Dim2_Graphic_Style style;
    style.colour = ug_colour_to_rgb(colour);
    style.line_font =
        font >= SXLINE_FONT_FIRST && font <= SXLINE_FONT_LAST ? font : LINE_FONT_SOLID;
    style.line_density = width == SXLINE_WIDTH_HEAVY  ? LINE_DENSITY_HEAVY
                         : width == SXLINE_WIDTH_THIN ? LINE_DENSITY_THIN
                                                      : LINE_DENSITY_NORMAL;
    style.line_width = SXLINE_LINE_WIDTH;
    *shown = take_it != 0;
    return style;
}

// An angle of atan2 turned half a turn, in [0, 2 pi).
double turned(double y, double x)
{
    const double a = std::atan2(y, x) - std::numbers::pi;
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

int term_variant(int arrow_style)
{
    switch (arrow_style) {
    case UF_DRAW_sxline_arrow_open: return TERM_OPEN;
    case UF_DRAW_sxline_arrow_filled: return TERM_FILLED;
    // Closed, and styles NX may add, read as the closed arrow NX draws by default.
    default: return TERM_CLOSED;
    }
}

// The arrow of graphic index g as a term symbol of the record, listed by the graphic.
bool add_arrow(GCO_Dimension2* d, int g, const Segment_Shape& shape,
               const UF_DRAW_sxline_display_s& display, const double direction[3])
{
    GCO_Dim2_Graphics* graphic = d->graphics[g];
    auto* symbols = static_cast<GCO_Dim2_Term_Symbol**>(gco_realloc(
        d->term_symbols, (static_cast<size_t>(d->nsymbols) + 1) * sizeof(GCO_Dim2_Term_Symbol*)));
    if (symbols == nullptr) return false;
    d->term_symbols = symbols;
    auto* listed = static_cast<int32_t*>(gco_realloc(
        graphic->term_symbols, (static_cast<size_t>(graphic->nsymbols) + 1) * sizeof(int32_t)));
    if (listed == nullptr) return false;
    graphic->term_symbols = listed;
    auto* s = static_cast<GCO_Dim2_Term_Symbol*>(gco_calloc(1, sizeof(GCO_Dim2_Term_Symbol)));
    if (s == nullptr) return false;
    const double a = turned(direction[1], direction[0]);
    const double along = turned(shape.end.y - shape.start.y, shape.end.x - shape.start.x);
    const bool at_end = std::fabs(along - a) < SXLINE_ARROW_ALONG;
    s->type = TERM_ARROW;
    s->sub_type = term_variant(display.arrow_style);
    s->assoc_graphics = g;
    s->visible = DRAFT_YES;
    s->length = display.arrow_length;
    s->diam = 2.0 * display.arrow_length * std::tan(display.arrow_angle * std::numbers::pi / 360.0);
    s->angle = a * 180.0 / std::numbers::pi;
    s->symbol_in = TERM_POINTS_IN;
    s->colour = s->int_colour = graphic->colour;
    s->line_font = graphic->line_font;
    s->line_density = graphic->line_density;
    s->line_width = SXLINE_LINE_WIDTH;
    s->location = at_end ? TERM_AT_END : TERM_AT_START;
    s->position = at_end ? shape.end : shape.start;
    graphic->term_symbols[graphic->nsymbols++] = d->nsymbols;
    d->term_symbols[d->nsymbols++] = s;
    return true;
}

// Segment i (from 0): its curve tag onto the members, its graphic and arrow into the record.
void read_segment(GCO_Dimension2* d, tag_t segment, int i, const UF_DRAW_sxline_display_s& display,
                  const double direction[3], std::vector<tag_t>* members)
{
    int type = 0;
    tag_t curve = NULL_TAG;
    if (const int s = UF_DRAW_ask_sxline_sxseg(segment, &type, &curve); s != 0) {
        print_error_message("Error %d in getting segment %d Section Line Data\n", s, i);
        char text[UF_UI_MAX_STRING_BUFSIZE] = "";
        UF_get_fail_message(s, text);
        print_message_continuation("%s\n", text);
        run_status.read_status = RUN_STATUS_FAILED;
        return; // no curve to stand for: the members take none
    }
    members->push_back(curve);
    int nx_type = 0;
    bool shown = false;
    const Dim2_Graphic_Style style = segment_style(curve, &nx_type, &shown);
    Segment_Shape shape;
    if (!ask_shape(curve, nx_type, i, &shape)) return;
    GCO_Dim2_Graphics* g = append_dim2_graphic(d, DIM2_ROLE_UNKNOWN, shape.sub_type, style);
    if (g == nullptr) return;
    g->dim_graphics = shape.geometry;
    g->visible = shown ? DRAFT_YES : DRAFT_NO;
    if (type == UF_DRAW_sxseg_arrow) add_arrow(d, d->ngraphics - 1, shape, display, direction);
}

// The view slots in [first, end) that hold one of the section views.
void mark_section_views(GCO_Data* slots, int first, int end, tag_t sxline, const Sxline_Data& data)
{
    for (int id = first; id < end; ++id) {
        const GCO_Data& s = slots[id];
        if (s.header == nullptr || s.header->entity_type != GCO_VIEW || s.entity == nullptr)
            continue;
        for (int k = 0; k < data.view_count; ++k) {
            if (s.he_id != static_cast<int32_t>(data.views[k])) continue;
            auto* view = static_cast<GCO_View*>(s.entity);
            view->view_type = SXLINE_SECTION_VIEW_TYPE;
            view->parent_view = static_cast<int32_t>(data.parent);
            view->section_line = static_cast<int32_t>(sxline);
        }
    }
}

} // namespace

int RD_section_line_UG(tag_t sxline, GCO_Data* slots, int slot, int* member_count,
                       std::vector<tag_t>* members)
{
    if (slots == nullptr || slot < 0 || member_count == nullptr || members == nullptr) return -1;
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    if (d == nullptr) return -1;
    d->dim_type = DIM2_KIND_SECTION_LINE;
    d->sub_type = DIM2_SUB_UNDEFINED;
    slots[slot].entity = d;

    UF_DRAW_sxline_display_s display;
    int nx_kind = 0;
    ask_display(sxline, &display, &nx_kind);
    Sxline_Data data;
    if (ask_data(sxline, nx_kind, d, &data)) {
        const std::size_t before = members->size();
        for (int i = 0; i < data.segment_count; ++i)
            read_segment(d, data.segments[i], i, display, data.direction, members);
        *member_count += static_cast<int>(members->size() - before);
        mark_section_views(slots, 0, slot, sxline, data);
    }
    if (addin_options.run.rddim_diags != 0) print_dimension2(d);
    return 0;
}

void mark_section_line_views_ug(GCO_Data* slots, int first, int end)
{
    if (slots == nullptr || first < 0) return;
    for (int id = first; id < end; ++id) {
        const GCO_Data& s = slots[id];
        if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2 || s.entity == nullptr ||
            static_cast<const GCO_Dimension2*>(s.entity)->dim_type != DIM2_KIND_SECTION_LINE ||
            s.he_id <= 0)
            continue;
        // NX's failures were reported when the line itself was read.
        const tag_t sxline = static_cast<tag_t>(s.he_id);
        int nx_kind = 0;
        const Sxline_Kind* kind = nullptr;
        Sxline_Data data;
        if (UF_DRAW_ask_sxline_type(sxline, &nx_kind) == 0 &&
            (kind = kind_of(nx_kind)) != nullptr && query(*kind, sxline, &data) == 0)
            mark_section_views(slots, first, end, sxline, data);
    }
}
