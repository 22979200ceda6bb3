// NX splines reduced to one line or arc graphic in the annotation plane, and polylines and arcs
// appended as symbol graphics styled like the record's own.
#include "nx/read/pmi/stroking/curve_graphics.h"

#include <cmath>

#include "gco/drafting/dim2_helpers.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "geometry/curves/curve_convert.h"
#include "nx/read/display_props.h"
#include "nx/read/reader_state.h"
#include "nx/read/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
const double kTwoPi = 2.0 * kPi;

double model_unit_factor()
{
    return part_units_factor > 0 ? part_units_factor : 1.0;
}

// The point carried by the transpose of the text's orient: model space into the text plane.
Vec3 into_text_plane(const Mat3& orient, Vec3 p)
{
    vec_mat3_multiply(&p, orient);
    return p;
}

// ---- spline to pcurve, line or arc

// The spline as a pcurve; null after its error line.
GCO_Pcurve* spline_pcurve(tag_t spline)
{
    UF_CURVE_spline_t data;
    if (report_uf_failure("UF_CURVE_ask_spline_data", UF_CURVE_ask_spline_data(spline, &data))) {
        print_error_message("ERROR: asking UG spline data \n");
        return nullptr;
    }
    void* record = nullptr;
    const int built = dr_ug_bcurve(data.num_poles, data.order, data.start_param, data.end_param,
                                   data.knots, data.poles, &record);
    UF_free(data.knots);
    UF_free(data.poles);
    if (built != 0 || record == nullptr) {
        print_error_message("ERROR: calling dr_ug_bcurve for spline tag %d\n",
                            static_cast<int>(spline));
        return nullptr;
    }
    return static_cast<GCO_Pcurve*>(record);
}

// A line within the tolerance, tried again ten times looser; the arc is tried with the
// tolerance in force. Exactly one of *line, *arc set on true.
bool line_or_arc(GCO_Pcurve* pcurve, GCO_String** line, GCO_Conic** arc)
{
    double tol = CURVE_GRAPHIC_TOL_MM / model_unit_factor();
    if (pcurve_to_line(pcurve, tol, line) != 0 || *line == nullptr) {
        *line = nullptr;
        tol *= CURVE_GRAPHIC_TOL_STEP;
        if (pcurve_to_line(pcurve, tol, line) != 0) *line = nullptr;
    }
    if (*line != nullptr) return true;
    if (pcurve_to_arc(pcurve, tol, arc) != 0) *arc = nullptr;
    return *arc != nullptr;
}

// The string's first segment as a line graphic when it has exactly two points; 0, or -1 when it
// has not (the store gives a hollow string when memory runs out) or memory runs out.
int append_line(GCO_Dimension2* record, const GCO_String* s, const Dim2_Graphic_Style& style)
{
    if (s->nsections > 1) {
        print_info_message("INFO : multiple line segments in converted pcurve\n");
        print_info_message("     : - only first segment currently processed\n");
    }
    const int npts = s->nsections > 0 ? s->sections[0].npts : 0;
    if (npts != 2) {
        print_info_message("INFO : numlocs in lineseg[0] = %d !!\n", npts);
        return -1;
    }
    const Mat3& orient = record->text[0]->orient;
    const double* p = s->sections[0].points;
    const Vec3 a = into_text_plane(orient, {p[0], p[1], p[2]});
    const Vec3 b = into_text_plane(orient, {p[3], p[4], p[5]});
    GCO_Dim2_Graphics* g = append_dim2_graphic(record, DIM2_ROLE_DIMENSION, DIM2_GEOM_LINE, style);
    if (g == nullptr) return -1;
    g->dim_graphics.dim_line = {{a.x, a.y}, {b.x, b.y}};
    return 0;
}

// Quadrant 1..4 of a direction by the signs of its components (zero counts as positive).
int direction_quadrant(double c, double s)
{
    if (c >= 0) return s >= 0 ? 1 : 4;
    return s >= 0 ? 2 : 3;
}

// Quadrant 1..4 of an angle taken in 0 .. 2 pi.
int angle_quadrant(double a)
{
    if (a <= kPi / 2) return 1;
    if (a <= kPi) return 2;
    if (a <= 1.5 * kPi) return 3;
    return 4;
}

struct Plane_Angle {
    double angle;
    int quadrant;
};

// The angle in 0 .. 2 pi of the direction (X, Y) in the text plane, quarter and half turns
// snapped to.
Plane_Angle plane_angle(double x, double y)
{
    const double r = x != 0 ? std::fabs(std::atan(y / x)) : (y != 0 ? kPi / 2 : 0.0);
    const double tol = CURVE_GRAPHIC_ANGLE_TOL;
    if (x >= 0) return y >= 0 ? Plane_Angle{r, 1} : Plane_Angle{kTwoPi - r, 4};
    if (std::fabs(r - kPi) < tol || r < tol) return {kPi, y >= 0 ? 2 : 3};
    if (y >= 0) return {std::fabs(r - kPi / 2) < tol ? kPi / 2 : kPi - r, 2};
    return {std::fabs(r - kPi / 2) < tol ? 1.5 * kPi : kPi + r, 3};
}

// The conic's angle carried into the text plane: its direction by the conic's orient, then by
// the transpose of the text's.
Plane_Angle carried_angle(const Mat3& conic_orient, const Mat3& orient, double a, bool start)
{
    const char* which = start ? "start" : "end";
    print_debug_message(start ? "INFO :  Original start angle = %f (quad = %d)\n"
                              : "INFO :  Original end angle = %f (quad = %d)\n",
                        a, direction_quadrant(std::cos(a), std::sin(a)));
    const Vec3 d{std::cos(a), std::sin(a), 0.0};
    Vec3 model;
    mat3_apply(conic_orient, d, &model);
    const Vec3 p = into_text_plane(orient, model);
    print_debug_message("INFO : %s angle pt (%f %f %f) transformed to (%f %f %f)\n", which, d.x,
                        d.y, d.z, p.x, p.y, p.z);
    const Plane_Angle out = plane_angle(p.x, p.y);
    print_debug_message("INFO : old %s angle (%f) - new %s angle (%f)\n", which, a, which,
                        out.angle);
    print_debug_message(start ? "INFO :  final new start angle = %f (quad = %d)\n"
                              : "INFO :  Calculated new end angle = %f (quad = %d)\n",
                        out.angle, out.quadrant);
    return out;
}

// The end that follows from the start and the sweep: along the sweep when the two matrices keep
// the turning sense of the conic's plane, against it when they mirror it. The carried end is
// taken as it when the two name one direction (they differ by whole turns); otherwise the
// carried end stays.
double derived_end(const Mat3& conic_orient, const Mat3& orient, double start, Plane_Angle end,
                   double sweep)
{
    Vec3 normal;
    mat3_apply(conic_orient, Vec3{0, 0, 1}, &normal);
    const bool mirrored = into_text_plane(orient, normal).z < 0;
    if (mirrored) print_debug_message("INFO : start - end quad reversed\n");
    const double derived = mirrored ? start - sweep : start + sweep;
    const double turns = std::round((derived - end.angle) / kTwoPi);
    if (std::fabs(derived - end.angle - turns * kTwoPi) < CURVE_GRAPHIC_ANGLE_TOL) return derived;
    const int calc = angle_quadrant(derived - std::floor(derived / kTwoPi) * kTwoPi);
    if (calc != end.quadrant)
        print_debug_message("INFO : quad diff (calc = %d, derived = %d)\n", calc, end.quadrant);
    return end.angle;
}

// The arc as an arc graphic in the text plane; 0, or -1 when memory runs out.
int append_arc(GCO_Dimension2* record, const GCO_Conic* c, const Dim2_Graphic_Style& style)
{
    const Mat3& orient = record->text[0]->orient;
    Vec3 model;
    mat3_apply(c->orient, c->vertex, &model);
    const Vec3 centre = into_text_plane(orient, model);
    const double s = c->start_angle, e = c->end_angle, sweep = e - s;
    print_debug_message("INFO : (igra=%d) Diff between end and start angles = %f - %f = %f\n",
                        record->ngraphics, e, s, sweep);
    const double start = carried_angle(c->orient, orient, s, true).angle;
    const Plane_Angle end = carried_angle(c->orient, orient, e, false);
    double finish = derived_end(c->orient, orient, start, end, sweep);
    print_debug_message("INFO :  final new end angle = %f\n", finish);
    double begin = start;
    if (begin > finish) {
        print_debug_message("INFO : start and end angles flipped\n");
        std::swap(begin, finish);
    }
    GCO_Dim2_Graphics* g = append_dim2_graphic(record, DIM2_ROLE_DIMENSION, DIM2_GEOM_ARC, style);
    if (g == nullptr) return -1;
    g->dim_graphics.dim_arc = {{centre.x, centre.y}, c->hmajor, begin, finish};
    return 0;
}

// The spline's colour as RGB; 0 when its display cannot be asked.
int spline_colour(tag_t spline)
{
    UF_OBJ_disp_props_t props;
    if (report_uf_failure("UF_OBJ_ask_display_properties",
                          UF_OBJ_ask_display_properties(spline, &props)))
        return 0;
    return ug_colour_to_rgb(props.color);
}

// ---- symbol graphics

// The style symbol graphics take: the record's first graphic's, else text 0's first sub-text's
// colour and density, else the defaults.
Dim2_Graphic_Style symbol_style(const GCO_Dimension2& d)
{
    Dim2_Graphic_Style style;
    if (d.ngraphics > 0 && d.graphics != nullptr && d.graphics[0] != nullptr) {
        const GCO_Dim2_Graphics& g = *d.graphics[0];
        style.colour = g.colour;
        style.line_font = g.line_font;
        style.line_density = g.line_density;
        style.line_width = g.line_width;
        return style;
    }
    const Gco_char_block2* t = d.ntext > 0 && d.text != nullptr ? d.text[0] : nullptr;
    if (t != nullptr && t->nstxt > 0 && t->stxt != nullptr && t->stxt[0] != nullptr) {
        style.colour = t->stxt[0]->params.colour;
        style.line_density = t->stxt[0]->params.text_density;
    }
    return style;
}

} // namespace

int add_spline_dim2_graphic(tag_t spline, GCO_Dimension2* record)
{
    if (record == nullptr || record->ntext < 1 || record->text == nullptr ||
        record->text[0] == nullptr) {
        print_error_message("ERROR: Can't add graphics to dim2 - no text (orient)\n");
        return -1;
    }
    Dim2_Graphic_Style style;
    style.colour = spline_colour(spline);
    GCO_Pcurve* pcurve = spline_pcurve(spline);
    if (pcurve == nullptr) return -1;
    GCO_String* line = nullptr;
    GCO_Conic* arc = nullptr;
    const bool found = line_or_arc(pcurve, &line, &arc);
    free_pcurve(&pcurve);
    if (!found) {
        print_info_message(
            "INFO : pcurve can not be approxinmated to a line or arc - missing graphics\n");
        return -1;
    }
    int result = 0;
    if (line != nullptr) {
        result = append_line(record, line, style);
        free_string(&line);
    } else {
        result = append_arc(record, arc, style);
        free_conic(&arc);
    }
    return result;
}

int grow_graphics_arrays_ug(GCO_Dimension2* record, const double* points, int num_points)
{
    if (record == nullptr || points == nullptr) return -1;
    if (num_points < 2) return 0;
    // Room and entries for all first, so that a shortage adds none.
    if (!grow_dim2_graphics(record, num_points - 1)) return -1;
    const Dim2_Graphic_Style style = symbol_style(*record);
    const int first = record->ngraphics;
    for (int i = 0; i + 1 < num_points; ++i) {
        GCO_Dim2_Graphics* g = new_dim2_graphic(DIM2_ROLE_SYMBOL, DIM2_GEOM_LINE, style);
        if (g == nullptr) {
            for (int k = first; k < first + i; ++k) free_dim2_graphics(&record->graphics[k]);
            return -1;
        }
        const double* p = points + 3 * i;
        g->dim_graphics.dim_line = {{p[0], p[1]}, {p[3], p[4]}};
        record->graphics[first + i] = g;
    }
    record->ngraphics = first + num_points - 1;
    return 0;
}

int append_arc_graphic_ug(GCO_Dimension2* record, const double centre[2], double radius,
                          double start_angle, double end_angle)
{
    if (record == nullptr || centre == nullptr) return -1;
    GCO_Dim2_Graphics* g =
        append_dim2_graphic(record, DIM2_ROLE_SYMBOL, DIM2_GEOM_ARC, symbol_style(*record));
    if (g == nullptr) return -1;
    g->dim_graphics.dim_arc = {{centre[0], centre[1]}, radius, start_angle, end_angle};
    return 0;
}
