// The assembly pass's work on the dittos of derived bodies: a component's bodies' mass properties
// onto its ditto, and a promoted body's detail's nearest ditto given its placement.
#pragma once

#include <vector>

#include "platform/nx/nx_tokens.h"

struct GCO_Block;

// One candidate ditto of update_promoted_ditto.
struct Prom_ditto_struct {
    int ditto_id = 0;
    int promo_tag = 0;      // the extract record's extract_tag
    double min_dist = 1e20; // nearest distance found
};

// Room added to the body list whenever it is full.
constexpr int OCCURRENCE_SOLIDS_STEP = 50;

// The solid bodies (70/0, body type 5601) of the part occurrence and, recursively, of its child
// occurrences appended to *tags, its room grown by OCCURRENCE_SOLIDS_STEP when full. 0, or -1 when
// memory runs out (memory_shortage_flag set, warned; what was appended stays).
int collect_occurrence_solids(tag_t part_occ, std::vector<tag_t>* tags);
// The component's bodies' "MPROPS" onto the ditto (a counted ditto slot of the block), then the
// ditto's properties through its detail traced: the status of the mass property computation
// (0 when the component has no solid body), -1 when memory runs out or ditto_id holds no ditto.
int apply_ditto_valprops(tag_t part_occ, GCO_Block* block, int ditto_id);
// The ditto of the detail whose extract feature has a face nearest the transform's origin takes
// the twelve values (three rotation rows, then the origin) and the scale; every extract record
// of the detail naming that ditto has its ditto_id negated. 0; -1 when the chosen id holds no
// ditto of the detail (or is no slot of the block); or the failing NX status (the ditto
// unchanged).
int update_promoted_ditto(GCO_Block* block, int detail_id, const double transform[12],
                          double scale);
