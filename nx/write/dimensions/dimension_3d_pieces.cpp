/*
 * Turns the parts of a dimension2 record into arrows, arcs, lines and text rows in the coordinates
 * of one annotation plane. The plane is worked out first from the first text; conics and pcurves,
 * which are stored in model space, are projected onto it, while lines, arcs, symbols and texts are
 * already in plane coordinates. The add functions append to a shared Assorted_Sets and skip a bad
 * piece without stopping the others, marking the write as failed where the piece is an error.
 * Freeing the frames of a basic value changes the record itself and has to happen before the texts
 * are added.
 */
#include "nx/write/dimensions/dimension_3d_pieces.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/curve_records.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/write/drafting/slot_records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr double RADIANS_PER_DEGREE = PI / 180.0;
// A text plane this close to the model origin is taken as through it.
constexpr double PLANE_HEIGHT_ZERO = 1e-6;

// One line of the arrowhead table: a symbol kind with its NX arrowhead for the open variant and
// for the rest.
struct Arrowhead_Row {
    int kind;
    int open;  // of the open variant
    int other; // of every other variant
};
// Kinds without an open variant of their own repeat the same value in both columns. TERM_NONE is
// listed, so it counts as mapped and gives an arrow entry with no head; a kind that is not listed
// comes out as NX_ARROWHEAD_UNMAPPED and gives no arrow at all.
constexpr Arrowhead_Row ARROWHEADS[] = {
    {TERM_NONE, NX_ARROWHEAD_NONE, NX_ARROWHEAD_NONE},
    {TERM_ARROW, NX_ARROWHEAD_OPEN, NX_ARROWHEAD_CLOSED},
    {TERM_TRIANGLE, NX_ARROWHEAD_OPEN, NX_ARROWHEAD_CLOSED},
    {TERM_CROSS, NX_ARROWHEAD_ARCH_CROSS, NX_ARROWHEAD_ARCH_CROSS},
    {TERM_X, NX_ARROWHEAD_ARCH_CROSS, NX_ARROWHEAD_ARCH_CROSS},
    {TERM_SLASH, NX_ARROWHEAD_ARCH_CROSS, NX_ARROWHEAD_ARCH_CROSS},
    {TERM_DOT, NX_ARROWHEAD_DOT, NX_ARROWHEAD_DOT},
    {TERM_CIRCLE, NX_ARROWHEAD_ORIGIN_SYMBOL, NX_ARROWHEAD_ORIGIN_SYMBOL},
};

// The axes are stored as columns: 0 is X, 1 is Y and 2 is the normal.
Vec3 column(const Mat3& m, int c)
{
    return Vec3{m.m[0][c], m.m[1][c], m.m[2][c]};
}

// A model point in plane coordinates.
void to_plane(const Dim3d_Plane& plane, const Vec3& p, double* x, double* y)
{
    // Dot products with the X and Y axes are enough because the axes are unit vectors at right
    // angles. The distance along the normal is dropped, so a point off the plane lands at its foot
    // on it.
    const Vec3 d{p.x - plane.origin.x, p.y - plane.origin.y, p.z - plane.origin.z};
    *x = point_dot(d, column(plane.axes, 0));
    *y = point_dot(d, column(plane.axes, 1));
}

void fail_write()
{
    run_status.write_status = RUN_STATUS_FAILED;
}

// NX takes no value that is not finite, and one such would cost the whole annotation.
bool finite_or_skipped(int id, const char* what, int index, std::initializer_list<double> values)
{
    // The first bad value settles it: one message, the failed status and false, on which the
    // caller leaves the piece out.
    for (double v : values) {
        if (std::isfinite(v)) continue;
        print_error_message("Error - Dimension %d %s %d has values that are not finite - skipped\n",
                            id, what, index);
        fail_write();
        return false;
    }
    return true;
}

// Told once per run, by the flag in nx_write_run, however many fills there are. It leaves the
// write status alone, unlike the other skipped graphics.
void tell_fsol_unsupported()
{
    if (nx_write_run.fsol_graphics_told) return;
    nx_write_run.fsol_graphics_told = true;
    print_info_message("INFO : Filled Polyline PMI via Fsol NOT supported\n");
}

void add_conic(GCO_Data* slots, int count, int id, int k, const GCO_Dim2_Graphics& g,
               const Dim3d_Plane& plane, Assorted_Sets& sets)
{
    const int conic_id = g.dim_graphics.dim_conic;
    const GCO_Conic* c = slot_record<const GCO_Conic>(slots, count, conic_id, GCO_CONIC);
    if (c == nullptr) {
        print_error_message("Error - Graphics %d of dimension %d: conic %d is not a conic of the "
                            "model\n",
                            k, id, conic_id);
        fail_write();
        return;
    }
    // Any conic that is not a circular arc ends here as well and shares the fill message.
    if (c->type != CONIC_KIND_ARC) {
        tell_fsol_unsupported();
        return;
    }
    const Dim3d_Arc a = dim3d_conic_arc(*c, plane);
    if (finite_or_skipped(id, "Graphics", k, {a.cx, a.cy, a.radius, a.start, a.end}))
        add_assorted_arc(sets, a.cx, a.cy, a.radius, a.start, a.end);
}

void add_pcurve(GCO_Data* slots, int count, int id, int k, const GCO_Dim2_Graphics& g,
                const Dim3d_Plane& plane, Assorted_Sets& sets)
{
    const int pcurve_id = g.dim_graphics.dim_pcurve;
    const GCO_Pcurve* p = slot_record<const GCO_Pcurve>(slots, count, pcurve_id, GCO_PCURVE);
    if (p == nullptr) {
        print_error_message("Error - Graphics %d of dimension %d: pcurve %d is not a pcurve of "
                            "the model\n",
                            k, id, pcurve_id);
        fail_write();
        return;
    }
    // At degree 1 the curve is the polyline through its control points, so the points can be drawn
    // as they are. From degree 2 on the curve leaves them and the polyline would have the wrong
    // shape.
    if (p->degree > 1) {
        print_error_message("Error - Graphics pcurve deg > 1 not supported, dimension %d\n", id);
        fail_write();
        return;
    }
    std::vector<double> xy;
    if (!dim3d_pcurve_points(*p, plane, &xy)) {
        print_error_message("Error - Graphics %d of dimension %d: pcurve %d has fewer than two "
                            "points\n",
                            k, id, pcurve_id);
        fail_write();
        return;
    }
    // One bad point drops the whole polyline; leaving out just that point would join its
    // neighbours with a line that is not in the source.
    for (size_t i = 0; i < xy.size(); i += 2)
        if (!finite_or_skipped(id, "Graphics", k, {xy[i], xy[i + 1]})) return;
    add_assorted_polyline(sets, xy.data(), static_cast<int>(xy.size() / 2));
}

void add_graphics_entry(GCO_Data* slots, int count, int id, int k, const GCO_Dim2_Graphics& g,
                        const Dim3d_Plane& plane, Assorted_Sets& sets)
{
    // The sub_type selects the geometry and so which member of dim_graphics may be read. Arc
    // angles are passed on as stored, with no conversion from degrees as symbols need.
    switch (g.sub_type) {
    case DIM2_GEOM_LINE: {
        const Dim2_Line& l = g.dim_graphics.dim_line;
        if (finite_or_skipped(id, "Graphics", k, {l.start.x, l.start.y, l.end.x, l.end.y}))
            add_assorted_line(sets, l.start.x, l.start.y, l.end.x, l.end.y);
        break;
    }
    case DIM2_GEOM_ARC: {
        const Dim2_Arc& a = g.dim_graphics.dim_arc;
        if (finite_or_skipped(id, "Graphics", k,
                              {a.origin.x, a.origin.y, a.radius, a.start_angle, a.end_angle}))
            add_assorted_arc(sets, a.origin.x, a.origin.y, a.radius, a.start_angle, a.end_angle);
        break;
    }
    case DIM2_GEOM_CONIC: add_conic(slots, count, id, k, g, plane, sets); break;
    case DIM2_GEOM_PCURVE: add_pcurve(slots, count, id, k, g, plane, sets); break;
    case DIM2_GEOM_FSOL: tell_fsol_unsupported(); break;
    default:
        print_error_message("Error - Invalid DIM2 Graphics subtype %d dimension %d\n", g.sub_type,
                            id);
        fail_write();
        break;
    }
}

// Looks at the role of an entry (type), not at its geometry (sub_type); one entry with the basic
// role is enough.
bool has_basic_box(const GCO_Dimension2& d)
{
    for (int k = 0; d.graphics != nullptr && k < d.ngraphics; ++k)
        if (d.graphics[k] != nullptr && d.graphics[k]->type == DIM2_ROLE_BASIC_TOL) return true;
    return false;
}

bool has_subtexts(const Gco_char_block2* t)
{
    return t != nullptr && t->nstxt > 0 && t->stxt != nullptr;
}

} // namespace

Dim3d_Plane dim3d_plane_of(const GCO_Dimension2& d)
{
    Dim3d_Plane plane{};
    const Gco_char_block2* first = d.ntext > 0 && d.text != nullptr ? d.text[0] : nullptr;
    if (first == nullptr) {
        mat3_identity(&plane.axes);
        return plane;
    }
    // The x and y of the text's origin play no part: they are positions within the plane, and only
    // z tells how far the plane lies from the model origin.
    plane.axes = first->orient;
    plane.from_text = true;
    const double z = first->origin.z;
    // The height is measured along the normal. With z = 25 and normal (0,0,1) the plane's origin
    // is (0,0,25); with z = 0.0000005 it stays at the model origin.
    if (std::fabs(z) > PLANE_HEIGHT_ZERO) {
        const Vec3 normal = column(plane.axes, 2);
        plane.origin = Vec3{z * normal.x, z * normal.y, z * normal.z};
    }
    return plane;
}

int dim3d_arrowhead_type(const GCO_Dim2_Term_Symbol& s)
{
    for (const Arrowhead_Row& row : ARROWHEADS)
        if (row.kind == s.type) return s.sub_type == TERM_OPEN ? row.open : row.other;
    return NX_ARROWHEAD_UNMAPPED;
}

Dim3d_Arrow dim3d_arrow_of(const GCO_Dim2_Term_Symbol& s, int type)
{
    Dim3d_Arrow a{type, s.position.x, s.position.y, s.angle * RADIANS_PER_DEGREE};
    if (s.type == TERM_TRIANGLE) {
        // Turns the angle by half a circle, choosing the sign so that an angle from 0 up to a full
        // turn stays in that range: 270 degrees becomes 90, 0 becomes 180. The shift then uses the
        // turned angle. A triangle at (10,5) with angle 0 and length 3 gives an arrow at (13,5)
        // with angle PI.
        a.angle += a.angle >= PI ? -PI : PI;
        a.x -= s.length * std::cos(a.angle);
        a.y -= s.length * std::sin(a.angle);
    }
    return a;
}

Dim3d_Arc dim3d_conic_arc(const GCO_Conic& c, const Dim3d_Plane& plane)
{
    Vec3 centre, c0, c1, c2;
    mat3_apply_axes(c.vertex, c.orient, &centre, &c0, &c1, &c2);
    Dim3d_Arc a{0, 0, c.hmajor, 0, 0};
    to_plane(plane, centre, &a.cx, &a.cy);
    // The angle of the conic's own x axis in the plane; a conic facing away from the plane's
    // normal runs clockwise there.
    const Vec3 x = column(plane.axes, 0), y = column(plane.axes, 1), z = column(plane.axes, 2);
    // The direction of the conic's x axis, measured from the plane's X axis; the conic's own
    // angles count from there.
    const double turn = std::atan2(point_dot(c0, y), point_dot(c0, x));
    Vec3 normal;
    vec_cross(c0, c1, &normal);
    if (point_dot(normal, z) < 0) {
        // Seen from the other side the angles run backwards, so they are subtracted, and start and
        // end change places to keep the arc counter-clockwise. With turn 0, an arc from 0 to PI/2
        // becomes one from -PI/2 to 0.
        a.start = turn - c.end_angle;
        a.end = turn - c.start_angle;
    } else {
        a.start = turn + c.start_angle;
        a.end = turn + c.end_angle;
    }
    return a;
}

bool dim3d_pcurve_points(const GCO_Pcurve& p, const Dim3d_Plane& plane, std::vector<double>* xy)
{
    constexpr int VALUES_PER_POINT = 4; // x, y, z, weight
    // Checked before the resize, so a count of zero or below never reaches it.
    if (p.points == nullptr || p.npoints < 2) return false;
    xy->resize(2 * static_cast<size_t>(p.npoints));
    for (int i = 0; i < p.npoints; ++i) {
        // The weight is stepped over, not applied. Point 2 is read from values 8 to 10 and written
        // to xy[4] and xy[5].
        const double* q = p.points + VALUES_PER_POINT * static_cast<size_t>(i);
        const Vec3 point{q[0] + p.origin.x, q[1] + p.origin.y, q[2] + p.origin.z};
        to_plane(plane, point, &(*xy)[2 * i], &(*xy)[2 * i + 1]);
    }
    return true;
}

void add_dim3d_arrows(const GCO_Dimension2& d, int id, Assorted_Sets& sets)
{
    for (int k = 0; d.term_symbols != nullptr && k < d.nsymbols; ++k) {
        const GCO_Dim2_Term_Symbol* s = d.term_symbols[k];
        // A hidden symbol is passed over in silence, before its kind is looked up, so it does not
        // cause the warning below.
        if (s == nullptr || s->visible != DRAFT_YES) continue;
        const int type = dim3d_arrowhead_type(*s);
        if (type == NX_ARROWHEAD_UNMAPPED) {
            print_warn_message("Warning - Dimension %d Symbol %d - processed as graphics\n", id, k);
            continue;
        }
        const Dim3d_Arrow a = dim3d_arrow_of(*s, type);
        if (finite_or_skipped(id, "Symbol", k, {a.x, a.y, a.angle}))
            add_assorted_arrow(sets, a.type, a.x, a.y, a.angle);
    }
}

void add_dim3d_graphics(GCO_Data* slots, int count, int id, const GCO_Dimension2& d,
                        const Dim3d_Plane& plane, Assorted_Sets& sets)
{
    for (int k = 0; d.graphics != nullptr && k < d.ngraphics; ++k) {
        const GCO_Dim2_Graphics* g = d.graphics[k];
        if (g != nullptr && g->visible == DRAFT_YES)
            add_graphics_entry(slots, count, id, k, *g, plane, sets);
    }
}

void remove_basic_value_frames(GCO_Dimension2* d)
{
    const GCO_Dim2_Appearance* look = d->appearance;
    // Three things must hold: a first value, a basic tolerance on it and a basic box in the
    // graphics. Without the box the text frames are the only frame there is and have to stay.
    if (look == nullptr || look->first_value == nullptr ||
        look->first_value->tolerance_type != TOL_TYPE_BASIC || !has_basic_box(*d))
        return;
    for (int i = 0; d->text != nullptr && i < d->ntext; ++i) {
        Gco_char_block2* t = d->text[i];
        // Value texts without sub-texts are stepped over and do not use up the one turn. If text 0
        // has none while texts 1 and 2 have some, only text 1 loses its frames.
        if (t == nullptr || t->text_type != TEXT_KIND_VALUE || !has_subtexts(t)) continue;
        for (int j = 0; j < t->nstxt; ++j)
            if (t->stxt[j] != nullptr) free_text_frame(&t->stxt[j]->frame);
        return;
    }
}

void add_dim3d_texts(const GCO_Dimension2& d, int id, Assorted_Sets& sets)
{
    if (d.sub_type == DIM2_SUB_RENDERED || d.text == nullptr || d.ntext <= 0) return;
    // The totals serve only the message below; a mismatch does not stop the texts from being
    // added.
    int lines = 0, subtexts = 0;
    for (int i = 0; i < d.ntext; ++i) {
        if (d.text[i] == nullptr) continue;
        lines += d.text[i]->nlines;
        subtexts += d.text[i]->nstxt;
    }
    if (lines == 0 || subtexts == 0)
        print_error_message("ERR  : Inconsistent dim2 subtext (%d) and lines (%d) setting - "
                            "contact Veltrano\n",
                            subtexts, lines);
    // A text whose rows cannot be made (a damaged one too) is reported there and left out.
    for (int i = 0; i < d.ntext; ++i)
        add_dim2_text_rows(sets, d.text[i], id, i, 0.0, 0.0, nx_write_environment.debug);
}
