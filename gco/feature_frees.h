// Frees of the feature records that the slot free dispatches to. Their records are
// laid out by the drafting and feature entities; until those records are built here, each free
// releases the record block it is given and clears the holder (no such record owns anything
// yet). None reports an error; an empty holder is left alone.
#pragma once

struct GCO_Psol;
struct GCO_Csol;
struct GCO_Constraint;
struct GCO_Sketch;
struct GCO_Expression;

void free_psol(GCO_Psol** holder);
void free_csol(GCO_Csol** holder);
void free_constraint(GCO_Constraint** holder);
void free_sketch(GCO_Sketch** holder);
void free_expression(GCO_Expression** holder);
