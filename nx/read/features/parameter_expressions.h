// NX parameter expression texts: the number a feature parameter's text stands for, matched
// against the displayed part's expressions (asked once per displayed part and cached), and the
// displayed part's expressions as ZID expression entities (type 42).
#pragma once

struct GCO_Data;

// A null or empty text 0.0; a part expression whose whole text, else whose right-hand side, equals
// the text gives its value; else the number at the start of the text after its last "=" (or of
// the whole text), 0 when there is none. Never fails.
double evaluate_parameter_expression(const char* text);
// Empties the cache (the next evaluation asks the displayed part again).
void clear_parameter_expression_cache();
// read_part_expressions when the block is full or memory runs out (the entities made so far kept).
constexpr int PART_EXPRESSIONS_NO_ROOM = -1;
// The number of the displayed part's expressions, what read_part_expressions needs room for
// (0 when it has none). 0, or NX's status (reported; *count 0).
int count_part_expressions(int* count);
// Every expression of the displayed part at *next_id onwards (header layer 0, usage 'n', he_id the
// expression's tag, tg_id 0), each advancing *next_id; within capacity. 0, or the first failing NX
// status (reported; the entities made so far kept); PART_EXPRESSIONS_NO_ROOM when the block is
// full.
int read_part_expressions(GCO_Data* slots, int capacity, int* next_id);
