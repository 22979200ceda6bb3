// The four graphics counts of a dimension2, and the leader stub of a label with several leaders:
// the stub size preference NX builds the label's stub from.
#include "nx/write/drafting/dim2_graphics.h"

#include <cmath>
#include <limits>
#include <memory>
#include <new>

#include "addin/pmi/pmi_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/drafting/drf_preferences.h"
#include "nx/write/settings/nx_write_environment.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// A leader is horizontal or vertical when its ends differ by less than this across it.
constexpr double LEADER_AXIS_TOL = 1e-4;
// A leader starting this close to the symbol is the symbol's own.
constexpr double SYMBOL_START_TOL = 1e-4;

// The orientation only matters to orientation_rule and text_over_stub. Both look for horizontal
// and vertical, so an oblique row can win on length alone and never counts as having the text over
// it.
enum Leader_Orientation {
    LEADER_UNKNOWN = -1,
    LEADER_HORIZONTAL = 1,
    LEADER_VERTICAL = 2,
    LEADER_OBLIQUE = 3,
};

// Rows are numbered from 0, so a negative value can't be mistaken for one. Test a rule's result
// against it before using it as an index into the rows.
constexpr int NO_STUB = -1;
constexpr double UNSET_LENGTH = -1.0;

// gid is the entry's index in the record's graphics list and is only traced; the rules return the
// row's index in the table, which differs as soon as a graphic has been skipped.
struct Leader_Info {
    int gid = -1;
    Vec3 start{0, 0, 0};
    Vec3 end{0, 0, 0};
    double length = UNSET_LENGTH;
    int orient = LEADER_UNKNOWN;
};

// The table of the leader lines that can be the stub.
struct Leader_Table {
    // The table owns its rows. count never passes capacity, and only the rows below count hold a
    // leader.
    std::unique_ptr<Leader_Info[]> rows;
    int capacity = 0;
    int count = 0;
};

// x and y mean something only when known is true, which tells a real position at (0, 0) from no
// position at all.
struct Anchor {
    bool known = false;
    double x = 0, y = 0;
};

bool is_line(const GCO_Dim2_Graphics& g)
{
    return g.sub_type == DIM2_GEOM_LINE;
}

bool ends_apart(const Dim2_Line& line)
{
    // One axis is enough: (0, 0) to (0, 5) is apart, while (0, 0) to (0.0000005, 0) is a point and
    // no line.
    return std::fabs(line.start.x - line.end.x) >= DIM2_LINE_APART ||
           std::fabs(line.start.y - line.end.y) >= DIM2_LINE_APART;
}

bool is_frame_role(int type)
{
    return type == DIM2_ROLE_FRAME || type == DIM2_ROLE_SEPARATOR;
}

// A leader line that can be the stub: counted as a leader and placed in the table.
bool is_leader_line(const GCO_Dim2_Graphics& g)
{
    // The order matters: dim_line is read only once the sub type has said that the entry is a
    // line.
    return g.type == DIM2_ROLE_LEADER && is_line(g) && ends_apart(g.dim_graphics.dim_line);
}

// The graphics entry at k, or null for a missing one (a damaged record).
const GCO_Dim2_Graphics* graphic_at(const GCO_Dimension2& d, int k)
{
    return d.graphics == nullptr ? nullptr : d.graphics[k];
}

int graphics_count(const GCO_Dimension2& d)
{
    // A null list or a negative count reads as 0, so the loops over the graphics need no check of
    // their own.
    return d.graphics == nullptr || d.ngraphics < 0 ? 0 : d.ngraphics;
}

double distance(double x, double y, const Vec3& p)
{
    return std::hypot(p.x - x, p.y - y);
}

} // namespace

int count_dim2_graphics(const GCO_Dimension2* dimension, int* leaders, int* frames,
                        int* dimension_lines, int* others)
{
    *leaders = *frames = *dimension_lines = *others = 0;
    // The counts are zeroed before this test, so a caller can read all four even for a null
    // record.
    if (dimension == nullptr) return 0;
    const int n = graphics_count(*dimension);
    for (int k = 0; k < n; ++k) {
        const GCO_Dim2_Graphics* g = graphic_at(*dimension, k);
        if (g == nullptr) continue;
        // Once the role is leader or dimension the entry stays in that branch: a leader arc fails
        // the inner test and is dropped, and does not fall through to the others.
        if (g->type == DIM2_ROLE_LEADER) {
            // A pcurve adds to the count but never gets a table row, so this count is an upper
            // bound for the rows: one line and two pcurves give 3 leaders and 1 row.
            if (is_leader_line(*g) || g->sub_type == DIM2_GEOM_PCURVE) ++*leaders;
        } else if (g->type == DIM2_ROLE_DIMENSION) {
            if (is_line(*g) && ends_apart(g->dim_graphics.dim_line)) ++*dimension_lines;
        } else if (is_frame_role(g->type) && is_line(*g)) {
            ++*frames;
        } else {
            ++*others;
        }
    }
    if (nx_write_environment.debug) {
        print_debug_message("<DIM_INFO> - Dim ngraphics = %d\n", dimension->ngraphics);
        print_debug_message("<DIM_INFO> -  Num Leaders = %d, frames = %d, others = %d\n", *leaders,
                            *frames, *others);
    }
    return 0;
}

namespace {

// The text anchor: the first sub-text's origin when it is absolute, else the first text's.
Anchor text_anchor(const GCO_Dimension2& d)
{
    Anchor a;
    if (d.ntext <= 0 || d.text == nullptr || d.text[0] == nullptr) return a;
    const Gco_char_block2& t = *d.text[0];
    // From here the anchor is known whatever the sub-texts hold, because the text's own origin
    // serves when the first sub-text can't.
    a.known = true;
    const GCO_Dim2_Subtext* first = t.nstxt > 0 && t.stxt != nullptr ? t.stxt[0] : nullptr;
    if (first != nullptr && first->origin_in_use == DIM2_ORIGIN_ABSOLUTE) {
        a.x = first->origin.x;
        a.y = first->origin.y;
    } else {
        a.x = t.origin.x;
        a.y = t.origin.y;
    }
    return a;
}

// The position of the first termination symbol that is drawn as one.
Anchor symbol_anchor(const GCO_Dimension2& d)
{
    Anchor a;
    if (d.term_symbols == nullptr) return a;
    for (int k = 0; k < d.nsymbols; ++k) {
        const GCO_Dim2_Term_Symbol* s = d.term_symbols[k];
        // A skipped entry does not end the search: with a null entry, a TERM_NONE and then a drawn
        // symbol, the third gives the position.
        if (s == nullptr || s->type == TERM_NONE || s->type == TERM_UNDEFINED) continue;
        a.known = true;
        a.x = s->position.x;
        a.y = s->position.y;
        return a;
    }
    return a;
}

int orientation_of(const Leader_Info& row)
{
    // Vertical is tested first, so a very short line within the tolerance on both axes counts as
    // vertical. (0, 0) to (10, 0.00005) differs by 10 in x and by less than 1e-4 in y, which makes
    // it horizontal.
    if (std::fabs(row.end.x - row.start.x) < LEADER_AXIS_TOL) return LEADER_VERTICAL;
    if (std::fabs(row.end.y - row.start.y) < LEADER_AXIS_TOL) return LEADER_HORIZONTAL;
    return LEADER_OBLIQUE;
}

// One row per leader line whose ends are apart, in graphics order.
void fill_leader_table(const GCO_Dimension2& d, Leader_Table* table)
{
    const int n = graphics_count(d);
    // The capacity bound keeps the writes inside the array. It cuts nothing off when capacity is
    // the leader count, since that count includes each line accepted here.
    for (int k = 0; k < n && table->count < table->capacity; ++k) {
        const GCO_Dim2_Graphics* g = graphic_at(d, k);
        if (g == nullptr || !is_leader_line(*g)) continue;
        const Dim2_Line& line = g->dim_graphics.dim_line;
        Leader_Info& row = table->rows[table->count++];
        row.gid = k;
        row.start = Vec3{line.start.x, line.start.y, 0};
        row.end = Vec3{line.end.x, line.end.y, 0};
        row.length = std::hypot(line.end.x - line.start.x, line.end.y - line.start.y);
        // This reads the row's start and end, so it has to come after both are set.
        row.orient = orientation_of(row);
    }
}

void trace_leader_table(const Leader_Table& table)
{
    print_debug_message("DEBUG : Leader info :\n");
    for (int i = 0; i < table.count; ++i) {
        const Leader_Info& r = table.rows[i];
        print_debug_message("DEBUG : leader_info[%d].gid = %d\n", i, r.gid);
        print_debug_message("DEBUG : leader_info[%d].start = (%f %f %f)\n", i, r.start.x, r.start.y,
                            r.start.z);
        print_debug_message("DEBUG : leader_info[%d].end = (%f %f %f)\n", i, r.end.x, r.end.y,
                            r.end.z);
        print_debug_message("DEBUG : leader_info[%d].length = %f\n", i, r.length);
        print_debug_message("DEBUG : leader_info[%d].orient = %d\n", i, r.orient);
    }
}

// The row reaching farthest from the symbol, leaving out the leaders that start at it.
int symbol_rule(const Leader_Table& table, const Anchor& symbol)
{
    int stub = NO_STUB;
    // A reach is never negative, so the first row that is not skipped beats this start value. The
    // strict comparison below keeps the earlier row on a tie.
    double farthest = -1.0;
    for (int i = 0; i < table.count; ++i) {
        const Leader_Info& r = table.rows[i];
        const double to_start = distance(symbol.x, symbol.y, r.start);
        // Only the start is tested; a line that ends at the symbol stays a candidate. When all
        // rows are skipped the result is NO_STUB and stub_length goes on to the text rule.
        if (to_start < SYMBOL_START_TOL) continue;
        // With the symbol at (0, 0), a row from (5, 0) to (5, 3) reaches about 5.83 and one from
        // (5, 0) to (9, 0) reaches 9, so the second is the stub.
        const double reach = std::fmax(to_start, distance(symbol.x, symbol.y, r.end));
        if (reach > farthest) {
            farthest = reach;
            stub = i;
        }
    }
    if (stub != NO_STUB) print_debug_message("INFO : Using leader stub id %d\n", stub);
    return stub;
}

// The row coming nearest the text anchor.
int text_rule(const Leader_Table& table, const Anchor& text)
{
    int stub = NO_STUB;
    double nearest = std::numeric_limits<double>::infinity();
    for (int i = 0; i < table.count; ++i) {
        const Leader_Info& r = table.rows[i];
        // The distance is to the nearer end, not to the closest point along the line. For text at
        // (10, 1), a row (0, 0) to (8, 0) gives about 2.24 and a row (8, 0) to (9, 0) about 1.41,
        // so the second wins.
        const double near =
            std::fmin(distance(text.x, text.y, r.start), distance(text.x, text.y, r.end));
        if (near < nearest) {
            nearest = near;
            stub = i;
        }
    }
    if (stub != NO_STUB) print_debug_message("INFO : Using Leader stub id %d\n", stub);
    return stub;
}

// The only row of an orientation, else the shortest row.
int orientation_rule(const Leader_Table& table)
{
    int horizontal = 0, vertical = 0, last_horizontal = NO_STUB, last_vertical = NO_STUB;
    int shortest = NO_STUB;
    double least = std::numeric_limits<double>::infinity();
    for (int i = 0; i < table.count; ++i) {
        const Leader_Info& r = table.rows[i];
        if (r.orient == LEADER_HORIZONTAL) {
            ++horizontal;
            last_horizontal = i;
        } else if (r.orient == LEADER_VERTICAL) {
            ++vertical;
            last_vertical = i;
        }
        // The shortest is sought among the rows of every orientation, not just the oblique ones.
        if (r.length < least) {
            least = r.length;
            shortest = i;
        }
    }
    // A single horizontal wins even over a single vertical. Two horizontals of 4 and 6 with one
    // vertical of 9 give the vertical; two of each give the shortest of the four.
    const int stub = horizontal == 1 ? last_horizontal : vertical == 1 ? last_vertical : shortest;
    if (stub != NO_STUB) print_debug_message("INFO : Using Leader Stub id %d\n", stub);
    return stub;
}

bool between(double v, double a, double b)
{
    // The ends may come in either order and both belong to the range, so text exactly at an end
    // counts as over the stub.
    return v >= std::fmin(a, b) && v <= std::fmax(a, b);
}

// Whether the text sits over the stub, so that NX must draw none.
bool text_over_stub(const Leader_Info& stub, const Anchor& text)
{
    // Only the position along the stub counts, not the distance from it: for a stub from x = 0 to
    // 5, text at x = 3 is over it at any height.
    if (stub.orient == LEADER_HORIZONTAL) return between(text.x, stub.start.x, stub.end.x);
    if (stub.orient == LEADER_VERTICAL) return between(text.y, stub.start.y, stub.end.y);
    return false;
}

// The stub's length, or 0.0 for none.
double stub_length(const GCO_Dimension2& d, const Leader_Table& table)
{
    const Anchor text = text_anchor(d);
    const Anchor symbol = symbol_anchor(d);
    // Each rule runs only when the one before gave no row: the symbol first, then the text, then
    // the orientation, which needs no anchor.
    int stub = symbol.known ? symbol_rule(table, symbol) : NO_STUB;
    if (stub == NO_STUB && text.known) stub = text_rule(table, text);
    if (stub == NO_STUB) stub = orientation_rule(table);
    if (stub == NO_STUB) {
        print_error_message("Warning - unable to determine leader line stub, set to 0.0\n");
    } else if (text.known && text_over_stub(table.rows[stub], text)) {
        stub = NO_STUB;
    }
    // 0.0 stands both for no stub found and for a stub dropped because of the text; the caller
    // sets either one as the size.
    return stub == NO_STUB ? 0.0 : table.rows[stub].length;
}

// MPR 10 of the part set to the length: 0, or -1 with the write status set.
int set_stub_size_ug(int id, double length)
{
    Drf_Preference_Arrays p;
    // The whole set is read, one element changed and the set written back, so the other
    // preferences keep their values. A failure here returns before anything is set.
    if (ask_drf_preferences(NULL_TAG, &p) != 0) {
        print_error_message("Error in getting drafting parameters for dimension %d\n", id);
        run_status.write_status = 1;
        return -1;
    }
    if (length == 0.0)
        print_debug_message("INFO : Setting leader stub length = 0.0\n");
    else
        print_debug_message("INFO : Setting leader stub length = %f\n", length);
    // MPR numbers count from 1 and the array from 0, so MPR 10 is element 9.
    p.reals[drf_index(MPR_STUB_SIZE)] = length;
    if (set_drf_preferences(NULL_TAG, p) != 0) {
        print_error_message("Error in setting drafting parameters for dimension %d\n", id);
        run_status.write_status = 1;
        return -1;
    }
    return 0;
}

const GCO_Dimension2* dimension_in(const GCO_Data* slots, int id)
{
    // Only negative ids are refused, so the caller must pass an id within the slots. The entity
    // type is checked before the cast below relies on it.
    if (slots == nullptr || id < 0) return nullptr;
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<const GCO_Dimension2*>(s.entity);
}

} // namespace

int set_leader_stub_ug(GCO_Data* slots, int id)
{
    const GCO_Dimension2* d = dimension_in(slots, id);
    if (d == nullptr) {
        print_error_message("Error - Dimension %d does not have correct type\n", id);
        return -1;
    }
    int leaders = 0, frames = 0, dimension_lines = 0, others = 0;
    // All four pointers are written without a check, so each needs a variable although only the
    // leaders are used here.
    count_dim2_graphics(d, &leaders, &frames, &dimension_lines, &others);
    if (leaders < 2) return -1;

    Leader_Table table;
    // The nothrow form returns null when memory runs out, which the next test turns into a message
    // and -1 instead of an exception.
    table.rows.reset(new (std::nothrow) Leader_Info[static_cast<size_t>(leaders)]);
    if (table.rows == nullptr) {
        print_error_message("Error - malloc'ing leader graphic info\n");
        return -1;
    }
    table.capacity = leaders;
    fill_leader_table(*d, &table);
    // Two or more leaders can still leave no row, when all of them are pcurves.
    if (table.count == 0) {
        print_error_message("Error - unable to extract leader line info\n");
        return -1;
    }
    if (nx_write_environment.debug) trace_leader_table(table);
    return set_stub_size_ug(id, stub_length(*d, table));
}
