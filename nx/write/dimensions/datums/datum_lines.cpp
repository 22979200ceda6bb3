// Two short datum lines for an angular dimension: along its two extension lines from their
// starts, or from the centre of its dimension arc towards its two arrows; each a tenth of the
// way, so that NX measures the angle between the directions and nothing else of the lines.
#include "gco/store/records.h"
#include "nx/write/dimensions/associative/datum_objects.h"
#include "nx/write/dimensions/associative/drawing_views.h"
#include "nx/write/dimensions/datums/construction_geometry.h"
#include "nx/write/dimensions/datums/created_datums.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"

namespace {

constexpr const char* LINES_ROUTINE = "create_datum_lines";
// Each line's second point: NEAR_WEIGHT of its first point and FAR_WEIGHT of the far one.
constexpr double NEAR_WEIGHT = 0.9;
constexpr double FAR_WEIGHT = 0.1;
constexpr int LINE_COUNT = 2;

bool kwl_debug()
{
    return nx_write_environment.debug;
}

// One datum line in drawing coordinates: from first a tenth of the way to far.
struct Sheet_Line {
    double first[3] = {0, 0, 0};
    double far[3] = {0, 0, 0};
};

void set_xy(double out[3], const Vec2& p)
{
    out[0] = p.x;
    out[1] = p.y;
    out[2] = 0.0;
}

void second_point(const Sheet_Line& l, double out[3])
{
    for (int k = 0; k < 3; ++k) out[k] = NEAR_WEIGHT * l.first[k] + FAR_WEIGHT * l.far[k];
}

// The record's extension lines (line graphics of the extension role), in graphics order; at
// most max of them kept, all counted.
int extension_lines(const GCO_Dimension2* d, const Dim2_Line* lines[], int max)
{
    int n = 0;
    for (int i = 0; d->graphics != nullptr && i < d->ngraphics; ++i) {
        const GCO_Dim2_Graphics* g = d->graphics[i];
        if (g == nullptr || g->type != DIM2_ROLE_EXTENSION || g->sub_type != DIM2_GEOM_LINE)
            continue;
        if (n < max) lines[n] = &g->dim_graphics.dim_line;
        ++n;
    }
    return n;
}

// The positions of the record's arrows, in order; all counted, at most max kept.
int arrow_positions(const GCO_Dimension2* d, Vec2 positions[], int max)
{
    int n = 0;
    for (int i = 0; d->term_symbols != nullptr && i < d->nsymbols; ++i) {
        const GCO_Dim2_Term_Symbol* t = d->term_symbols[i];
        if (t == nullptr || t->type != TERM_ARROW) continue;
        if (n < max) positions[n] = t->position;
        ++n;
    }
    return n;
}

// The origin of the record's first dimension arc; false for none.
bool arc_origin(const GCO_Dimension2* d, Vec2* origin)
{
    for (int i = 0; d->graphics != nullptr && i < d->ngraphics; ++i) {
        const GCO_Dim2_Graphics* g = d->graphics[i];
        if (g == nullptr || g->type != DIM2_ROLE_DIMENSION || g->sub_type != DIM2_GEOM_ARC)
            continue;
        *origin = g->dim_graphics.dim_arc.origin;
        return true;
    }
    return false;
}

// The two extension lines' lines when the dimension has exactly two; false otherwise.
bool extension_plan(const GCO_Dimension2* d, int extension, Sheet_Line plan[LINE_COUNT])
{
    const Dim2_Line* lines[LINE_COUNT] = {nullptr, nullptr};
    if (extension != LINE_COUNT || extension_lines(d, lines, LINE_COUNT) != LINE_COUNT)
        return false;
    for (int k = 0; k < LINE_COUNT; ++k) {
        set_xy(plan[k].first, lines[k]->start);
        set_xy(plan[k].far, lines[k]->end);
    }
    return true;
}

// The two arrows of the record; -1 after the message when it has another number.
int arrow_pair(const GCO_Dimension2* d, Vec2 arrows[LINE_COUNT])
{
    if (arrow_positions(d, arrows, LINE_COUNT) == LINE_COUNT) return 0;
    print_debug_message("<DIM_INFO> - Unable to find two dimension arrows for datum line "
                        "creation\n");
    return -1;
}

// The lines from the dimension arc's centre towards the arrows; -1 after the message when the
// record has no dimension arc.
int arrow_plan(const GCO_Dimension2* d, const Vec2 arrows[LINE_COUNT], Sheet_Line plan[LINE_COUNT])
{
    Vec2 origin{};
    if (!arc_origin(d, &origin)) {
        print_debug_message("<DIM_INFO> - Unable to find arc origin for datum line creation\n");
        return -1;
    }
    for (int k = 0; k < LINE_COUNT; ++k) {
        set_xy(plan[k].first, origin);
        set_xy(plan[k].far, arrows[k]);
    }
    return 0;
}

// The first view of the map holding the drawing point; -1 for none.
int view_holding(const Created_Datums& c, const double p[3])
{
    for (int k = 0; c.view_map != nullptr && k < c.view_count; ++k) {
        const auto* v = slot_record<GCO_View>(c.slots, c.count, c.view_map[k], GCO_VIEW);
        if (v == nullptr || !is_point_in_view(*v, p[0], p[1])) continue;
        if (kwl_debug())
            print_debug_message("<DIAGS> - matching view gco id %d, view name '%s'\n",
                                c.view_map[k], v->name != nullptr ? v->name : "");
        return c.view_map[k];
    }
    return -1;
}

// The view of the first of the points that one holds; -1 after the message when none is.
int view_of_points(const Created_Datums& c, const double points[LINE_COUNT][3], const char* none)
{
    for (int k = 0; k < LINE_COUNT; ++k) {
        const int view = view_holding(c, points[k]);
        if (view >= 0) return view;
    }
    print_debug_message("%s", none);
    return -1;
}

// The lines of the plan through the view into the model, each a datum object in that view.
int make_model_lines(Created_Datums& c, int view, const Sheet_Line plan[LINE_COUNT])
{
    int status = 0;
    for (int k = 0; k < LINE_COUNT; ++k) {
        double start[3] = {plan[k].first[0], plan[k].first[1], plan[k].first[2]};
        double end[3];
        second_point(plan[k], end);
        if (map_view_point_to_model(c.slots, view, start) != 0 ||
            map_view_point_to_model(c.slots, view, end) != 0) {
            print_debug_message("<DIM_INFO> - Error - Unable to map datum line through view gco "
                                "id %d\n",
                                view);
            return -1;
        }
        UF_DRF_object_s* object = next_datum_object(c);
        if (object == nullptr) return -1;
        status = make_datum_line_ug(c, LINES_ROUTINE, *c.object_count, start, end, object);
        if (status == -1) return -1;
        object->object_view_tag = static_cast<tag_t>(c.slots[view].tg_id);
        ++*c.object_count;
    }
    return status;
}

// The lines of the plan on the sheet as they are, each a datum object in the drawing's view.
int make_sheet_lines(Created_Datums& c, tag_t drawing_view, const Sheet_Line plan[LINE_COUNT])
{
    int status = 0;
    for (int k = 0; k < LINE_COUNT; ++k) {
        double end[3];
        second_point(plan[k], end);
        UF_DRF_object_s* object = next_datum_object(c);
        if (object == nullptr) return -1;
        tag_t line = NULL_TAG;
        status = create_construction_line_ug(plan[k].first, end, &line);
        if (status != 0 || line == NULL_TAG) {
            print_debug_message("<DIM_INFO> - Error - Unable to create datum line\n");
            return -1;
        }
        if (kwl_debug())
            print_debug_message("<DIAGS> - Datum Line %d created (tag %d)\n", *c.object_count,
                                static_cast<int>(line));
        object->object_tag = line;
        object->object_assoc_type = NX_DRF_ASSOC_END_POINT;
        object->object_assoc_modifier = NX_DRF_END_FIRST;
        object->object_view_tag = drawing_view;
        ++*c.object_count;
    }
    return status;
}

bool usable(const Created_Datums& c)
{
    return c.record != nullptr && c.slots != nullptr && c.object_count != nullptr &&
           c.objects != nullptr;
}

} // namespace

int create_datum_lines(Created_Datums& c, int extension)
{
    if (!usable(c)) return -1;
    const auto* drawing = slot_record<GCO_Drawing>(c.slots, c.count, c.drawing, GCO_DRAWING);
    tag_t drawing_view = NULL_TAG;
    if (ask_drawing_view_tag_ug(drawing, &drawing_view) != 0) return -1;
    if (c.view_map == nullptr || c.view_count <= 0)
        return create_datum_dwg_lines(c, drawing_view, extension);
    Sheet_Line plan[LINE_COUNT];
    if (extension_plan(c.record, extension, plan)) {
        const double starts[LINE_COUNT][3] = {{plan[0].first[0], plan[0].first[1], 0},
                                              {plan[1].first[0], plan[1].first[1], 0}};
        const int view =
            view_of_points(c, starts, "<DIM_INFO> - Unable to find view for extension line ends\n");
        return view < 0 ? -1 : make_model_lines(c, view, plan);
    }
    Vec2 arrows[LINE_COUNT];
    if (arrow_pair(c.record, arrows) != 0) return -1;
    const double tips[LINE_COUNT][3] = {{arrows[0].x, arrows[0].y, 0},
                                        {arrows[1].x, arrows[1].y, 0}};
    const int view =
        view_of_points(c, tips, "<DIM_INFO> - Unable to find view for arrow position\n");
    if (view < 0 || arrow_plan(c.record, arrows, plan) != 0) return -1;
    return make_model_lines(c, view, plan);
}

int create_datum_dwg_lines(Created_Datums& c, tag_t drawing_view, int extension)
{
    if (!usable(c)) return -1;
    Sheet_Line plan[LINE_COUNT];
    if (!extension_plan(c.record, extension, plan)) {
        Vec2 arrows[LINE_COUNT];
        if (arrow_pair(c.record, arrows) != 0 || arrow_plan(c.record, arrows, plan) != 0) return -1;
    }
    return make_sheet_lines(c, drawing_view, plan);
}
