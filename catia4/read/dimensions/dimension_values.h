// The standard, values, tolerances and parents of a type-91 dimension, and
// its text table turned into dimension2 texts.
#pragma once

#include <vector>

struct GCO_Dimension2;

struct Dim_Standard {
    int istand = 0; // 1 ANSI, 0 ISO
    int ifram = 0;
    double preci[2] = {0.0, 0.0}; // 0.1 multiplied n times into 1.0, n the decimals
    int itprec = 0;               // the angular format code of an angle
    double unit[2] = {0.0, 0.0};  // both 1 with the pt_assoc option
};
// ier 0; the Index entry's read status; -11 not a dimension; 1994 no
// readable block; 1998 no memory. On failure the outputs keep what the
// query set first.
void cirdis(int model, int jdim, Dim_Standard* s, int* ier);

// Value i (from 1); angles in degrees. ier 0, 1994, 1998, 5063 (a kind of no
// known layout) or 5996 (i beyond the values). *value is set only on success.
void cirdiv(int model, int jdim, int i, double* value, int* ier);
// The lower and upper tolerance of value i; left as they are when the
// dimension has none. Statuses as cirdiv's.
void cirdit(int model, int jdim, int i, double* lower, double* upper, int* ier);
// The element number of parent i (from 1). ier 0, 1994 (broken link chain or
// no Data record), 5066 (no such parent).
void cirdie(int model, int jdim, int i, int* parent, int* ier);
// Every parent in one walk of the links (cirdie of 1, 2, ... in turn, each
// link met once). 0, or cirdie's failure at the first parent it refuses.
int dim_parents_v4(int jdim, std::vector<int>* parents);

// Appends the text blocks of the table (length double words) to the
// dimension's texts, in the colour given. Returns 0.
int build_dim_texts(GCO_Dimension2* d, int colour, const double* table, int length);
