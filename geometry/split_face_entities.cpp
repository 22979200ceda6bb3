/*
 * Splits a (u, v) box at its middle into four cells and walks their sides. Lines are coded 1 to 6
 * as umin, vmin, umid, vmid, umax, vmax, so odd codes hold u constant and even codes hold v
 * constant. One set of functions steps round a cell by line code; the other starts from two corner
 * slots and a sense, and finds the side between them or the side that follows. A separate helper
 * hands out entity slots in a block.
 */
#include "geometry/split_face_entities.h"

#include <algorithm>

#include "gco/attributes.h"
#include "gco/gco_header.h"
#include "gco/relations.h"
#include "geometry/edge_curves.h"
#include "geometry/split_slots.h"
#include "runtime/messages.h"

Split_Lines make_split_lines(const UvBox& b)
{
    return Split_Lines{b.umin, b.vmin, 0.5 * (b.umin + b.umax), 0.5 * (b.vmin + b.vmax),
                       b.umax, b.vmax};
}

double split_line_value(const Split_Lines& l, int code)
{
    switch (code) {
    case 1: return l.umin;
    case 2: return l.vmin;
    case 3: return l.umid;
    case 4: return l.vmid;
    case 5: return l.umax;
    default: return l.vmax;
    }
}

// Reuses the first slot at or after search_start that has no header or a negative entity type, and
// releases its old attributes and relations so the new entity does not inherit them. Otherwise it
// appends at *num_ents. On -1 neither count has been changed.
int find_free_gco_slot(GCO_Block* block, int search_start, int* num_ents)
{
    for (int id = std::max(search_start, 0); id < *num_ents && id < block->max_ents; ++id) {
        GCO_Data& s = block->gco_data[id];
        if (s.header != nullptr && static_cast<int8_t>(s.header->entity_type) >= 0) continue;
        free_attributes(&s.attributes);
        free_relations(&s.relations);
        return id;
    }
    // Appended: the block grows rather than letting a caller write past it.
    const int id = *num_ents;
    if (room_for_slots(block, id, 1) != 0) return -1;
    *num_ents = id + 1;
    if (block->num_ents < *num_ents) block->num_ents = *num_ents;
    return id;
}

namespace {

struct Cell_Side {
    int line;
    bool rising; // walking with the line parameter
};

// The four sides of a cell counter-clockwise from its bottom.
bool cell_sides(int cell, Cell_Side sides[4])
{
    // Cell 1 is low u and low v, 2 high u and low v, 3 low u and high v, 4 high in both.
    // Counter-clockwise order matters: the entry after a side is the one that starts where it
    // ends.
    static const Cell_Side table[4][4] = {
        {{2, true}, {3, true}, {4, false}, {1, false}},
        {{2, true}, {5, true}, {4, false}, {3, false}},
        {{4, true}, {3, true}, {6, false}, {1, false}},
        {{4, true}, {5, true}, {6, false}, {3, false}},
    };
    if (cell < 1 || cell > 4) return false;
    for (int k = 0; k < 4; ++k) sides[k] = table[cell - 1][k];
    return true;
}

// Corner slot of a grid point given by one u line and one v line.
int corner_slot_of(int u_line, int v_line)
{
    // Opposite borders share slots: 0 is any outer corner of the box, 1 is umid on vmin or vmax, 2
    // is vmid on umin or umax, and 3 is the centre.
    const bool umid = u_line == 3, vmid = v_line == 4;
    return (umid ? 1 : 0) + (vmid ? 2 : 0);
}

} // namespace

int next_cell_corner(const Split_Lines& lines, int line, int cell, int* next_line, double* p_this,
                     int* corner_slot, double* p_next)
{
    Cell_Side sides[4];
    if (!cell_sides(cell, sides)) return -1;
    for (int k = 0; k < 4; ++k) {
        if (sides[k].line != line) continue;
        const Cell_Side next = sides[(k + 1) % 4];
        // The corner is where this side meets the next: this side's parameter is the next
        // line's value and the next side's parameter this line's value.
        *next_line = next.line;
        *p_this = split_line_value(lines, next.line);
        *p_next = split_line_value(lines, line);
        const bool u_line = line % 2 == 1;
        *corner_slot = u_line ? corner_slot_of(line, next.line) : corner_slot_of(next.line, line);
        return 0;
    }
    return -1;
}

void boundary_line_uv_curve(double p0, double p1, int line, const Split_Lines& lines,
                            GCO_Pcurve** out)
{
    const double c = split_line_value(lines, line);
    // The curve runs from p0 to p1, so passing p0 > p1 gives the line in the falling direction.
    if (line % 2 == 1)
        create_uv_line_pcurve(c, p0, c, p1, out);
    else
        create_uv_line_pcurve(p0, c, p1, c, out);
}

int free_edge_corner_step(int a, int b, int s, int* next_corner, int* next_sense, int* cell,
                          int* next_line)
{
    struct Row {
        int a, b, s, next, next_sense, cell, line;
    };
    // s is 1 when the walk from a to b rises in the line's parameter, -1 when it falls. The cell
    // is the one to the left of the walk, and the step continues counter-clockwise round it.
    // Feeding (b, next, next_sense) back in circles the cell: (0, 1, 1), (1, 3, 1), (3, 2, -1),
    // (2, 0, -1), all in cell 1. Diagonal pairs such as 0 and 3 have no row and fail.
    static const Row rows[16] = {
        {0, 1, 1, 3, 1, 1, 3},   {0, 2, 1, 3, -1, 2, 4},  {1, 0, 1, 2, 1, 2, 5},
        {1, 3, 1, 2, -1, 1, 4},  {2, 0, 1, 1, -1, 4, 6},  {2, 3, 1, 1, 1, 3, 3},
        {3, 1, 1, 0, -1, 3, 6},  {3, 2, 1, 0, 1, 4, 5},   {0, 1, -1, 3, -1, 4, 3},
        {0, 2, -1, 3, 1, 3, 4},  {1, 0, -1, 2, -1, 3, 1}, {1, 3, -1, 2, 1, 4, 4},
        {2, 0, -1, 1, 1, 1, 2},  {2, 3, -1, 1, -1, 2, 3}, {3, 1, -1, 0, 1, 2, 2},
        {3, 2, -1, 0, -1, 1, 1},
    };
    for (const Row& r : rows)
        if (r.a == a && r.b == b && r.s == s) {
            *next_corner = r.next;
            *next_sense = r.next_sense;
            *cell = r.cell;
            *next_line = r.line;
            return 0;
        }
    print_error_message("Error in corner trace for free edge\n");
    return -1;
}

int free_edge_side_by_corners(const Split_Lines& l, int from, int to, int s, int* line, double* p0,
                              double* p1)
{
    struct Row {
        int from, to, s, line;
        double Split_Lines::*start;
        double Split_Lines::*end;
    };
    using L = Split_Lines;
    // The sense is needed because borders share slots: 0 to 1 is the lower border from umin to
    // umid when s is 1, but the upper one from umax to umid when s is -1. This must stay in step
    // with the rows of free_edge_corner_step.
    static const Row rows[16] = {
        {0, 1, 1, 2, &L::umin, &L::umid},  {0, 2, 1, 5, &L::vmin, &L::vmid},
        {1, 0, 1, 2, &L::umid, &L::umax},  {1, 3, 1, 3, &L::vmin, &L::vmid},
        {2, 0, 1, 5, &L::vmid, &L::vmax},  {2, 3, 1, 4, &L::umin, &L::umid},
        {3, 1, 1, 3, &L::vmid, &L::vmax},  {3, 2, 1, 4, &L::umid, &L::umax},
        {0, 1, -1, 6, &L::umax, &L::umid}, {0, 2, -1, 1, &L::vmax, &L::vmid},
        {1, 0, -1, 6, &L::umid, &L::umin}, {1, 3, -1, 3, &L::vmax, &L::vmid},
        {2, 0, -1, 1, &L::vmid, &L::vmin}, {2, 3, -1, 4, &L::umax, &L::umid},
        {3, 1, -1, 3, &L::vmid, &L::vmin}, {3, 2, -1, 4, &L::umid, &L::umin},
    };
    for (const Row& r : rows)
        if (r.from == from && r.to == to && r.s == s) {
            *line = r.line;
            *p0 = l.*r.start;
            *p1 = l.*r.end;
            return 0;
        }
    print_error_message("Error in edge location for free edge\n");
    return -1;
}

int free_edge_side(const int32_t* corners, int start_vertex, int end_vertex, int s,
                   const Split_Lines& lines, double* p0, double* p1, int* line)
{
    int from = -1, to = -1;
    // The first matching slot wins when a vertex occurs more than once in corners. Equal slots are
    // refused below, since no side joins a slot to itself.
    for (int k = 0; k < 4; ++k) {
        if (corners[k] == start_vertex && from < 0) from = k;
        if (corners[k] == end_vertex && to < 0) to = k;
    }
    if (from < 0 || to < 0 || from == to) {
        print_error_message("Error in definition of free edge\n");
        return -1;
    }
    return free_edge_side_by_corners(lines, from, to, s, line, p0, p1);
}
