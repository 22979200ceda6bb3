// The colours, line fonts and densities a dimension2's graphics and termination symbols take from
// the annotation's drafting preferences (mpi: NX_DRF_INTEGER_PREFERENCES integers, counted from 0
// as drf_indices.h numbers them). A style base is the first of three entries: colour, line font,
// density. A null record or array, or an index or base outside them, changes nothing.
#pragma once

struct GCO_Dimension2;

// The first and second dimension graphics take arrow line 1's and 2's style, the first leader
// arrow line 1's, the first and second extension extension line 1's and 2's; every other
// extension extension line 1's, every other graphic arrow line 1's. *first_dimension and
// *first_extension (either may be null) get the first dimension's and extension's index, -1 for
// none.
void set_dim2_line_display(GCO_Dimension2* dimension2, const int* mpi, int* first_dimension,
                           int* first_extension);
// The graphic's colour from the base's colour, line font the base's font when 2..7 (else solid),
// density the base's when heavy or thin (else normal), line width -1.0.
void set_dim2_graphic_display(GCO_Dimension2* dimension2, const int* mpi, int base, int graphic);
// Symbol 0 takes arrow head 1's style, symbol 1 arrow head 2's (those the record has).
void set_dim2_arrow_display(GCO_Dimension2* dimension2, const int* mpi);
// The symbol's colour and fill colour from the base's colour, its line font and density as a
// graphic's.
void set_dim2_symbol_display(GCO_Dimension2* dimension2, const int* mpi, int base, int symbol);
