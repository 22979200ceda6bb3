// What the distance, angle and radius readers of type-91 dimensions share:
// where the dimension goes, the record's first fields, its parents, values
// and tolerances, its graphic tables, the walk of its symbol table and the
// termination symbols and witness lines they become.
#pragma once

#include <vector>

#include "catia4/read/dimensions/dimension_graphics.h"
#include "catia4/read/dimensions/dimension_reader.h"
#include "catia4/read/dimensions/dimension_values.h"

struct GCO_Data;
struct GCO_Dimension2;
struct GCO_Dim2_Term_Symbol;

// Where the dimension being read goes: its plane, realm letter and colour,
// and the slots it may refer to (its parents are among the first count).
struct Dim_Reader_Place {
    int bpln = 0;
    char realm = 'v';
    int colour = 0;
    int count = 0;
    GCO_Data* slots = nullptr;
};

// The symbol settings the symbol table leaves, and the points it gives.
struct Dim_Symbols {
    int type = 1, sub_type = 1;
    double width = 1.5, length = 4.0;
    std::vector<double> points; // x, y of each point, at most nbsmb of them
    int count() const { return static_cast<int>(points.size() / 2); }
};
// Walks tbsmb (its blocks by their lengths), keeping at most nbsmb points.
void walk_dim_symbols(const Dim_Table& smb, int nbsmb, Dim_Symbols* s);

// The precision rule: the decimals the first precision needs, or fallback
// when 19 steps do not reach them.
int dim_precision(double preci, int fallback);

// The first fields every reader sets on the new record.
void start_dim_record(GCO_Dimension2* d, int dim_type, int sub_type);

// The dimension's parents in the slots: a datum (type, dim_point 0) per
// parent found, the warning for each one not found; associative 'n' when
// none is. The trace line takes the datum's index and the element number.
// datum_type gives the type of a parent by its slot.
using Datum_Type_Of = int (*)(const GCO_Data& slot);
void read_dim_parents(int jdim, const Dim_Reader_Place& p, GCO_Dimension2* d,
                      Datum_Type_Of datum_type, const char* trace);
// The nvals values and, with a tolerance shown, their tolerances; the trace
// line of the tolerances takes jdim, i, i, lower, i, upper.
bool read_dim_numbers(int model, int jdim, const Dim_General& g, GCO_Dimension2* d,
                      const char* tolerance_trace);

// cirdgl, the tables, cirdgv, with their error lines: true when the tables
// are filled. ldl_factor widens the leader table.
bool read_dim_tables(int jdim, int ldl_factor, Dim_Graphic_Counts* c, Dim_Table_Store* store);

// A termination symbol of the settings; null without memory.
GCO_Dim2_Term_Symbol* new_dim_symbol(const Dim_Symbols& s, int location, double angle, double x,
                                     double y, int colour, int symbol_in);

// A line graphic of the role; its index or -1.
int add_dim_line(GCO_Dimension2* d, int role, double width, int colour, double x1, double y1,
                 double x2, double y2);
// The witness lines of tbwit as extension graphics (empty slots skipped).
void add_dim_witnesses(GCO_Dimension2* d, const Dim_Table& wit, int colour);

// The angle (radians) of the view of the plane, for a dimension in the view
// realm; 0 otherwise.
double dim_view_angle(const Dim_Reader_Place& p);

// The standard of the record from istand.
int dim_standard(int istand);
