/*
 * Turns an entity's ENT_VIS rows into visible and hidden pieces for one view. get_2d_pieces_catia
 * fixes the parameter range, then passes each row with font 0 to the handler for the entity's
 * type. The handlers share one Walk, which remembers where the last hidden stretch ended, so the
 * gap before the next becomes a visible piece. Rows are taken in stored order and not sorted here,
 * so the pieces rise along the entity only if the rows do.
 */
#include <cmath>

#include "catia4/write/drafting/drafting_codes.h"
#include "catia4/write/drafting/geometry_2d.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double SNAP = 1e-5;
constexpr double PCURVE_WHOLE = 1e-4;
constexpr double SHORT_PIECE = 0.001;

// Only STATE_ALL_HIDDEN is tested after the walk; the other two both give a visible whole when no
// row was counted.
enum Piece_State { STATE_NONE = 0, STATE_STRETCHES = 1, STATE_ALL_HIDDEN = 2 };

bool tracing()
{
    return debug_level == CATIA_DRAFTING_DEBUG;
}

// A handler that returns true sets last before counted goes up, so the starting 1 is never read.
// The range 0 to 1 stays for entities that are neither conics nor pcurves.
struct Walk {
    double lo = 0, hi = 1, last = 1;
    int state = STATE_NONE;
    int counted = 0;
    Visibility_Pieces* pieces = nullptr;
};

const char* conic_word(char type)
{
    switch (type) {
    case 'a': return "Arc";
    case 'e': return "Ellipse";
    case 'h': return "Hyperbola";
    case 'p': return "Parabola";
    default: return "";
    }
}

// A hidden stretch inside the range, with the visible piece before it.
void stretch(Walk& w, double s, double e)
{
    w.state = STATE_STRETCHES;
    // The first gap is measured from lo, later ones from last. A range 0 to 10 with rows 2 to 4
    // and 6 to 8 gives visible 0-2, hidden 2-4, visible 4-6, hidden 6-8; get_2d_pieces_catia then
    // adds visible 8-10.
    if (s > w.lo && w.counted == 0)
        add_2d_piece_catia(CATIA_PIECE_VISIBLE, w.lo, s, w.pieces);
    else if (w.counted > 0 && s > w.last)
        add_2d_piece_catia(CATIA_PIECE_VISIBLE, w.last, s, w.pieces);
    add_2d_piece_catia(CATIA_PIECE_HIDDEN, s, e, w.pieces);
    w.last = e;
}

// Each returns false when the visit stops.
bool conic_row(Walk& w, char type, double s, double e)
{
    if (tracing())
        print_info_message("DEBUG 2D %s start %g end %g limit %g %g\n", conic_word(type), s, e,
                           w.lo, w.hi);
    // A row over the full range stops the walk uncounted; as the first row it yields a single
    // hidden piece.
    if (w.lo >= s && e >= w.hi) {
        w.state = STATE_ALL_HIDDEN;
        return false;
    }
    if (s >= w.hi) {
        w.state = STATE_STRETCHES;
        return false;
    }
    // A row with both ends near 0, or both at or before lo, hides nothing but still counts. With a
    // range 1 to 3, a row 0 to 0.5 sets last to 1 and leaves visible 1-3.
    if ((std::fabs(s) < SNAP && std::fabs(e) < SNAP) || (w.lo >= s && w.lo >= e)) {
        w.state = STATE_STRETCHES;
        w.last = w.lo;
    } else {
        stretch(w, s, e);
    }
    return true;
}

bool pcurve_row(Walk& w, const GCO_Pcurve& pc, int nseg, const GCO_Value_Cell* c, double s,
                double e)
{
    if (tracing()) print_info_message("DEBUG 2D start %g end %g limit %g %g\n", s, e, w.lo, w.hi);
    const bool shift = pc.kind == 's' && w.counted == 0 && nseg > 1;
    // Applies to the first counted row of a multi-segment curve: an end whose segment number is
    // above 0 moves back by 1, so segment 1 with fraction 0.25 goes from 1.25 to 0.25.
    if (shift) {
        if (c[1].i > 0) s -= 1.0;
        if (c[3].i > 0) e -= 1.0;
        if (tracing())
            print_info_message("DEBUG 2D start %g end %g limit %g %g\n", s, e, w.lo, w.hi);
    }
    if (std::fabs(s) < PCURVE_WHOLE && std::fabs(1.0 - e) < PCURVE_WHOLE) {
        w.state = STATE_ALL_HIDDEN;
        if (tracing() && progress_log.progress_file != nullptr)
            std::fprintf(progress_log.progress_file, "Debug: pcurve 0.0 1.0\n");
        return false;
    }
    if (w.lo >= s && e >= w.hi) {
        w.state = STATE_ALL_HIDDEN;
        return false;
    }
    if (s >= w.hi) {
        w.state = STATE_STRETCHES;
        return false;
    }
    if (w.lo >= s && w.lo >= e) {
        w.state = STATE_STRETCHES;
        w.last = w.lo;
    } else {
        stretch(w, s, e);
    }
    if (shift && c[3].i > 0) w.last += 1.0;
    return true;
}

bool plain_row(Walk& w, double s, double e)
{
    if (tracing()) print_info_message("DEBUG 2D start %g end %g limit %g %g\n", s, e, w.lo, w.hi);
    if (w.lo >= s && e >= w.hi) {
        w.state = STATE_ALL_HIDDEN;
        return false;
    }
    if (w.counted == 0 && s >= w.hi) {
        w.state = STATE_STRETCHES;
        return false;
    }
    if (w.lo >= s && w.lo >= e) {
        w.state = STATE_STRETCHES;
        w.last = w.lo;
    } else {
        stretch(w, s, e);
    }
    return true;
}

void trace_pieces(const Visibility_Pieces& p)
{
    for (int k = 0; k < p.count(); ++k) {
        const double s = p.ranges[2 * k], e = p.ranges[2 * k + 1];
        const char* vis = p.flags[k + 1] == CATIA_PIECE_HIDDEN ? "HID" : "VIS";
        if (e - s < SHORT_PIECE)
            print_info_message("DEBUG 2D vis %s start %g end %g ***********\n", vis, s, e);
        else
            print_info_message("DEBUG 2D vis %s start %g end %g\n", vis, s, e);
    }
}

} // namespace

void pcurve_piece_range_catia(const GCO_Pcurve* pc, double* lo, double* hi)
{
    // Trimmed extents win over knots. For kind 'n' the last index read is degree + npoints - 2, so
    // knots must hold at least degree + npoints - 1 values; with null knots the range is 0 to 1.
    if (pc->trim == 1) {
        *lo = pc->extents[0];
        *hi = pc->extents[1];
    } else if (pc->kind == 'n' && pc->knots != nullptr) {
        *lo = pc->knots[0];
        *hi = pc->knots[pc->degree + pc->npoints - 2];
    } else if (pc->kind == 's') {
        *lo = 0.0;
        *hi = pc->npoints - pc->degree;
    } else {
        *lo = 0.0;
        *hi = 1.0;
    }
}

void add_2d_piece_catia(int flag, double start, double end, Visibility_Pieces* pieces)
{
    // Nothing is cleared here, so a reused list keeps its old pieces. After k pieces flags holds k
    // + 1 entries and ranges 2k.
    if (pieces->flags.empty()) pieces->flags.push_back(0);
    pieces->flags.push_back(flag);
    pieces->ranges.push_back(start);
    pieces->ranges.push_back(end);
    ++pieces->flags[0];
}

void get_2d_pieces_catia(int view_number, GCO_Data* slots, int gco_id, Visibility_Pieces* pieces)
{
    const GCO_Data& slot = slots[gco_id];
    const int type = slot.header->entity_type;
    Walk w;
    w.pieces = pieces;
    const GCO_Conic* conic =
        type == GCO_CONIC ? static_cast<const GCO_Conic*>(slot.entity) : nullptr;
    const GCO_Pcurve* pc =
        type == GCO_PCURVE ? static_cast<const GCO_Pcurve*>(slot.entity) : nullptr;
    int nseg = 1;
    if (conic != nullptr) {
        w.lo = conic->start_angle;
        w.hi = conic->end_angle;
    } else if (pc != nullptr) {
        pcurve_piece_range_catia(pc, &w.lo, &w.hi);
        // Degree 1 would divide by zero, so it keeps one segment; 7 points of degree 4 give 6 / 3
        // = 2.
        if (pc->degree > 1) nseg = (pc->npoints - 1) / (pc->degree - 1);
    }
    int row = -1;
    while (find_next_attribute(slots, gco_id, CATIA_ATTR_ENT_VIS, &row) == 0) {
        const GCO_Attribute& a = slot.attributes->rows[row];
        if (a.nvalues < CATIA_ENT_VIS_VALUES || a.values == nullptr) continue;
        const GCO_Value_Cell* c = a.values;
        if (c[0].i != view_number) continue;
        if (tracing())
            print_info_message("DEBUG 2D gco id %d type %d view %d seg %d start %g seg %d end %g "
                               "font %d thick %d col %d\n",
                               gco_id, type, c[0].i, c[1].i, c[2].d, c[3].i, c[4].d, c[5].i, c[6].i,
                               c[7].i);
        if (c[5].i != 0) continue;
        double s = c[1].i + c[2].d, e = c[3].i + c[4].d;
        // Segment 2 with fraction 0.25 is position 2.25. Ends within 1e-5 of the range limits snap
        // to them, so rounding leaves no visible sliver there and a full cover is recognised.
        if (std::fabs(w.lo - s) < SNAP) s = w.lo;
        if (std::fabs(w.hi - e) < SNAP) e = w.hi;
        const bool go_on = conic != nullptr ? conic_row(w, conic->type, s, e)
                           : pc != nullptr  ? pcurve_row(w, *pc, nseg, c, s, e)
                                            : plain_row(w, s, e);
        if (!go_on) break;
        ++w.counted;
    }
    if (w.counted == 0)
        add_2d_piece_catia(w.state == STATE_ALL_HIDDEN ? CATIA_PIECE_HIDDEN : CATIA_PIECE_VISIBLE,
                           w.lo, w.hi, pieces);
    else if (w.hi > w.last)
        add_2d_piece_catia(CATIA_PIECE_VISIBLE, w.last, w.hi, pieces);
    if (tracing()) trace_pieces(*pieces);
}
