// The view-dependent PMI check: the model views walked again after the part's entities and
// views are read, each asked which objects it shows. A dimension2 shown on a visible layer of
// the view and the view are linked both ways ("view_visible_pmi"); another entity shown gets
// state view-dependent for the view, a dimension2 shown on a hidden layer state hidden; a stroked
// drafting aid the entity pass did not read is read here. Declared for the entity reader in
// nx/read/entities/pending_view_passes.h:
//
//     int check_view_dependent_pmi(tag_t part, GCO_Data* slots, int first, int* counter);
//
// first: the first gco id to examine; *counter: the slots in use, advanced over what is read.
// 0, or -1 when the dimension table cannot be made or a view cannot be made the work view (the
// views after it are not examined). A view the publish-for-disclosure filter leaves out (its
// reader answers 0) is passed over, so that nothing is recorded under slot 0.
#pragma once

#include "nx/read/entities/pending_view_passes.h"
