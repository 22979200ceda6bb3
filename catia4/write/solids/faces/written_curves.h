// The face writer's written-curve table: per edge curve already written as a
// curve element in this model, its two element numbers (ordinary, solid copy)
// and the display point total writing it left. A curve shared by faces is
// written once and its numbers are reused. The table empties itself when a
// new model has been opened (catia_output_model.model_serial).
#pragma once

#include <cstdint>

// Fills pair with the numbers of the last entry of the curve (0, 0 when it
// has none) and restores the display point total from it. 1 when the number
// the writing mode needs (the solid copy's in mode 3, else the ordinary
// copy's) is not 0, else 0.
int find_written_curve_catia(int curve_id, int32_t pair[2]);

// Adds an entry with the current display point total. 0, or -1 when memory
// runs out (the table is then emptied).
int add_written_curve_catia(int curve_id, const int32_t pair[2]);

// The number of entries (for the tests and benchmarks), and an empty table.
int written_curve_count_catia();
void clear_written_curves_catia();
