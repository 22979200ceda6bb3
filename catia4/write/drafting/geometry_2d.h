// The 2D geometry writer: points, conics, strings and pcurves of a drawing
// or of one of its views, written into that view (made current, the record
// brought into the view's axes) and, with draw-lines mode 2, cut into the
// pieces visible there (ENT_VIS_ATTR rows with font 0 hide a stretch).
#pragma once

#include <cstdint>
#include <vector>

#include "catia4/write/drafting/view_table.h"

struct GCO_Block;
struct GCO_Data;

// The pieces of one entity in one view: flags[0] the count, flags[1..] 0
// visible or 1 hidden; one (start, end) pair per piece.
struct Visibility_Pieces {
    std::vector<int> flags;
    std::vector<double> ranges;
    int count() const { return flags.empty() ? 0 : flags[0]; }
};
enum Catia_Piece_Flag { CATIA_PIECE_VISIBLE = 0, CATIA_PIECE_HIDDEN = 1 };

// Writes one entity (types 1, 2, 3, 6) of the drawing whose view table has
// n + 1 entries. 0, or the last step's status: -1 (another drawing's entity,
// no such view, a conic of another type), 5014 (the view switch refused),
// an element writer's or the attributes' status. The current layer and view
// and the record (now in view axes) stay changed.
int wr_2d_geometry_catia(GCO_Block* block, int gco_id, int n, const Drawing_View_Entry* table);

// The pieces of the entity in the view number (-1 for the drawing).
void get_2d_pieces_catia(int view_number, GCO_Data* slots, int gco_id, Visibility_Pieces* pieces);
void add_2d_piece_catia(int flag, double start, double end, Visibility_Pieces* pieces);

// The line type and thickness of the entity's first ENT_VIS_ATTR row with a
// font (any view; defaults line type 1, thickness 2) stored on the element.
// 0, 1 after an unreadable row, or 901-903 when a write failed.
int put_2d_line_attributes_catia(int32_t element, GCO_Block* block, int gco_id);

// The parameter range of a pcurve's pieces: its extents when trimmed, else
// its knot range (0..npoints - degree for implicit knots, 0..1 for a Bezier).
void pcurve_piece_range_catia(const struct GCO_Pcurve* pc, double* lo, double* hi);
