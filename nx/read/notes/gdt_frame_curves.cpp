// A feature control frame's lines and arcs as graphics of the display instance's record: scaled
// into the output's units, then into the plane of the record's first text block.
#include <cmath>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "nx/read/display_props.h"
#include "nx/read/notes/gdt_instance_steps.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf.h"
#include "runtime/interrupts.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The plane's orient counts as set once its entries add up past this (an all-zero one is unset).
constexpr double kOrientInUse = 1.0;
// Arcs already in the plane: trace(O x A) this close to 3.
constexpr double kSamePlane = 1e-8;

const char* const kNoFailText = "Unable to obtain UF error message";

// The error line with NX's text for the status, the read status failed: -1.
int curve_failure(const char* format, int status)
{
    char text[UF_UI_MAX_STRING_BUFSIZE] = "";
    const bool told = UF_get_fail_message(status, text) == 0 && text[0] != '\0';
    print_error_message(format, status, told ? text : kNoFailText);
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}

// The first text block's orient, or null when the record has none or it is unset.
const Mat3* orient_in_use(const GCO_Dimension2* record)
{
    if (record->ntext < 1 || record->text == nullptr || record->text[0] == nullptr) return nullptr;
    const Mat3& o = record->text[0]->orient;
    double sum = 0;
    for (const auto& row : o.m)
        for (double v : row) sum += std::fabs(v);
    return sum > kOrientInUse ? &o : nullptr;
}

// p . column j of o
double along(const double p[3], const Mat3& o, int j)
{
    return p[0] * o.m[0][j] + p[1] * o.m[1][j] + p[2] * o.m[2][j];
}

// The curve's display as a graphic's: its RGB colour, font and width.
Dim2_Graphic_Style curve_style(tag_t curve)
{
    int type = 0, subtype = 0, layer = 0, shown = 0, colour = 0, font = 0, width = 0;
    ask_object_display_props_ug(curve, &type, &subtype, &layer, &shown, &colour, &font, &width);
    Dim2_Graphic_Style s;
    s.colour = ug_colour_to_rgb(colour);
    s.line_font = font;
    s.line_density = LINE_DENSITY_NORMAL;
    s.line_width = static_cast<double>(width);
    return s;
}

GCO_Dim2_Graphics* append_entry(GCO_Dimension2* record, tag_t curve, int sub_type)
{
    GCO_Dim2_Graphics* g =
        append_dim2_graphic(record, DIM2_ROLE_UNKNOWN, sub_type, curve_style(curve));
    if (check_alloc(g, "util_gdt_display_instance") != 0)
        run_status.read_status = RUN_STATUS_FAILED;
    return g;
}

} // namespace

int util_gdt_fcf_line(tag_t line, GCO_Dimension2* record)
{
    if (record == nullptr) return -1;
    UF_CURVE_line_s l;
    const int status = UF_CURVE_ask_line_data(line, &l);
    if (status != 0) return curve_failure("Error %d asking fcf line data - %s \n", status);
    const double f = nx_length_factor();
    for (int i = 0; i < 3; ++i) {
        l.start_point[i] *= f;
        l.end_point[i] *= f;
    }
    print_debug_message("FCF line %.3f %.3f %.3f, %.3f %.3f %.3f\n", l.start_point[0],
                        l.start_point[1], l.start_point[2], l.end_point[0], l.end_point[1],
                        l.end_point[2]);
    Dim2_Line d{{l.start_point[0], l.start_point[1]}, {l.end_point[0], l.end_point[1]}};
    if (const Mat3* o = orient_in_use(record)) {
        d.start = {along(l.start_point, *o, 0), along(l.start_point, *o, 1)};
        d.end = {along(l.end_point, *o, 0), along(l.end_point, *o, 1)};
    }
    print_debug_message("FCF dim2 oriented line %.3f %.3f,  %.3f %.3f\n", d.start.x, d.start.y,
                        d.end.x, d.end.y);
    GCO_Dim2_Graphics* g = append_entry(record, line, DIM2_GEOM_LINE);
    if (g == nullptr) return -1;
    g->dim_graphics.dim_line = d;
    return 0;
}

namespace {

// The arc's centre and angles into the plane of o: centre (frame coordinates of a) in model
// space, then along o's axes; the angles turned by the arc's x axis as o sees it.
void arc_into_plane(UF_CURVE_arc_s* arc, const double a[9], const Mat3& o)
{
    double p[3];
    for (int j = 0; j < 3; ++j)
        p[j] = a[j] * arc->arc_center[0] + a[3 + j] * arc->arc_center[1] +
               a[6 + j] * arc->arc_center[2];
    arc->arc_center[0] = along(p, o, 0);
    arc->arc_center[1] = along(p, o, 1);
    const double r = std::atan2(along(a, o, 1), along(a, o, 0));
    arc->start_angle += r;
    arc->end_angle += r;
    print_debug_message("FCF dim2 arc %.3f %.3f %.3f\n", p[0], p[1], p[2]);
}

double trace_of_product(const Mat3& o, const double a[9])
{
    double t = 0;
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) t += o.m[i][k] * a[k * 3 + i];
    return t;
}

} // namespace

int util_gdt_fcf_arc(tag_t arc, GCO_Dimension2* record)
{
    if (record == nullptr) return -1;
    UF_CURVE_arc_s c;
    int status = UF_CURVE_ask_arc_data(arc, &c);
    if (status != 0) return curve_failure("Error %d asking fcf arc data - %s \n", status);
    const double f = nx_length_factor();
    for (double& v : c.arc_center) v *= f;
    c.radius *= f;
    print_debug_message("FCF arc center %.3f %.3f %.3f, radius %.3f, angles %.3f, %.3f\n",
                        c.arc_center[0], c.arc_center[1], c.arc_center[2], c.radius, c.start_angle,
                        c.end_angle);
    double a[9] = {};
    status = UF_CSYS_ask_matrix_values(c.matrix_tag, a);
    if (status != 0) return curve_failure("Error %d asking arc matrix data - %s \n", status);
    if (const Mat3* o = orient_in_use(record)) {
        if (std::fabs(trace_of_product(*o, a) - 3.0) > kSamePlane) arc_into_plane(&c, a, *o);
    } else if (record->ntext > 0 && record->text != nullptr && record->text[0] != nullptr) {
        // No plane yet: the arc's own becomes the block's.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) record->text[0]->orient.m[i][j] = a[i * 3 + j];
    }
    GCO_Dim2_Graphics* g = append_entry(record, arc, DIM2_GEOM_ARC);
    if (g == nullptr) return -1;
    g->dim_graphics.dim_arc = {
        {c.arc_center[0], c.arc_center[1]}, c.radius, c.start_angle, c.end_angle};
    return 0;
}
