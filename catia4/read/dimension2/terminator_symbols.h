// The terminator symbols of an annotation (arrows, slashes, circles,
// triangles, crosses) as symbols of its dimension2 record, sized from the
// dimension standard and tied to the line piece they sit on.
#pragma once

struct GCO_Dimension2;

// Offers the symbols to graphics entry `graphic` (family 1 dimension lines, 2
// extension lines and leaders; component within the family). Graphic -1 is
// the annotation's final call: it creates the symbols no line took and ends
// the annotation's bookkeeping. The number of symbols.
int dr_cat_dim_symbols_v4(int model, int member, int family, int symbols, int component,
                          int graphic, GCO_Dimension2* record, int colour);

// One symbol as the annotation stores it.
struct Symbol_Data_V4 {
    int type = 0; // CATIA symbol type 0 to 13
    double width = 0.0;
    int colour = 0, int_colour = 0, font = 0;
    double vertex = 0.0, implant = 0.0; // degrees
    double x = 0.0, y = 0.0;
    int count = 0; // graphic elements
    int family = 0, component = 0;
};
// Symbol n (from 1): -2 no sub-record 163 (or a field outside it), -6 type,
// -7 a size code it does not know, -8 an entry kind it does not know, the
// queries' statuses lowered by 10 to 90.
int symbol_data_v4(int position, int n, Symbol_Data_V4* out);
// The emulated query: status 0 or 1994.
void cygayi(int model, int member, int n, Symbol_Data_V4* out, int* status);
// A symbol draws no graphic elements of its own: status 1.
void read_symbol_graphic_v4(int model, int member, int n, int element, int* plot,
                            double geometry[6], int* status);
