// The names NX lists a part's PMI under in its part tree ("Horizontal Dimension (12)", "Datum
// Feature Symbol A (7)", "Tabular Note"), given to the dimension2 entities read from them.
#pragma once

struct GCO_Data;

// Names every dimension2 among the first count slots by the PMI display instance it was read from
// (its he_id), and by the table section, as its TAG attribute (a TAG it had follows the name as
// " '<old>'"); instances and sections whose tags are among the excluded ones (sorted or not) are
// passed over. The bracketed PMI number is left out with blank_pmi_numbers. The walk sits between
// an undo mark and its undo. Without a dimension2: one info line and no NX query. An exception
// ends the walk with its line on the standard output (the names given stay, the read status says
// the rest were not). 0.
int read_pmi_tree_names(GCO_Data* slots, int count, const int* excluded, int num_excluded);
