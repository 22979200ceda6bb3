// The end-of-read list of entities: counts per entity kind, with the
// subordinate entities (usage 'g') told apart, on the screen and the
// entity-list channel.
#pragma once

struct GCO_Block;

// Fsol attribute that marks a facetted solid as no solid of its own.
constexpr int FSOL_NOT_COUNTED_ATTRIBUTE = 40003;

// The listing level of LIST_ENTITIES: unset 0, empty 2, digits their number,
// anything else 0.
int list_entities_level(const char* value);
// The level of the process's environment, read on the first call and kept.
int run_list_entities_level();

// Counts and prints the entities of slots 0 to *count - 1. *count becomes 0
// when no entity is countable; a negative count marks a failed read. The block
// is passed whole: steps started from the summary may grow it.
void print_entity_summary(GCO_Block* block, int* count);

// The run's count of surface entities (psurfaces, tabulated cylinders, surfaces of revolution,
// ruled surfaces, cylinders, cones, spheres and tori) as the last summary counted them; 0
// before any.
extern int surface_entity_count;

// Run after the list by print_entity_summary when set: the reports and model
// steps the program's options ask for (analysis, simplification, ...).
extern void (*entity_summary_followups)(GCO_Block* block, int* count);

// The row an entity is counted in (its index in the print order), or -1; sub
// tells whether it counts as subordinate there.
int entity_summary_row(const GCO_Block* block, int id, bool* sub);
// The number of entities the list would count (0 for a model of its design
// entity alone).
int count_summary_entities(const GCO_Block* block);
// Number of rows and the label of row r.
int entity_summary_row_count();
const char* entity_summary_label(int r);
