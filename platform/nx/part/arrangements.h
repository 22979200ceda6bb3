// Arrangements as the occurrence tree and the part file use them (the calls: nx_uf_arrangements.h).
#pragma once

#include "platform/nx/core/store.h"

#include <vector>

namespace nx::assembly {

// Values of one component's placement in an arrangement: origin (3), then the matrix rows (9).
constexpr int placement_values = 12;

// The part's arrangements in creation order (the default first).
std::vector<tag_t> arrangements_of(Store& store, const Part& part);
// Every loaded tree placed again (after an arrangement changed).
void place_all(Store& store);
// The part's default arrangement (its first), made when first asked for while the part has
// components and none (the part's modified flag kept);
// NULL_TAG for a part without components or when no tag is left.
tag_t ensure_default_arrangement(Store& store, Part& part);
// The part's active arrangement (the default unless set); NULL_TAG for none.
tag_t active_arrangement(Store& store, const Part& part);
// The arrangement a part occurrence's children are placed by: its own, else its part's active.
tag_t used_arrangement(Store& store, const Object& part_occurrence);
// The component's placement (placement_values) in the arrangement; the component's own where
// the arrangement (or NULL_TAG) does not place it.
std::vector<double> placement_in(Store& store, tag_t arrangement, const Object& component);
// The placements and transforms of every part occurrence below the part occurrence given again
// from the arrangements they use now (occurrences.cpp).
void place_below(Store& store, tag_t part_occurrence);

} // namespace nx::assembly
