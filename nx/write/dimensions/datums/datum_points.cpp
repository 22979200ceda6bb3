// Two datum points for a linear dimension: at its extension lines' starts or its arrows, seen
// through the drawing view that holds both.
#include <cmath>
#include <vector>

#include "gco/store/records.h"
#include "nx/write/dimensions/associative/drawing_views.h"
#include "nx/write/dimensions/datums/datum_creator_steps.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "runtime/messages.h"

namespace {

constexpr const char* ROUTINE = "create_datum_points";
// Drawing coordinates closer than this are one (an axis-parallel line, lines of one length).
constexpr double FLAT_TOL = 0.001;
// The two points a linear dimension is measured between.
constexpr int POINT_PAIR = 2;

bool kwl_debug()
{
    return nx_write_environment.debug;
}

// The extension lines of the record (line graphics of the extension role), in graphics order.
std::vector<GCO_Dim2_Graphics*> extension_lines(const GCO_Dimension2& d)
{
    std::vector<GCO_Dim2_Graphics*> lines;
    for (int i = 0; i < d.ngraphics && d.graphics != nullptr; ++i) {
        GCO_Dim2_Graphics* g = d.graphics[i];
        if (g != nullptr && g->type == DIM2_ROLE_EXTENSION && g->sub_type == DIM2_GEOM_LINE)
            lines.push_back(g);
    }
    return lines;
}

// An axis-parallel extension line seen along its axis: near and far coordinates, and length.
struct Line_Span {
    double near = 0, far = 0, length = 0;
};

bool span_of(const Dim2_Line& line, Line_Span* span)
{
    if (std::fabs(line.start.x - line.end.x) < FLAT_TOL) {
        *span = {line.start.y, line.end.y, std::fabs(line.start.y - line.end.y)};
        return true;
    }
    if (std::fabs(line.start.y - line.end.y) < FLAT_TOL) {
        *span = {line.start.x, line.end.x, std::fabs(line.start.x - line.end.x)};
        return true;
    }
    return false;
}

// Point association wants the lines' starts at the measured geometry: two lines of different
// lengths whose far ends spread more than their near ones were drawn the other way round.
void orient_extension_lines(const std::vector<GCO_Dim2_Graphics*>& lines)
{
    std::vector<Line_Span> spans;
    for (GCO_Dim2_Graphics* g : lines) {
        Line_Span s;
        if (span_of(g->dim_graphics.dim_line, &s)) spans.push_back(s);
    }
    if (spans.size() != POINT_PAIR || std::fabs(spans[0].length - spans[1].length) <= FLAT_TOL)
        return;
    if (std::fabs(spans[0].far - spans[1].far) <= std::fabs(spans[0].near - spans[1].near)) return;
    print_debug_message("DEBUG : Flipping extension line start/end points\n");
    for (GCO_Dim2_Graphics* g : lines) {
        Dim2_Line& l = g->dim_graphics.dim_line;
        const Vec2 start = l.start;
        l.start = l.end;
        l.end = start;
    }
}

bool view_holds(const Created_Datums& c, int view, const Vec2 points[POINT_PAIR])
{
    const auto* v = slot_record<GCO_View>(c.slots, c.count, view, GCO_VIEW);
    return v != nullptr && is_point_in_view(*v, points[0].x, points[0].y) &&
           is_point_in_view(*v, points[1].x, points[1].y);
}

// The datum view when it holds both starts; else the one view, or the smallest, that does.
int view_of_starts(const Created_Datums& c, int datum_view, const Vec2 points[POINT_PAIR])
{
    if (view_holds(c, datum_view, points)) {
        if (kwl_debug())
            print_debug_message("<DIAGS> - matching datum view gco id %d, view name '%s'\n",
                                datum_view, datum_view_name(c, datum_view));
        return datum_view;
    }
    std::vector<int> candidates;
    for (int k = 0; k < c.view_count; ++k) {
        if (!view_holds(c, c.view_map[k], points)) continue;
        if (kwl_debug())
            print_debug_message("<DIAGS> - matching view gco id %d, view name '%s'\n",
                                c.view_map[k], datum_view_name(c, c.view_map[k]));
        candidates.push_back(c.view_map[k]);
    }
    if (candidates.empty()) return -1;
    if (candidates.size() == 1) return candidates[0];
    return select_smallest_view(c.slots, candidates.data(), static_cast<int>(candidates.size()));
}

// The arrow positions (terminator symbols of the arrow kind, in order); false unless two.
bool arrow_positions(const GCO_Dimension2& d, Vec2 points[POINT_PAIR])
{
    int n = 0;
    for (int i = 0; i < d.nsymbols && d.term_symbols != nullptr; ++i) {
        const GCO_Dim2_Term_Symbol* s = d.term_symbols[i];
        if (s == nullptr || s->type != TERM_ARROW) continue;
        if (n < POINT_PAIR) points[n] = s->position;
        ++n;
    }
    return n == POINT_PAIR;
}

int view_of_arrows(const Created_Datums& c, int datum_view, const Vec2 points[POINT_PAIR])
{
    if (view_holds(c, datum_view, points)) return datum_view;
    for (int k = 0; k < c.view_count; ++k)
        if (view_holds(c, c.view_map[k], points)) return c.view_map[k];
    return -1;
}

// The datum view: the view of the picture every datum shares, -1 when they differ or none.
int shared_datum_view(const Created_Datums& c)
{
    const GCO_Dimension2& d = *c.record;
    if (d.ndatum <= 0 || d.datum == nullptr || d.datum[0] == nullptr) return -1;
    const int picture = d.datum[0]->picture;
    for (int i = 1; i < d.ndatum; ++i)
        if (d.datum[i] == nullptr || d.datum[i]->picture != picture) return -1;
    const int view = first_view_numbered(c, picture);
    if (view >= 0 && kwl_debug())
        print_debug_message("<DIAGS> - datum view gco id %d, view name '%s'\n", view,
                            datum_view_name(c, view));
    return view;
}

// The two drawing points and the view that holds them, from the extension lines or the
// arrows; -1 for none.
int points_and_view(const Created_Datums& c, int datum_view, Vec2 points[POINT_PAIR])
{
    int extension = 0, arrows = 0;
    count_dim2_ext_lines_and_arrows(c.record, &extension, &arrows);
    int view = -1;
    if (extension == POINT_PAIR) {
        const std::vector<GCO_Dim2_Graphics*> lines = extension_lines(*c.record);
        if (lines.size() == POINT_PAIR) {
            if (nx_write_settings.pt_assoc != 0) orient_extension_lines(lines);
            points[0] = lines[0]->dim_graphics.dim_line.start;
            points[1] = lines[1]->dim_graphics.dim_line.start;
            view = view_of_starts(c, datum_view, points);
        }
    }
    if (view < 0 && arrows == POINT_PAIR && arrow_positions(*c.record, points))
        view = view_of_arrows(c, datum_view, points);
    return view;
}

// One datum point: the drawing position kept in the entry, the point made in the model. False
// (after the error line) when there is no entry left or no way into the model; *status the
// last NX step's.
bool make_point_entry(Created_Datums& c, int view, const Vec2& at, int* status)
{
    UF_DRF_object_s* entry = next_datum_object(c);
    if (entry == nullptr) return false;
    entry->object_tag = NULL_TAG;
    entry->object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    entry->object_assoc_modifier = 0;
    entry->assoc_dwg_pos[0] = at.x;
    entry->assoc_dwg_pos[1] = at.y;
    double point[3] = {at.x, at.y, 0};
    if (point_to_model(c, view, point) != 0) return false;
    *status = make_datum_point_ug(c, ROUTINE, point, entry);
    entry->object_view_tag = slot_tag(c, view);
    datum_entry_done(c);
    return true;
}

} // namespace

int create_datum_points(Created_Datums& c)
{
    if (c.record == nullptr || c.object_count == nullptr) return -1;
    for (int i = 0; i < c.record->ndatum && c.record->datum != nullptr; ++i)
        if (c.record->datum[i] != nullptr && dim_point_is_param(c.record->datum[i]->dim_point))
            return create_datum_param_points(c);
    const int datum_view = shared_datum_view(c);
    const GCO_Drawing* drawing = slot_record<GCO_Drawing>(c.slots, c.count, c.drawing, GCO_DRAWING);
    tag_t drawing_view = NULL_TAG;
    if (drawing == nullptr || ask_drawing_view_tag_ug(drawing, &drawing_view) != 0) return -1;
    if (c.view_count <= 0 || c.view_map == nullptr) return create_datum_dwg_points(c, drawing_view);
    Vec2 points[POINT_PAIR] = {};
    const int view = points_and_view(c, datum_view, points);
    if (view < 0) {
        print_debug_message("<DIM_INFO> - Unable to find view for extension line/arrow pos - "
                            "assuming draw view\n");
        return create_datum_dwg_points(c, drawing_view);
    }
    int status = 0;
    for (const Vec2& at : points)
        if (!make_point_entry(c, view, at, &status)) return -1;
    return status;
}
