// The lines and symbols of a type-91 dimension, generated from its geometry
// block and the drafting defaults into the graphic tables: one generator per
// class. Every header count comes from the caller (the decoded header); no
// generator writes more entries than that count and the table allow.
#pragma once

struct Dim_Block;
struct Dim_Table;

// Witness lines (last first), the dimension line and two symbols per value
// that reaches the symbol's threshold. 0; -1 no memory; -2 counts that do not
// fit; -3 defaults that cannot be read; -5 a block without its values.
int dim_distance_graphics(int nbval, int W, int nbwit, int nbldl, int nbsmb, Dim_Block& b,
                          Dim_Table& wit, Dim_Table& ldl, Dim_Table& smb);

// Witness lines, the arc and two symbols per value; the values (radians) into
// angles (nbval of them). Results as above.
int dim_angle_graphics(int nbval, int subkind, int W, int nbwit, int nbcdl, int nbsmb, Dim_Block& b,
                       Dim_Table& wit, Dim_Table& cdl, Dim_Table& smb, float* angles);

// The leader lines and the symbols on the circle. 0; -2 counts that do not
// fit; -3 a subkind outside 1 to 6; -4 defaults that cannot be read; -5 a
// block without its values.
int dim_radius_graphics(int nbval, int nbldl, int nbsmb, int subkind, int ansi, Dim_Block& b,
                        Dim_Table& ldl, Dim_Table& smb);
