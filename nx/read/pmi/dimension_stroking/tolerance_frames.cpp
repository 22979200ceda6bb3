#include "nx/read/pmi/dimension_stroking/tolerance_frames.h"

#include <cmath>
#include <cstdlib>

#include "gco/store/drafting_records.h"
#include "gco/store/tables/drafting_codes.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "runtime/messages.h"

namespace {

// The two frames: their role, their line count (also the growth step of a finder's list) and
// their messages.
struct Frame_Kind {
    int role;
    int lines;
    const char* count_error;
    const char* ngraphics_error;
    const char* listing_title;
};
constexpr Frame_Kind kBasicTol = {
    DIM2_ROLE_BASIC_TOL, BASIC_TOL_LINES,
    "ERROR: Unexpected dim2 basic tol graphics (%d - 4 expected)\n",
    "ERROR: Can't reorient dim2 basic tol graphics - ngraphics = %d\n",
    "INFO : basic tol graphics at : \n"};
constexpr Frame_Kind kDualBracket = {
    DIM2_ROLE_DUAL_BRACKET, DUAL_BRACKET_LINES,
    "ERROR: Unexpected dim2 dual bracket graphics (%d - 6 expected)\n",
    "ERROR: Can't reorient dim2 dual bracket graphics - ngraphics = %d\n",
    "INFO : dual brackets graphics at :-\n"};

// The running extremes start here, as NX's own layout code does; a value beyond them still
// counts (the first one measured always replaces them).
constexpr double kExtremeStart = 1000000.0;

int graphics_count(const GCO_Dimension2* d)
{
    return d != nullptr && d->graphics != nullptr ? d->ngraphics : 0;
}

bool is_frame_line(const GCO_Dim2_Graphics* g, int role)
{
    return g != nullptr && g->type == role && g->sub_type == DIM2_GEOM_LINE;
}

// Every line of the role, from the last graphic to the first, into a list grown a frame's
// lines at a time (room always left for the next index).
int find_frame_graphics(const GCO_Dimension2* d, const Frame_Kind& kind, int* count, int** list)
{
    if (count == nullptr || list == nullptr) return -1;
    *count = 0;
    *list = nullptr;
    int n = graphics_count(d);
    if (n <= 0) {
        print_error_message("ERROR: Can't reorient dim2 graphics - ngraphics = 0\n");
        return -1;
    }
    int* found = nullptr;
    int stored = 0, room = 0;
    for (int i = n - 1; i >= 0; --i) {
        if (!is_frame_line(d->graphics[i], kind.role)) continue;
        if (found == nullptr) {
            found = static_cast<int*>(std::malloc(sizeof(int) * kind.lines));
            if (found == nullptr) {
                print_error_message("ERROR - malloc fail (dual bracket)\n");
                return -1;
            }
            room = kind.lines;
        } else if (stored >= room - 1) {
            int* grown = static_cast<int*>(std::realloc(found, sizeof(int) * (room + kind.lines)));
            if (grown == nullptr) {
                std::free(found);
                print_error_message("ERROR - realloc fail (dual bracket)\n");
                return -1;
            }
            found = grown;
            room += kind.lines;
        }
        found[stored++] = i;
    }
    if (found == nullptr) return 0;
    *count = stored;
    *list = found;
    return 1;
}

// The extremes of the listed lines and the list index (the graphic) giving each.
struct Line_Extents {
    double xmin = kExtremeStart, xmax = -kExtremeStart;
    double ymin = kExtremeStart, ymax = -kExtremeStart;
    int ixmin = -1, ixmax = -1, iymin = -1, iymax = -1;
};
void take_min(double v, int index, bool* seen, double* min, int* at)
{
    if (!*seen || v < *min) *min = v, *at = index;
}
void take_max(double v, int index, bool* seen, double* max, int* at)
{
    if (!*seen || v > *max) *max = v, *at = index;
}
void measure_line(const Dim2_Line& line, int index, bool in_x, bool in_y, bool* seen,
                  Line_Extents* e)
{
    for (const Vec2& p : {line.start, line.end}) {
        if (in_x) {
            take_min(p.x, index, seen, &e->xmin, &e->ixmin);
            take_max(p.x, index, seen, &e->xmax, &e->ixmax);
        }
        if (in_y) {
            take_min(p.y, index, seen + 1, &e->ymin, &e->iymin);
            take_max(p.y, index, seen + 1, &e->ymax, &e->iymax);
        }
        if (in_x) seen[0] = true;
        if (in_y) seen[1] = true;
    }
}

void log_listing(const Frame_Kind& kind, const int* list)
{
    print_debug_message("%s", kind.listing_title);
    if (kind.lines == BASIC_TOL_LINES)
        print_debug_message("     : %d %d  %d %d\n", list[0], list[1], list[2], list[3]);
    else
        print_debug_message("     : %d %d %d  %d %d %d\n", list[0], list[1], list[2], list[3],
                            list[4], list[5]);
}

// The checks every user of a found frame makes, in order: its line count, the record's graphics,
// then each listed graphic (an index outside the graphics, a graphic of another kind), measuring
// the lines in x and/or y as it goes. Nothing is changed; -1 with the error line.
int check_and_measure(const GCO_Dimension2* d, const Frame_Kind& kind, int count, const int* list,
                      bool in_x, bool in_y, Line_Extents* e)
{
    if (list == nullptr) count = 0; // a missing list holds no lines
    if (count != kind.lines) {
        print_error_message(kind.count_error, count);
        return -1;
    }
    int n = graphics_count(d);
    if (n < kind.lines) {
        print_error_message(kind.ngraphics_error, n);
        return -1;
    }
    log_listing(kind, list);
    bool seen[2] = {false, false};
    for (int i = 0; i < count; ++i) {
        int index = list[i];
        if (index < 0 || index >= n) {
            print_error_message("ERROR: graphics index referenced (%d) is > ngraphics (%d)\n",
                                index, n);
            return -1;
        }
        const GCO_Dim2_Graphics* g = d->graphics[index];
        if (!is_frame_line(g, kind.role)) {
            print_error_message("ERROR: invalid graphics type (%d) at index %d\n",
                                g != nullptr ? g->type : DIM2_ROLE_UNKNOWN, index);
            return -1;
        }
        measure_line(g->dim_graphics.dim_line, index, in_x, in_y, seen, e);
    }
    return 0;
}

// The text the basic tolerance box belongs to: the last prefix text in NX's order, else the last
// value text, else the last dual text; -1 for none.
int basic_tol_reference_text(const UF_DRF_draft_aid_text_info_s* texts, int ntexts)
{
    if (texts == nullptr) return -1;
    for (int wanted : {NX_DIM_TEXT_PREFIX, NX_DIM_TEXT_VALUE, NX_DIM_TEXT_DUAL})
        for (int t = ntexts - 1; t >= 0; --t)
            if (texts[t].text_type == wanted) return t;
    return -1;
}

void shift_line(GCO_Dim2_Graphics* g, double dx, double dy)
{
    Dim2_Line& line = g->dim_graphics.dim_line;
    line.start.x += dx;
    line.end.x += dx;
    line.start.y += dy;
    line.end.y += dy;
}

} // namespace

int find_dual_bracket_graphics(const GCO_Dimension2* dimension2, int* count, int** list)
{
    return find_frame_graphics(dimension2, kDualBracket, count, list);
}

int find_basic_tol_graphics(const GCO_Dimension2* dimension2, int* count, int** list)
{
    return find_frame_graphics(dimension2, kBasicTol, count, list);
}

int basic_tol_box_extents(const GCO_Dimension2* dimension2, int count, const int* list,
                          double box[TOL_FRAME_BOX_VALUES])
{
    Line_Extents e;
    if (box == nullptr) return -1;
    if (check_and_measure(dimension2, kBasicTol, count, list, true, true, &e) != 0) return -1;
    print_debug_message("INFO : length = %f, xmin (%d) xmax (%d) = (%f %f), ymin (%d) ymax (%d) = "
                        "(%f %f)\n",
                        e.xmax - e.xmin, e.ixmin, e.ixmax, e.xmin, e.xmax, e.iymin, e.iymax, e.ymin,
                        e.ymax);
    const double corners[TOL_FRAME_BOX_VALUES] = {e.xmin, e.ymin, e.xmax, e.ymin,
                                                  e.xmin, e.ymax, e.xmax, e.ymax};
    for (int i = 0; i < TOL_FRAME_BOX_VALUES; ++i) box[i] = corners[i];
    return 0;
}

int reposition_basic_tol_lines(GCO_Dimension2* dimension2,
                               const UF_DRF_draft_aid_text_info_s* texts, int ntexts,
                               double box_length, double box_height, int count, const int* list)
{
    if (list == nullptr) count = 0;
    if (count != BASIC_TOL_LINES) {
        print_error_message(kBasicTol.count_error, count);
        return -1;
    }
    int n = graphics_count(dimension2);
    if (n < BASIC_TOL_LINES) {
        print_error_message(kBasicTol.ngraphics_error, n);
        return -1;
    }
    int ref = basic_tol_reference_text(texts, ntexts);
    if (ref < 0) {
        print_error_message("ERROR: No suitable text to reposition basic tol lines against\n");
        return -1;
    }
    const UF_DRF_draft_aid_text_info_s& text = texts[ref];
    double t = text.height;
    Line_Extents e;
    if (check_and_measure(dimension2, kBasicTol, count, list, true, true, &e) != 0) return -1;
    print_debug_message("INFO : Text org (%f %f %f), length = %f, xmin (%d) xmax (%d) = (%f %f), "
                        "ymin (%d) ymax (%d) = (%f %f)\n",
                        text.origin[0], text.origin[1], text.origin[2], text.length, e.ixmin,
                        e.ixmax, e.xmin, e.xmax, e.iymin, e.iymax, e.ymin, e.ymax);
    // The box is moved only when it no longer spans the text box, by how far the reference text
    // has left its edge (less a text height of margin).
    if (e.xmax - e.xmin >= box_length - t) {
        print_debug_message("INFO : No basic tol line x-shifting required\n");
    } else {
        double d = std::fabs(text.origin[0] - e.xmin);
        if (d > t)
            for (int i = 0; i < count; ++i) shift_line(dimension2->graphics[list[i]], d - t, 0);
    }
    if (e.ymax - e.ymin >= box_height - 1.5 * t) {
        print_debug_message("INFO : No basic tol line y-shifting required\n");
        return 0;
    }
    double d = std::fabs(text.origin[1] - e.ymin);
    if (d > t)
        for (int i = 0; i < count; ++i)
            shift_line(dimension2->graphics[list[i]], 0, -(d + t / 3.0));
    return 0;
}

int reposition_dual_brackets(GCO_Dimension2* dimension2, int x_flip, int y_flip,
                             const UF_DRF_draft_aid_text_info_s* texts, int dual_text, int count,
                             const int* list)
{
    if (list == nullptr) count = 0;
    if (count != DUAL_BRACKET_LINES) {
        print_error_message(kDualBracket.count_error, count);
        return -1;
    }
    int n = graphics_count(dimension2);
    if (n < DUAL_BRACKET_LINES) {
        print_error_message(kDualBracket.ngraphics_error, n);
        return -1;
    }
    if (texts == nullptr || dual_text < 0) {
        print_error_message("ERROR: No dual text to reposition dual brackets against\n");
        return -1;
    }
    const UF_DRF_draft_aid_text_info_s& text = texts[dual_text];
    double t = text.height;
    Line_Extents e;
    if (check_and_measure(dimension2, kDualBracket, count, list, x_flip != 0, y_flip != 0, &e) != 0)
        return -1;
    print_debug_message("INFO : Text org (%f %f %f), length = %f, xmin (%d) xmax (%d) = (%f %f),"
                        "ymin (%d) ymax (%d) = (%f %f)\n",
                        text.origin[0], text.origin[1], text.origin[2], text.length, e.ixmin,
                        e.ixmax, e.xmin, e.xmax, e.iymin, e.iymax, e.ymin, e.ymax);
    // Each bracket follows the dual text along the flipped axes only; the distances are
    // measured once, before any line moves.
    double dx = std::fabs(text.origin[0] - e.xmin);
    double dy = std::fabs(text.origin[1] - e.ymin);
    double shift_x = x_flip != 0 && dx > t ? dx - 0.5 * t : 0;
    double shift_y = y_flip != 0 && dy > t ? -(dy + 0.3 * t) : 0;
    for (int i = 0; i < count; ++i) shift_line(dimension2->graphics[list[i]], shift_x, shift_y);
    return 0;
}
